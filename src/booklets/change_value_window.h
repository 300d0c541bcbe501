#pragma once

#include "core/money.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zova {

class CurrencyEdit;
class Session;

// The installment the change-value window works on, as the main window's grids show it.
struct InstallmentChoice {
    qint64 holderId = 0;
    QString holderName;
    qint64 parcela = 0;
    Money value;
    QString status;
};

// A new value for one unpaid installment of the current booklet, or with "TODAS" for every
// unpaid one. The value is shown locked until "&EDITAR".
class ChangeValueWindow : public QDialog {
    Q_OBJECT

public:
    ChangeValueWindow(Session& session, const InstallmentChoice& choice, QWidget* parent = nullptr);

    // Checks the value and saves it; closes the window unless the value was refused.
    bool Valida();
    void editar();

    // What the save changed, for the main window to reselect: one installment or all.
    bool changed() const { return m_changed; }
    bool changedAll() const { return m_changedAll; }

    CurrencyEdit* valorField() const { return m_valor; }
    QCheckBox* todasBox() const { return m_todas; }
    QLabel* parcelaLabel() const { return m_parcela; }
    QPushButton* salvarButton() const { return m_salvar; }
    QPushButton* editarButton() const { return m_editar; }
    QPushButton* sairButton() const { return m_sair; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Grava();
    void onEnter();

    Session& m_session;
    InstallmentChoice m_choice;
    bool m_changed = false;
    bool m_changedAll = false;
    bool m_placed = false;

    QLabel* m_parcela = nullptr;
    CurrencyEdit* m_valor = nullptr;
    QCheckBox* m_todas = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_editar = nullptr;
    QPushButton* m_sair = nullptr;
};

} // namespace zova
