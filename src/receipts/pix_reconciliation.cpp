/*
 * Matches PIX payments to installments or enrolment fees through their txid, decides whether each
 * can be received, receives them, and builds the rows, totals and log text of a run.
 * matchPixPayments turns each txid into a holder and a number ("ADESAO" marks a fee) and loads in
 * chunked queries the ids already in pix_recebido, the holders' installments and their fees.
 * receivePix claims a payment's end-to-end id in pix_recebido inside the receipt's transaction, so
 * another workstation finds it taken. startPixReconciliation and finishPixReconciliation record
 * the run in pix_conciliacao around the receipts.
 */
#include "receipts/pix_reconciliation.h"

#include "core/barcode.h"
#include "core/dates.h"
#include "db/numbers.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "receipts/cash_book.h"
#include "receipts/pending_receipt.h"
#include "receipts/receipt_operations.h"

#include <QHash>
#include <QSet>
#include <map>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

using Action = PixMatch::Action;
using Source = PixMatch::Source;

// At most this many values go into one in(...) list: 1,200 holders take three queries, of 500, 500
// and 200.
constexpr int kChunk = 500;
// receiveOnce compares DbError::code() with this to tell an end-to-end id that is already in
// pix_recebido apart from other failures.
constexpr unsigned kDuplicateKey = 1062;
// Compared after the txid is trimmed and upper-cased, so "adesao…" also counts; it is stripped
// before the digits are parsed.
const QString kFeePrefix = u"ADESAO"_s;

// One installment or fee a txid may stand for.
struct Candidate {
    Source source = Source::None;
    qint64 holderId = 0;
    QString titular;
    bool holderActive = true;
    int parcela = 0;
    Money valor;
    QDate vencimento;
    bool paid = false;
    QString barcode;
    std::optional<qint64> idBoleto;
};

QString placeholders(qsizetype n)
{
    // Three values give "?, ?, ?", and zero gives an empty text.
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << u"?"_s;
    return marks.join(u", "_s);
}

// Runs `sql` (with one "%1" for the list) over the values in chunks and hands each result over.
template <typename T, typename F>
void inChunks(Connection& conn, const QString& sql, const std::vector<T>& values, F&& each)
{
    // With no values the loop does not run, so no query is sent and each is never called.
    for (size_t at = 0; at < values.size(); at += kChunk) {
        const size_t n = std::min<size_t>(kChunk, values.size() - at);
        std::vector<SqlValue> args(values.begin() + qsizetype(at), values.begin() + qsizetype(at + n));
        // sql.arg puts exactly n marks into the "%1", one for each value of this chunk.
        const ResultSet rs = conn.query(conn.compose(sql.arg(placeholders(qsizetype(n))), args));
        for (int r = 0; r < rs.rowCount(); ++r)
            each(rs, r);
    }
}

bool isPaidStatus(const QString& status)
{
    // Trimmed and case-insensitive, so " pago " counts as paid.
    return status.trimmed().compare(u"PAGO"_s, Qt::CaseInsensitive) == 0;
}

bool isActive(const QString& status)
{
    return status.trimmed().compare(u"ATIVO"_s, Qt::CaseInsensitive) == 0;
}

// The installments (current and pending booklets) of the holders, by holder.
std::map<qint64, std::vector<Candidate>> loadInstallments(
    Connection& conn, const std::vector<qint64>& holders)
{
    std::map<qint64, std::vector<Candidate>> out;
    // The current booklets come first, so each holder's vector lists its boleto rows before its
    // boleto_atrasado rows, each part ordered by due date and number.
    for (const auto& [table, source] :
        { std::pair { u"boleto"_s, Source::Booklet }, std::pair { u"boleto_atrasado"_s, Source::Pending } }) {
        const QString sql
            = u"select b.id_cliente, c.titular, c.status, b.parcela_boleto, b.valor_parcela_boleto, "
              u"b.vencimento_parcela_boleto, b.status_parcela_boleto, b.barcode, b.id_boleto "
              u"from "_s
            + table
            + u" b join clientes c on c.id = b.id_cliente where b.id_cliente in (%1) "
              u"order by b.id_cliente, b.vencimento_parcela_boleto, b.parcela_boleto"_s;
        inChunks(conn, sql, holders, [&](const ResultSet& rs, int r) {
            Candidate c;
            c.source = source;
            c.holderId = rs.integer(r, 0);
            c.titular = rs.text(r, 1);
            c.holderActive = isActive(rs.text(r, 2));
            c.parcela = static_cast<int>(rs.integer(r, 3));
            c.valor = rs.money(r, 4);
            c.vencimento = rs.date(r, 5);
            c.paid = isPaidStatus(rs.text(r, 6));
            // Trimmed, because it is compared with the trimmed txid.
            c.barcode = rs.text(r, 7).trimmed();
            if (!rs.isNull(r, 8))
                c.idBoleto = rs.integer(r, 8);
            out[c.holderId].push_back(std::move(c));
        });
    }
    return out;
}

// The holders' enrolment fees, by holder; `paid` when the fee has its cash-book entry.
std::map<qint64, std::vector<Candidate>> loadFees(Connection& conn, const std::vector<qint64>& holders)
{
    std::map<qint64, std::vector<Candidate>> out;
    const QString sql
        = u"select a.id, a.id_cliente, c.titular, c.status, a.valor, a.data, exists(select 1 from caixa x "
          u"where x.cod_titular = a.id_cliente and x.parcela = 0) from adesao a join clientes c "
          u"on c.id = a.id_cliente where a.id_cliente in (%1)"_s;
    inChunks(conn, sql, holders, [&](const ResultSet& rs, int r) {
        Candidate c;
        c.source = Source::EnrolmentFee;
        c.parcela = 0;
        c.idBoleto = rs.integer(r, 0); // the fee's id
        c.holderId = rs.integer(r, 1);
        c.titular = rs.text(r, 2);
        c.holderActive = isActive(rs.text(r, 3));
        c.valor = rs.money(r, 4);
        c.vencimento = rs.date(r, 5);
        // exists(...) comes back as 0 or 1.
        c.paid = rs.integer(r, 6) != 0;
        out[c.holderId].push_back(std::move(c));
    });
    return out;
}

// The stub a code stands for, as the barcode reader finds it: an installment storing the code;
// only when none of the holder's does, the number of the code among installments storing none.
// An open one of the current booklet first, then an open pending one, then a paid one.
const Candidate* installmentFor(const std::vector<Candidate>& rows, const QString& code, int number)
{
    std::vector<const Candidate*> found;
    for (const Candidate& c : rows) {
        // An exact barcode match always wins; the number is only used when none of the holder's
        // installments stores this code.
        if (c.barcode == code)
            found.push_back(&c);
    }
    if (found.empty()) {
        for (const Candidate& c : rows) {
            if (c.barcode.isEmpty() && c.parcela == number)
                found.push_back(&c);
        }
    }
    // Preference order: open current booklet, open pending, paid current booklet, paid pending. A
    // code found on a paid booklet row and an open pending row gives the pending one.
    for (const bool wantPaid : { false, true }) {
        for (const Source source : { Source::Booklet, Source::Pending }) {
            for (const Candidate* c : found) {
                if (c->source == source && c->paid == wantPaid)
                    return c;
            }
        }
    }
    return nullptr;
}

// Copies only the candidate's identity; the payment, action and note of the match are left
// untouched.
void take(PixMatch& m, const Candidate& c)
{
    m.source = c.source;
    m.holderId = c.holderId;
    m.titular = c.titular;
    m.parcela = c.parcela;
    m.vencimento = c.vencimento;
    m.valor = c.valor;
    m.idBoleto = c.idBoleto;
}

void decide(PixMatch& m, const Candidate& c, QSet<QString>& taken)
{
    take(m, c);
    // The key is source, holder, number and due date, so the same number of another booklet with
    // another due date is a different installment.
    const QString key = QString::number(int(c.source)) + u'/' + QString::number(c.holderId) + u'/'
        + QString::number(c.parcela) + u'/' + c.vencimento.toString(Qt::ISODate);
    const bool fee = c.source == Source::EnrolmentFee;
    // The checks go in this order, so a paid installment is AlreadyPaid even when its holder is
    // inactive or the value differs.
    if (c.paid) {
        m.action = Action::AlreadyPaid;
        m.note = fee ? u"A adesão já está lançada no caixa."_s : u"A parcela já está paga."_s;
    } else if (!c.holderActive) {
        m.action = Action::InactiveHolder;
        m.note = u"Titular inativo: receba pelo balcão, se for o caso."_s;
    } else if (taken.contains(key)) {
        m.action = Action::AlreadyPaid;
        m.note = u"Outro PIX desta consulta paga a mesma parcela."_s;
    } else if (m.payment.valor.roundedToCents() != c.valor.roundedToCents()) {
        m.action = Action::ValueDiffers;
        m.note = u"O PIX vale "_s + m.payment.valor.format(MoneyFormat::Spaced) + u" e a parcela "_s
            + c.valor.format(MoneyFormat::Spaced) + u": receba pelo balcão, que trata a diferença."_s;
    } else {
        m.action = Action::Receive;
        // Reserved only when a match is received, so a non-receivable payment never blocks a later
        // one for the same installment.
        taken.insert(key);
    }
}

struct Code {
    bool fee = false;
    qint64 holderId = 0;
    qint64 number = 0; // installment number, or the fee's id
};

std::optional<Code> codeOf(const QString& txid)
{
    const QString t = txid.trimmed().toUpper();
    Code code;
    QStringView digits(t);
    // With the prefix the digits start right after it; without it the whole txid is parsed.
    if (t.startsWith(kFeePrefix)) {
        code.fee = true;
        digits = digits.mid(kFeePrefix.size());
    }
    const std::optional<InstallmentCode> c = parseInstallmentBarcode(digits);
    // A txid that parse rejects, an empty one included, gives no code and ends as NoMatch.
    if (!c)
        return std::nullopt;
    code.holderId = c->holderId;
    code.number = c->installment;
    return code;
}

} // namespace

QString pixActionText(PixMatch::Action action)
{
    switch (action) {
    case Action::Receive:
        return u"RECEBER"_s;
    case Action::AlreadyPaid:
        return u"JÁ PAGA"_s;
    case Action::Reconciled:
        return u"JÁ CONCILIADO"_s;
    case Action::ValueDiffers:
        return u"VALOR DIFERE"_s;
    case Action::InactiveHolder:
        return u"TITULAR INATIVO"_s;
    case Action::NoMatch:
        return u"SEM CORRESPONDÊNCIA"_s;
    case Action::Received:
        return u"RECEBIDO"_s;
    case Action::Failed:
        return u"NÃO RECEBIDO"_s;
    }
    // Only reached with a value outside the enum.
    return {};
}

QDate pixPaymentDate(const PixPayment& payment)
{
    // The payment's time converted to local time, so a late-evening UTC time can fall on the next
    // day or the previous one depending on the zone.
    return payment.horario.toLocalTime().date();
}

std::vector<PixMatch> matchPixPayments(Connection& conn, const std::vector<PixPayment>& payments)
{
    std::vector<PixMatch> matches;
    std::vector<std::optional<Code>> codes;
    std::vector<qint64> holders;
    std::vector<QString> ids;
    QSet<qint64> seenHolders;
    for (const PixPayment& p : payments) {
        PixMatch m;
        m.payment = p;
        matches.push_back(std::move(m));
        codes.push_back(codeOf(p.txid));
        ids.push_back(p.endToEndId);
        // Each holder is loaded once, in the order it first appears.
        if (codes.back() && !seenHolders.contains(codes.back()->holderId)) {
            seenHolders.insert(codes.back()->holderId);
            holders.push_back(codes.back()->holderId);
        }
    }
    QSet<QString> reconciled;
    // Collects the end-to-end ids that an earlier run has already received.
    inChunks(conn, u"select end_to_end_id from pix_recebido where end_to_end_id in (%1)"_s, ids,
        [&](const ResultSet& rs, int r) { reconciled.insert(rs.text(r, 0)); });
    const auto installments = loadInstallments(conn, holders);
    const auto fees = loadFees(conn, holders);
    QSet<QString> taken;
    for (size_t i = 0; i < matches.size(); ++i) {
        PixMatch& m = matches[i];
        const std::optional<Code>& code = codes[i];
        const Candidate* found = nullptr;
        if (code && code->fee) {
            // Takes the holder's fee whose id equals the code's number.
            if (const auto it = fees.find(code->holderId); it != fees.end()) {
                for (const Candidate& c : it->second) {
                    if (c.idBoleto == code->number)
                        found = &c;
                }
            }
        } else if (code) {
            if (const auto it = installments.find(code->holderId); it != installments.end())
                found = installmentFor(it->second, m.payment.txid.trimmed(), int(code->number));
        }
        if (found) {
            decide(m, *found, taken);
        } else {
            m.action = Action::NoMatch;
            // A txid of spaces only is not empty, so it gets the second note.
            m.note = m.payment.txid.isEmpty() ? u"PIX sem identificador (txid) de canhoto."_s
                                              : u"Nenhum canhoto do escritório tem este identificador."_s;
        }
        // Checked last, so an earlier reconciliation overrides whatever was decided above, Receive
        // included.
        if (reconciled.contains(m.payment.endToEndId)) {
            m.action = Action::Reconciled;
            m.note = u"Este PIX já foi recebido por uma conciliação anterior."_s;
        }
    }
    return matches;
}

std::optional<QDateTime> lastPixReconciliationEnd(Connection& conn)
{
    const ResultSet rs = conn.query(u"select max(fim) from pix_conciliacao"_s);
    // An empty pix_conciliacao gives a null max, hence no date.
    if (rs.isEmpty() || rs.isNull(0, 0))
        return std::nullopt;
    return QDateTime::fromString(rs.text(0, 0), u"yyyy-MM-dd HH:mm:ss"_s);
}

qint64 startPixReconciliation(Connection& conn, const PixReconciliation& r)
{
    // The same text format that lastPixReconciliationEnd parses back.
    const auto plain = [](const QDateTime& at) { return at.toString(u"yyyy-MM-dd HH:mm:ss"_s); };
    // The number returned is the run's id, which finishPixReconciliation takes and each
    // pix_recebido row stores as conciliacao.
    return insertWithNextNumber(conn, { u"pix_conciliacao"_s, u"id"_s }, [&](qint64 id) {
        conn.exec(
            u"insert into pix_conciliacao (id, data, hora, operador, inicio, fim) values (?, ?, ?, ?, ?, ?)"_s,
            { id, r.at.date(), r.at.time(), r.operador, plain(r.inicio), plain(r.fim) });
    });
}

void finishPixReconciliation(Connection& conn, qint64 id, int payments, int received, Money total)
{
    // Written after the receipts, with the counts and total the caller passes in.
    conn.exec(u"update pix_conciliacao set pagamentos = ?, recebidos = ?, valor_recebido = ? where id = ?"_s,
        { payments, received, total, id });
}

namespace {

// Thrown inside the transaction to undo it, with what the row becomes.
struct NotReceived {
    Action action;
    QString note;
};

void receiveFee(Connection& conn, const PixMatch& m)
{
    // The fee's cash-book entry is written when the fee is generated; only a fee left without it
    // (an interrupted older version) is completed here.
    const ResultSet fee
        = conn.query(u"select c.vendedor from adesao a join clientes c on c.id = a.id_cliente "
                     u"where a.id = ? and a.id_cliente = ? for update"_s,
            { *m.idBoleto, m.holderId });
    // The fee row was removed since the match: the receipt fails.
    if (fee.isEmpty())
        throw NotReceived { Action::Failed, u"A adesão foi excluída."_s };
    // Any parcela-0 entry for the holder means the fee is already in the cash book.
    if (!conn.query(u"select id from caixa where cod_titular = ? and parcela = 0 limit 1"_s, { m.holderId })
             .isEmpty())
        throw NotReceived { Action::AlreadyPaid, u"A adesão já está lançada no caixa."_s };
    // The cash-book entry takes the seller from clientes as collector, number 0, and the PIX's
    // local date as payment date.
    GravaCaixa(conn,
        { m.holderId, m.titular, 0, fee.text(0, 0).trimmed(), m.valor, m.vencimento,
            pixPaymentDate(m.payment), kMoedaAdesao.toString() });
}

void receiveMatched(Connection& conn, const PixMatch& m)
{
    const QDate date = pixPaymentDate(m.payment);
    if (m.source == Source::Booklet) {
        Receipt r;
        r.holderId = m.holderId;
        r.titular = m.titular;
        r.parcela = m.parcela;
        // The PIX value is sent as the amount, not the installment's value.
        r.amount = m.payment.valor;
        r.pagamento = date;
        r.formaPagamento = u"PIX"_s;
        // The installment's value changed since it was matched: the difference is the operator's.
        if (receiveInstallment(conn, r).outcome != CarryOver::Outcome::None)
            throw NotReceived { Action::ValueDiffers, u"O valor da parcela mudou desde a consulta."_s };
    } else if (m.source == Source::Pending) {
        PendingReceiptRow row;
        row.holderId = m.holderId;
        row.holderName = m.titular;
        row.idBoleto = m.idBoleto;
        row.parcela = m.parcela;
        row.valor = m.valor;
        row.vencimento = m.vencimento;
        // The row carries the booklet id, so only that booklet's pending installment is received.
        receivePendingInstallment(conn, row, date, u"PIX"_s);
    } else if (m.source == Source::EnrolmentFee) {
        receiveFee(conn, m);
    }
}

// One attempt: the id first, so a second workstation waits on it and then finds it taken.
bool receiveOnce(Connection& conn, PixMatch& m, qint64 reconciliation, const std::function<void()>& claimed)
{
    Transaction tx(conn);
    try {
        // The claim comes first, so a second workstation waits on this key and then gets the
        // duplicate code.
        conn.exec(
            u"insert into pix_recebido (end_to_end_id, txid, valor, horario, origem, id_cliente, parcela, "
            u"vencimento, conciliacao) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            { m.payment.endToEndId, m.payment.txid.left(35), m.payment.valor,
                m.payment.horario.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s),
                m.source == Source::Booklet       ? u"CARNE"_s
                    : m.source == Source::Pending ? u"PENDENTE"_s
                                                  : u"ADESAO"_s,
                m.holderId, m.parcela, m.vencimento, reconciliation });
    } catch (const DbError& e) {
        // Any other database error leaves for retryOnConflict or receivePix.
        if (e.code() != kDuplicateKey)
            throw;
        // The id is already claimed: nothing is written, and the match says so.
        m.action = Action::Reconciled;
        m.note = u"Este PIX já foi recebido por outra conciliação."_s;
        return false;
    }
    // Called once the id is claimed, before anything of the receipt is written.
    if (claimed)
        claimed();
    receiveMatched(conn, m);
    tx.commit();
    // The action becomes Received only after the commit.
    m.action = Action::Received;
    m.note.clear();
    return true;
}

} // namespace

bool receivePix(
    Connection& conn, PixMatch& match, qint64 reconciliation, const std::function<void()>& claimed)
{
    // A match that is not receivable writes nothing.
    if (!match.receivable())
        return false;
    try {
        // retryOnConflict runs receiveOnce again on a conflict.
        return retryOnConflict(conn, [&] { return receiveOnce(conn, match, reconciliation, claimed); });
    } catch (const NotReceived& e) {
        match.action = e.action;
        match.note = e.note;
    } catch (const ReceiptRefused& e) {
        // A refusal with exactly this text becomes AlreadyPaid; any other refusal becomes Failed
        // with its own text.
        const bool paid = e.text() == u"Não é possível receber parcela já paga."_s;
        match.action = paid ? Action::AlreadyPaid : Action::Failed;
        match.note = paid ? u"A parcela foi paga por outro meio."_s : e.text().trimmed();
    } catch (const PendingReceiptError& e) {
        // A pending row gone meanwhile counts as paid by other means; any other step failed.
        const bool gone = e.step() == PendingReceiptError::Step::Gone;
        match.action = gone ? Action::AlreadyPaid : Action::Failed;
        match.note = gone ? u"A parcela pendente já foi recebida ou excluída."_s : e.message().trimmed();
    } catch (const DbError& e) {
        match.action = Action::Failed;
        match.note = e.message();
    }
    // Every caught case ends here, with the action and note already set on the match.
    return false;
}

ResultSet pixMatchRows(const std::vector<PixMatch>& matches)
{
    using K = ResultSet::Kind;
    // Twelve columns: the payment, the matched installment, the action's text and note, and the
    // action's number.
    ResultSet rows({ { u"data"_s, K::Date }, { u"hora"_s, K::Time }, { u"pagador"_s, K::Text },
        { u"valor_pix"_s, K::Decimal }, { u"end_to_end_id"_s, K::Text }, { u"titular"_s, K::Text },
        { u"parcela"_s, K::Integer }, { u"vencimento"_s, K::Date }, { u"valor_parcela"_s, K::Decimal },
        { u"situacao"_s, K::Text }, { u"motivo"_s, K::Text }, { u"acao"_s, K::Integer } });
    // Each cell is UTF-8 text; a missing cell is std::nullopt.
    const auto cell = [](const QString& text) { return std::optional<QByteArray>(text.toUtf8()); };
    for (const PixMatch& m : matches) {
        const QDateTime local = m.payment.horario.toLocalTime();
        const bool matched = m.source != Source::None;
        std::vector<std::optional<QByteArray>> cells { cell(local.date().toString(Qt::ISODate)),
            cell(local.time().toString(u"HH:mm:ss"_s)), cell(m.payment.pagador),
            cell(m.payment.valor.toSql()), cell(m.payment.endToEndId) };
        if (matched) {
            cells.push_back(cell(m.titular));
            cells.push_back(cell(QString::number(m.parcela)));
            cells.push_back(cell(m.vencimento.toString(Qt::ISODate)));
            cells.push_back(cell(m.valor.toSql()));
        } else {
            // An unmatched payment leaves the four installment columns null.
            cells.insert(cells.end(), 4, std::nullopt);
        }
        cells.push_back(cell(pixActionText(m.action)));
        cells.push_back(cell(m.note));
        cells.push_back(cell(QString::number(int(m.action))));
        rows.appendRow(cells);
    }
    return rows;
}

PixTotals pixTotals(const std::vector<PixMatch>& matches)
{
    PixTotals t;
    // A std::map keeps byAction in the actions' numeric order and lists only the actions that
    // occur.
    std::map<int, int> counts;
    for (const PixMatch& m : matches) {
        ++t.payments;
        ++counts[int(m.action)];
        if (m.action == Action::Received) {
            ++t.received;
            // The amounts add the PIX values, not the installments' values.
            t.receivedAmount += m.payment.valor;
        } else {
            ++t.notReceived;
            t.notReceivedAmount += m.payment.valor;
        }
    }
    for (const auto& [action, n] : counts)
        t.byAction.emplace_back(Action(action), n);
    return t;
}

QString pixReconciliationLogText(const PixReconciliation& r, const PixTotals& t)
{
    const auto at = [](const QDateTime& d) { return d.toString(u"dd/MM/yyyy HH:mm"_s); };
    // For example "CONCILIOU PIX DE … A … - 10 PAGAMENTOS, 7 RECEBIDOS (…)", followed by ", 2 JÁ
    // PAGA, 1 VALOR DIFERE".
    QString text = u"CONCILIOU PIX DE "_s + at(r.inicio) + u" A "_s + at(r.fim) + u" - "_s
        + QString::number(t.payments) + u" PAGAMENTOS, "_s + QString::number(t.received) + u" RECEBIDOS ("_s
        + t.receivedAmount.format(MoneyFormat::Spaced) + u")"_s;
    for (const auto& [action, n] : t.byAction) {
        // The received count already appears above, so it is skipped in the list.
        if (action != Action::Received)
            text += u", "_s + QString::number(n) + u' ' + pixActionText(action);
    }
    return text;
}

} // namespace zova
