// Times installment maintenance on a large office: changing one installment's value, renumbering
// a 12-installment booklet with its cash-book entries, and the barcode repair over every active
// holder's booklet with the window repainting between batches. The floor: the same statements
// sent by the mariadb client from a file. Run by hand (README.md); the data is left as it was found.
#include "bench_support.h"
#include "booklets/barcode_repair.h"
#include "booklets/installment_maintenance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

struct Sample {
    qint64 holder = 0;
    qint64 first = 0; // lowest installment number of the booklet
    qint64 unpaid = 0; // an unpaid installment's number
    Money value;
};

std::vector<Sample> pickSamples(Connection& conn, int count)
{
    const ResultSet rs = conn.query(
        u"select b.id_cliente, min(b.parcela_boleto) as first, "
        "min(case when b.status_parcela_boleto <> 'PAGO' then b.parcela_boleto end) as unpaid, "
        "max(b.valor_parcela_boleto) as valor from boleto b join clientes c on c.id = b.id_cliente "
        "where c.status = 'ATIVO' group by b.id_cliente having count(*) = 12 and unpaid is not null "
        "order by rand(7) limit ?"_s,
        { count });
    std::vector<Sample> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({ rs.integer(r, 0), rs.integer(r, 1), rs.integer(r, 2), rs.money(r, 3) });
    return out;
}

// The statements changeInstallmentValue sends.
QString changeStatements(Connection& c, const Sample& s, Money value)
{
    return c.compose(u"start transaction;\nselect status_parcela_boleto from boleto where id_cliente = ? and "
                     "parcela_boleto = ? for update;\nupdate boleto set valor_parcela_boleto = ? where "
                     "id_cliente = ? and parcela_boleto = ? and coalesce(status_parcela_boleto, '') <> "
                     "'PAGO';\ncommit;\n"_s,
        { s.holder, s.unpaid, value, s.holder, s.unpaid });
}

// The statements renumberInstallments sends.
QString renumberStatements(Connection& c, const Sample& s, qint64 to)
{
    const ResultSet rows = c.query(u"select parcela_boleto, vencimento_parcela_boleto from boleto where "
                                   "id_cliente = ? order by parcela_boleto, vencimento_parcela_boleto"_s,
        { s.holder });
    auto update = [&](const QString& table, const QString& number, const QString& due,
                      const QString& holder) -> QString {
        QString cases, olds;
        for (int r = 0; r < rows.rowCount(); ++r) {
            cases += c.compose(QString(u" when "_s + number + u" = ? and "_s + due + u" <=> ? then ?"_s),
                { rows.integer(r, 0), rows.date(r, 1), to + r });
            olds += (r ? u", "_s : QString()) + QString::number(rows.integer(r, 0));
        }
        return u"update "_s + table + u" set "_s + number + u" = case"_s + cases + u" else "_s + number
            + u" end where "_s + number + u" in ("_s + olds + u") and "_s + holder + u" = "_s
            + QString::number(s.holder) + u";\n"_s;
    };
    return c.compose(
               u"start transaction;\nselect parcela_boleto, vencimento_parcela_boleto from boleto where "
               "id_cliente = ? order by parcela_boleto, vencimento_parcela_boleto for update;\n"_s,
               { s.holder })
        + update(u"boleto"_s, u"parcela_boleto"_s, u"vencimento_parcela_boleto"_s, u"id_cliente"_s)
        + update(u"caixa"_s, u"parcela"_s, u"vencimento"_s, u"cod_titular"_s) + u"commit;\n"_s;
}

// Milliseconds the mariadb client takes for `sql`, less a run without statements (start and login).
double clientMs(const QCommandLineParser& args, const QString& sql)
{
    auto run = [&](const QByteArray& input) {
        QProcess p;
        const ConnectionParams cp = serverParams(args);
        p.start(args.value(u"client"_s),
            { u"-h"_s, cp.host, u"-P"_s, QString::number(cp.port), u"-u"_s, cp.user, u"-p"_s + cp.password,
                cp.database });
        QElapsedTimer t;
        t.start();
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            std::fprintf(stderr, "client: %s\n", p.readAllStandardError().constData());
        return msSince(t);
    };
    run({}); // warm the client's files
    const double empty = std::min({ run({}), run({}), run({}) });
    return run(sql.toUtf8()) - empty;
}

void timeChangeValue(Connection& conn, const QCommandLineParser& args, const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    for (const Sample& s : samples) {
        QElapsedTimer t;
        t.start();
        changeInstallmentValue(conn, s.holder, s.unpaid, s.value + Money::fromCents(1));
        ms.push_back(msSince(t));
        changeInstallmentValue(conn, s.holder, s.unpaid, s.value);
    }
    report("change one value", ms);
    // Five rounds, so the client's start and login weigh little against the statements.
    QString floor;
    for (int round = 0; round < 5; ++round) {
        for (const Sample& s : samples)
            floor += changeStatements(conn, s, s.value + Money::fromCents(1));
    }
    const double client = clientMs(args, floor);
    for (const Sample& s : samples)
        changeInstallmentValue(conn, s.holder, s.unpaid, s.value);
    std::printf("%-34s mean   %7.2f ms\n", "  floor: mariadb client",
        client / (5.0 * static_cast<double>(samples.size())));
}

void timeRenumber(Connection& conn, const QCommandLineParser& args, const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    for (const Sample& s : samples) {
        QElapsedTimer t;
        t.start();
        renumberInstallments(conn, s.holder, s.first + 1); // overlapping upwards
        ms.push_back(msSince(t));
        renumberInstallments(conn, s.holder, s.first);
    }
    report("renumber 12 (with cash entries)", ms);
    // Each booklet renumbered from its next number and back: two renumberings, data as found.
    QString floor;
    for (const Sample& s : samples) {
        floor += renumberStatements(conn, s, s.first + 1);
        renumberInstallments(conn, s.holder, s.first + 1); // the way back reads the new numbers
        floor += renumberStatements(conn, s, s.first);
        renumberInstallments(conn, s.holder, s.first);
    }
    const double client = clientMs(args, floor);
    std::printf("%-34s mean   %7.2f ms\n", "  floor: mariadb client",
        client / (2.0 * static_cast<double>(samples.size())));
}

// The repair as the main window runs it: progress shown and the window repainted between batches.
void timeBarcodeRepair(Connection& conn)
{
    const quint64 emptied
        = conn.exec(u"update boleto b join clientes c on c.id = b.id_cliente set b.barcode = "
                    "null where c.status = 'ATIVO'"_s);
    QElapsedTimer counting;
    counting.start();
    const int missing = countMissingBarcodes(conn);
    std::printf("counting the installments without barcode (%d): %.0f ms\n", missing, msSince(counting));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QProgressBar;
    auto* panel = new QLabel;
    layout->addWidget(bar);
    layout->addWidget(panel);
    window.show();
    QElapsedTimer total, gap;
    double longest = 0;
    int pumps = 0;
    total.start();
    gap.start();
    QElapsedTimer sincePaint;
    sincePaint.start();
    const int filled = fillMissingBarcodes(conn, [&](int done, int all) {
        longest = std::max(longest, msSince(gap));
        gap.restart();
        // As the main window does: repaint a few times a second at most.
        if (done < all && sincePaint.elapsed() < 40)
            return;
        sincePaint.restart();
        bar->setMaximum(all);
        bar->setValue(done);
        panel->setText(u"Registro %1 de %2"_s.arg(done, 5, 10, QChar(u'0')).arg(all, 5, 10, QChar(u'0')));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ++pumps;
    });
    std::printf("barcode repair: %d of %llu installments in %.0f ms; %d repaints, longest batch %.1f ms\n",
        filled, static_cast<unsigned long long>(emptied), msSince(total), pumps, longest);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.addOptions({ { u"samples"_s, u"booklets timed"_s, u"n"_s, u"200"_s },
        { u"client"_s, u"the mariadb client program"_s, u"path"_s, u"mariadb"_s } });
    args.process(app);

    Connection conn;
    openBenchDatabase(conn, args);
    const std::vector<Sample> samples = pickSamples(conn, args.value(u"samples"_s).toInt());
    std::printf("%zu booklets of 12 installments\n", samples.size());
    timeChangeValue(conn, args, samples);
    timeRenumber(conn, args, samples);
    timeBarcodeRepair(conn);
    return 0;
}
