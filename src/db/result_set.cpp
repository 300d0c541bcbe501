/*
 * Keeps a query's cells in one byte buffer plus one 32-bit end offset per cell, in row-major
 * order. The top bit of an end marks NULL, and its low 31 bits give the buffer length after that
 * cell, so each cell runs from the previous end to its own. The builders (appendRow, appendRawRow,
 * append) push one end per column and then count the row. Every typed getter reads bytes through
 * raw and parses them as text.
 */
#include "db/result_set.h"

#include "core/dates.h"

#include <ranges>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova {

ResultSet::ResultSet(std::vector<Column> columns)
    : m_columns(std::move(columns))
{
}

QStringList ResultSet::columnNames() const
{
    QStringList names;
    for (const Column& c : m_columns)
        names << c.name;
    return names;
}

int ResultSet::columnIndex(QStringView name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int ResultSet::requireColumn(QStringView name) const
{
    const int col = columnIndex(name);
    if (col < 0)
        throw std::out_of_range("no column " + name.toString().toStdString() + " in result");
    return col;
}

namespace {
constexpr quint32 kNullBit = 0x80000000u;
constexpr quint32 kEndMask = 0x7fffffffu;
} // namespace

QByteArrayView ResultSet::raw(int row, int col) const
{
    // Row-major index: with 3 columns, row 2 column 1 is cell 7. at() throws for an index past the
    // stored cells.
    const size_t i = static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(col);
    const quint32 end = m_ends.at(i);
    // A NULL gives an empty view, so text returns "", integer 0, and date a null QDate.
    if (end & kNullBit)
        return {};
    // A NULL end still holds the buffer size, so masking it gives the next cell's start. For "ab",
    // NULL, "c" the ends are 2, 2 plus the NULL bit, and 3, so the third cell is bytes 2 to 3.
    const quint32 start = i == 0 ? 0 : (m_ends[i - 1] & kEndMask);
    return m_data.view(start, static_cast<qsizetype>(end - start));
}

bool ResultSet::isNull(int row, int col) const
{
    return (m_ends.at(static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(col)) & kNullBit)
        != 0;
}

void ResultSet::appendCell(const char* bytes, qsizetype length)
{
    // Checked before appending, so no end can reach the NULL bit.
    if (m_data.size() + length > static_cast<qsizetype>(kEndMask))
        throw std::length_error("result larger than 2 GB");
    m_data.append(bytes, length);
    m_ends.push_back(static_cast<quint32>(m_data.size()));
}

void ResultSet::appendNull()
{
    m_ends.push_back(static_cast<quint32>(m_data.size()) | kNullBit);
}

void ResultSet::append(const ResultSet& other)
{
    if (other.m_rowCount == 0)
        return;
    if (m_data.size() + other.m_data.size() > static_cast<qsizetype>(kEndMask))
        throw std::length_error("result larger than 2 GB");
    // The ends in `other` count from its own buffer, so each is shifted by this buffer's size.
    // With base 100, an end of 5 becomes 105. A NULL end keeps its bit, because the size check
    // above keeps the sum under 2^31.
    const auto base = static_cast<quint32>(m_data.size());
    m_data.append(other.m_data, 0,
        other.m_ends | std::views::transform([](quint32 end) { return qsizetype(end & kEndMask); }));
    for (const quint32 end : other.m_ends)
        m_ends.push_back(end + base);
    m_rowCount += other.m_rowCount;
}

qsizetype ResultSet::heldBytes() const
{
    return m_data.heldBytes() + static_cast<qsizetype>(m_ends.size() * sizeof(quint32));
}

QString ResultSet::text(int row, int col) const
{
    return QString::fromUtf8(raw(row, col));
}

QStringList ResultSet::distinctTexts() const
{
    QStringList values;
    for (int row = 0; row < m_rowCount; ++row) {
        const QString v = text(row, 0).trimmed();
        if (!v.isEmpty() && !values.contains(v))
            values << v;
    }
    return values;
}

qint64 ResultSet::integer(int row, int col) const
{
    const QByteArrayView v = raw(row, col);
    // An empty value and NULL both read as 0.
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // DECIMAL or text holding a number: take its whole part.
    return static_cast<qint64>(QString::fromUtf8(v).trimmed().toDouble());
}

std::optional<qint64> ResultSet::optInteger(int row, QStringView name) const
{
    const int col = requireColumn(name);
    if (isNull(row, col))
        return std::nullopt;
    return integer(row, col);
}

Money ResultSet::money(int row, int col) const
{
    // Text that does not parse as Money gives a default Money.
    return Money::fromSql(QString::fromUtf8(raw(row, col))).value_or(Money());
}

QDate ResultSet::date(int row, int col) const
{
    return fromSqlDate(QString::fromUtf8(raw(row, col)));
}

QTime ResultSet::time(int row, int col) const
{
    // left(8) drops fractional seconds: "10:15:30.123456" is read as "10:15:30".
    return QTime::fromString(QString::fromUtf8(raw(row, col)).left(8), u"hh:mm:ss"_s);
}

QVariant ResultSet::value(int row, int col) const
{
    if (isNull(row, col))
        return {};
    switch (m_columns[static_cast<size_t>(col)].kind) {
    case Kind::Integer:
        return integer(row, col);
    case Kind::Decimal:
        return QVariant::fromValue(money(row, col));
    case Kind::Real:
        return text(row, col).toDouble();
    case Kind::Date:
        return date(row, col);
    case Kind::Time:
        return time(row, col);
    case Kind::DateTime:
        return QDateTime::fromString(text(row, col), u"yyyy-MM-dd hh:mm:ss"_s);
    case Kind::Text:
        break;
    }
    return text(row, col);
}

void ResultSet::appendRow(const std::vector<std::optional<QByteArray>>& cells)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // With fewer cells than columns the rest are NULL. Extra cells are ignored.
        if (i < cells.size() && cells[i])
            appendCell(cells[i]->constData(), cells[i]->size());
        else
            appendNull();
    }
    ++m_rowCount;
}

void ResultSet::appendRawRow(const char* const* cells, const unsigned long* lengths)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The lengths are used, not terminators, so a cell may hold zero bytes. Both arrays must
        // have at least one entry per column.
        if (cells[i])
            appendCell(cells[i], static_cast<qsizetype>(lengths[i]));
        else
            appendNull();
    }
    ++m_rowCount;
}

void ResultSet::appendRow(const QStringList& cells)
{
    std::vector<std::optional<QByteArray>> bytes;
    for (const QString& c : cells)
        bytes.emplace_back(c.toUtf8());
    appendRow(bytes);
}

} // namespace zova
