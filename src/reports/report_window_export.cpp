// "&EXPORTAR" of every report window.
#include "reports/grid_export.h"
#include "reports/report_window.h"
#include "ui/session.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Opens in the home folder with the suggested name and XLSX as the first filter. The typed name
// and the chosen filter both go to exportFileName.
QString chooseWithDialog(QWidget* parent, const QString& suggestedName)
{
    QString chosen;
    const QString typed
        = QFileDialog::getSaveFileName(parent, u"Exportar"_s, QDir::home().filePath(suggestedName),
            kXlsxFilter.toString() + u";;"_s + kCsvFilter.toString(), &chosen);
    return exportFileName(typed, chosen);
}

} // namespace

void ReportWindow::exportar()
{
    // An empty grid is refused before any file is asked for; exportGrid checks this again for
    // callers that skip this path.
    if (m_model->rowCount() == 0) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Não há registros na grade para exportar. Clique em \"Consultar\" para listá-los."_s);
        return;
    }
    // Nothing exports while rows still arrive, and a stopped listing exports only after the
    // operator confirms.
    if (isQuerying() || (isIncomplete() && !confirmIncomplete(u"exportar"_s)))
        return;
    // A chooser given through setExportFileChooser takes the dialog's place; an empty path means
    // the choice was cancelled.
    const ExportFileChooser& choose = m_chooseExportFile ? m_chooseExportFile : chooseWithDialog;
    const QString path = choose(this, u"Relatorio.xlsx"_s);
    if (path.isEmpty())
        return;
    if (exportGrid(path))
        m_session.dialogs().information(
            u"Informação"_s, u"Arquivo gravado em "_s + QDir::toNativeSeparators(path) + u"."_s);
}

bool ReportWindow::exportGrid(const QString& path)
{
    if (m_model->rowCount() == 0)
        return false;
    // Only a "csv" suffix, in any case, writes CSV; "r.CSV" gives CSV, while "r.txt" or no suffix
    // gives XLSX.
    const bool csv = QFileInfo(path).suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0;
    // An empty string means success; any other text is the failure shown to the operator.
    const QString failure = csv ? writeGridCsv(*m_model, path) : writeGridXlsx(*m_model, path);
    if (failure.isEmpty())
        return true;
    m_session.dialogs().error(u"Erro"_s,
        u"Ocorreu um erro ao exportar o relatório. Procedimento cancelado. Erro: "_s + failure + u"."_s);
    return false;
}

} // namespace zova
