#pragma once

#include "layouts/bar_chart.h"
#include "reports/period_report_window.h"

class QComboBox;
class QLineEdit;

namespace zova {

// What the listed paid installments brought in, month by month of payment (the last twelve
// months that had any), as bars with their amounts.
BarChart receivedPerMonth(const ResultSet& rows);

// Every installment of the current booklet, paid or open, holder by holder, for the collectors'
// rounds: of the active holders ("MAPA DE PAGAMENTOS") or of the others ("MAPA DE PENDÊNCIAS -
// INATIVOS"). A holder is chosen by code or by name, never by both.
class PaymentMapWindow : public HolderFilterReportWindow {
    Q_OBJECT

public:
    enum class Kind { Active, Inactive };
    explicit PaymentMapWindow(Session& session, Kind kind = Kind::Active, QWidget* parent = nullptr);

    QLineEdit* codeField() const { return m_code; }
    QComboBox* holderList() const { return m_holder; }
    // The received-per-month bars under the grid (the active holders' map only).
    BarChartView* chart() const { return m_chart; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    bool acceptRows(const ResultSet& rows) override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind m_kind;
    QLineEdit* m_code;
    QComboBox* m_holder;
    BarChartView* m_chart = nullptr;
};

// "CONTAS A RECEBER": the open installments of active holders falling due in the period, by
// due date, with their total.
class ReceivablesWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit ReceivablesWindow(Session& session, QWidget* parent = nullptr);

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
};

} // namespace zova
