#pragma once

#include "reports/period_report_window.h"

class QComboBox;
class QLineEdit;

namespace zova {

// The active holders of one collector (required), optionally in one city: the collector's
// route list.
class CollectorHoldersReportWindow : public HolderFilterReportWindow {
    Q_OBJECT

public:
    explicit CollectorHoldersReportWindow(Session& session, QWidget* parent = nullptr);

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
};

// The active holders one seller (required) signed up in a period of contract dates, optionally
// in one city.
class SellerHoldersReportWindow : public PeriodReportWindow {
    Q_OBJECT

public:
    explicit SellerHoldersReportWindow(Session& session, QWidget* parent = nullptr);

    QComboBox* sellerList() const { return m_seller; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    QComboBox* m_seller;
};

// Active holders with an open installment due in the year, once each: the list a collector
// signs when taking the booklets out for delivery.
class BookletsByYearReportWindow : public HolderFilterReportWindow {
    Q_OBJECT

public:
    explicit BookletsByYearReportWindow(Session& session, QWidget* parent = nullptr);

    QLineEdit* yearField() const { return m_year; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;
    bool fillPrint(ReportLayout& layout, const ResultSet& rows) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList citiesOfCollector(Connection& conn) const;
    QString filterLine() const;

    QLineEdit* m_year;
};

} // namespace zova
