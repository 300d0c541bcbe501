/*
 * Runs the PIX API helper script over a JSON file of payments written into a fresh temporary
 * folder before the script starts. The script's port and the certificate files it makes under
 * certs/ are then turned into client settings, or into the same values as a Path.ini section.
 * payment builds one listing item in the shape the script serves.
 */
#include "support/pix_api_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::test {

PixApiServer::PixApiServer(const QJsonArray& payments, const Options& options)
    : m_dir(testTempParent() + u"/pixapi-XXXXXX"_s)
{
    QFile f(m_dir.filePath(u"payments.json"_s));
    // Either a folder that could not be made or an unwritable file stops the constructor before
    // any process starts.
    if (!m_dir.isValid() || !f.open(QIODevice::WriteOnly))
        throw std::runtime_error("PixApiServer: cannot write the payments");
    f.write(QJsonDocument(payments).toJson());
    f.close();
    QStringList args { u"--dir"_s, m_dir.filePath(u"certs"_s), u"--payments"_s, f.fileName(),
        u"--page-size"_s, QString::number(options.pageSize), u"--token-uses"_s,
        QString::number(options.tokenUses), u"--fail-status"_s, QString::number(options.failStatus) };
    if (options.malformed)
        args << u"--malformed"_s;
    m_service
        = std::make_unique<ScriptService>(u"pix_api_server.py"_s, args, m_dir.filePath(u"server.log"_s));
}

PixApiSettings PixApiServer::settings(bool clientCertificate) const
{
    PixApiSettings s;
    s.baseUrl = u"https://127.0.0.1:%1"_s.arg(port());
    s.tokenUrl = s.baseUrl + u"/oauth/token"_s;
    s.clientId = u"zova"_s;
    s.clientSecret = u"segredo"_s;
    if (clientCertificate) {
#ifdef Q_OS_WIN
        // Schannel takes no PEM key file: a Windows office gives the PKCS#12 file.
        s.certificate = file(u"client.p12"_s);
        s.keyPassword = u"zova"_s;
#else
        s.certificate = file(u"client.pem"_s);
        s.privateKey = file(u"client.key"_s);
#endif
    }
    s.caFile = file(u"ca.pem"_s);
    s.timeoutMs = 20000;
    return s;
}

QByteArray PixApiServer::iniSection() const
{
    // The section is built from the client-certificate settings, so the platform's certificate
    // fields are filled and the others are written as whatever the settings leave in them.
    const PixApiSettings s = settings();
    return (u"[PIXAPI]\nURL="_s + s.baseUrl + u"\nClientID="_s + s.clientId + u"\nClientSecret="_s
        + s.clientSecret + u"\nCertificado="_s + s.certificate + u"\nChavePrivada="_s + s.privateKey
        + u"\nSenhaCertificado="_s + s.keyPassword + u"\nCA="_s + s.caFile + u"\n"_s)
        .toUtf8();
}

QJsonObject PixApiServer::payment(const QString& endToEndId, const QString& txid, const QString& valor,
    const QDateTime& horario, const QString& pagador)
{
    QJsonObject o { { u"endToEndId"_s, endToEndId }, { u"valor"_s, valor },
        { u"horario"_s, horario.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz'Z'"_s) },
        { u"pagador"_s, QJsonObject { { u"cpf"_s, u"12345678909"_s }, { u"nome"_s, pagador } } } };
    // An empty txid leaves the key out entirely, rather than writing an empty value.
    if (!txid.isEmpty())
        o.insert(u"txid"_s, txid);
    return o;
}

} // namespace zova::test
