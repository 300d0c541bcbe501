#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zova {

class Session;

// A new office's first operator: name, login and the password typed twice. Saves only while the
// office has no operator; accepted once the operator is stored.
class FirstOperatorDialog : public QDialog {
    Q_OBJECT

public:
    explicit FirstOperatorDialog(Session& session, QWidget* parent = nullptr);

    QLineEdit* nomeField() const { return m_nome; }
    QLineEdit* loginField() const { return m_login; }
    QLineEdit* senhaField() const { return m_senha; }
    QLineEdit* repetirField() const { return m_repetir; }
    QPushButton* salvarButton() const { return m_salvar; }
    // The login stored (after acceptance).
    QString login() const;

    void salvar();

private:
    bool refuse(QLineEdit* field, const QString& text);

    Session& m_session;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_senha = nullptr;
    QLineEdit* m_repetir = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_cancelar = nullptr;
};

} // namespace zova
