#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace zova {

class CurrencyEdit;
class DateEdit;
class Session;

// The holder the fee is for, and where the main window stands in the holder's booklet.
struct EnrolmentFeeContext {
    qint64 holderId = 0;
    QString holderName;
    qint64 selectedInstallment = 0; // 0: none selected
    qint64 lastInstallment = 0; // highest number of the current booklet
    // Prints the holder's fee receipt; without it "&IMPRIMIR" stays disabled.
    std::function<void(QWidget* window)> print;
};

// Records a holder's enrolment fee, or shows the one already recorded (read-only then, still
// printable).
class EnrolmentFeeWindow : public QDialog {
    Q_OBJECT

public:
    EnrolmentFeeWindow(Session& session, EnrolmentFeeContext context, QWidget* parent = nullptr);

    // Checks the amount, the date and the holder's seller, then records the fee; false when
    // refused or failed (nothing written then). Closes the window after a fee and when the
    // holder has no seller.
    bool Valida();
    bool isReadOnly() const { return m_readOnly; }

    CurrencyEdit* valorField() const { return m_valor; }
    DateEdit* dataField() const { return m_data; }
    QLabel* holderLabel() const { return m_holder; }
    QLabel* lastInstallmentBanner() const { return m_banner; }
    QPushButton* salvarButton() const { return m_salvar; }
    QPushButton* imprimirButton() const { return m_imprimir; }
    QPushButton* sairButton() const { return m_sair; }

signals:
    // A fee and its cash-book entry were stored.
    void feeSaved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* buildFields();
    QLayout* buildButtons();
    void loadFee();
    bool Receber(const QString& seller);

    Session& m_session;
    EnrolmentFeeContext m_context;
    bool m_readOnly = false;
    bool m_placed = false;

    CurrencyEdit* m_valor = nullptr;
    DateEdit* m_data = nullptr;
    QLabel* m_holder = nullptr;
    QLabel* m_banner = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_sair = nullptr;
};

// "Excluir Adesão" of the main window's fee grid: asks, then deletes the holder's fees and their
// cash-book entries together and logs both. True when something was deleted.
bool excluirAdesao(Session& session, qint64 holderId, const QString& holderName);

} // namespace zova
