#pragma once

#include "db/connection.h"
#include "net/ftp_settings.h"

#include <QString>

namespace zova {

// What a workstation's Path.ini holds, as the station configuration dialog asks for it.
struct StationSettings {
    QString dbHost;
    unsigned dbPort = 3306;
    QString dbSocket; // instead of host and port, on the server's own machine
    QString database;
    QString dbUser;
    QString dbPassword;
    QString ftpHost; // empty: the office works without an FTP server
    int ftpPort = 21;
    QString ftpUser;
    QString ftpPassword;
    bool ftpPassive = true;
    QString fantasia;
    QString subtitulo;
};

// Path.ini's text for these settings: [Conexao] first (an older reader takes the first
// "Password" of the file), UTF-8, the platform's line endings. Raises ConfigError naming the field
// whose value the reader could not give back as typed (a line break, blanks around it, " ;").
QString pathIniText(const StationSettings& settings);

// Writes a new Path.ini, creating its folder; never replaces a file that exists. Raises
// ConfigError in Portuguese.
void writePathIni(const QString& path, const StationSettings& settings);

// Where a new Path.ini goes: the user's own configuration folder, the first writable one of the
// places Path.ini is looked for after the program's folder (…/zova/Path.ini; on Windows under
// %LOCALAPPDATA%).
QString newIniPath();

ConnectionParams connectionParams(const StationSettings& settings);
FtpSettings ftpSettings(const StationSettings& settings);

// The outcome of "Testar Conexão", in plain words.
struct ConnectionCheck {
    bool databaseOk = false;
    QString database;
    bool ftpOk = false; // also true when no FTP server is given
    QString ftp;
};

// Tries the database server and, when one is given, the FTP server. Blocking: call off the GUI
// thread when a window waits.
ConnectionCheck checkConnections(const StationSettings& settings);

// A database failure in words an office understands, the server's own text as the detail.
QString databaseFailureText(const DbError& error, const ConnectionParams& params);

} // namespace zova
