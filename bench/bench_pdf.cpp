// Times writing long reports to PDF with no database: 10,000 made-up holders through the route
// list (blocks of captioned fields) and through a one-line-per-row listing. Run by hand (see
// README.md) with the offscreen platform; `--out` keeps the files to look at.
#include "layouts/holder_route_layouts.h"
#include "layouts/listing_layout.h"
#include "layouts/report_document.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zova;

namespace {

// Builds count rows without a database by cycling fixed names and cities. For example, i = 5 gives
// "JOSÉ ANTÔNIO DA SILVA 5", quadra 5, codrota 5, numero 105, cities[2] and vencimento 6.
ResultSet holders(int count)
{
    const QStringList names = { u"MARIA DAS GRAÇAS PEREIRA"_s, u"JOSÉ ANTÔNIO DA SILVA"_s,
        u"ANA CLÁUDIA DE ASSUNÇÃO"_s, u"JOÃO BATISTA NOGUEIRA FILHO"_s };
    const QStringList cities = { u"SÃO JOSÉ DO RIO PRETO"_s, u"IPATINGA"_s, u"GOVERNADOR VALADARES"_s };
    // Only vencimento is declared Integer. The other columns keep the default kind.
    ResultSet rows({ { u"titular"_s }, { u"endereco"_s }, { u"codrota"_s }, { u"numero"_s }, { u"bairro"_s },
        { u"cidade"_s }, { u"vencimento"_s, ResultSet::Kind::Integer }, { u"cobrador"_s } });
    for (int i = 0; i < count; ++i) {
        rows.appendRow(QStringList { names[i % names.size()] + u' ' + QString::number(i),
            u"RUA DOS INCONFIDENTES, QUADRA "_s + QString::number(i % 90), QString::number(i % 40),
            QString::number(100 + i % 900), u"CENTRO"_s, cities[i % cities.size()],
            QString::number(1 + i % 28), u"CARLOS"_s });
    }
    return rows;
}

// The timed span covers building the document from the layout and rows and writing the PDF.
// nsecsElapsed divided by 1e6 keeps fractions of a millisecond.
double timeOne(ReportLayout layout, const ResultSet& rows, const QString& path, int* pages)
{
    QElapsedTimer t;
    t.start();
    ReportDocument doc(std::move(layout), rows);
    doc.writePdf(path);
    *pages = doc.pageCount();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// make is called on every run because timeOne takes the layout by value and moves it into the
// document. The page count printed comes from the last run.
void run(const char* name, ReportLayout (*make)(), const ResultSet& rows, const QString& path, int runs)
{
    std::vector<double> ms;
    int pages = 0;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeOne(make(), rows, path, &pages));
    // After sorting, ms[size / 2] is the median and front() the best. With 3 runs the median is
    // index 1. Runs are clamped to at least 1, so ms is never empty.
    std::sort(ms.begin(), ms.end());
    std::printf("%-24s %6d rows %5d pages   median %8.1f ms   best %8.1f ms\n", name, rows.rowCount(), pages,
        ms[ms.size() / 2], ms.front());
}

ReportLayout plainListing()
{
    ReportLayout layout = listingLayout();
    const std::vector<ListColumn> columns = {
        { u"TITULAR"_s, u"titular"_s, 80 },
        { u"CIDADE"_s, u"cidade"_s, 50 },
        { u"VENC."_s, u"vencimento"_s, 14, Qt::AlignRight },
        { u"COBRADOR"_s, u"cobrador"_s, 46 },
    };
    addListingPageHeader(layout, u"LISTAGEM"_s, 10.0);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    addListingPageFooter(layout);
    return layout;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({ u"rows"_s, u"rows per report"_s, u"n"_s, u"10000"_s });
    args.addOption({ u"runs"_s, u"runs per report"_s, u"n"_s, u"3"_s });
    args.addOption({ u"out"_s, u"folder to keep the PDFs in"_s, u"dir"_s });
    args.process(app);
    QTemporaryDir tmp;
    // Without --out the PDFs go into the temporary directory and are removed on exit. Each run
    // overwrites the same file.
    const QDir out(args.isSet(u"out"_s) ? args.value(u"out"_s) : tmp.path());
    const ResultSet rows = holders(args.value(u"rows"_s).toInt());
    const int runs = std::max(1, args.value(u"runs"_s).toInt());
    run("titulares do cobrador", &collectorHoldersLayout, rows, out.filePath(u"rota.pdf"_s), runs);
    run("listagem de uma linha", &plainListing, rows, out.filePath(u"listagem.pdf"_s), runs);
    return 0;
}
