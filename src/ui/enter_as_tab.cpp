#include "ui/enter_as_tab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QWidget>
#include <utility>

using namespace Qt::StringLiterals;

namespace zova {

EnterAsTab::EnterAsTab(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // Key events go to the focused control first; only an application filter sees them before.
    qApp->installEventFilter(this);
}

void EnterAsTab::exempt(QWidget* widget)
{
    m_rules.push_back({ widget, {} });
}

void EnterAsTab::setEnterAction(QWidget* widget, Action action)
{
    m_rules.push_back({ widget, std::move(action) });
}

const EnterAsTab::Rule* EnterAsTab::ruleFor(QWidget* widget) const
{
    // The innermost rule wins: a widget inside an exempted container may still have an action.
    for (QWidget* w = widget; w && w != m_window; w = w->parentWidget()) {
        for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it) {
            if (it->widget == w)
                return &*it;
        }
    }
    return nullptr;
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Only the delivery to the focused control; an Enter it ignored and passed up to its
    // parents is left alone, or an exempted widget would still move the focus.
    QWidget* focused = QApplication::focusWidget();
    if (!watched->isWidgetType() || watched != focused || !m_window->isAncestorOf(focused))
        return false;
    if (focused->window() != m_window->window())
        return false; // inside a window of its own (a dialog parented to this one)
    return handleEnter(focused);
}

bool EnterAsTab::handleEnter(QWidget* focused)
{
    if (const Rule* rule = ruleFor(focused)) {
        if (!rule->action)
            return false; // exempt: the widget gets its Enter
        // The action may close or delete the window: keep nothing of `this` after it.
        QPointer<QWidget> window = m_window;
        if (rule->action())
            return true;
        if (!window)
            return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(focused);
    if (m_clickButtons && button && !qobject_cast<QCheckBox*>(button)
        && !qobject_cast<QRadioButton*>(button)) {
        button->click();
        return true;
    }
    focusNextField(m_window);
    return true;
}

void focusNextField(QWidget* window)
{
    // A Tab sent to the window itself runs Qt's own focus chain walk (focusNextPrevChild),
    // without the focused control getting a Tab it might consume (grids, text boxes).
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &tab);
}

namespace {

// Esc pressed while a list is open: Qt closes the list while it offers the key to the shortcuts,
// and the window's Esc then runs as well. Remembers such a press, so the window's action skips it.
class ListEscape : public QObject {
public:
    explicit ListEscape(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }
    bool closedAList() { return std::exchange(m_listOpen, false); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_listOpen = true;
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            m_listOpen = false; // the press was not taken as a shortcut
        return false;
    }

private:
    bool m_listOpen = false;
};

} // namespace

QShortcut* bindEscape(QWidget* window, std::function<void()> action)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    auto* list = new ListEscape(shortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [list, action = std::move(action)] {
        // Esc with a list open closes the list only: the window keeps what was typed in it.
        if (list->closedAList())
            return;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
                combo->hidePopup();
            else
                popup->close();
            return;
        }
        action();
    });
    return shortcut;
}

} // namespace zova
