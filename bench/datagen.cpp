/*
 * Fills an empty database with a synthetic office: the registry, holders with their dependents and
 * booklets, then the cash book, enrolment fees, the activity log and the collectors' weekly
 * receipts. generateData builds the Settings, checks that every target table is empty, defers
 * their indexes and streams rows through a StatementPipeline over several connections. The writers
 * share a Ledger: writeHolders fills its holder references, cash entries and log entries, and
 * writeCash and writeLog then read them, so they must run in that order. One Random is passed
 * through the writers in a fixed order, so the same seed gives the same data. prepareDatabase
 * creates the database and its schema beforehand.
 */
#include "datagen.h"

#include "datagen_bulk.h"
#include "datagen_holders.h"
#include "datagen_indexes.h"
#include "datagen_internal.h"
#include "datagen_pipeline.h"

#include "db/schema.h"

#include <QElapsedTimer>
#include <QTime>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace zova {

// Adds up the per-table counts that the writers appended; for example {clientes, 50} and {boleto,
// 600} give 650.
qint64 DataGenReport::totalRows() const
{
    qint64 total = 0;
    for (const auto& [table, count] : rows)
        total += count;
    return total;
}

namespace datagen {
namespace {
// One server connection per core of the machine this runs on.
constexpr int kConnections = 2;

// These are the tables the generator inserts into; requireEmpty checks them, and DeferredIndexes
// is handed the same list.
const QStringList kTablesWritten = { u"planos"_s, u"cobradores"_s, u"vendedores"_s, u"operador"_s,
    u"parametros"_s, u"clientes"_s, u"dependentes"_s, u"boleto"_s, u"boleto_fechado"_s, u"boleto_atrasado"_s,
    u"historico"_s, u"carne_entregue"_s, u"caixa"_s, u"adesao"_s, u"log"_s, u"externo"_s };

// For Access log entries, LogEntry::subject is an index into this list, not a holder id (see
// logText).
const QStringList kAccessTexts = { u"ACESSOU RELATÓRIO DE CAIXA"_s, u"ACESSOU RELATÓRIO DE ATRASADOS"_s,
    u"ACESSOU CARNÊ COM PARCELAS PENDENTES"_s, u"ACESSOU HISTÓRICO DE CARNÊS"_s, u"ACESSOU BUSCA AVANÇADA"_s,
    u"ACESSOU RELATÓRIO DE TITULARES DO COBRADOR"_s, u"ACESSOU CONTAS A RECEBER"_s,
    u"ACESSOU RELATÓRIO DE NOVOS CONTRATOS POR PERÍODO"_s };

// The query returns a row only when the table holds at least one, so the first non-empty table
// stops generation before anything is written.
void requireEmpty(Connection& conn)
{
    for (const QString& table : kTablesWritten) {
        if (!conn.query(u"SELECT 1 FROM ? LIMIT 1"_s, { SqlName { table } }).isEmpty())
            throw std::runtime_error("table " + table.toStdString()
                + " already holds rows: generate into an empty database (--fresh recreates it)");
    }
}

// The demo shows every case on few holders: some inactive, some received today, some overdue,
// two just registered without a booklet and one who paid the enrolment fee today.
void shapeDemo(std::vector<HolderSetup>& setups, const QDate& today)
{
    // A holder's id is its position plus one, so the pattern follows ids: id 4 is inactive (4 %
    // 9), ids 2, 7 and 12 pay today (id % 5 == 2), id 3 is Defaulting and id 5 is Irregular.
    const int n = static_cast<int>(setups.size());
    for (int i = 0; i < n; ++i) {
        const int id = i + 1;
        HolderSetup& s = setups[static_cast<size_t>(i)];
        s.inactive = id % 9 == 4;
        s.payToday = id % 5 == 2;
        s.profile = id % 7 == 3 ? Profile::Defaulting : id % 7 == 5 ? Profile::Irregular : Profile::Punctual;
    }
    // With fewer than three holders only the modulo pattern applies; this also keeps the n - 3
    // index in range.
    if (n < 3)
        return;
    // Today is the latest date any setup can have, so giving it to the last three keeps the list
    // sorted by contract date.
    for (int i = n - 3; i < n; ++i)
        setups[static_cast<size_t>(i)].contract = today;
    setups[static_cast<size_t>(n - 3)].forceFee = true;
    setups[static_cast<size_t>(n - 2)].noBooklet = true;
    setups[static_cast<size_t>(n - 1)].noBooklet = true;
}

// Contract dates in id order (ids were handed out as holders signed up); the office grew, so
// recent years weigh more.
std::vector<HolderSetup> holderSetups(Random& rng, const Settings& s)
{
    // Half the draws are uniform over the span; the other half take the smaller of two draws,
    // which favours recent dates. A date that falls on a Sunday moves back to Saturday.
    const int span = (s.demo ? 3 : 6) * 365;
    std::vector<QDate> dates;
    dates.reserve(static_cast<size_t>(s.holders));
    for (int i = 0; i < s.holders; ++i) {
        const int daysAgo = rng.chance(0.5) ? rng.below(span) : std::min(rng.below(span), rng.below(span));
        const QDate d = s.today.addDays(-daysAgo);
        dates.push_back(d.dayOfWeek() == Qt::Sunday ? d.addDays(-1) : d);
    }
    // Sorting before the dates are assigned makes holder id order match contract date order.
    std::sort(dates.begin(), dates.end());
    std::vector<HolderSetup> setups(dates.size());
    for (size_t i = 0; i < dates.size(); ++i)
        setups[i].contract = dates[i];
    if (s.demo)
        shapeDemo(setups, s.today);
    return setups;
}

// Tables without a primary key keep their rows in insertion order: each is written by one
// connection only, so that order is the same on every run.
QHash<QString, int> pinnedTables()
{
    // Maps each table name to the index of the connection that writes all of its rows.
    return { { u"boleto"_s, 0 }, { u"boleto_atrasado"_s, 0 }, { u"boleto_fechado"_s, 1 },
        { u"operador"_s, 0 }, { u"parametros"_s, 0 } };
}

void writeHolders(const Output& out, Random& rng, const Registry& reg, const Settings& s, Ledger& ledger,
    DataGenReport& report)
{
    // The setup at index i belongs to holder i + 1. Later code relies on this when it reads
    // ledger.holders[id - 1].
    const std::vector<HolderSetup> setups = holderSetups(rng, s);
    ledger.holders.reserve(setups.size());
    HolderWriter writer(out, reg, s, ledger);
    for (int i = 0; i < s.holders; ++i)
        writer.write(i + 1, setups[static_cast<size_t>(i)], rng);
    // The buffered rows are flushed before report reads the counts.
    writer.flush();
    writer.report(report);
}

// Cash book and enrolment fees are numbered in the order the money came in, as the counter
// numbers them.
void writeCash(const Output& out, const Registry& reg, Ledger& ledger, DataGenReport& report)
{
    std::vector<CashEntry>& cash = ledger.cash;
    // The key (paid day, holder, installment) gives a full order, so ids come out the same on
    // every run. A fee has installment 0, so it comes before that holder's installments paid on
    // the same day.
    std::sort(cash.begin(), cash.end(), [](const CashEntry& a, const CashEntry& b) {
        return std::tie(a.paidDay, a.holder, a.installment) < std::tie(b.paidDay, b.holder, b.installment);
    });
    BulkInsert caixa(out, u"caixa"_s);
    BulkInsert adesao(out, u"adesao"_s);
    const QString inCash = caixa.quoted(u"À VISTA"_s);
    const QString inMoney = caixa.quoted(u"DINHEIRO"_s);
    qint64 id = 0;
    qint64 feeId = 0;
    for (const CashEntry& e : cash) {
        const HolderRef& holder = ledger.holders[static_cast<size_t>(e.holder - 1)];
        const bool fee = e.kind == CashKind::Fee;
        // A fee is credited to the seller who signed the holder; an installment goes to the
        // collector of the holder's city.
        const QString& by
            = fee ? reg.sellers[holder.seller].literal : reg.collectors[holder.collector].literal;
        // caixa ids run over every entry, while adesao ids count fees only.
        caixa.row().num(++id).num(e.holder).literal(holder.literal).num(e.installment).literal(by);
        caixa.money(Money::fromCents(e.cents)).date(fromDayNumber(e.dueDay)).date(fromDayNumber(e.paidDay));
        caixa.literal(fee ? inMoney : inCash).end();
        if (fee) {
            adesao.row().num(++feeId).num(e.holder).literal(by).money(Money::fromCents(e.cents));
            adesao.date(fromDayNumber(e.paidDay)).end();
        }
    }
    caixa.flush();
    adesao.flush();
    report.rows.emplace_back(caixa.table(), caixa.rows());
    report.rows.emplace_back(adesao.table(), adesao.rows());
}

// Receipts and fees of the logged period, plus the daily logins and window openings.
void addCounterLog(Random& rng, const Settings& s, const Registry& reg, Ledger& ledger)
{
    // Cash received before logStart (two months before today) gets no log entry.
    const qint32 first = dayNumber(s.logStart);
    for (const CashEntry& e : ledger.cash) {
        if (e.paidDay < first)
            continue;
        const LogKind kind = e.kind == CashKind::Fee ? LogKind::Fee
            : e.kind == CashKind::PendingInstallment ? LogKind::ReceivedPending
                                                     : LogKind::Received;
        ledger.log.push_back({ e.paidDay, rng.between(8 * 3600, 18 * 3600), e.holder, kind, e.installment });
    }
    // On each day other than Sunday, each operator logs in with 85% chance between 07:45
    // (7*3600+2700 = 27900 s) and 08:15 (29700 s). Two to six window openings follow, each with a
    // random text index and a time between 08:00 and 18:00.
    for (QDate day = s.logStart; day <= s.today; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        for (int op = 0; op < reg.operators.size(); ++op) {
            if (rng.chance(0.85))
                ledger.log.push_back({ dayNumber(day), rng.between(7 * 3600 + 2700, 8 * 3600 + 900), 0,
                    LogKind::Login, 0, op });
        }
        for (int n = rng.between(2, 6); n > 0; --n) {
            const int text = rng.below(static_cast<int>(kAccessTexts.size()));
            ledger.log.push_back({ dayNumber(day), rng.between(8 * 3600, 18 * 3600), text, LogKind::Access });
        }
    }
}

QString logText(const LogEntry& e, const Ledger& ledger)
{
    // For holder kinds, subject is the 1-based holder id.
    const auto name = [&] { return ledger.holders[static_cast<size_t>(e.subject - 1)].name; };
    switch (e.kind) {
    case LogKind::Registered:
        return u"CADASTROU TITULAR: "_s + name();
    case LogKind::Generated:
        return u"GEROU PARCELAS - TITULAR "_s + name();
    case LogKind::Settled:
        return u"QUITOU TODAS AS PARCELAS - TITULAR "_s + name();
    case LogKind::Received:
        return u"RECEBEU PARCELA "_s + QString::number(e.installment) + u" - TITULAR "_s + name();
    case LogKind::ReceivedPending:
        return u"RECEBEU PARCELA "_s + QString::number(e.installment) + u" DE CARNÊ PENDENTE - TITULAR "_s
            + name();
    case LogKind::Fee:
        return u"GEROU ADESÃO - TITULAR "_s + name();
    case LogKind::Login:
        return u"ACESSOU O SISTEMA"_s;
    case LogKind::Access:
        break;
    }
    return kAccessTexts[e.subject];
}

void writeLog(const Output& out, Random& rng, const Settings& s, const Registry& reg, Ledger& ledger,
    DataGenReport& report)
{
    // The counter entries must be added before the clamp and the sort so that they are adjusted
    // and ordered too.
    addCounterLog(rng, s, reg, ledger);
    // Today's entries end before now: the first login must not show a last access in the future.
    const qint32 today = dayNumber(s.today);
    for (LogEntry& e : ledger.log) {
        // lastSecondToday is taken from the clock only when no date was given. For example, with
        // it at 36000 (10:00), an entry at 15:00 today moves to between 09:00 and 10:00, and never
        // below 0.
        if (e.day == today && e.second > s.lastSecondToday)
            e.second = std::max(0, s.lastSecondToday - rng.between(0, 3600));
    }
    // The sort is stable, so entries with the same day and second keep the order in which they
    // were generated. That order is deterministic.
    std::stable_sort(ledger.log.begin(), ledger.log.end(), [](const LogEntry& a, const LogEntry& b) {
        return std::tie(a.day, a.second) < std::tie(b.day, b.second);
    });
    BulkInsert log(out, u"log"_s);
    QStringList operators;
    for (const Operator& op : reg.operators)
        operators << log.quoted(op.name);
    // The log codes are numbered in chronological order because the sort runs first.
    qint64 codigo = 0;
    for (const LogEntry& e : ledger.log) {
        // An entry with a negative op gets an operator drawn by index with weights 50/30/20.
        const int op = e.op >= 0 ? e.op : rng.weighted({ 50, 30, 20 });
        log.row().num(++codigo).literal(operators[op]).text(logText(e, ledger)).date(fromDayNumber(e.day));
        log.time(QTime(0, 0).addSecs(e.second)).end();
    }
    log.flush();
    report.rows.emplace_back(log.table(), log.rows());
}
// Every Saturday each collector settles up with the office for each city he visits (now and
// then a week is skipped): what he collected, his commission, sometimes fuel or a meal, and the
// stubs he handed in. Drawn from a generator of its own so the other tables stay as they were.
void writeExternalReceipts(const Output& out, const Settings& s, const Registry& reg, DataGenReport& report)
{
    Random rng(s.seed ^ 0x5eedull);
    static const QStringList kExpenses
        = { u"COMBUSTÍVEL"_s, u"ALMOÇO"_s, u"CONSERTO DA MOTO"_s, u"PEDÁGIO"_s };
    BulkInsert externo(out, u"externo"_s);
    // The demo's handful of holders gets the last two months only, enough to fill the window.
    QDate day = s.demo ? s.today.addDays(-56) : s.today.addYears(-6);
    // Moves the start forward to the first Saturday on or after it (dayOfWeek 6). A Tuesday moves
    // (6 - 2 + 7) % 7 = 4 days ahead and a Sunday moves 6 days.
    day = day.addDays((Qt::Saturday - day.dayOfWeek() + 7) % 7);
    qint64 codigo = 0;
    for (; day <= s.today; day = day.addDays(7)) {
        for (int city = 0; city < reg.cityCollector.size(); ++city) {
            if (!rng.chance(0.85))
                continue;
            // Between 300.00 and 4000.99: whole units times 100 plus 0 to 99 cents, for example
            // 1234 * 100 + 56 = 123456 cents.
            const Money gross = Money::fromCents(rng.between(300, 4000) * 100 + rng.below(100));
            const Money rate = Money::fromCents(rng.pick(QList<int> { 10, 12, 15 }));
            const Money commission = gross.times(rate).roundedToCents();
            const bool spent = rng.chance(0.3);
            // With no spending, expenses stays at a default Money, so the net amount on the next
            // row is gross minus commission; the row gets a NULL amount and an empty description.
            const Money expenses = spent ? Money::fromCents(rng.between(20, 150) * 100) : Money();
            externo.row().num(++codigo).date(day).literal(reg.collectors[reg.cityCollector[city]].literal);
            externo.money(gross).money(commission).money(gross.times(commission).dividedBy(100));
            if (spent)
                externo.money(expenses).text(rng.pick(kExpenses));
            else
                externo.null().text(QString());
            // The city index also selects cities(), so cityCollector must be parallel to cities().
            externo.num(rng.between(10, 200)).money(gross - commission - expenses).text(cities()[city].name);
            externo.end();
        }
    }
    externo.flush();
    report.rows.emplace_back(externo.table(), externo.rows());
}
} // namespace
} // namespace datagen

DataGenReport generateData(Connection& conn, const DataGenOptions& options)
{
    using namespace datagen;
    QElapsedTimer timer;
    timer.start();
    Settings s;
    // When a date is given, lastSecondToday is not set from the wall clock, so a run for a fixed
    // date does not depend on the time of day.
    s.today = options.today.isValid() ? options.today : QDate::currentDate();
    s.seed = options.seed;
    s.demo = options.demo;
    // A negative count selects the default: 50 for the demo and 100000 otherwise. Zero writes no
    // holders.
    s.holders = options.holders >= 0 ? options.holders : options.demo ? 50 : 100000;
    s.logStart = s.today.addMonths(-2);
    if (!options.today.isValid())
        s.lastSecondToday = QTime::currentTime().msecsSinceStartOfDay() / 1000;

    requireEmpty(conn);
    // The current database name is read from the server so that the pipeline's connections open
    // the same database as conn.
    ConnectionParams params = conn.params();
    params.database = conn.query(u"SELECT DATABASE()"_s).text(0, 0);
    DataGenReport report;
    {
        DeferredIndexes indexes(conn, kTablesWritten);
        StatementPipeline pipeline(params, kConnections, pinnedTables());
        const Output out { pipeline, conn };
        Random rng(options.seed);
        const Registry reg = writeRegistry(out, rng, s, report);
        Ledger ledger;
        writeHolders(out, rng, reg, s, ledger, report);
        writeCash(out, reg, ledger, report);
        writeLog(out, rng, s, reg, ledger, report);
        writeExternalReceipts(out, s, reg, report);
        // Drains the pipeline before the indexes are restored, so the restore comes after every
        // queued insert.
        pipeline.drain();
        QElapsedTimer indexTimer;
        indexTimer.start();
        indexes.restore(pipeline, report);
        report.indexMs = indexTimer.elapsed();
    }
    report.elapsedMs = timer.elapsed();
    return report;
}

void prepareDatabase(Connection& conn, const ConnectionParams& params, bool fresh)
{
    // The schema name goes through SqlName so it is bound as an identifier rather than as a string
    // value.
    const SqlName name { params.database };
    ConnectionParams server = params;
    // The first connection names no database, because the database may not exist until it is
    // created below.
    server.database.clear();
    conn.open(server);
    if (fresh)
        conn.exec(u"DROP DATABASE IF EXISTS ?"_s, { name });
    conn.exec(
        u"CREATE DATABASE IF NOT EXISTS ? CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s, { name });
    conn.open(params);
    const ResultSet tables = conn.query(
        u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ?"_s, { params.database });
    // A kept database that already has tables skips applySchema; upgrading it is left to the
    // caller.
    if (tables.integer(0, 0) == 0)
        applySchema(conn);
}

} // namespace zova
