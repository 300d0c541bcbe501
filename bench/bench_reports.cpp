// Times each overdue, paid, up-to-date, holder list and financial report on a large office: the
// query with the grid filled, as "&CONSULTAR" does, against the same statement run by the mariadb
// client (its rows printed to nowhere) as the floor; then a 10,000-row listing written to PDF. Run
// by hand (see README.md); nothing is written to the database.
#include "bench_support.h"
#include "layouts/holder_route_layouts.h"
#include "layouts/listing_layout.h"
#include "layouts/report_document.h"
#include "receipts/booklet_history_window.h"
#include "reports/batch_inactivation_window.h"
#include "reports/contracts_period_window.h"
#include "reports/direct_listings.h"
#include "reports/financial_windows.h"
#include "reports/holder_finance.h"
#include "reports/holder_route_windows.h"
#include "reports/overdue_windows.h"
#include "reports/paid_windows.h"
#include "ui/date_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

// Milliseconds per run of `sql` through the mariadb client: `runs` copies in one client call.
double clientFloor(const ConnectionParams& p, const QString& sql, int runs)
{
    QString script;
    for (int i = 0; i < runs; ++i)
        script += sql + u";\n"_s;
    QProcess client;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"MYSQL_PWD"_s, p.password);
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    client.start(u"mariadb"_s,
        { u"--batch"_s, u"-h"_s, p.host, u"-P"_s, QString::number(p.port), u"-u"_s, p.user, p.database });
    client.waitForStarted();
    client.write(script.toUtf8());
    client.closeWriteChannel();
    client.waitForFinished(-1);
    return msSince(t) / runs;
}

struct Row {
    const char* name;
    std::function<ReportWindow*(Session&)> make;
};

// The first value the list offers once the window is active (the busiest collector or seller
// is as good as any: the office spreads its holders evenly).
QString firstChoice(ReportWindow* w, QComboBox* list)
{
    w->FormActivate();
    return list->count() > 1 ? list->itemText(1) : list->itemText(0);
}

// Milliseconds to lay out and write a 10,000-holder route list as PDF.
void timeRouteListPdf(Connection& conn, int runs)
{
    ResultSet rows
        = conn.query(u"select titular, endereco, codrota, numero, bairro, cidade, vencimento, cobrador "
                     u"from clientes order by titular limit 10000"_s);
    QTemporaryDir dir;
    std::vector<double> ms;
    int pages = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        ReportLayout layout = collectorHoldersLayout();
        layout.setText(kTitleElement, u"TITULARES DO COBRADOR"_s);
        ReportDocument doc(std::move(layout), rows);
        doc.writePdf(dir.filePath(u"rota.pdf"_s));
        pages = doc.pageCount();
        ms.push_back(msSince(t));
    }
    report("10.000 titulares em PDF", ms);
    std::printf("%-34s %d rows, %d pages\n", "", rows.rowCount(), pages);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.addOption({ u"runs"_s, u"runs per report"_s, u"n"_s, u"5"_s });
    args.process(app);
    const int runs = std::max(1, args.value(u"runs"_s).toInt());

    Connection conn;
    openBenchDatabase(conn, args);
    BenchSession bench(conn);
    Session& s = bench.session;
    const QDate today = s.clock().today();
    auto yearOf = [&](ReportWindow* w, DateEdit* from, DateEdit* to) {
        from->setDate(today.addYears(-1));
        to->setDate(today);
        return w;
    };
    using Kind = OverdueReportWindow::Kind;
    const std::vector<Row> reports = {
        { "atrasados - carnê atual",
            [&](Session& x) {
                auto* w = new OverdueReportWindow(x, Kind::CurrentBooklet);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "atrasados - utilizaram plano",
            [&](Session& x) {
                auto* w = new OverdueReportWindow(x, Kind::UsedPlan);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "atrasados - carnês pendentes",
            [&](Session& x) {
                auto* w = new OverdueReportWindow(x, Kind::PendingBooklets);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "total de parcelas atrasadas",
            [&](Session& x) {
                auto* w = new OverdueTotalsReportWindow(x);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "número de parcelas atrasadas (2)",
            [&](Session& x) {
                auto* w = new OverdueCountReportWindow(x);
                w->countField()->setText(u"2"_s);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "parcelas baixadas - carnê atual",
            [&](Session& x) {
                auto* w = new PaidInstallmentsReportWindow(x, false);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "parcelas baixadas - histórico",
            [&](Session& x) {
                auto* w = new PaidInstallmentsReportWindow(x, true);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "adimplentes - carnê atual",
            [&](Session& x) {
                auto* w = new UpToDateReportWindow(x, false);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "adimplentes - histórico",
            [&](Session& x) {
                auto* w = new UpToDateReportWindow(x, true);
                return yearOf(w, w->fromDate(), w->toDate());
            } },
        { "inativação (listagem)", [&](Session& x) { return new BatchInactivationWindow(x, {}); } },
        { "titulares do cobrador",
            [&](Session& x) {
                auto* w = new CollectorHoldersReportWindow(x);
                w->collectorList()->setEditText(firstChoice(w, w->collectorList()));
                return w;
            } },
        { "titulares do vendedor",
            [&](Session& x) {
                auto* w = new SellerHoldersReportWindow(x);
                w->sellerList()->setEditText(firstChoice(w, w->sellerList()));
                w->fromDate()->setDate(today.addYears(-6)); // every contract of the office
                w->toDate()->setDate(today);
                return w;
            } },
        { "carnês gerados - por ano",
            [&](Session& x) {
                auto* w = new BookletsByYearReportWindow(x);
                w->FormActivate();
                return w;
            } },
        { "novos contratos por período",
            [&](Session& x) {
                auto* w = new ContractsPeriodReportWindow(x);
                w->periodStart(0)->setDate(today.addYears(-2));
                w->periodEnd(0)->setDate(today.addYears(-1));
                w->periodStart(1)->setDate(today.addYears(-1).addDays(1));
                w->periodEnd(1)->setDate(today);
                return w;
            } },
        // The map of every active holder is the whole booklet table; a round is one collector's.
        { "mapa de pagamentos (um cobrador)",
            [&](Session& x) {
                auto* w = new PaymentMapWindow(x, PaymentMapWindow::Kind::Active);
                w->collectorList()->setEditText(firstChoice(w, w->collectorList()));
                return w;
            } },
        { "mapa de pendências - inativos",
            [&](Session& x) { return new PaymentMapWindow(x, PaymentMapWindow::Kind::Inactive); } },
        { "contas a receber (30 dias)",
            [&](Session& x) {
                auto* w = new ReceivablesWindow(x);
                w->fromDate()->setDate(today);
                w->toDate()->setDate(today.addDays(30));
                return w;
            } },
    };

    const ConnectionParams params = serverParams(args);
    for (const Row& r : reports) {
        std::unique_ptr<ReportWindow> w(r.make(s));
        std::vector<double> ms;
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer t;
            t.start();
            w->Consulta();
            if (i > 0) // the first run warms the server's cache, as the floor's first copy does
                ms.push_back(msSince(t));
        }
        report(r.name, ms);
        std::printf("%-34s %d rows; mariadb client %7.2f ms\n", "", w->model()->rowCount(),
            clientFloor(params, w->statementText(), runs));
    }

    {
        const qint64 holder = conn.query(u"select max(id_cliente) from boleto_fechado"_s).integer(0, 0);
        std::vector<double> ms;
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer t;
            t.start();
            loadHolderFinance(conn, holder);
            if (i > 0)
                ms.push_back(msSince(t));
        }
        report("financeiro do titular", ms);
    }

    std::vector<double> ms;
    int rows = 0;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer t;
        t.start();
        rows = upToDateHolders(conn, today).rowCount();
        if (i > 0)
            ms.push_back(msSince(t));
    }
    report("adimplentes - relação", ms);
    const QString sql = conn.compose(
        u"select clientes.id, clientes.titular, clientes.telefone, clientes.cidade, clientes.uf from "
        u"clientes "
        u"where clientes.status = 'ATIVO' and not exists (select 1 from boleto where boleto.id_cliente = "
        u"clientes.id "
        u"and boleto.vencimento_parcela_boleto < ? and boleto.status_parcela_boleto = 'PENDENTE') "
        u"order by clientes.titular asc, clientes.id",
        { today });
    std::printf("%-34s %d rows; mariadb client %7.2f ms\n", "", rows, clientFloor(params, sql, runs));

    // The booklet history of the holder with the most closed installments.
    const qint64 holder
        = conn.query(
                  u"select id_cliente from boleto_fechado group by id_cliente order by count(*) desc limit 1"_s)
              .integer(0, 0);
    ms.clear();
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer t;
        t.start();
        BookletHistoryWindow w(s, holder, u"BENCH"_s);
        if (i > 0)
            ms.push_back(msSince(t));
        rows = w.model()->rowCount();
    }
    report("histórico de carnês (janela)", ms);
    std::printf("%-34s %d rows; mariadb client %7.2f ms\n", "", rows,
        clientFloor(params,
            conn.compose(
                u"select cidade, uf, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
                u"pgto_parcela_boleto, status_parcela_boleto, f_pagamento from clientes, boleto_fechado "
                u"where id = id_cliente and id = ? order by vencimento_parcela_boleto, parcela_boleto asc",
                { holder }),
            runs));
    timeRouteListPdf(conn, std::min(runs, 3));
    return 0;
}
