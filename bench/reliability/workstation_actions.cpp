/*
 * Carries out each Workstation action through the program's own operations, drawing its inputs
 * from the attempt's seeded generator. An action returns false when the program refuses it rather
 * than fails. Text written by an action passes through mark, so the stored row carries the
 * witness. Refusals are recognised by exception type, by the step of a PendingReceiptError or
 * EnrolmentFeeError, or by message text for ReceiptRefused. Anything else propagates to run(),
 * which counts it as a conflict or an error.
 */
#include "workstation.h"

#include "booklets/generation.h"
#include "booklets/settlement.h"
#include "holders/dependent_operations.h"
#include "holders/history_notes.h"
#include "holders/holder_operations.h"
#include "receipts/enrolment_fee.h"
#include "receipts/pending_receipt.h"
#include "receipts/receipt_operations.h"

using namespace Qt::StringLiterals;

namespace zova::reliability {

namespace {

int uniform(std::mt19937_64& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The names carry apostrophes and accents, so ordinary actions also exercise quoting and non-ASCII
// storage.
const QStringList kFirstNames { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s, u"CONCEIÇÃO"_s };
const QStringList kLastNames { u"SILVA"_s, u"D'ÁVILA"_s, u"PEREIRA"_s, u"O'NEILL"_s, u"ARAÚJO"_s };

QString randomName(std::mt19937_64& rng)
{
    return kFirstNames.value(uniform(rng, 0, 4)) + u' ' + kLastNames.value(uniform(rng, 0, 4)) + u' '
        + kLastNames.value(uniform(rng, 0, 4));
}

// Draws a row index in 0..rowCount()-1.
int randomRow(const ResultSet& rs, std::mt19937_64& rng)
{
    return uniform(rng, 0, rs.rowCount() - 1);
}

// Refusals the counter shows as such; anything else goes up as an error (or a conflict).
bool isRefusal(const QString& text)
{
    // This is a substring match on the counter's own refusal texts: already paid, installments
    // still open, installment not found and collector not found.
    return text.contains(u"já paga"_s) || text.contains(u"em aberto"_s)
        || text.contains(u"parcela não encontrada"_s) || text.contains(u"Cobrador não localizado"_s);
}

} // namespace

bool Workstation::registerHolder(std::mt19937_64& rng)
{
    const ResultSet plan = m_conn.query(u"select id, nome_plano, valor_plano from planos order by id"_s);
    const int p = randomRow(plan, rng);
    HolderRecord h;
    h.titular = randomName(rng);
    // value() returns an empty string for an index outside the list.
    h.vendedor = m_sellers.value(uniform(rng, 0, static_cast<int>(m_sellers.size()) - 1));
    h.cobrador = m_collectors.value(uniform(rng, 0, static_cast<int>(m_collectors.size()) - 1));
    // The day stops at 28 so every month gives a valid date. Years range from 1960 to 2000.
    h.nascimento = QDate(1960 + uniform(rng, 0, 40), uniform(rng, 1, 12), uniform(rng, 1, 28));
    h.sexo = uniform(rng, 0, 1) ? u"MASCULINO"_s : u"FEMININO"_s;
    h.cpf = randomCpf(rng);
    h.estadocivil = u"CASADO(A)"_s;
    h.endereco = mark(u"RUA DAS FLORES"_s);
    h.numero = QString::number(uniform(rng, 1, 999));
    h.telefone = u"(43)99999-0000"_s;
    // The mobile number is left as the empty input mask.
    h.celular = u"(  )     -    "_s;
    h.bairro = u"CENTRO"_s;
    h.cidade = u"LONDRINA"_s;
    h.cep = u"86.000-000"_s;
    h.uf = u"PR"_s;
    h.pagamento = plan.text(p, u"nome_plano");
    h.seguro = plan.integer(p, u"id");
    h.datacontrato = m_options.today;
    // The due day is one of 5, 10, 15, 20 or 25.
    h.vencimento = QString::number(5 * uniform(rng, 1, 5));
    h.valorparcela = plan.money(p, u"valor_plano");
    h.status = u"ATIVO"_s;
    h.tipo = u"NOVO"_s;
    h.utilizou = u"NÃO"_s;
    h.carne = 1;
    try {
        insertHolder(m_conn, h);
    } catch (const DuplicateHolderCpf&) {
        return false;
    }
    return true;
}

bool Workstation::addDependent(qint64 holder, std::mt19937_64& rng)
{
    DependentRecord d;
    d.holderId = holder;
    d.nome = mark(randomName(rng));
    d.sexo = u"FEMININO"_s;
    // The upper bound is size-2, so the list's last item is never drawn.
    d.grau = kinshipItems().value(uniform(rng, 0, static_cast<int>(kinshipItems().size()) - 2));
    d.nascimento = u"01/02/1990"_s;
    d.cpf = u"   .   .   -  "_s;
    d.status = u"ATIVO"_s;
    insertDependent(m_conn, d);
    return true;
}

bool Workstation::addNote(qint64 holder, std::mt19937_64& rng)
{
    insertNoteLogged(m_session, holder, u"TITULAR"_s,
        mark(u"ligou para saber do carnê nº "_s + QString::number(rng() % 1000)), m_options.today);
    return true;
}

bool Workstation::generate(qint64 holder)
{
    // An id with no holder is a refusal, not an error.
    const ResultSet h = m_conn.query(u"select valorparcela, carne from clientes where id = ?"_s, { holder });
    if (h.isEmpty())
        return false;
    GenerationRequest request;
    request.holderId = holder;
    request.base = h.money(0, 0);
    request.count = 12;
    request.firstMonth = 1;
    // A year of its own per booklet, after every date the generated office holds.
    request.firstYear = 2040 + static_cast<int>(h.integer(0, 1));
    try {
        generateBooklet(m_conn, request);
    } catch (const OpenInstallments&) {
        return false;
    } catch (const InvalidDueDate&) {
        return false;
    }
    return true;
}

bool Workstation::receive(qint64 holder, bool carry, std::mt19937_64& rng)
{
    const ResultSet open = m_conn.query(u"select parcela_boleto from boleto where id_cliente = ? and "
                                        u"status_parcela_boleto = 'PENDENTE' order by parcela_boleto"_s,
        { holder });
    if (open.isEmpty())
        return false;
    // Usually the oldest open one, as the counter suggests; sometimes any.
    const int row = uniform(rng, 0, 1) ? 0 : randomRow(open, rng);
    const auto inst = loadInstallment(m_conn, holder, static_cast<int>(open.integer(row, 0)));
    // Another workstation may have paid or removed the installment between the query and this
    // load.
    if (!inst)
        return false;
    Receipt r;
    r.holderId = holder;
    r.titular = mark(inst->titular);
    r.parcela = inst->parcela;
    r.pagamento = m_options.today;
    r.amount = inst->valor;
    if (carry) {
        // delta is 0.01 to 9.00. It is subtracted only on a coin toss and when the value exceeds
        // it, otherwise added: a value of 50.00 with a delta of 3.25 becomes 46.75 or 53.25.
        const Money delta = Money::fromCents(uniform(rng, 1, 900));
        r.amount = uniform(rng, 0, 1) && inst->valor > delta ? inst->valor - delta : inst->valor + delta;
    }
    try {
        // There are two refusal paths: a refused result, and a ReceiptRefused whose text isRefusal
        // recognises. Any other ReceiptRefused is rethrown.
        return !receiveInstallment(m_conn, r).refused();
    } catch (const ReceiptRefused& e) {
        if (isRefusal(e.text()))
            return false;
        throw;
    }
}

bool Workstation::reverse(qint64 holder, std::mt19937_64& rng)
{
    const ResultSet paid = m_conn.query(
        u"select parcela_boleto from boleto where id_cliente = ? and status_parcela_boleto = 'PAGO'"_s,
        { holder });
    if (paid.isEmpty())
        return false;
    try {
        reverseInstallment(m_conn, holder, static_cast<int>(paid.integer(randomRow(paid, rng), 0)));
    } catch (const ReceiptRefused& e) {
        if (isRefusal(e.text()))
            return false;
        throw;
    }
    return true;
}

bool Workstation::settle(qint64 holder)
{
    // A booklet that is not settled counts as refused.
    return settleBooklet(m_conn, holder).settled;
}

bool Workstation::receivePending(qint64 holder, std::mt19937_64& rng)
{
    const ResultSet rows = m_conn.query(
        u"select a.id_boleto, a.parcela_boleto, a.valor_parcela_boleto, a.vencimento_parcela_boleto, "
        u"c.titular "
        u"from boleto_atrasado a join clientes c on c.id = a.id_cliente where a.id_cliente = ?"_s,
        { holder });
    if (rows.isEmpty())
        return false;
    const int r = randomRow(rows, rng);
    PendingReceiptRow row;
    row.holderId = holder;
    row.holderName = mark(rows.text(r, 4));
    // id_boleto may be NULL. The row's idBoleto is then left as the row type leaves it.
    if (!rows.isNull(r, 0))
        row.idBoleto = rows.integer(r, 0);
    row.parcela = static_cast<int>(rows.integer(r, 1));
    row.valor = rows.money(r, 2);
    row.vencimento = rows.date(r, 3);
    const QStringList& forms = pendingPaymentForms();
    try {
        // One of the first four payment forms is drawn.
        receivePendingInstallment(m_conn, row, m_options.today, forms.value(uniform(rng, 0, 3)));
    } catch (const PendingReceiptError& e) {
        // The Gone and NoCollector steps count as refusals. Every other step is rethrown.
        if (e.step() == PendingReceiptError::Step::Gone || e.step() == PendingReceiptError::Step::NoCollector)
            return false;
        throw;
    }
    return true;
}

bool Workstation::enrolmentFee(qint64 holder, std::mt19937_64& rng)
{
    // When the holder already has fees, one draw in three removes them instead. That counts as
    // done but leaves no witness.
    if (!loadEnrolmentFees(m_conn, holder).isEmpty() && uniform(rng, 1, 3) == 1) {
        ExcluiAdesao(m_conn, holder);
        return true;
    }
    EnrolmentFee fee;
    fee.holderId = holder;
    fee.holderName = mark(u"TITULAR"_s);
    fee.seller = holderSeller(m_conn, holder);
    // The fee is 20.00 to 90.00.
    fee.valor = Money::fromCents(uniform(rng, 2000, 9000));
    fee.data = m_options.today;
    try {
        GravaAdesao(m_conn, fee);
    } catch (const EnrolmentFeeError& e) {
        // A fee that already exists counts as refused.
        if (e.step() == EnrolmentFeeError::Step::Exists)
            return false;
        throw;
    }
    return true;
}

} // namespace zova::reliability
