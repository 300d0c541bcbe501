// A listing arriving while the window answers: first rows before the statement ends, Cancelar,
// closing midway, and an error midway, against statements the server slows down on purpose.
#include "layouts/listing_layout.h"
#include "layouts/pdf_probe.h"
#include "reports/report_fixture.h"
#include "reports/report_window.h"
#include "reports/sql_text.h"
#include "ui/query_stream.h"
#include "ui/waited_listing.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// 1000 rows of about 2 KB (the server sends them as it goes, not when its buffer of a few rows
// fills), with a pause of 0.1 s before each hundred: a statement of a second whose first rows
// are out long before its end.
const QString kSlow = u"select seq as id, concat('TITULAR ', seq, ' ', repeat('X', 2000)) as titular, "
                      u"cast(seq as decimal(10,2)) as valor from seq_1_to_1000 "
                      u"where seq % 100 <> 1 or sleep(0.1) = 0"_s;

// A report window whose query is whatever the public statement field holds, so each test can
// replace it before calling Consulta. The grid shows id, titular and valor, with valor as currency
// and summed into a TOTAL. The printed page lists code and value with a total line.
class StatementWindow : public ReportWindow {
public:
    explicit StatementWindow(Session& s)
        : ReportWindow(s, u"LISTAGEM"_s)
    {
        setGridColumns({ { u"id"_s, u"Cód."_s }, { u"titular"_s, u"Titular"_s },
            { u"valor"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain) } });
        // The total is summed over valor; while rows are still arriving, the total label shows
        // "...".
        setMoneyTotal(u"TOTAL"_s, u"valor"_s);
    }
    void composeQuery(SqlText& sql) const override { sql.add(statement); }
    QString printTitle() const override { return u"LISTAGEM"_s; }
    ReportLayout printLayout() const override
    {
        ReportLayout layout = listingLayout();
        const std::vector<ListColumn> columns
            = { { u"CÓD."_s, u"id"_s, 20 }, { u"VALOR"_s, u"valor"_s, 30 } };
        addListingPageHeader(layout, u"LISTAGEM"_s);
        addColumnCaptions(layout, BandKind::ColumnHeader, columns);
        addDetailLine(layout, columns);
        addTotalLine(layout, BandKind::Summary, u"TOTAL:"_s);
        addListingPageFooter(layout);
        return layout;
    }

    // Starts as the slow statement. composeQuery reads it on each query, so assigning it affects
    // the next Consulta, imprimir or export.
    QString statement = kSlow;
};

class ReportStreamTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        window = std::make_unique<StatementWindow>(session);
        window->setOutput(&pdfs);
        // Every export writes l.csv in pdfDir, which the cancel test checks was never created.
        window->setExportFileChooser(
            [this](QWidget*, const QString&) { return pdfDir.filePath(u"l.csv"_s); });
        // A second connection, used to watch the server's process list while the window's own
        // session is busy streaming rows.
        observer = db().openAnother();
    }

    // Runs `atFirstRows` once, when the first rows reach the grid.
    void onFirstRows(std::function<void()> atFirstRows)
    {
        // The callback is held in a shared pointer, and std::exchange empties it before calling
        // it. Later rowsInserted signals therefore do nothing, even ones raised while the callback
        // itself runs. The window is the connection's context, so the connection ends when the
        // window is destroyed.
        QObject::connect(window->model(), &QAbstractItemModel::rowsInserted, window.get(),
            [this, once = std::make_shared<std::function<void()>>(std::move(atFirstRows))] {
                if (*once)
                    std::exchange(*once, {})();
            });
    }

    // The statement the server is running for the window's listing session, empty for none.
    QString runningStatement()
    {
        // Looks up the process list by the stream's session id on the observer connection; when
        // there is no row, the result is an empty string.
        const ResultSet rs
            = observer->query(u"select info from information_schema.processlist where id = ?"_s,
                { static_cast<qint64>(window->queryStream()->sessionId()) });
        return rs.isEmpty() ? QString() : rs.text(0, 0);
    }
    // The server sends a statement's end before it clears its line in the process list.
    bool statementEnds()
    {
        // Polls every 20 ms for up to 10 seconds and returns false if the statement is still
        // listed at the deadline.
        QDeadlineTimer deadline(10000);
        while (!runningStatement().isEmpty()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    // Esc and focus only reach the window once it is active, so the tests that stop a statement by
    // key or button call this first.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<StatementWindow> window;
    std::unique_ptr<Connection> observer;
};

} // namespace

TEST_F(ReportStreamTest, FirstRowsShowWhileTheStatementRunsAndTheCountAndTotalComeWithTheLast)
{
    // The tester checks that the model's signals stay consistent while rows are inserted in
    // batches.
    QAbstractItemModelTester tester(window->model());
    int firstRows = 0;
    QString runningThen, countThen, totalThen;
    bool cancelShown = false, consultarEnabled = true, gridEnabled = false;
    // This snapshot runs at the first rowsInserted, from inside the event loop Consulta runs while
    // it waits.
    onFirstRows([&] {
        firstRows = window->model()->rowCount();
        runningThen = runningStatement();
        countThen = window->countLabel()->text();
        totalThen = window->totalLabel()->text();
        cancelShown = window->cancelarButton()->isVisibleTo(window.get());
        consultarEnabled = window->consultarButton()->isEnabled();
        gridEnabled = window->grid()->isEnabled();
    });
    // Consulta returns only once the statement has ended, and true means every row arrived.
    ASSERT_TRUE(window->Consulta());
    EXPECT_GT(firstRows, 0);
    // Fewer than 1000 rows at the first insert shows that rows reached the grid before the
    // statement ended.
    EXPECT_LT(firstRows, 1000);
    EXPECT_TRUE(runningThen.contains(u"sleep(0.1)"_s)) << runningThen.toStdString();
    EXPECT_TRUE(countThen.startsWith(u"Recebidos "_s)) << countThen.toStdString();
    EXPECT_TRUE(countThen.endsWith(u" registros até agora..."_s));
    EXPECT_EQ(totalThen, u"..."_s); // the total waits for the last row
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(consultarEnabled);
    EXPECT_TRUE(gridEnabled);

    EXPECT_EQ(window->model()->rowCount(), 1000);
    EXPECT_EQ(window->countLabel()->text(), u"Foram encontrados 1000 registros"_s);
    // The sum of 1 to 1000 is 500500, shown in the label's currency format with thousands
    // separators.
    EXPECT_EQ(window->totalLabel()->text(), u"R$ 500.500,00"_s);
    EXPECT_FALSE(window->cancelarButton()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->consultarButton()->isEnabled());
    EXPECT_TRUE(window->isListed());
    // Row 999 holds the value 1000; the grid column uses MoneyFormat::Plain, which gives
    // "R$1000,00" with no separator or space.
    EXPECT_EQ(window->model()->displayText(999, 2), u"R$1000,00"_s);

    // Printing takes the rows held, without asking the server again, and keeps them.
    QSignalSpy reset(window->model(), &QAbstractItemModel::modelReset);
    window->imprimir();
    ASSERT_EQ(pdfs.written().size(), 1);
    EXPECT_TRUE(pdfPages(pdfs.last()).join(u'\n').contains(u"R$ 500.500,00"_s));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(window->model()->rowCount(), 1000);
}

TEST_F(ReportStreamTest, CancelarAndEscStopTheStatementOnTheServerAndKeepTheRowsMarkedIncomplete)
{
    // Each way of stopping runs once, at the first rows of its own Consulta, and the loop below
    // uses the same window for both.
    const std::vector<std::pair<const char*, std::function<void(StatementWindow&)>>> ways = {
        { "Cancelar", [](StatementWindow& w) { w.cancelarButton()->click(); } },
        { "Esc",
            [](StatementWindow& w) {
                QWidget* focus = QApplication::focusWidget();
                // The key goes to the focused widget, or to the window itself if nothing has
                // focus.
                QTest::keyClick(focus ? focus : &w, Qt::Key_Escape);
            } },
    };
    showActive();
    for (const auto& [name, stop] : ways) {
        SCOPED_TRACE(name);
        dialogs.clear();
        // stop is copied into the lambda, because the callback runs later, inside Consulta.
        onFirstRows([&, stop = stop] { stop(*window); });
        EXPECT_FALSE(window->Consulta());
        const int received = window->model()->rowCount();
        EXPECT_GT(received, 0);
        EXPECT_LT(received, 1000);
        // The rows received are kept, but the statement must be gone from the server's process
        // list.
        EXPECT_TRUE(statementEnds()); // the server is no longer running it
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isIncomplete());
        EXPECT_FALSE(window->isListed());
        EXPECT_EQ(window->countLabel()->text(),
            u"Consulta cancelada: "_s + QString::number(received)
                + u" registros recebidos (lista incompleta)"_s);
        // Cancelling is not an error, so no dialog is shown.
        EXPECT_TRUE(dialogs.empty());

        // Printing or exporting what came asks first, and the page says it is incomplete.
        dialogs.answer(false);
        window->imprimir();
        dialogs.answer(false);
        window->exportarButton()->click();
        EXPECT_EQ(pdfs.written().size(), 0);
        EXPECT_FALSE(QFile::exists(pdfDir.filePath(u"l.csv"_s)));
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
        EXPECT_EQ(dialogs.last().text,
            u"A consulta foi interrompida e a lista tem apenas os "_s + QString::number(received)
                + u" registros recebidos até então. Deseja exportar a lista incompleta?"_s);
    }
    // Answering yes prints the incomplete list, and its title says so.
    dialogs.answer(true);
    window->imprimir();
    ASSERT_EQ(pdfs.written().size(), 1);
    EXPECT_TRUE(pdfPages(pdfs.last()).join(u'\n').contains(u"LISTAGEM - LISTA INCOMPLETA"_s));

    // The window goes on working.
    window->statement = u"select seq as id, 'ANA' as titular, 1.25 as valor from seq_1_to_3"_s;
    ASSERT_TRUE(window->Consulta());
    EXPECT_EQ(window->countLabel()->text(), u"Foram encontrados 3 registros"_s);
    EXPECT_EQ(window->totalLabel()->text(), u"R$ 3,75"_s);
    EXPECT_TRUE(window->isListed());
}

TEST_F(ReportStreamTest, ClosingTheWindowMidwayStopsTheStatementAndCloses)
{
    showActive();
    // Sair pressed while streaming: Consulta returns false, the window closes as rejected, and the
    // server's statement ends.
    onFirstRows([&] { window->sairButton()->click(); });
    EXPECT_FALSE(window->Consulta());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(statementEnds());
    EXPECT_LT(window->model()->rowCount(), 1000);
}

TEST_F(ReportStreamTest, AnErrorMidwayGivesTheUsualMessageAndNoPrint)
{
    // The function raises an error at n = 900. Rows arrive in hundreds with a pause before each,
    // so some rows reach the grid before the error does.
    conn().exec(u"create function falha_em(n int) returns int deterministic begin "
                u"if n = 900 then signal sqlstate '45000' set message_text = 'falhou no meio'; end if; "
                u"return n; end"_s);
    window->statement = u"select falha_em(seq) as id, repeat('X', 2000) as titular, 1.00 as valor "
                        u"from seq_1_to_1000 where seq % 100 <> 1 or sleep(0.1) = 0"_s;
    // imprimir runs the query itself; the server's message_text is shown as the error, and nothing
    // is printed.
    window->imprimir();
    EXPECT_EQ(pdfs.written().size(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text, u"falhou no meio"_s);
    const int received = window->model()->rowCount();
    // The error comes at the 900th value, so fewer than 900 rows can have arrived.
    EXPECT_LT(received, 900);
    EXPECT_EQ(window->countLabel()->text(),
        u"Consulta interrompida: "_s + QString::number(received)
            + u" registros recebidos (lista incompleta)"_s);

    // A statement the server refuses outright leaves the grid as it was.
    window->statement = u"select nada from tabela_nenhuma"_s;
    EXPECT_FALSE(window->Consulta());
    EXPECT_EQ(window->model()->rowCount(), received);
    EXPECT_TRUE(window->countLabel()->text().startsWith(u"Consulta interrompida: "_s));
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    // Dropped so that the later CREATE of the same name in the last test succeeds.
    conn().exec(u"drop function falha_em"_s);
}

// The listings printed without a window of their own: past a moment a small window counts what
// came, and Esc there stops the statement on the server and gives nothing to print; an error midway
// is shown and gives nothing either.
TEST_F(ReportStreamTest, AListingWithoutAWindowCountsInASmallOneAndEscStopsIt)
{
    QString counted;
    // Every 20 ms the timer looks for a visible top-level window titled Aguarde whose label has
    // started counting. It records that text once and presses Esc in the window.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* label = w->findChild<QLabel*>();
            if (w->isVisible() && w->windowTitle() == u"Aguarde"_s && label
                && label->text().startsWith(u"Recebidos "_s) && counted.isEmpty()) {
                counted = label->text();
                QTest::keyClick(w, Qt::Key_Escape);
            }
        }
    });
    watch.start();
    // readWaiting returns an empty optional when it is stopped; no dialog is shown for that.
    EXPECT_FALSE(readWaiting(session, nullptr, kSlow));
    watch.stop();
    EXPECT_TRUE(counted.endsWith(u" registros até agora..."_s)) << counted.toStdString();
    EXPECT_TRUE(dialogs.empty());
    QDeadlineTimer deadline(10000);
    // Counts other sessions still running the slow statement. The observer's own query contains
    // the same text, so its id is excluded.
    const QString others = u"select count(*) from information_schema.processlist "
                           u"where info like '%seq_1_to_1000 where%' and id <> connection_id()"_s;
    while (observer->query(others).integer(0, 0) > 0 && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(observer->query(others).integer(0, 0), 0);

    // A short statement finishes and gives all five rows, without any dialog.
    const std::optional<ResultSet> all = readWaiting(session, nullptr, u"select seq from seq_1_to_5"_s);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->rowCount(), 5);
    EXPECT_TRUE(dialogs.empty());

    conn().exec(u"create function falha_em(n int) returns int deterministic begin "
                u"if n = 900 then signal sqlstate '45000' set message_text = 'falhou no meio'; end if; "
                u"return n; end"_s);
    // An error midway gives an empty optional and one error dialog with the server's message.
    EXPECT_FALSE(readWaiting(session, nullptr, u"select falha_em(seq) from seq_1_to_1000"_s));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text, u"falhou no meio"_s);
    conn().exec(u"drop function falha_em"_s);
}
