// Times the counter's money paths on a large office: a stub scanned up to the receive window
// shown, a receipt with a carry-over, its reversal, today's receipts with 500 entries and the
// cash report of a month. Writes the same statements to SQL files so the mariadb client can be
// timed on them as the floor. Run by hand (see README.md); the data is left as it was found.
#include "app/main_window.h"
#include "app/windows.h"
#include "bench_support.h"
#include "core/barcode.h"
#include "db/numbers.h"
#include "receipts/barcode_window.h"
#include "receipts/cash_book.h"
#include "receipts/receipt_operations.h"
#include "receipts/receive_window.h"
#include "reports/cash_report_window.h"
#include "ui/date_edit.h"
#include "ui/session.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

// Shows each window without blocking and lets the benchmark act on it.
class DrivingOpener final : public WindowOpener {
public:
    // Set by main before each action that opens windows; exec hands every window the program opens
    // to it and returns its result, and with no callback set a window is neither shown nor driven
    // and counts as returning 0.
    std::function<int(QDialog&)> onOpen;
    int exec(QDialog& window) override { return onOpen ? onOpen(window) : 0; }
};

// One installment to receive, with the value of the same holder's following installment, which the
// carry-over raises and which restore and the reversal file put back.
struct Target {
    Installment installment;
    Money nextValue;
};

// Open installments of active holders with a pending next one, spread over the office.
std::vector<Target> targets(Connection& conn, int count)
{
    // Joins each pending installment b to the holder's installment numbered one higher, also
    // pending, so every target has a next installment to take the carry-over; id_cliente % 97
    // keeps only holders whose id is a multiple of 97, spreading the sample over the office, and
    // group by id_cliente keeps one row per holder, up to count rows.
    const ResultSet rs = conn.query(
        u"select b.id_cliente, c.titular, b.parcela_boleto, b.valor_parcela_boleto, "
        u"b.vencimento_parcela_boleto, "
        u"n.valor_parcela_boleto as proximo from boleto b join clientes c on c.id = b.id_cliente "
        u"join boleto n on n.id_cliente = b.id_cliente and n.parcela_boleto = b.parcela_boleto + 1 "
        u"where c.status = 'ATIVO' and c.cobrador <> '' and b.status_parcela_boleto = 'PENDENTE' "
        u"and n.status_parcela_boleto = 'PENDENTE' and b.id_cliente % 97 = 0 group by b.id_cliente limit ?"_s,
        { count });
    std::vector<Target> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        Target t;
        t.installment.holderId = rs.integer(r, 0);
        t.installment.titular = rs.text(r, 1);
        t.installment.parcela = static_cast<int>(rs.integer(r, 2));
        t.installment.valor = rs.money(r, 3);
        t.installment.vencimento = rs.date(r, 4);
        // The query admits only PENDENTE installments, so the status is set rather than read.
        t.installment.status = u"PENDENTE"_s;
        t.nextValue = rs.money(r, 5);
        out.push_back(t);
    }
    return out;
}

// A file that cannot be opened is passed over without a message; otherwise earlier contents are
// replaced by the text in UTF-8.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

// The statements of one receipt with carry-over and of its reversal, as the program sends them.
void floorStatements(Connection& c, const Target& t, const QDate& today, QString& receipt, QString& reversal)
{
    const Installment& i = t.installment;
    // The receipt pays ten reais short: an installment of 100 is paid with 90, and the missing 10
    // is added to the next one, so a next value of 100 becomes 110.
    const Money amount = i.valor - Money::fromReais(10);
    // Statements are composed with their values bound, so the file can be fed to the mariadb
    // client as it stands.
    receipt += c.compose(u"select cobrador from clientes where clientes.id = ?;\n"_s, { i.holderId });
    receipt += u"begin;\n"_s;
    // The named lock with a 10-second wait is taken after begin and released only after commit,
    // around the cash entry's insert.
    receipt += c.compose(u"select get_lock(?, 10);\n"_s, { u"zova:floor:caixa"_s });
    // for update holds the installment row until commit, before its next installment is read and
    // changed.
    receipt
        += c.compose(u"select valor_parcela_boleto, vencimento_parcela_boleto, status_parcela_boleto from "
                     u"boleto where id_cliente = ? and parcela_boleto = ? for update;\n"_s,
            { i.holderId, i.parcela });
    receipt += c.compose(
        u"select clientes.id, clientes.titular, boleto.parcela_boleto, boleto.valor_parcela_boleto, "
        u"boleto.vencimento_parcela_boleto, boleto.status_parcela_boleto, "
        u"boleto.pgto_parcela_boleto from clientes, boleto where boleto.id_cliente = clientes.id "
        u"and clientes.id = ? and boleto.parcela_boleto = ?;\n"_s,
        { i.holderId, i.parcela + 1 });
    receipt += c.compose(
        u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?;\n"_s,
        { t.nextValue + Money::fromReais(10), i.holderId, i.parcela + 1 });
    receipt += c.compose(u"update boleto set status_parcela_boleto = 'PAGO', pgto_parcela_boleto = ?, "
                         u"valor_parcela_boleto = ?, f_pagamento = 'DINHEIRO' where id_cliente = ? and "
                         u"parcela_boleto = ?;\n"_s,
        { today, amount, i.holderId, i.parcela });
    // The new cash id is max(id) + 1 taken inside the insert itself, under the named lock.
    receipt += u"select max(id) as codigo from caixa;\n"_s;
    receipt += c.compose(
        u"insert into caixa select max(id) + 1, ?, ?, ?, 'X', ?, ?, ?, 'À VISTA' from caixa;\n"_s,
        { i.holderId, i.titular, i.parcela, amount, i.vencimento, today });
    receipt += u"commit;\nselect release_lock('zova:floor:caixa');\n"_s;

    // The reversal locks the installment, deletes the cash entry matching holder, installment and
    // due date, and sets the installment back to PENDENTE with no payment date or form.
    reversal += u"begin;\n"_s;
    reversal += c.compose(
        u"select vencimento_parcela_boleto, status_parcela_boleto from boleto where id_cliente = ? "
        u"and parcela_boleto = ? for update;\n"_s,
        { i.holderId, i.parcela });
    reversal += c.compose(u"delete from caixa where cod_titular = ? and parcela = ? and vencimento = ?;\n"_s,
        { i.holderId, i.parcela, i.vencimento });
    reversal
        += c.compose(u"update boleto set status_parcela_boleto = 'PENDENTE', pgto_parcela_boleto = NULL, "
                     u"f_pagamento = NULL where id_cliente = ? and parcela_boleto = ?;\n"_s,
            { i.holderId, i.parcela });
    reversal += u"commit;\n"_s;
    // Put the values back so the file can run again.
    reversal += c.compose(
        u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?;\n"_s,
        { i.valor, i.holderId, i.parcela });
    // The second write-back returns the next installment to the value read before the carry-over.
    reversal += c.compose(
        u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?;\n"_s,
        { t.nextValue, i.holderId, i.parcela + 1 });
}

// Writes back both values a receipt with carry-over changes, as targets() read them; main calls it
// after each reversal so the second pass, the later sections and the next run start from the same
// figures.
void restore(Connection& conn, const Target& t)
{
    conn.exec(u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?"_s,
        { t.installment.valor, t.installment.holderId, t.installment.parcela });
    conn.exec(u"update boleto set valor_parcela_boleto = ? where id_cliente = ? and parcela_boleto = ?"_s,
        { t.nextValue, t.installment.holderId, t.installment.parcela + 1 });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    // The floor files go to the current directory unless a folder is given.
    args.addOption({ u"floor-dir"_s, u"where the statements for the mariadb client go"_s, u"dir"_s, u"."_s });
    args.process(app);
    const QString floorDir = args.value(u"floor-dir"_s);

    Connection conn;
    openBenchDatabase(conn, args);
    // The table sizes are printed so each set of figures shows the volume it was taken on.
    std::printf("holders: %lld, installments: %lld\n",
        static_cast<long long>(conn.query(u"select count(*) from clientes"_s).integer(0, 0)),
        static_cast<long long>(conn.query(u"select count(*) from boleto"_s).integer(0, 0)));

    PathIni ini(u"/nonexistent/Path.ini"_s);
    SystemClock clock;
    QuietDialogs dialogs;
    DrivingOpener opener;
    Session session(conn, ini, clock, dialogs, opener);
    session.setOperatorLabel(u"BENCH"_s);
    const QDate today = clock.today();

    MainWindow main(session);
    registerReceiptWindows(main);
    // The data sets are opened and the window shown and painted before any timer starts, so their
    // cost stays out of the figures.
    main.openDataSets();
    main.show();
    QApplication::processEvents();

    // Up to 200 targets; fewer holders may qualify, and every series below takes its length from
    // this sample.
    const std::vector<Target> sample = targets(conn, 200);
    std::printf("sample: %zu installments\n", sample.size());

    // Scan to receive window shown: the look-up, the main window put on the holder and
    // installment, the receive window built and painted.
    std::vector<double> scan;
    QElapsedTimer scanTimer;
    // Two kinds of window come through here: the barcode window, into which each target's code is
    // typed and scanned in turn, its timer started just before each scan; and any other window
    // opened while a scan runs, which is shown, painted through processEvents, timed from that
    // start, then hidden. So scan gets one figure for each scan that opened such a window.
    opener.onOpen = [&](QDialog& d) {
        if (auto* barcode = qobject_cast<BarcodeWindow*>(&d)) {
            for (const Target& t : sample) {
                barcode->scanField()->setText(
                    installmentBarcode(t.installment.holderId, t.installment.parcela));
                scanTimer.start();
                barcode->scan();
            }
            return 0;
        }
        d.show();
        QApplication::processEvents();
        scan.push_back(msSince(scanTimer));
        d.hide();
        return 0;
    };
    // The menu action is triggered by its text; the scan loop runs inside the callback above, so
    // all scans are done when this returns.
    main.trigger(u"RECEBER VIA &LEITOR (F3)"_s);
    QString floorScan;
    // For each target the floor file holds the three look-ups of a scan: the installment by holder
    // and barcode, the holder's installment list and the highest installment number.
    for (const Target& t : sample) {
        const QString code = installmentBarcode(t.installment.holderId, t.installment.parcela);
        floorScan += conn.compose(
            u"select clientes.id, clientes.titular, clientes.endereco, clientes.cidade, clientes.uf, "
            u"clientes.numero, "
            u"clientes.bairro, boleto.vencimento_parcela_boleto, boleto.status_parcela_boleto, "
            u"boleto.valor_parcela_boleto, boleto.parcela_boleto from clientes, boleto where "
            u"boleto.id_cliente = "
            u"clientes.id and ucase(clientes.status) = 'ATIVO' and boleto.status_parcela_boleto <> 'PAGO' "
            u"and "
            u"clientes.id = ? and boleto.barcode = ? order by boleto.parcela_boleto;\n"_s,
            { t.installment.holderId, code });
        floorScan
            += conn.compose(u"select parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
                            u"pgto_parcela_boleto, status_parcela_boleto, f_pagamento from boleto where "
                            u"id_cliente = ? order by parcela_boleto;\n"_s,
                { t.installment.holderId });
        floorScan += conn.compose(
            u"select max(parcela_boleto) from boleto where id_cliente = ?;\n"_s, { t.installment.holderId });
    }
    writeFile(floorDir + u"/floor_scan.sql"_s, floorScan);

    // Receipt with carry-over, then its reversal; the operation alone, then with the main
    // window's refresh that follows it (installments and today's receipts).
    std::vector<double> receipt, reversal, receiptRefresh;
    QString floorReceipt, floorReversal;
    // Two passes: the first reads the rows into the server's cache, as the floor's run finds
    // them after this program; the second is timed.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Target& t : sample) {
            // The amount is the installment's value less ten reais, the same as in
            // floorStatements, so the timed operation and the floor file carry the same
            // carry-over.
            Receipt r { t.installment.holderId, t.installment.titular, t.installment.parcela,
                t.installment.valor - Money::fromReais(10), today, u"DINHEIRO"_s };
            QElapsedTimer timer;
            timer.start();
            receiveInstallment(conn, r);
            // The receipt, the main window's refresh and the reversal are timed apart; restore
            // runs after the last timer is read, so its cost is in no figure.
            const double received = msSince(timer);
            timer.start();
            main.selectHolder(t.installment.holderId);
            main.refreshSelectedHolder();
            main.SomaDia();
            const double refreshed = msSince(timer);
            timer.start();
            reverseInstallment(conn, t.installment.holderId, t.installment.parcela);
            const double reversed = msSince(timer);
            restore(conn, t);
            // The first pass does the whole round trip, restore included, but records nothing and
            // writes no statements, so each floor file holds exactly one receipt or reversal per
            // target.
            if (pass == 0)
                continue;
            receipt.push_back(received);
            receiptRefresh.push_back(refreshed);
            reversal.push_back(reversed);
            floorStatements(conn, t, today, floorReceipt, floorReversal);
        }
    }
    writeFile(floorDir + u"/floor_receipt.sql"_s, floorReceipt);
    writeFile(floorDir + u"/floor_reversal.sql"_s, floorReversal);

    // Today's receipts with 500 entries of today.
    const qint64 firstExtra = nextNumber(conn, { u"caixa"_s, u"id"_s });
    // Entries cycle through the sample: with 200 targets, entry i goes to target i % 200, so
    // targets 0 to 99 get three entries and 100 to 199 get two.
    for (int i = 0; i < 500; ++i) {
        const Target& t = sample[static_cast<size_t>(i) % sample.size()];
        GravaCaixa(conn,
            CashEntry { t.installment.holderId, t.installment.titular, t.installment.parcela, u"BENCH"_s,
                t.installment.valor, t.installment.vencimento, today });
    }
    std::vector<double> panel;
    // Fifty timed runs of the panel's sum with its repaint; the floor file repeats the statement
    // 50 times to match.
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        main.SomaDia();
        QApplication::processEvents();
        panel.push_back(msSince(timer));
    }
    writeFile(floorDir + u"/floor_today.sql"_s,
        conn.compose(
                u"select id, titular, parcela, valor from caixa where pagamento between ? and ? order by id desc;\n"_s,
                { today, today })
            .repeated(50));

    // The cash report of the month before today, every collector.
    const QDate monthStart(today.addMonths(-1).year(), today.addMonths(-1).month(), 1);
    // The month before today: on 15 March, monthStart is 1 February and monthEnd is 1 March less
    // one day, the last day of February in any year.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    std::vector<double> report30;
    qint64 reportRows = 0;
    {
        // The window lives in its own block and is destroyed once its row count is read, before
        // the extra cash entries are deleted below.
        CashReportWindow window(session);
        window.FormActivate();
        window.startDate()->setDate(monthStart);
        window.endDate()->setDate(monthEnd);
        window.collectorList()->setCurrentText(u"TODOS"_s);
        window.show();
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Ten timed queries, each with its grid repaint through processEvents; the floor file
            // repeats the report's statement ten times to match.
            window.Consulta();
            QApplication::processEvents();
            report30.push_back(msSince(timer));
        }
        reportRows = window.model()->rowCount();
    }
    writeFile(floorDir + u"/floor_report.sql"_s,
        conn.compose(
                u"select cod_titular, titular, parcela, cobrador, valor, vencimento, pagamento, moeda from "
                u"caixa "
                u"where pagamento between ? and ? order by pagamento desc, titular asc, parcela asc;\n"_s,
                { monthStart, monthEnd })
            .repeated(10));
    // Removes the cash entries added for today's panel, from the number nextNumber gave before
    // they were written; the receipts above were already reversed and restored one by one.
    conn.exec(u"delete from caixa where id >= ?"_s, { firstExtra });

    // Each series is reported under its name; the refresh line is indented as an addition to the
    // receipt figure above it.
    report("scan to receive window shown", scan);
    report("receipt with carry-over", receipt);
    report("  + main window refresh", receiptRefresh);
    report("reversal", reversal);
    report("today's panel, 500 entries", panel);
    std::printf("cash report month: %lld rows\n", static_cast<long long>(reportRows));
    report("cash report of a month", report30);
    // Each receipt and reversal file holds one statement group per target, so its count is the
    // sample size.
    std::printf("floor files in %s (receipt/reversal: %zu each)\n", qPrintable(floorDir), sample.size());
    return 0;
}
