#pragma once

#include <QString>

namespace zova {

class PathIni;

// Explicit TLS on the FTP connection ([FTP] TLS): "off" never asks; "try" (the default) encrypts
// when the server offers it and goes on in the clear with an older server that does not, without
// checking the certificate unless a CA file is given; "required" refuses a server without TLS or
// whose certificate does not verify (against the system's authorities or the CA file).
enum class FtpTls { Off, Try, Required };

// How every FTP use connects: taken afresh from Path.ini's "FTP" section each time.
struct FtpSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = true;
    int connectTimeoutMs = 5000;
    int receiveBufferSize = 8192;
    FtpTls tls = FtpTls::Try;
    QString caFile; // [FTP] CertificadoCA: the authority that signed the server's certificate
};

// Host, Porta, Username, Password, Passive ("0" = passive, any other whole number = active), TLS
// ("try", "required" or "off"; empty = "try") and CertificadoCA. A missing or malformed Porta or
// Passive, or another TLS word, raises ConfigError.
FtpSettings ftpSettingsFromIni(const PathIni& ini);

} // namespace zova
