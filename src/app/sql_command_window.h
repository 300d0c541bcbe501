#pragma once

#include <QDialog>

class QLineEdit;

namespace zova {

class Session;

// The support's SQL line: one statement typed in upper case and run as it is (no result is
// shown). Only for a logged-in operator; the menu's guard sees to that.
class SqlCommandWindow : public QDialog {
    Q_OBJECT
public:
    explicit SqlCommandWindow(Session& session, QWidget* parent = nullptr);

    void executar();
    QLineEdit* commandField() const { return m_command; }

private:
    Session& m_session;
    QLineEdit* m_command = nullptr;
};

} // namespace zova
