/*
 * Drives program start in a fixed order. show tests the FTP server when one is configured, then
 * opens the office database, creating or upgrading it as needed. Next it centres the main window
 * and runs the injected login and after-login steps. Last, it reads the office message, looks for
 * update files and offers the update. Steps left empty are skipped; m_updateFlag is written by
 * ConectaFTP and read by offerUpdate, so those two must run in that order.
 */
#include "app/startup.h"

#include "app/config.h"
#include "app/main_window.h"
#include "app/message_window.h"
#include "app/remote_office.h"
#include "app/workstations.h"
#include "core/data_folders.h"
#include "core/dates.h"
#include "db/schema.h"
#include "net/net_error.h"
#include "ui/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QScreen>
#include <QStringDecoder>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace zova {

QString localIpAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return u"127.0.0.1"_s;
}

// The updater sits in the program folder; only Windows builds add the .exe suffix.
QString updaterPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    return programFolder + u"/Atualizador.exe"_s;
#else
    return programFolder + u"/Atualizador"_s;
#endif
}

Startup::Startup(Session& session, RemoteOffice& remote, MainWindow& main, Steps steps)
    : m_session(session)
    , m_remote(remote)
    , m_main(main)
    , m_steps(std::move(steps))
{
}

bool Startup::create()
{
    // Only the exact answer "SEM CONEXÃO" stops the program; any other text lets start go on.
    if (m_remote.verificaInternet() != u"SEM CONEXÃO"_s)
        return true;
    m_session.dialogs().warning(u"Cadastro Obrigatório"_s,
        u"Não foi detectado acesso à internet. É preciso estar conectado à rede para ter acesso ao sistema. "
        "Verifique sua conexão com a internet ou entre em contato com seu provedor local! \r\r"_s);
    return false;
}

bool Startup::show()
{
    // Short-circuit: the database is never opened when the server test fails.
    if (!TestaConexao() || !connectDatabase())
        return false;
    placeWindow();
    // With no login step set, startup carries straight on; a login that returns false stops it
    // before the after-login step.
    if (m_steps.login && !m_steps.login(lastAccessText(), hostLabelText()))
        return false;
    if (m_steps.afterLogin)
        m_steps.afterLogin();
    // ConectaFTP returns nothing: its failures only change labels and show warnings, so they never
    // stop startup.
    ConectaFTP();
    return offerUpdate();
}

namespace {
// An office may work without an FTP server: nothing is then asked of it.
bool ftpConfigured(const PathIni& ini)
{
    return !ini.value(u"FTP"_s, u"Host"_s).trimmed().isEmpty();
}
} // namespace

bool Startup::TestaConexao()
{
    // With no FTP host there is nothing to test, so the check passes.
    if (!ftpConfigured(m_session.ini()))
        return true;
    // detail stays empty for every failure except a TLS refusal, so other failures show only the
    // generic text. Exceptions not derived from std::exception are not caught here.
    QString detail;
    try {
        m_remote.testConnection();
        return true;
    } catch (const NetError& e) {
        // A refused encrypted connection is the office's setting to mend: said in full.
        if (e.isTlsRefusal())
            detail = e.message() + u"\r\r"_s;
    } catch (const std::exception&) {
    }
    m_session.dialogs().error(u"Erro"_s,
        u"Não foi possível estabelecer conexão com o servidor remoto. Entre em contato com o suporte do "
        "sistema!\r\r"_s
            + detail);
    return false;
}

bool Startup::connectDatabase()
{
    // Without the database nothing after this step can work, so a failure ends the program
    // after its message instead of leaving a half-alive main window.
    QString error;
    try {
        // A DbError or ConfigError from any step in this block closes the database and ends in the
        // single message below.
        const ConnectionParams params = connectionParams(m_session.ini());
        // Every session of this workstation, a reopened one too, makes itself known to a restore.
        m_session.db().setSessionHook(announceWorkstation);
        const OfficeDatabaseState state = openOfficeDatabase(m_session.db(), params);
        // Only an office's own database is upgraded: nothing is added to an empty or foreign one
        // before the operator said so.
        if (state.kind != OfficeDatabaseState::Kind::Ready && !setUpOffice(state, params)) {
            // setUpOffice has already told the operator why, or the operator declined, so no
            // second message is shown.
            m_session.db().close();
            return false;
        }
        // Runs on a freshly created database too.
        upgradeDatabase();
        if (m_steps.openDataSets)
            m_steps.openDataSets();
        return true;
    } catch (const DbError& e) {
        error = e.message();
    } catch (const ConfigError& e) {
        error = e.message();
    }
    m_session.db().close();
    m_session.dialogs().error(u"Erro"_s,
        u"Ocorreu um erro ao conectar base de dados. Procedimento cancelado. Erro: "_s + error + u"."_s);
    return false;
}

bool Startup::setUpOffice(const OfficeDatabaseState& state, const ConnectionParams& params)
{
    Dialogs& dialogs = m_session.dialogs();
    const QString name = params.database;
    // An incomplete database is never altered. The message says whether only part of the office
    // tables exist or only unrelated ones, then lists the missing tables joined by commas.
    if (state.kind == OfficeDatabaseState::Kind::Incomplete) {
        const QString found = state.holdsOfficeTables ? u"tem apenas parte das tabelas do ZOVA"_s
                                                      : u"já tem outras tabelas e nenhuma do ZOVA"_s;
        dialogs.error(u"Erro"_s,
            u"A base de dados \"%1\" %2. Ela não foi alterada.\rTabelas que faltam: %3.\r\rVerifique se o "
            "Path.ini indica a base de dados certa, ou restaure uma cópia de segurança completa.\r\r"_s.arg(
                name, found, state.missingTables.join(u", "_s)));
        return false;
    }
    // Any kind other than Missing is described as an existing but empty database.
    const QString situation = state.kind == OfficeDatabaseState::Kind::Missing
        ? u"A base de dados \"%1\" não existe no servidor."_s.arg(name)
        : u"A base de dados \"%1\" está vazia: não tem as tabelas do ZOVA."_s.arg(name);
    if (!dialogs.question(u"Confirmação"_s, situation + u"\r\rCriar a base de dados do escritório?\r\r"_s))
        return false;
    try {
        createOfficeDatabase(m_session.db(), params);
    } catch (const OfficeSetupError& e) {
        dialogs.error(u"Erro"_s, e.message() + u"\r\r"_s);
        return false;
    }
    dialogs.information(u"Informação"_s,
        u"A base de dados do escritório foi criada.\rAgora cadastre o primeiro usuário.\r\r"_s);
    // The first operator is registered right after creation, before show reaches the login step.
    if (m_steps.firstOperator)
        m_steps.firstOperator();
    return true;
}

void Startup::upgradeDatabase()
{
    // A database left as an older installation wrote it still works; only what the upgrade
    // mends stays as it was.
    try {
        // A failed upgrade is reported but not rethrown, so connectDatabase still opens the data
        // sets and returns true.
        upgradeSchema(m_session.db());
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao atualizar a base de dados. Procedimento cancelado. Erro: "_s + e.message()
                + u"."_s);
    }
}

void Startup::placeWindow()
{
    // Centred horizontally on the primary screen, 2 pixels from its top. A 1920-wide screen and a
    // 1000-wide window give x = 460; with no primary screen only the opacity changes.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_main.move((screen->geometry().width() - m_main.width()) / 2, 2);
    // 245/255 is about 0.96, a slightly translucent window.
    m_main.setWindowOpacity(245.0 / 255.0);
}

QString Startup::lastAccessText() const
{
    ResultSet rs;
    try {
        // The newest log row is the one with the highest codigo.
        rs = m_session.db().query(
            u"Select data, hora from log where codigo = (select max(codigo) from log)"_s);
    } catch (const DbError& e) {
        // Only the label is lost: the login still works.
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao ler o último acesso. Procedimento cancelado. Erro: "_s + e.message()
                + u"."_s);
    }
    QString date;
    QString time;
    // When the query failed or the log is empty, the label still appears, with a blank date and
    // time.
    if (!rs.isEmpty()) {
        date = dateText(rs.date(0, u"data"));
        time = timeText(rs.time(0, u"hora"));
    }
    return u"ÚLTIMO ACESSO: "_s + date + u" às "_s + time;
}

QString Startup::hostLabelText() const
{
    const PathIni& ini = m_session.ini();
    return u"DATABASE HOST: "_s + ini.value(u"Conexao"_s, u"HostName"_s).trimmed().toUpper()
        + u" - DATABASE USER: "_s + ini.value(u"Conexao"_s, u"User_Name"_s).trimmed().toUpper();
}

QString Startup::programFolder() const
{
    // An empty programFolder step means the executable's own folder.
    return m_steps.programFolder.isEmpty() ? executableFolder() : m_steps.programFolder;
}

// Downloaded, so kept where the program may write: Path.ini's folder may be /etc/xdg/zova.
QString Startup::messageFilePath() const
{
    return officeDataFolder() + u"/mensagem.txt"_s;
}

void Startup::ConectaFTP()
{
    const QString folder = u"/"_s + m_session.ini().value(u"Empresa"_s, u"Fantasia"_s) + u"/"_s;
    // Reset before anything else, so a skipped or failed server never leaves an update offered.
    m_updateFlag = 0;
    const QString local = messageFilePath();
    QDir().mkpath(QFileInfo(local).absolutePath());
    // Removing the old copy first means only a message downloaded this time can be shown.
    if (QFile::exists(local))
        QFile::remove(local);
    if (!ftpConfigured(m_session.ini())) {
        m_main.setServerNotConnected();
        LeArquivoMsg();
        return;
    }
    try {
        // A size of zero skips the download, so no local file exists and no message appears.
        if (m_remote.size(folder + u"mensagem.txt"_s))
            m_remote.download(folder + u"mensagem.txt"_s, local);
        m_main.setServerLabel(m_remote.host());
        m_main.setAddressLabel(localIpAddress());
        // Any one of the three files found on the server with a nonzero size marks an update; the
        // loop stops at the first.
        for (const QString& name : { u"Atualizador.exe"_s, u"Zovaris.exe"_s, u"mysqldump.exe"_s }) {
            if (m_remote.size(folder + name)) {
                m_updateFlag = 1;
                break;
            }
        }
    } catch (const std::exception&) {
        // A failure after a file was found clears the flag again, so no update is offered.
        m_updateFlag = 0;
        m_main.setServerNotConnected();
        m_session.dialogs().warning(u"Atenção"_s,
            u"Não houve conexão com o Servidor de Dados. Entre imediatamente com contato com o suporte do "
            "sistema.\r\r"_s);
    }
    LeArquivoMsg();
}

void Startup::LeArquivoMsg()
{
    QFile file(messageFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString last;
    // Only the last line survives the loop, with CR and LF stripped so both line-ending styles
    // work. If that final line is blank, nothing is shown.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        last = QString::fromUtf8(line).trimmed();
    }
    if (last.isEmpty())
        return;
    MessageWindow window(m_session, last + u"\r\r"_s, &m_main);
    m_session.openWindow(window);
}

bool Startup::offerUpdate()
{
    // Only a flag of 1 offers the update; declining it lets show finish with true.
    if (m_updateFlag != 1)
        return true;
    if (!m_session.dialogs().question(u"Verificar Atualizações"_s,
            u"O Sistema encontrou uma atualização e deverá ser fechado para que a mesma inicie.\rNão se "
            "preocupe, cuidaremos de tudo para você.\rDeseja continuar com a atualização?\r\r"_s))
        return true;
    const QString updater = updaterPath(programFolder());
    // A missing updater is reported and show returns false.
    if (!QFile::exists(updater)) {
        m_session.dialogs().error(
            u"Erro"_s, u"Atualizador não localizado. Entre em contao com o desenvolvedor."_s);
        return false;
    }
    // After the launch, or with no launch step set, show returns false so the program does not
    // carry on.
    if (m_steps.launch)
        m_steps.launch(updater);
    return false;
}

} // namespace zova
