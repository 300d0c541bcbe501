#pragma once

#include "core/money.h"
#include "net/net_error.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace zova {

class PathIni;

// How a workstation reaches its bank's API Pix (Path.ini [PIXAPI]). The secret, the key's
// passphrase and the token never go into the activity log or a message.
struct PixApiSettings {
    QString baseUrl; // the API's root: listings are read from baseUrl + "/v2/pix"
    QString tokenUrl; // OAuth2 token endpoint; baseUrl + "/oauth/token" when not given
    QString clientId;
    QString clientSecret;
    QString certificate; // client certificate: PEM, or PKCS#12 (.p12/.pfx) holding the key too
    QString privateKey; // PEM key of a PEM certificate
    QString keyPassword; // passphrase of the key or of the PKCS#12 file, when it has one
    QString caFile; // CA bundle that signed the bank's server; the system's store when empty
    int timeoutMs = 30000;

    bool isConfigured() const { return !baseUrl.isEmpty() && !clientId.isEmpty() && !clientSecret.isEmpty(); }
};

PixApiSettings pixApiSettingsFromIni(const PathIni& ini);

// One PIX received, as the bank lists it.
struct PixPayment {
    QString endToEndId;
    QString txid; // empty when the payer's bank sent none
    Money valor;
    QDateTime horario; // UTC
    QString pagador; // payer's name, when the bank tells it
    QString documento; // payer's CPF or CNPJ, when the bank tells it
};

// The listing could not be read; message() says so in the operator's words, with the bank's
// or libcurl's detail.
class PixApiError : public NetError {
public:
    using NetError::NetError;
};

// The bank's API Pix: an OAuth2 token by client credentials over mutual TLS, then the PIX received
// in a period page by page. A token the bank no longer accepts (expired) is replaced once per
// request before giving up.
class PixApiClient {
public:
    explicit PixApiClient(PixApiSettings settings);

    // Every PIX received between the two instants (inclusive), all pages, in the bank's order, each
    // end-to-end id once. Raises PixApiError.
    std::vector<PixPayment> listReceived(const QDateTime& from, const QDateTime& to);

    // Pages asked for and tokens obtained so far (for tests and measurements).
    int pagesRead() const { return m_pages; }
    int tokensObtained() const { return m_tokens; }

    // Items asked per page (the standard allows up to 1000).
    void setPageSize(int items) { m_pageSize = items; }

private:
    struct Response {
        long status = 0;
        QByteArray body;
    };
    Response request(const QString& url, const QByteArray* postBody);
    void obtainToken();
    QByteArray readPage(const QDateTime& from, const QDateTime& to, int page);

    PixApiSettings m_settings;
    QByteArray m_token;
    QDateTime m_tokenExpires;
    int m_pageSize = 1000;
    int m_pages = 0;
    int m_tokens = 0;
};

// One page of GET /v2/pix: its payments and the number of pages the listing has. Raises
// PixApiError when the body is not the JSON the standard describes.
struct PixPage {
    std::vector<PixPayment> payments;
    int pageCount = 1;
};
PixPage parsePixPage(const QByteArray& body);

} // namespace zova
