#pragma once

#include "db/connection.h"
#include "reports/period_report_window.h"

#include <vector>

class QLineEdit;

namespace zova {

// Overdue installments listed one by one, by holder, with the amount to receive. An installment
// is overdue from its due date on (one due today already is); the period applies to the due date.
class OverdueReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    enum class Kind {
        CurrentBooklet, // every active holder's current booklet
        UsedPlan, // only holders who used the plan
        PendingBooklets, // the pending booklets
    };
    explicit OverdueReportWindow(
        Session& session, Kind kind = Kind::CurrentBooklet, QWidget* parent = nullptr);

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    QString table() const;

    Kind m_kind;
    // Every status the table holds other than paid, read before each query.
    std::vector<SqlValue> m_openStatuses;
};

// One line per holder with the number and sum of the overdue open installments of the current
// booklet in the period.
class OverdueTotalsReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit OverdueTotalsReportWindow(Session& session, QWidget* parent = nullptr);

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
};

// The holders having exactly the number of overdue open installments typed in "Nº ATRASADAS".
class OverdueCountReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit OverdueCountReportWindow(Session& session, QWidget* parent = nullptr);

    QLineEdit* countField() const { return m_number; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_number;
};

} // namespace zova
