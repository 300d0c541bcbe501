#include "reports/grid_export.h"
#include "reports/holder_list_windows.h"
#include "reports/installment_fixture.h"
#include "reports/overdue_windows.h"
#include "support/ftp_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Reads an exported file back as a spreadsheet user's tools do, each cell as text: CSV through
// Python's csv module (";" separated, BOM expected), XLSX through openpyxl with numbers as
// "%.2f", dates as dd/mm/yyyy, with the frozen pane, the first row's formats and the widths.
const char* kReader = R"(
import csv, datetime, json, sys
path = sys.argv[1]
if path.endswith('.csv'):
    raw = open(path, 'rb').read()
    assert raw.startswith(b'\xef\xbb\xbf'), 'no BOM'
    rows = list(csv.reader(open(path, encoding='utf-8-sig', newline=''), delimiter=';'))
    print(json.dumps({'rows': rows}))
else:
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    def text(v):
        if v is None: return ''
        if isinstance(v, datetime.datetime): return v.strftime('%d/%m/%Y')
        if isinstance(v, (int, float)) and not isinstance(v, bool): return '%.2f' % v
        return v
    rows = [[text(c.value) for c in r] for r in ws.iter_rows()]
    formats = [c.number_format for c in ws[2]]
    widths = [ws.column_dimensions[chr(65 + i)].width for i in range(ws.max_column)]
    print(json.dumps({'rows': rows, 'freeze': ws.freeze_panes, 'formats': formats, 'widths': widths}))
)";

QJsonObject readBack(const QString& path)
{
    // Debian's interpreter, where python3-openpyxl installs, ahead of any other on the PATH.
    const QString python = zova::test::pythonProgram();
    QProcess p;
    p.start(python, { u"-c"_s, QString::fromUtf8(kReader), path });
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList row(const QJsonArray& rows, int i)
{
    QStringList out;
    for (const QJsonValue& v : rows.at(i).toArray())
        out << v.toString();
    return out;
}

class GridExportTest : public InstallmentTest {
protected:
    QTemporaryDir out;
};

} // namespace

TEST_F(GridExportTest, CsvAndXlsxReadBackEqualToTheGrid)
{
    OverdueReportWindow w(session);
    setPeriod(w.fromDate(), w.toDate(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_TRUE(w.Consulta());
    const QStringList titles
        = { u"Cód."_s, u"Titular"_s, u"Cidade"_s, u"Parcela"_s, u"Valor"_s, u"Vencimento"_s, u"Cobrador"_s };

    const QString csv = out.filePath(u"atrasados.csv"_s);
    ASSERT_TRUE(w.exportGrid(csv));
    QJsonArray rows = readBack(csv).value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(row(rows, 0), titles);
    EXPECT_EQ(row(rows, 5),
        (QStringList {
            u"2"_s, u"JOSÉ LIMA"_s, u"LIMEIRA"_s, u"1"_s, u"40,00"_s, u"10/05/2024"_s, u"JOÃO"_s }));
    EXPECT_EQ(row(rows, 6),
        (QStringList {
            u"3"_s, u"JOSÉ LIMA"_s, u"SANT'ANA"_s, u"2"_s, u"50,00"_s, u"01/05/2024"_s, u"PEDRO"_s }));

    // A folder with accents: the workbook's file name reaches the library as UTF-8, which it
    // widens on Windows (the ANSI code page would lose the letters).
    ASSERT_TRUE(QDir(out.path()).mkpath(u"Usuários/José"_s));
    const QString xlsx = out.filePath(u"Usuários/José/atrasados.xlsx"_s);
    ASSERT_TRUE(w.exportGrid(xlsx));
    const QJsonObject book = readBack(xlsx);
    rows = book.value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(row(rows, 0), titles);
    // Amounts and numbers are number cells, due dates date cells.
    EXPECT_EQ(row(rows, 6),
        (QStringList {
            u"3.00"_s, u"JOSÉ LIMA"_s, u"SANT'ANA"_s, u"2.00"_s, u"50.00"_s, u"01/05/2024"_s, u"PEDRO"_s }));
    EXPECT_EQ(book.value(u"freeze"_s).toString(), u"A2"_s);
    // The first row's cells: the amount in a currency format, the due date in a date format.
    const QJsonArray formats = book.value(u"formats"_s).toArray();
    ASSERT_EQ(formats.size(), 7);
    EXPECT_TRUE(formats.at(4).toString().contains(u"R$"_s));
    EXPECT_EQ(formats.at(5).toString(), u"dd/mm/yyyy"_s);
    // The name column is wider than the code column.
    const QJsonArray widths = book.value(u"widths"_s).toArray();
    EXPECT_GT(widths.at(1).toDouble(), widths.at(0).toDouble());

    // Every row and cell equals what the grid shows, in the spreadsheet's own forms.
    const ResultTableModel& grid = *w.model();
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            QString shown = grid.displayText(r, c);
            const QString cell = rows.at(r + 1).toArray().at(c).toString();
            if (shown.startsWith(u"R$"_s))
                shown = shown.mid(2).replace(u',', u'.');
            else if (c == 0 || c == 3)
                shown = QString::number(shown.toInt()) + u".00"_s;
            EXPECT_EQ(cell, shown) << r << "," << c;
        }
    }
}

// The filter chosen in the save dialog decides the format, and the name says it.
TEST(ExportFileName, FollowsTheChosenFilter)
{
    const QString xlsx = kXlsxFilter.toString(), csv = kCsvFilter.toString();
    const struct {
        QString typed, filter, written;
    } cases[] = {
        { u"/tmp/mapa"_s, csv, u"/tmp/mapa.csv"_s }, { u"/tmp/mapa"_s, xlsx, u"/tmp/mapa.xlsx"_s },
        { u"/tmp/mapa.csv"_s, csv, u"/tmp/mapa.csv"_s }, { u"/tmp/mapa.CSV"_s, csv, u"/tmp/mapa.CSV"_s },
        { u"/tmp/mapa.xlsx"_s, xlsx, u"/tmp/mapa.xlsx"_s },
        { u"/tmp/mapa.csv"_s, xlsx, u"/tmp/mapa.csv.xlsx"_s },
        { u"/tmp/mapa.2024"_s, csv, u"/tmp/mapa.2024.csv"_s },
        { QString(), csv, QString() }, // the dialog was cancelled
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(c.typed, c.filter), c.written) << c.typed.toStdString();
}

TEST_F(GridExportTest, OfferedInTheLandedWindowsAndRefusedOnAnEmptyGrid)
{
    HoldersReportWindow w(session);
    QString asked;
    w.setExportFileChooser([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return out.filePath(u"titulares.csv"_s);
    });
    w.exportarButton()->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(asked.isEmpty());

    ASSERT_TRUE(w.Consulta());
    w.exportarButton()->click();
    EXPECT_EQ(asked, u"Relatorio.xlsx"_s);
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    const QJsonArray rows = readBack(out.filePath(u"titulares.csv"_s)).value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(
        row(rows, 1), (QStringList { u"1"_s, u"ANA SOUZA"_s, u"ARARAS"_s, u"RUA DAS FLORES"_s, u"ATIVO"_s }));

    // A folder that does not exist: the operator is told, nothing is claimed.
    EXPECT_FALSE(w.exportGrid(out.filePath(u"nada/titulares.xlsx"_s)));
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
}
