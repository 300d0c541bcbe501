#pragma once

#include "receipts/pending_receipt.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace zova {

class CurrencyEdit;
class DateEdit;
class Session;

// Receives one installment of a pending booklet. The amount is the installment's and cannot
// change (no difference is carried anywhere); "&EDITAR" unlocks the payment date.
class PendingReceiveWindow : public QDialog {
    Q_OBJECT

public:
    PendingReceiveWindow(Session& session, PendingReceiptRow row, QWidget* parent = nullptr);

    // Asks, then receives the installment; false when declined, refused or failed (nothing
    // written then). Closes the window after a receipt.
    bool Receber();
    void editar();

    CurrencyEdit* valorField() const { return m_valor; }
    DateEdit* dataField() const { return m_data; }
    QComboBox* formaField() const { return m_forma; }
    QLabel* holderLabel() const { return m_holder; }
    QLabel* parcelaLabel() const { return m_parcela; }
    QLabel* vencimentoLabel() const { return m_vencimento; }
    QPushButton* salvarButton() const { return m_salvar; }
    QPushButton* editarButton() const { return m_editar; }
    QPushButton* sairButton() const { return m_sair; }

signals:
    // The installment was received: the pending list and today's receipts changed.
    void received();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* buildLabels();
    QLayout* buildFields();
    QLayout* buildButtons();
    bool refuseDate();
    void showFailure(const PendingReceiptError& e);

    Session& m_session;
    PendingReceiptRow m_row;
    bool m_placed = false;

    CurrencyEdit* m_valor = nullptr;
    DateEdit* m_data = nullptr;
    QComboBox* m_forma = nullptr;
    QLabel* m_holder = nullptr;
    QLabel* m_parcela = nullptr;
    QLabel* m_vencimento = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_editar = nullptr;
    QPushButton* m_sair = nullptr;
};

} // namespace zova
