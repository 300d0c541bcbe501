/*
 * Tests PixApiClient against a local PixApiServer built from a list of payments and options. It
 * covers paging, token renewal, error messages shown to the operator, parsing of single pages, and
 * reading the [PIXAPI] section of Path.ini. Each test builds its server first, and the client
 * takes its settings from bank.settings, adjusted per case where needed.
 */
#include "core/path_ini.h"
#include "net/pix_api.h"
#include "support/pix_api_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

// The whole of May in UTC; the June payment in the list lies after kTo.
const QDateTime kFrom(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
const QDateTime kTo(QDate(2024, 5, 31), QTime(23, 59), Qt::UTC);

// Five PIX in May and one in June, a minute apart.
QJsonArray mayPayments()
{
    QJsonArray list;
    for (int i = 1; i <= 5; ++i) {
        // For i = 3 this gives txid "0000010003", valor "43.50" (4350 cents), a time of 12:03 and
        // payer "PAGADOR 3".
        list.append(PixApiServer::payment(u"E%1"_s.arg(i), u"00000100%1"_s.arg(i, 2, 10, QChar(u'0')),
            u"4%1.50"_s.arg(i), QDateTime(QDate(2024, 5, 10), QTime(12, i), Qt::UTC),
            u"PAGADOR %1"_s.arg(i)));
    }
    list.append(PixApiServer::payment(
        u"E-JUNHO"_s, u"0000010099"_s, u"1.00"_s, QDateTime(QDate(2024, 6, 2), QTime(9, 0), Qt::UTC)));
    return list;
}

QStringList ids(const std::vector<PixPayment>& payments)
{
    QStringList out;
    for (const PixPayment& p : payments)
        out << p.endToEndId;
    return out;
}

// Every page is followed, in the bank's order, and each PIX read whole.
TEST(PixApi, FollowsEveryPage)
{
    PixApiServer bank(mayPayments(), { .pageSize = 2 });
    PixApiClient client(bank.settings());
    const std::vector<PixPayment> got = client.listReceived(kFrom, kTo);
    EXPECT_EQ(ids(got), QStringList({ u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s, u"E5"_s }));
    // Five payments at two per page give three pages: 2 + 2 + 1.
    EXPECT_EQ(client.pagesRead(), 3);
    EXPECT_EQ(client.tokensObtained(), 1);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[2].txid, u"0000010003"_s);
    // The text "43.50" becomes exactly 4350 cents.
    EXPECT_EQ(got[2].valor, Money::fromCents(4350));
    EXPECT_EQ(got[2].horario, QDateTime(QDate(2024, 5, 10), QTime(12, 3), Qt::UTC));
    EXPECT_EQ(got[2].pagador, u"PAGADOR 3"_s);
}

// A token the bank stops accepting midway (expired) is replaced and the page asked again.
TEST(PixApi, RenewsAnExpiredToken)
{
    PixApiServer bank(mayPayments(), { .pageSize = 2, .tokenUses = 1 });
    PixApiClient client(bank.settings());
    EXPECT_EQ(client.listReceived(kFrom, kTo).size(), 5u);
    // With three pages and a token allowed one use, the expected count of three tokens means the
    // token was renewed twice along the way.
    EXPECT_EQ(client.tokensObtained(), 3);
}

// What the operator is told when the bank cannot be read; each case fails before anything of
// the listing is handed over.
TEST(PixApi, FailuresSayWhatWentWrong)
{
    struct Case {
        const char* name;
        PixApiServer::Options options;
        bool clientCertificate;
        QString secret;
        QString expected;
    };
    const Case cases[] = {
        { "no client certificate", {}, false, u"segredo"_s,
            u"Não foi possível falar com a API Pix do banco"_s },
        { "bank out of service", { .failStatus = 503 }, true, u"segredo"_s,
            u"O banco não atendeu a consulta dos PIX recebidos (HTTP 503: Servico Indisponivel"_s },
        { "malformed JSON", { .malformed = true }, true, u"segredo"_s,
            u"não pôde ser lida (JSON inválido"_s },
        { "wrong secret", {}, true, u"outro"_s, u"O banco recusou as credenciais da API Pix (HTTP 401"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixApiServer bank(mayPayments(), c.options);
        PixApiSettings settings = bank.settings(c.clientCertificate);
        settings.clientSecret = c.secret;
        PixApiClient client(settings);
        try {
            client.listReceived(kFrom, kTo);
            ADD_FAILURE() << "no error";
        } catch (const PixApiError& e) {
            // Each message must hold the case's own explanation and the notice that nothing was
            // received, and must never echo the client secret.
            EXPECT_TRUE(e.message().contains(c.expected)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"Nada foi recebido"_s)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(u"segredo"_s));
        }
    }
}

// Pages that are JSON but not what the standard describes are refused whole.
TEST(PixApi, RefusesPagesThatAreNotTheStandardOnes)
{
    // The bodies break one rule each: pix not an array, an item not an object, no endToEndId, a
    // comma decimal, a numeric valor, an unreadable time, and an array at the top level.
    const char* bodies[] = {
        R"({"pix": {}})",
        R"({"pix": [1]})",
        R"({"pix": [{"txid": "1", "valor": "1.00", "horario": "2024-05-10T12:00:00Z"}]})",
        R"({"pix": [{"endToEndId": "E1", "valor": "1,00", "horario": "2024-05-10T12:00:00Z"}]})",
        R"({"pix": [{"endToEndId": "E1", "valor": 1.0, "horario": "2024-05-10T12:00:00Z"}]})",
        R"({"pix": [{"endToEndId": "E1", "valor": "1.00", "horario": "ontem"}]})",
        R"([])",
    };
    for (const char* body : bodies)
        EXPECT_THROW(parsePixPage(body), PixApiError) << body;
    const PixPage page
        = parsePixPage(R"({"parametros": {"paginacao": {"quantidadeDePaginas": 4}}, "pix": []})");
    EXPECT_EQ(page.pageCount, 4);
    EXPECT_TRUE(page.payments.empty());
}

TEST(PixApi, ReadsItsSectionOfPathIni)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(u"Path.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PIXAPI]\nURL=https://pix.banco.com.br/api/\nClientID=abc\nClientSecret=def\n"
            "Certificado=/c/cliente.p12\nSenhaCertificado=x\n");
    f.close();
    const PixApiSettings s = pixApiSettingsFromIni(PathIni(f.fileName()));
    // The trailing slash of URL is dropped, and the token URL is derived from the base plus
    // /oauth/token.
    EXPECT_EQ(s.baseUrl, u"https://pix.banco.com.br/api"_s);
    EXPECT_EQ(s.tokenUrl, u"https://pix.banco.com.br/api/oauth/token"_s);
    EXPECT_TRUE(s.isConfigured());
    EXPECT_EQ(s.keyPassword, u"x"_s);
    PixApiSettings plain = s;
    plain.baseUrl = u"http://pix.banco.com.br"_s;
    // The same settings with a plain http base URL are refused with a PixApiError.
    EXPECT_THROW(PixApiClient(plain).listReceived(kFrom, kTo), PixApiError);
}

} // namespace
} // namespace zova::test
