#include "app/backup_list.h"
#include "app/backups_window.h"
#include "app/database_dump.h"
#include "qstring_print.h"
#include "support/ftp_server.h"
#include "support/session_test.h"
#include "ui/result_table_model.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

TEST(BackupListTest, SizeText)
{
    const std::pair<qint64, const char16_t*> cases[] = { { 123456, u"123,45 KB" }, { 2048, u"2,00 KB" },
        { 999999, u"999,99 KB" }, { 100000, u"100,00 KB" }, { 1234567, u"1.205,63 KB" }, { 0, u"0,00 KB" },
        { 99999, u"97,66 KB" } };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(backupSizeText(bytes), QString::fromUtf16(text)) << bytes;
    EXPECT_EQ(backupDateText(u"AURORA-170524-0930.sql"_s), u"17/05/2024 09:30"_s);
    EXPECT_EQ(backupDateText(u"notas.txt"_s), QString());
}

namespace {

class BackupsWindowTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        writeIni(ftp.port());
    }

    void writeIni(int port)
    {
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"[Empresa]\nFantasia=AURORA\n[FTP]\nHost=127.0.0.1\nPorta=%1\nUsername=zova\nPassword=zova\n"
                "Passive=0\n"_s.arg(port)
                    .toUtf8());
    }

    void putRemote(const QString& name, const QByteArray& data, const QDateTime& modified)
    {
        const QString path = ftp.localPath(u"Aurora/BKP/"_s + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.flush(); // written before the time is set, or closing would stamp it again
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    QStringList gridRows(BackupsWindow& w)
    {
        QStringList rows;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            rows << w.model()->displayText(r, 0) + u" | "_s + w.model()->displayText(r, 1) + u" | "_s
                    + w.model()->displayText(r, 2);
        return rows;
    }

    FtpServer ftp;
    int restored = 0;
};

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0), Qt::UTC);
}

} // namespace

TEST_F(BackupsWindowTest, ConnectListsTheBackupFolderNewestFirst)
{
    conn().exec(u"insert into backups values ('VELHO.sql', '1,00 KB', '2020-01-01')"_s);
    putRemote(u"AURORA-150524-1000.sql"_s, QByteArray(2048, 'x'), at(15, 13));
    putRemote(u"AURORA-170524-0900.sql"_s, QByteArray(123456, 'x'), at(17, 12));
    putRemote(u"AURORA-170524-1800.sql"_s, QByteArray(10, 'x'), at(17, 21));
    putRemote(u"AURORA-180524-0800.sql.parcial"_s, QByteArray(7, 'x'), at(18, 11)); // cut off: no backup
    QDir().mkpath(ftp.localPath(u"Aurora/BKP/antigos"_s));

    BackupsWindow w(session, {});
    EXPECT_EQ(w.windowTitle(), u"AURORA - VISUALIZA BACKUPS ONLINE"_s);
    EXPECT_EQ(w.statusLabel()->text(), u"AGUARDANDO CONEXÃO..."_s);
    w.conectar();
    EXPECT_EQ(w.statusLabel()->text(), u"HOST CONECTADO: \"127.0.0.1\""_s);
    EXPECT_EQ(gridRows(w),
        QStringList({ u"AURORA-170524-1800.sql | 0,01 KB | 17/05/2024"_s,
            u"AURORA-170524-0900.sql | 123,45 KB | 17/05/2024"_s,
            u"AURORA-150524-1000.sql | 2,00 KB | 15/05/2024"_s }));
    EXPECT_EQ(w.totalLabel()->text(), u"0003"_s);
    EXPECT_EQ(conn().query(u"select count(*) from backups"_s).text(0, 0), u"3"_s);
    EXPECT_TRUE(w.restoreButton()->isEnabled());
    EXPECT_TRUE(dialogs.empty());

    // Standard mode may look at the list but not restore.
    session.setOperatorLabel(u"PADRÃO"_s);
    w.conectar();
    EXPECT_FALSE(w.restoreButton()->isEnabled());
    w.restaurar();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
}

TEST_F(BackupsWindowTest, UnreachableServerReadsNotConnected)
{
    writeIni(1);
    BackupsWindow w(session, {});
    w.conectar();
    EXPECT_EQ(w.statusLabel()->text(), u"NÃO CONECTADO"_s);
    EXPECT_EQ(w.totalLabel()->text(), u"0000"_s);
}

TEST_F(BackupsWindowTest, RestoresTheChosenBackupAfterConfirmation)
{
    conn().exec(u"insert into parametros values (90, 30)"_s);
    QTemporaryDir work(testTempParent() + u"/bkp-XXXXXX"_s);
    dumpDatabase(db().params(), work.filePath(u"d.sql"_s));
    QFile dump(work.filePath(u"d.sql"_s));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray whole = dump.readAll();
    putRemote(u"AURORA-170524-0900.sql"_s, whole, at(17, 12));
    putRemote(u"AURORA-160524-0900.sql"_s, whole.left(whole.size() / 2), at(16, 12));
    conn().exec(u"update parametros set InativarDias = 5"_s);

    BackupsWindow w(session, [this] { ++restored; });
    w.conectar();
    // A cut file is refused before anything is asked.
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    w.restaurar();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
        u"O arquivo \"AURORA-160524-0900.sql\" não é um backup completo e não pode ser restaurado.\r\r"_s);

    // Another workstation on the database: refused, naming it.
    dialogs.clear();
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    {
        const auto other = db().openAnother();
        w.restaurar();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
        EXPECT_TRUE(
            dialogs.last().text.startsWith(u"Não é possível restaurar o backup enquanto outras estações"_s));
    }
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);

    // Answered No: nothing changes.
    dialogs.clear();
    dialogs.answer(false);
    w.restaurar();
    EXPECT_EQ(dialogs.last().text,
        u"Deseja restaurar o backup de 17/05/2024 09:00 na base de dados \""_s + db().params().database
            + u"\"?\rTodos os dados atuais da base serão substituídos pelos do backup.\r\r"_s);
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"5"_s);

    dialogs.clear();
    dialogs.answer(true);
    w.restaurar();
    EXPECT_EQ(dialogs.texts(),
        QStringList({ dialogs.shown().front().text, u"Backup restaurado com sucesso!\r\r"_s }));
    EXPECT_EQ(conn().query(u"select InativarDias from parametros"_s).text(0, 0), u"90"_s);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(logTexts().contains(u"RESTAUROU BACKUP AURORA-170524-0900.sql"_s));
    EXPECT_EQ(w.progress()->value(), 1000);
}
