#pragma once

#include "layouts/report_output.h"
#include "receipts/pix_reconciliation.h"

#include <QDialog>
#include <functional>
#include <vector>

class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

// What the reconciliation window asks of the main window.
struct PixReconciliationHooks {
    // PIX were received: the main window reads the selected holder and today's receipts again.
    std::function<void()> received;
    // "Abrir &Titular": the main window shows that holder (the window closes first).
    std::function<void(qint64 holderId)> openHolder;
};

// "Conciliar PIX": reads from the bank the PIX received in a period, shows what each one pays and
// what receiving it does, receives the selected ones as the counter would, and prints the
// conference.
class PixReconciliationWindow : public QDialog {
    Q_OBJECT

public:
    PixReconciliationWindow(Session& session, PixReconciliationHooks hooks, QWidget* parent = nullptr);
    ~PixReconciliationWindow() override;

    // "&CONSULTAR": asks the bank and matches; false when nothing could be read.
    bool consultar();
    // "Receber Selecionados".
    void receberSelecionados();
    // "&IMPRIMIR": the conference of what the grid shows.
    void imprimir();
    void abrirTitular();

    void setReportOutput(ReportOutput* output) { m_output.set(output); }
    QDateTimeEdit* startField() const { return m_inicio; }
    QDateTimeEdit* endField() const { return m_fim; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* receiveButton() const { return m_receber; }
    const std::vector<PixMatch>& matches() const { return m_matches; }

private:
    void showMatches();
    void selectReceivable();
    std::vector<size_t> selectedRows() const;
    QString periodText() const;

    Session& m_session;
    PixReconciliationHooks m_hooks;
    WindowReportOutput m_output;
    std::vector<PixMatch> m_matches;
    QDateTime m_listedFrom;
    QDateTime m_listedTo;
    QDateTimeEdit* m_inicio;
    QDateTimeEdit* m_fim;
    QLabel* m_count;
    QTableView* m_grid;
    ResultTableModel* m_model;
    QProgressBar* m_progress;
    QPushButton* m_consultar;
    QPushButton* m_receber;
    QPushButton* m_imprimir;
    QPushButton* m_titular;
};

} // namespace zova
