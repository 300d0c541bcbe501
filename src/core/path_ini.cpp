/*
 * Reads Path.ini into lowercase sections and keys and answers lookups from it. Every lookup
 * reopens and reparses the file through readAll. An edit to the file is therefore seen at the next
 * call, and a file that cannot be opened reads as empty in every section.
 */
#include "core/path_ini.h"

#include <QFile>
#include <QStringDecoder>
#include <ini.h>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Windows-1252, the ANSI code page of Brazilian Windows: Latin-1 but for 0x80-0x9F, where it
// has the typographic quotes and dashes, the ellipsis and the euro sign (five bytes stay unused).
QString fromWindows1252(const QByteArray& bytes)
{
    static constexpr char16_t k80to9f[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
        0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(k80to9f[c.unicode() - 0x80]);
    }
    return text;
}

// Windows editors save Path.ini in the ANSI code page; accept that as well as UTF-8.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder is stateless: any byte sequence that is not valid UTF-8 sends the whole file to
    // the Windows-1252 reading instead.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

int handler(void* user, const char* section, const char* name, const char* value)
{
    auto& all = *static_cast<std::map<QString, PathIni::Section>*>(user);
    // Lowercasing both names here and in value makes lookups case-insensitive.
    auto& sec = all[QString::fromUtf8(section).toLower()];
    // try_emplace keeps the first value when a key repeats within a section.
    sec.try_emplace(QString::fromUtf8(name).toLower(), QString::fromUtf8(value));
    // A nonzero return tells the parser to go on.
    return 1;
}
} // namespace

PathIni::PathIni(QString filePath)
    : m_filePath(std::move(filePath))
{
}

bool PathIni::exists() const
{
    return QFile::exists(m_filePath);
}

std::map<QString, PathIni::Section> PathIni::readAll() const
{
    std::map<QString, Section> all;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return all;
    // Decoded to text first, then back to UTF-8, so the parser always gets UTF-8 whatever encoding
    // the file was saved in.
    const QByteArray utf8 = decode(file.readAll()).toUtf8();
    ini_parse_string(utf8.constData(), handler, &all);
    return all;
}

QString PathIni::value(const QString& section, const QString& key) const
{
    const auto all = readAll();
    const auto sec = all.find(section.toLower());
    if (sec == all.end())
        return {};
    const auto it = sec->second.find(key.toLower());
    return it == sec->second.end() ? QString() : it->second;
}

int PathIni::intValue(const QString& section, const QString& key) const
{
    const QString text = value(section, key).trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok) {
        // An absent or blank key and a non-numeric value get different messages.
        throw ConfigError(text.isEmpty()
                ? u"Path.ini: a chave \"%1\" da seção [%2] está ausente; informe um número inteiro."_s.arg(
                    key, section)
                : u"Path.ini: a chave \"%1\" da seção [%2] deve ser um número inteiro (valor lido: \"%3\")."_s
                      .arg(key, section, text));
    }
    return n;
}

int PathIni::intValue(const QString& section, const QString& key, int fallback) const
{
    // The fallback covers only a blank value; text that is not an integer still throws.
    if (value(section, key).trimmed().isEmpty())
        return fallback;
    return intValue(section, key);
}

QString PathIni::LeIni(const QString& selector) const
{
    if (selector == u"FANTASIA"_s)
        return value(u"Empresa"_s, u"Fantasia"_s);
    if (selector == u"SUBTITULO"_s)
        return value(u"Empresa"_s, u"Subtitulo"_s);
    // Any other selector gives an empty string.
    return {};
}

} // namespace zova
