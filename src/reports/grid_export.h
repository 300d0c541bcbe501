#pragma once

#include <QString>

namespace zova {

class ResultTableModel;

// What a report grid shows, column titles first, written for a Brazilian spreadsheet.
// CSV: UTF-8 with BOM, ";" between fields, CRLF lines, amounts "1234,50", dates dd/mm/yyyy.
// XLSX: amounts as numbers in a currency format, dates as date cells, whole numbers as numbers,
// the title row frozen and each column as wide as its longest text.
// Both return an empty text on success, otherwise what went wrong.
QString writeGridCsv(const ResultTableModel& grid, const QString& path);
QString writeGridXlsx(const ResultTableModel& grid, const QString& path);

// The save dialog's filters, and the file the chosen one writes: its suffix is added when the
// typed name lacks it, so the file's format and its name always agree.
inline constexpr QStringView kXlsxFilter = u"Planilha do Excel (*.xlsx)";
inline constexpr QStringView kCsvFilter = u"Texto separado por ponto e vírgula (*.csv)";
QString exportFileName(const QString& typed, const QString& chosenFilter);

} // namespace zova
