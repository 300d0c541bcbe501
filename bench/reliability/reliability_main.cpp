// The reliability harness's workstation program (run by bench/reliability/run):
//   prepare  a fresh office of a few holders
//   work     one workstation's mix of business actions; prints its tally
//   check    the invariants, and with --journals what the workstations were told against what
//            the database holds; prints each check and exits 1 when any found a problem
#include "consistency.h"
#include "datagen.h"
#include "db/schema.h"
#include "support/sql_link_relay.h"
#include "workstation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::reliability;
using zova::test::SqlLinkRelay;

namespace {

// Every option read here has a default in main, so each field is set even when not given. A
// non-numeric port parses to 0.
ConnectionParams params(const QCommandLineParser& args)
{
    ConnectionParams p;
    p.host = args.value(u"host"_s);
    p.port = args.value(u"port"_s).toUInt();
    p.user = args.value(u"user"_s);
    p.password = args.value(u"password"_s);
    p.database = args.value(u"database"_s);
    return p;
}

QList<Action> parseActions(const QString& list)
{
    QList<Action> out;
    // Each name is matched exactly against every Action's name. Unknown names are dropped silently
    // and repeated names are kept, so an empty or unmatched list gives an empty list.
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        for (int a = 0; a < static_cast<int>(Action::Count); ++a) {
            if (name == QString::fromLatin1(actionName(static_cast<Action>(a))))
                out << static_cast<Action>(a);
        }
    }
    return out;
}

int prepare(const QCommandLineParser& args, const QDate& today)
{
    Connection conn;
    // The database is set up and upgraded, then filled with the requested number of holders.
    prepareDatabase(conn, params(args), true);
    upgradeSchema(conn); // as the program's start-up does
    DataGenOptions options;
    options.holders = args.value(u"holders"_s).toInt();
    options.today = today;
    generateData(conn, options);
    // The witness triggers are installed after the data is generated, so the generated rows leave
    // no marks. Only rows written afterwards, by the workstations, can leave them.
    installWitnesses(conn);
    std::printf("prepared %d holders\n", options.holders);
    return 0;
}

// Cuts the workstation's own link at random statements: one COMMIT in three (before the server
// gets it, after it answered, or leaving the server waiting) and one other statement in `every`.
SqlLinkRelay::Policy randomCuts(int every, quint64 seed)
{
    // The generator sits behind a shared_ptr, so every copy of the returned policy draws from one
    // sequence instead of each copy restarting it.
    auto rng = std::make_shared<std::mt19937_64>(seed);
    return [rng, every](const QByteArray& statement, bool isQuery) {
        using Cut = SqlLinkRelay::Cut;
        // Only statements the relay marks as queries can be cut; everything else passes through.
        if (!isQuery)
            return Cut::None;
        if (statement.trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0) {
            constexpr Cut atCommit[] = { Cut::Before, Cut::AfterAnswer, Cut::ServerUnaware };
            // A COMMIT draws a number from 0 to 8. Draws 0, 1 and 2 pick Before, AfterAnswer and
            // ServerUnaware, while 3 to 8 leave it alone, so one COMMIT in three is cut. For
            // example, a draw of 5 means no cut.
            const auto r = (*rng)() % 9;
            return r < 3 ? atCommit[r] : Cut::None;
        }
        // Any other query is cut when the draw divides by every, about one in every. A second draw
        // then picks Before or AfterAnswer evenly. With every set to 1, each such query is cut.
        if ((*rng)() % static_cast<quint64>(every) != 0)
            return Cut::None;
        return (*rng)() % 2 ? Cut::Before : Cut::AfterAnswer;
    };
}

int work(const QCommandLineParser& args, const QDate& today)
{
    ConnectionParams p = params(args);
    std::unique_ptr<SqlLinkRelay> relay;
    if (args.isSet(u"cut-links"_s)) {
        // The relay is given the server's port, and the connection is then pointed at the relay's
        // own port, so all of this station's traffic passes through it.
        relay = std::make_unique<SqlLinkRelay>(static_cast<int>(p.port));
        relay->setPolicy(randomCuts(
            std::max(1, args.value(u"cut-links"_s).toInt()), args.value(u"seed"_s).toULongLong() * 7919));
        p.port = static_cast<unsigned>(relay->port());
    }
    Connection conn;
    conn.open(p);
    WorkOptions options;
    options.seed = args.value(u"seed"_s).toULongLong();
    options.operations = args.value(u"ops"_s).toLongLong();
    options.today = today;
    options.actions = parseActions(args.value(u"actions"_s));
    std::FILE* trace = nullptr;
    if (args.isSet(u"trace"_s)) {
        // The trace is truncated on each run, while the journal is opened for appending, so runs
        // sharing one journal file accumulate the lines check --journals reads. If fopen fails,
        // the option is left null.
        trace = std::fopen(qPrintable(args.value(u"trace"_s)), "w");
        options.trace = trace;
    }
    std::FILE* journal = nullptr;
    if (args.isSet(u"journal"_s)) {
        journal = std::fopen(qPrintable(args.value(u"journal"_s)), "a");
        options.journal = journal;
    }
    Workstation station(conn, options);
    QElapsedTimer timer;
    timer.start();
    const WorkTally t = station.run();
    const Connection::LostCommits& lost = conn.lostCommits();
    // ops is done plus refused plus errors. Conflicts and unknown outcomes are printed on their
    // own and not added in.
    std::printf("station=%llu ops=%lld done=%lld refused=%lld conflicts=%lld errors=%lld unknown=%lld "
                "cuts=%d lost_commits_applied=%llu lost_commits_not_applied=%llu ms=%lld",
        static_cast<unsigned long long>(options.seed), static_cast<long long>(t.done + t.refused + t.errors),
        static_cast<long long>(t.done), static_cast<long long>(t.refused),
        static_cast<long long>(t.conflicts), static_cast<long long>(t.errors),
        static_cast<long long>(t.unknown), relay ? relay->cuts() : 0,
        static_cast<unsigned long long>(lost.applied), static_cast<unsigned long long>(lost.notApplied),
        static_cast<long long>(timer.elapsed()));
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        std::printf(" %s=%lld", actionName(static_cast<Action>(a)), static_cast<long long>(t.perAction[a]));
    std::printf("\n");
    if (trace)
        std::fclose(trace);
    if (journal)
        std::fclose(journal);
    // Only errors fail a station. Refusals, conflicts and unknown outcomes do not.
    return t.errors == 0 ? 0 : 1;
}

int check(const QCommandLineParser& args)
{
    Connection conn;
    conn.open(params(args));
    qint64 failed = 0;
    // A check is printed when it found problems or when --verbose is set. failed counts checks,
    // not problems: two checks with 3 and 1 problems add 2.
    for (const CheckOutcome& c : runInvariantChecks(conn)) {
        if (c.problems != 0 || args.isSet(u"verbose"_s))
            std::printf("%6lld  %s\n", static_cast<long long>(c.problems), qPrintable(c.name));
        failed += c.problems != 0;
    }
    if (args.isSet(u"journals"_s)) {
        // --journals is a comma-separated list of files.
        const JournalCheck j = checkJournals(conn, args.value(u"journals"_s).split(u',', Qt::SkipEmptyParts));
        for (const QString& example : j.examples)
            std::printf("lie: %s\n", qPrintable(example));
        std::printf("%6lld  what a workstation was told and the database does not hold (told: done=%lld "
                    "refused=%lld failed=%lld unknown=%lld, %lld without a witness)\n",
            static_cast<long long>(j.lies), static_cast<long long>(j.done), static_cast<long long>(j.refused),
            static_cast<long long>(j.failed), static_cast<long long>(j.unknown),
            static_cast<long long>(j.unwitnessed));
        // All journal lies together count as one failed check, whatever their number.
        failed += j.lies != 0;
    }
    std::printf("checks failed=%lld\n", static_cast<long long>(failed));
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addPositionalArgument(u"command"_s, u"prepare, work or check"_s);
    args.addOptions({ { u"host"_s, u"server"_s, u"host"_s, u"127.0.0.1"_s },
        { u"port"_s, u"port"_s, u"port"_s, u"3306"_s }, { u"user"_s, u"user"_s, u"user"_s, u"zova"_s },
        { u"password"_s, u"password"_s, u"password"_s, u"zova"_s },
        { u"database"_s, u"database"_s, u"name"_s, u"zova_reliability"_s },
        { u"holders"_s, u"holders to generate (prepare)"_s, u"n"_s, u"60"_s },
        { u"today"_s, u"the office's today, yyyy-mm-dd"_s, u"date"_s },
        { u"seed"_s, u"the workstation's number and random seed"_s, u"n"_s, u"1"_s },
        { u"ops"_s, u"actions to run; 0 runs until killed"_s, u"n"_s, u"1000"_s },
        { u"actions"_s, u"comma-separated subset of the mix"_s, u"list"_s },
        { u"trace"_s, u"write each action's begin and end to this file"_s, u"file"_s },
        { u"journal"_s, u"append what each action was told to this file"_s, u"file"_s },
        { u"journals"_s, u"comma-separated journals to compare with the database (check)"_s, u"files"_s },
        { u"cut-links"_s,
            u"cut the workstation's link at random: a COMMIT in three, one in n other statements"_s, u"n"_s },
        { u"verbose"_s, u"print every check"_s } });
    args.process(app);
    const QString command = args.positionalArguments().value(0);
    // --today is read as an ISO date, and without it the current date is used. An unparseable
    // value gives an invalid QDate, which is passed on as is.
    const QDate today = args.isSet(u"today"_s) ? QDate::fromString(args.value(u"today"_s), Qt::ISODate)
                                               : QDate::currentDate();
    // An exception from any command is printed after the command's name, and the program exits
    // with 2.
    try {
        if (command == u"prepare"_s)
            return prepare(args, today);
        if (command == u"work"_s)
            return work(args, today);
        if (command == u"check"_s)
            return check(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(command), e.what());
        return 2;
    }
    // A missing or unknown command shows the help and exits with status 2.
    args.showHelp(2);
}
