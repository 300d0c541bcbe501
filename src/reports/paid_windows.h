#pragma once

#include "reports/report_window.h"

class QComboBox;

namespace zova {

// Installments paid in a period (by payment date), of the current booklets or of the closed ones;
// the print breaks the period's receipts down by payment form.
class PaidInstallmentsReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit PaidInstallmentsReportWindow(
        Session& session, bool closedBooklets = false, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* collectorList() const { return m_collector; }
    QComboBox* cityList() const { return m_city; }
    QComboBox* paymentList() const { return m_payment; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;

private:
    QString table() const;

    bool m_closed;
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_collector;
    QComboBox* m_city;
    QComboBox* m_payment;
};

// The paid installments of active holders, by holder: of the current booklets by payment date
// (with a payment-form filter), or of the closed booklets by due date.
class UpToDateReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit UpToDateReportWindow(Session& session, bool closedBooklets = false, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* cityList() const { return m_city; }
    // Null for the closed booklets.
    QComboBox* paymentList() const { return m_payment; }
    QComboBox* collectorList() const { return m_collector; }

protected:
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    bool m_closed;
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_city;
    QComboBox* m_payment = nullptr;
    QComboBox* m_collector;
};

} // namespace zova
