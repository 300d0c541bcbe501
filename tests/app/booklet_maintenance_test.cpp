/*
 * Drives the main window's installment maintenance through its grid, its context entries and its
 * buttons. The fixture's opener answers the windows and its scripted dialogs answer the
 * confirmations. SetUp fills two holders, gives a booklet only to the first, and opens the window
 * on that holder. Each test checks what the grid shows and what the tables hold after an action,
 * including refusals under the standard operator, the delivered flag, and the barcode and contract
 * repairs with their progress panel.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/change_value_window.h"
#include "booklets/generation.h"
#include "booklets/maintenance_fixture.h"
#include "booklets/renumber_window.h"
#include "receipts/barcode_lookup.h"
#include "ui/currency_edit.h"
#include "ui/result_table_model.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

const QDate kDue(2024, 1, 10);

// Holder 58 gets no booklet, so selecting it gives an empty grid for the cases where nothing may
// open.
class BookletMaintenanceTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        holder(57, u"MARIA DAS DORES"_s);
        holder(58, u"SEM CARNE"_s);
        booklet(57, 1, 4, kDue, 2);
        // Registers the maintenance actions on the window; the first test reads them back from the
        // grid's action list.
        registerInstallmentMaintenance(main);
        main.show();
        main.setOperatorLabel(u"MARIA"_s);
        main.openDataSets();
        main.selectHolder(57);
    }

    // Collects column 0's display text row by row; the renumber check compares these as
    // installment numbers.
    QStringList gridNumbers()
    {
        QStringList out;
        for (int r = 0; r < main.installmentModel()->rowCount(); ++r)
            out << main.installmentModel()->displayText(r, 0);
        return out;
    }
    int currentInstallmentRow() const { return main.installmentGrid()->currentIndex().row(); }
    // The current index is set before doubleClicked is emitted, as a real double click would leave
    // it, so a handler that reads the grid's current row sees the clicked one.
    void doubleClickInstallment(int row)
    {
        const QModelIndex index = main.installmentModel()->index(row, 0);
        main.installmentGrid()->setCurrentIndex(index);
        emit main.installmentGrid()->doubleClicked(index);
    }

    // Declared in the derived class, so it is built after the base fixture and the session it
    // takes already exists.
    MainWindow main { session };
};

TEST_F(BookletMaintenanceTest, GridEntriesOpenChangeValueAndRenumberAndReselect)
{
    QStringList entries;
    for (QAction* a : main.installmentGrid()->actions())
        entries << a->text();
    // Exactly these two entries in this order; the test later triggers index 1 as the renumber
    // entry.
    EXPECT_EQ(entries, QStringList({ u"ALTERAR VALOR DA PARCELA"_s, u"RENUMERAR PARCELAS"_s }));
    EXPECT_EQ(main.installmentGrid()->contextMenuPolicy(), Qt::ActionsContextMenu);

    // The opener calls this with the window instead of showing it, and the lambda's return stands
    // for the dialog's result.
    opener.onOpen = [](QDialog& w) {
        auto& window = dynamic_cast<ChangeValueWindow&>(w);
        window.editarButton()->click();
        // 4250 cents must show as R$42,50 in column 1 of row 3.
        window.valorField()->setValue(Money::fromCents(4250));
        window.salvarButton()->click();
        return window.result();
    };
    doubleClickInstallment(3);
    EXPECT_EQ(opener.opened, QStringList({ u"zova::ChangeValueWindow"_s }));
    EXPECT_EQ(main.installmentModel()->displayText(3, 1), u"R$42,50"_s);
    EXPECT_EQ(currentInstallmentRow(), 3) << "the changed installment stays selected";
    // Opacity is back to full once the window closes; the renumber window below checks that it
    // opens over a dimmed main window.
    EXPECT_DOUBLE_EQ(main.windowOpacity(), 1.0);

    cash(1, 57, 1, kDue);
    opener.onOpen = [this](QDialog& w) {
        auto& window = dynamic_cast<RenumberWindow&>(w);
        EXPECT_LT(main.windowOpacity(), 0.5) << "opens over the dimmed main window";
        window.aPartirField()->setText(u"13"_s);
        dialogs.answer(true);
        window.renumerarButton()->click();
        return window.result();
    };
    // Triggering index 1 directly reaches the same handler as the context menu entry.
    main.installmentGrid()->actions().at(1)->trigger();
    // Renumbering from 13 shifts each of the four by 12 (1 becomes 13, 4 becomes 16), and the
    // selection returns to the first row.
    EXPECT_EQ(gridNumbers(), QStringList({ u"13"_s, u"14"_s, u"15"_s, u"16"_s }));
    EXPECT_EQ(currentInstallmentRow(), 0);
    // The cash entry recorded against installment 1 now refers to 13.
    EXPECT_EQ(cashEntries(57), expectedPairs(13, 1, kDue));
    // The stub printed as installment 3 still reaches the installment printed on it, now 15.
    const ResultSet scanned = findScannedInstallment(conn(), installmentBarcode(57, 3));
    ASSERT_EQ(scanned.rowCount(), 1);
    // 3 plus the shift of 12 gives 15, and the due date is still that of the third installment.
    EXPECT_EQ(scanned.integer(0, u"parcela_boleto"), 15);
    EXPECT_EQ(scanned.date(0, u"vencimento_parcela_boleto"), kDue.addMonths(2));

    // A holder without installments: nothing opens.
    opener.opened.clear();
    dialogs.clear();
    // Row 0 does not exist for this holder, so neither the double click nor the menu entry may
    // open a window or ask anything.
    main.selectHolder(58);
    doubleClickInstallment(0);
    main.trigger(u"RENUMERAR PARCELAS"_s);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(BookletMaintenanceTest, StandardModeChangesNoInstallment)
{
    // Under the standard operator each maintenance action is refused with a dialog.
    main.setOperatorLabel(u"PADRÃO"_s);
    doubleClickInstallment(2);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Alteração de Valor de Parcela permitido somente para usuários cadastrados.\r\r"_s);
    main.trigger(u"RENUMERAR PARCELAS"_s);
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    static_cast<QPushButton*>(main.findChild<QPushButton*>(u"deliveredFlag"_s))->click();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    main.trigger(u"SUPORTE/Gerar Códigos de Barras - Todos os Carnês"_s);
    // There are four dialogs in all, one refusal per action tried, and no window opened or row
    // written.
    EXPECT_EQ(dialogs.texts().size(), 4);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(column(u"select id_cliente from carne_entregue"_s).isEmpty());
}

TEST_F(BookletMaintenanceTest, DeliveredFlagAsksBothWaysAndOutlivesTheBooklet)
{
    auto* flag = main.findChild<QPushButton*>(u"deliveredFlag"_s);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->toolTip(), u"CARNÊ NÃO ENTREGUE"_s);

    // The answer is queued before the click and is consumed by the confirmation that the click
    // raises.
    dialogs.answer(true);
    flag->click();
    EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
    EXPECT_EQ(dialogs.last().text, u"Confirma entrega do carnê de \"MARIA DAS DORES\"?\r\r"_s);
    EXPECT_TRUE(flag->styleSheet().contains(u"#008000"_s));
    EXPECT_EQ(column(u"select id_cliente from carne_entregue"_s), QStringList({ u"57"_s }));

    // The booklet is settled and a new one generated: the flag belongs to the holder.
    conn().exec(u"delete from boleto where id_cliente = 57"_s);
    // Deleting the boleto rows leaves carne_entregue untouched, and the new booklet has 12
    // installments.
    generateBooklet(conn(), { .holderId = 57, .base = Money::fromReais(35), .firstMonth = 6 });
    // Selecting another holder and coming back forces the reload that reads the flag again.
    main.selectHolder(58);
    main.selectHolder(57);
    ASSERT_EQ(gridNumbers().size(), 12);
    EXPECT_TRUE(flag->styleSheet().contains(u"#008000"_s));
    EXPECT_EQ(flag->toolTip(), u"CARNÊ ENTREGUE"_s);

    // A refused confirmation leaves the row in place; only the accepted cancellation deletes it
    // and changes the button's colour.
    dialogs.answer(false);
    flag->click();
    EXPECT_EQ(
        dialogs.last().text, u"Confirma cancelamento de entrega do carnê de \"MARIA DAS DORES\"?\r\r"_s);
    EXPECT_EQ(column(u"select id_cliente from carne_entregue"_s), QStringList({ u"57"_s }));
    dialogs.answer(true);
    flag->click();
    EXPECT_TRUE(flag->styleSheet().contains(u"#FF0000"_s));
    EXPECT_TRUE(column(u"select id_cliente from carne_entregue"_s).isEmpty());
    // Neither change of the flag writes any log text.
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(BookletMaintenanceTest, RepairsShowTheRecordProgressAndSayHowTheyEnded)
{
    // Three installments lose their barcodes, so the run counts 3 records, each count padded to
    // five digits.
    conn().exec(u"update boleto set barcode = null where parcela_boleto <= 3"_s);
    main.trigger(u"SUPORTE/Gerar Códigos de Barras - Todos os Carnês"_s);
    // Success shows no dialog; the panel stays up until something hides it later, waited for here
    // for up to 5 seconds.
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(main.progressPanel()->isVisible());
    EXPECT_EQ(main.progressPanel()->text(), u"Registro 00003 de 00003"_s);
    EXPECT_EQ(main.progressBar()->value(), main.progressBar()->maximum());
    EXPECT_TRUE(column(u"select id_cliente from boleto where barcode is null"_s).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!main.progressPanel()->isVisible(), 5000);
    EXPECT_FALSE(main.progressBar()->isVisible());

    // Every contract number is cleared and holder 58 loses its contract date: 58 raises the error
    // dialog, and the summary counts one holder corrected and one not, over two records.
    conn().exec(u"update clientes set contrato = null"_s);
    conn().exec(u"update clientes set datacontrato = null where id = 58"_s);
    main.trigger(u"SUPORTE/Corrigir Números dos Contratos"_s);
    EXPECT_EQ(dialogs.texts(),
        QStringList({ u"Ocorreu um erro. Procedimento cancelado. Erro: Titular 58 sem data de contrato."_s,
            u"Números de contratos corrigidos: 1.\rTitulares sem número corrigido (sem data de contrato ou "
            u"com "
            "erro): 1."_s }));
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    EXPECT_EQ(main.progressPanel()->text(), u"Registro 00002 de 00002"_s);
    // Column 1 of holder 57's row holds the rebuilt contract number, which ends in the holder id
    // padded to five digits.
    EXPECT_EQ(
        main.holderModel()->data(main.holderModel()->index(main.holderModel()->rowOf(57), 1)).toString(),
        u"2023/01/00057"_s);
}

TEST_F(BookletMaintenanceTest, ABarcodeRepairFailureIsReportedAndEndsTheRun)
{
    // All four installments get empty barcodes, and the trigger makes every update of boleto fail
    // with the given message.
    conn().exec(u"update boleto set barcode = ''"_s);
    conn().exec(u"create trigger falha_barcode before update on boleto for each row signal sqlstate '45000' "
                "set message_text = 'falha simulada'"_s);
    main.trigger(u"SUPORTE/Gerar Códigos de Barras - Todos os Carnês"_s);
    // The trigger is dropped straight after the run so that the checks and later tests can update
    // boleto.
    conn().exec(u"drop trigger falha_barcode"_s);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text, u"Ocorreu um erro. Procedimento cancelado. Erro: falha simulada."_s);
    EXPECT_FALSE(main.progressPanel()->isVisible());
    // All four barcodes are still empty: the first failing update stopped the run.
    EXPECT_EQ(column(u"select count(*) from boleto where barcode = ''"_s), QStringList({ u"4"_s }));
}

} // namespace
