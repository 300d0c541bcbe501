#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

// The operators who may log in: register one, delete one, or change a password ("Alterar
// Senha" switches the window to password mode for the operator chosen in the grid).
class OperatorsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OperatorsWindow(Session& session, QWidget* parent = nullptr);

    void inserir();
    void excluir();
    void mudarSenha();
    void CarregaLista();
    void LimparCampos();

    QLineEdit* field(const QString& caption) const; // "Nome", "Login", "Senha", "Repetir Senha"
    QCheckBox* alterarSenha() const { return m_alterar; }
    QPushButton* button(const QString& text) const;
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPasswordMode(bool on);
    bool refuse(QLineEdit* field, const QString& text);
    bool checkPasswords();
    QString selectedName() const;

    Session& m_session;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_senha = nullptr;
    QLineEdit* m_repetir = nullptr;
    QCheckBox* m_alterar = nullptr;
    QPushButton* m_inserir = nullptr;
    QPushButton* m_mudar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_sair = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
};

} // namespace zova
