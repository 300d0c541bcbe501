/*
 * Turns the station settings into Path.ini text, writes that file, and tests the database and FTP
 * connections they describe. pathIniText builds the text section by section, and appendSection
 * checks each value so the INI reader would give it back as typed. writePathIni builds the whole
 * text before touching the disk, so a bad field throws before any file or folder is made.
 * connectionParams and ftpSettings trim the typed values (passwords stay as typed) and feed both
 * checkConnections and the startup code. A failure is turned into office wording by
 * databaseFailureText or ftpFailureText, which fall back to the library's own message for unlisted
 * codes.
 */
#include "app/station_config.h"

#include "core/data_folders.h"
#include "core/path_ini.h"
#include "db/office_database.h"
#include "net/ftp_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

#ifdef Q_OS_WIN
constexpr QStringView kLineEnd = u"\r\n";
#else
constexpr QStringView kLineEnd = u"\n";
#endif

// The reader (inih) drops blanks around a value and cuts it at " ;" (a comment); a line break
// would end it.
void checkReadable(const QString& field, const QString& value)
{
    // Example: " abc" differs from its trimmed form, and "x ;y" contains " ;", so either throws.
    // The tab check covers the other blank a comment marker can follow.
    const bool cut = value.contains(u'\n') || value.contains(u'\r') || value.contains(u" ;"_s)
        || value.contains(u"\t;"_s) || value != value.trimmed();
    if (cut) {
        throw ConfigError(u"O campo \"%1\" não pode ter quebras de linha, espaços no início ou no fim, nem "
                          "\" ;\"."_s.arg(field));
    }
}

struct Line {
    QString key;
    QString value;
    QString field; // as the dialog names it
};

// Each value is checked before its line is added, so the first unreadable field throws and the
// half-built text is thrown away with the exception.
void appendSection(QString& text, const QString& section, const std::initializer_list<Line>& lines)
{
    text += u'[' + section + u']' + kLineEnd;
    for (const Line& line : lines) {
        checkReadable(line.field, line.value);
        text += line.key + u'=' + line.value + kLineEnd;
    }
}

// mkpath creates the folder even when the probe then fails, so a folder can be left behind. The
// probe file is removed when it goes out of scope.
bool writableFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // A real file is created here, because a folder that exists can still refuse writes.
    QTemporaryFile probe(QDir(folder).filePath(u"zova-XXXXXX"_s));
    return probe.open();
}

// Words for libcurl's codes a connection to an FTP server ends with.
enum CurlCode {
    kCouldntResolveHost = 6,
    kCouldntConnect = 7,
    kWeirdServerReply = 8,
    kTimedOut = 28,
    kLoginDenied = 67,
};

QString ftpFailureText(const NetError& error, const FtpSettings& s)
{
    // Used only by the messages that name a place, such as "ftp.example:21".
    const QString where = u"%1:%2"_s.arg(s.host).arg(s.port);
    switch (error.curlCode()) {
    case kCouldntResolveHost:
        return u"o servidor FTP \"%1\" não foi encontrado: confira o nome e a rede."_s.arg(s.host);
    case kCouldntConnect:
        return u"nada respondeu em %1: confira o servidor e a porta, e se o servidor FTP está ligado."_s.arg(
            where);
    case kTimedOut:
        return u"o servidor FTP em %1 não respondeu a tempo: confira o endereço, a porta e o firewall."_s.arg(
            where);
    case kLoginDenied:
        return u"o servidor FTP recusou o usuário ou a senha."_s;
    case kWeirdServerReply:
        return u"o que respondeu em %1 não é um servidor FTP: confira a porta."_s.arg(where);
    // Codes not listed pass through with the library's own text.
    default:
        return error.message();
    }
}

} // namespace

QString pathIniText(const StationSettings& s)
{
    QString text;
    appendSection(text, u"Conexao"_s,
        { { u"HostName"_s, s.dbHost.trimmed(), u"Servidor"_s },
            { u"Port"_s, s.dbPort ? QString::number(s.dbPort) : QString(), u"Porta"_s },
            { u"Socket"_s, s.dbSocket.trimmed(), u"Soquete"_s },
            { u"Database"_s, s.database.trimmed(), u"Base de Dados"_s },
            { u"User_Name"_s, s.dbUser.trimmed(), u"Usuário"_s },
            { u"Password"_s, s.dbPassword, u"Senha"_s } });
    // A blank line separates the sections.
    text += kLineEnd;
    appendSection(text, u"FTP"_s,
        { { u"Host"_s, s.ftpHost.trimmed(), u"Servidor FTP"_s },
            { u"Porta"_s, QString::number(s.ftpPort), u"Porta do FTP"_s },
            { u"Username"_s, s.ftpUser.trimmed(), u"Usuário do FTP"_s },
            { u"Password"_s, s.ftpPassword, u"Senha do FTP"_s },
            { u"Passive"_s, s.ftpPassive ? u"0"_s : u"1"_s, u"Modo"_s } });
    text += kLineEnd;
    appendSection(text, u"Empresa"_s,
        { { u"Fantasia"_s, s.fantasia.trimmed(), u"Nome Fantasia"_s },
            { u"Subtitulo"_s, s.subtitulo.trimmed(), u"Subtítulo"_s } });
    return text;
}

void writePathIni(const QString& path, const StationSettings& settings)
{
    // Built first, so a ConfigError from a field comes before the existence check and before any
    // folder is created.
    const QString text = pathIniText(settings);
    const QString native = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path))
        throw ConfigError(u"O arquivo %1 já existe e não será substituído."_s.arg(native));
    // The temporary file is made in the target folder, so the rename stays within one file system.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw ConfigError(u"Não foi possível criar a pasta %1."_s.arg(QDir::toNativeSeparators(folder)));
    // Written whole under another name first: a half-written Path.ini is never read.
    QTemporaryFile part(QDir(folder).filePath(u"Path.ini-XXXXXX"_s));
    const QByteArray bytes = text.toUtf8();
    // The write must take every byte and the flush must succeed. Otherwise the throw leaves
    // autoRemove on, and the partial file is deleted.
    if (!part.open() || part.write(bytes) != bytes.size() || !part.flush())
        throw ConfigError(u"Não foi possível gravar %1: %2."_s.arg(native, part.errorString()));
    part.close();
    // A rename never replaces an existing file: one made meanwhile stays as it is.
    if (!QFile::rename(part.fileName(), path))
        throw ConfigError(
            u"Não foi possível gravar %1 (o arquivo já existe ou a pasta não aceita gravação)."_s.arg(
                native));
    // Only after the rename succeeded. Until then every failure path still deletes the temporary
    // file.
    part.setAutoRemove(false);
    // The return value is ignored, so a file system without these permissions still keeps the
    // written file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // it holds passwords
}

QString newIniPath()
{
    const QStringList candidates = iniCandidates();
    // The program's folder comes first in the search but is no place for a user's file.
    for (qsizetype i = 1; i < candidates.size(); ++i) {
        if (writableFolder(QFileInfo(candidates[i]).absolutePath()))
            return candidates[i];
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(u"zova/Path.ini"_s);
}

ConnectionParams connectionParams(const StationSettings& s)
{
    ConnectionParams p;
    p.host = s.dbHost.trimmed();
    p.port = s.dbPort;
    p.socket = s.dbSocket.trimmed();
    p.database = s.database.trimmed();
    p.user = s.dbUser.trimmed();
    p.password = s.dbPassword;
    // A short timeout keeps a wrong host from holding the check or the start-up for long.
    p.connectTimeoutSeconds = 5;
    return p;
}

FtpSettings ftpSettings(const StationSettings& s)
{
    FtpSettings f;
    f.host = s.ftpHost.trimmed();
    f.port = s.ftpPort;
    f.user = s.ftpUser.trimmed();
    f.password = s.ftpPassword;
    f.passive = s.ftpPassive;
    return f;
}

QString databaseFailureText(const DbError& error, const ConnectionParams& p)
{
    // Example: no socket, empty host and port 0 give "localhost:3306". With a socket, its path
    // alone names the place.
    const QString where = p.socket.isEmpty()
        ? u"%1:%2"_s.arg(p.host.isEmpty() ? u"localhost"_s : p.host).arg(p.port ? p.port : 3306)
        : p.socket;
    QString text;
    switch (error.code()) {
    case 1045: // ER_ACCESS_DENIED_ERROR
        text = u"o servidor recusou o usuário \"%1\" com esta senha (ou a partir deste computador)."_s.arg(
            p.user);
        break;
    case 1044: // ER_DBACCESS_DENIED_ERROR
        text = u"o usuário \"%1\" não tem permissão na base de dados \"%2\"."_s.arg(p.user, p.database);
        break;
    case 2005: // CR_UNKNOWN_HOST
        text = u"o servidor \"%1\" não foi encontrado: confira o nome e a rede."_s.arg(p.host);
        break;
    case 2002: // CR_CONNECTION_ERROR
    case 2003: // CR_CONN_HOST_ERROR
        text = u"nada respondeu em %1: confira o servidor e a porta, e se o MariaDB/MySQL está ligado e "
               "aceita conexões da rede."_s.arg(where);
        break;
    default:
        // An unlisted code returns the server's text alone, with no "Detalhe" suffix.
        return error.message();
    }
    // A listed code gets the plain explanation with the server's own message appended as the
    // detail.
    return text + u" (Detalhe: "_s + error.message() + u")"_s;
}

ConnectionCheck checkConnections(const StationSettings& settings)
{
    ConnectionCheck check;
    const ConnectionParams params = connectionParams(settings);
    try {
        Connection conn;
        const OfficeDatabaseState state = openOfficeDatabase(conn, params);
        // Set once the server answered. Only the Incomplete case takes it back, because those
        // tables cannot be created over.
        check.databaseOk = true;
        switch (state.kind) {
        case OfficeDatabaseState::Kind::Ready:
            check.database
                = u"conectado; a base de dados \"%1\" é de um escritório do ZOVA."_s.arg(params.database);
            break;
        case OfficeDatabaseState::Kind::Empty:
            check.database
                = u"conectado; a base de dados \"%1\" está vazia e poderá ser criada ao iniciar."_s.arg(
                    params.database);
            break;
        case OfficeDatabaseState::Kind::Missing:
            check.database = u"conectado; a base de dados \"%1\" ainda não existe e poderá ser criada ao "
                             "iniciar."_s.arg(params.database);
            break;
        case OfficeDatabaseState::Kind::Incomplete:
            check.databaseOk = false;
            check.database = u"conectado, mas a base de dados \"%1\" não é de um escritório do ZOVA (faltam "
                             "tabelas: %2)."_s.arg(params.database, state.missingTables.join(u", "_s));
            break;
        }
    } catch (const DbError& e) {
        // databaseOk stays false, and the FTP server is still tried so both outcomes are reported.
        check.database = databaseFailureText(e, params);
    }
    const FtpSettings ftp = ftpSettings(settings);
    // An empty FTP host counts as success and skips any network attempt.
    if (ftp.host.isEmpty()) {
        check.ftpOk = true;
        check.ftp
            = u"não informado; o escritório trabalhará sem mensagens, atualizações e backup na nuvem."_s;
        return check;
    }
    try {
        FtpClient client(ftp);
        client.connect();
        check.ftpOk = true;
        check.ftp = u"conectado."_s;
    } catch (const NetError& e) {
        // NetError is handled first so its curl code can be translated. Any other std::exception
        // is shown with its raw text.
        check.ftp = ftpFailureText(e, ftp);
    } catch (const std::exception& e) {
        check.ftp = QString::fromStdString(e.what());
    }
    return check;
}

} // namespace zova
