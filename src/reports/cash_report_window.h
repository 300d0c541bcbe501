#pragma once

#include "reports/report_window.h"

namespace zova {

// The cash book between two dates, for one collector (or seller, for enrolment fees) or all.
class CashReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit CashReportWindow(Session& session, QWidget* parent = nullptr);

    void FormActivate() override;

    QComboBox* collectorList() const { return m_collector; }
    DateEdit* startDate() const { return m_start; }
    DateEdit* endDate() const { return m_end; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    void fillCollectors();

    QComboBox* m_collector = nullptr;
    DateEdit* m_start = nullptr;
    DateEdit* m_end = nullptr;
    bool m_filled = false;
};

} // namespace zova
