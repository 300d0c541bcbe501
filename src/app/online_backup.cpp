/*
 * Names a backup and runs it. It creates the local folder, dumps the database into an archive
 * there and, when an FTP host is configured, uploads the archive to the office's remote folder.
 * BKPOnline chooses the connection parameters and hands over to runOnlineBackup, which drives the
 * message panel, the busy cursor and the activity log. Dump and upload go through runOffGuiThread
 * with the caller's event flags. Any std::exception from the steps ends the backup with an error
 * box and false; backupFailureText turns the known error types into the logged text.
 */
#include "app/online_backup.h"

#include "app/backup_archive.h"
#include "app/config.h"
#include "app/database_dump.h"
#include "core/data_folders.h"
#include "core/path_ini.h"
#include "net/ftp_client.h"
#include "net/ftp_settings.h"
#include "net/off_gui.h"
#include "ui/session.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// The hourglass while the backup runs, in a program with windows.
struct BusyCursor {
    // The cursor is touched only under a QApplication. Under a plain QCoreApplication the flag
    // starts false, and both the constructor and restore do nothing.
    bool set = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    BusyCursor()
    {
        if (set)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void restore()
    {
        if (set)
            QApplication::restoreOverrideCursor();
        // Clearing the flag means an explicit restore followed by the destructor pops the override
        // cursor only once.
        set = false;
    }
    ~BusyCursor() { restore(); }
};

} // namespace

QString backupFailureText(const std::exception& e)
{
    // The known error types are tried in turn for their own message. Any other exception falls
    // back to what(), decoded from the local 8-bit encoding.
    if (const auto* dump = dynamic_cast<const DumpError*>(&e))
        return dump->message();
    if (const auto* net = dynamic_cast<const NetError*>(&e))
        return net->message();
    if (const auto* config = dynamic_cast<const ConfigError*>(&e))
        return config->message();
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

QString localBackupFolder(const PathIni& ini)
{
    const QString configured = ini.value(u"Caminhos"_s, u"CaminhoBkp"_s).trimmed();
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(configured));
#ifdef Q_OS_WIN
    return u"C:/Exequor/BKP"_s;
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/BKP"_s;
#endif
}

QString backupFolderName(const QString& tradeName)
{
    const QString lower = tradeName.trimmed().toLower();
    // Example: "  LOJA central " becomes "Loja central". A blank trade name gives an empty folder
    // name.
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

QString remoteBackupFolder(const QString& tradeName)
{
    // With an empty trade name, the path is "//BKP/".
    return u"/"_s + backupFolderName(tradeName) + u"/BKP/"_s;
}

BackupNames backupNames(const PathIni& ini, const QString& database, const QDateTime& start)
{
    BackupNames n;
    n.database = database.trimmed().toLower();
    const QString tradeName = ini.value(u"Empresa"_s, u"Fantasia"_s);
    n.folder = backupFolderName(tradeName);
    // The name has minute resolution, so two backups of the same database within one minute get
    // the same file name, locally and remotely.
    const QString base = n.database.toUpper() + u'-' + start.toString(u"ddMMyy-HHmm"_s);
    n.fileName = base + u".zip"_s;
    n.entryName = base + u".sql"_s;
    n.localFile = localBackupFolder(ini) + u'/' + n.fileName;
    n.remoteFile = remoteBackupFolder(tradeName) + n.fileName;
    return n;
}

bool BKPOnline(Session& session, const BackupPanel& panel, QEventLoop::ProcessEventsFlags input)
{
    ConnectionParams params;
    try {
        // The live connection's current parameters are preferred. If querying them raises DbError,
        // the session's stored connection parameters are used instead.
        params = currentParams(session.db());
    } catch (const DbError&) {
        params = session.db().params();
    }
    return runOnlineBackup(session, params, panel, input);
}

bool runOnlineBackup(Session& session, const ConnectionParams& params, const BackupPanel& panel,
    QEventLoop::ProcessEventsFlags input)
{
    // The cursor is restored explicitly before the error box and before the final panel hide, so
    // neither shows the hourglass.
    BusyCursor cursor;
    // Names are taken once from the clock at the start, so the local and the remote file share one
    // name even if the dump crosses a minute.
    const BackupNames names = backupNames(session.ini(), params.database, session.clock().now());
    bool uploads = true;
    try {
        const QString folder = localBackupFolder(session.ini());
        // mkpath also succeeds when the folder already exists. A failure is raised as DumpError so
        // the common catch reports it.
        if (!QDir().mkpath(folder))
            throw DumpError(u"Não foi possível criar a pasta "_s + QDir::toNativeSeparators(folder) + u"."_s);
        // An office without an FTP server keeps its backups here only.
        uploads = !session.ini().value(u"FTP"_s, u"Host"_s).trimmed().isEmpty();
        // FTP settings are read only when a host is set, and before the dump starts.
        const FtpSettings ftp = uploads ? ftpSettingsFromIni(session.ini()) : FtpSettings {};
        const QString tools = executableFolder();
        panel.show(u"Gerando Backup..."_s);
        const QString password = backupPassword(session.ini());
        // The lambda captures params, the names, the password and the tools folder by reference
        // for the dump.
        runOffGuiThread(
            [&] { dumpDatabaseToArchive(params, names.localFile, names.entryName, password, tools); }, input);
        if (uploads) {
            panel.show(u"Fazendo Upload do backup na nuvem..."_s);
            runOffGuiThread(
                [&] {
                    FtpClient client(ftp);
                    client.connect();
                    // A second backup in the same minute replaces the first: two dumps appended
                    // into one file would not restore.
                    client.upload(names.localFile, names.remoteFile, false);
                },
                input);
        }
    } catch (const std::exception& e) {
        // The detailed text goes only to the warning log. The operator sees a generic transfer
        // message, plus the network message when the error is a TLS refusal.
        qWarning().noquote() << "Backup online falhou:" << backupFailureText(e);
        cursor.restore();
        const auto* net = dynamic_cast<const NetError*>(&e);
        session.dialogs().error(u"Erro de Transferência"_s,
            u"Erro ao transferir base de dados!\rVerifique sua conexão com a internet!\r\r"_s
                + (net && net->isTlsRefusal() ? net->message() + u"\r\r"_s : QString()));
        panel.show(u"Backup Online falhou!"_s);
        panel.hide(2000);
        return false;
    }
    // When no FTP host is set, both the panel text and the log entry say local instead of online.
    panel.show(
        uploads ? u"Backup Online efetuado com sucesso!"_s : u"Backup local efetuado (sem servidor FTP)."_s);
    cursor.restore();
    panel.hide(2000);
    session.GravaLog(uploads ? u"EFETUOU BACKUP ONLINE"_s : u"EFETUOU BACKUP LOCAL"_s);
    return true;
}

} // namespace zova
