/*
 * Tests three route reports: holders by collector, holders by seller within a contract period, and
 * booklets of the year. The fixture inserts holders and then updates each row with a seller, a due
 * day and a route code R plus the id. Some tests also add installments. The helpers read a result
 * column, a combo box's items, the last dialog and the text of a print. Each test activates a
 * window, shows what Consulta refuses without a required choice, then queries and prints, and the
 * print applies filters set after the query.
 */
#include "layouts/pdf_probe.h"
#include "reports/holder_route_windows.h"
#include "reports/report_fixture.h"
#include "ui/date_edit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Five holders of two collectors and two sellers, two of them called ANA; "today" is 17/05/2024.
class HolderRouteTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        add({ 1, u"CARLOS"_s, u"ARARAS"_s, u"ATIVO"_s, u"SIM"_s, u"PEDRO"_s, {}, QDate(2024, 1, 10) },
            u"JOAO"_s, u"10"_s);
        add({ 2, u"ANA"_s, u"SANT'ANA"_s, u"ATIVO"_s, u"NÃO"_s, u"PEDRO"_s, {}, QDate(2024, 3, 5) },
            u"JOAO"_s, u"05"_s);
        add({ 3, u"BRUNO"_s, u"ARARAS"_s, u"INATIVO"_s, u"NÃO"_s, u"PEDRO"_s, {}, QDate(2024, 2, 1) },
            u"JOAO"_s, u"15"_s);
        add({ 4, u"DORA"_s, u"LIMEIRA"_s, u"ATIVO"_s, u"NÃO"_s, u"LUIS"_s, {}, QDate(2023, 12, 20) },
            u"ZECA"_s, u"20"_s);
        add({ 5, u"ANA"_s, u"LIMEIRA"_s, u"ATIVO"_s, u"NÃO"_s, u"LUIS"_s, {}, QDate(2024, 4, 1) }, u"JOAO"_s,
            u"25"_s);
    }

    // Forces every holder's installment value to 35.00 and inserts the holder. It then writes the
    // seller, due day and route code with a parameterised update by id.
    void add(Holder h, const QString& vendedor, const QString& vencimento)
    {
        h.valorparcela = u"35.00"_s;
        addHolder(h);
        conn().exec(u"update clientes set vendedor = ?, vencimento = ?, codrota = ? where id = ?"_s,
            { vendedor, vencimento, QString(u"R"_s + QString::number(h.id)), h.id });
    }

    // Every installment is worth 35, and its status is stored as given, PAGO or PENDENTE.
    void addInstallment(qint64 holder, int parcela, QDate due, const QString& status)
    {
        conn().exec(u"insert into boleto (id_cliente, parcela_boleto, valor_parcela_boleto, "
                    u"vencimento_parcela_boleto, status_parcela_boleto) values (?, ?, 35, ?, ?)"_s,
            { holder, parcela, due, status });
    }

    static QStringList column(const ReportWindow& w, QStringView field)
    {
        QStringList out;
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, field);
        return out;
    }

    static QStringList items(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    QString lastMessage() const
    {
        // Joins caption and text as "caption: text", or returns empty when no dialog was shown.
        return dialogs.empty() ? QString() : dialogs.last().caption + u": "_s + dialogs.last().text;
    }

    QString printed(ReportWindow& window)
    {
        window.setOutput(&pdfs);
        window.imprimir();
        // An empty string stands for no PDF written.
        return pdfs.written().isEmpty() ? QString() : pdfPages(pdfs.last()).join(u'\n');
    }
};

} // namespace

TEST_F(HolderRouteTest, CollectorListNeedsACollectorAndListsOnlyItsActiveHolders)
{
    CollectorHoldersReportWindow window(session);
    window.FormActivate();
    EXPECT_EQ(window.windowTitle(), u"Funeraria - TITULARES DO COBRADOR"_s);
    EXPECT_EQ(items(window.collectorList()), (QStringList { u"LUIS"_s, u"PEDRO"_s }));

    // Without a collector Consulta refuses, and the count keeps its initial text.
    EXPECT_FALSE(window.Consulta());
    EXPECT_EQ(lastMessage(), u"Atenção: É necessário selecionar o cobrador."_s);
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados..."_s);

    window.collectorList()->setEditText(u"PEDRO"_s);
    ASSERT_TRUE(window.Consulta());
    // The rows are in name order.
    EXPECT_EQ(column(window, u"titular"), (QStringList { u"ANA"_s, u"CARLOS"_s })) << "BRUNO is inactive";
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados 2 registros"_s);

    // The city is set after the query; the print applies it, so CARLOS of ARARAS is absent from
    // the PDF.
    window.cityList()->setEditText(u"SANT'ANA"_s);
    const QString text = printed(window);
    EXPECT_TRUE(text.contains(u"TITULARES DO COBRADOR - COBRADOR: PEDRO - CIDADE: SANT'ANA"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"TITULAR +CIDADE +VENCIMENTO +COBRADOR"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"ANA +SANT'ANA +05 +PEDRO"_s)));
    // Captions over values, as the report names them.
    EXPECT_TRUE(text.contains(QRegularExpression(u"ENDEREÇO +N° +BAIRRO\n"_s))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"RUA DAS FLORES +12\\b"_s)));
    EXPECT_FALSE(text.contains(QRegularExpression(u"(ENDEREÇO|N°|BAIRRO):"_s)));
    EXPECT_FALSE(text.contains(u"CARLOS"_s));
    EXPECT_TRUE(text.contains(u"Funeraria - TITULARES DO COBRADOR"_s));
}

TEST_F(HolderRouteTest, SellerListTakesTheContractPeriodAndNeedsASeller)
{
    SellerHoldersReportWindow window(session);
    window.FormActivate();
    // JOAO and ZECA are the sellers written by add's update.
    EXPECT_EQ(items(window.sellerList()), (QStringList { u"JOAO"_s, u"ZECA"_s }));
    EXPECT_FALSE(window.Consulta());
    EXPECT_EQ(lastMessage(), u"Atenção: É necessário selecionar o vendedor."_s);

    // The period filters on the contract date: ANA of LIMEIRA, dated 01/04/2024, falls after
    // 31/03.
    window.fromDate()->setDate(QDate(2024, 1, 1));
    window.toDate()->setDate(QDate(2024, 3, 31));
    window.sellerList()->setEditText(u"JOAO"_s);
    ASSERT_TRUE(window.Consulta());
    // ANA of LIMEIRA signed in April; BRUNO is inactive.
    EXPECT_EQ(column(window, u"titular"), (QStringList { u"ANA"_s, u"CARLOS"_s }));
    // SANT'ANA comes first because ANA sorts before CARLOS.
    EXPECT_EQ(column(window, u"cidade"), (QStringList { u"SANT'ANA"_s, u"ARARAS"_s }));

    const QString text = printed(window);
    EXPECT_TRUE(text.contains(u"TITULARES DO VENDEDOR - VENDEDOR: JOAO"_s));
    // This window's print title has no city part.
    EXPECT_FALSE(text.contains(u"CIDADE: "_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"CARLOS +ARARAS +10/01/2024 +JOAO"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"ENDEREÇO +N° +BAIRRO +CÓDIGO DE ROTA\n"_s)))
        << text.toStdString();
    // CARLOS's route code R1 closes its line.
    EXPECT_TRUE(text.contains(QRegularExpression(u" R1\n"_s)));
}

TEST_F(HolderRouteTest, BookletsOfTheYearListEachActiveHolderWithAnOpenInstallmentOnce)
{
    // Holder 1 has two open installments in 2024 and one in 2025 yet is listed once. Holder 2 has
    // an open one in December, holder 5 has one in August, holder 3 is inactive and holder 4 has
    // only paid ones.
    addInstallment(1, 1, QDate(2024, 6, 10), u"PENDENTE"_s);
    addInstallment(1, 2, QDate(2024, 7, 10), u"PENDENTE"_s);
    addInstallment(1, 3, QDate(2025, 1, 10), u"PENDENTE"_s);
    addInstallment(2, 1, QDate(2024, 3, 5), u"PAGO"_s);
    addInstallment(2, 2, QDate(2024, 12, 5), u"PENDENTE"_s);
    addInstallment(3, 1, QDate(2024, 6, 15), u"PENDENTE"_s); // inactive
    addInstallment(4, 1, QDate(2024, 2, 20), u"PAGO"_s); // paid only
    addInstallment(5, 1, QDate(2024, 8, 25), u"PENDENTE"_s);

    BookletsByYearReportWindow window(session);
    window.FormActivate();
    EXPECT_EQ(window.windowTitle(), u"Funeraria - TOTAL DE CARNÊS GERADOS POR ANO"_s);
    // The year defaults to the fixture's current year.
    EXPECT_EQ(window.yearField()->text(), u"2024"_s);
    EXPECT_EQ(items(window.collectorList()), (QStringList { u"TODOS"_s, u"LUIS"_s, u"PEDRO"_s }));
    EXPECT_EQ(
        items(window.cityList()), (QStringList { u"TODAS"_s, u"ARARAS"_s, u"LIMEIRA"_s, u"SANT'ANA"_s }));

    ASSERT_TRUE(window.Consulta());
    EXPECT_FALSE(window.statementText().contains(u"cobrador ="_s));
    EXPECT_FALSE(window.statementText().contains(u"cidade ="_s));
    // Both holders called ANA keep their own line (by name, then collector).
    EXPECT_EQ(column(window, u"id"), (QStringList { u"5"_s, u"2"_s, u"1"_s }));
    QString text = printed(window);
    EXPECT_TRUE(text.contains(u"RELATÓRIO DE CARNÊS GERADOS: ANO: 2024 - COBRADOR: TODOS - CIDADE: TODAS"_s));
    // The bracketed count is the three listed holders, zero-padded to four digits.
    EXPECT_TRUE(
        text.contains(u"TOTAL DE TITULARES ATIVOS COM PARCELAS ATIVAS - ANO: 2024 - COBRADOR: TODOS - "
                      u"CIDADE: TODAS: [0003]"_s));
    EXPECT_FALSE(text.contains(u"Abaixo assino"_s));

    // A collector narrows the cities to his and brings the signature.
    window.collectorList()->setCurrentText(u"LUIS"_s);
    // Choosing LUIS reloads the cities with only his: LIMEIRA, after TODAS.
    EXPECT_EQ(items(window.cityList()), (QStringList { u"TODAS"_s, u"LIMEIRA"_s }));
    window.yearField()->setText(u"2025"_s);
    // Holder 1's 2025 installment is on PEDRO's route, so LUIS finds nothing in 2025.
    ASSERT_TRUE(window.Consulta());
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados 0 registros"_s);
    window.yearField()->setText(u"2024"_s);
    // This print, taken after setting 2024 back and without a Consulta, counts only holder 5.
    text = printed(window);
    EXPECT_TRUE(text.contains(u"[0001]"_s));
    EXPECT_TRUE(text.contains(
        u"Abaixo assino confirmando o recebimento do(s) carnê(s) do(s) meu(s) titular(es) para entrega."_s));
    // The signature block names the chosen collector.
    EXPECT_TRUE(text.contains(u"COBRADOR LUIS"_s));
}

TEST_F(HolderRouteTest, YearTakesFourDigitsAndNumericKeysOnly)
{
    BookletsByYearReportWindow window(session);
    window.FormActivate();
    window.yearField()->setText(u"202"_s);
    // Three digits are refused before any query, leaving the count at its initial text.
    EXPECT_FALSE(window.Consulta());
    EXPECT_EQ(lastMessage(), u"Atenção: Insira o ano com 4 (quatro) dígitos!"_s);
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados..."_s);

    // A letter key is rejected with its own warning and is not inserted, while a digit key goes
    // in.
    QTest::keyClick(window.yearField(), Qt::Key_A);
    EXPECT_EQ(lastMessage(), u"Atenção: Insira somente valores numéricos!"_s);
    EXPECT_EQ(window.yearField()->text(), u"202"_s);
    QTest::keyClick(window.yearField(), Qt::Key_4);
    EXPECT_EQ(window.yearField()->text(), u"2024"_s);
}
