#pragma once

#include <QApplication>

namespace zova {

class Dialogs;

// The program's application object. An error that an event handler let escape (a database
// failure nobody caught) is shown in an "Erro" box and the program goes on, instead of ending.
// The handlers catch what they expect themselves; this is the net under them.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& message);

    Dialogs* m_dialogs = nullptr;
    bool m_reporting = false;
};

} // namespace zova
