#pragma once

#include "reports/report_window.h"

class QComboBox;

namespace zova {

// A report whose rows can be narrowed to a city and a collector of the holders. Each window
// declares these filters in its own screen order and keeps them here.
class HolderFilterReportWindow : public ReportWindow {
    Q_OBJECT

public:
    QComboBox* cityList() const { return m_city; }
    // Null where the report has no collector filter.
    QComboBox* collectorList() const { return m_collector; }

protected:
    using ReportWindow::ReportWindow;

    // The holder's city, when chosen.
    void cityCondition(SqlText& sql) const;
    // The holder's city and collector, when chosen.
    void holderConditions(SqlText& sql) const;
    // " - CIDADE: " with the chosen city, for titles; empty when none is.
    QString chosenCity() const;
    // " - CIDADE: " and " - COBRADOR: " with the chosen ones.
    QString chosenCityAndCollector() const;
    // The from clause of a listing of active holders' installments shown by holder: the holders
    // are read in name order from their key and each one's installments in number order from
    // theirs, so rows leave the server as they are joined instead of after a sort of the whole
    // result (half a million rows for a year of payments, seconds before the first one). The
    // listing orders by holder alone ("clientes.titular, clientes.id"); within a holder the
    // installments keep the order of that read. Needs the condition clientes.status = 'ATIVO'.
    static QString activeHoldersByName(const QString& table);

    QComboBox* m_city = nullptr;
    QComboBox* m_collector = nullptr;
};

} // namespace zova
