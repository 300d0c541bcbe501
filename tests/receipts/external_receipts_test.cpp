/*
 * Tests the external receipts window, which records a gross amount, commission, expenses and
 * tickets per collector, city and date. It also lists receipts by period, collector and city with
 * totals, deletes them and prints the list as a PDF. Four holders supply the collectors and the
 * cities of their active holders, around the fixed day 17/05/2024. Rows are either typed through
 * fill and saved by gravar, or written directly by store through insertExternalReceipt when a test
 * only needs rows to list. The totals line has five texts: gross, commission, expenses, ticket
 * count padded to three digits, and net.
 */
#include "layouts/pdf_probe.h"
#include "layouts/report_output.h"
#include "receipts/external_receipts.h"
#include "receipts/external_receipts_window.h"
#include "support/session_test.h"
#include "ui/date_edit.h"
#include "ui/result_table_model.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Readable in a failure message.
std::string str(const QStringList& list)
{
    // Joins with " | " so that a gtest mismatch prints both lists on one readable line.
    return list.join(u" | "_s).toStdString();
}
std::string str(const QString& text)
{
    return text.toStdString();
}

// Collectors and cities around a fixed today (17/05/2024):
//  PEDRO: active holders in ARARAS and LIMEIRA, an inactive one in RIO CLARO
//  JOÃO:  an active holder in SANT'ANA
class ExternalReceiptsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        holder(1, u"ARARAS"_s, u"PEDRO"_s, u"ATIVO"_s);
        holder(2, u"LIMEIRA"_s, u"PEDRO"_s, u"ATIVO"_s);
        holder(3, u"RIO CLARO"_s, u"PEDRO"_s, u"INATIVO"_s);
        holder(4, u"SANT'ANA"_s, u"JOÃO"_s, u"ATIVO"_s);
    }

    // Holder names are "TITULAR " plus the id. City, collector and status are what the window
    // reads; an inactive status keeps the city off the list.
    void holder(qint64 id, const QString& city, const QString& collector, const QString& status)
    {
        conn().exec(u"insert into clientes (id, titular, cidade, cobrador, status) values (?, ?, ?, ?, ?)"_s,
            { id, QString(u"TITULAR "_s + QString::number(id)), city, collector, status });
    }

    // What the operator types in the entry group.
    struct Entry {
        QString cobrador, cidade, bruto, comissao, despesas, tickets, desc;
    };
    static void fill(ExternalReceiptsWindow& w, const Entry& e)
    {
        // The collector is set before the city because the city list follows the collector. An
        // empty name finds no item and sets index -1, which clears the selection, so each call
        // fully replaces the previous entry.
        w.collectorList()->setCurrentIndex(w.collectorList()->findText(e.cobrador));
        w.cityList()->setCurrentIndex(w.cityList()->findText(e.cidade));
        w.grossField()->setText(e.bruto);
        w.commissionField()->setText(e.comissao);
        w.expensesField()->setText(e.despesas);
        w.ticketsField()->setText(e.tickets);
        w.descriptionField()->setText(e.desc);
    }

    static qint64 store(const QDate& day, const QString& collector, const QString& city, const char* gross,
        const char* commission, const char* expenses, qint64 tickets)
    {
        // fromSql returns an optional that is dereferenced for gross and commission. A null
        // expenses pointer stores no expenses, which reads back as NULL, and the empty braces
        // leave the description empty.
        ExternalReceipt r { day, collector, city, *Money::fromSql(QString::fromLatin1(gross)),
            *Money::fromSql(QString::fromLatin1(commission)),
            expenses ? Money::fromSql(QString::fromLatin1(expenses)) : std::nullopt, {}, tickets };
        return insertExternalReceipt(conn(), r);
    }

    static QStringList codes(const ExternalReceiptsWindow& w)
    {
        QStringList out;
        // Rows come in the model's order, which the tests expect to be descending Codigo.
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, u"Codigo");
        return out;
    }
};

TEST_F(ExternalReceiptsTest, OpensOnTheMonthWithTheCollectorsAndTheirActiveCities)
{
    ExternalReceiptsWindow w(session);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - RECEBIMENTOS EXTERNOS"_s);
    EXPECT_EQ(w.fromDate()->text(), u"01/05/2024"_s);
    EXPECT_EQ(w.toDate()->text(), u"31/05/2024"_s);
    EXPECT_EQ(w.dateField()->text(), u"17/05/2024"_s);
    EXPECT_EQ(w.collectorList()->count(), 2);
    EXPECT_EQ(w.collectorList()->currentIndex(), -1);
    EXPECT_EQ(w.queryCollectorList()->currentText(), u"TODOS"_s);
    EXPECT_EQ(w.queryCityList()->currentText(), u"TODAS"_s);
    EXPECT_EQ(
        w.totalTexts(), (QStringList { u"R$ 0,00"_s, u"R$ 0,00"_s, u"R$ 0,00"_s, u"000"_s, u"R$ 0,00"_s }));

    w.collectorList()->setCurrentIndex(w.collectorList()->findText(u"PEDRO"_s));
    QStringList cities;
    for (int i = 0; i < w.cityList()->count(); ++i)
        cities << w.cityList()->itemText(i);
    EXPECT_EQ(cities, (QStringList { u"ARARAS"_s, u"LIMEIRA"_s })); // not the inactive holder's city
}

TEST_F(ExternalReceiptsTest, SavingStoresExactAmountsUnderTheNextCodeAndLogsIt)
{
    ExternalReceiptsWindow w(session);
    // Net is gross minus commission minus expenses: 1000 - 150 - 50 = 800, the amount that is
    // logged. The trailing space of "GASOLINA " is stored trimmed.
    fill(w, { u"PEDRO"_s, u"ARARAS"_s, u"1000"_s, u"150"_s, u"50"_s, u"12"_s, u"GASOLINA "_s });
    dialogs.answer(true);
    ASSERT_TRUE(w.gravar());
    EXPECT_EQ(dialogs.last().caption, u"Confirmar salvamento"_s);
    EXPECT_EQ(dialogs.last().text, u"Deseja gravar novo recebimento?"_s);
    EXPECT_EQ(str(logTexts().last()), str(u"INSERIU RECEBIMENTO - PEDRO - 17/05/2024 - R$ 800,00"_s));

    // Amounts a binary fraction cannot hold still come out exact; no expenses leaves them empty.
    fill(w, { u"JOÃO"_s, u"SANT'ANA"_s, u"0,3"_s, u"0,1"_s, {}, u"1"_s, {} });
    dialogs.answer(true);
    ASSERT_TRUE(w.gravar());

    const ResultSet rows
        = conn().query(u"select Codigo, Data, Cobrador, ValorBruto, Comissao, ValorComissao, "
                       u"Despesas, DescDespesa, Ticket, ValorLiquido, Cidade from externo "
                       u"order by Codigo"_s);
    ASSERT_EQ(rows.rowCount(), 2);
    QStringList stored;
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << (rows.isNull(r, c) ? u"NULL"_s : rows.text(r, c));
        stored << cells.join(u'|');
    }
    // Amounts are stored with two decimals and a point, while the window shows them with a comma.
    EXPECT_EQ(str(stored),
        str(QStringList { u"1|2024-05-17|PEDRO|1000.00|150.00|1500.00|50.00|GASOLINA|12|800.00|ARARAS"_s,
            u"2|2024-05-17|JOÃO|0.30|0.10|0.00|NULL||1|0.20|SANT'ANA"_s }));
    // The new receipt is the current row; the entry is empty again.
    EXPECT_EQ(codes(w), (QStringList { u"2"_s, u"1"_s }));
    EXPECT_EQ(w.grid()->currentIndex().row(), 0);
    EXPECT_TRUE(w.grossField()->text().isEmpty());
    EXPECT_EQ(w.collectorList()->currentIndex(), -1);
    // The totals add both rows: 1000,30 gross, 150,10 commission, 50,00 expenses, 12 + 1 = 13
    // tickets and 800,20 net.
    EXPECT_EQ(str(w.totalTexts()),
        str(QStringList { u"R$ 1.000,30"_s, u"R$ 150,10"_s, u"R$ 50,00"_s, u"013"_s, u"R$ 800,20"_s }));
}

TEST_F(ExternalReceiptsTest, RefusesMissingFieldsInOrderAndNoWritesNothing)
{
    struct Case {
        Entry entry;
        QString message;
        // Exactly one of field and list is set per case: field for the amount and ticket line
        // edits, list for the collector and city combo boxes.
        QLineEdit* (ExternalReceiptsWindow::*field)() const;
        QComboBox* (ExternalReceiptsWindow::*list)() const;
    };
    const Case cases[] = {
        { { {}, {}, u"1"_s, u"1"_s, {}, u"1"_s, {} }, u"O campo \"Cobrador\" é obrigatório!"_s, nullptr,
            &ExternalReceiptsWindow::collectorList },
        { { u"PEDRO"_s, {}, u"1"_s, u"1"_s, {}, u"1"_s, {} }, u"O campo \"Cidade\" é obrigatório!"_s, nullptr,
            &ExternalReceiptsWindow::cityList },
        { { u"PEDRO"_s, u"ARARAS"_s, {}, u"1"_s, {}, u"1"_s, {} },
            u"O campo \"Valor Bruto\" é obrigatório!"_s, &ExternalReceiptsWindow::grossField, nullptr },
        { { u"PEDRO"_s, u"ARARAS"_s, u"1"_s, {}, {}, u"1"_s, {} }, u"O campo \"Comissão\" é obrigatório!"_s,
            &ExternalReceiptsWindow::commissionField, nullptr },
        { { u"PEDRO"_s, u"ARARAS"_s, u"1"_s, u"1"_s, u"5"_s, {}, {} },
            u"O campo \"Tickets\" é obrigatório!"_s, &ExternalReceiptsWindow::ticketsField, nullptr },
    };
    ExternalReceiptsWindow w(session);
    showActive(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        fill(w, c.entry);
        EXPECT_FALSE(w.gravar());
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text, c.message);
        // The conditional needs one pointer type, hence the cast of the line edit to QWidget.
        // Focus is expected on the field that the message names.
        QWidget* expected = c.field ? static_cast<QWidget*>((w.*c.field)()) : (w.*c.list)();
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }

    fill(w, { u"PEDRO"_s, u"ARARAS"_s, u"100"_s, u"10"_s, {}, u"3"_s, {} });
    dialogs.clear();
    // Declining the save confirmation writes and logs nothing, yet the entry fields are still
    // emptied.
    dialogs.answer(false);
    EXPECT_FALSE(w.gravar());
    EXPECT_TRUE(conn().query(u"select * from externo"_s).isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(w.grossField()->text().isEmpty());
    EXPECT_TRUE(w.ticketsField()->text().isEmpty());
}

TEST_F(ExternalReceiptsTest, ListsAndTotalsByPeriodCollectorAndCityAndPrintsThem)
{
    // Codes follow insertion order, 1 to 5. Receipts 4 and 5 fall outside May, the default period,
    // so they never appear.
    store(QDate(2024, 5, 2), u"PEDRO"_s, u"ARARAS"_s, "1000.00", "100.00", "50.00", 10); // 1
    store(QDate(2024, 5, 10), u"PEDRO"_s, u"LIMEIRA"_s, "500.00", "50.00", nullptr, 4); // 2
    store(QDate(2024, 5, 10), u"JOÃO"_s, u"SANT'ANA"_s, "300.00", "30.00", "20.00", 3); // 3
    store(QDate(2024, 4, 30), u"PEDRO"_s, u"ARARAS"_s, "700.00", "70.00", nullptr, 7); // 4, before the month
    store(QDate(2024, 6, 1), u"JOÃO"_s, u"SANT'ANA"_s, "800.00", "80.00", nullptr, 8); // 5, after it

    struct Case {
        QString cobrador, cidade;
        QStringList codes;
        QStringList totals;
    };
    const Case cases[] = {
        { u"TODOS"_s, u"TODAS"_s, { u"3"_s, u"2"_s, u"1"_s },
            { u"R$ 1.800,00"_s, u"R$ 180,00"_s, u"R$ 70,00"_s, u"017"_s, u"R$ 1.550,00"_s } },
        { u"PEDRO"_s, u"TODAS"_s, { u"2"_s, u"1"_s },
            { u"R$ 1.500,00"_s, u"R$ 150,00"_s, u"R$ 50,00"_s, u"014"_s, u"R$ 1.300,00"_s } },
        { u"PEDRO"_s, u"LIMEIRA"_s, { u"2"_s },
            { u"R$ 500,00"_s, u"R$ 50,00"_s, u"R$ 0,00"_s, u"004"_s, u"R$ 450,00"_s } },
        { u"TODOS"_s, u"SANT'ANA"_s, { u"3"_s },
            { u"R$ 300,00"_s, u"R$ 30,00"_s, u"R$ 20,00"_s, u"003"_s, u"R$ 250,00"_s } },
    };
    ExternalReceiptsWindow w(session);
    EXPECT_EQ(w.queryCollectorList()->count(), 3); // TODOS, JOÃO, PEDRO
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.cobrador + u' ' + c.cidade).toStdString());
        w.queryCollectorList()->setCurrentText(c.cobrador);
        w.queryCityList()->setCurrentText(c.cidade);
        ASSERT_TRUE(w.Carrega());
        EXPECT_EQ(str(codes(w)), str(c.codes));
        EXPECT_EQ(str(w.totalTexts()), str(c.totals));
    }

    QTemporaryDir pdfDir;
    PdfFileOutput pdfs(pdfDir.path());
    w.setOutput(&pdfs);
    // imprimir writes a PDF into the temporary directory through the output set above. The page
    // text is read back and searched for the filter header, the totals, today's long-form date and
    // the page count.
    w.imprimir();
    const QString page = pdfPages(pdfs.last()).join(u'\n');
    for (const QString& expected : { u"RECEBIMENTOS EXTERNOS"_s,
             u"COBRADOR: TODOS - CIDADE: SANT'ANA - PERÍORO: 01/05/2024 A 31/05/2024"_s, u"BALANÇO"_s,
             u"R$ 300,00"_s, u"R$ 250,00"_s, u"sexta-feira, 17 de maio de 2024"_s, u"1 de 1"_s })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    // 842 by 595 points is wider than tall, so the report page is landscape.
    EXPECT_TRUE(pdfPageSize(pdfs.last()).startsWith(u"842 x 595"_s)) << str(pdfPageSize(pdfs.last()));
}

TEST_F(ExternalReceiptsTest, DeletesAfterConfirmationAndReportsARowGoneElsewhere)
{
    store(QDate(2024, 5, 2), u"PEDRO"_s, u"ARARAS"_s, "1000.00", "150.00", "49.50", 10);
    store(QDate(2024, 5, 3), u"JOÃO"_s, u"SANT'ANA"_s, "300.00", "30.00", nullptr, 3);
    ExternalReceiptsWindow w(session);
    // The list is newest first, so row 1 is code 1, PEDRO's receipt.
    ASSERT_EQ(codes(w), (QStringList { u"2"_s, u"1"_s }));
    w.grid()->selectRow(1);

    dialogs.answer(false);
    EXPECT_FALSE(w.excluir());
    EXPECT_EQ(dialogs.last().caption, u"Confirmar exclusão"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Você está prestes a excluir o item \"PEDRO\" - \"800,5\". Deseja realmente continuar?"_s);
    EXPECT_EQ(conn().query(u"select count(*) from externo"_s).integer(0, 0), 2);

    dialogs.answer(true);
    EXPECT_TRUE(w.excluir());
    EXPECT_EQ(codes(w), QStringList { u"2"_s });

    // Another workstation deletes the listed row first.
    conn().exec(u"delete from externo"_s);
    dialogs.clear();
    dialogs.answer(true);
    EXPECT_FALSE(w.excluir());
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(dialogs.last().text.contains(u"excluído em outra estação"_s));
    EXPECT_TRUE(codes(w).isEmpty());

    dialogs.clear();
    // With no row listed, excluir refuses before asking for confirmation.
    EXPECT_FALSE(w.excluir());
    EXPECT_EQ(dialogs.last().text, u"Não existe registro para exclusão."_s);
    EXPECT_TRUE(logTexts().isEmpty());
}

} // namespace
