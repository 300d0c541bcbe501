// The reliability harness's workstation program (run by bench/reliability/run):
//   prepare  a fresh office of a few holders
//   work     one workstation's mix of business actions; prints its tally
//   check    the invariants; prints each check and exits 1 when any found a problem
#include "consistency.h"
#include "datagen.h"
#include "db/schema.h"
#include "workstation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::reliability;

namespace {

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
    prepareDatabase(conn, params(args), true);
    upgradeSchema(conn); // as the program's start-up does
    DataGenOptions options;
    options.holders = args.value(u"holders"_s).toInt();
    options.today = today;
    generateData(conn, options);
    std::printf("prepared %d holders\n", options.holders);
    return 0;
}

int work(const QCommandLineParser& args, const QDate& today)
{
    Connection conn;
    conn.open(params(args));
    WorkOptions options;
    options.seed = args.value(u"seed"_s).toULongLong();
    options.operations = args.value(u"ops"_s).toLongLong();
    options.today = today;
    options.actions = parseActions(args.value(u"actions"_s));
    std::FILE* trace = nullptr;
    if (args.isSet(u"trace"_s)) {
        trace = std::fopen(qPrintable(args.value(u"trace"_s)), "w");
        options.trace = trace;
    }
    Workstation station(conn, options);
    QElapsedTimer timer;
    timer.start();
    const WorkTally t = station.run();
    std::printf("station=%llu ops=%lld done=%lld refused=%lld conflicts=%lld errors=%lld ms=%lld",
        static_cast<unsigned long long>(options.seed), static_cast<long long>(t.done + t.refused + t.errors),
        static_cast<long long>(t.done), static_cast<long long>(t.refused),
        static_cast<long long>(t.conflicts), static_cast<long long>(t.errors),
        static_cast<long long>(timer.elapsed()));
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        std::printf(" %s=%lld", actionName(static_cast<Action>(a)), static_cast<long long>(t.perAction[a]));
    std::printf("\n");
    if (trace)
        std::fclose(trace);
    return t.errors == 0 ? 0 : 1;
}

int check(const QCommandLineParser& args)
{
    Connection conn;
    conn.open(params(args));
    qint64 failed = 0;
    for (const CheckOutcome& c : runInvariantChecks(conn)) {
        if (c.problems != 0 || args.isSet(u"verbose"_s))
            std::printf("%6lld  %s\n", static_cast<long long>(c.problems), qPrintable(c.name));
        failed += c.problems != 0;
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
        { u"verbose"_s, u"print every check"_s } });
    args.process(app);
    const QString command = args.positionalArguments().value(0);
    const QDate today = args.isSet(u"today"_s) ? QDate::fromString(args.value(u"today"_s), Qt::ISODate)
                                               : QDate::currentDate();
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
    args.showHelp(2);
}
