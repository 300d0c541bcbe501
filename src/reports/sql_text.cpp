/*
 * Builds a statement by appending fragments, each passed through the connection's compose so its
 * "?" marks are filled as it is added. condition() writes the joining word and records that a
 * where clause has begun, and conditionIn() builds its placeholder list to match the number of
 * values.
 */
#include "reports/sql_text.h"

using namespace Qt::StringLiterals;

namespace zova {

SqlText& SqlText::add(QStringView fragment, std::initializer_list<SqlValue> values)
{
    m_text += m_conn.compose(fragment, values);
    return *this;
}

SqlText& SqlText::condition(QStringView fragment, std::initializer_list<SqlValue> values)
{
    m_text += m_hasWhere ? u" and "_s : u" where "_s;
    m_hasWhere = true;
    return add(fragment, values);
}

SqlText& SqlText::conditionIn(const QString& column, const std::vector<SqlValue>& values)
{
    // With no values, "1 = 0" keeps the where clause well formed and matches no row; three values
    // give "column in (?, ?, ?)" instead.
    if (values.empty())
        return condition(u"1 = 0");
    QStringList marks;
    for (size_t i = 0; i < values.size(); ++i)
        marks << u"?"_s;
    // This only writes " where " or " and " and sets m_hasWhere. The in-list is composed below
    // because its values come as a vector.
    condition(u"");
    m_text += m_conn.compose(QString(column + u" in ("_s + marks.join(u", "_s) + u')'), values);
    return *this;
}

} // namespace zova
