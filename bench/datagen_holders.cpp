/*
 * Writes each holder's own rows: the clientes row, dependents, yearly booklets of twelve
 * installments with their payments, notes and delivered-booklet marks. It also appends to the
 * shared Ledger the holder reference and the cash and log entries that later become caixa, adesao
 * and log. For each id, write has describe draw a Holder from the setup and Random, then writes
 * dependents, booklets, the holder row and extras in that order. Settled booklets go to
 * boleto_fechado or boleto_atrasado and the current booklet to boleto. writeBooklets leaves the
 * current booklet index in Holder::booklet, which the holder row reads, so booklets must come
 * first. flush must be called after the last holder, and only then report.
 */
#include "datagen_holders.h"

#include "core/barcode.h"
#include "core/cpf.h"
#include "core/dates.h"

using namespace Qt::StringLiterals;

namespace zova::datagen {

// Holds the values describe draws once per holder; every writer for that holder reads them.
struct HolderWriter::Holder {
    qint32 id = 0;
    QDate contract;
    Sex sex = Sex::Male;
    PersonName name;
    QDate birth;
    QString marital;
    int city = 0;
    int seller = 0;
    const Plan* plan = nullptr;
    int dueDay = 5;
    Profile profile = Profile::Punctual;
    bool inactive = false;
    QDate horizon; // nothing is paid or settled after it: today, or when an inactive holder stopped
    bool noBooklet = false;
    bool payToday = false;
    bool fee = false;
    int extras = 0;
    int booklet = 0; // index of the current booklet = booklets settled so far
    QDate firstDue;

    // The index is 0-based over all booklets. For example, with firstDue 2023-02-10, index 13
    // falls on 2024-03-10.
    QDate due(int installmentIndex) const { return firstDue.addMonths(installmentIndex); }
    // Base value readjusted once per settled booklet, plus the plan's supplements.
    Money baseValue(int bookletIndex) const
    {
        // A negative readjustment counts as zero, so the value never falls. For example, value
        // 50.00 with readjustment 5.00 gives 60.00 for booklet 2.
        const Money step = plan->readjustment > Money() ? plan->readjustment : Money();
        return plan->value + step * bookletIndex;
    }
    Money installmentValue(int bookletIndex) const
    {
        // extras counts the EXTRA dependents, so writeDependents must run before any installment
        // value is computed.
        return baseValue(bookletIndex) + plan->insurance + plan->extraDependent * extras;
    }
};

namespace {
constexpr int kInstallments = 12;

QDate notOnSunday(const QDate& d)
{
    // A Sunday moves forward to Monday here, unlike contract dates, which move back to Saturday.
    return d.dayOfWeek() == Qt::Sunday ? d.addDays(1) : d;
}

// When the holder pays an installment; a null date when it is never paid.
QDate drawPayment(Random& rng, Profile profile, const QDate& due, const QDate& generated)
{
    // Punctual holders miss 1.5% of installments and pay from 12 days early to 5 days late.
    // Irregular holders miss 6% and pay from 5 days early to 45 late. Defaulting holders miss 25%
    // and pay from 0 to 75 days late.
    double miss = 0.015;
    int earliest = -12, latest = 5;
    if (profile == Profile::Irregular) {
        miss = 0.06;
        earliest = -5;
        latest = 45;
    } else if (profile == Profile::Defaulting) {
        miss = 0.25;
        earliest = 0;
        latest = 75;
    }
    if (rng.chance(miss))
        return {};
    const QDate paid = due.addDays(rng.between(earliest, latest));
    // A payment cannot come before its booklet was generated, so early dates are clamped to the
    // generation day and then moved off Sunday.
    return notOnSunday(paid < generated ? generated : paid);
}

const QStringList kNotes = {
    u"TITULAR SOLICITOU SEGUNDA VIA DO CARNÊ."_s,
    u"MUDOU DE ENDEREÇO, CADASTRO ATUALIZADO."_s,
    u"INFORMOU QUE PAGARÁ AS PARCELAS ATRASADAS NO PRÓXIMO MÊS."_s,
    u"COBRADOR NÃO ENCONTROU NINGUÉM NA RESIDÊNCIA."_s,
    u"SOLICITOU INCLUSÃO DE DEPENDENTE EXTRA."_s,
    u"RECLAMOU DO ATRASO NA ENTREGA DO CARNÊ."_s,
    u"PEDIU PARA TROCAR O DIA DE VENCIMENTO."_s,
    u"TELEFONE ATUALIZADO."_s,
    u"NEGOCIADO PAGAMENTO DAS PARCELAS PENDENTES EM DUAS VEZES."_s,
    u"TITULAR PEDIU PARA FALAR COM O 'SEU' JOÃO NO ESCRITÓRIO."_s,
};

struct Kinship {
    QString grau;
    int weight;
};
// The weights sum to 105. ESPOSO(A) is not in this list because writeDependents assigns it
// directly.
const QList<Kinship> kKinships = {
    { u"FILHO(A)"_s, 50 },
    { u"FILHO(A) SOLTEIRO(A)"_s, 8 },
    { u"MÃE"_s, 10 },
    { u"PAI"_s, 6 },
    { u"SOGRO(A)"_s, 4 },
    { u"IRMÃO(Ã)"_s, 4 },
    { u"NETO(A)"_s, 5 },
    { u"EXTRA"_s, 5 },
    { u"SOBRINHO(A)"_s, 2 },
    { u"ENTENADO(A)"_s, 2 },
    { u"TIO(A)"_s, 1 },
    { u"AVÔ(Ó)"_s, 1 },
    { u"CUNHADO(A)"_s, 1 },
    { u"NORA"_s, 1 },
    { u"GENRO"_s, 1 },
    { u"BISNETO(A)"_s, 1 },
    { u"PADRASTO"_s, 1 },
    { u"MADRASTA"_s, 1 },
    { u"OUTROS"_s, 1 },
};

const QString& pickKinship(Random& rng)
{
    static const int total = [] {
        int t = 0;
        for (const Kinship& k : kKinships)
            t += k.weight;
        return t;
    }();
    // Walks the list, subtracting weights. For example, r = 55 passes FILHO(A) (50), leaves 5,
    // which is below 8, and so picks FILHO(A) SOLTEIRO(A).
    int r = rng.below(total);
    for (const Kinship& k : kKinships) {
        if (r < k.weight)
            return k.grau;
        r -= k.weight;
    }
    return kKinships.first().grau;
}

// Sex a kinship implies, if any.
std::optional<Sex> kinshipSex(const QString& grau)
{
    static const QStringList male = { u"PAI"_s, u"GENRO"_s, u"PADRASTO"_s };
    static const QStringList female = { u"MÃE"_s, u"NORA"_s, u"MADRASTA"_s };
    if (male.contains(grau))
        return Sex::Male;
    if (female.contains(grau))
        return Sex::Female;
    return std::nullopt;
}

// Births are offset from the holder's birth: spouses within 8 years either way, children and
// stepchildren 18 to 42 years after, grandchildren 40 to 75 years after, parents and in-laws 18 to
// 40 years before, and others a random age from 1 to 80.
QDate dependentBirth(Random& rng, const QString& grau, const QDate& holderBirth, const QDate& today)
{
    QDate birth;
    if (grau == u"ESPOSO(A)")
        birth = holderBirth.addDays(rng.between(-8 * 365, 8 * 365));
    else if (grau.startsWith(u"FILHO") || grau == u"ENTENADO(A)")
        birth = holderBirth.addDays(rng.between(18 * 365, 42 * 365));
    else if (grau == u"NETO(A)" || grau == u"BISNETO(A)")
        birth = holderBirth.addDays(rng.between(40 * 365, 75 * 365));
    else if (grau == u"MÃE" || grau == u"PAI" || grau == u"SOGRO(A)" || grau == u"AVÔ(Ó)")
        birth = holderBirth.addDays(-rng.between(18 * 365, 40 * 365));
    else
        birth = birthDate(rng, today, 1, 80);
    // A birth that is not before today, such as a grandchild drawn 75 years after a young holder,
    // becomes a date 30 to 3000 days ago.
    return birth < today ? birth : today.addDays(-rng.between(30, 3000));
}

const Plan& pickPlan(Random& rng, const QList<Plan>& plans)
{
    // The same weighted walk as pickKinship, but the total is recomputed on each call.
    int total = 0;
    for (const Plan& p : plans)
        total += p.weight;
    int r = rng.below(total);
    for (const Plan& p : plans) {
        if (r < p.weight)
            return p;
        r -= p.weight;
    }
    return plans.first();
}
} // namespace

HolderWriter::HolderWriter(
    const Output& out, const Registry& registry, const Settings& settings, Ledger& ledger)
    : m_registry(registry)
    , m_settings(settings)
    , m_ledger(ledger)
    , m_clientes(out, u"clientes"_s, 500)
    , m_dependentes(out, u"dependentes"_s)
    , m_boleto(out, u"boleto"_s)
    , m_fechado(out, u"boleto_fechado"_s)
    , m_atrasado(out, u"boleto_atrasado"_s)
    , m_historico(out, u"historico"_s)
    , m_entregue(out, u"carne_entregue"_s)
{
    // The quoted literals are prepared once and reused for every row.
    m_paid = m_boleto.quoted(u"PAGO"_s);
    m_open = m_boleto.quoted(u"PENDENTE"_s);
    for (const QString& form : { u"DINHEIRO"_s, u"PIX"_s, u"BOLETO"_s, u"CARTÃO DÉBITO"_s,
             u"CARTÃO CRÉDITO"_s, u"CHEQUE"_s, u"GRATIFICAÇÃO"_s }) {
        m_paymentForms << m_boleto.quoted(form);
        // The seven forms line up with the seven weights used in writeSettled and writeCurrent.
        // The pending list shows DINHEIRO as À VISTA.
        m_pendingForms << m_boleto.quoted(form == u"DINHEIRO" ? u"À VISTA"_s : form);
    }
}

HolderWriter::Holder HolderWriter::describe(qint32 id, const HolderSetup& setup, Random& rng) const
{
    const QDate& today = m_settings.today;
    Holder h;
    h.id = id;
    h.contract = setup.contract;
    h.sex = rng.chance(0.52) ? Sex::Female : Sex::Male;
    h.name = personName(rng, h.sex);
    // The age band is drawn with weights 15/30/30/25. The birth date is drawn relative to the
    // contract date, so the band is the holder's age when signing.
    const int ageBand = rng.weighted({ 15, 30, 30, 25 });
    static const int bandLow[] = { 18, 30, 45, 60 };
    static const int bandHigh[] = { 29, 44, 59, 85 };
    h.birth = birthDate(rng, h.contract, bandLow[ageBand], bandHigh[ageBand]);
    const QStringList& marital = maritalStatuses();
    // The youngest band uses its own weights over the same statuses.
    h.marital = ageBand == 0 ? marital[rng.weighted({ 80, 15, 0, 0, 5, 0 })]
                             : marital[rng.weighted({ 15, 50, 8, 5, 12, 10 })];
    h.city = pickCity(rng);
    // Sellers who left the company only signed older contracts.
    const bool oldContract = h.contract.daysTo(today) > 2 * 365;
    do
        h.seller = rng.below(static_cast<int>(m_registry.sellers.size()));
    while (!oldContract && !m_registry.sellers[h.seller].active);
    h.plan = &pickPlan(rng, m_registry.plans);
    // The due day is one of 5, 10, 15, 20 or 25, so it exists in every month.
    h.dueDay = 5 * rng.between(1, 5);
    h.profile = setup.profile.value_or(static_cast<Profile>(rng.weighted({ 65, 25, 10 })));
    // Inactive holders stopped paying long enough ago for the batch inactivation to catch them.
    const bool canStop = h.contract.daysTo(today) > 160;
    h.inactive = canStop && setup.inactive.value_or(rng.chance(0.08));
    h.horizon = h.inactive
        ? h.contract.addDays(rng.between(60, static_cast<int>(h.contract.daysTo(today)) - 100))
        : today;
    h.noBooklet = setup.noBooklet;
    // An inactive holder is never forced to pay today.
    h.payToday = setup.payToday && !h.inactive;
    h.fee = !h.noBooklet && (setup.forceFee || rng.chance(m_settings.demo ? 0.6 : 0.4));
    // The first installment falls due in the month after the contract. For example, a contract on
    // 2023-01-20 with due day 10 gives 2023-02-10.
    h.firstDue = QDate(h.contract.year(), h.contract.month(), h.dueDay).addMonths(1);
    return h;
}

void HolderWriter::write(qint32 id, const HolderSetup& setup, Random& rng)
{
    Holder h = describe(id, setup, rng);
    // References are pushed in id order, so ledger.holders[id - 1] is this holder. writeCash and
    // logText rely on that.
    m_ledger.holders.push_back(
        { h.name.full, m_clientes.quoted(h.name.full), m_registry.cityCollector[h.city], h.seller });
    addLog(h.id, h.contract, LogKind::Registered, rng);
    writeDependents(h, rng);
    if (!h.noBooklet)
        writeBooklets(h, rng);
    writeHolderRow(h, rng);
    writeExtras(h, rng);
}

void HolderWriter::writeDependents(Holder& h, Random& rng)
{
    const QDate& today = m_settings.today;
    // Individual plans cover the holder alone: anyone else is an extra dependent.
    const bool individual = h.plan->name == u"PLANO INDIVIDUAL";
    // The draw gives a count of 0 to 1 dependents for individual plans and 0 to 5 otherwise.
    const int count = individual ? rng.weighted({ 80, 20 }) : rng.weighted({ 18, 20, 25, 18, 11, 8 });
    const bool married = h.marital == u"CASADO(A)" || h.marital == u"UNIÃO ESTÁVEL";
    for (int i = 0; i < count; ++i) {
        const QString grau = individual ? u"EXTRA"_s
            : (i == 0 && married)       ? u"ESPOSO(A)"_s
                                        : pickKinship(rng);
        Sex sex = rng.chance(0.5) ? Sex::Female : Sex::Male;
        if (grau == u"ESPOSO(A)")
            sex = h.sex == Sex::Male ? Sex::Female : Sex::Male;
        else if (auto implied = kinshipSex(grau))
            sex = *implied;
        // Children and grandchildren take the holder's family name.
        const bool descendant = grau.startsWith(u"FILHO") || grau.contains(u"NETO");
        const QString name = descendant ? childName(rng, sex, h.name.family) : personName(rng, sex).full;
        const QDate birth = dependentBirth(rng, grau, h.birth, today);
        const bool adult = birth.daysTo(today) >= 18 * 365;
        // Dependent ids run across all holders. Their CPFs are built from 100000000 + id, apart
        // from the holders' CPFs, which are built from h.id.
        const qint64 id = m_nextDependent++;
        if (grau == u"EXTRA")
            ++h.extras;
        m_dependentes.row().num(id).num(h.id).text(name).text(sexText(sex)).text(grau);
        m_dependentes.text(rng.chance(0.05) ? QString() : dateText(birth));
        m_dependentes.text(
            adult && rng.chance(0.7) ? cpfText(100000000 + id, m_settings.seed) : kEmptyCpfMask.toString());
        m_dependentes.null().null().text(rng.chance(0.05) ? u"INATIVO"_s : u"ATIVO"_s).end();
    }
}

void HolderWriter::writeBooklets(Holder& h, Random& rng)
{
    QDate generated = h.contract;
    // The Registered entry for the same day was pushed just before, so this Generated entry
    // follows it 60 seconds later whenever the contract date is inside the log window.
    addLog(h.id, generated, LogKind::Generated, rng, 1);
    for (h.booklet = 0;; ++h.booklet) {
        // Each booklet settles 1 to 25 days after its last due date. For example, booklet 0 with
        // firstDue 2023-02-10 has its last due on 2024-01-10 (index 11). The first booklet whose
        // settlement would pass the horizon becomes the current one.
        const QDate lastDue = h.due(kInstallments * h.booklet + kInstallments - 1);
        const QDate settled = notOnSunday(lastDue.addDays(rng.between(1, 25)));
        if (settled > h.horizon)
            break;
        writeSettled(h, h.booklet, generated, settled, rng);
        // The settlement is logged, and the next booklet's generation is logged 60 seconds after
        // it.
        addLog(h.id, settled, LogKind::Settled, rng);
        addLog(h.id, settled, LogKind::Generated, rng, 1);
        generated = settled;
    }
    writeCurrent(h, h.booklet, generated, rng);
}

// Paid before the settlement: closed with it. Paid afterwards: received as a pending installment.
// Never paid: still pending.
void HolderWriter::writeSettled(
    const Holder& h, int booklet, const QDate& generated, const QDate& settled, Random& rng)
{
    const Money value = h.installmentValue(booklet);
    for (int k = 1; k <= kInstallments; ++k) {
        // Row numbers restart at 1 in each booklet, while installment numbers continue across
        // booklets: booklet 2, k = 3 gives installment 27.
        const int installment = kInstallments * booklet + k;
        const QDate due = h.due(installment - 1);
        const QDate paid = drawPayment(rng, h.profile, due, generated);
        // A payment after the horizon counts as unpaid. A payment after the settlement date is
        // marked late: it gets a pending-form literal and is recorded in the ledger as a
        // PendingInstallment; otherwise the payment-form column is NULL.
        if (paid.isValid() && paid <= h.horizon) {
            const bool late = paid > settled;
            m_fechado.row().num(k).num(h.id).num(installment).money(value).date(due).literal(m_paid);
            m_fechado.date(paid);
            if (late)
                m_fechado.literal(m_pendingForms[rng.weighted({ 50, 25, 5, 8, 6, 4, 2 })]);
            else
                m_fechado.null();
            m_fechado.end();
            m_ledger.cash.push_back({ h.id, installment, dayNumber(due), dayNumber(paid), value.cents(),
                late ? CashKind::PendingInstallment : CashKind::Installment });
        } else {
            m_atrasado.row().num(k).num(h.id).num(installment).money(value).date(due).literal(m_open);
            m_atrasado.null().text(installmentBarcode(h.id, installment)).null().end();
        }
    }
}

void HolderWriter::writeCurrent(const Holder& h, int booklet, const QDate& generated, Random& rng)
{
    const QDate& today = m_settings.today;
    const Money value = h.installmentValue(booklet);
    bool forced = false;
    for (int k = 1; k <= kInstallments; ++k) {
        const int installment = kInstallments * booklet + k;
        const QDate due = h.due(installment - 1);
        QDate paid = drawPayment(rng, h.profile, due, generated);
        // The horizon is today for active holders, so dropping later payments keeps future dates
        // out of boleto and the cash ledger.
        if (paid.isValid() && paid > h.horizon)
            paid = QDate();
        // For a holder who pays today, the first unpaid installment due by today + 30 days is paid
        // today, and only once. For example, with today 2024-05-01, that is one due by 2024-05-31.
        if (!paid.isValid() && h.payToday && !forced && due <= today.addDays(30)) {
            paid = today;
            forced = true;
        }
        m_boleto.row().num(k).num(h.id).num(installment).money(value).date(due);
        if (paid.isValid()) {
            m_boleto.literal(m_paid).date(paid).text(installmentBarcode(h.id, installment));
            m_boleto.literal(m_paymentForms[rng.weighted({ 45, 28, 8, 8, 6, 3, 2 })]).end();
            m_ledger.cash.push_back(
                { h.id, installment, dayNumber(due), dayNumber(paid), value.cents(), CashKind::Installment });
        } else {
            m_boleto.literal(m_open).null().text(installmentBarcode(h.id, installment)).null().end();
        }
    }
}

void HolderWriter::writeHolderRow(const Holder& h, Random& rng)
{
    const City& city = cities()[h.city];
    // A type other than NOVO gets a previous contract dated 1 to 10 years before this one.
    const int tipo = rng.weighted({ 88, 6, 6 });
    static const QString tipos[] = { u"NOVO"_s, u"REATIVADO"_s, u"TRANSFERÊNCIA"_s };
    const QString previousContract
        = tipo == 0 ? kEmptyDateMask.toString() : dateText(h.contract.addDays(-rng.between(365, 3650)));
    // The demo always has a few holders who used the plan, so its report is never empty.
    const bool used
        = h.contract.daysTo(m_settings.today) > 90 && (m_settings.demo ? h.id % 8 == 6 : rng.chance(0.03));
    // For example, a contract in March 2021 with id 42 gives 2021/03/00042.
    const QString contrato = QString::number(h.contract.year()) + u'/'
        + QString::number(h.contract.month()).rightJustified(2, u'0') + u'/'
        + QString::number(h.id).rightJustified(5, u'0');

    BulkInsert& out = m_clientes;
    out.row().num(h.id).text(contrato).text(h.name.full).literal(m_registry.sellers[h.seller].literal);
    out.literal(m_registry.collectors[m_registry.cityCollector[h.city]].literal);
    out.date(h.birth).text(sexText(h.sex)).null().text(cpfText(h.id, m_settings.seed)).text(h.marital);
    out.text(streetName(rng)).text(houseNumber(rng)).text(mobilePhone(rng, city.ddd));
    out.text(rng.chance(0.4) ? mobilePhone(rng, city.ddd) : kEmptyMobileMask.toString());
    out.text(districtName(rng)).text(city.name).text(city.cep).text(u"PR"_s).text(previousContract);
    // h.booklet is the current booklet that writeBooklets left, so the row shows the readjusted
    // value. A holder without a booklet keeps booklet 0.
    out.text(h.plan->name).date(h.contract).text(QString::number(h.dueDay)).money(h.baseValue(h.booklet));
    out.text(h.inactive ? u"INATIVO"_s : u"ATIVO"_s).text(tipos[tipo]).text(used ? u"SIM"_s : u"NÃO"_s);
    out.null().num(h.booklet + 1).text(QString());
    // With settled booklets, the row records the last settled installment and the month of its due
    // date. For example, booklet 2 gives installment 24, whose due date is at index 23.
    if (h.booklet > 0) {
        const QDate lastDue = h.due(kInstallments * h.booklet - 1);
        out.num(kInstallments * h.booklet).text(QString::number(lastDue.month()).rightJustified(2, u'0'));
    } else {
        out.null().null();
    }
    out.num(h.plan->id).end();
}

void HolderWriter::writeExtras(const Holder& h, Random& rng)
{
    const QDate& today = m_settings.today;
    const bool demo = m_settings.demo;
    if (rng.chance(demo ? 0.3 : 0.06)) {
        const int notes = rng.between(1, 3);
        const int span = static_cast<int>(h.contract.daysTo(today));
        QList<int> offsets;
        for (int i = 0; i < notes; ++i)
            offsets << rng.between(0, span);
        // The note dates are sorted so note numbers 1 to 3 follow date order between the contract
        // and today.
        std::sort(offsets.begin(), offsets.end());
        for (int i = 0; i < notes; ++i) {
            m_historico.row().num(i + 1).num(h.id).text(rng.pick(kNotes));
            m_historico.date(h.contract.addDays(offsets[i])).end();
        }
    }
    if (!h.noBooklet && !h.inactive && rng.chance(demo ? 0.3 : 0.15))
        m_entregue.row().num(h.id).end();
    if (h.fee) {
        static const qint64 fees[] = { 3000, 5000, 5000, 8000, 10000 };
        const qint32 day = dayNumber(h.contract);
        // A fee is recorded as installment 0, due and paid on the contract day. The amount is
        // 30.00 to 100.00, and 50.00 is twice as likely as the others.
        m_ledger.cash.push_back({ h.id, 0, day, day, fees[rng.below(5)], CashKind::Fee });
    }
}

void HolderWriter::addLog(qint32 holder, const QDate& day, LogKind kind, Random& rng, int afterSecond)
{
    // Entries outside the logged period are dropped. This also keeps a dropped Registered entry
    // from anchoring a later chained one.
    if (day < m_settings.logStart || day > m_settings.today)
        return;
    // A booklet generated right after a settlement is logged just after it.
    const int second = afterSecond >= 0 && !m_ledger.log.empty() ? m_ledger.log.back().second + 60
                                                                 : rng.between(8 * 3600, 18 * 3600 - 120);
    m_ledger.log.push_back({ dayNumber(day), second, holder, kind });
}

void HolderWriter::flush()
{
    // Every buffered table must be flushed before report reads its row count.
    for (BulkInsert* t :
        { &m_clientes, &m_dependentes, &m_boleto, &m_fechado, &m_atrasado, &m_historico, &m_entregue })
        t->flush();
}

void HolderWriter::report(DataGenReport& report) const
{
    for (const BulkInsert* t :
        { &m_clientes, &m_dependentes, &m_boleto, &m_fechado, &m_atrasado, &m_historico, &m_entregue })
        report.rows.emplace_back(t->table(), t->rows());
}

} // namespace zova::datagen
