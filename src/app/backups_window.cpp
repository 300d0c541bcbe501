/*
 * Lists the backups kept in the office's FTP folder and restores one into the database. conectar
 * connects with the FTP settings from the ini, lists the backup folder off the GUI thread, refills
 * the `backups` table and reloads the grid through loadGrid. restaurar checks the operator, the
 * chosen name and the other workstations. download then fetches the file into a temporary folder
 * and checks it with the backup password. After the user confirms, runRestore runs the restore off
 * the GUI thread while it moves the progress bar. Each failing step shows its own message and ends
 * the restore there.
 */
#include "app/backups_window.h"

#include "app/backup_archive.h"
#include "app/backup_list.h"
#include "app/config.h"
#include "app/database_dump.h"
#include "app/database_restore.h"
#include "app/online_backup.h"
#include "app/workstations.h"
#include "core/data_folders.h"
#include "net/ftp_client.h"
#include "net/off_gui.h"
#include "ui/colours.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

// Without an explicit parent, the dialog opens over the session's main window.
BackupsWindow::BackupsWindow(Session& session, std::function<void()> afterRestore, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_afterRestore(std::move(afterRestore))
{
    setObjectName(u"BackupsWindow"_s);
    setWindowTitle(session.caption(u"VISUALIZA BACKUPS ONLINE"_s));

    auto* consulta = new QGroupBox(u"CONSULTA"_s, this);
    auto* ch = new QHBoxLayout(consulta);
    m_connect = makeButton(u"&CONECTAR"_s, consulta);
    m_status = new QLabel(u"AGUARDANDO CONEXÃO..."_s, consulta);
    m_status->setObjectName(u"status"_s);
    setLabelStyle(m_status, kNavy);
    auto* sair = makeButton(u"&SAIR"_s, consulta);
    ch->addWidget(m_connect);
    ch->addWidget(m_status, 1);
    ch->addWidget(sair);

    auto* backups = new QGroupBox(u"BACKUPS"_s, this);
    auto* bv = new QVBoxLayout(backups);
    bv->addWidget(new QLabel(u"*São mantidos os backups dos últimos 90 dias."_s, backups));
    m_protection = new QLabel(backups);
    m_protection->setObjectName(u"protecao"_s);
    m_protection->setWordWrap(true);
    // The label depends only on whether the ini holds a backup password. Red means backups are
    // only compressed; green means they are also encrypted.
    if (backupPassword(session.ini()).isEmpty()) {
        setLabelStyle(m_protection, kRed);
        m_protection->setText(u"Os backups deste escritório são compactados, mas NÃO são criptografados: "
                              u"defina uma senha na chave Senha da seção [Backup] do Path.ini."_s);
    } else {
        setLabelStyle(m_protection, kGreen);
        m_protection->setText(
            u"Os backups são compactados e criptografados (AES-256) com a senha do Path.ini."_s);
    }
    bv->addWidget(m_protection);
    m_model = new ResultTableModel(
        { { u"NomeBKP"_s, u"Nome"_s, CellFormat::text(), {}, 0, {}, u"FUNERARIA_AMPARO-171224-2359.zip"_s,
              true },
            { u"TamanhoBKP"_s, u"Tamanho"_s, CellFormat::text(), Qt::AlignRight, 0, {}, u"12.345,67 KB"_s },
            { u"DataBKP"_s, u"Data do BKP"_s, CellFormat::date() } },
        this);
    m_grid = new QTableView(backups);
    setupGrid(*m_grid, *m_model);
    bv->addWidget(m_grid, 1);
    auto* foot = new QHBoxLayout;
    m_restore = makeButton(u"Restaurar Backup"_s, backups);
    // Stays disabled until loadGrid finds at least one row while an operator is logged in.
    m_restore->setEnabled(false);
    m_progress = new QProgressBar(backups);
    m_progress->hide();
    auto* totalBox = new QGroupBox(u"TOTAL DE BACKUPS"_s, backups);
    auto* th = new QHBoxLayout(totalBox);
    m_total = counterLabel(u"0000"_s, totalBox);
    m_total->setObjectName(u"total"_s);
    m_total->setAlignment(Qt::AlignCenter);
    th->addWidget(m_total);
    foot->addWidget(m_restore);
    foot->addWidget(m_progress, 1);
    foot->addStretch();
    foot->addWidget(totalBox);
    bv->addLayout(foot);

    QVBoxLayout* body = addTitledBody(*this, u"VISUALIZA BACKUPS ONLINE"_s, 6);
    body->addWidget(consulta);
    body->addWidget(backups, 1);
    keepAtLeast(*this, QSize(620, 460));

    // Escape closes the dialog the same way as SAIR, through reject.
    bindEscape(this, [this] { reject(); });
    connect(m_connect, &QPushButton::clicked, this, &BackupsWindow::conectar);
    connect(m_restore, &QPushButton::clicked, this, &BackupsWindow::restaurar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void BackupsWindow::setStatus(const QString& text, const QColor& colour, int pointSize)
{
    setLabelStyle(m_status, colour, pointSize);
    m_status->setText(text);
    // repaint paints the new text at once instead of on a later event-loop pass, so the status
    // shows before the blocking steps that follow it.
    m_status->repaint();
}

void BackupsWindow::loadGrid()
{
    m_model->setResult(loadBackups(m_session.db()));
    // The count is padded to four digits, so 7 rows show "0007". rightJustified does not truncate
    // by default, so 12345 rows show "12345".
    m_total->setText(QString::number(m_model->rowCount()).rightJustified(4, u'0'));
    // The cursor goes on the first (newest) row so that restaurar has a current row without a
    // click.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // Restoring needs both a listed backup and a logged-in operator.
    m_restore->setEnabled(m_model->rowCount() > 0 && m_session.hasOperator());
}

void BackupsWindow::conectar()
{
    setStatus(u"CONECTANDO..."_s, kGrey);
    m_connect->setEnabled(false);
    // The destructor of Again re-enables the button on every way out of conectar. This includes
    // exceptions, because it runs during stack unwinding.
    const struct Again {
        QPushButton* b;
        ~Again() { b->setEnabled(true); }
    } again { m_connect };
    try {
        const FtpSettings settings = ftpSettingsFromIni(m_session.ini());
        FtpClient client(settings);
        // A connection failure throws into the std::exception handler below, which only marks the
        // status red and shows no dialog.
        runBlockingOffGui([&] { client.connect(); });
        setStatus(u"HOST CONECTADO: \""_s + settings.host + u"\""_s, kGreen, 11);
        // The folder the online backup writes to; made here when the office has none yet.
        const QString folder = remoteBackupFolder(m_session.LeIni(u"FANTASIA"_s));
        const QList<FtpEntry> entries = runBlockingOffGui([&] {
            client.makeDir(folder);
            return client.list(folder);
        });
        // The table is refilled only after the listing succeeded. If connecting or listing throws,
        // the `backups` table keeps its previous rows.
        runBlockingOffGui([&] { client.disconnect(); });
        refillBackups(m_session.db(), entries);
        loadGrid();
    } catch (const BackupsTableError& e) {
        m_session.dialogs().error(u"Erro"_s,
            (e.whileDeleting()
                    ? u"Ocorreu um erro ao fazer ao carregar Backups. Procedimento cancelado. Erro: "_s
                    : u"Ocorreu um erro ao carregar Backups. Procedimento cancelado. Erro: "_s)
                + e.message() + u"."_s);
        setStatus(u"NÃO CONECTADO"_s, kRed);
    } catch (const std::exception&) {
        setStatus(u"NÃO CONECTADO"_s, kRed);
    }
}

void BackupsWindow::warnOthersConnected(const QStringList& hosts)
{
    m_session.dialogs().warning(u"Atenção"_s,
        u"Não é possível restaurar o backup enquanto outras estações estiverem conectadas à base de dados ("_s
            + hosts.join(u", "_s) + u"). Feche o sistema nessas estações e tente novamente.\r\r"_s);
}

// Returns true after warning when other workstations use `database`. The ownConnection id keeps
// this session's own connection out of the list.
bool BackupsWindow::refuseWhileOthersConnected(const QString& database, qint64 ownConnection)
{
    const QStringList hosts = otherWorkstations(m_session.db(), database, ownConnection);
    if (hosts.isEmpty())
        return false;
    warnOthersConnected(hosts);
    return true;
}

void BackupsWindow::restaurar()
{
    if (!m_session.hasOperator()) {
        m_session.dialogs().warning(
            u"Acesso Negado"_s, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        return;
    }
    // With no current index the row is -1, so the method returns without doing anything.
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString name = m_model->result().text(row, 0);
    // The name becomes a local file's: only a plain one.
    if (!isPlainFileName(name)) {
        m_session.dialogs().error(u"Erro"_s,
            u"O nome \""_s + name + u"\" não é o de um arquivo de backup e não pode ser restaurado.\r\r"_s);
        return;
    }
    QString database;
    QString safety;
    try {
        RestoreRequest request;
        // The database name is kept outside the request so the generic failure message below can
        // still name it.
        request.params = currentParams(m_session.db());
        request.password = backupPassword(m_session.ini());
        database = request.params.database;
        request.ownConnectionId = connectionId(m_session.db());
        // The check runs before the download, so nothing is fetched while others are connected.
        // runRestore can still throw WorkstationsConnected if another station connects later,
        // which is caught below.
        if (refuseWhileOthersConnected(database, request.ownConnectionId))
            return;
        // The temporary folder and the downloaded file are removed when `work` goes out of scope
        // at the end of the try block, after the restore or after any failure.
        QTemporaryDir work;
        request.file = work.filePath(name);
        if (!download(name, request.file, request.password))
            return;
        // When the name does not carry its date, the confirmation uses the text of the grid's date
        // column for that row instead.
        QString when = backupDateText(name);
        if (when.isEmpty())
            when = m_model->displayText(row, 2);
        if (!m_session.dialogs().question(u"Confirmação"_s,
                u"Deseja restaurar o backup de "_s + when + u" na base de dados \""_s + database
                    + u"\"?\rTodos os dados atuais da base serão substituídos pelos do backup (e guardados "
                      u"numa "
                      u"base de dados de segurança).\r\r"_s))
            return;
        request.start = m_session.clock().now();
        request.programFolder = executableFolder();
        // The returned name is the safety database that holds the replaced data; the success
        // message shows it.
        safety = runRestore(request);
    } catch (const WorkstationsConnected& e) {
        // Each handler hides the progress bar, because download and runRestore do not hide it
        // themselves when they throw.
        m_progress->hide();
        warnOthersConnected(e.hosts());
        return;
    } catch (const RestoreError& e) {
        m_progress->hide();
        failed(e.state(), e.cause());
        return;
    } catch (const std::exception& e) {
        m_progress->hide();
        failed(u"A base de dados \""_s + database + u"\" não foi alterada."_s, backupFailureText(e));
        return;
    }
    // The log entry, the success message and afterRestore only run after restoreBackup returned
    // without throwing.
    m_session.GravaLog(u"RESTAUROU BACKUP "_s + name);
    m_session.dialogs().information(u"Informação"_s,
        u"Backup restaurado com sucesso!\rOs dados substituídos foram guardados na base de dados \""_s
            + safety + u"\".\r\r"_s);
    if (m_afterRestore)
        m_afterRestore();
}

bool BackupsWindow::download(const QString& name, const QString& local, const QString& password)
{
    // The remote path is the office folder from remoteBackupFolder with the file name appended
    // directly.
    const QString remote = remoteBackupFolder(m_session.LeIni(u"FANTASIA"_s)) + name;
    const FtpSettings settings = ftpSettingsFromIni(m_session.ini());
    // A 0..0 range makes the bar an indeterminate busy indicator while the file transfers.
    m_progress->setRange(0, 0);
    m_progress->show();
    // Download errors are not caught here. They reach restaurar's handlers, which hide the bar and
    // show the message.
    runBlockingOffGui([&] {
        FtpClient client(settings);
        client.download(remote, local);
    });
    bool complete = false;
    try {
        // Only BackupPasswordError is handled here; other errors from the check propagate to
        // restaurar.
        complete = runBlockingOffGui([&] { return isCompleteBackup(local, password); });
    } catch (const BackupPasswordError& e) {
        m_progress->hide();
        m_session.dialogs().error(u"Erro"_s,
            u"O backup \""_s + QFileInfo(local).fileName() + u"\" não pôde ser aberto: "_s + e.message()
                + u". Nada foi alterado.\r\r"_s);
        return false;
    }
    m_progress->hide();
    if (complete)
        return true;
    m_session.dialogs().error(u"Erro"_s,
        u"O arquivo \""_s + QFileInfo(local).fileName()
            + u"\" não é um backup completo e não pode ser restaurado.\r\r"_s);
    return false;
}

QString BackupsWindow::runRestore(RestoreRequest& request)
{
    // The callback may be called from the restore's thread. The QPointer makes it do nothing once
    // the bar is destroyed, and invokeMethod with the bar as context runs the update on the bar's
    // thread.
    QPointer<QProgressBar> bar = m_progress;
    request.progress = [bar](qint64 done, qint64 total) {
        // Progress is in thousandths: 1,000,000 of 4,000,000 gives 250. The multiplication is done
        // in qint64 so large totals do not overflow. A total of 0 shows the bar full.
        const int value = total > 0 ? int(done * 1000 / total) : 1000;
        QMetaObject::invokeMethod(bar, [bar, value] {
            if (bar)
                bar->setValue(value);
        });
    };
    // The 0..1000 range matches the thousandths computed by the callback.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->show();
    const QString safety = runBlockingOffGui([&] { return restoreBackup(request); });
    // The bar is hidden here only on success. When restoreBackup throws, restaurar hides it.
    m_progress->hide();
    return safety;
}

// `state` says what happened to the database and `cause` says why the restore stopped; both go
// into one error dialog.
void BackupsWindow::failed(const QString& state, const QString& cause)
{
    m_session.dialogs().error(u"Erro"_s,
        u"Ocorreu um erro ao restaurar o backup. Procedimento cancelado. "_s + state + u" Erro: "_s + cause
            + u"."_s);
}

} // namespace zova
