/*
 * Tests the three overdue-installment windows against the installment fixture, with today fixed at
 * 17/05/2024: the per-installment list in its three kinds, the totals per holder, and the count
 * filter. Each test sets the period and filters through the window's own widgets and runs
 * Consulta. It then checks the grid model, the total and count labels, and the text read back from
 * the PDF that imprimir writes. The last tests rebuild the same lists with plain SQL, or run them
 * from a second connection, and require identical rows, so order and per-session results are
 * checked against an independent reference.
 */
#include "layouts/pdf_probe.h"
#include "reports/installment_fixture.h"
#include "reports/overdue_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

using Kind = OverdueReportWindow::Kind;

// Holds the fixture's holders and installments, with helpers that turn a window's grid or print
// into comparable strings.
class OverdueReportsTest : public InstallmentTest {
protected:
    // Sends the window's print to the pdfs sink and returns the text of every page of the newest
    // PDF, joined by newlines, so a test can search for titles and totals with plain or regex
    // matching.
    QString printed(ReportWindow& w)
    {
        w.setOutput(&pdfs);
        w.imprimir();
        return pdfPages(pdfs.last()).join(u'\n');
    }

    // Flattens each grid row of a per-holder window into "id:total:valor", with valor in SQL money
    // form; for holder 1 in April–May this gives "1:2:70.00", two open installments of 35.00.
    static QStringList idTotal(const ReportWindow& w)
    {
        QStringList out;
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, u"id") + u':' + rows.text(r, u"total") + u':'
                    + rows.money(r, u"valor").toSql();
        return out;
    }
};

} // namespace

// Each case sets a period and an optional city and collector, then checks the rows in grid order
// (holder name, then code, then installment), the total, the count label and the printed title and
// total. For the first case the total is 35+35+25+10+40+50 = 195: 1/4 is due 18/05, after today,
// holder 3's first installment falls before the period, and holder 4 is inactive.
TEST_F(OverdueReportsTest, InstallmentListsTakeDueTodayAsOverdueAndPeriodsInclusive)
{
    struct Case {
        Kind kind;
        QDate from, to;
        QString city, collector;
        QStringList rows;
        QString total;
        QString title;
    };
    // today is the clock's date, so a period of today alone checks both that the period ends are
    // inclusive and that an installment due today counts as overdue.
    const QDate may1(2024, 5, 1), may31(2024, 5, 31), today(2024, 5, 17);
    const Case cases[] = {
        // Yesterday and today are overdue, tomorrow not; the inactive holder is left out; the
        // two JOSÉ LIMA stay apart, each under its own code.
        { Kind::CurrentBooklet, may1, may31, {}, {},
            { u"1/2"_s, u"1/3"_s, u"5/1"_s, u"7/1"_s, u"2/1"_s, u"3/2"_s }, u"R$ 195,00"_s,
            u"RELATÓRIO DE ATRASADOS: 01/05/2024 A 31/05/2024"_s },
        { Kind::CurrentBooklet, today, today, {}, {}, { u"1/3"_s, u"7/1"_s }, u"R$ 45,00"_s,
            u"RELATÓRIO DE ATRASADOS: 17/05/2024 A 17/05/2024"_s },
        { Kind::CurrentBooklet, may1, may31, u"ARARAS"_s, u"JOÃO"_s, { u"5/1"_s }, u"R$ 25,00"_s,
            u"RELATÓRIO DE ATRASADOS: 01/05/2024 A 31/05/2024 - CIDADE: ARARAS - COBRADOR: JOÃO"_s },
        { Kind::CurrentBooklet, may1, may31, u"ARARAS"_s, {}, { u"1/2"_s, u"1/3"_s, u"5/1"_s }, u"R$ 95,00"_s,
            u"RELATÓRIO DE ATRASADOS: 01/05/2024 A 31/05/2024 - CIDADE: ARARAS"_s },
        { Kind::CurrentBooklet, may1, may31, {}, u"PEDRO"_s, { u"1/2"_s, u"1/3"_s, u"3/2"_s }, u"R$ 120,00"_s,
            u"RELATÓRIO DE ATRASADOS: 01/05/2024 A 31/05/2024 - COBRADOR: PEDRO"_s },
        { Kind::CurrentBooklet, may1, may31, u"SANT'ANA"_s, {}, { u"3/2"_s }, u"R$ 50,00"_s,
            u"RELATÓRIO DE ATRASADOS: 01/05/2024 A 31/05/2024 - CIDADE: SANT'ANA"_s },
        { Kind::UsedPlan, may1, may31, {}, {}, { u"5/1"_s }, u"R$ 25,00"_s,
            u"RELATÓRIO DE ATRASADOS - UTILIZARAM PLANO: 01/05/2024 A 31/05/2024"_s },
        // The pending booklets: the installment due in June is not late yet.
        { Kind::PendingBooklets, QDate(2023, 12, 1), QDate(2024, 6, 30), {}, {}, { u"5/1"_s, u"7/1"_s },
            u"R$ 30,00"_s, u"RELATÓRIO DE ATRASADOS - CARNÊS PENDENTES: 01/12/2023 A 30/06/2024"_s },
    };
    // A fresh window for each case, so no filter text or earlier result carries over between
    // cases.
    for (const Case& c : cases) {
        OverdueReportWindow w(session, c.kind);
        w.FormActivate();
        setPeriod(w.fromDate(), w.toDate(), c.from, c.to);
        // Empty edit text means no city filter, and the expected title then has no CIDADE part;
        // the same holds for the collector.
        w.cityList()->setEditText(c.city);
        w.collectorList()->setEditText(c.collector);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idParcela(w), c.rows) << c.title.toStdString();
        EXPECT_EQ(w.totalLabel()->text(), c.total) << c.title.toStdString();
        // The count label counts grid rows, so it must match the size of the expected list.
        EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados %1 registros"_s.arg(c.rows.size()));
        const QString text = printed(w);
        EXPECT_TRUE(text.contains(c.title)) << c.title.toStdString();
        // The pattern allows one or more spaces between the label and the escaped amount, so the
        // printed column spacing does not matter.
        EXPECT_TRUE(
            text.contains(QRegularExpression(u"TOTAL A RECEBER: +"_s + QRegularExpression::escape(c.total))))
            << c.title.toStdString();
    }
}

// Whatever an older installation wrote as the status, only paid (in any case) closes an
// installment; one without a status is in no list, as before.
TEST_F(OverdueReportsTest, EveryStatusButPaidIsOpen)
{
    // Gives holder 6 (ARARAS, PEDRO, otherwise without installments) four installments in both
    // tables, with statuses 'EM ABERTO', lower-case 'pendente', lower-case 'pago' and null; only
    // the first two may be listed.
    for (const char16_t* table : { u"boleto", u"boleto_atrasado" }) {
        conn().exec(QString(u"insert into "_s + QString::fromUtf16(table)
            + u" (id_cliente, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
              u"status_parcela_boleto) values (6, 1, 5, '2024-05-02', 'EM ABERTO'), "
              u"(6, 2, 5, '2024-05-03', 'pendente'), (6, 3, 5, '2024-05-04', 'pago'), "
              u"(6, 4, 5, '2024-05-06', null)"_s));
    }
    // ARARAS with PEDRO leaves holders 1, 4, 6 and 8. In boleto that gives 1/2 and 1/3 plus holder
    // 6's two open ones. boleto_atrasado holds nothing else for them, hence mid(2) for
    // PendingBooklets.
    for (const Kind kind : { Kind::CurrentBooklet, Kind::PendingBooklets }) {
        OverdueReportWindow w(session, kind);
        setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 31));
        w.cityList()->setEditText(u"ARARAS"_s);
        w.collectorList()->setEditText(u"PEDRO"_s);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idParcela(w),
            (QStringList { u"1/2"_s, u"1/3"_s, u"6/1"_s, u"6/2"_s })
                .mid(kind == Kind::CurrentBooklet ? 0 : 2));
    }
}

TEST_F(OverdueReportsTest, GridColumnsAndThePrintedHolderBlocks)
{
    // The used-plan grid has no id column, so columnOf returns -1.
    OverdueReportWindow plan(session, Kind::UsedPlan);
    EXPECT_EQ(plan.windowTitle(), u"Funeraria - ATRASADOS - UTILIZARAM PLANO"_s);
    EXPECT_EQ(plan.model()->columnOf(u"id"), -1);

    // A window built without a kind; its title carries no suffix.
    OverdueReportWindow w(session);
    EXPECT_EQ(w.windowTitle(), u"Funeraria - ATRASADOS"_s);
    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_TRUE(w.Consulta());
    // Row 0 is ANA SOUZA's 1/2, first by name. The grid pads the installment number to two digits,
    // writes money with no space after R$, and shows dates as dd/MM/yyyy.
    EXPECT_EQ(w.model()->displayText(0, w.model()->columnOf(u"parcela_boleto")), u"02"_s);
    EXPECT_EQ(w.model()->displayText(0, w.model()->columnOf(u"valor_parcela_boleto")), u"R$35,00"_s);
    EXPECT_EQ(w.model()->displayText(0, w.model()->columnOf(u"vencimento_parcela_boleto")), u"16/05/2024"_s);

    // Holders 1, 5, 7, 2 and 3 have overdue rows in May, so the print has five blocks, each headed
    // CONTRATO. The contract is the fixture's 2024/05 prefix plus the code padded to five digits,
    // so the two JOSÉ LIMA blocks differ.
    const QString text = printed(w);
    // One block per holder, the two JOSÉ LIMA each with their own code and city.
    EXPECT_EQ(text.count(u"CONTRATO"_s), 5);
    EXPECT_TRUE(text.contains(QRegularExpression(u"2024/05/00002 +2 +JOSÉ LIMA +JOÃO"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"2024/05/00003 +3 +JOSÉ LIMA +PEDRO"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"02 +R\\$35,00 +16/05/2024"_s)));
    // The printed overdue list has no payment column.
    EXPECT_FALSE(text.contains(u"PAGAMENTO"_s));
    EXPECT_TRUE(text.contains(u"Funeraria - ATRASADOS"_s));
}

// One row per holder with the count and sum of overdue boleto installments. Widening the period to
// April adds holder 3's first installment, so holder 3 has two for R$ 100,00. The grand total is
// 70+25+10+40+100 = 245.
TEST_F(OverdueReportsTest, TotalsPerHolderKeepHoldersOfTheSameNameApart)
{
    OverdueTotalsReportWindow w(session);
    w.FormActivate();
    // After FormActivate the city list offers TODAS first, the word the printed title shows when
    // no city is chosen.
    EXPECT_EQ(w.cityList()->itemText(0), u"TODAS"_s);
    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 4, 1), QDate(2024, 5, 31));
    ASSERT_TRUE(w.Consulta());
    EXPECT_EQ(idTotal(w),
        (QStringList { u"1:2:70.00"_s, u"5:1:25.00"_s, u"7:1:10.00"_s, u"2:1:40.00"_s, u"3:2:100.00"_s }));
    EXPECT_EQ(w.totalLabel()->text(), u"R$ 245,00"_s);
    QString text = printed(w);
    EXPECT_TRUE(text.contains(
        u"RELATÓRIO DE TOTAL DE PARCELAS ATRASADAS: 01/04/2024 A 31/05/2024 - CIDADE: TODAS"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"3 +JOSÉ LIMA +SANT'ANA +R\\$100,00 +2"_s)));

    // Choosing LIMEIRA on the same window and querying again keeps only holders 7 and 2, in name
    // order.
    w.cityList()->setCurrentText(u"LIMEIRA"_s);
    ASSERT_TRUE(w.Consulta());
    EXPECT_EQ(idTotal(w), (QStringList { u"7:1:10.00"_s, u"2:1:40.00"_s }));
    text = printed(w);
    EXPECT_TRUE(text.contains(u"- CIDADE: LIMEIRA"_s));
}

// A holder is listed only when its overdue count in the period equals the typed number. 2 gives
// holders 1 and 3 (70+100 = 170), 1 gives holders 5, 7 and 2 (25+10+40 = 75), and an empty field
// gives no rows and a zero total while Consulta still succeeds.
TEST_F(OverdueReportsTest, CountWindowListsHoldersWithExactlyTheNumberTyped)
{
    OverdueCountReportWindow w(session);
    w.FormActivate();
    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 4, 1), QDate(2024, 5, 31));
    struct Case {
        QString number;
        QStringList rows;
        QString total;
    };
    const Case cases[] = {
        { u"2"_s, { u"1:2:70.00"_s, u"3:2:100.00"_s }, u"R$ 170,00"_s },
        { u"1"_s, { u"5:1:25.00"_s, u"7:1:10.00"_s, u"2:1:40.00"_s }, u"R$ 75,00"_s },
        { u""_s, {}, u"R$ 0,00"_s },
    };
    for (const Case& c : cases) {
        w.countField()->setText(c.number);
        ASSERT_TRUE(w.Consulta());
        EXPECT_EQ(idTotal(w), c.rows) << c.number.toStdString();
        EXPECT_EQ(w.totalLabel()->text(), c.total);
    }
    w.countField()->setText(u"2"_s);
    ASSERT_TRUE(w.Consulta());
    // Row 1 is holder 3; the city column joins city and state with a slash.
    EXPECT_EQ(w.model()->displayText(1, w.model()->columnOf(u"cidade")), u"SANT'ANA/SP"_s);
    const QString text = printed(w);
    EXPECT_TRUE(text.contains(
        u"RELATÓRIO DE NÚMERO DE PARCELAS ATRASADAS: 01/04/2024 A 31/05/2024 - CIDADE: TODAS"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTAL A RECEBER: +R\\$ 170,00"_s)));

    // A period without overdue installments.
    setPeriod(w.fromDate(), w.toDate(), QDate(2020, 1, 1), QDate(2020, 1, 31));
    // No installment falls due in January 2020, so the count label reads zero and the total R$
    // 0,00.
    w.countField()->setText(u"1"_s);
    ASSERT_TRUE(w.Consulta());
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 0 registros"_s);
    EXPECT_EQ(w.totalLabel()->text(), u"R$ 0,00"_s);
}

// A click empties the field. Typing a letter keeps the digits already typed, drops the letter and
// raises exactly one warning, recorded by the fixture's dialogs.
TEST_F(OverdueReportsTest, CountFieldTakesOnlyNumbersAndAClickClearsIt)
{
    OverdueCountReportWindow w(session);
    w.countField()->setText(u"12"_s);
    QTest::mouseClick(w.countField(), Qt::LeftButton);
    EXPECT_EQ(w.countField()->text(), QString());
    QTest::keyClicks(w.countField(), u"3a"_s);
    EXPECT_EQ(w.countField()->text(), u"3"_s);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores numéricos!"_s);
}

// Two workstations listing at the same time each get their own holders.
TEST_F(OverdueReportsTest, TwoWorkstationsEachListTheirOwnCounts)
{
    // A second connection to the same database, in its own Session sharing the fixture's ini,
    // clock, dialogs and opener, plays the other workstation.
    std::unique_ptr<Connection> other = db().openAnother();
    Session otherSession { *other, ini, clock, dialogs, opener };
    OverdueCountReportWindow mine(session), theirs(otherSession);
    setPeriod(mine.fromDate(), mine.toDate(), QDate(2024, 4, 1), QDate(2024, 5, 31));
    setPeriod(theirs.fromDate(), theirs.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    mine.countField()->setText(u"2"_s);
    theirs.countField()->setText(u"2"_s);
    ASSERT_TRUE(mine.Consulta());
    ASSERT_TRUE(theirs.Consulta());
    // Running mine again after theirs checks that the other session's query leaves mine's result
    // alone. April–May gives holders 1 and 3 two rows each. May alone gives holder 3 only its
    // second installment, so theirs lists holder 1 only.
    ASSERT_TRUE(mine.Consulta());
    EXPECT_EQ(idTotal(mine), (QStringList { u"1:2:70.00"_s, u"3:2:100.00"_s }));
    EXPECT_EQ(idTotal(theirs), (QStringList { u"1:2:70.00"_s }));
}

// The listings read in their order (holders by name, each one's installments from the key by
// holder and status) give the rows, in the order, of the plain sorted statements they replaced:
// a third JOSÉ LIMA whose installments fall due in the reverse of their numbers, and a table
// with two open words, which is listed through the sort.
TEST_F(OverdueReportsTest, ListingsReadInOrderGiveTheRowsOfTheSortedStatements)
{
    // Holder 9 shares the name JOSÉ LIMA, so the order falls back to the code. Its boleto
    // installments fall due in the reverse of their numbers, one is paid, and its boleto_atrasado
    // rows are inserted out of number order.
    holder(9, u"JOSÉ LIMA", u"LIMEIRA", u"PEDRO");
    installment(u"boleto", 9, 1, u"15.00", QDate(2024, 5, 12));
    installment(u"boleto", 9, 2, u"16.00", QDate(2024, 5, 2));
    installment(u"boleto", 9, 3, u"17.00", QDate(2024, 5, 1), QDate(2024, 5, 1), u"PIX");
    installment(u"boleto_atrasado", 9, 2, u"18.00", QDate(2024, 2, 1));
    installment(u"boleto_atrasado", 9, 1, u"19.00", QDate(2024, 3, 1));
    const QDate from(2023, 12, 1), to(2024, 5, 31);
    // Reference listing in plain SQL with the same conditions: active holder, status not PAGO, due
    // no later than the clock's today and within the period. It is sorted by name, code and
    // installment number; extra appends one more condition.
    auto sorted = [&](const QString& table, const QString& extra) {
        const ResultSet rs
            = conn().query(QString(u"select clientes.id, t.parcela_boleto from clientes, "_s + table
                               + u" t where t.id_cliente = clientes.id and clientes.status = "
                                 u"'ATIVO' and t.status_parcela_boleto <> 'PAGO' and "
                                 u"t.vencimento_parcela_boleto <= ? and "
                                 u"t.vencimento_parcela_boleto between ? and ?"_s
                               + extra + u" order by clientes.titular, clientes.id, t.parcela_boleto"_s),
                { clock.today(), from, to });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + u'/' + rs.text(r, 1);
        return out;
    };
    auto listed = [&](Kind kind) {
        OverdueReportWindow w(session, kind);
        setPeriod(w.fromDate(), w.toDate(), from, to);
        EXPECT_TRUE(w.Consulta());
        return idParcela(w);
    };
    const QStringList current = sorted(u"boleto"_s, {});
    // 9/1 comes before 9/2 although it falls due later, so rows follow installment numbers, not
    // due dates; holder 3's first installment enters because the period starts in December.
    EXPECT_EQ(current.mid(0, 5), (QStringList { u"1/2"_s, u"1/3"_s, u"5/1"_s, u"7/1"_s, u"2/1"_s }));
    EXPECT_EQ(current.mid(5), (QStringList { u"3/1"_s, u"3/2"_s, u"9/1"_s, u"9/2"_s }));
    EXPECT_EQ(listed(Kind::CurrentBooklet), current);
    EXPECT_EQ(listed(Kind::UsedPlan), sorted(u"boleto"_s, u" and clientes.utilizou = 'SIM'"_s));
    EXPECT_EQ(listed(Kind::PendingBooklets), sorted(u"boleto_atrasado"_s, {}));
    // Gives boleto_atrasado a second open status next to PENDENTE. The window must still match the
    // reference, which takes every status but PAGO.
    conn().exec(u"update boleto_atrasado set status_parcela_boleto = 'EM ABERTO' where id_cliente = 9 "
                u"and parcela_boleto = 1"_s);
    EXPECT_EQ(listed(Kind::PendingBooklets), sorted(u"boleto_atrasado"_s, {}));

    // Per holder: the same figures and order as the totals grouped by code and sorted.
    const ResultSet rs
        = conn().query(u"select clientes.id, count(*), sum(valor_parcela_boleto) from clientes, "
                       u"boleto where boleto.id_cliente = clientes.id and clientes.status = "
                       u"'ATIVO' and status_parcela_boleto = 'PENDENTE' and "
                       u"vencimento_parcela_boleto <= ? and vencimento_parcela_boleto between ? "
                       u"and ? group by clientes.id order by clientes.titular, clientes.id"_s,
            { clock.today(), from, to });
    // The grouped reference counts only 'PENDENTE' boleto rows, per code, in name-then-code order.
    QStringList totals;
    for (int r = 0; r < rs.rowCount(); ++r)
        totals << rs.text(r, 0) + u':' + rs.text(r, 1) + u':' + rs.money(r, 2).toSql();
    // Holder 9's two open boleto installments, 15.00 and 16.00, sum to 31.00; it is last because
    // its code is the highest of the three JOSÉ LIMA.
    EXPECT_EQ(totals.last(), u"9:2:31.00"_s);
    OverdueTotalsReportWindow w(session);
    setPeriod(w.fromDate(), w.toDate(), from, to);
    ASSERT_TRUE(w.Consulta());
    EXPECT_EQ(idTotal(w), totals);
    OverdueCountReportWindow count(session);
    setPeriod(count.fromDate(), count.toDate(), from, to);
    count.countField()->setText(u"2"_s);
    ASSERT_TRUE(count.Consulta());
    // With 2 typed, the count window must give exactly the reference rows whose count is 2:
    // holders 1, 3 and 9, in the same order.
    EXPECT_EQ(idTotal(count), totals.filter(QRegularExpression(u"^\\d+:2:"_s)));
}
