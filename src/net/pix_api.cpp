/*
 * Lists the Pix payments received in a time range from a bank's API. listReceived walks the pages
 * through readPage, which first makes sure a client-credentials token from obtainToken is current,
 * then GETs through request. parsePixPage turns each body into PixPayments through paymentFrom.
 * The token and its expiry are client state kept across calls. Each request builds its own curl
 * handle carrying the client certificate.
 */
#include "net/pix_api.h"

#include "core/path_ini.h"
#include "net/curl_easy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Bodies are capped at 64 MiB. Past the cap appendBody returns 0, curl ends the transfer with an
// error, and request throws.
constexpr qsizetype kMaxBody = 64 * 1024 * 1024;
// A listing longer than this is not one any office receives; stop rather than loop for ever.
constexpr int kMaxPages = 100000;
// A token this close to its end is replaced before it is used.
constexpr int kTokenMarginSeconds = 30;

size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    auto& body = *static_cast<QByteArray*>(user);
    const auto n = qsizetype(size * count);
    if (body.size() + n > kMaxBody)
        return 0;
    body.append(data, n);
    return size * count;
}

QString trimmedSlash(QString url)
{
    url = url.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

bool isPkcs12(const QString& file)
{
    return file.endsWith(u".p12"_s, Qt::CaseInsensitive) || file.endsWith(u".pfx"_s, Qt::CaseInsensitive);
}

// The bank's own words from an error body (RFC 7807 problem: title, detail), when it has them.
QString problemText(const QByteArray& body)
{
    // A body that is not a JSON object yields an empty object and so empty text. A repeated value
    // is kept once; the result is cut to 300 characters.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    QStringList parts;
    for (const auto* key : { u"title", u"detail", u"error_description", u"error" }) {
        const QString text = o.value(QString::fromUtf16(key)).toString().trimmed();
        if (!text.isEmpty() && !parts.contains(text))
            parts << text;
    }
    return parts.join(u" - "_s).left(300);
}

QString statusText(long status, const QByteArray& body)
{
    const QString detail = problemText(body);
    // For example "HTTP 403: Forbidden - no scope", or just "HTTP 403" when the body says nothing
    // usable.
    return u"HTTP "_s + QString::number(status) + (detail.isEmpty() ? QString() : u": "_s + detail);
}

QString rfc3339(const QDateTime& at)
{
    // Converted to UTC, with a literal Z and no fractional seconds.
    return at.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss'Z'"_s);
}

[[noreturn]] void malformed(const QString& why)
{
    throw PixApiError(u"A resposta do banco à consulta dos PIX recebidos não pôde ser lida ("_s + why
        + u"). Nada foi recebido."_s);
}

PixPayment paymentFrom(const QJsonObject& o)
{
    PixPayment p;
    p.endToEndId = o.value(u"endToEndId"_s).toString().trimmed();
    // The trimmed endToEndId must be 1 to 35 characters long; it is also the key listReceived uses
    // to drop repeats.
    if (p.endToEndId.isEmpty() || p.endToEndId.size() > 35)
        malformed(u"PIX sem endToEndId válido"_s);
    p.txid = o.value(u"txid"_s).toString().trimmed();
    // The amount must be 1 to 10 digits, a dot and exactly two decimals. "12.50" passes, while
    // "12.5" and "1,00" are rejected before Money::fromSql is called.
    static const QRegularExpression amount(u"^\\d{1,10}\\.\\d{2}$"_s);
    const QString valor = o.value(u"valor"_s).toString();
    const std::optional<Money> m = amount.match(valor).hasMatch() ? Money::fromSql(valor) : std::nullopt;
    if (!m)
        malformed(u"valor \""_s + valor.left(20) + u"\" do PIX "_s + p.endToEndId);
    p.valor = *m;
    p.horario = QDateTime::fromString(o.value(u"horario"_s).toString(), Qt::ISODateWithMs);
    if (!p.horario.isValid())
        malformed(u"horário do PIX "_s + p.endToEndId);
    // Stored in UTC, whatever offset the bank sent.
    p.horario = p.horario.toUTC();
    const QJsonObject payer = o.value(u"pagador"_s).toObject();
    p.pagador = payer.value(u"nome"_s).toString().trimmed().left(150);
    // The document is the CPF when present, otherwise the CNPJ; the payer's name is cut to 150
    // characters.
    p.documento = payer.value(u"cpf"_s).toString(payer.value(u"cnpj"_s).toString()).trimmed();
    return p;
}

// Owns a header list for one request.
struct Headers {
    // The list is freed when request returns, after perform, so curl can use it for the whole
    // transfer.
    curl_slist* list = nullptr;
    ~Headers() { curl_slist_free_all(list); }
    void add(const QByteArray& line) { list = curl_slist_append(list, line.constData()); }
};

} // namespace

PixApiSettings pixApiSettingsFromIni(const PathIni& ini)
{
    const QString s = u"PIXAPI"_s;
    PixApiSettings p;
    p.baseUrl = trimmedSlash(ini.value(s, u"URL"_s));
    p.tokenUrl = ini.value(s, u"URLToken"_s).trimmed();
    // Without URLToken the token address defaults to the base URL plus "/oauth/token".
    // SenhaCertificado, unlike the other keys, is not trimmed.
    if (p.tokenUrl.isEmpty() && !p.baseUrl.isEmpty())
        p.tokenUrl = p.baseUrl + u"/oauth/token"_s;
    p.clientId = ini.value(s, u"ClientID"_s).trimmed();
    p.clientSecret = ini.value(s, u"ClientSecret"_s).trimmed();
    p.certificate = ini.value(s, u"Certificado"_s).trimmed();
    p.privateKey = ini.value(s, u"ChavePrivada"_s).trimmed();
    p.keyPassword = ini.value(s, u"SenhaCertificado"_s);
    p.caFile = ini.value(s, u"CA"_s).trimmed();
    return p;
}

PixPage parsePixPage(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        malformed(u"JSON inválido: "_s + error.errorString());
    if (!doc.isObject())
        malformed(u"não é um objeto JSON"_s);
    const QJsonObject root = doc.object();
    const QJsonValue list = root.value(u"pix"_s);
    // A missing "pix" gives an empty page, since an undefined value's array is empty.
    if (!list.isArray() && !list.isUndefined())
        malformed(u"\"pix\" não é uma lista"_s);
    PixPage page;
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            malformed(u"item de \"pix\" não é um objeto"_s);
        page.payments.push_back(paymentFrom(item.toObject()));
    }
    const QJsonObject paging = root.value(u"parametros"_s).toObject().value(u"paginacao"_s).toObject();
    // A missing count means 1. A count of 0 passes and ends listReceived after the first page.
    page.pageCount = paging.value(u"quantidadeDePaginas"_s).toInt(1);
    if (page.pageCount < 0 || page.pageCount > kMaxPages)
        malformed(u"quantidadeDePaginas "_s + QString::number(page.pageCount));
    return page;
}

PixApiClient::PixApiClient(PixApiSettings settings)
    : m_settings(std::move(settings))
{
}

PixApiClient::Response PixApiClient::request(const QString& url, const QByteArray* postBody)
{
    // A new handle for every call, so no connection is reused. The byte arrays above live to the
    // end of the function, through perform.
    net::CurlEasy c;
    const QByteArray address = url.toUtf8();
    const QByteArray cert = m_settings.certificate.toUtf8();
    const QByteArray key = m_settings.privateKey.toUtf8();
    const QByteArray password = m_settings.keyPassword.toUtf8();
    const QByteArray ca = m_settings.caFile.toUtf8();
    const QByteArray user = m_settings.clientId.toUtf8();
    const QByteArray secret = m_settings.clientSecret.toUtf8();
    Response r;
    c.set(CURLOPT_URL, address.constData());
    // Credentials and tokens travel only over TLS, and never to a place the bank redirects to.
    c.set(CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are never followed, so credentials stay at the configured host.
    c.set(CURLOPT_FOLLOWLOCATION, 0L);
    c.set(CURLOPT_TIMEOUT_MS, long(m_settings.timeoutMs));
    // The connect time-out is the smaller of the total time-out and 15 s.
    c.set(CURLOPT_CONNECTTIMEOUT_MS, long(qMin(m_settings.timeoutMs, 15000)));
    c.set(CURLOPT_USERAGENT, "ZOVA");
    // PEM files work with OpenSSL. Schannel (Windows) takes the certificate with its key from a
    // PKCS#12 file, which OpenSSL reads as well, or reads any other text as a certificate store
    // path ("CurrentUser\MY\<thumbprint>"), so the type is set only for PKCS#12.
    if (!cert.isEmpty()) {
        c.set(CURLOPT_SSLCERT, cert.constData());
        if (isPkcs12(m_settings.certificate))
            c.set(CURLOPT_SSLCERTTYPE, "P12");
    }
    if (!key.isEmpty())
        c.set(CURLOPT_SSLKEY, key.constData());
    if (!password.isEmpty())
        c.set(CURLOPT_KEYPASSWD, password.constData());
    if (!ca.isEmpty())
        c.set(CURLOPT_CAINFO, ca.constData());
    Headers headers;
    headers.add("Accept: application/json");
    // A body means a token request, authenticated with Basic auth from ClientID and ClientSecret.
    // Without a body, the current bearer token is sent.
    if (postBody) {
        c.set(CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        c.set(CURLOPT_USERNAME, user.constData());
        c.set(CURLOPT_PASSWORD, secret.constData());
        c.set(CURLOPT_POSTFIELDS, postBody->constData());
        c.set(CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    } else {
        headers.add("Authorization: Bearer " + m_token);
    }
    c.set(CURLOPT_HTTPHEADER, headers.list);
    c.set(CURLOPT_WRITEFUNCTION, appendBody);
    c.set(CURLOPT_WRITEDATA, &r.body);
    // Only transport failures throw here. Any HTTP status, including 4xx and 5xx, is returned for
    // the caller to judge.
    if (const CURLcode rc = c.perform(); rc != CURLE_OK) {
        throw PixApiError(u"Não foi possível falar com a API Pix do banco em "_s + QUrl(url).host() + u": "_s
                + c.errorText(rc)
                + u". Confira a seção [PIXAPI] do Path.ini (endereço, certificado e chave do cliente, CA). "
                  u"Nada foi recebido."_s,
            rc);
    }
    curl_easy_getinfo(c.handle(), CURLINFO_RESPONSE_CODE, &r.status);
    return r;
}

void PixApiClient::obtainToken()
{
    const QByteArray form = "grant_type=client_credentials&scope=pix.read";
    const Response r = request(m_settings.tokenUrl, &form);
    // 400, 401 and 403 point to the credentials; any other non-200 status suggests trying again
    // later.
    if (r.status == 400 || r.status == 401 || r.status == 403) {
        throw PixApiError(u"O banco recusou as credenciais da API Pix ("_s + statusText(r.status, r.body)
            + u"). Confira ClientID e ClientSecret na seção [PIXAPI] do Path.ini. Nada foi recebido."_s);
    }
    if (r.status != 200) {
        throw PixApiError(u"O banco não forneceu o acesso à API Pix ("_s + statusText(r.status, r.body)
            + u"). Nada foi recebido; tente novamente mais tarde."_s);
    }
    const QJsonObject o = QJsonDocument::fromJson(r.body).object();
    const QString token = o.value(u"access_token"_s).toString();
    if (token.isEmpty())
        malformed(u"resposta do token sem access_token"_s);
    m_token = token.toUtf8();
    // expires_in defaults to 3600. The expiry is set 30 s early (3570 s from now), so readPage
    // renews the token before the bank would reject it.
    const int seconds = o.value(u"expires_in"_s).toInt(3600);
    m_tokenExpires = QDateTime::currentDateTimeUtc().addSecs(seconds - kTokenMarginSeconds);
    ++m_tokens;
}

QByteArray PixApiClient::readPage(const QDateTime& from, const QDateTime& to, int page)
{
    const QString url = m_settings.baseUrl + u"/v2/pix?inicio="_s + rfc3339(from) + u"&fim="_s + rfc3339(to)
        + u"&paginacao.paginaAtual="_s + QString::number(page) + u"&paginacao.itensPorPagina="_s
        + QString::number(m_pageSize);
    // A token is fetched only when there is none or it is past the stored expiry.
    if (m_token.isEmpty() || QDateTime::currentDateTimeUtc() >= m_tokenExpires)
        obtainToken();
    Response r = request(url, nullptr);
    // Retried once. A second 401 falls through to the "recusou" error below.
    if (r.status == 401) {
        // Expired or revoked before its time: one new token, then the bank's answer stands.
        obtainToken();
        r = request(url, nullptr);
    }
    ++m_pages;
    if (r.status == 200)
        return r.body;
    // A 5xx status suggests trying again later; any other non-200 status is reported as a refusal.
    if (r.status >= 500) {
        throw PixApiError(u"O banco não atendeu a consulta dos PIX recebidos ("_s
            + statusText(r.status, r.body) + u"). Nada foi recebido; tente novamente mais tarde."_s);
    }
    throw PixApiError(u"O banco recusou a consulta dos PIX recebidos ("_s + statusText(r.status, r.body)
        + u"). Nada foi recebido."_s);
}

std::vector<PixPayment> PixApiClient::listReceived(const QDateTime& from, const QDateTime& to)
{
    // An empty or non-https URL is refused before any token request is made.
    if (!m_settings.baseUrl.startsWith(u"https://"_s, Qt::CaseInsensitive)) {
        throw PixApiError(
            u"A seção [PIXAPI] do Path.ini precisa do endereço (URL) da API Pix do banco, começando por https://."_s);
    }
    std::vector<PixPayment> all;
    QSet<QString> seen;
    // Pages are numbered from 0, and the count is replaced by each page's own figure: a reply of 3
    // reads pages 0, 1 and 2.
    int pageCount = 1;
    for (int page = 0; page < pageCount; ++page) {
        const PixPage p = parsePixPage(readPage(from, to, page));
        pageCount = p.pageCount;
        // A PIX arriving while the pages are read can push one into the next page twice.
        for (const PixPayment& payment : p.payments) {
            // The first copy of each endToEndId is kept and later duplicates are dropped,
            // preserving the bank's order.
            if (!seen.contains(payment.endToEndId)) {
                seen.insert(payment.endToEndId);
                all.push_back(payment);
            }
        }
    }
    return all;
}

} // namespace zova
