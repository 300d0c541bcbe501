#pragma once

#include "reports/report_window.h"

class QComboBox;
class QLineEdit;

namespace zova {

// Overdue installments listed one by one, by holder, with the amount to receive. An installment
// is overdue from its due date on (one due today already is); the period applies to the due date.
class OverdueReportWindow : public ReportWindow {
    Q_OBJECT

public:
    enum class Kind {
        CurrentBooklet, // every active holder's current booklet
        UsedPlan, // only holders who used the plan
        PendingBooklets, // the pending booklets
    };
    explicit OverdueReportWindow(
        Session& session, Kind kind = Kind::CurrentBooklet, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* cityList() const { return m_city; }
    QComboBox* collectorList() const { return m_collector; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    Kind m_kind;
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_city;
    QComboBox* m_collector;
};

// One line per holder with the number and sum of the overdue open installments of the current
// booklet in the period.
class OverdueTotalsReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit OverdueTotalsReportWindow(Session& session, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* cityList() const { return m_city; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_city;
};

// The holders having exactly the number of overdue open installments typed in "Nº ATRASADAS".
// The per-holder figures go through the connection's own scratch table, so workstations running
// it at the same time never see each other's rows.
class OverdueCountReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit OverdueCountReportWindow(Session& session, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* cityList() const { return m_city; }
    QLineEdit* countField() const { return m_number; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_city;
    QLineEdit* m_number;
};

} // namespace zova
