#pragma once

#include "receipts/receipt_operations.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace zova {

class CurrencyEdit;
class DateEdit;
class Session;

// What the receive window asks of whoever opened it.
struct ReceiveWindowHooks {
    // After a receipt is stored: refresh the installments (and move past `parcela`) and
    // today's receipts.
    std::function<void(int parcela)> received;
    // Prints the stub of installment `parcela` again (its value changed by a carried difference).
    std::function<void(int parcela)> reprint;
};

// Receives one installment of the current booklet: amount (after "&EDITAR"), payment date and
// form of payment, with the previous-installment question, the confirmation, the carry-over of
// a difference into the next installment and the cash-book entry.
class ReceiveWindow : public QDialog {
    Q_OBJECT

public:
    ReceiveWindow(
        Session& session, Installment installment, ReceiveWindowHooks hooks, QWidget* parent = nullptr);

    CurrencyEdit* amountField() const { return m_amount; }
    DateEdit* dateField() const { return m_date; }
    QComboBox* formField() const { return m_form; }
    QLabel* lastBanner() const { return m_banner; }
    QPushButton* salvarButton() const { return m_salvar; }
    QPushButton* editarButton() const { return m_editar; }
    bool wasReceived() const { return m_received; }

    // "&SALVAR": refuses an empty or zero amount, otherwise Receber.
    void Valida();
    void Receber();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* buildFields();
    void editar();
    bool enterPressed();
    // Shows the outcome of the carry-over; false when the receipt must not go on.
    bool acceptCarry(const CarryOver& carry);
    void afterReceipt();
    void tellCarry();

    Session& m_session;
    Installment m_installment;
    ReceiveWindowHooks m_hooks;
    int m_last = 0;
    bool m_received = false;
    CarryOver m_carried;
    bool m_placed = false;
    CurrencyEdit* m_amount = nullptr;
    DateEdit* m_date = nullptr;
    QComboBox* m_form = nullptr;
    QLabel* m_banner = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_editar = nullptr;
    QPushButton* m_sair = nullptr;
};

} // namespace zova
