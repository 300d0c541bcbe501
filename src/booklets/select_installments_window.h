#pragma once

#include "db/result_set.h"
#include "layouts/report_output.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

// Picks installments of the holder's current booklet and prints their stubs; stays open for
// more prints until "&SAIR" or Esc.
class SelectInstallmentsWindow : public QDialog {
    Q_OBJECT
public:
    // `installments`: the booklet as the main window's installment grid shows it.
    SelectInstallmentsWindow(Session& session, qint64 holderId, const QString& holderName,
        ResultSet installments, QWidget* parent = nullptr);
    ~SelectInstallmentsWindow() override;

    // Prints the selected rows' stubs, in installment order.
    void Consulta();
    // Installment numbers of the selected rows, in installment order.
    QList<qint64> selectedNumbers() const;

    // Where the stubs go (not owned); by default the preview, or PDF files when
    // ZOVA_REPORT_PDF_DIR is set.
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QTableView* grid() const { return m_grid; }
    QLabel* holderLabel() const { return m_holder; }
    QPushButton* imprimirButton() const { return m_imprimir; }
    QPushButton* sairButton() const { return m_sair; }

private:
    Session& m_session;
    qint64 m_holderId;
    QString m_holderName;
    ResultTableModel* m_model;
    QTableView* m_grid;
    QLabel* m_holder;
    QPushButton* m_imprimir;
    QPushButton* m_sair;
    WindowReportOutput m_output;
};

} // namespace zova
