#pragma once

#include "reports/period_report_window.h"

class QComboBox;

namespace zova {

// Installments paid in a period (by payment date), of the current booklets or of the closed ones;
// the print breaks the period's receipts down by payment form.
class PaidInstallmentsReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit PaidInstallmentsReportWindow(
        Session& session, bool closedBooklets = false, QWidget* parent = nullptr);

    QComboBox* paymentList() const { return m_payment; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;

private:
    QString table() const;

    bool m_closed;
    QComboBox* m_payment;
};

// The paid installments of active holders, by holder: of the current booklets by payment date
// (with a payment-form filter), or of the closed booklets by due date.
class UpToDateReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit UpToDateReportWindow(Session& session, bool closedBooklets = false, QWidget* parent = nullptr);

    // Null for the closed booklets.
    QComboBox* paymentList() const { return m_payment; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    bool m_closed;
    QComboBox* m_payment = nullptr;
};

} // namespace zova
