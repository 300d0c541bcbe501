#pragma once

#include "app/workstations.h"
#include "db/connection.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace zova::test {

// Every base table's checksum, and the names of the triggers, routines and views, of one
// database: equal fingerprints, equal data.
inline QStringList fingerprint(Connection& c, const QString& database)
{
    using namespace Qt::StringLiterals;
    QStringList out;
    const ResultSet tables
        = c.query(u"select table_name from information_schema.tables where table_schema = ? "
                  u"and table_type = 'BASE TABLE' order by table_name"_s,
            { database });
    for (int r = 0; r < tables.rowCount(); ++r) {
        const ResultSet sum
            = c.query(u"checksum table ?.?"_s, { SqlName { database }, SqlName { tables.text(r, 0) } });
        out << tables.text(r, 0) + u'=' + sum.text(0, 1);
    }
    const ResultSet extra
        = c.query(u"select concat('trigger ', trigger_name) from information_schema.triggers "
                  u"where trigger_schema = ? union all select concat('rotina ', routine_name) "
                  u"from information_schema.routines where routine_schema = ? union all "
                  u"select concat('visão ', table_name) from information_schema.views "
                  u"where table_schema = ? order by 1"_s,
            { database, database, database });
    for (int r = 0; r < extra.rowCount(); ++r)
        out << extra.text(r, 0);
    return out;
}

// The server frees a closed or killed session's locks a moment after it has gone: returns once
// the workstations other than `own` holding a slot of `database` are `expected`; fails the test
// after 30 seconds.
inline void waitForWorkstations(
    Connection& c, const QString& database, qint64 own, const QStringList& expected = {})
{
    QElapsedTimer timer;
    timer.start();
    QStringList seen;
    while ((seen = otherWorkstations(c, database, own)) != expected) {
        if (timer.elapsed() > 30000) {
            ADD_FAILURE() << "workstations seen: " << seen.join(u", ").toStdString();
            return;
        }
        QThread::msleep(5);
    }
}

} // namespace zova::test
