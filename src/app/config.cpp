/*
 * Reads the database connection and the IP-echo page from Path.ini. Every field comes from the
 * ini's own section, with defaults when a key is absent.
 */
#include "app/config.h"

#include "net/http_client.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zova {

ConnectionParams connectionParams(const PathIni& ini)
{
    ConnectionParams p;
    p.host = ini.value(u"Conexao"_s, u"HostName"_s).trimmed();
    p.database = ini.value(u"Conexao"_s, u"Database"_s).trimmed();
    p.user = ini.value(u"Conexao"_s, u"User_Name"_s).trimmed();
    // The password is the only text field that is not trimmed, so spaces at its ends are kept.
    p.password = ini.value(u"Conexao"_s, u"Password"_s);
    p.port = static_cast<unsigned>(ini.intValue(u"Conexao"_s, u"Port"_s, 0));
    p.socket = ini.value(u"Conexao"_s, u"Socket"_s).trimmed();
    // Any nonzero value turns a flag on. TLS defaults to off and server verification to on, and an
    // absent port gives 0.
    p.tls = ini.intValue(u"Conexao"_s, u"TLS"_s, 0) != 0;
    p.tlsCaFile = ini.value(u"Conexao"_s, u"CertificadoCA"_s).trimmed();
    p.tlsVerifyServer = ini.intValue(u"Conexao"_s, u"VerificarServidor"_s, 1) != 0;
    return p;
}

QString ipEchoUrl(const PathIni& ini)
{
    const QString url = ini.value(u"Internet"_s, u"PaginaIP"_s).trimmed();
    // A blank or whitespace-only PaginaIP falls back to kDefaultIpEchoUrl.
    return url.isEmpty() ? kDefaultIpEchoUrl.toString() : url;
}

} // namespace zova
