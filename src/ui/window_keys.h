#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QMenuBar;
class QWidget;

namespace zova {

class Dialogs;

// Tells a window's own activations (on opening, or back from a window it opened) from the ones a
// message box gives back when it closes. A window that reads again whenever it becomes active and
// shows a failure in a box would otherwise read, fail and show the box again, for ever.
class ActivationGuard {
public:
    explicit ActivationGuard(const Dialogs& dialogs)
        : m_dialogs(dialogs)
    {
    }
    // Fed every event of the window: true on an activation that is not a box handing it back.
    bool isOwnActivation(const QEvent* event);
    // An error box was shown since the window was left for another one: a read that fails on
    // coming back has been told of already (one action, one box).
    bool failureTold() const;

private:
    const Dialogs& m_dialogs;
    bool m_byBox = false;
    int m_errorsAtLeave = 0;
};

// F10, and Alt pressed and released on its own, open the window's menu bar at its first menu, as
// on Windows; the menus keep their captions. Owned by the window.
class MenuBarKeys : public QObject {
public:
    MenuBarKeys(QWidget* window, QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenuBar();

    QPointer<QWidget> m_window;
    QPointer<QMenuBar> m_bar;
    bool m_altAlone = false;
};

} // namespace zova
