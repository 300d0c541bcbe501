#pragma once

#include "layouts/report_output.h"
#include "reports/holder_finance.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace zova {

class Session;

// "FINANCEIRO DO TITULAR SELECIONADO": what the holder chosen in the main window paid and still
// owes, booklet by booklet, and its print.
class HolderFinanceWindow : public QDialog {
    Q_OBJECT

public:
    HolderFinanceWindow(
        Session& session, qint64 holderId, const QString& holderName, QWidget* parent = nullptr);
    ~HolderFinanceWindow() override;

    // Reads the figures again; false when the query failed (the operator was told).
    bool compute();
    // "&IMPRIMIR".
    void imprimir();
    void setOutput(ReportOutput* output) { m_output.set(output); }

    const HolderFinance& figures() const { return m_figures; }
    // The seven amounts as shown: paid and due of the current booklet, paid of the closed ones,
    // paid and due of the pending ones, the total paid and the total due.
    QStringList amountTexts() const;
    QLabel* codeLabel() const { return m_code; }
    QLabel* nameLabel() const { return m_name; }

private:
    Session& m_session;
    qint64 m_holderId;
    HolderFinance m_figures;
    QLabel* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_amounts[7] = {};
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_sair = nullptr;
    WindowReportOutput m_output;
};

} // namespace zova
