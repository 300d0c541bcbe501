// Times the LGPD tools on a large office: the listing of former holders the anonymisation offers
// (for 5 years and for 1), one holder's data read with its log entries and written as JSON in a
// ZIP, and the anonymisation of listed holders one transaction each. The anonymisations run
// inside one outer transaction that is rolled back, so the data is left as it was found. Run by
// hand (README.md).
#include "bench_support.h"
#include "reports/anonymisation.h"
#include "reports/personal_data.h"
#include "reports/sql_text.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

ResultSet listing(Connection& conn, const QDate& today, int years, std::vector<double>& ms)
{
    QElapsedTimer t;
    t.start();
    SqlText sql(conn);
    composeFormerHoldersQuery(sql, today, years);
    ResultSet rows = conn.query(sql.text());
    ms.push_back(msSince(t));
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.addOptions({ { u"runs"_s, u"timed runs"_s, u"n"_s, u"5"_s },
        { u"samples"_s, u"holders exported and anonymised"_s, u"n"_s, u"200"_s } });
    args.process(app);
    Connection conn;
    openBenchDatabase(conn, args);
    BenchSession bench(conn);
    const QDate today = bench.clock.today();
    const int runs = args.value(u"runs"_s).toInt();
    const int samples = args.value(u"samples"_s).toInt();

    for (int years : { 5, 1 }) {
        std::vector<double> ms;
        ResultSet rows;
        for (int i = 0; i < runs; ++i)
            rows = listing(conn, today, years, ms);
        const QByteArray what = "listing, " + QByteArray::number(years) + " years ("
            + QByteArray::number(rows.rowCount()) + " rows)";
        report(what.constData(), ms);
    }

    const ResultSet some = conn.query(u"select id from clientes order by rand(3) limit ?"_s, { samples });
    QTemporaryDir dir;
    std::vector<double> load, zip;
    qint64 bytes = 0;
    for (int r = 0; r < some.rowCount(); ++r) {
        QElapsedTimer t;
        t.start();
        const PersonalData data = loadPersonalData(conn, some.integer(r, 0));
        load.push_back(msSince(t));
        t.restart();
        const QString path = dir.filePath(personalDataFileName(some.integer(r, 0)));
        if (!writePersonalDataZip(data, QDateTime::currentDateTime(), path).isEmpty())
            return 1;
        zip.push_back(msSince(t));
        bytes += QFileInfo(path).size();
    }
    report("holder's data read (with log)", load);
    report("JSON in ZIP written", zip);
    std::printf(
        "average archive: %lld bytes\n", static_cast<long long>(bytes / std::max(1, some.rowCount())));

    std::vector<double> ms;
    const ResultSet listed = listing(conn, today, 1, ms);
    std::vector<double> each;
    conn.begin();
    for (int r = 0; r < std::min(samples, listed.rowCount()); ++r) {
        QElapsedTimer t;
        t.start();
        anonymiseHolder(bench.session, listed.integer(r, u"id"), today, 1);
        each.push_back(msSince(t));
    }
    conn.rollback();
    report("anonymise one holder", each);
    return 0;
}
