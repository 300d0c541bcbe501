#pragma once

#include "net/pix_api.h"
#include "support/ftp_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

namespace zova::test {

// scripts/pix_api_server.py on a free loopback port: a bank's API Pix over mutual TLS, with its
// certificates made at start-up in a fresh temporary folder.
class PixApiServer {
public:
    struct Options {
        int pageSize = 1000; // the most items a page holds
        int tokenUses = 0; // listing requests a token serves before it is refused; 0: any
        int failStatus = 0; // every listing answers this status
        bool malformed = false; // listings answer broken JSON
    };
    explicit PixApiServer(const QJsonArray& payments, const Options& options);
    explicit PixApiServer(const QJsonArray& payments = {})
        : PixApiServer(payments, Options {})
    {
    }

    int port() const { return m_service->port(); }
    QString file(const QString& name) const { return m_dir.filePath(QStringLiteral("certs/") + name); }
    // Settings that reach this server with its client certificate (PEM files), or without any.
    PixApiSettings settings(bool clientCertificate = true) const;
    // The same as a Path.ini [PIXAPI] section.
    QByteArray iniSection() const;

    // One PIX as the bank lists it.
    static QJsonObject payment(const QString& endToEndId, const QString& txid, const QString& valor,
        const QDateTime& horario, const QString& pagador = QStringLiteral("JOAO PAGADOR"));

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptService> m_service;
};

} // namespace zova::test
