#include "ui/window_keys.h"

#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QWidget>
#include <utility>

namespace zova {

bool ActivationGuard::isOwnActivation(const QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        m_byBox = qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr;
        if (!m_byBox)
            m_errorsAtLeave = m_dialogs.errorsShown();
    }
    return event->type() == QEvent::WindowActivate && !std::exchange(m_byBox, false);
}

bool ActivationGuard::failureTold() const
{
    return m_dialogs.errorsShown() > m_errorsAtLeave;
}

MenuBarKeys::MenuBarKeys(QWidget* window, QMenuBar* bar)
    : QObject(window)
    , m_window(window)
    , m_bar(bar)
{
    // The keys go to the focused control; only an application filter sees them all.
    qApp->installEventFilter(this);
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress)
        m_altAlone = false;
    // A letter taken as a shortcut (Alt+S) reaches the window only as its shortcut override.
    if (type == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
        m_altAlone = false;
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !m_window || !m_bar)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget() || widget->window() != m_window
        || QApplication::activePopupWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier);
    if (type == QEvent::KeyPress) {
        if (key->isAutoRepeat())
            return false;
        m_altAlone = key->key() == Qt::Key_Alt && others == Qt::NoModifier;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openMenuBar();
            return true;
        }
        return false;
    }
    // Styles that give the menu bar Alt on its own (highlighting its first menu) keep theirs.
    if (key->key() == Qt::Key_Alt && std::exchange(m_altAlone, false)
        && !m_bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, m_bar))
        openMenuBar();
    return false;
}

void MenuBarKeys::openMenuBar()
{
    for (QAction* action : m_bar->actions()) {
        if (action->isVisible() && action->isEnabled() && action->menu()) {
            m_bar->setActiveAction(nullptr); // a menu closed by Esc stays current and would not open
            m_bar->setActiveAction(action);
            return;
        }
    }
}

} // namespace zova
