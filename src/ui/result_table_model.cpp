/*
 * Shows a ResultSet in a table view through a list of GridColumn definitions, each naming a field
 * of the result, a cell format, an alignment and sizing hints. m_fieldIndex maps each grid column
 * to the result column it reads, or -1 when the result lacks the field. That map is rebuilt
 * whenever the columns or the whole result change, while appendRows adds rows to the current
 * result in place. Cells are formatted on request in displayText, and optional per-row callbacks
 * supply colours and fonts. Free helpers set up a view around the model, size its columns from
 * sample texts, and move its current row to a matching value.
 */
#include "ui/result_table_model.h"

#include "core/dates.h"
#include "ui/sizing.h"

#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova {

// A text made only of an input mask's blank punctuation counts as empty: "  /  /    " and "(__)
// ____-____" are blank, while "" and "-" are not, since at least one space or underscore is
// required, and any digit or letter makes it non-blank.
bool isBlankMaskText(const QString& text)
{
    if (!text.contains(u' ') && !text.contains(u'_'))
        return false;
    for (QChar c : text) {
        if (c != u' ' && c != u'_' && c != u'.' && c != u'-' && c != u'/' && c != u'(' && c != u')')
            return false;
    }
    return true;
}

QString unlessBlankMask(const QString& text)
{
    return isBlankMaskText(text) ? QString() : text;
}

namespace {

QString paddedInteger(qint64 n, int digits)
{
    // The sign goes outside the zero padding: -5 with 3 digits gives "-005", and 42 with 0 digits
    // gives "42".
    const QString magnitude = QString::number(n < 0 ? -n : n).rightJustified(digits, u'0');
    return n < 0 ? u'-' + magnitude : magnitude;
}

bool holdsDate(ResultSet::Kind kind)
{
    return kind == ResultSet::Kind::Date || kind == ResultSet::Kind::DateTime;
}

} // namespace

ResultTableModel::ResultTableModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
    resolveFields();
}

void ResultTableModel::setColumns(std::vector<GridColumn> columns)
{
    // A column change is a model reset, because the column count and every cell's formatting may
    // change.
    beginResetModel();
    m_columns = std::move(columns);
    resolveFields();
    endResetModel();
}

void ResultTableModel::setResult(ResultSet result)
{
    beginResetModel();
    m_result = std::move(result);
    resolveFields();
    endResetModel();
}

void ResultTableModel::appendRows(const ResultSet& rows)
{
    // An empty batch returns early, since beginInsertRows needs last >= first.
    if (rows.isEmpty())
        return;
    const int first = m_result.rowCount();
    // With 100 rows held and 50 arriving, rows 100 to 149 are announced; the field map is kept, so
    // it stays right only while appended batches share the held result's column layout.
    beginInsertRows({}, first, first + rows.rowCount() - 1);
    m_result.append(rows);
    endInsertRows();
}

void ResultTableModel::clear()
{
    // Resets to an empty result; the grid columns are kept, and their fields then resolve to -1.
    setResult(ResultSet());
}

void ResultTableModel::resolveFields()
{
    m_fieldIndex.clear();
    // One entry per grid column, in the same order, so m_fieldIndex[column] gives a view column's
    // result column, and -1 marks a field the result lacks.
    for (const GridColumn& c : m_columns)
        m_fieldIndex.push_back(m_result.columnIndex(c.field));
}

void ResultTableModel::setRowForeground(RowColour colour)
{
    m_foreground = std::move(colour);
    // Only the foreground role of every cell is announced as changed; with no rows there is
    // nothing to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::ForegroundRole });
}

void ResultTableModel::setRowBackground(RowColour colour)
{
    m_background = std::move(colour);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole });
}

void ResultTableModel::setRowFont(RowFont font)
{
    m_font = std::move(font);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::FontRole });
}

// Looks among the grid's own fields, ignoring case, with the first match winning and -1 when none
// matches; the result is a view column, not a result column.
int ResultTableModel::columnOf(QStringView field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString ResultTableModel::displayText(int row, int column) const
{
    const int col = m_fieldIndex.at(static_cast<size_t>(column));
    // A field missing from the result and a SQL null both show as empty.
    if (col < 0 || m_result.isNull(row, col))
        return {};
    const CellFormat& format = m_columns[static_cast<size_t>(column)].format;
    switch (format.kind) {
    case CellFormat::Kind::Text: {
        const QString text = m_result.text(row, col);
        return isBlankMaskText(text) ? QString() : text;
    }
    case CellFormat::Kind::Money:
        return m_result.money(row, col).format(format.money);
    case CellFormat::Kind::Integer:
        return paddedInteger(m_result.integer(row, col), format.digits);
    case CellFormat::Kind::Date: {
        // Date columns come as yyyy-mm-dd; some text columns already hold dd/mm/yyyy.
        const QDate date = holdsDate(m_result.column(col).kind) ? m_result.date(row, col)
                                                                : fromSqlDate(m_result.text(row, col));
        if (date.isValid())
            return dateText(date);
        const QString text = m_result.text(row, col);
        // A value that does not parse shows empty when it is blank date text or comes from a real
        // date column; otherwise it is free text in a text column, shown trimmed.
        return isBlankDateText(text) || holdsDate(m_result.column(col).kind) ? QString() : text.trimmed();
    }
    case CellFormat::Kind::Time: {
        const QTime time = m_result.time(row, col);
        // A time that does not parse is shown as its stored text.
        return time.isValid() ? timeText(time) : m_result.text(row, col);
    }
    }
    // Reached only for a format kind outside the cases above.
    return m_result.text(row, col);
}

Qt::Alignment ResultTableModel::alignmentOf(const GridColumn& column) const
{
    // An alignment set on the column wins; otherwise numbers go right, dates and times centre, and
    // text goes left.
    if (column.alignment)
        return *column.alignment;
    switch (column.format.kind) {
    case CellFormat::Kind::Money:
    case CellFormat::Kind::Integer:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellFormat::Kind::Date:
    case CellFormat::Kind::Time:
        return Qt::AlignCenter;
    case CellFormat::Kind::Text:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_result.rowCount();
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes, and indexes with a parent, get no data, since the table is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, index.column());
    case Qt::ToolTipRole:
        // Only columns marked wholeInTip repeat their cell text as a tooltip.
        if (m_columns[static_cast<size_t>(index.column())].wholeInTip)
            return displayText(row, index.column());
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(m_columns[static_cast<size_t>(index.column())]));
    case Qt::ForegroundRole:
        if (m_foreground) {
            // The callback gets the whole result and the row, so a colour can depend on any field
            // of the row, even one not shown; an empty optional keeps the view's default.
            if (const auto colour = m_foreground(m_result, row))
                return *colour;
        }
        return {};
    case Qt::BackgroundRole:
        if (m_background) {
            if (const auto colour = m_background(m_result, row))
                return *colour;
        }
        return {};
    case Qt::FontRole:
        if (m_font) {
            if (const auto font = m_font(m_result, row))
                return *font;
        }
        return {};
    case RawValueRole: {
        // Gives the result's value unformatted, or a null QVariant when the column's field is
        // missing.
        const int col = m_fieldIndex[static_cast<size_t>(index.column())];
        return col < 0 ? QVariant() : m_result.value(row, col);
    }
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = m_columns[static_cast<size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column));
    case Qt::ToolTipRole:
        // An empty tooltip yields no tooltip rather than an empty one.
        return column.toolTip.isEmpty() ? QVariant() : QVariant(column.toolTip);
    default:
        return {};
    }
}

// Gives the text a column must fit: its own sample when set, or else a wide value of its format,
// such as 1234567 cents formatted as money or at least three zeros for an integer; a text column
// without a sample gives an empty string.
QString sampleText(const GridColumn& column)
{
    if (!column.sample.isEmpty())
        return column.sample;
    switch (column.format.kind) {
    case CellFormat::Kind::Money:
        return Money::fromCents(1234567).format(column.format.money);
    case CellFormat::Kind::Date:
        return u"00/00/0000"_s;
    case CellFormat::Kind::Time:
        return u"00:00:00"_s;
    case CellFormat::Kind::Integer:
        return QString(std::max(column.format.digits, 3), u'0');
    case CellFormat::Kind::Text:
        break;
    }
    return {};
}

void setupGrid(QTableView& view, ResultTableModel& model)
{
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setAlternatingRowColors(true);
    view.setTabKeyNavigation(false);
    view.verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.horizontalHeader()->setHighlightSections(false);
    // Widths come from the sample texts of the model's columns, gathered whenever fitGridColumns
    // runs this lambda.
    fitGridColumns(view, [&model] {
        std::vector<ColumnFit> fits;
        for (const GridColumn& c : model.columns())
            fits.push_back({ sampleText(c), c.width, c.stretch });
        return fits;
    });
}

qint64 currentInteger(const QTableView& view, const ResultTableModel& model, QStringView field)
{
    const QModelIndex current = view.currentIndex();
    // No current row, or one beyond the model's rows, gives 0, which looks the same as a stored 0.
    if (!current.isValid() || current.row() >= model.rowCount())
        return 0;
    return model.result().integer(current.row(), field);
}

bool moveToValue(QTableView& view, const ResultTableModel& model, QStringView field, qint64 value)
{
    const ResultSet& rs = model.result();
    // The field is looked up among the result's columns, not the grid's, so it need not be shown.
    const int column = rs.columnIndex(field);
    if (column < 0)
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The first row holding the value wins and becomes current at column 0; with no match the
        // current row is left as it was.
        if (rs.integer(r, column) == value) {
            const QModelIndex to = model.index(r, 0);
            view.setCurrentIndex(to);
            view.scrollTo(to);
            return true;
        }
    }
    return false;
}

bool moveToPrefix(QTableView& view, const ResultTableModel& model, QStringView field, const QString& prefix)
{
    const ResultSet& rs = model.result();
    const int column = rs.columnIndex(field);
    if (column < 0)
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The prefix is compared ignoring case, and an empty prefix matches the first row.
        if (rs.text(r, column).startsWith(prefix, Qt::CaseInsensitive)) {
            const QModelIndex to = model.index(r, 0);
            view.setCurrentIndex(to);
            view.scrollTo(to);
            return true;
        }
    }
    return false;
}

} // namespace zova
