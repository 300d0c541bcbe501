/*
 * Tests the holder searches: the name query, the advanced search window, that window opened from
 * the holder window, and the search by dependent name. SetUp stores five holders: holder 2 is
 * inactive, and holder 120's code starts with 12. ids() reads the id column in row order, so the
 * tests compare order as well as membership. The windows hand the chosen holder back through a
 * callback, which the tests capture in a local variable.
 */
#include "holders/holder_search_window.h"
#include "holders/holder_searches.h"
#include "holders/holder_window.h"

#include "holder_fixture.h"
#include "ui/result_table_model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

class HolderSearchTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        insertPlan(1, u"PLANO OURO"_s, u"45.00"_s);
        insertHolder({ .id = 1, .titular = u"JOSÉ DA SILVA"_s });
        insertHolder({ .id = 2, .titular = u"MARIA D'ÁVILA"_s, .status = u"INATIVO"_s });
        insertHolder({ .id = 3, .titular = u"ANA SILVEIRA"_s });
        insertHolder({ .id = 12, .titular = u"JOAO SILVA"_s });
        // Holder 120 exists so that a code search for 12 can be shown to match the whole code
        // only.
        insertHolder({ .id = 120, .titular = u"BENEDITO SOUZA"_s });
    }

    static QList<qint64> ids(const ResultSet& rs)
    {
        QList<qint64> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.integer(r, u"id");
        return out;
    }
};

// What the operator types is text: only "%" keeps its meaning of "any text".
TEST_F(HolderSearchTest, NameSearchFindsAnyPartOfTheNameOfEveryStatusOrderedByName)
{
    // The expected lists follow name order: ANA SILVEIRA (3), BENEDITO SOUZA (120), JOAO SILVA
    // (12), JOSÉ DA SILVA (1), MARIA D'ÁVILA (2). A lone backslash, like "_", finds nobody.
    const struct {
        QString typed;
        QList<qint64> found;
    } cases[] = {
        { u"SILV"_s, { 3, 12, 1 } }, // middle of the name, ordered by name
        { u"%"_s, { 3, 120, 12, 1, 2 } }, // everybody, the inactive one too
        { u"JO%SILVA"_s, { 12, 1 } }, // a pattern
        { u"D'ÁVILA"_s, { 2 } }, // an apostrophe is a letter of the name
        { u"D'"_s, { 2 } },
        { u"JO_O"_s, {} }, // "_" is not a wildcard
        { u"\\"_s, {} },
        { u"XYZ"_s, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(searchHoldersByName(conn(), c.typed)), c.found) << c.typed.toStdString();
}

TEST_F(HolderSearchTest, AdvancedSearchWindowCountsRefusesEmptyAndHandsTheHolderBack)
{
    qint64 chosen = 0;
    // The callback only records the id, so 0 means nothing was handed back.
    AdvancedSearchWindow w(session, [&](qint64 id) { chosen = id; });
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - BUSCA AVANÇADA DE TITULARES"_s);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados..."_s);
    // Focus starts in the name box, so the operator can type at once.
    EXPECT_EQ(QApplication::focusWidget(), w.nameField());

    press(Qt::Key_Return); // empty box: refused, nothing queried
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text, u"É necessário digitar a informação a ser buscada."_s);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados..."_s);

    // type() sends keys to the focused box, and the box shows them in upper case.
    type(u"xyz"_s);
    EXPECT_EQ(w.nameField()->text(), u"XYZ"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 0 registros"_s);
    // With no rows, choose() does not call the callback and the window stays open.
    w.choose(); // nothing to hand back
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(w.isVisible());

    // setText does not go through the key handling, so the text is upper-cased here. Focus is set
    // again so that Return reaches the box.
    w.nameField()->setText(u"d'ávila"_s.toUpper());
    w.nameField()->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 1 registros"_s);
    // Column 5 shows the status: the inactive holder is found too.
    EXPECT_EQ(w.model()->displayText(0, 5), u"INATIVO"_s);
    // A double click on any cell of the row hands back that row's holder and accepts the dialog.
    emit w.grid()->doubleClicked(w.model()->index(0, 1));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Opened from the holder window, the search moves that window's grid, by the whole code: holder
// 12 is found, not 120 whose code merely starts with "12".
TEST_F(HolderSearchTest, AdvancedSearchFromTheHolderWindowMovesThatWindow)
{
    HolderWindowHooks hooks;
    // The holder window opens on holder 1 with text already in its search box.
    hooks.selectedHolder = 1;
    HolderWindow holders(session, std::move(hooks));
    holders.searchField()->setText(u"ANA"_s);
    // onOpen runs instead of the dialog's own loop, and its return value becomes the dialog's
    // result.
    opener.onOpen = [&](QDialog& d) {
        auto* search = qobject_cast<AdvancedSearchWindow*>(&d);
        EXPECT_NE(search, nullptr);
        if (!search)
            return 0;
        // While the search is open, the holder window's search box has been emptied and the window
        // dimmed.
        EXPECT_TRUE(holders.searchField()->text().isEmpty());
        EXPECT_LT(holders.windowOpacity(), 0.5) << "the holder window is dimmed";
        search->nameField()->setText(u"JOAO"_s);
        // Consulta() runs the query directly, without a key press.
        search->Consulta();
        // JOAO matches only holder 12, so the first row is the one chosen, and choosing it accepts
        // the search.
        emit search->grid()->doubleClicked(search->model()->index(0, 0));
        return int(search->result());
    };
    holders.button(u"BUSCA A&VANÇADA"_s)->click();
    EXPECT_EQ(opener.opened, QStringList { u"zova::AdvancedSearchWindow"_s });
    // Back in the holder window: it moved to holder 12, switched its search kind to Código,
    // emptied its box and returned to full opacity.
    EXPECT_EQ(holders.currentId(), 12);
    EXPECT_EQ(holders.searchKind()->currentText(), u"Código"_s);
    EXPECT_TRUE(holders.searchField()->text().isEmpty());
    EXPECT_EQ(holders.windowOpacity(), 1.0);
    EXPECT_EQ(logTexts(), QStringList { u"ACESSOU BUSCA AVANÇADA VIA CADASTRO"_s });
}

TEST_F(HolderSearchTest, DependentSearchOffersAndFindsOnlyActiveHolders)
{
    insertDependent(1, 1, u"PEDRO HENRIQUE"_s);
    insertDependent(2, 3, u"PEDRO HENRIQUE"_s); // the same name under another holder
    insertDependent(3, 2, u"LUCAS D'ÁVILA"_s); // of the inactive holder
    insertDependent(4, 12, u" CARLA "_s);
    // The list holds each trimmed name of dependents of active holders once, sorted. PEDRO
    // HENRIQUE appears once although two holders have a dependent of that name, and LUCAS D'ÁVILA
    // is left out along with his inactive holder.
    EXPECT_EQ(activeDependentNames(conn()), (QStringList { u"CARLA"_s, u"PEDRO HENRIQUE"_s }));

    qint64 chosen = 0;
    DependentSearchWindow w(session, [&](qint64 id) { chosen = id; });
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - BUSCA DE CLIENTES POR DEPENDENTE"_s);
    EXPECT_EQ(w.dependentList()->count(), 2);
    // Nothing is preselected, so a search before choosing a name is refused.
    EXPECT_TRUE(w.dependentList()->currentText().isEmpty());

    w.consultarButton()->click();
    EXPECT_EQ(dialogs.last().text, u"É necessário selecionar o dependente."_s);
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados..."_s);

    w.dependentList()->setCurrentText(u"PEDRO HENRIQUE"_s);
    w.consultarButton()->click();
    // Both holders with a PEDRO HENRIQUE are found, ANA SILVEIRA (3) before JOSÉ DA SILVA (1) by
    // name.
    EXPECT_EQ(ids(w.model()->result()), (QList<qint64> { 3, 1 }));
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 2 registros"_s);

    w.dependentList()->setCurrentText(u"LUCAS D'ÁVILA"_s); // typed: the inactive holder stays out
    w.consultarButton()->click();
    EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 0 registros"_s);

    w.dependentList()->setCurrentText(u"CARLA"_s); // stored with blanks around it
    w.consultarButton()->click();
    // The stored " CARLA " still matches despite its blanks, so exactly one row comes back.
    ASSERT_EQ(w.model()->rowCount(), 1);
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    emit w.grid()->doubleClicked(w.model()->index(0, 0));
    // The double click hands back holder 12, the holder of CARLA.
    EXPECT_EQ(chosen, 12);
}

} // namespace
} // namespace zova::test
