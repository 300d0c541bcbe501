#pragma once

#include "net/ftp_listing.h"
#include "net/ftp_settings.h"
#include "net/net_error.h"

#include <QList>
#include <QString>
#include <curl/curl.h>
#include <memory>
#include <optional>

namespace zova {

namespace net {
class CurlEasy;
}

// The name a replacing upload travels under until it arrived whole ("name.sql.parcial"); a
// listing of finished files leaves such names out.
inline constexpr QStringView kPartialUploadSuffix = u".parcial";
bool isPartialUpload(const QString& name);

// A synchronous FTP client for one use (one "session"): the control connection made by the
// first call is reused by the following ones and closed when the client is destroyed.
// Every failure raises NetError. Remote paths starting with "/" are taken from the server's
// root, others from the login folder. Call from a worker thread (runBlockingOffGui) when a
// window is waiting; one client must not be used by two threads at once.
class FtpClient {
public:
    explicit FtpClient(FtpSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    const FtpSettings& settings() const { return m_settings; }

    // Connects and logs in: fails when the host is unreachable or silent within the connection
    // time-out, or when the login is refused.
    void connect();
    // The file's size in bytes; nullopt when there is no such file (or folder). -1 when the file exists but
    // the server does not tell sizes.
    std::optional<qint64> size(const QString& remotePath);
    // Replaces localPath with the remote file; on failure localPath is left as it was (no
    // partial file).
    void download(const QString& remotePath, const QString& localPath);
    // Sends a local file; append extends a remote file of the same name instead of replacing it.
    // Missing remote folders are created. A replacing upload goes under a temporary name and takes
    // the final one only once the server holds all of it, so a transfer cut off never leaves a
    // part under the final name (the part stays under the temporary one).
    void upload(const QString& localPath, const QString& remotePath, bool append = true);
    // Renames a file within its folder.
    void rename(const QString& remotePath, const QString& newName);
    // The folder's entries without "." and "..". Without a format, asks for a machine listing
    // (MLSD) and falls back to LIST on servers that do not know it.
    QList<FtpEntry> list(const QString& remoteDir, std::optional<ListingFormat> format = std::nullopt);
    // Creates the folder and any missing parents; an existing folder is not an error.
    void makeDir(const QString& remoteDir);
    // Closes the control connection now (the next call connects again).
    void disconnect();

private:
    void prepare(const QString& remotePath, bool isDir);
    void setUpTls();
    CURLcode perform();
    void performOrThrow();
    // Raises NetError; a refused encrypted connection says what the office can do.
    [[noreturn]] void fail(int code) const;
    void send(const QString& localPath, const QString& remotePath, bool append);
    QByteArray fetchListing(const QString& remoteDir, ListingFormat format);

    FtpSettings m_settings;
    std::unique_ptr<net::CurlEasy> m_curl;
    bool m_mlsdRefused = false;
    bool m_plainOnly = false; // "try" met a server without TLS
};

} // namespace zova
