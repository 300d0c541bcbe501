/*
 * Tests the main window's enrolment fee wiring end to end on a session seeded with two active
 * holders, where only the first has installments. The fixture registers the enrolment fee windows
 * on the main window and then opens its data sets. Each test triggers actions by caption, scripts
 * any opened dialog through opener.onOpen, and checks the scripted message boxes, log texts, grids
 * and panel labels. Row counts from adesao and caixa are added together, so a single number shows
 * whether a deletion removed both records.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "receipts/enrolment_fee_window.h"
#include "receipts/pending_receive_window.h"
#include "support/session_test.h"
#include "ui/currency_edit.h"
#include "ui/result_table_model.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

class EnrolmentFeeWiringTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Holder 2 gets no installments, so the first test can see the refusal for a holder
        // without any.
        conn().exec(
            u"insert into clientes (id, titular, vendedor, cobrador, status) values "
            "(1, 'ANA', 'ANA VENDAS', 'PEDRO', 'ATIVO'), (2, 'BIA', 'ANA VENDAS', 'PEDRO', 'ATIVO')"_s);
        // Three pending installments of 40 for holder 1, due on the 10th of January, February and
        // March 2024; p is both the installment number and the month.
        for (int p = 1; p <= 3; ++p)
            conn().exec(u"insert into boleto values (1, 1, ?, 40, ?, 'PENDENTE', NULL, NULL, NULL)"_s,
                { p, QDate(2024, p, 10) });
        main.setOperatorLabel(u"MARIA"_s);
        registerEnrolmentFee(main);
        main.openDataSets();
    }
    // Adds the row counts of both tables: 2 after the second test's inserts, and 0 once the fee
    // and its cash entry are both gone.
    qint64 count()
    {
        return conn()
            .query(u"select (select count(*) from adesao) + (select count(*) from caixa)"_s)
            .integer(0, 0);
    }
    // The delete action is found by object name among the fee grid's children; the result is
    // nullptr when the grid has no such action.
    QAction* excluir() const { return main.feeGrid()->findChild<QAction*>(u"Excluir Adesão"_s); }

    MainWindow main { session };
};

TEST_F(EnrolmentFeeWiringTest, RefusedWithoutInstallmentsThenOpensLogsAndRefreshes)
{
    main.selectHolder(2);
    // Holder 2 has no installments, so the action stops at an information message and the opener
    // records no window.
    main.trigger(u"GERAR ADESÃO"_s);
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Não existem parcelas geradas para o Titular. Gere as parcelas antes de gerar a parcela de adesão.\r"_s);
    EXPECT_TRUE(opener.opened.isEmpty());

    main.selectHolder(1);
    // The third row is made current here so the test can later see the refresh move the selection
    // back to row 0.
    main.installmentGrid()->setCurrentIndex(main.installmentModel()->index(2, 0));
    // The callback's return value becomes the dialog's result: 1 when Valida accepts the value of
    // 50, otherwise 0.
    opener.onOpen = [](QDialog& d) {
        auto* w = qobject_cast<EnrolmentFeeWindow*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        // The banner ends in "003", the highest of holder 1's three installments.
        EXPECT_TRUE(w->lastInstallmentBanner()->text().endsWith(u"003"_s));
        EXPECT_FALSE(w->lastInstallmentBanner()->isHidden());
        w->valorField()->setValue(Money::fromReais(50));
        return w->Valida() ? 1 : 0;
    };
    main.trigger(u"GERAR ADESÃO"_s);
    EXPECT_EQ(logTexts(),
        (QStringList { u"ACESSOU GERAR ADESÃO DO TITULAR: ANA"_s, u"GEROU ADESÃO - TITULAR ANA"_s }));
    EXPECT_EQ(main.feeGrid()->model()->rowCount(), 1);
    EXPECT_EQ(main.receiptsModel()->rowCount(), 1);
    EXPECT_EQ(main.panelLabel(u"TOTAL"_s)->text(), u"R$ 50,00"_s);
    EXPECT_EQ(main.installmentGrid()->currentIndex().row(), 0);
}

TEST_F(EnrolmentFeeWiringTest, ExcluirAdesaoFromTheGridAndNotInStandardMode)
{
    // One adesao row and a matching caixa row, both worth 50, for holder 1.
    conn().exec(u"insert into adesao values (1, 1, 'ANA VENDAS', 50, '2024-05-17')"_s);
    conn().exec(u"insert into caixa values (1, 1, 'ANA', 0, 'ANA VENDAS', 50, '2024-05-17', '2024-05-17', "
                "'DINHEIRO')"_s);
    main.selectHolder(1);
    main.refreshSelectedHolder();
    main.SomaDia();
    ASSERT_NE(excluir(), nullptr);
    // With this policy the grid's actions, including the delete action, make up its context menu.
    EXPECT_EQ(main.feeGrid()->contextMenuPolicy(), Qt::ActionsContextMenu);

    // Under the standard label the delete is refused, and both rows stay in place, so the count is
    // still 2.
    main.setOperatorLabel(u"PADRÃO"_s);
    excluir()->trigger();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    EXPECT_EQ(count(), 2);

    main.setOperatorLabel(u"MARIA"_s);
    // The confirmation is answered yes before the action runs, because the scripted dialogs take
    // their answers in advance.
    dialogs.answer(true);
    excluir()->trigger();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(main.feeGrid()->model()->rowCount(), 0);
    EXPECT_EQ(main.panelLabel(u"RECEBIMENTOS PARCELAS"_s)->text(), u"000"_s);
}

// The pending list hands a row over without its booklet id; today's receipts follow the receipt.
TEST_F(EnrolmentFeeWiringTest, PendingReceiptRefreshesTodaysReceipts)
{
    // A pending overdue row for holder 2: installment 9, worth 35, due 2023-09-10.
    conn().exec(
        u"insert into boleto_atrasado values (4, 2, 9, 35, '2023-09-10', 'PENDENTE', NULL, NULL, NULL)"_s);
    main.selectHolder(2);
    opener.onOpen = [this](QDialog& d) {
        auto* w = qobject_cast<PendingReceiveWindow*>(&d);
        EXPECT_NE(w, nullptr);
        dialogs.answer(true);
        return w && w->Receber() ? 1 : 0;
    };
    // The row handed over leaves its third field empty, and main is passed as the parent window.
    EXPECT_TRUE(
        openPendingReceipt(main, { 2, u"BIA"_s, {}, 9, Money::fromReais(35), { 2023, 9, 10 } }, &main));
    // After the receipt, the receipts panel counts one and the pending panel shows none.
    EXPECT_EQ(main.panelLabel(u"RECEBIMENTOS PARCELAS"_s)->text(), u"001"_s);
    EXPECT_EQ(main.panelLabel(u"PENDÊNCIA"_s)->text(), u"NENHUMA"_s);
}

} // namespace
} // namespace zova::test
