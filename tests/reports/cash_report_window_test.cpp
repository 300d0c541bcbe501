#include "layouts/pdf_probe.h"
#include "reports/cash_report_window.h"
#include "reports/report_fixture.h"
#include "ui/date_edit.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class CashReportTest : public ReportTest {
protected:
    // Inserts a caixa row whose cod_titular is ten times the id, dated three days before the
    // payment date. Parcela 0 stands for a fee and gets DINHEIRO; any other number gets À VISTA.
    void entry(qint64 id, const QString& titular, int parcela, const QString& cobrador, const char* valor,
        const QDate& paid)
    {
        conn().exec(u"insert into caixa values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            { id, id * 10, titular, parcela, cobrador, *Money::fromSql(QString::fromLatin1(valor)),
                paid.addDays(-3), paid, parcela ? u"À VISTA"_s : u"DINHEIRO"_s });
    }

    QStringList names(const CashReportWindow& w)
    {
        QStringList out;
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, u"titular");
        return out;
    }
};

TEST_F(CashReportTest, StartsOnTheEntryBeforeTheNumberOfNamesReadAndKeepsTheChoice)
{
    {
        // With no holders the list has a single entry and nothing is selected.
        CashReportWindow window(session); // no active holder: nothing chosen
        window.FormActivate();
        EXPECT_EQ(window.collectorList()->count(), 1);
        EXPECT_EQ(window.collectorList()->currentIndex(), -1);
    }
    addHolder({ 1, u"A"_s, u"X"_s, u"ATIVO"_s, u"NÃO"_s, u"PEDRO"_s });
    addHolder({ 2, u"B"_s, u"X"_s, u"ATIVO"_s, u"NÃO"_s, u"JOAO"_s });
    // Holder 3 is inactive, so its collector stays out of the list.
    addHolder({ 3, u"C"_s, u"X"_s, u"INATIVO"_s, u"NÃO"_s, u"ZECA"_s });
    {
        CashReportWindow window(session);
        window.FormActivate();
        EXPECT_EQ(window.windowTitle(), u"Funeraria - RELATÓRIO DE CAIXA"_s);
        EXPECT_EQ(window.collectorList()->count(), 3); // JOAO, PEDRO, TODOS
        EXPECT_EQ(window.collectorList()->currentText(), u"PEDRO"_s); // two names read
        window.collectorList()->setCurrentIndex(0);
        window.FormActivate(); // back from a preview: the choice stays
        EXPECT_EQ(window.collectorList()->currentText(), u"JOAO"_s);
    }
    addHolder({ 4, u"D"_s, u"X"_s, u"ATIVO"_s, u"NÃO"_s, u" "_s });
    CashReportWindow window(session);
    window.FormActivate();
    EXPECT_EQ(window.collectorList()->currentText(), u"TODOS"_s); // a blank name among the three
    // With no entry selected, Consulta refuses and asks for a choice.
    window.collectorList()->setCurrentIndex(-1);
    EXPECT_FALSE(window.Consulta());
    EXPECT_EQ(dialogs.last().text, u"Selecione o Cobrador ou a opção TODOS."_s);
}

TEST_F(CashReportTest, ListsTheDaysAndCollectorAskedForAndPrintsThem)
{
    addHolder({ 1, u"A"_s, u"X"_s, u"ATIVO"_s, u"NÃO"_s, u"PEDRO"_s });
    const QDate day(2025, 3, 1);
    entry(1, u"ANA"_s, 3, u"PEDRO"_s, "35.00", day);
    // A fee is listed under PEDRO because the seller's name matches the collector.
    entry(2, u"BIA"_s, 0, u"PEDRO"_s, "50.00", day); // fee sold by a seller named as the collector
    entry(3, u"CAIO"_s, 0, u"MARTA"_s, "50.00", day); // fee of another seller
    entry(4, u"DAVI"_s, 7, u"JOAO"_s, "40.00", day);
    entry(5, u"EVA"_s, 4, u"PEDRO"_s, "35.00", day.addDays(-1));
    entry(6, u"FABIO"_s, 4, u"PEDRO"_s, "35.00", day.addDays(1));

    CashReportWindow window(session);
    window.setOutput(&pdfs);
    window.FormActivate();
    window.startDate()->setDate(day);
    window.endDate()->setDate(day);
    struct {
        QString collector;
        QStringList names;
        QString total;
    } cases[] = {
        { u"TODOS"_s, { u"ANA"_s, u"BIA"_s, u"CAIO"_s, u"DAVI"_s }, u"R$ 175,00"_s },
        { u"PEDRO"_s, { u"ANA"_s, u"BIA"_s }, u"R$ 85,00"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collector.toStdString());
        window.collectorList()->setCurrentText(c.collector);
        ASSERT_TRUE(window.Consulta());
        EXPECT_EQ(names(window), c.names);
        EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados %1 registros"_s.arg(c.names.size()));
        EXPECT_EQ(window.totalLabel()->text(), c.total);
    }
    // Widening the range by a day brings in the entry dated the day after, which is listed first.
    window.endDate()->setDate(day.addDays(1));
    window.collectorList()->setCurrentText(u"TODOS"_s);
    ASSERT_TRUE(window.Consulta());
    EXPECT_EQ(names(window).first(), u"FABIO"_s); // newest payment first

    window.imprimir();
    ASSERT_EQ(pdfs.written().size(), 1);
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"RELATÓRIO DE CAIXA: 01/03/2025 A 02/03/2025 - COBRADOR: TODOS"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"COBRADOR/VENDEDOR"_s));
    EXPECT_TRUE(text.contains(u"TOTAL RECEBIDO:"_s));
    // The printed total now adds that entry: 175 + 35 = 210.
    EXPECT_TRUE(text.contains(u"R$ 210,00"_s));
    // Row amounts are printed without a space after R$.
    EXPECT_TRUE(text.contains(u"R$50,00"_s));
}

// Entries of the same day, name and number are listed in the order they were entered, whatever the
// order the server happens to read them in.
TEST_F(CashReportTest, EntriesAlikeInDayNameAndNumberKeepTheirOrderOfEntry)
{
    addHolder({ 1, u"A"_s, u"X"_s, u"ATIVO"_s, u"NÃO"_s, u"PEDRO"_s });
    const QDate day(2025, 3, 1);
    entry(9, u"ANA"_s, 3, u"PEDRO"_s, "36.00", day);
    entry(7, u"ANA"_s, 3, u"PEDRO"_s, "35.00", day);
    entry(8, u"ANA"_s, 3, u"PEDRO"_s, "37.00", day);
    entry(6, u"ANA"_s, 2, u"PEDRO"_s, "35.00", day);
    entry(5, u"ANA"_s, 3, u"PEDRO"_s, "35.00", day.addDays(-1));
    CashReportWindow window(session);
    window.FormActivate();
    window.startDate()->setDate(day.addDays(-1));
    window.endDate()->setDate(day);
    window.collectorList()->setCurrentText(u"TODOS"_s);
    ASSERT_TRUE(window.Consulta());
    QStringList codes;
    const ResultSet& rows = window.model()->result();
    for (int r = 0; r < rows.rowCount(); ++r)
        codes << rows.text(r, u"cod_titular");
    // The later day comes first and, within it, number 2 precedes number 3. The three alike follow
    // ids 7, 8 and 9 although they were inserted as 9, 7 and 8, and the earlier day comes last.
    EXPECT_EQ(codes, (QStringList { u"60"_s, u"70"_s, u"80"_s, u"90"_s, u"50"_s }));
}

} // namespace
