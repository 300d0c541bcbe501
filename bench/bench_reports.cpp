// Times each overdue, paid, up-to-date, holder list and financial report on a large office: the
// query with the grid filled, as "&CONSULTAR" does, against the same statement run by the mariadb
// client (its rows printed to nowhere) as the floor; then a 10,000-row listing written to PDF. Run
// by hand (see README.md); nothing is written to the database.
#include "bench_support.h"
#include "layouts/holder_route_layouts.h"
#include "layouts/listing_layout.h"
#include "layouts/report_document.h"
#include "receipts/booklet_history_window.h"
#include "receipts/external_receipts_window.h"
#include "reports/batch_inactivation_window.h"
#include "reports/cash_report_window.h"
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
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

// Milliseconds for the mariadb client to run `sql` `copies` times in one session, its rows
// printed to nowhere; the client's own start and login included (see ClientTimer).
double clientCall(const ConnectionParams& p, const QString& sql, int copies = 1)
{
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
    client.write(QString(sql + u";\n"_s).repeated(copies).toUtf8());
    client.closeWriteChannel();
    client.waitForFinished(-1);
    return msSince(t);
}

// Times a report and the same statement through the client in turns, so both meet the same load;
// the client's figure has its start and login (a `select 1` timed in the same turn) taken off.
// A statement of a few milliseconds is sent 50 times a call and the time divided, as the start
// alone varies by more than it takes.
class ClientTimer {
public:
    ClientTimer(ConnectionParams params, int runs)
        : m_params(std::move(params))
        , m_runs(runs)
    {
    }

    // `run` returns the rows shown; `sql` is read after the first run (the window composes it).
    void time(const char* name, const std::function<int()>& run, const std::function<QString()>& sql) const
    {
        std::vector<double> ms, client;
        int rows = run(); // warms the server's cache, as for the client below
        const QString statement = sql ? sql() : QString();
        int copies = 1;
        if (!statement.isEmpty()
            && clientCall(m_params, statement) - clientCall(m_params, u"select 1"_s) < kShortStatementMs)
            copies = 50;
        for (int i = 0; i < m_runs; ++i) {
            QElapsedTimer t;
            t.start();
            rows = run();
            ms.push_back(msSince(t));
            if (!statement.isEmpty()) {
                const double start = clientCall(m_params, u"select 1"_s);
                client.push_back(std::max(0.0, clientCall(m_params, statement, copies) - start) / copies);
            }
        }
        report(name, ms);
        if (statement.isEmpty()) {
            std::printf("%-34s %d rows\n", "", rows);
            return;
        }
        const double floor = median(client);
        std::printf("%-34s %d rows; mariadb client median %7.2f ms; ratio %.2f\n", "", rows, floor,
            floor > 0 ? median(ms) / floor : 0.0);
    }

private:
    static constexpr double kShortStatementMs = 20;
    ConnectionParams m_params;
    int m_runs;
};

// What the operator sees while a listing arrives: when its first rows reach the grid, and the
// longest the window went without serving its events (a 1 ms timer that should tick all along).
class StreamWatch {
public:
    explicit StreamWatch(ReportWindow& w)
    {
        QObject::connect(w.model(), &QAbstractItemModel::rowsInserted, &m_tick, [this] {
            if (m_first < 0)
                m_first = msSince(m_clock);
        });
        m_tick.setInterval(1);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const double now = msSince(m_clock);
            if (now - m_last > m_gap)
                m_gapEnd = now;
            m_gap = std::max(m_gap, now - m_last);
            m_last = now;
            const double cpu = threadCpuMs();
            m_cpuGap = std::max(m_cpuGap, cpu - m_lastCpu);
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_first = -1;
        m_gap = 0;
        m_cpuGap = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuMs();
        m_tick.start();
    }
    void stop()
    {
        m_gap = std::max(m_gap, msSince(m_clock) - m_last);
        m_cpuGap = std::max(m_cpuGap, threadCpuMs() - m_lastCpu);
        m_tick.stop();
        m_firsts.push_back(m_first < 0 ? msSince(m_clock) : m_first);
        m_gaps.push_back(m_gap);
        m_cpuGaps.push_back(m_cpuGap);
        if (qEnvironmentVariableIsSet("ZOVA_BENCH_GAPS"))
            std::printf("  run: first rows %.1f ms, longest gap %.1f ms ending at %.1f ms (window thread's "
                        "CPU in its longest turn %.1f ms), all %.1f ms\n",
                m_firsts.back(), m_gap, m_gapEnd, m_cpuGap, msSince(m_clock));
    }
    void print(const ReportWindow& w) const
    {
        std::printf(
            "%-34s first rows median %7.2f ms (max %7.2f); longest event-loop gap median %6.1f ms "
            "(max %6.1f), window thread's CPU in it median %6.1f ms (max %6.1f); grid holds %.1f MB\n",
            "", median(m_firsts), *std::max_element(m_firsts.begin(), m_firsts.end()), median(m_gaps),
            *std::max_element(m_gaps.begin(), m_gaps.end()), median(m_cpuGaps),
            *std::max_element(m_cpuGaps.begin(), m_cpuGaps.end()),
            static_cast<double>(w.model()->result().heldBytes()) / 1e6);
    }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    double m_first = -1;
    double m_last = 0;
    double m_gap = 0;
    double m_gapEnd = 0;
    // The window thread's own CPU time between two ticks: its work in one turn of the event loop,
    // whatever else the machine runs (the wall-clock gap also counts waiting to be scheduled).
    double m_lastCpu = 0;
    double m_cpuGap = 0;
    std::vector<double> m_firsts, m_gaps, m_cpuGaps;
};

// The whole screen as the operator sees it.
void screenshot(const QString& file)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
}

// Shows a report as the operator would: a screenshot two seconds into its rows, "&CANCELAR"
// pressed, a screenshot of what stays; then the whole listing and a screenshot of it.
void lookAt(ReportWindow& w, const QString& folder)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::printf("the window did not show\n");
    QTest::qWait(500);
    bool once = true;
    QObject::connect(w.model(), &QAbstractItemModel::rowsInserted, &w, [&] {
        if (!std::exchange(once, false))
            return;
        QTimer::singleShot(2000, &w, [&] {
            w.grid()->scrollTo(w.model()->index(40, 0));
            QTest::qWait(100);
            screenshot(folder + u"/streaming.png"_s);
            w.cancelarButton()->click();
        });
    });
    w.Consulta();
    QTest::qWait(300);
    screenshot(folder + u"/cancelled.png"_s);
    w.Consulta();
    QTest::qWait(300);
    screenshot(folder + u"/complete.png"_s);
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
    args.addOption(
        { u"only"_s, u"the reports whose names contain one of these texts (comma-separated)"_s, u"texts"_s });
    args.addOption({ u"look"_s,
        u"show the first chosen report on the display and save screenshots of it while rows arrive, "
        u"after a cancel and complete into this folder"_s,
        u"folder"_s });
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
        { "caixa (30 dias, todos)",
            [&](Session& x) {
                auto* w = new CashReportWindow(x);
                w->FormActivate();
                w->collectorList()->setCurrentText(u"TODOS"_s);
                w->startDate()->setDate(today.addDays(-30));
                w->endDate()->setDate(today);
                return w;
            } },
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

    const ClientTimer timer(serverParams(args), runs);
    const QStringList only = args.value(u"only"_s).split(u',', Qt::SkipEmptyParts);
    const auto chosen = [&](const char* name) {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [&](const QString& o) {
            return QString::fromUtf8(name).contains(o);
        });
    };
    if (args.isSet(u"look"_s)) {
        const auto first
            = std::find_if(reports.begin(), reports.end(), [&](const Row& r) { return chosen(r.name); });
        if (first != reports.end()) {
            std::unique_ptr<ReportWindow> w(first->make(s));
            lookAt(*w, args.value(u"look"_s));
        }
        return 0;
    }
    for (const Row& r : reports) {
        if (!chosen(r.name))
            continue;
        std::unique_ptr<ReportWindow> w(r.make(s));
        // Shown and painted before the query, as the operator finds it: the grid paints as rows arrive.
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            std::printf("the window did not show\n");
        QTest::qWait(200);
        StreamWatch watch(*w);
        timer.time(
            r.name,
            [&] {
                watch.start();
                w->Consulta();
                watch.stop();
                return w->model()->rowCount();
            },
            [&] { return w->statementText(); });
        watch.print(*w);
    }

    if (chosen("financeiro do titular")) {
        const qint64 holder = conn.query(u"select max(id_cliente) from boleto_fechado"_s).integer(0, 0);
        timer.time(
            "financeiro do titular",
            [&] {
                loadHolderFinance(conn, holder);
                return 1;
            },
            [&] { return holderFinanceStatement(conn, holder); });
    }

    if (chosen("adimplentes - relação")) {
        timer.time(
            "adimplentes - relação", [&] { return upToDateHolders(conn, today).rowCount(); },
            [&] {
                return conn.compose(
                    u"select clientes.id, clientes.titular, clientes.telefone, clientes.cidade, "
                    u"clientes.uf from clientes where clientes.status = 'ATIVO' and not exists "
                    u"(select 1 from boleto where boleto.id_cliente = clientes.id and "
                    u"boleto.vencimento_parcela_boleto < ? and boleto.status_parcela_boleto = "
                    u"'PENDENTE') order by clientes.titular asc, clientes.id",
                    { today });
            });
    }

    // The external receipts of a year, every collector and city, as "&CONSULTAR" lists them.
    if (chosen("recebimentos externos (um ano)")) {
        ExternalReceiptsWindow w(s);
        w.fromDate()->setDate(today.addYears(-1));
        w.toDate()->setDate(today);
        timer.time(
            "recebimentos externos (um ano)",
            [&] {
                w.Carrega();
                return w.model()->rowCount();
            },
            [&] {
                return conn.compose(
                    u"select Codigo, Data, Cobrador, Cidade, ValorBruto, Comissao, Despesas, "
                    u"DescDespesa, Ticket, ValorLiquido from externo where Data between ? and ? "
                    u"order by Data desc, Codigo desc"_s,
                    { today.addYears(-1), today });
            });
    }

    // The booklet history of the holder with the most closed installments.
    if (chosen("histórico de carnês")) {
        const qint64 holder
            = conn.query(
                      u"select id_cliente from boleto_fechado group by id_cliente order by count(*) desc limit 1"_s)
                  .integer(0, 0);
        QElapsedTimer opening;
        opening.start();
        BookletHistoryWindow w(s, holder, u"BENCH"_s);
        std::printf("%-34s %7.2f ms\n", "histórico de carnês: janela aberta", msSince(opening));
        timer.time(
            "histórico de carnês (consulta)",
            [&] {
                w.Consulta();
                return w.model()->rowCount();
            },
            [&] {
                return conn.compose(
                    u"select cidade, uf, parcela_boleto, valor_parcela_boleto, "
                    u"vencimento_parcela_boleto, pgto_parcela_boleto, status_parcela_boleto, "
                    u"f_pagamento from clientes, boleto_fechado where id = id_cliente and id = ? "
                    u"order by vencimento_parcela_boleto, parcela_boleto asc",
                    { holder });
            });
    }
    if (chosen("10.000 titulares em PDF"))
        timeRouteListPdf(conn, std::min(runs, 3));
    return 0;
}
