#include "net/ftp_client.h"

#include "net/curl_easy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// A transfer that moves less than a byte a second for this long is taken as dead.
constexpr long kLowSpeedTimeS = 30;
// How long to wait for an answer to a command once connected.
constexpr long kResponseTimeoutS = 30;
// How long an active-mode server may take to connect back to us.
constexpr long kAcceptTimeoutMs = 30000;

// "/a b/c.txt" -> "/%2Fa%20b/c.txt": a leading %2F makes curl start with "CWD /", as an absolute
// path means; every name is percent-encoded as UTF-8.
QByteArray urlPath(const QString& remotePath, bool isDir)
{
    QByteArray path = "/";
    if (remotePath.startsWith(u'/'))
        path += "%2F";
    QByteArrayList parts;
    for (const QString& part : remotePath.split(u'/', Qt::SkipEmptyParts))
        parts.append(QUrl::toPercentEncoding(part));
    path += parts.join('/');
    if (isDir && !path.endsWith('/'))
        path += '/';
    return path;
}

// Without a body to keep, curl would print the file's size as HTTP-style headers on stdout.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

size_t writeToByteArray(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

size_t writeToDevice(char* data, size_t size, size_t count, void* user)
{
    const qint64 written = static_cast<QIODevice*>(user)->write(data, qint64(size * count));
    return written < 0 ? 0 : size_t(written); // a short count makes curl stop with a write error
}

size_t readFromDevice(char* buffer, size_t size, size_t count, void* user)
{
    const qint64 n = static_cast<QIODevice*>(user)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Owns a command list handed to curl.
struct Commands {
    curl_slist* list = nullptr;
    ~Commands() { curl_slist_free_all(list); }
    void add(const QString& command) { list = curl_slist_append(list, command.toUtf8().constData()); }
};

QString fileName(const QString& remotePath)
{
    return remotePath.section(u'/', -1);
}

// A refused encrypted connection in words: what the office can do about it.
QString tlsFailureText(int code, const QString& detail, const FtpSettings& s)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return u"O servidor FTP não oferece conexão criptografada (TLS), exigida pela chave TLS=required da "
               u"seção [FTP] do Path.ini. Detalhe: "_s
            + detail;
    case CURLE_SSL_CACERT_BADFILE:
        return u"O arquivo da autoridade certificadora \"%1\" (chave CertificadoCA da seção [FTP] do "
               u"Path.ini) "
               u"não pôde ser lido. Detalhe: %2"_s.arg(s.caFile, detail);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
        return u"O certificado do servidor FTP não pôde ser verificado, e a conexão foi recusada: o servidor "
               u"pode não ser quem diz ser. Se ele usa um certificado do próprio escritório, indique na "
               u"chave "
               u"CertificadoCA da seção [FTP] do Path.ini o arquivo da autoridade que o emitiu. Detalhe: "_s
            + detail;
    default:
        return u"A conexão criptografada (TLS) com o servidor FTP falhou. Detalhe: "_s + detail;
    }
}

} // namespace

bool isPartialUpload(const QString& name)
{
    return name.endsWith(kPartialUploadSuffix, Qt::CaseInsensitive);
}

FtpClient::FtpClient(FtpSettings settings)
    : m_settings(std::move(settings))
{
}

FtpClient::~FtpClient() = default;

void FtpClient::disconnect()
{
    m_curl.reset();
}

void FtpClient::prepare(const QString& remotePath, bool isDir)
{
    if (!m_curl)
        m_curl = std::make_unique<net::CurlEasy>();
    auto& c = *m_curl;
    c.reset();

    const QString host = m_settings.host.trimmed();
    if (host.isEmpty())
        throw NetError(u"Servidor FTP não informado."_s);
    QByteArray hostPart = QUrl::toAce(host);
    if (host.contains(u':')) // an IPv6 address
        hostPart = host.startsWith(u'[') ? host.toUtf8() : '[' + host.toUtf8() + ']';
    else if (hostPart.isEmpty())
        hostPart = host.toUtf8();
    const QByteArray url
        = "ftp://" + hostPart + ':' + QByteArray::number(m_settings.port) + urlPath(remotePath, isDir);
    c.set(CURLOPT_URL, url.constData());
    c.set(CURLOPT_PROTOCOLS_STR, "ftp");
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    c.set(CURLOPT_USERNAME, user.constData()); // curl copies option strings
    c.set(CURLOPT_PASSWORD, password.constData());

    c.set(CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    c.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseTimeoutS);
    c.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    c.set(CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeS);
    c.set(CURLOPT_TCP_KEEPALIVE, 1L);
    c.set(CURLOPT_BUFFERSIZE, long(m_settings.receiveBufferSize));
    c.set(CURLOPT_WRITEFUNCTION, discard);
    if (!m_settings.passive) {
        c.set(CURLOPT_FTPPORT, "-"); // listen on the address of the control connection
        c.set(CURLOPT_ACCEPTTIMEOUT_MS, kAcceptTimeoutMs);
    }
    setUpTls();
}

void FtpClient::setUpTls()
{
    auto& c = *m_curl;
    switch (m_settings.tls) {
    case FtpTls::Off:
        c.set(CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        return;
    case FtpTls::Try:
        // Active transfers over TLS fail with the curl we ship (the data connection's handshake never
        // starts), so in active mode only the commands and the login are encrypted; a server without
        // TLS is then asked again in the clear (see perform).
        if (m_plainOnly)
            c.set(CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        else
            c.set(CURLOPT_USE_SSL, long(m_settings.passive ? CURLUSESSL_TRY : CURLUSESSL_CONTROL));
        // Encrypted against whoever listens on the line; only a given authority makes "try" check
        // who answers (servers of offices mostly carry certificates of their own making).
        if (m_settings.caFile.isEmpty()) {
            c.set(CURLOPT_SSL_VERIFYPEER, 0L);
            c.set(CURLOPT_SSL_VERIFYHOST, 0L);
        }
        break;
    case FtpTls::Required:
        c.set(CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    }
    if (!m_settings.caFile.isEmpty()) {
        const QByteArray ca = QDir::toNativeSeparators(m_settings.caFile).toUtf8();
        c.set(CURLOPT_CAINFO, ca.constData());
    }
    // Windows' own TLS asks the authority whether the certificate was revoked; an office's own
    // authority has no one to ask.
    c.set(CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
}

void FtpClient::fail(int code) const
{
    const NetError plain(m_curl->errorText(CURLcode(code)), code);
    if (plain.isTlsRefusal())
        throw NetError(tlsFailureText(code, plain.message(), m_settings), code);
    throw plain;
}

CURLcode FtpClient::perform()
{
    CURLcode rc = m_curl->perform();
    // Refused before any transfer began: nothing was read from or written to a local file yet.
    if (rc == CURLE_USE_SSL_FAILED && m_settings.tls == FtpTls::Try && !m_plainOnly) {
        m_plainOnly = true;
        m_curl->set(CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        rc = m_curl->perform();
    }
    return rc;
}

void FtpClient::performOrThrow()
{
    if (const CURLcode rc = perform(); rc != CURLE_OK)
        fail(rc);
}

void FtpClient::connect()
{
    prepare(u""_s, true);
    m_curl->set(CURLOPT_NOBODY, 1L); // log in, transfer nothing
    performOrThrow();
}

std::optional<qint64> FtpClient::size(const QString& remotePath)
{
    prepare(remotePath, false);
    m_curl->set(CURLOPT_NOBODY, 1L); // SIZE only
    const CURLcode rc = perform();
    // A folder the server will not enter holds no such file either (a new office's folder is
    // made by its first backup).
    if (rc == CURLE_REMOTE_FILE_NOT_FOUND || rc == CURLE_REMOTE_ACCESS_DENIED)
        return std::nullopt;
    if (rc != CURLE_OK)
        fail(rc);
    curl_off_t length = -1;
    curl_easy_getinfo(m_curl->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return qint64(length);
}

void FtpClient::download(const QString& remotePath, const QString& localPath)
{
    // The file is written aside and only takes localPath's place once complete.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        throw NetError(
            u"Não foi possível gravar o arquivo local \"%1\": %2"_s.arg(localPath, file.errorString()));
    prepare(remotePath, false);
    m_curl->set(CURLOPT_WRITEFUNCTION, writeToDevice);
    m_curl->set(CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    if (const CURLcode rc = perform(); rc != CURLE_OK) {
        file.cancelWriting();
        if (rc == CURLE_WRITE_ERROR)
            throw NetError(u"Erro ao gravar \"%1\": %2"_s.arg(localPath, file.errorString()), rc);
        fail(rc);
    }
    if (!file.commit())
        throw NetError(u"Erro ao gravar \"%1\": %2"_s.arg(localPath, file.errorString()));
}

void FtpClient::upload(const QString& localPath, const QString& remotePath, bool append)
{
    if (append) {
        send(localPath, remotePath, true);
        return;
    }
    const QString partial = remotePath + kPartialUploadSuffix;
    send(localPath, partial, false);
    const qint64 expected = QFileInfo(localPath).size();
    const std::optional<qint64> arrived = size(partial);
    // -1: a server that does not tell sizes; curl already saw the transfer end well.
    if (!arrived || (*arrived >= 0 && *arrived != expected))
        throw NetError(u"O arquivo chegou incompleto ao servidor (%1 de %2 bytes)."_s.arg(arrived.value_or(0))
                           .arg(expected));
    rename(partial, fileName(remotePath));
}

void FtpClient::rename(const QString& remotePath, const QString& newName)
{
    // The commands run after curl changed into the file's folder.
    prepare(remotePath, false);
    Commands commands;
    commands.add(u"RNFR "_s + fileName(remotePath));
    commands.add(u"RNTO "_s + newName);
    m_curl->set(CURLOPT_NOBODY, 1L);
    m_curl->set(CURLOPT_POSTQUOTE, commands.list);
    const CURLcode rc = perform();
    m_curl->set(CURLOPT_POSTQUOTE, static_cast<curl_slist*>(nullptr)); // the list goes with this call
    if (rc != CURLE_OK)
        fail(rc);
}

void FtpClient::send(const QString& localPath, const QString& remotePath, bool append)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw NetError(
            u"Não foi possível ler o arquivo local \"%1\": %2"_s.arg(localPath, file.errorString()));
    prepare(remotePath, false);
    auto& c = *m_curl;
    c.set(CURLOPT_UPLOAD, 1L);
    c.set(CURLOPT_APPEND, append ? 1L : 0L);
    c.set(CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    c.set(CURLOPT_READFUNCTION, readFromDevice);
    c.set(CURLOPT_READDATA, static_cast<QIODevice*>(&file));
    c.set(CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    performOrThrow();
}

QByteArray FtpClient::fetchListing(const QString& remoteDir, ListingFormat format)
{
    prepare(remoteDir, true);
    QByteArray data;
    m_curl->set(CURLOPT_WRITEFUNCTION, writeToByteArray);
    m_curl->set(CURLOPT_WRITEDATA, &data);
    if (format == ListingFormat::Mlsd)
        m_curl->set(CURLOPT_CUSTOMREQUEST, "MLSD");
    performOrThrow();
    return data;
}

QList<FtpEntry> FtpClient::list(const QString& remoteDir, std::optional<ListingFormat> format)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (format)
        return parseListing(fetchListing(remoteDir, *format), *format, now);
    if (!m_mlsdRefused) {
        try {
            return parseListing(fetchListing(remoteDir, ListingFormat::Mlsd), ListingFormat::Mlsd, now);
        } catch (const NetError& e) {
            // The listing command itself was refused: an older server (vsftpd, for one).
            if (e.curlCode() != CURLE_FTP_COULDNT_RETR_FILE)
                throw;
            m_mlsdRefused = true;
        }
    }
    return parseListing(fetchListing(remoteDir, ListingFormat::List), ListingFormat::List, now);
}

void FtpClient::makeDir(const QString& remoteDir)
{
    // Changing into the folder, creating each missing level on the way.
    prepare(remoteDir, true);
    m_curl->set(CURLOPT_NOBODY, 1L);
    m_curl->set(CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    performOrThrow();
}

} // namespace zova
