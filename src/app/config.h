#pragma once

#include "core/path_ini.h"
#include "db/connection.h"

#include <QString>

namespace zova {

// The database connection from the [Conexao] section: HostName, Database, User_Name, Password,
// and the optional Port and Socket for servers not on the default port; TLS (0 or 1, default 0),
// CertificadoCA and VerificarServidor (0 or 1, default 1) for an encrypted connection.
ConnectionParams connectionParams(const PathIni& ini);

// The IP-echo page of VerificaInternet: [Internet] PaginaIP, or a public default.
QString ipEchoUrl(const PathIni& ini);

} // namespace zova
