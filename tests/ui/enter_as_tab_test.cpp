/*
 * Tests the Enter-as-Tab handling installed on one window: Enter and keypad Enter move the focus
 * to the next control, an exempt widget and a focused button keep their own Enter, and an Enter
 * action set on a field runs instead of moving on unless it returns false. Other windows keep
 * their Enter, and bindEscape's action runs on Esc only when no list popup is open. Each test
 * builds the fixture window, shows it, waits until it is active and drives keys through whichever
 * widget has the focus.
 */
#include "ui/enter_as_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window with the kinds of controls the program's windows have, Enter-as-Tab installed.
struct EnterWindow : ::testing::Test {
    // Declared first, the window is built first and destroyed last, deleting the child controls it
    // owns; the controls are created in the order the tests expect the focus to move: first,
    // second, list, memo, last, save.
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QComboBox* list = new QComboBox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QLineEdit* last = new QLineEdit(&window);
    QPushButton* save = new QPushButton(u"&SALVAR"_s, &window);
    zova::EnterAsTab* enter = zova::EnterAsTab::install(&window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*> { first, second, list, memo, last, save })
            layout->addWidget(w);
        list->addItems({ u"1"_s, u"2"_s });
        window.show();
        window.activateWindow();
        // Key clicks go to the focus widget, which follows the keyboard only once the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Presses a key on whatever has the focus, as the keyboard would.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sent to the widget holding the focus at that moment, so the key arrives where a real key
        // press would.
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
};

TEST_F(EnterWindow, EnterMovesThroughTheFieldsLikeTab)
{
    first->setFocus();
    // Return and keypad Enter both move on: first, then second, then the list, then the memo.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // Shift+Enter and the like are not Enter-as-Tab.
    first->setFocus();
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(EnterWindow, ExemptWidgetGetsItsEnterAndKeepsTheFocus)
{
    // Once exempt, the memo receives Return as a new line between the typed A and B.
    enter->exempt(memo);
    memo->setFocus();
    QTest::keyClicks(memo, u"A"_s);
    press(Qt::Key_Return);
    QTest::keyClicks(memo, u"B"_s);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), u"A\nB"_s);
}

TEST_F(EnterWindow, OwnEnterActionRunsInsteadOfMovingOn)
{
    bool saveEnabled = true;
    int saves = 0;
    // Returning true means the action handled Enter, so the focus stays on last.
    enter->setEnterAction(last, [&] {
        if (!saveEnabled)
            return false;
        ++saves;
        return true;
    });
    last->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(QApplication::focusWidget(), last);

    saveEnabled = false; // the action declines: Enter is a Tab again
    press(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    // Declined, the Enter moves on to save, the next control after last.
    EXPECT_EQ(QApplication::focusWidget(), save);
}

TEST_F(EnterWindow, ActionOnAListCoversItsEditor)
{
    int generated = 0;
    list->setEditable(true);
    // ++generated > 0 is true on every call, so the action handles each Enter.
    enter->setEnterAction(list, [&] { return ++generated > 0; });
    list->setFocus();
    // On an editable list the Enter arrives at its line edit, yet the action set on the list still
    // runs.
    press(Qt::Key_Return);
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(list->count(), 2); // the editable list did not add the typed text as an item
}

TEST_F(EnterWindow, EnterClicksAFocusedButton)
{
    QSignalSpy clicked(save, &QPushButton::clicked);
    save->setFocus();
    // On a focused push button Enter clicks it once.
    press(Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(EnterWindow, OtherWindowsKeepTheirOwnEnter)
{
    // The dialog is a window of its own parented to the fixture's window; nothing is installed on
    // it.
    QDialog dialog(&window);
    auto* field = new QLineEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(field);
    layout->addWidget(other);
    QSignalSpy returned(field, &QLineEdit::returnPressed);
    dialog.show();
    dialog.activateWindow();
    // (qWaitForWindowActive would be satisfied by the parent window being active.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    field->setFocus();
    press(Qt::Key_Return);
    // Return stays with the field and raises returnPressed once.
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(EnterWindow, EscapeRunsTheWindowsAction)
{
    int cancels = 0;
    zova::bindEscape(&window, [&] { ++cancels; });
    second->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

// Esc with a list open closes the list, and only the next Esc runs the window's action: a form
// keeps what was typed in it.
TEST_F(EnterWindow, EscapeWithAListOpenClosesTheListOnly)
{
    int cancels = 0;
    zova::bindEscape(&window, [&] { ++cancels; });
    // Tried with a plain and with an editable list, each opened and closed the same way.
    for (bool editable : { false, true }) {
        list->setEditable(editable);
        list->setFocus();
        list->showPopup();
        // Waits until the popup is active so that the Esc reaches it and not the window.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        press(Qt::Key_Escape);
        EXPECT_EQ(cancels, 0) << "editable " << editable;
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        // The window is still shown, with what was typed in it.
        EXPECT_TRUE(window.isVisible());
    }
    // With no popup open, the same Esc now reaches the window's action.
    list->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

} // namespace
