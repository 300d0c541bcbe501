#pragma once

#include <QString>
#include <stdexcept>

namespace zova {

// A failed network operation (FTP or HTTP). message() holds libcurl's own error text, or ours
// when the failure was on the local side (file missing, disk full).
class NetError : public std::runtime_error {
public:
    explicit NetError(QString message, int curlCode = 0)
        : std::runtime_error(message.toStdString())
        , m_message(std::move(message))
        , m_curlCode(curlCode)
    {
    }
    const QString& message() const { return m_message; }
    // The CURLcode, or 0 when libcurl was not the one that failed.
    int curlCode() const { return m_curlCode; }
    // The encrypted connection was refused: no TLS on the server, a certificate that does not
    // verify, an unreadable CA file. A matter of configuration, not of the line.
    bool isTlsRefusal() const
    {
        // CURLE_SSL_CONNECT_ERROR, PEER_FAILED_VERIFICATION, USE_SSL_FAILED, SSL_CACERT_BADFILE,
        // SSL_ISSUER_ERROR
        return m_curlCode == 35 || m_curlCode == 60 || m_curlCode == 64 || m_curlCode == 77
            || m_curlCode == 83;
    }

private:
    QString m_message;
    int m_curlCode;
};

} // namespace zova
