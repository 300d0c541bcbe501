#pragma once

#include "layouts/personal_data_layout.h"
#include "layouts/report_output.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

// "DADOS DO TITULAR (LGPD)": finds a holder of any status by code, CPF or name, and gives
// everything the office holds about them and their dependents as a printed report (preview and
// PDF) and as a machine-readable archive (JSON in a ZIP), for a holder who asks.
class PersonalDataWindow : public QDialog {
    Q_OBJECT

public:
    // `holderId`: the holder chosen in the main window, found at once (0: none).
    PersonalDataWindow(Session& session, qint64 holderId = 0, QWidget* parent = nullptr);
    ~PersonalDataWindow() override;

    // "&LOCALIZAR": false when the query failed (the operator was told).
    bool localizar();
    // "&RELATÓRIO (PDF)" and "&ARQUIVO (ZIP)" for the holder chosen in the grid.
    void relatorio();
    void arquivo();

    // Asks where to save the archive; empty for a cancelled choice. By default the save dialog.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QLineEdit* searchField() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QPushButton* relatorioButton() const { return m_relatorio; }
    QPushButton* arquivoButton() const { return m_arquivo; }

private:
    // The holder chosen in the grid, or 0 after telling the operator to choose one.
    qint64 chosenHolder();
    // The holder's data, or nothing after a failure told.
    std::optional<PersonalData> load(qint64 id);

    Session& m_session;
    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    QPushButton* m_localizar = nullptr;
    QPushButton* m_relatorio = nullptr;
    QPushButton* m_arquivo = nullptr;
    QPushButton* m_sair = nullptr;
    FileChooser m_chooseFile;
    WindowReportOutput m_output;
};

} // namespace zova
