#pragma once

#include "app/station_config.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zova {

class Dialogs;

// "Configuração da Estação": asked at start when there is no Path.ini anywhere the program looks.
// Takes the database server, the optional FTP server and the company, tries the connections, and
// writes a new Path.ini at `iniPath` (accepted once it is written).
class StationConfigDialog : public QDialog {
    Q_OBJECT

public:
    StationConfigDialog(Dialogs& dialogs, QString iniPath, QWidget* parent = nullptr);

    StationSettings settings() const;
    // The field captioned so ("Servidor", "Porta do FTP", "Nome Fantasia", ...).
    QLineEdit* field(const QString& caption) const;
    QSpinBox* databasePort() const { return m_dbPort; }
    QSpinBox* ftpPort() const { return m_ftpPort; }
    QComboBox* ftpMode() const { return m_ftpMode; }
    QLabel* resultLabel() const { return m_result; }
    const QString& iniPath() const { return m_iniPath; }

    // "Testar Conexão": tries both servers and says how each went.
    void testarConexao();
    // "Salvar": checks the required fields and writes Path.ini.
    void salvar();

    // Runs the connection check; tests put a direct call here (the default runs it off the GUI thread).
    std::function<ConnectionCheck(const StationSettings&)> check;

private:
    QLineEdit* addField(QGridLayout* grid, int row, const QString& caption, bool secret = false);
    bool refuse(const QString& caption, const QString& text);

    Dialogs& m_dialogs;
    QString m_iniPath;
    QSpinBox* m_dbPort = nullptr;
    QSpinBox* m_ftpPort = nullptr;
    QComboBox* m_ftpMode = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace zova
