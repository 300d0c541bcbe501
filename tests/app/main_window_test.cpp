/*
 * Tests drive a MainWindow built over a Session that joins the test database with a Path.ini in a
 * temporary folder, a fixed clock, scripted or counted message boxes and a window opener. Each
 * test inserts rows through the fixture's helpers and loads them with open(). It then types,
 * clicks, switches the operator label or triggers menu entries, and checks the selection, enabled
 * states, panel labels and the boxes recorded. FirstRunLoopTest instead shows real boxes and modal
 * windows and closes them from a timer, so the check that runs each time the main window becomes
 * active can be counted.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "holders/holder_search_window.h"
#include "holders/holder_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "ui/field_helpers.h"
#include "ui/masked_line_edit.h"
#include "ui/result_table_model.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Fixture for one main window over scripted dialogs; tests set the opener's onOpen callback to act
// as the operator inside each window the main window opens, and read dialogs to see which boxes
// came up.
class MainWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first; the window is then shown and made active so that
        // key clicks, focus and shortcuts reach it as they would on screen.
        DbTest::SetUp();
        main.show();
        QApplication::setActiveWindow(&main);
        // Boxes recorded while the window was being built and shown are dropped, so dialogs.last()
        // and shown() count only the test's own steps.
        dialogs.clear();
    }

    // Inserts one holder whose contract is a fixed prefix plus the id padded to five digits, so id
    // 10 ends in /00010 and id 123456 keeps all six digits. Payment, installment value 35.00 and
    // booklet 2 are the same for every holder, and the last parameter fills the seguro column.
    void holder(qint64 id, const QString& name, const QString& status = u"ATIVO"_s, const QString& cpf = {},
        int plan = 1)
    {
        conn().exec(
            u"insert into clientes (id, contrato, titular, cpf, status, pagamento, valorparcela, carne, "
            "seguro) values (?, ?, ?, ?, ?, 'PLANO OURO', 35.00, 2, ?)"_s,
            { id, QString(u"2024/05/"_s + QString::number(id).rightJustified(5, u'0')), name, cpf, status,
                plan });
    }

    void installment(qint64 holderId, int number, const QDate& due, const QString& status)
    {
        // Inserts one installment of 40.00; the same number fills the first and third columns and,
        // as text, the seventh.
        conn().exec(u"insert into boleto values (?, ?, ?, 40.00, ?, ?, NULL, ?, NULL)"_s,
            { number, holderId, number, due, status, QString::number(number) });
    }

    // Loads the lists and then the active count shown in the search group's title; tests that read
    // that title need both calls.
    void open()
    {
        main.openDataSets();
        main.updateActiveCount();
    }

    // Chooses the search kind and types the text key by key through QTest, so the field's own key
    // handling runs as it does for an operator: masks, refused letters, and the search made as the
    // text changes.
    void typeSearch(int kind, const QString& text)
    {
        main.searchKind()->setCurrentIndex(kind);
        main.searchField()->clear(); // as choosing the same kind again does
        main.searchField()->setFocus();
        QTest::keyClicks(main.searchField(), text);
    }

    // Looks up a control of the booklet generation group by its caption and reports whether it
    // accepts input.
    bool enabled(const QString& control) const { return main.generationControl(control)->isEnabled(); }

    QTemporaryDir dir;
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    // The fixed clock makes today the same on every run; installment colours, the default month
    // and the receipts title depend on it.
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(10, 0)) };
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    // Members are built in declaration order, so the folder, ini, clock, dialogs and opener exist
    // before the Session that takes them, and the Session before the MainWindow bound to it.
    Session session { conn(), ini, clock, dialogs, opener };
    MainWindow main { session };
};

} // namespace

TEST_F(MainWindowTest, ListsActiveHoldersNewestFirstAndSearchesEachKind)
{
    holder(10, u"ANA SOUZA"_s, u"ATIVO"_s, u"529.982.247-25"_s);
    holder(11, u"BRUNO LIMA"_s);
    holder(12, u"ANTÔNIO REIS"_s, u"INATIVO"_s);
    holder(13, u"ANDRÉ MELO"_s);
    open();
    // Only the three holders with status ATIVO are counted, padded to five digits; the inactive
    // one is left out.
    EXPECT_EQ(main.searchGroup()->title(), u"LOCALIZAR TITULAR (ATIVOS: 00003)"_s);
    // Right after loading, the selection is the highest id, since the list runs newest first.
    EXPECT_EQ(main.selectedHolderId(), 13);

    struct Case {
        int kind;
        QString typed;
        qint64 expected;
    };
    // Kinds 0 to 3 search by name, contract, code and CPF. The ten typed contract digits are the
    // start of the contracts of holders 10, 11 and 13, so the newest, 13, is chosen; eleven digits
    // name a single contract. The CPF is typed as bare digits and still matches the stored
    // punctuated number.
    const Case cases[] = {
        { 0, u"an"_s, 13 }, // newest first, letter case ignored
        { 0, u"ana"_s, 10 },
        { 0, u"ANT"_s, 13 }, // the inactive ANTÔNIO is not found: the selection stays on ANDRÉ
        { 1, u"2024050001"_s, 13 }, // "/" typed for the operator; newest of 00010, 00011, 00013
        { 1, u"20240500010"_s, 10 },
        { 2, u"11"_s, 11 },
        { 3, u"52998"_s, 10 },
    };
    // Each case starts from an empty field because typeSearch clears it, so text from one case
    // never carries into the next.
    for (const Case& c : cases) {
        typeSearch(c.kind, c.typed);
        EXPECT_EQ(main.selectedHolderId(), c.expected) << c.typed.toStdString();
    }
    // With eleven contract digits typed, the field shows them with the two slashes put back.
    typeSearch(1, u"20240500011"_s);
    EXPECT_EQ(main.searchField()->text(), u"2024/05/00011"_s);
    EXPECT_EQ(main.selectedHolderId(), 11);
    // The inactive holder has no row in the model at all; rowOf gives -1.
    EXPECT_EQ(main.holderModel()->rowOf(12), -1);
}

TEST_F(MainWindowTest, ScannedStubSelectsItsHolderAndLettersAreRefusedInCodeSearch)
{
    holder(42, u"CARLA DIAS"_s);
    holder(123456, u"DANIEL PAZ"_s);
    holder(7, u"EVA NUNES"_s);
    open();
    // A ten-digit scanned stub, confirmed with Return, is cut down to the holder's code: the field
    // ends as 42 and holder 42 is selected.
    typeSearch(2, u"0000420003"_s);
    QTest::keyClick(main.searchField(), Qt::Key_Return);
    EXPECT_EQ(main.searchField()->text(), u"42"_s);
    EXPECT_EQ(main.selectedHolderId(), 42);

    // In both scans the selected holder's code matches the first six digits: 000042 in the first,
    // 123456 here.
    typeSearch(2, u"12345678"_s);
    QTest::keyClick(main.searchField(), Qt::Key_Return);
    EXPECT_EQ(main.selectedHolderId(), 123456);

    // A letter typed in code search is removed at once, leaving only the 7, and a warning box asks
    // for numeric values only.
    typeSearch(2, u"7a"_s);
    EXPECT_EQ(main.searchField()->text(), u"7"_s);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores numéricos!\r\r"_s);
}

TEST_F(MainWindowTest, StandardModeDisablesMoneyAndBookletControlsAndOperatorRestoresThem)
{
    holder(1, u"ANA"_s);
    open();
    // Counts calls of the action registered under the receive button's caption, so the test can
    // check whether the F2 shortcut reaches it.
    int receipts = 0;
    main.registerAction(u"&RECEBER (F2)"_s, [&] { ++receipts; });
    // The label PADRÃO puts the window in standard mode.
    main.setOperatorLabel(u"PADRÃO"_s);
    const QString disabled[] = { u"GERAR CARNÊ"_s, u"&RECEBER (F2)"_s, u"&ESTORNAR"_s, u"&QUITAR"_s,
        u"IMPRIMIR &PARCELA"_s, u"IMPRIMIR  CAR&NÊ (F4)"_s, u"EXCL&UIR"_s, u"RECEBER VIA &LEITOR (F3)"_s,
        u"&HISTÓRICO DE CARNÊS"_s, u"CARNÊ&S PENDENTES"_s };
    for (const QString& b : disabled)
        EXPECT_FALSE(main.button(b)->isEnabled()) << b.toStdString();
    EXPECT_FALSE(enabled(u"PARCELAS"_s));
    EXPECT_FALSE(enabled(u"MÊS"_s));
    // Standard mode also hides the receipts group and disables the three menu titles.
    EXPECT_TRUE(main.receiptsGroup()->isHidden());
    for (const QString& m : { u"CONTROLE"_s, u"RELATÓRIO"_s, u"LOG"_s })
        EXPECT_FALSE(main.menu(m)->menuAction()->isEnabled()) << m.toStdString();
    // F2 is pressed with the action registered; in standard mode the shortcut does not run it.
    QTest::keyClick(&main, Qt::Key_F2);
    EXPECT_EQ(receipts, 0);

    // A named operator's label enables each listed button again, shows the receipts group and the
    // report menu, and F2 now reaches the action once.
    main.setOperatorLabel(u"MARIA"_s);
    for (const QString& b : disabled)
        EXPECT_TRUE(main.button(b)->isEnabled()) << b.toStdString();
    EXPECT_FALSE(main.receiptsGroup()->isHidden());
    EXPECT_TRUE(main.menu(u"RELATÓRIO"_s)->menuAction()->isEnabled());
    QTest::keyClick(&main, Qt::Key_F2);
    EXPECT_EQ(receipts, 1);
}

TEST_F(MainWindowTest, EntriesThatChangeDataRefuseStandardModeAndNobody)
{
    holder(1, u"ANA"_s);
    open();
    int opened = 0;
    // The LGPD tools show and change every holder's personal data.
    const QString operatorOnly[] = { u"SUPORTE/Linha de Comando"_s, u"MANUTENÇÃO/LGPD - Dados do Titular"_s,
        u"MANUTENÇÃO/LGPD - Anonimização de Ex-titulares"_s };
    // Each operator-only entry gets the same counting action, so opened stays 0 while they are
    // refused.
    for (const QString& entry : operatorOnly)
        main.registerAction(entry, [&] { ++opened; });
    main.registerAction(u"BACKUP/Efetuar Backup Online"_s, [&] { ++opened; });
    // Both spellings of the standard label, with and without the accent, are refused alike.
    for (const QString& label : { u"PADRÃO"_s, u"PADRAO"_s }) {
        main.setOperatorLabel(label);
        for (const QString& entry : operatorOnly) {
            // Cleared for each entry, so the non-empty check proves that this entry showed its own
            // refusal.
            dialogs.clear();
            main.trigger(entry);
            EXPECT_EQ(opened, 0) << entry.toStdString();
            ASSERT_FALSE(dialogs.empty());
            EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
            EXPECT_EQ(dialogs.last().text, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        }
    }
    // Still under a standard label, the backup entry runs, taking opened to 1.
    main.trigger(u"BACKUP/Efetuar Backup Online"_s); // backup stays open to everybody
    EXPECT_EQ(opened, 1);
    main.setOperatorLabel(u"MARIA"_s);
    for (const QString& entry : operatorOnly)
        main.trigger(entry);
    // One backup plus three operator-only entries opened under the named operator gives 4.
    EXPECT_EQ(opened, 4);
}

TEST_F(MainWindowTest, GenerationGroupOnlyForAnEmptyBookletOutsideStandardMode)
{
    holder(1, u"COM CARNE"_s);
    holder(2, u"SEM CARNE"_s);
    // Holder 1 gets one installment; holder 2 has none.
    installment(1, 1, QDate(2024, 6, 10), u"PENDENTE"_s);
    main.setOperatorLabel(u"MARIA"_s);
    open();
    // With a booklet already there, the count, month, year and first-installment fields and the
    // generate button are all disabled.
    main.selectHolder(1);
    for (const QString& c : { u"PARCELAS"_s, u"MÊS"_s, u"ANO"_s, u"01"_s, u"GERAR CARNÊ"_s })
        EXPECT_FALSE(enabled(c)) << c.toStdString();
    main.selectHolder(2);
    // Holder 2, without installments, enables them, and the month list starts at the fixed clock's
    // month in two digits.
    for (const QString& c : { u"PARCELAS"_s, u"MÊS"_s, u"ANO"_s, u"01"_s, u"GERAR CARNÊ"_s })
        EXPECT_TRUE(enabled(c)) << c.toStdString();
    EXPECT_EQ(static_cast<QComboBox*>(main.generationControl(u"MÊS"_s))->currentText(), u"05"_s);
    main.setOperatorLabel(u"PADRÃO"_s);
    // The selection moves away and back so that holder 2 is selected again after the label change;
    // the generate button then stays disabled in standard mode.
    main.selectHolder(1);
    main.selectHolder(2);
    EXPECT_FALSE(enabled(u"GERAR CARNÊ"_s));
}

// "GERAR CARNÊ" reads PARCELAS, MÊS, ANO, PARCELA INICIAL from the left; "MÊS" takes two
// characters; the buttons carry their hints.
TEST_F(MainWindowTest, GenerationGroupOrderMonthLengthAndHints)
{
    holder(2, u"SEM CARNE"_s);
    main.setOperatorLabel(u"MARIA"_s);
    open();
    main.selectHolder(2);
    main.show();
    // Positions are read only after the window is exposed, when layout has placed the controls.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    int left = -1;
    // Each control's x, mapped into the window, must exceed the previous one; starting at -1 lets
    // the first control pass even at x 0.
    for (const QString& c : { u"PARCELAS"_s, u"MÊS"_s, u"ANO"_s, u"01"_s }) {
        const int x = main.generationControl(c)->mapTo(&main, QPoint()).x();
        EXPECT_GT(x, left) << c.toStdString();
        left = x;
    }
    auto* mes = static_cast<QComboBox*>(main.generationControl(u"MÊS"_s));
    mes->lineEdit()->clear();
    // The month takes two characters, so typing 1, 2, 3 leaves 12.
    QTest::keyClicks(mes->lineEdit(), u"123"_s);
    EXPECT_EQ(mes->currentText(), u"12"_s);
    const std::pair<QString, QString> hints[] = {
        { u"GERAR CARNÊ"_s, u"GERAR PARCELAS DE CARNÊ"_s },
        { u"GERAR ADESÃO"_s, u"GERAR PARCELA DE ADESÃO"_s },
    };
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(main.button(button)->toolTip(), hint) << button.toStdString();
}

TEST_F(MainWindowTest, InstallmentColoursAndBookletPanel)
{
    // The plan row supplies the rates the panel reads: 6.00 for each extra dependent and 5.00 for
    // insurance, as the expected labels show.
    conn().exec(u"insert into planos values (1, 'PLANO OURO', '', 35.00, 2.50, 6.00, 5.00)"_s);
    holder(1, u"ANA"_s);
    installment(1, 1, QDate(2024, 5, 16), u"PENDENTE"_s); // yesterday
    installment(1, 2, QDate(2024, 5, 17), u"PENDENTE"_s); // today
    installment(1, 3, QDate(2024, 4, 17), u"PAGO"_s);
    for (int i = 1; i <= 3; ++i) {
        conn().exec(u"insert into dependentes values (?, 1, 'DEP', 'FEMININO', 'EXTRA', '', '', NULL, NULL, "
                    "'INATIVO')"_s,
            { i });
    }
    conn().exec(
        u"insert into boleto_atrasado values (1, 1, 1, 40, '2023-01-10', 'PENDENTE', NULL, '', NULL)"_s);
    open();
    ResultTableModel* grid = main.installmentModel();
    ASSERT_EQ(grid->rowCount(), 3);
    // Reads the foreground brush of column 0 for a row of the installment grid.
    auto colour = [&](int row) {
        return grid->data(grid->index(row, 0), Qt::ForegroundRole).value<QBrush>().color();
    };
    // Rows follow installment order: a pending one due yesterday is red, a pending one due today
    // navy, a paid one green.
    EXPECT_EQ(colour(0), QColor(255, 0, 0));
    EXPECT_EQ(colour(1), QColor(0, 0, 128));
    EXPECT_EQ(colour(2), QColor(0, 128, 0));
    EXPECT_EQ(main.panelLabel(u"PARCELA:"_s)->text(), u"R$35,00"_s);
    EXPECT_EQ(main.panelLabel(u"SEGURO:"_s)->text(), u"R$5,00"_s);
    // The three dependent rows of kind EXTRA count as three, and 3 × 6,00 gives R$18,00.
    EXPECT_EQ(main.panelLabel(u"DEP. EXTRA"_s)->text(), u"DEP. EXTRA (03):"_s);
    EXPECT_EQ(main.panelLabel(u"DEP. EXTRA VALOR"_s)->text(), u"R$18,00"_s);
    // The single row in boleto_atrasado gives one pending installment, and the holder's booklet 2
    // shows padded to three digits.
    EXPECT_EQ(main.panelLabel(u"PENDÊNCIA"_s)->text(), u"01 PARCELA(S)"_s);
    EXPECT_EQ(main.panelLabel(u"CARNÊ"_s)->text(), u"002"_s);
    EXPECT_EQ(main.panelLabel(u"PLANO"_s)->text(), u"PLANO OURO"_s);
}

TEST_F(MainWindowTest, TodaysReceiptsTotalInFixedPoint)
{
    holder(1, u"ANA"_s);
    // Three rows carry the fixed clock's day as receipt date and one the day before, which is left
    // out of today's panel.
    conn().exec(
        u"insert into caixa values (1, 1, 'ANA', 1, 'C', 0.10, '2024-05-10', '2024-05-17', 'À VISTA'),"
        "(2, 1, 'ANA', 2, 'C', 0.20, '2024-06-10', '2024-05-17', 'À VISTA'),"
        "(3, 1, 'ANA', 0, 'V', 1234.20, '2024-05-17', '2024-05-17', 'DINHEIRO'),"
        "(4, 1, 'ANA', 3, 'C', 50.00, '2024-07-10', '2024-05-16', 'À VISTA')"_s);
    open();
    EXPECT_EQ(main.receiptsGroup()->title(), u"RECEBIMENTOS DE HOJE: 17/05/2024"_s);
    // The total is summed exactly, 0,10 + 0,20 + 1.234,20 = 1.234,50, and shown with a dot for
    // thousands and a comma for cents.
    EXPECT_EQ(main.panelLabel(u"TOTAL"_s)->text(), u"R$ 1.234,50"_s);
    // All three rows of today are counted, the sale row with installment 0 included.
    EXPECT_EQ(main.panelLabel(u"RECEBIMENTOS PARCELAS"_s)->text(), u"003"_s);
    // Newest first: id 3 is the first row.
    EXPECT_EQ(main.receiptsModel()->result().integer(0, u"id"), 3); // newest first
    EXPECT_EQ(main.receiptsModel()->headerData(1, Qt::Horizontal).toString(), u"Parcela"_s);
}

TEST_F(MainWindowTest, FirstRunOpensCollectorSellerPlanAndHolderInOrder)
{
    QStringList shown;
    for (const QString& entry : { u"CADASTRO/Cobradores"_s, u"CADASTRO/Vendedores"_s, u"CADASTRO/Planos"_s,
             u"CADASTRO/Titulares"_s }) {
        // Each factory makes a plain dialog named after its entry, so the opener's callback can
        // record which window came up.
        main.registerWindow(entry, [entry](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(entry);
            return d;
        });
    }
    // Stands in for the operator, who closes each window at once without adding a row; the
    // sequence still goes on to the next window.
    opener.onOpen = [&](QDialog& d) {
        shown << d.objectName();
        return 0;
    };
    main.setOperatorLabel(u"MARIA"_s);
    open();
    // With all four tables empty, one check opens the four windows in order and shows the four
    // boxes.
    main.firstRunCheck();
    EXPECT_EQ(shown,
        (QStringList { u"CADASTRO/Cobradores"_s, u"CADASTRO/Vendedores"_s, u"CADASTRO/Planos"_s,
            u"CADASTRO/Titulares"_s }));
    EXPECT_EQ(dialogs.texts(),
        (QStringList { u"É necessário cadastrar pelo menos UM Cobrador! \r\r"_s,
            u"É necessário cadastrar pelo menos UM Vendedor! \r\r"_s,
            u"É necessário cadastrar pelo menos UM Plano! \r\r"_s,
            u"É necessário cadastrar pelo menos UM Titular! \r\r"_s }));

    // With a collector already there, the sequence starts at the seller.
    conn().exec(u"insert into cobradores (id, nome) values (1, 'JOSÉ')"_s);
    shown.clear();
    main.firstRunCheck();
    EXPECT_EQ(shown.value(0), u"CADASTRO/Vendedores"_s);

    // Standard mode: only the refusal, no window.
    shown.clear();
    dialogs.clear();
    main.setOperatorLabel(u"PADRÃO"_s);
    // In standard mode the check shows only the refusal, and no window opens.
    main.firstRunCheck();
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
}

// The check runs each time the window becomes active; with the database out of reach it says so
// once, not once for the day's receipts and again for its own reading.
TEST_F(MainWindowTest, AFirstRunCheckThatCannotReadShowsOneBox)
{
    open();
    dialogs.clear();
    // Both tables are renamed, so the day's receipts and the check's own reading both fail.
    conn().exec(u"rename table caixa to caixa_fora, clientes to clientes_fora"_s);
    main.firstRunCheck();
    // Renamed back before any assertion, so an ASSERT that ends the test early still leaves the
    // database whole for the tests after it.
    conn().exec(u"rename table caixa_fora to caixa, clientes_fora to clientes"_s);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.contains(u"caixa"_s)) << dialogs.last().text.toStdString();
}

namespace zova::test {
namespace {

// The holder window opened from the menu keeps the main window's list and count in step, and a
// double click brings the chosen holder back to the main window.
TEST_F(MainWindowTest, HolderWindowKeepsTheMainWindowInStep)
{
    // Installs the program's registration windows, so the opener receives a real HolderWindow.
    registerRegistrationWindows(main);
    holder(1, u"ANA"_s);
    holder(2, u"BRUNO"_s);
    open();
    main.selectHolder(1);
    main.searchField()->setText(u"BRU"_s); // a search typed before, for another holder
    main.setOperatorLabel(u"MARIA"_s);
    session.setOperatorLabel(u"MARIA"_s);
    opener.onOpen = [&](QDialog& d) {
        auto* w = qobject_cast<HolderWindow*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        EXPECT_EQ(w->currentId(), 1); // opens on the main window's holder
        w->moveToId(2);
        // The yes is queued before Excluir, because the deletion asks for confirmation through the
        // scripted dialogs.
        dialogs.answer(true);
        w->Excluir(); // BRUNO has no dependents nor installments
        w->moveToId(1);
        // Emitting doubleClicked on the current row hands holder 1 back to the main window without
        // a mouse click on a cell.
        emit w->grid()->doubleClicked(w->grid()->currentIndex());
        return 0;
    };
    main.trigger(u"CADASTRO/Titulares"_s);
    EXPECT_EQ(opener.opened, QStringList { u"zova::HolderWindow"_s });
    // Once the window closes, the count has dropped to one, holder 1 is selected, and one row is
    // left in clientes.
    EXPECT_EQ(main.searchGroup()->title(), u"LOCALIZAR TITULAR (ATIVOS: 00001)"_s);
    EXPECT_EQ(main.selectedHolderId(), 1);
    EXPECT_TRUE(main.searchField()->text().isEmpty()) << "no stale search beside the chosen holder";
    EXPECT_EQ(conn().query(u"select count(*) from clientes"_s).integer(0, 0), 1);
}

// Both searches of the main window hand the chosen holder back to it, by its whole code.
TEST_F(MainWindowTest, SearchesHandTheChosenHolderToTheMainWindow)
{
    registerRegistrationWindows(main);
    session.setMainWindow(&main);
    holder(1, u"ANA"_s);
    holder(12, u"JOAO"_s);
    // Codes 1, 12 and 120 share leading digits, so a match on the prefix 1 would find three
    // holders; the expected selection of 1 shows that the whole code is matched.
    holder(120, u"BENEDITO"_s);
    // The dependent belongs to holder 12, so the dependent search must bring back 12.
    conn().exec(u"insert into dependentes (id, id_cliente, nome, status) values (1, 12, 'LIA', 'ATIVO')"_s);
    open();
    main.selectHolder(1);
    session.setOperatorLabel(u"MARIA"_s);
    main.searchField()->setText(u"AN"_s);
    opener.onOpen = [&](QDialog& d) {
        // While either search window is up, the main window is dimmed below half opacity; after
        // both it is back to 1.0.
        EXPECT_LT(main.windowOpacity(), 0.5);
        if (auto* byDependent = qobject_cast<DependentSearchWindow*>(&d)) {
            byDependent->dependentList()->setCurrentText(u"LIA"_s);
            byDependent->Consulta();
            // The first result row is chosen by emitting doubleClicked on its index.
            emit byDependent->grid()->doubleClicked(byDependent->model()->index(0, 0));
        } else if (auto* advanced = qobject_cast<AdvancedSearchWindow*>(&d)) {
            EXPECT_TRUE(main.searchField()->text().isEmpty()) << "emptied before the search opens";
            advanced->nameField()->setText(u"AN"_s);
            advanced->Consulta();
            emit advanced->grid()->doubleClicked(advanced->model()->index(0, 0));
        }
        return 0;
    };
    main.trigger(u"&BUSCA POR DEPENDENTE"_s);
    EXPECT_EQ(main.selectedHolderId(), 12);
    EXPECT_EQ(main.searchKind()->currentText(), u"Código"_s);
    EXPECT_TRUE(main.searchField()->text().isEmpty());
    // A code is typed before the advanced search, which empties the field before its window shows.
    main.searchField()->setText(u"1"_s);
    main.trigger(u"BUSCA A&VANÇADA"_s);
    EXPECT_EQ(main.selectedHolderId(), 1);
    EXPECT_EQ(main.windowOpacity(), 1.0);
    EXPECT_EQ(
        opener.opened, (QStringList { u"zova::DependentSearchWindow"_s, u"zova::AdvancedSearchWindow"_s }));
    // Each search window opened writes one log entry, in the order they were opened.
    const ResultSet log = conn().query(u"select acao from log order by codigo"_s);
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.text(0, 0), u"ACESSOU BUSCA POR DEPENDENTE"_s);
    EXPECT_EQ(log.text(1, 0), u"ACESSOU BUSCA AVANÇADA"_s);
}

// Keys of the main window: Tab leaves the holder grid (the arrows move between holders), Alt+S
// opens the pending booklets and never lands on "&SAIR", F10 and Alt on its own open the menus.
TEST_F(MainWindowTest, KeysLeaveTheGridOpenTheMenusAndNeverTheExit)
{
    holder(1, u"ANA"_s);
    holder(2, u"BRUNO"_s);
    holder(3, u"CARLA"_s);
    open();
    main.setOperatorLabel(u"MARIA"_s);
    int pending = 0;
    int exits = 0;
    main.registerAction(u"CARNÊ&S PENDENTES"_s, [&] { ++pending; });
    // Counts each exit attempt and returns false; exits staying 0 shows that Return never reached
    // the exit.
    main.addExitStep([&] {
        ++exits;
        return false;
    });
    // Sends the key to whichever widget has focus, as a keyboard would.
    auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    };

    QTableView* grid = main.holderGrid();
    grid->setFocus();
    // Newest first, so holder 3 starts selected; Tab leaves the grid without moving the selection,
    // and Down moves to holder 2.
    ASSERT_EQ(main.selectedHolderId(), 3);
    press(Qt::Key_Tab);
    EXPECT_EQ(main.selectedHolderId(), 3);
    EXPECT_NE(QApplication::focusWidget(), grid);
    grid->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(main.selectedHolderId(), 2);

    // Alt+S is waited for rather than checked at once, so an invocation delivered later through
    // the event loop also counts.
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending == 1; }));
    // Focus does not sit on the exit button, so the Return that follows runs no exit step.
    EXPECT_NE(QApplication::focusWidget(), main.exitButton());
    press(Qt::Key_Return);
    EXPECT_EQ(exits, 0);

    // F10 and a lone Alt both reach the first menu, starting each time from the search field.
    for (Qt::Key key : { Qt::Key_F10, Qt::Key_Alt }) {
        main.searchField()->setFocus();
        press(key);
        // The first menu open, or highlighted in the bar where the style does that (Down opens it).
        if (!QApplication::activePopupWidget() && qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            press(Qt::Key_Down);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << key;
        EXPECT_EQ(menu->title(), u"CADASTRO"_s);
        // Each popup is closed with Escape, then the bar itself if it kept focus, so the next key
        // starts from a plain widget.
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        if (qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            press(Qt::Key_Escape);
    }
    // Alt with a letter is that letter's button, not the menus.
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending == 2; }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A holder stored in the holder window is the main window's holder afterwards, without the
// search typed before for another one.
TEST_F(MainWindowTest, ANewHolderIsSelectedOnceSaved)
{
    registerRegistrationWindows(main);
    // Plan, seller, collector and parameter rows give the form's lists and checks the values typed
    // below.
    conn().exec(u"insert into planos values (1, 'PLANO OURO', 'X', 45.00, 0, 0, 0)"_s);
    conn().exec(u"insert into vendedores (id, nome, status) values (1, 'ANA VENDAS', 'ATIVO')"_s);
    conn().exec(u"insert into cobradores (id, nome, status) values (1, 'PEDRO COBRA', 'ATIVO')"_s);
    conn().exec(u"insert into parametros values (60, 90)"_s);
    holder(1, u"ANA"_s);
    open();
    main.setOperatorLabel(u"MARIA"_s);
    session.setOperatorLabel(u"MARIA"_s);
    main.searchField()->setText(u"AN"_s);
    opener.onOpen = [&](QDialog& d) {
        auto* w = qobject_cast<HolderWindow*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        // inserir starts a new record before the fields are filled.
        w->inserir();
        const std::pair<QString, QString> typed[] = { { u"DT CONTRATO"_s, u"05/03/2024"_s },
            { u"VENDEDOR"_s, u"ANA VENDAS"_s }, { u"COBRADOR"_s, u"PEDRO COBRA"_s },
            { u"TITULAR"_s, u"MARIA DAS DORES"_s }, { u"NASCIMENTO"_s, u"02/01/1970"_s },
            { u"SEXO"_s, u"FEMININO"_s }, { u"ESTADO CIVIL"_s, u"CASADO(A)"_s },
            { u"ENDEREÇO"_s, u"RUA XV"_s }, { u"BAIRRO"_s, u"CENTRO"_s }, { u"CIDADE"_s, u"IBAITI"_s },
            { u"CEP"_s, u"84.900-000"_s }, { u"PLANO"_s, u"PLANO OURO[1]"_s }, { u"VENCIMENTO"_s, u"10"_s } };
        // Each field is filled by its widget type: lists through setListText, masked and plain
        // edits through setText; any other type fails the test, naming the caption.
        for (const auto& [caption, text] : typed) {
            QWidget* f = w->field(caption);
            if (auto* list = qobject_cast<QComboBox*>(f))
                setListText(list, text);
            else if (auto* masked = qobject_cast<MaskedLineEdit*>(f))
                masked->setText(text);
            else if (auto* edit = qobject_cast<QLineEdit*>(f))
                edit->setText(text);
            else
                ADD_FAILURE() << caption.toStdString();
        }
        // A yes is queued for any confirmation salvar asks; if salvar fails, the recorded box
        // texts say why.
        dialogs.answer(true);
        EXPECT_TRUE(w->salvar()) << dialogs.texts().join(u'|').toStdString();
        return 0;
    };
    main.trigger(u"CADASTRO/Titulares"_s);
    // The stored id is read back from clientes, so the check does not depend on how ids are given
    // out.
    const qint64 stored
        = conn().query(u"select id from clientes where titular = 'MARIA DAS DORES'"_s).integer(0, 0);
    ASSERT_NE(stored, 0);
    EXPECT_EQ(main.selectedHolderId(), stored);
    EXPECT_TRUE(main.searchField()->text().isEmpty());
    // The active count has risen to two.
    EXPECT_EQ(main.searchGroup()->title(), u"LOCALIZAR TITULAR (ATIVOS: 00002)"_s);
}

} // namespace
} // namespace zova::test

// One action, one box: a refresh that follows a window whose own failure was told stays quiet;
// after a window that told nothing, the refresh tells its failure.
TEST_F(MainWindowTest, AFailedActionShowsOneBox)
{
    holder(1, u"ANA"_s);
    open();
    for (bool windowFailed : { true, false }) {
        // Registered again in each pass, with a plain dialog for the collectors entry.
        main.registerWindow(u"CADASTRO/Cobradores"_s, [&](QWidget* parent) { return new QDialog(parent); });
        opener.onOpen = [&](QDialog&) {
            // Renaming boleto inside the window makes the reload that follows its closing fail.
            conn().exec(u"rename table boleto to fora"_s);
            if (windowFailed)
                dialogs.error(u"Erro"_s, u"Ocorreu um erro ao gravar. Procedimento cancelado."_s);
            return 0;
        };
        dialogs.clear();
        main.trigger(u"CADASTRO/Cobradores"_s);
        // The table is put back before the assertions, so an ASSERT that stops the test still
        // leaves it in place.
        conn().exec(u"rename table fora to boleto"_s);
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(u'|').toStdString();
        // The one box is the window's own, starting with Ocorreu, only in the pass where the
        // window failed.
        EXPECT_EQ(dialogs.last().text.startsWith(u"Ocorreu"_s), windowFailed);
    }
}

// A database error in a click or a reload is shown in its box and the window goes on.
TEST_F(MainWindowTest, DatabaseErrorsInItsSlotsShowABoxAndTheWindowGoesOn)
{
    holder(1, u"ANA"_s);
    open();
    main.setOperatorLabel(u"MARIA"_s);
    // The delivered flag is found by object name; the test stops plainly if no such button exists.
    auto* flag = main.findChild<QPushButton*>(u"deliveredFlag"_s);
    ASSERT_NE(flag, nullptr);
    struct Case {
        const char* what;
        QString table;
        std::function<void()> act;
    };
    // Each case renames the table its action reads, so the action meets a database error inside a
    // slot.
    const Case cases[] = {
        { "delivered flag", u"carne_entregue"_s, [&] { QTest::mouseClick(flag, Qt::LeftButton); } },
        { "holder list reload", u"clientes"_s, [&] { main.reloadHolders(); } },
    };
    for (const Case& c : cases) {
        dialogs.clear();
        conn().exec(u"rename table "_s + c.table + u" to fora"_s);
        // No exception may escape the slot; a box captioned Erro must show, and holder 1 must stay
        // selected.
        EXPECT_NO_THROW(c.act()) << c.what;
        conn().exec(u"rename table fora to "_s + c.table);
        ASSERT_FALSE(dialogs.empty()) << c.what;
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s) << c.what;
        EXPECT_EQ(main.selectedHolderId(), 1) << c.what;
    }
}

namespace {

// Real message boxes, counted, for the tests that watch real window activations.
class CountedBoxes final : public Dialogs {
public:
    void message(Icon icon, const QString& caption, const QString& text) override
    {
        texts << text;
        m_real.message(icon, caption, text);
    }
    bool question(const QString& caption, const QString& text) override
    {
        texts << text;
        // The real box's answer is returned as it is.
        return m_real.question(caption, text);
    }
    QStringList texts;

private:
    QtDialogs m_real;
};

// The main window on screen over real boxes and windows, each closed by the operator as soon as it
// shows; closing one activates the window underneath again, as on screen.
class FirstRunLoopTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Every 10 ms the timer looks at the active modal widget and does nothing unless one is
        // visible.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activeModalWidget();
            if (!top || !top->isVisible())
                return;
            // Message boxes close at once; other windows stay open for windowLife ms, counted from
            // when each was first seen on top.
            const bool box = qobject_cast<QMessageBox*>(top) != nullptr;
            if (!box && windowLife > 0) { // the operator reads the window a while before closing it
                // A new top window restarts the count, and shownTop remembers which one is timed.
                if (top != shownTop) {
                    shownTop = top;
                    shownSince.start();
                }
                if (shownSince.elapsed() < windowLife)
                    return;
            }
            if (!box)
                windows << top->objectName();
            // Closing the holder window adds a holder, so the next check finds one and the
            // first-run sequence ends.
            if (top->objectName() == u"CADASTRO/Titulares"_s)
                conn().exec(u"insert into clientes (id, titular, status) values (1, 'ANA', 'ATIVO')"_s);
            static_cast<QDialog*>(top)->done(0);
            // As the window manager does: the window underneath becomes active again.
            QWidget* under = QApplication::activeModalWidget();
            (under && under->isVisible() ? under : static_cast<QWidget*>(&main))->activateWindow();
        });
        closer.start(10);
    }

    // Registers the four registration entries as plain named dialogs, then loads the data and
    // shows and activates the window, which starts the first check.
    void start(const QString& operatorLabel)
    {
        for (const QString& entry : { u"CADASTRO/Cobradores"_s, u"CADASTRO/Vendedores"_s,
                 u"CADASTRO/Planos"_s, u"CADASTRO/Titulares"_s }) {
            main.registerWindow(entry, [entry](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(entry);
                return d;
            });
        }
        main.setOperatorLabel(operatorLabel);
        main.openDataSets();
        main.show();
        main.activateWindow();
    }

    // True when more than `count` boxes showed up within a while: the check went round again.
    bool moreBoxesThan(qsizetype count)
    {
        // Waits up to 1.5 s; true means another box appeared.
        return QTest::qWaitFor([&] { return boxes.texts.size() > count; }, 1500);
    }

    QTemporaryDir dir;
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(10, 0)) };
    CountedBoxes boxes;
    ModalWindowOpener opener;
    Session session { conn(), ini, clock, boxes, opener };
    MainWindow main { session };
    QTimer closer;
    QStringList windows;
    int windowLife = 0; // ms a window stays open; boxes close at once
    // QPointer, so a closed and deleted window reads as null instead of a dangling address.
    QPointer<QWidget> shownTop;
    QElapsedTimer shownSince;
};

} // namespace

// The booklet history and the pending booklets read again whenever they become active; a read
// that fails says so once, not again each time its box closes and hands the window back.
TEST_F(FirstRunLoopTest, AWindowThatCannotReadTellsOnce)
{
    conn().exec(u"insert into clientes (id, titular, status) values (1, 'ANA', 'ATIVO')"_s);
    registerReceiptWindows(main);
    registerBookletWindows(main);
    start(u"MARIA"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    // From here each window stays 600 ms, time for its failed read's box to show, close, and hand
    // the window back; a repeated read would add a second box.
    windowLife = 600;
    const std::pair<QString, QString> cases[] = { { u"&HISTÓRICO DE CARNÊS"_s, u"boleto_fechado"_s },
        { u"CARNÊ&S PENDENTES"_s, u"boleto_atrasado"_s } };
    for (const auto& [entry, table] : cases) {
        boxes.texts.clear();
        windows.clear();
        conn().exec(u"rename table "_s + table + u" to fora"_s);
        main.trigger(entry);
        conn().exec(u"rename table fora to "_s + table);
        // Each entry opens one window and shows one box.
        EXPECT_EQ(windows.size(), 1) << entry.toStdString();
        EXPECT_EQ(boxes.texts.size(), 1)
            << entry.toStdString() << ": " << boxes.texts.join(u'|').toStdString();
    }
}

TEST_F(FirstRunLoopTest, StandardModeOnAnEmptyOfficeTellsOnce)
{
    // With no rows at all, standard mode refuses the first check with a box; closing it activates
    // the main window again, which must not bring a second box within 1.5 s.
    start(u"PADRÃO"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_FALSE(moreBoxesThan(1)) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(windows.isEmpty());
}

TEST_F(FirstRunLoopTest, AnOperatorIsLedThroughEachWindowOnce)
{
    start(u"MARIA"_s);
    // Four boxes for the four empty tables; the holder added when the last window closed means no
    // fifth box follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 4; }));
    EXPECT_FALSE(moreBoxesThan(4)) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(windows,
        (QStringList { u"CADASTRO/Cobradores"_s, u"CADASTRO/Vendedores"_s, u"CADASTRO/Planos"_s,
            u"CADASTRO/Titulares"_s }));
}
