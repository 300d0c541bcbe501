/*
 * Drops every non-primary index of the given tables when constructed, and puts them back later.
 * The constructor reads SHOW INDEX for each table and rebuilds each key's ADD clause: its columns
 * in order, prefix lengths, descending columns, and UNIQUE when Non_unique is 0. It drops all of a
 * table's keys in one ALTER TABLE and keeps the matching ADD statement in m_additions. restore()
 * spreads those statements over the pipeline's lanes, largest tables first, and waits for them. If
 * restore() never completed, the destructor runs them one after another on the connection itself.
 */
#include "datagen_indexes.h"

#include "datagen.h"
#include "datagen_pipeline.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova::datagen {

namespace {
// Renders a name as an SQL identifier through the connection's own composition, so table, key and
// column names are quoted the same way in every statement built here.
QString sqlName(const Connection& conn, const QString& name)
{
    return conn.compose(u"?"_s, { SqlName { name } });
}
} // namespace

DeferredIndexes::DeferredIndexes(Connection& conn, const QStringList& tables)
    : m_conn(conn)
{
    for (const QString& table : tables) {
        const ResultSet index = conn.query(u"SHOW INDEX FROM ?"_s, { SqlName { table } });
        QStringList keys;
        QStringList drops;
        for (int r = 0; r < index.rowCount(); ++r) {
            const QString key = index.text(r, u"Key_name");
            // The primary key stays in place, so a table with only a primary key collects no keys
            // and is skipped below.
            if (key == u"PRIMARY")
                continue;
            QString column = sqlName(conn, index.text(r, u"Column_name"));
            // A prefix index keeps its length. For example, Sub_part 10 on column name gives the
            // quoted name followed by (10).
            if (!index.isNull(r, u"Sub_part"))
                column += u'(' + QString::number(index.integer(r, u"Sub_part")) + u')';
            if (index.text(r, u"Collation") == u"D")
                column += u" DESC"_s; // a key read in descending order (the cash report's)
            // SHOW INDEX lists a key's columns one row each, so the row with Seq_in_index 1 opens
            // a new clause and later rows extend the last clause opened. For example, key k on (a,
            // b) gives "ADD KEY k (a" and then "ADD KEY k (a, b". This relies on a key's rows
            // arriving together and in sequence.
            if (index.integer(r, u"Seq_in_index") == 1) {
                const QString kind = index.integer(r, u"Non_unique") == 0 ? u"UNIQUE KEY "_s : u"KEY "_s;
                keys << u"ADD "_s + kind + sqlName(conn, key) + u" ("_s + column;
                drops << u"DROP KEY "_s + sqlName(conn, key);
            } else {
                keys.last() += u", "_s + column;
            }
        }
        if (keys.isEmpty())
            continue;
        // Each clause was left open while its columns were appended, so the closing parenthesis
        // goes on only after every row is read.
        for (QString& k : keys)
            k += u')';
        const QString alter = u"ALTER TABLE "_s + sqlName(conn, table) + u' ';
        // The drop runs at once, while the ADD statement for the same keys is kept to be run by
        // restore() or the destructor.
        conn.exec(alter + drops.join(u", "_s));
        m_additions.emplace_back(table, alter + keys.join(u", "_s));
    }
}

DeferredIndexes::~DeferredIndexes()
{
    // restore() has already run the ADD statements, so nothing is left to put back.
    if (m_restored)
        return;
    // Without a completed restore(), the indexes are added serially on the connection this object
    // was built with. A DbError is swallowed so that the destructor does not throw.
    for (const auto& [table, sql] : m_additions) {
        try {
            m_conn.exec(sql);
        } catch (const DbError&) {
            // the server is gone; the database is unusable anyway and must be generated again
        }
    }
}

void DeferredIndexes::restore(StatementPipeline& pipeline, const DataGenReport& report)
{
    // Gives a table's row count from the report, or 0 when the report does not list the table.
    // Each call is a linear search.
    const auto rowsOf = [&](const QString& table) {
        for (const auto& [name, rows] : report.rows) {
            if (name == table)
                return rows;
        }
        return qint64(0);
    };
    // Works on a copy, so m_additions keeps its order. The stable sort puts the tables with most
    // rows first and keeps the listed order among tables with equal counts.
    std::vector<std::pair<QString, QString>> work = m_additions;
    std::stable_sort(work.begin(), work.end(),
        [&](const auto& a, const auto& b) { return rowsOf(a.first) > rowsOf(b.first); });
    std::vector<qint64> load(static_cast<size_t>(pipeline.lanes()), 0);
    for (const auto& [table, sql] : work) {
        // This is a greedy balance: each statement goes to the lane whose summed rows are lowest
        // so far. For example, with 2 lanes and tables of 900, 500 and 400 rows, 900 goes to lane
        // 0, 500 to lane 1, and 400 to lane 1, leaving loads of 900 and 900.
        const auto lane = std::min_element(load.begin(), load.end()) - load.begin();
        load[static_cast<size_t>(lane)] += rowsOf(table);
        pipeline.alone(static_cast<int>(lane), sql);
    }
    // The flag is set only after drain() returns, so an exception from the pipeline leaves the
    // destructor to run the ADD statements.
    pipeline.drain();
    m_restored = true;
}

} // namespace zova::datagen
