/*
 * Tests the paid-installment reports, the up-to-date holder reports and the direct listings over
 * the installment fixture, with today 17/05/2024. The windows are driven like the overdue ones:
 * set the period and filters, run Consulta, compare grid rows and labels, then read the printed
 * PDF text. A constructor flag switches them to the closed-booklet table. upToDateHolders is
 * compared with a holder-by-holder reference query. The print functions are checked through their
 * PDF text, the log table and the dialogs they raise.
 */
#include "core/dates.h"
#include "layouts/pdf_probe.h"
#include "reports/direct_listings.h"
#include "reports/installment_fixture.h"
#include "reports/paid_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class PaidReportsTest : public InstallmentTest {
protected:
    QString printed(ReportWindow& w)
    {
        w.setOutput(&pdfs);
        w.imprimir();
        return pdfPages(pdfs.last()).join(u'\n');
    }

    // The listing as the office knew it: every active holder, then one count query each.
    QStringList upToDateOneByOne(const QDate& today)
    {
        // A holder is up to date when no boleto installment with status exactly 'PENDENTE' falls
        // due strictly before the given day. Holders are visited in name-then-code order.
        QStringList out;
        const ResultSet holders = conn().query(
            u"select id, titular, telefone, cidade, uf from clientes where status = 'ATIVO' order by titular, id"_s);
        for (int r = 0; r < holders.rowCount(); ++r) {
            // Strictly before: an installment due on the given day does not make the holder late
            // here, unlike the overdue windows.
            const ResultSet late
                = conn().query(u"select count(clientes.id) as Total from clientes, boleto "
                               u"where clientes.status = 'ATIVO' and boleto.vencimento_parcela_boleto < ? "
                               u"and boleto.status_parcela_boleto = 'PENDENTE' and clientes.id = "
                               u"boleto.id_cliente and clientes.id = ? group by clientes.id",
                    { today, holders.integer(r, 0) });
            // With group by, a holder with no match gives an empty result rather than a zero, so
            // both cases count as up to date.
            if (late.isEmpty() || late.integer(0, 0) == 0)
                out << QStringList { holders.text(r, 0), holders.text(r, 1), holders.text(r, 2),
                    holders.text(r, 3), holders.text(r, 4) }
                           .join(u'|');
        }
        return out;
    }

    // Joins every column of each row with '|', the shape upToDateOneByOne builds, so the two lists
    // compare directly.
    static QStringList rowsOf(const ResultSet& rs)
    {
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c)
                cells << rs.text(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace

TEST_F(PaidReportsTest, PaidInstallmentsByPaymentDateWithEveryFilterCombination)
{
    struct Case {
        bool closed;
        QString collector, city, form;
        QStringList rows;
        QString title;
    };
    const Case cases[] = {
        // The inactive holder's payment is left out; a payment without a form is listed.
        { false, {}, {}, {}, { u"1/1"_s, u"8/1"_s, u"8/2"_s, u"2/2"_s },
            u"RELATÓRIO DE PARCELAS BAIXADAS - GERAL - PERÍODO: 01/05/2024 A 17/05/2024"_s },
        { false, {}, {}, u"PIX"_s, { u"8/1"_s },
            u"RELATÓRIO DE PARCELAS BAIXADAS - COBRADOR: TODOS - CIDADE: TODAS - MOEDA: PIX - PERÍODO: "
            u"01/05/2024 A 17/05/2024"_s },
        { false, u"JOÃO"_s, {}, {}, { u"2/2"_s },
            u"RELATÓRIO DE PARCELAS BAIXADAS - COBRADOR: JOÃO - CIDADE: TODAS - MOEDA: TODAS"_s },
        { false, u"PEDRO"_s, u"ARARAS"_s, u"CARTÃO CRÉDITO"_s, { u"1/1"_s },
            u"RELATÓRIO DE PARCELAS BAIXADAS - COBRADOR: PEDRO - CIDADE: ARARAS - MOEDA: CARTÃO CRÉDITO"_s },
        { false, {}, u"LIMEIRA"_s, u"PIX"_s, {}, u"- CIDADE: LIMEIRA - MOEDA: PIX"_s },
        // Closed booklets: paid in the period, however old the due date.
        { true, {}, {}, {}, { u"5/2"_s },
            u"RELATÓRIO DE PARCELAS BAIXADAS - HISTÓRICO DE CARNÊS - GERAL - PERÍODO: 01/05/2024 A 17/05/2024"_s },
    };
    for (const Case& c : cases) {
        PaidInstallmentsReportWindow w(session, c.closed);
        w.FormActivate();
        setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 17));
        w.collectorList()->setEditText(c.collector);
        w.cityList()->setEditText(c.city);
        w.paymentList()->setEditText(c.form);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idParcela(w), c.rows) << c.title.toStdString();
        // These windows have no total label at all.
        EXPECT_EQ(w.totalLabel(), nullptr);
        EXPECT_TRUE(printed(w).contains(c.title)) << c.title.toStdString();
    }
    // The closed-booklet flag leaves the window title unchanged.
    EXPECT_EQ(PaidInstallmentsReportWindow(session, true).windowTitle(),
        u"Funeraria - RELATÓRIO DE PARCELAS BAIXADAS"_s);
}

// Prints without calling Consulta. The breakdown by form covers the whole period despite the PIX
// filter: À VISTA 40 from 2/2, PIX 30 from 8/1, C. CRÉDITO 35 from 1/1. The grand total follows
// the filtered listing.
TEST_F(PaidReportsTest, PrintedBreakdownCoversThePeriodWhateverTheFilters)
{
    PaidInstallmentsReportWindow w(session);
    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 17));
    w.paymentList()->setEditText(u"PIX"_s);
    const QString text = printed(w);
    EXPECT_EQ(pdfPageSize(pdfs.last()), u"842 x 595 pts (A4)"_s);
    // The form-less R$ 30,00 is in no line of the breakdown.
    const QString breakdown
        = u"À VISTA: +R\\$ 40,00 +CHEQUE: +R\\$ 0,00 +PIX: +R\\$ 30,00 +BOLETO: +R\\$ 0,00 +"
          u"C\\. CRÉDITO: +R\\$ 35,00 +C\\. DÉBITO: +R\\$ 0,00 +GRATIFICAÇÃO: +R\\$ 0,00"_s;
    EXPECT_TRUE(text.contains(QRegularExpression(breakdown))) << text.toStdString();
    // The overall total is the listing's: only PIX here.
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTAL EM RECEBIMENTOS: +R\\$ 30,00"_s)));

    setPeriod(w.fromDate(), w.toDate(), QDate(2020, 1, 1), QDate(2020, 1, 31));
    w.paymentList()->setEditText(QString());
    const QString empty = printed(w);
    // An empty period prints R$ 0,00 eight times: once for each of the seven breakdown lines and
    // once for the total.
    EXPECT_EQ(empty.count(u"R$ 0,00"_s), 8);
}

// One receipt in every form, cash as the counter stores it ("DINHEIRO") and as the pending
// receipts do ("À VISTA"): the lines add up to the total, and "À VISTA" finds both.
TEST_F(PaidReportsTest, BreakdownLinesAddUpToTheTotalWithEveryForm)
{
    // The values are distinct powers of two, so each sum shows which forms fed a line: À VISTA is
    // 3 = DINHEIRO 1 + À VISTA 2, and the total 255 covers all eight forms.
    const char16_t* forms[] = { u"DINHEIRO", u"À VISTA", u"CHEQUE", u"PIX", u"BOLETO", u"CARTÃO CRÉDITO",
        u"CARTÃO DÉBITO", u"GRATIFICAÇÃO" };
    const char16_t* values[]
        = { u"1.00", u"2.00", u"4.00", u"8.00", u"16.00", u"32.00", u"64.00", u"128.00" };
    holder(9, u"HELENA TODAS", u"ARARAS", u"PEDRO");
    // The same eight payments go into boleto and boleto_fechado, due 10/03 and paid 11/03 through
    // 18/03, so they fall in March whether a table is filtered by payment or by due date.
    for (const char16_t* table : { u"boleto", u"boleto_fechado" }) {
        for (int i = 0; i < 8; ++i)
            installment(table, 9, i + 1, values[i], QDate(2024, 3, 10), QDate(2024, 3, 11 + i), forms[i]);
    }
    const QString lines
        = u"À VISTA: +R\\$ 3,00 +CHEQUE: +R\\$ 4,00 +PIX: +R\\$ 8,00 +BOLETO: +R\\$ 16,00 +"
          u"C\\. CRÉDITO: +R\\$ 32,00 +C\\. DÉBITO: +R\\$ 64,00 +GRATIFICAÇÃO: +R\\$ 128,00"_s;
    for (const bool closed : { false, true }) {
        SCOPED_TRACE(closed);
        PaidInstallmentsReportWindow w(session, closed);
        setPeriod(w.fromDate(), w.toDate(), QDate(2024, 3, 1), QDate(2024, 3, 31));
        const QString text = printed(w);
        EXPECT_TRUE(text.contains(QRegularExpression(lines))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(u"TOTAL EM RECEBIMENTOS: +R\\$ 255,00"_s)));

        // The À VISTA filter must match both cash spellings: 9/1 stored as DINHEIRO and 9/2 as À
        // VISTA.
        w.paymentList()->setEditText(u"À VISTA"_s);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idParcela(w), (QStringList { u"9/1"_s, u"9/2"_s }));
    }
    // The up-to-date window also merges the two spellings, for a total of 1+2 = 3.
    UpToDateReportWindow upToDate(session);
    setPeriod(upToDate.fromDate(), upToDate.toDate(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    upToDate.paymentList()->setEditText(u"À VISTA"_s);
    ASSERT_TRUE(upToDate.Consulta());
    EXPECT_EQ(idParcela(upToDate), (QStringList { u"9/1"_s, u"9/2"_s }));
    EXPECT_EQ(upToDate.totalLabel()->text(), u"R$ 3,00"_s);
}

// Current booklets are selected by payment date, closed ones by due date. 5/2 was paid 02/05/2024
// but falls due 05/12/2023, so it is absent from a May period of the closed table, while 5/1, due
// 05/11/2023, shows in November. The current May total is 35+30+30+40 = 135.
TEST_F(PaidReportsTest, UpToDateByPeriodCurrentByPaymentDateClosedByDueDate)
{
    struct Case {
        bool closed;
        QDate from, to;
        QString form;
        QStringList rows;
        QString total;
        QString title;
    };
    const Case cases[] = {
        { false, QDate(2024, 5, 1), QDate(2024, 5, 17), {}, { u"1/1"_s, u"8/1"_s, u"8/2"_s, u"2/2"_s },
            u"R$ 135,00"_s, u"RELATÓRIO DE ADIMPLENTES: 01/05/2024 A 17/05/2024"_s },
        // The payment-form list filters and shows in the title.
        { false, QDate(2024, 5, 1), QDate(2024, 5, 17), u"PIX"_s, { u"8/1"_s }, u"R$ 30,00"_s,
            u"RELATÓRIO DE ADIMPLENTES: 01/05/2024 A 17/05/2024 - MOEDA: PIX"_s },
        { true, QDate(2023, 11, 1), QDate(2023, 11, 30), {}, { u"5/1"_s }, u"R$ 20,00"_s,
            u"RELATÓRIO DE ADIMPLENTES - HISTÓRICO DE CARNÊS: 01/11/2023 A 30/11/2023"_s },
        // Paid in May but due in December: not in a May period of the closed booklets.
        { true, QDate(2024, 5, 1), QDate(2024, 5, 17), {}, {}, u"R$ 0,00"_s,
            u"RELATÓRIO DE ADIMPLENTES - HISTÓRICO DE CARNÊS: 01/05/2024 A 17/05/2024"_s },
    };
    for (const Case& c : cases) {
        UpToDateReportWindow w(session, c.closed);
        w.FormActivate();
        setPeriod(w.fromDate(), w.toDate(), c.from, c.to);
        // The closed-booklet window has no payment list, hence the guard.
        if (w.paymentList())
            w.paymentList()->setEditText(c.form);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idParcela(w), c.rows) << c.title.toStdString();
        EXPECT_EQ(w.totalLabel()->text(), c.total);
        const QString text = printed(w);
        EXPECT_TRUE(text.contains(c.title)) << c.title.toStdString();
        EXPECT_TRUE(
            text.contains(QRegularExpression(u"TOTAL RECEBIDO: +"_s + QRegularExpression::escape(c.total))));
        // Payment date and form print for the current booklets only.
        EXPECT_EQ(text.contains(u"MOEDA"_s), !c.closed);
    }
    UpToDateReportWindow current(session);
    // The current window's form list has six entries, none of them CHEQUE.
    EXPECT_EQ(current.paymentList()->findText(u"CHEQUE"_s), -1);
    EXPECT_EQ(current.paymentList()->count(), 6);
    EXPECT_EQ(UpToDateReportWindow(session, true).paymentList(), nullptr);
}

TEST_F(PaidReportsTest, UpToDateListInOneStatementEqualsTheHolderByHolderCount)
{
    // On 18/05 the installments due 17/05 become late. On 01/04 no open boleto installment is yet
    // past due, so every active holder is listed.
    for (const QDate& today : { QDate(2024, 5, 17), QDate(2024, 5, 18), QDate(2024, 4, 1) })
        EXPECT_EQ(rowsOf(upToDateHolders(conn(), today)), upToDateOneByOne(today))
            << dateText(today).toStdString();

    // Due today is not late here; debts only in pending booklets do not count; no installment at all is up to
    // date.
    const ResultSet rows = upToDateHolders(conn(), QDate(2024, 5, 17));
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, u"Nome");
    // On 17/05 DIEGO has no installments, and EVA's only boleto installment falls due that day;
    // her late debt is in boleto_atrasado. FABIO has paid everything. Every other active holder
    // has an open boleto installment due earlier.
    EXPECT_EQ(names, (QStringList { u"DIEGO SEM PARCELAS"_s, u"EVA HOJE"_s, u"FABIO PAGO"_s }));

    // Prints as of the session clock's date, with the count padded to four digits; the print adds
    // exactly one log row recording the access.
    printUpToDateList(session, pdfs, nullptr);
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"RELATÓRIO DE ADIMPLENTES ATÉ 17/05/2024"_s));
    EXPECT_TRUE(text.contains(u"TOTAL ADIMPLENTES: 0003"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"7 +EVA HOJE +LIMEIRA +\\(19\\)3541-0000 +SP"_s)));
    const ResultSet log = conn().query(u"select acao from log"_s);
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.text(0, 0), u"ACESSOU RELAÇÃO DE ADIMPLENTES"_s);
}

// Lists every boleto_atrasado installment of active holders, future ones (5/2 due 05/06/2024) as
// well as past ones, without a dialog or a log entry.
TEST_F(PaidReportsTest, PendingBookletsListEveryInstallmentOrOnlyTheMessage)
{
    printPendingBooklets(session, pdfs, nullptr);
    ASSERT_EQ(pdfs.written().size(), 1);
    EXPECT_EQ(pdfPageSize(pdfs.last()), u"842 x 595 pts (A4)"_s);
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"RELATÓRIO DE CARNÊS COM PENDÊNCIAS"_s));
    EXPECT_TRUE(text.contains(
        QRegularExpression(u"CÓD\\. TIT\\. +TITULAR +PARCELA +VALOR +VENCIMENTO +COBRADOR +CIDADE +UF"_s)));
    // Future and past installments alike.
    EXPECT_TRUE(
        text.contains(QRegularExpression(u"5 +CARLA TRES +02 +R\\$20,00 +05/06/2024 +JOÃO +ARARAS +SP"_s)));
    EXPECT_TRUE(text.contains(u"Funeraria - RELATÓRIO DE CARNÊS COM PENDÊNCIAS"_s));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(conn().query(u"select * from log"_s).isEmpty());

    // Holders 5 and 7 own every boleto_atrasado row. Making them inactive leaves nothing to list,
    // so no second PDF is written and an information dialog is shown instead.
    conn().exec(u"update clientes set status = 'INATIVO' where id in (5, 7)"_s);
    printPendingBooklets(session, pdfs, nullptr);
    EXPECT_EQ(pdfs.written().size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    EXPECT_EQ(dialogs.last().text, u"Não foram encontradas pendências em carnês."_s);
}
