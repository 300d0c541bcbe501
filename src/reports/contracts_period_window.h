#pragma once

#include "reports/report_window.h"

#include <array>

class QGroupBox;
class QLabel;

namespace zova {

class BarChartView;

// New contracts of two periods side by side: active, inactive, their balance, those who used the
// plan and all active holders up to the end of each period; the differences with their
// percentages, and the two periods as bars. One statement counts everything.
class ContractsPeriodReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit ContractsPeriodReportWindow(Session& session, QWidget* parent = nullptr);

    // The figures of a period (0 or 1), rows in the order of periodRowCaptions().
    struct Figures {
        std::array<qint64, 5> values {};
    };
    const std::array<Figures, 2>& figures() const { return m_figures; }

    DateEdit* periodStart(int period) const { return m_dates[static_cast<size_t>(period) * 2]; }
    DateEdit* periodEnd(int period) const { return m_dates[static_cast<size_t>(period) * 2 + 1]; }
    QGroupBox* periodBox(int period) const { return m_boxes[static_cast<size_t>(period)]; }
    QLabel* valueLabel(int period, int row) const { return m_values[static_cast<size_t>(period)][row]; }
    QLabel* differenceLabel(int row) const { return m_differences[static_cast<size_t>(row)]; }
    QLabel* percentLabel(int row) const { return m_percents[static_cast<size_t>(row)]; }
    BarChartView* chartView() const { return m_chart; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;
    void listed(const ResultSet& rows) override;

private:
    QWidget* buildFigures();
    QString periodText(int period) const;

    std::array<DateEdit*, 4> m_dates {};
    std::array<QGroupBox*, 2> m_boxes {};
    std::array<std::array<QLabel*, 5>, 2> m_values {};
    std::array<QLabel*, 4> m_differences {};
    std::array<QLabel*, 4> m_percents {};
    BarChartView* m_chart = nullptr;
    std::array<Figures, 2> m_figures {};
};

} // namespace zova
