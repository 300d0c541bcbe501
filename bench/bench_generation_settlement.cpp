// Times generating a 12-installment booklet and settling a booklet with 4 unpaid installments
// on a large office, and runs the very same statements through the mariadb client as the floor.
// Run by hand (see README.md).
#include "bench_support.h"
#include "booklets/generation.h"
#include "booklets/settlement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

constexpr int kRuns = 60;

// Active holders picked at random, each used once.
std::vector<qint64> pickHolders(Connection& conn, int count)
{
    const ResultSet rs = conn.query(u"select id from clientes where status = 'ATIVO'"_s);
    std::vector<qint64> ids;
    for (int r = 0; r < rs.rowCount(); ++r)
        ids.push_back(rs.integer(r, 0));
    std::shuffle(ids.begin(), ids.end(), *QRandomGenerator::global());
    ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(count)));
    return ids;
}

// The holder's booklet emptied, so that it can be generated again (not timed).
void emptyBooklet(Connection& conn, qint64 id)
{
    conn.exec(u"delete from boleto where id_cliente = ?"_s, { id });
}

// Eight of the twelve paid, as the counter would have left them (not timed).
void payEight(Connection& conn, qint64 id)
{
    conn.exec(u"update boleto set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = "
              "vencimento_parcela_boleto, f_pagamento = 'À VISTA' where id_cliente = ? and id_boleto <= 8"_s,
        { id });
}

struct Timings {
    std::vector<double> generate, settle;
};

// One round per holder: generate (timed), pay eight, settle (timed).
Timings runRounds(
    Connection& conn, const std::vector<qint64>& holders, const std::function<void(const char*)>& mark)
{
    Timings t;
    const QDate today = QDate::currentDate();
    for (qint64 id : holders) {
        mark("prep");
        emptyBooklet(conn, id);
        const Money base
            = conn.query(u"select valorparcela from clientes where id = ?"_s, { id }).money(0, 0);
        mark("gen");
        QElapsedTimer timer;
        timer.start();
        generateBooklet(conn, { id, base, 12, today.month(), today.year(), false });
        t.generate.push_back(msSince(timer));
        mark("pay");
        payEight(conn, id);
        mark("settle");
        timer.restart();
        settleBooklet(conn, id);
        t.settle.push_back(msSince(timer));
        mark("end");
    }
    return t;
}

// The statements this connection sent while the server's general log was on, grouped by the
// marks between them.
std::vector<std::pair<QString, QStringList>> capturedGroups(Connection& conn, qint64 thread)
{
    const ResultSet rs = conn.query(u"select argument from mysql.general_log where thread_id = ? and "
                                    "command_type = 'Query'"_s,
        { thread });
    std::vector<std::pair<QString, QStringList>> groups;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString sql = rs.text(r, 0);
        if (sql.startsWith(u"select 'mark:"_s))
            groups.push_back({ sql.section(u'\'', 1, 1).mid(5), {} });
        else if (!groups.empty() && !sql.startsWith(u"set global"_s))
            groups.back().second << sql;
    }
    return groups;
}

// Replays the captured generation and settlement groups through the mariadb client, each timed
// by the server between two statements of the same session.
std::map<QString, std::vector<double>> replay(
    const QCommandLineParser& args, const std::vector<std::pair<QString, QStringList>>& groups)
{
    QTemporaryFile script;
    script.open();
    QString text;
    for (const auto& [name, statements] : groups) {
        const bool timed = name == u"gen"_s || name == u"settle"_s || name == u"empty"_s;
        if (timed)
            text += u"set @t = now(6);\n"_s;
        for (const QString& s : statements)
            text += s + u";\n"_s;
        if (timed)
            text += u"select '"_s + name + u"', timestampdiff(microsecond, @t, now(6));\n"_s;
    }
    script.write(text.toUtf8());
    script.flush();
    QProcess client;
    client.setStandardInputFile(script.fileName());
    client.start(u"mariadb"_s,
        { u"-N"_s, u"-B"_s, u"-h"_s, args.value(u"host"_s), u"-P"_s, args.value(u"port"_s), u"-u"_s,
            args.value(u"user"_s), u"-p"_s + args.value(u"password"_s), args.value(u"database"_s) });
    client.waitForFinished(600000);
    std::map<QString, std::vector<double>> out;
    for (const QString& line : QString::fromUtf8(client.readAllStandardOutput()).split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        if (cells.size() == 2)
            out[cells[0]].push_back(cells[1].toDouble() / 1000.0);
    }
    if (client.exitCode() != 0)
        std::fprintf(stderr, "mariadb: %s\n", client.readAllStandardError().constData());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.process(app);

    Connection conn;
    openBenchDatabase(conn, args);
    std::printf("holders: %lld\n",
        static_cast<long long>(conn.query(u"select count(*) from clientes"_s).integer(0, 0)));
    const std::vector<qint64> holders = pickHolders(conn, 2 * kRuns);
    const std::vector<qint64> timed(holders.begin(), holders.begin() + kRuns);
    const std::vector<qint64> captured(holders.begin() + kRuns, holders.end());

    const Timings t = runRounds(conn, timed, [](const char*) {});

    // The same rounds on other holders with the general log on, to replay their statements.
    const qint64 thread = conn.query(u"select connection_id()"_s).integer(0, 0);
    conn.exec(u"set global log_output = 'TABLE'"_s);
    conn.exec(u"truncate mysql.general_log"_s);
    conn.exec(u"set global general_log = 1"_s);
    runRounds(conn, captured,
        [&conn](const char* name) { conn.query(u"select 'mark:"_s + QString::fromLatin1(name) + u"'"_s); });
    conn.query(u"select 'mark:empty'"_s);
    conn.exec(u"set global general_log = 0"_s);
    // Replayed whole, the untimed preparation included, so each round finds what it found here.
    const auto groups = capturedGroups(conn, thread);
    const auto floor = replay(args, groups);
    conn.exec(u"truncate mysql.general_log"_s);

    std::printf("statements: generation %lld, settlement %lld (with begin and commit)\n",
        static_cast<long long>(groups.size() > 1 ? groups[1].second.size() : 0),
        static_cast<long long>(groups.size() > 3 ? groups[3].second.size() : 0));
    report("generate 12 installments", t.generate);
    report("  floor (mariadb client)", floor.count(u"gen"_s) ? floor.at(u"gen"_s) : std::vector<double> {});
    report("settle, 4 of 12 unpaid", t.settle);
    report("  floor (mariadb client)",
        floor.count(u"settle"_s) ? floor.at(u"settle"_s) : std::vector<double> {});
    report("  timer alone (client)", floor.count(u"empty"_s) ? floor.at(u"empty"_s) : std::vector<double> {});
    return 0;
}
