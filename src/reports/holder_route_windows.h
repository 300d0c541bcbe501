#pragma once

#include "reports/report_window.h"

class QComboBox;
class QLineEdit;

namespace zova {

// The active holders of one collector (required), optionally in one city: the collector's
// route list.
class CollectorHoldersReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit CollectorHoldersReportWindow(Session& session, QWidget* parent = nullptr);

    QComboBox* collectorList() const { return m_collector; }
    QComboBox* cityList() const { return m_city; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    QComboBox* m_collector;
    QComboBox* m_city;
};

// The active holders one seller (required) signed up in a period of contract dates, optionally
// in one city.
class SellerHoldersReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit SellerHoldersReportWindow(Session& session, QWidget* parent = nullptr);

    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* sellerList() const { return m_seller; }
    QComboBox* cityList() const { return m_city; }

protected:
    bool prepareQuery() override;
    void composeQuery(SqlText& sql) const override;
    QString printTitle() const override;
    ReportLayout printLayout() const override;

private:
    DateEdit* m_from;
    DateEdit* m_to;
    QComboBox* m_seller;
    QComboBox* m_city;
};

// Active holders with an open installment due in the year, once each: the list a collector
// signs when taking the booklets out for delivery.
class BookletsByYearReportWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit BookletsByYearReportWindow(Session& session, QWidget* parent = nullptr);

    QLineEdit* yearField() const { return m_year; }
    QComboBox* collectorList() const { return m_collector; }
    QComboBox* cityList() const { return m_city; }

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
    QComboBox* m_collector;
    QComboBox* m_city;
};

} // namespace zova
