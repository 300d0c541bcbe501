/*
 * Tests the payment map window in its active and inactive kinds, the receivables window and the
 * holder finance summary against the installment fixture. Each test sets the window's filter
 * widgets, calls Consulta and compares the listed rows, labels and chart data. It then prints
 * through the printed helper, which sends imprimir's output to the PDF probe and joins the pages'
 * text. The print-only tests show that printing works from the current filters without a prior
 * Consulta, and that a window whose last query found nothing writes no PDF.
 */
#include "layouts/bar_chart.h"
#include "layouts/pdf_probe.h"
#include "reports/financial_windows.h"
#include "reports/holder_finance_window.h"
#include "reports/installment_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Readable in a failure message.
std::string str(const QStringList& list)
{
    return list.join(u" | "_s).toStdString();
}

class FinancialReportsTest : public InstallmentTest {
protected:
    // Returns only the newest PDF's text, so inside a loop each case checks its own print.
    QString printed(ReportWindow& w)
    {
        w.setOutput(&pdfs);
        w.imprimir();
        return pdfPages(pdfs.last()).join(u'\n');
    }
};

TEST_F(FinancialReportsTest, PaymentMapListsEveryInstallmentOfTheCurrentBookletByHolder)
{
    struct Case {
        QString city, collector, code, holder;
        QStringList rows;
        QString title;
    };
    const Case cases[] = {
        // Paid and open alike; the two holders named JOSÉ LIMA keep their own rows apart.
        { {}, {}, {}, {},
            { u"1/1"_s, u"1/2"_s, u"1/3"_s, u"1/4"_s, u"5/1"_s, u"7/1"_s, u"8/1"_s, u"8/2"_s, u"2/1"_s,
                u"2/2"_s, u"3/1"_s, u"3/2"_s },
            u"MAPA DE PAGAMENTOS"_s },
        { u"ARARAS"_s, {}, {}, {}, { u"1/1"_s, u"1/2"_s, u"1/3"_s, u"1/4"_s, u"5/1"_s, u"8/1"_s, u"8/2"_s },
            u"MAPA DE PAGAMENTOS - CIDADE: ARARAS"_s },
        { u"ARARAS"_s, u"JOÃO"_s, {}, {}, { u"5/1"_s },
            u"MAPA DE PAGAMENTOS - CIDADE: ARARAS - COBRADOR: JOÃO"_s },
        { {}, u"JOÃO"_s, {}, {}, { u"5/1"_s, u"7/1"_s, u"2/1"_s, u"2/2"_s },
            u"MAPA DE PAGAMENTOS - COBRADOR: JOÃO"_s },
        { {}, {}, u"3"_s, {}, { u"3/1"_s, u"3/2"_s }, u"MAPA DE PAGAMENTOS"_s },
        { u"SANT'ANA"_s, {}, {}, u"JOSÉ LIMA"_s, { u"3/1"_s, u"3/2"_s },
            u"MAPA DE PAGAMENTOS - CIDADE: SANT'ANA"_s },
    };
    // One window serves every case, and each case writes all four filters, so nothing from the
    // previous case carries over.
    PaymentMapWindow w(session);
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), u"Funeraria - MAPA DE PAGAMENTOS"_s);
    // The holder list keeps both holders named JOSÉ LIMA as separate items, giving seven.
    EXPECT_EQ(w.holderList()->count(), 7); // every active holder, both JOSÉ LIMA
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        w.cityList()->setEditText(c.city);
        w.collectorList()->setEditText(c.collector);
        w.codeField()->setText(c.code);
        w.holderList()->setEditText(c.holder);
        ASSERT_TRUE(w.Consulta());
        // Comparing the joined strings shows the whole expected and actual lists on a failure.
        EXPECT_EQ(str(idParcela(w)), str(c.rows));
        // The count text follows the number of rows, for example 12 in the unfiltered case.
        EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados %1 registros"_s.arg(c.rows.size()));
        const QString page = printed(w);
        EXPECT_TRUE(page.contains(c.title)) << page.toStdString();
    }
    // Valid filters raise no dialog, whether on the query or on the print.
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(FinancialReportsTest, PaymentMapPrintShowsEachHolderBlockWithPaidAndOpenLines)
{
    PaymentMapWindow w(session);
    w.FormActivate();
    // No Consulta is called; imprimir applies the code filter by itself.
    w.codeField()->setText(u"1"_s);
    const QString page = printed(w);
    for (const QString& expected : { u"ANA SOUZA"_s, u"CÓDIGO DE ROTA"_s, u"PAGAMENTO"_s, u"MOEDA"_s,
             u"Funeraria - MAPA DE PAGAMENTOS"_s, u"17/05/2024 09:30:15"_s })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString();
    // The " +" runs absorb the varying spacing that PDF text extraction puts between columns, and
    // the static keeps each pattern compiled once.
    static const QRegularExpression paid(u"01 +R\\$35,00 +17/04/2024 +PAGO +03/05/2024 +CARTÃO CRÉDITO"_s);
    static const QRegularExpression open(u"04 +R\\$35,00 +18/05/2024 +PENDENTE"_s);
    EXPECT_TRUE(page.contains(paid)) << page.toStdString();
    EXPECT_TRUE(page.contains(open));
    EXPECT_TRUE(w.isListed()); // the printed rows stay for another print or an export
}

TEST_F(FinancialReportsTest, PaymentMapChartsReceivedPerMonthOnScreenAndOnThePrintedPage)
{
    // Of the two dates given, the April one places this 12,50 under ABR/24, since no June category
    // appears below.
    installment(u"boleto", 7, 2, u"12.50", QDate(2024, 6, 17), QDate(2024, 4, 20), u"PIX");
    PaymentMapWindow w(session);
    w.FormActivate();
    ASSERT_TRUE(w.Consulta());
    // April: EVA 12,50; May: ANA 35, FABIO 30 + 30, JOSÉ 40 (the inactive holder's payment stays out).
    const BarChart& shown = w.chart()->data();
    // May sums 35 + 30 + 30 + 40 = 135,00.
    EXPECT_EQ(str(shown.categories), "ABR/24 | MAI/24");
    ASSERT_EQ(shown.series.size(), 1u);
    EXPECT_EQ(str(shown.series[0].texts), "R$12,50 | R$135,00");

    // One collector's round, on one page: EVA in April, JOSÉ LIMA in May.
    w.collectorList()->setEditText(u"JOÃO"_s);

    // The lambda only groups the print steps and yields the PDF path that both probes below use.
    const QString pdf = [&] {
        w.setOutput(&pdfs);
        w.imprimir();
        return pdfs.last();
    }();
    const QString page = pdfPages(pdf).join(u'\n');
    EXPECT_TRUE(page.contains(u"RECEBIDO POR MÊS"_s)) << page.toStdString();
    // With the JOÃO filter, JOSÉ LIMA's 40,00 is the whole of May's bar.
    EXPECT_TRUE(page.contains(u"R$40,00"_s));
    // The bars are there: navy in the box under the chart's title (72 dpi: a pixel is a point).
    const QString bbox = runTool(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s });
    static const QRegularExpression title(u"yMax=\"([0-9.]+)\"[^>]*>RECEBIDO<"_s);
    const QRegularExpressionMatch m = title.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    // The render below is at 72 dpi, so that point value is also a pixel row. The scan starts
    // right under the title and covers up to 190 rows, clipped to the image height.
    const int top = qRound(m.captured(1).toDouble());
    runTool(u"pdftoppm"_s, { u"-r"_s, u"72"_s, u"-png"_s, u"-singlefile"_s, pdf, pdf + u"-chart"_s });
    const QImage image(pdf + u"-chart.png"_s);
    ASSERT_FALSE(image.isNull());
    int navy = 0;
    for (int y = top; y < std::min(image.height(), top + 190); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts dark-blue pixels by threshold rather than by exact colour: blue above 90,
            // with red and green under 60.
            navy += c.blue() > 90 && c.red() < 60 && c.green() < 60;
        }
    }
    // More than 400 such pixels means bars were drawn.
    EXPECT_GT(navy, 400);

    // A listing without payments prints no chart.
    w.collectorList()->setEditText({});
    // Code 3 is set without a Consulta; the print applies it, writes a second PDF and leaves out
    // the chart section.
    w.codeField()->setText(u"3"_s);
    w.imprimir();
    ASSERT_EQ(pdfs.written().size(), 2);
    EXPECT_FALSE(pdfPages(pdfs.last()).join(u'\n').contains(u"RECEBIDO POR MÊS"_s));
}

TEST_F(FinancialReportsTest, PaymentMapRefusesCodeWithNameAndWarnsWhenNothingIsFound)
{
    PaymentMapWindow w(session);
    w.FormActivate();
    // A first successful query fills the grid, so the refusal below can be seen to clear it.
    ASSERT_TRUE(w.Consulta());
    // Code and name together: nothing runs, the grid empties, no message.
    w.codeField()->setText(u"1"_s);
    w.holderList()->setEditText(u"ANA SOUZA"_s);
    // With code and name together, Consulta returns false without a message and clears the model.
    EXPECT_FALSE(w.Consulta());
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_TRUE(dialogs.empty());

    // A holder without installments: the warning, and nothing of the earlier query stays on
    // screen (rows, count, chart) or goes to an export.
    w.holderList()->setEditText({});
    w.codeField()->setText({});
    // The grid and chart are filled again, so the failed query that follows must clear them.
    ASSERT_TRUE(w.Consulta());
    ASSERT_GT(w.model()->rowCount(), 0);
    ASSERT_FALSE(w.chart()->data().categories.isEmpty());
    // Holder 6 has no installments.
    w.codeField()->setText(u"6"_s);
    EXPECT_FALSE(w.Consulta());
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(
        dialogs.last().text, u"Nada encontrado. Verifique se existem parcelas geradas para o Titular."_s);
    EXPECT_EQ(w.model()->rowCount(), 0);
    // After the empty result isListed is false, and imprimir then writes no file at all.
    EXPECT_FALSE(w.isListed());
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 0 registros"_s);
    EXPECT_TRUE(w.chart()->data().categories.isEmpty());
    w.setOutput(&pdfs);
    w.imprimir();
    EXPECT_TRUE(pdfs.written().isEmpty());
}

TEST_F(FinancialReportsTest, PendingMapListsOnlyTheHoldersThatAreNotActive)
{
    // The Inactive kind changes the title and narrows the holder and city lists to non-active
    // holders, one of each here.
    PaymentMapWindow w(session, PaymentMapWindow::Kind::Inactive);
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), u"Funeraria - MAPA DE PENDÊNCIAS - INATIVOS"_s);
    EXPECT_EQ(w.holderList()->count(), 1);
    EXPECT_EQ(w.cityList()->count(), 1);
    w.cityList()->setEditText(u"ARARAS"_s);
    ASSERT_TRUE(w.Consulta());
    // The city filter applies to the query, yet the print title checked below leaves out the
    // CIDADE part.
    EXPECT_EQ(idParcela(w), (QStringList { u"4/1"_s, u"4/2"_s }));
    EXPECT_TRUE(printed(w).contains(u"MAPA DE PENDÊNCIAS - INATIVOS"_s));
    EXPECT_FALSE(pdfPages(pdfs.last()).join(u'\n').contains(u"CIDADE: ARARAS"_s));

    // Choosing a name empties the code, typing a code empties the name.
    w.codeField()->setText(u"4"_s);
    // Picking the first name clears the code typed before it.
    w.holderList()->setCurrentIndex(0);
    EXPECT_TRUE(w.codeField()->text().isEmpty());
    // The code is typed with key events on the focused field, and that typing clears the selected
    // name.
    w.codeField()->setFocus();
    QTest::keyClicks(w.codeField(), u"4"_s);
    EXPECT_TRUE(w.holderList()->currentText().isEmpty());
}

TEST_F(FinancialReportsTest, ReceivablesListOpenInstallmentsDueInThePeriodWithTheirTotal)
{
    struct Case {
        QDate from, to;
        QString city, collector;
        QStringList rows;
        QString total;
    };
    // Rows come in due-date order, and May's seven open installments total 230,00.
    const Case cases[] = {
        // By due date; the inactive holder, paid installments and April stay out.
        { QDate(2024, 5, 1), QDate(2024, 5, 31), {}, {},
            { u"3/2"_s, u"5/1"_s, u"2/1"_s, u"1/2"_s, u"1/3"_s, u"7/1"_s, u"1/4"_s }, u"R$ 230,00"_s },
        { QDate(2024, 5, 17), QDate(2024, 5, 17), {}, {}, { u"1/3"_s, u"7/1"_s }, u"R$ 45,00"_s },
        { QDate(2024, 5, 1), QDate(2024, 5, 31), u"LIMEIRA"_s, {}, { u"2/1"_s, u"7/1"_s }, u"R$ 50,00"_s },
        { QDate(2024, 5, 1), QDate(2024, 5, 31), {}, u"PEDRO"_s, { u"3/2"_s, u"1/2"_s, u"1/3"_s, u"1/4"_s },
            u"R$ 155,00"_s },
        { QDate(2024, 7, 1), QDate(2024, 7, 31), {}, {}, {}, u"R$ 0,00"_s },
    };
    ReceivablesWindow w(session);
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), u"Funeraria - CONTAS A RECEBER"_s);
    // Before any query the total reads R$00,00, while after a query with no rows it reads R$ 0,00,
    // as the July case shows.
    EXPECT_EQ(w.totalLabel()->text(), u"R$00,00"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        // setPeriod fills both date edits.
        setPeriod(w.fromDate(), w.toDate(), c.from, c.to);
        w.cityList()->setEditText(c.city);
        w.collectorList()->setEditText(c.collector);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(str(idParcela(w)), str(c.rows));
        EXPECT_EQ(w.totalLabel()->text(), c.total);
    }
    EXPECT_TRUE(dialogs.empty());

    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    // The print is taken without a Consulta, so it applies the May period and JOÃO and totals
    // 75,00.
    w.collectorList()->setEditText(u"JOÃO"_s);
    const QString page = printed(w);
    for (const QString& expected : { u"CONTAS A RECEBER: 01/05/2024 A 31/05/2024 - COBRADOR: JOÃO"_s,
             u"TOTAL A RECEBER:"_s, u"R$ 75,00"_s, u"Funeraria - CONTAS A RECEBER"_s })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
}

// The inner scope destroys the first window before the second is built.
TEST_F(FinancialReportsTest, HolderSummaryAddsUpEachBookletAndPrintsIt)
{
    {
        // Nothing closed or pending: zeros there.
        HolderFinanceWindow w(session, 1, u"ANA SOUZA"_s);
        // For holder 1, 35,00 and 105,00 each appear twice, and the three amounts between them are
        // zero.
        EXPECT_EQ(str(w.amountTexts()),
            str(QStringList { u"R$35,00"_s, u"R$105,00"_s, u"R$0,00"_s, u"R$0,00"_s, u"R$0,00"_s,
                u"R$35,00"_s, u"R$105,00"_s }));
    }
    HolderFinanceWindow w(session, 5, u"CARLA TRES"_s);
    EXPECT_EQ(w.windowTitle(), u"Funeraria - FINANCEIRO DO TITULAR SELECIONADO"_s);
    // The code label is zero-padded to five digits.
    EXPECT_EQ(w.codeLabel()->text(), u"00005"_s);
    // The last amount, 65,00, equals 25,00 plus 40,00.
    EXPECT_EQ(str(w.amountTexts()),
        str(QStringList { u"R$0,00"_s, u"R$25,00"_s, u"R$40,00"_s, u"R$0,00"_s, u"R$40,00"_s, u"R$40,00"_s,
            u"R$65,00"_s }));
    w.setOutput(&pdfs);
    w.imprimir();
    const QString page = pdfPages(pdfs.last()).join(u'\n');
    for (const QString& expected :
        { u"Funeraria - FINANCEIRO DO TITULAR SELECIONADO"_s, u"RESUMO FINANCEIRO DO TITULAR"_s,
            u"CARLA TRES"_s, u"CARNÊ FECHADO"_s, u"TOTAL GERAL A PAGAR ATÉ O MOMENTO"_s, u"R$65,00"_s })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    // Current booklet: 1 installment, 0 paid, 1 to pay; closed: 2 and 2; pending: 2, 0 paid, 2 to pay.
    static const QRegularExpression counts(
        u"TOTAL DE PARCELAS +001 +TOTAL DE PARCELAS +002 +TOTAL DE PARCELAS +002"_s);
    // The " +" runs let the pattern span the column gaps between the three blocks' counts, 1, 2
    // and 2, each printed with three digits.
    EXPECT_TRUE(page.contains(counts)) << page.toStdString();
    static const QRegularExpression toPay(u"PARCELAS A PAGAR +001 .*PARCELAS A PAGAR +002"_s);
    EXPECT_TRUE(page.contains(toPay));
}

} // namespace
