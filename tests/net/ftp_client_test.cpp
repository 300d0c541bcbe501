/*
 * Exercises FtpClient against a test FTP server. It covers appending and replacing uploads, size
 * queries, downloads, listings in MLSD and LIST, folder creation, and the NetError each failure
 * throws. In each fixture, files written through server.localPath are what the client sees
 * remotely, while localPath names the client's own temporary folder. Transfer tests run twice
 * through a bool parameter that server.settings turns into passive or active mode. The timeout and
 * TLS tests build their own settings or servers, and LoopbackPeer plays a host that accepts
 * connections but never greets.
 */
#include "loopback_peer.h"
#include "net/ftp_client.h"
#include "support/ftp_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zova::FtpClient;
using zova::NetError;

namespace {

// Returns a marker instead of failing, so a missing file shows up as a readable mismatch in the
// EXPECT that compares it.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Parent folders are made first, so tests can write straight into nested paths on either side
    // that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT inside a void helper only returns from this helper; the calling test keeps running
    // after the failure is recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

class FtpClientTest : public ::testing::Test {
protected:
    zova::test::FtpServer server;
    // Each test gets its own client-side folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir local { zova::test::testTempParent() + u"/local-XXXXXX"_s };
    QString localPath(const QString& name) const { return local.filePath(name); }
};

// Transfers in passive (true) and active (false) mode.
class FtpTransferTest : public FtpClientTest, public ::testing::WithParamInterface<bool> { };

} // namespace

TEST_P(FtpTransferTest, UploadAppendsSizeDownloadAndList)
{
    FtpClient ftp(server.settings(GetParam()));
    ftp.connect();

    // Two backups in the same minute: the second extends the first. The folders are created.
    writeFile(localPath(u"1.sql"_s), "first dump\n");
    writeFile(localPath(u"2.sql"_s), "second dump\n");
    // Neither Aurora nor BKP exists on the server before this first upload.
    const QString remote = u"/Aurora/BKP/AURORA-150124-1504.sql"_s;
    ftp.upload(localPath(u"1.sql"_s), remote);
    ftp.upload(localPath(u"2.sql"_s), remote);
    // Without the third argument upload appends, so the two local files arrive joined in order.
    EXPECT_EQ(
        readFile(server.localPath(u"Aurora/BKP/AURORA-150124-1504.sql"_s)), "first dump\nsecond dump\n");

    // 23 is the appended total: "first dump\n" has 11 bytes and "second dump\n" has 12.
    EXPECT_EQ(ftp.size(remote), 23);
    // A missing remote file gives nullopt rather than a NetError.
    EXPECT_EQ(ftp.size(u"/Aurora/Atualizador.exe"_s), std::nullopt);
    // A new office's folder is not there yet: no file in it either.
    EXPECT_EQ(ftp.size(u"/Escritório Novo/mensagem.txt"_s), std::nullopt);

    // Names with accents and spaces, and a file replacing an older local copy.
    writeFile(server.localPath(u"FUNERÁRIA SÃO JOSÉ/mensagem.txt"_s), "Bom dia\nÚltima linha\n");
    // The stale local copy is longer than the download, so the exact comparison below would catch
    // leftover tail bytes if the file were not fully replaced.
    writeFile(localPath(u"mensagem.txt"_s), "old local copy that is longer than the new one");
    ftp.download(u"/FUNERÁRIA SÃO JOSÉ/mensagem.txt"_s, localPath(u"mensagem.txt"_s));
    EXPECT_EQ(readFile(localPath(u"mensagem.txt"_s)), "Bom dia\nÚltima linha\n");

    // A trailing slash on the folder is accepted, and only the single uploaded file is listed.
    const auto entries = ftp.list(u"/Aurora/BKP/"_s);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, u"AURORA-150124-1504.sql"_s);
    EXPECT_EQ(entries[0].size, 23);

    // Without append the remote file is replaced, and nothing is left under the temporary name.
    ftp.upload(localPath(u"2.sql"_s), remote, false);
    // Passing false replaces the remote content. The folder listing then proves the temporary
    // ".parcial" file was renamed away rather than left beside the target.
    EXPECT_EQ(readFile(server.localPath(u"Aurora/BKP/AURORA-150124-1504.sql"_s)), "second dump\n");
    EXPECT_EQ(QDir(server.localPath(u"Aurora/BKP"_s)).entryList(QDir::Files),
        QStringList { u"AURORA-150124-1504.sql"_s });
}

// The name generator turns the bool into readable instance names such as
// Modes/FtpTransferTest.UploadAppendsSizeDownloadAndList/Passive.
INSTANTIATE_TEST_SUITE_P(Modes, FtpTransferTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Passive" : "Active"; });

TEST_F(FtpClientTest, ListsNamesSizesAndDatesInBothFormats)
{
    // Old enough that LIST shows a year instead of a time of day, so for LIST only its date is
    // compared.
    const QDateTime old(QDate(2022, 3, 5), QTime(14, 7, 9), Qt::UTC);
    // Two days back keeps the file inside the window where LIST prints hours and minutes, so the
    // 60-second tolerance below holds in both formats.
    const QDateTime recent = QDateTime::currentDateTimeUtc().addDays(-2);
    const struct {
        QString name;
        QByteArray data;
        QDateTime modified;
    } files[] = {
        { u"AURORA-050322-1407.sql"_s, QByteArray(123456, 'x'), old },
        { u"Cópia de segurança.sql"_s, QByteArray(2048, 'y'), recent },
    };
    for (const auto& f : files) {
        const QString path = server.localPath(u"Aurora/BKP/"_s + f.name);
        writeFile(path, f.data);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // QFileDevice::setFileTime works only on an open file, hence the ReadWrite open after
        // writing.
        ASSERT_TRUE(file.setFileTime(f.modified, QFileDevice::FileModificationTime));
    }
    // An empty subfolder adds a third entry so isDir is checked for both kinds.
    QDir().mkpath(server.localPath(u"Aurora/BKP/antigos"_s));

    // No connect call here: list is called directly on a fresh client.
    FtpClient ftp(server.settings());
    for (const auto format : { zova::ListingFormat::Mlsd, zova::ListingFormat::List }) {
        SCOPED_TRACE(format == zova::ListingFormat::Mlsd ? "MLSD" : "LIST");
        auto entries = ftp.list(u"/Aurora/BKP"_s, format);
        // Sorting by name removes any dependence on server order. QString compares UTF-16 code
        // units, so "AURORA…" (A, 0x41) comes before "Cópia…" (C, 0x43), which comes before
        // "antigos" (a, 0x61).
        std::sort(
            entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0].name, files[0].name);
        EXPECT_EQ(entries[0].size, 123456);
        EXPECT_EQ(entries[0].modified.date(), old.date());
        EXPECT_FALSE(entries[0].isDir);
        EXPECT_EQ(entries[1].name, files[1].name);
        EXPECT_EQ(entries[1].size, 2048);
        // LIST shows minutes for recent files; MLSD shows seconds.
        EXPECT_LE(qAbs(entries[1].modified.secsTo(recent)), 60);
        EXPECT_EQ(entries[2].name, u"antigos"_s);
        EXPECT_TRUE(entries[2].isDir);
        // Only MLSD carries the full time of the old file; LIST gives just its date.
        if (format == zova::ListingFormat::Mlsd) {
            EXPECT_EQ(entries[0].modified, old);
        }
    }
    // The default asks for MLSD and reads the same entries.
    EXPECT_EQ(ftp.list(u"/Aurora/BKP/"_s).size(), 3);
    // A path without a leading slash is accepted, and an empty folder yields an empty list rather
    // than an error.
    EXPECT_TRUE(ftp.list(u"Aurora/BKP/antigos"_s).isEmpty());
    // A missing folder throws, unlike the missing file checked through size, which returns
    // nullopt.
    EXPECT_THROW(ftp.list(u"/Nada/"_s), NetError);
}

TEST_F(FtpClientTest, FailedDownloadLeavesNoPartialFile)
{
    FtpClient ftp(server.settings());
    const QString fresh = localPath(u"mensagem.txt"_s);
    // The remote file does not exist, so the download fails before any local file is created.
    EXPECT_THROW(ftp.download(u"/Aurora/mensagem.txt"_s, fresh), NetError);
    EXPECT_FALSE(QFile::exists(fresh));

    const QString kept = localPath(u"kept.txt"_s);
    writeFile(kept, "local text");
    EXPECT_THROW(ftp.download(u"/Aurora/mensagem.txt"_s, kept), NetError);
    EXPECT_EQ(readFile(kept), "local text");
    // Besides the kept file staying intact, no temporary or partial file may be left beside it.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList { u"kept.txt"_s });

    // A local folder that cannot be written: a NetError, not a crash, and nothing on disk.
    writeFile(server.localPath(u"a.txt"_s), "abc");
    EXPECT_THROW(ftp.download(u"/a.txt"_s, localPath(u"no/such/folder/a.txt"_s)), NetError);
}

// A replacing upload cut off by the link leaves nothing under the final name: neither a part of
// the new file nor a damaged earlier one; what arrived stays under the temporary name.
TEST(FtpCutUploadTest, LeavesTheFinalNameAsItWas)
{
    zova::test::FtpServer server(u"zova"_s, u"zova"_s, 64 * 1024);
    QTemporaryDir local { zova::test::testTempParent() + u"/local-XXXXXX"_s };
    writeFile(local.filePath(u"dump.sql"_s), QByteArray(8 * 1024 * 1024, 'd'));
    writeFile(server.localPath(u"Aurora/BKP/AURORA-150124-1504.sql"_s), "earlier backup\n");

    FtpClient ftp(server.settings());
    // The first name already holds an earlier backup and the second does not, so both replacement
    // cases are checked against the same cut upload.
    for (const QString& name : { u"AURORA-150124-1504.sql"_s, u"AURORA-160124-0900.sql"_s }) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(ftp.upload(local.filePath(u"dump.sql"_s), u"/Aurora/BKP/"_s + name, false), NetError);
        // Whatever arrived before the cut stays under the target name plus ".parcial".
        EXPECT_TRUE(QFile::exists(server.localPath(u"Aurora/BKP/"_s + name + u".parcial"_s)));
    }
    EXPECT_EQ(readFile(server.localPath(u"Aurora/BKP/AURORA-150124-1504.sql"_s)), "earlier backup\n");
    EXPECT_FALSE(QFile::exists(server.localPath(u"Aurora/BKP/AURORA-160124-0900.sql"_s)));
}

TEST_F(FtpClientTest, UploadOfAMissingLocalFileFails)
{
    FtpClient ftp(server.settings());
    EXPECT_THROW(ftp.upload(localPath(u"none.sql"_s), u"/Aurora/BKP/none.sql"_s), NetError);
    // The failure comes from the local side, and nothing may appear on the server.
    EXPECT_FALSE(QFile::exists(server.localPath(u"Aurora/BKP/none.sql"_s)));
}

TEST_F(FtpClientTest, MakeDirCreatesParentsAndAcceptsExistingFolders)
{
    FtpClient ftp(server.settings());
    ftp.makeDir(u"/Aurora/BKP"_s);
    // A second call on the same folder, here with a trailing slash, must not throw.
    ftp.makeDir(u"/Aurora/BKP/"_s);
    // A relative name is created at the server root.
    ftp.makeDir(u"Outra"_s);
    EXPECT_TRUE(QFileInfo(server.localPath(u"Aurora/BKP"_s)).isDir());
    EXPECT_TRUE(QFileInfo(server.localPath(u"Outra"_s)).isDir());
}

TEST_F(FtpClientTest, RefusedLoginIsANetError)
{
    auto settings = server.settings();
    settings.password = u"errada"_s;
    FtpClient ftp(settings);
    try {
        ftp.connect();
        // Reached only if connect returned normally.
        FAIL() << "login accepted";
    } catch (const NetError& e) {
        // The refused login must surface as libcurl's login-denied code, not a generic failure.
        EXPECT_EQ(e.curlCode(), CURLE_LOGIN_DENIED);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(FtpClientConnect, UnreachableServersFailWithinTheTimeOut)
{
    zova::FtpSettings settings;
    settings.host = u"127.0.0.1"_s;
    settings.connectTimeoutMs = 2000;

    // Nothing listening: refused at once.
    settings.port = zova::test::closedLoopbackPort();
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(FtpClient(settings).connect(), NetError);
    // Refusal must come well before the 2000 ms connect timeout runs out.
    EXPECT_LT(clock.elapsed(), 2000);

    // A host that takes the connection but never greets, like a dead server behind a firewall.
    zova::test::LoopbackPeer silent;
    settings.port = silent.port();
    clock.restart();
    try {
        FtpClient(settings).connect();
        FAIL() << "connected to a silent server";
    } catch (const NetError& e) {
        EXPECT_EQ(e.curlCode(), CURLE_OPERATION_TIMEDOUT) << e.what();
    }
    // The lower bound shows the client really waited out the timeout; the upper bound shows it did
    // not hang well past it.
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LT(clock.elapsed(), 5000);

    // An empty host must also end in a NetError rather than an attempt elsewhere.
    settings.host.clear();
    EXPECT_THROW(FtpClient(settings).connect(), NetError);
}

// Explicit TLS as each setting meets each kind of server. A server that refuses plain logins
// proves a session encrypted; a certificate not signed by a known authority is refused under
// "required" in words an office can act on.
TEST(FtpTlsTest, SettingsMeetServers)
{
    using zova::FtpTls;
    using zova::test::ServerTls;
    // CA file used by the cases that verify the server certificate.
    const QString ca = zova::test::testTlsFile(u"ca.pem"_s);
    struct Case {
        const char* name;
        ServerTls server;
        FtpTls tls;
        QString caFile;
        bool passive;
        int failure; // the CURLcode, 0 when the transfers go through, -1 any
        QString text; // the start of the message
    };
    const Case cases[] = {
        { "try, server requiring TLS", ServerTls::Required, FtpTls::Try, {}, true, 0, {} },
        { "try with the CA", ServerTls::Required, FtpTls::Try, ca, true, 0, {} },
        { "required with the CA", ServerTls::Required, FtpTls::Required, ca, true, 0, {} },
        { "try, active mode", ServerTls::Offered, FtpTls::Try, {}, false, 0, {} },
        { "try, older server", ServerTls::None, FtpTls::Try, {}, true, 0, {} },
        { "try, active mode, older server", ServerTls::None, FtpTls::Try, {}, false, 0, {} },
        { "off, server requiring TLS", ServerTls::Required, FtpTls::Off, {}, true, -1, {} },
        { "required, unknown authority", ServerTls::Offered, FtpTls::Required, {}, true,
            CURLE_PEER_FAILED_VERIFICATION,
            u"O certificado do servidor FTP não pôde ser verificado, e a conexão foi recusada"_s },
        { "required, older server", ServerTls::None, FtpTls::Required, ca, true, CURLE_USE_SSL_FAILED,
            u"O servidor FTP não oferece conexão criptografada (TLS), exigida pela chave TLS=required"_s },
        { "required, CA file missing", ServerTls::Offered, FtpTls::Required, u"/nao/existe/ca.pem"_s, true,
            CURLE_SSL_CACERT_BADFILE, u"O arquivo da autoridade certificadora \"/nao/existe/ca.pem\""_s },
    };
    QTemporaryDir local(zova::test::testTempParent() + u"/tls-XXXXXX"_s);
    writeFile(local.filePath(u"d.zip"_s), QByteArray(300000, 'z'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server, because the ServerTls mode is fixed when the server is
        // built.
        zova::test::FtpServer server(u"zova"_s, u"zova"_s, 0, c.server);
        zova::FtpSettings settings = server.settings(c.passive);
        settings.tls = c.tls;
        settings.caFile = c.caFile;
        FtpClient ftp(settings);
        try {
            // Upload, download and list all sit inside the try, so whichever step throws first
            // decides the case.
            ftp.upload(local.filePath(u"d.zip"_s), u"/Aurora/BKP/d.zip"_s, false);
            ftp.download(u"/Aurora/BKP/d.zip"_s, local.filePath(u"volta.zip"_s));
            EXPECT_EQ(ftp.list(u"/Aurora/BKP"_s).size(), 1);
            // Rows that expect a failure fail here if every step went through.
            EXPECT_EQ(c.failure, 0) << "went through";
            EXPECT_EQ(readFile(local.filePath(u"volta.zip"_s)), QByteArray(300000, 'z'));
        } catch (const NetError& e) {
            EXPECT_NE(c.failure, 0) << e.message().toStdString();
            // A failure of -1 only asks that some NetError was thrown; positive codes also fix the
            // code, the TLS flag and the opening words.
            if (c.failure > 0) {
                EXPECT_EQ(e.curlCode(), c.failure) << e.message().toStdString();
                EXPECT_TRUE(e.isTlsRefusal());
                EXPECT_TRUE(e.message().startsWith(c.text)) << e.message().toStdString();
            }
        }
        // Removes the downloaded copy so a later case cannot compare against a file left by an
        // earlier one.
        QFile::remove(local.filePath(u"volta.zip"_s));
    }
}
