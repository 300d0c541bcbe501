/*
 * Reads the [FTP] section of Path.ini into FtpSettings. The port and the TLS word are checked, and
 * a ConfigError quotes the value read; the timeout and buffer size keep their defaults.
 */
#include "net/ftp_settings.h"

#include "core/path_ini.h"

using namespace Qt::StringLiterals;

namespace zova {

FtpSettings ftpSettingsFromIni(const PathIni& ini)
{
    const QString section = u"FTP"_s;
    FtpSettings s;
    s.host = ini.value(section, u"Host"_s).trimmed();
    s.port = ini.intValue(section, u"Porta"_s);
    // Port values 0 and 65536 are both rejected; the message shows the number as read.
    if (s.port < 1 || s.port > 65535) {
        throw ConfigError(
            u"Path.ini: a chave \"Porta\" da seção [FTP] deve estar entre 1 e 65535 (valor lido: \"%1\")."_s
                .arg(s.port));
    }
    s.user = ini.value(section, u"Username"_s);
    s.password = ini.value(section, u"Password"_s);
    // The sense is inverted: 0 selects passive mode, and any other number selects active mode.
    s.passive = ini.intValue(section, u"Passive"_s) == 0;
    // Trimmed and lowercased, so "Required" is accepted; the error message quotes the raw value.
    const QString tls = ini.value(section, u"TLS"_s).trimmed().toLower();
    if (tls.isEmpty() || tls == u"try"_s)
        s.tls = FtpTls::Try;
    else if (tls == u"required"_s)
        s.tls = FtpTls::Required;
    else if (tls == u"off"_s)
        s.tls = FtpTls::Off;
    else
        throw ConfigError(
            u"Path.ini: a chave \"TLS\" da seção [FTP] deve ser try, required ou off (valor lido: \"%1\")."_s
                .arg(ini.value(section, u"TLS"_s)));
    s.caFile = ini.value(section, u"CertificadoCA"_s).trimmed();
    return s;
}

} // namespace zova
