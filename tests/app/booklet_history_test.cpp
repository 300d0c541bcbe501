/*
 * Tests the window that lists a holder's booklet installments and prints them as a PDF, on a
 * BookletOfficeTest fixture with one plan and two holders. The first test settles two booklets for
 * holder 7 and receives a pending installment late; it then checks the listed rows, the labels and
 * the printed text. The second test opens the window from the main window for holder 8, who has
 * nothing, and checks it inside the opener's onOpen hook.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/booklet_office_fixture.h"
#include "booklets/settlement.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_output.h"
#include "receipts/booklet_history_window.h"
#include "receipts/pending_receipt.h"
#include "ui/result_table_model.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// One holder who settled two booklets, one who never settled; "today" is 17/05/2024.
class BookletHistoryTest : public BookletOfficeTest {
protected:
    void SetUp() override
    {
        BookletOfficeTest::SetUp();
        plan(1, u"35.00"_s, u"0"_s, u"0"_s, u"0"_s);
        holder(7);
        holder(8);
        // The apostrophe is doubled in the SQL so that the city is stored as SANT'ANA, and the
        // printed line must show it.
        conn().exec(
            u"update clientes set cobrador = 'PEDRO', cidade = 'SANT''ANA', uf = 'SP' where id = 7"_s);
    }

    // The named field from every row of the window's model, in the model's order.
    static QStringList column(const BookletHistoryWindow& w, QStringView field)
    {
        QStringList out;
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, field);
        return out;
    }

    QTemporaryDir pdfDir;
    PdfFileOutput pdfs { pdfDir.path(), &dialogs };
};

} // namespace

TEST_F(BookletHistoryTest, ListsThePaidInstallmentsOfTwoSettledBookletsAndALatePendingReceipt)
{
    booklet(7, 1, 3, QDate(2025, 1, 10), 2); // the third left pending
    ASSERT_TRUE(settleBooklet(conn(), 7).settled);
    booklet(7, 4, 5, QDate(2026, 1, 10), 1);
    ASSERT_TRUE(settleBooklet(conn(), 7).settled);
    const ResultSet pending = conn().query(
        u"select id_boleto, valor_parcela_boleto from boleto_atrasado where id_cliente = 7 and parcela_boleto = 3"_s);
    ASSERT_EQ(pending.rowCount(), 1);
    // The pending third installment is received late, on 03/02/2026, by PIX.
    receivePendingInstallment(conn(),
        { 7, holderName(7), pending.integer(0, 0), 3, pending.money(0, 1), QDate(2025, 3, 10) },
        QDate(2026, 2, 3), u"PIX"_s);

    BookletHistoryWindow window(session, 7, holderName(7));
    EXPECT_EQ(window.windowTitle(), u"FUNERARIA - HISTÓRICO DE CARNÊS DO TITULAR"_s);
    EXPECT_EQ(window.holderLabel()->text(), u"0007 - TITULAR 7"_s);
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados 4 registros"_s);
    // The late receipt sits among the due dates of its booklet, with its payment date and form.
    EXPECT_EQ(column(window, u"parcela_boleto"), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s }));
    EXPECT_EQ(column(window, u"pgto_parcela_boleto").at(2), u"2026-02-03"_s);
    EXPECT_EQ(column(window, u"f_pagamento").at(2), u"PIX"_s);
    EXPECT_TRUE(window.imprimirButton()->isEnabled());
    EXPECT_EQ(window.imprimirButton()->toolTip(), u"IMPRIMIR CARNÊ DO TITULAR SELECIONADO"_s);

    // The output is set before printing so that the PDF is written into pdfDir.
    window.setOutput(&pdfs);
    window.imprimir();
    ASSERT_EQ(pdfs.written().size(), 1);
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"HISTÓRICO DE CARNÊS"_s));
    EXPECT_TRUE(text.contains(QRegularExpression(u"TITULAR +TITULAR 7 +CÓDIGO +0007"_s)));
    // The + between columns allows any run of spaces in the page text.
    EXPECT_TRUE(text.contains(
        QRegularExpression(u"03 +R\\$40,00 +10/03/2025 +03/02/2026 +PAGO +SANT'ANA +SP +PIX"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"FUNERARIA - HISTÓRICO DE CARNÊS DO TITULAR"_s));
}

TEST_F(BookletHistoryTest, TheMainWindowButtonOpensItForTheSelectedHolderWhoMayHaveNothingToPrint)
{
    MainWindow main { session };
    registerReceiptWindows(main);
    main.setOperatorLabel(u"MARIA"_s);
    main.openDataSets();
    main.selectHolder(8);
    // Checked while the window is open. Holder 8 has no installments, so printing is off.
    opener.onOpen = [](QDialog& d) {
        auto& w = dynamic_cast<BookletHistoryWindow&>(d);
        EXPECT_EQ(w.holderLabel()->text(), u"0008 - TITULAR 8"_s);
        EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 0 registros"_s);
        EXPECT_FALSE(w.imprimirButton()->isEnabled());
        return 0;
    };
    main.trigger(u"&HISTÓRICO DE CARNÊS"_s);
    EXPECT_EQ(opener.opened, QStringList { u"zova::BookletHistoryWindow"_s });
    EXPECT_EQ(logTexts().last(), u"ACESSOU HISTÓRICO DE CARNÊS"_s);
}
