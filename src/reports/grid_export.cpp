/*
 * Turns what a report grid shows into a CSV or XLSX file. cellAt reads each shown column's field
 * from the grid's result set and gives a typed Cell, falling back to the grid's display text, so
 * both writers agree on the kind of each cell. csvText and csvField turn a Cell into CSV text,
 * while writeGridXlsx maps each Cell kind to a libxlsxwriter write call. exportFileName settles
 * the path from the save dialog before either writer runs.
 */
#include "reports/grid_export.h"

#include "core/dates.h"
#include "ui/result_table_model.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// A cell as its typed value, so both writers agree on what a cell is.
struct Cell {
    enum class Kind { Empty, Text, Money, Integer, Date } kind = Kind::Empty;
    QString text;
    Money money;
    qint64 integer = 0;
    QDate date;
};

// The grid column names a field, and a field absent from the result set or a null value gives an
// Empty cell. Money and integer columns are read as typed values. A date column parses the first
// ten characters of its SQL text and, when they don't parse, falls back to the display text, as
// every other format does.
Cell cellAt(const ResultTableModel& grid, int row, int column)
{
    const ResultSet& rows = grid.result();
    const GridColumn& shown = grid.columns()[static_cast<size_t>(column)];
    const int col = rows.columnIndex(shown.field);
    Cell cell;
    if (col < 0 || rows.isNull(row, col))
        return cell;
    switch (shown.format.kind) {
    case CellFormat::Kind::Money:
        cell.kind = Cell::Kind::Money;
        cell.money = rows.money(row, col);
        return cell;
    case CellFormat::Kind::Integer:
        cell.kind = Cell::Kind::Integer;
        cell.integer = rows.integer(row, col);
        return cell;
    case CellFormat::Kind::Date:
        cell.date = fromSqlDate(rows.text(row, col).left(10));
        if (cell.date.isValid()) {
            cell.kind = Cell::Kind::Date;
            return cell;
        }
        break;
    default:
        break;
    }
    cell.text = grid.displayText(row, column);
    // An empty display text counts as Empty, so the XLSX writer leaves that cell unwritten.
    cell.kind = cell.text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
    return cell;
}

QString csvText(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Money:
        return cell.money.format(MoneyFormat::Bare);
    case Cell::Kind::Integer:
        return QString::number(cell.integer);
    case Cell::Kind::Date:
        return dateText(cell.date);
    case Cell::Kind::Text:
        break;
    }
    return cell.text;
}

// A field is quoted only when it holds the separator, a quote or a line break, and each quote
// inside is doubled: a"b becomes "a""b".
QString csvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QString writeGridCsv(const ResultTableModel& grid, const QString& path)
{
    QString out;
    const int columns = grid.columnCount();
    auto line = [&](auto cellText) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += u';';
            out += csvField(cellText(c));
        }
        out += u"\r\n"_s;
    };
    line([&](int c) { return grid.columns()[static_cast<size_t>(c)].title; });
    for (int r = 0; r < grid.rowCount(); ++r)
        line([&](int c) { return csvText(cellAt(grid, r, c)); });

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open or write leaves any earlier file at that path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write("\xEF\xBB\xBF");
    file.write(out.toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

QString writeGridXlsx(const ResultTableModel& grid, const QString& path)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    if (!book)
        return u"não foi possível criar o arquivo"_s;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatorio");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "\"R$\" #,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");

    const int columns = grid.columnCount();
    std::vector<qsizetype> widths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const QString title = grid.columns()[static_cast<size_t>(c)].title;
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), title.toUtf8().constData(), header);
        widths[static_cast<size_t>(c)] = title.size();
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Data rows start at 1 because row 0 holds the bold titles.
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int c = 0; c < columns; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const Cell cell = cellAt(grid, r, c);
            switch (cell.kind) {
            case Cell::Kind::Empty:
                break;
            case Cell::Kind::Money:
                // Cents become a number in reais shown through the currency format: 123450 cents
                // is written as 1234.5.
                worksheet_write_number(
                    sheet, row, col, static_cast<double>(cell.money.cents()) / 100.0, money);
                break;
            case Cell::Kind::Integer:
                worksheet_write_number(sheet, row, col, static_cast<double>(cell.integer), nullptr);
                break;
            case Cell::Kind::Date: {
                lxw_datetime when { cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0.0 };
                worksheet_write_datetime(sheet, row, col, &when, date);
                break;
            }
            case Cell::Kind::Text:
                worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), nullptr);
                break;
            }
            auto& width = widths[static_cast<size_t>(c)];
            // Widths follow the display text rather than the written value, starting from the
            // title's length.
            width = std::max(width, grid.displayText(r, c).size());
        }
    }
    for (int c = 0; c < columns; ++c) {
        // Capped at 60 characters, plus 2 of margin: a column whose longest text has 75 characters
        // gets 62, and a six-letter title over shorter values gets 8.
        const double width = static_cast<double>(std::min<qsizetype>(widths[static_cast<size_t>(c)], 60)) + 2;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The file is written when the workbook is closed, so write errors surface here, as
    // libxlsxwriter's own message.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(result));
    return {};
}

// An empty name is returned as is, and any filter other than the CSV one means xlsx. A suffix that
// already matches in any letter case is kept: "caixa" with the CSV filter becomes "caixa.csv",
// "caixa.CSV" stays, and "caixa.xlsx" becomes "caixa.xlsx.csv".
QString exportFileName(const QString& typed, const QString& chosenFilter)
{
    if (typed.isEmpty())
        return typed;
    const QString suffix = chosenFilter == kCsvFilter ? u"csv"_s : u"xlsx"_s;
    if (QFileInfo(typed).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return typed;
    return typed + u'.' + suffix;
}

} // namespace zova
