#pragma once

#include "reports/report_window.h"

class QProgressBar;
class QSpinBox;

namespace zova {

// "ANONIMIZAÇÃO DE EX-TITULARES": the former holders inactive for more than the years asked
// with nothing open, and "&ANONIMIZAR TODOS", which replaces the personal data of every listed
// holder, each in its own transaction, keeping every amount and date.
class AnonymisationWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit AnonymisationWindow(Session& session, QWidget* parent = nullptr);

    // "&ANONIMIZAR TODOS".
    void anonimizarTodos();

    QSpinBox* yearsBox() const { return m_years; }
    QPushButton* anonimizarButton() const { return m_anonimizar; }
    QProgressBar* progressBar() const { return m_progress; }

public slots:
    void reject() override;

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    struct Run {
        int done = 0;
        int kept = 0; // no longer qualified when their turn came
        QString failure;
    };
    Run runAll(const ResultSet& rows, int years);
    void setBusy(bool busy);

    QSpinBox* m_years;
    QPushButton* m_anonimizar;
    QProgressBar* m_progress;
    bool m_running = false;
};

} // namespace zova
