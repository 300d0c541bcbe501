#pragma once

#include "reports/report_window.h"

#include <functional>

class QLabel;
class QProgressBar;

namespace zova {

// What the batch inactivation window asks of the main window.
struct BatchInactivationHooks {
    // A row was clicked: show that holder in the main window.
    std::function<void(qint64 id)> holderChosen;
    // After a batch: the program closes so every screen reads the new statuses.
    std::function<void()> closeProgram;
};

// The active holders with open installments overdue beyond `InativarDias`, their print, and
// "IN&IATIVAR TODOS", which inactivates every listed holder, each in its own transaction.
class BatchInactivationWindow : public ReportWindow {
    Q_OBJECT

public:
    BatchInactivationWindow(Session& session, BatchInactivationHooks hooks, QWidget* parent = nullptr);

    void FormActivate() override;
    // "IN&IATIVAR TODOS".
    void inativarTodos();

    int days() const { return m_days; }
    QLabel* heading() const { return m_heading; }
    QPushButton* inativarButton() const { return m_inativar; }
    QProgressBar* progressBar() const { return m_progress; }

public slots:
    void reject() override;

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;

private:
    void readDays();
    // Inactivates the listed holders; gives how many were, and the error that stopped it.
    std::pair<int, QString> runBatch(const ResultSet& rows);

    BatchInactivationHooks m_hooks;
    int m_days = 0;
    bool m_running = false;
    QLabel* m_heading;
    QPushButton* m_inativar;
    QProgressBar* m_progress;
};

} // namespace zova
