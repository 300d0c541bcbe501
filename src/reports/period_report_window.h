#pragma once

#include "reports/holder_filter_report_window.h"

namespace zova {

class SqlValue;

// A report over a period of dates whose rows can be narrowed to a city and a collector of the
// holders. Each window declares these filters in its own screen order and keeps them here.
class PeriodReportWindow : public HolderFilterReportWindow {
    Q_OBJECT

public:
    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }

    // For listings that keep a few open installments of each active holder, shown by holder: the holders'
    // codes in name order from their key, each one's installments of `status` from the installments' key by
    // holder and status (which carries number, due date and amount, so only the wanted ones are read, in
    // number order), and only then the rest of the holder's row by its code. Adds the from clause and its
    // join conditions (clientes.status = 'ATIVO' among them); the listing orders by "by_name.titular,
    // by_name.id" and may group by them.
    static void fromActiveHoldersOpenByName(SqlText& sql, const QString& table, const SqlValue& status);

protected:
    // "DATA INICIAL" and "DATA FINAL" come first among the filters.
    PeriodReportWindow(Session& session, const QString& title, QWidget* parent);

    // "`column` between" the two dates.
    void periodCondition(SqlText& sql, const QString& column) const;

    DateEdit* m_from;
    DateEdit* m_to;
};

} // namespace zova
