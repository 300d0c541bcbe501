/*
 * Builds the fixture the window runs share: a database session with a throwaway Path.ini in a
 * temporary folder, a clock fixed at ten o'clock on the given day, dialogs that record boxes and
 * answer yes, and an opener that never runs a window modally. It also holds the test for raw SQL
 * complaints and the fixed list of hostile values.
 */
#include "window_harness.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace zova::reliability {

namespace {

// The ini is written inside the temporary folder. A failed open is ignored and the path is still
// returned. This runs from ini's initializer, so it relies on dir being declared before ini in
// HarnessSession.
QString writeIni(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"Path.ini"_s);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Empresa]\nFantasia=FUNERARIA\n");
    return path;
}

} // namespace

HarnessSession::HarnessSession(const ConnectionParams& params, const QDate& today)
    : ini(writeIni(dir))
    , clock(QDateTime(today, QTime(10, 0)))
    , session(conn, ini, clock, dialogs, opener)
{
    conn.open(params);
    session.setOperatorLabel(u"ADMINISTRADOR"_s);
}

// This is a case-sensitive substring test against any marker. For example, "Unknown column 'x' in
// 'field list'" counts as raw.
bool isRawSqlError(const QString& text)
{
    static const QStringList markers { u"SQL syntax"_s, u"You have an error"_s, u"Unknown column"_s,
        u"Incorrect string value"_s, u"Data too long"_s, u"Truncated incorrect"_s, u"Incorrect integer"_s,
        u"doesn't exist"_s, u"near '"_s };
    for (const QString& m : markers) {
        if (text.contains(m))
            return true;
    }
    return false;
}

const QStringList& hostileValues()
{
    // The list is built once, on the first call, by the lambda.
    static const QStringList values = [] {
        // The list includes quotes, backslashes, LIKE wildcards, an embedded NUL, a
        // 10,000-character run, emoji, right-to-left scripts and SQL-injection shapes.
        QStringList v { u"D'ÁVILA \"O\" `X`"_s, u"C:\\\\PASTA\\\\"_s, u"100% _A_"_s,
            QString(u"ANTES"_s + QChar(0) + u"DEPOIS"_s), QString(10000, u'A'),
            QString::fromUtf8("INV\xC3\x28\xA0\xA1\xFFLIDO"), u"VELÓRIO 🙏🕊️ 𝔸"_s, u"שלום مرحبا"_s,
            u"'; drop table clientes; --"_s, u"\\'); delete from caixa; #"_s };
        return v;
    }();
    return values;
}

} // namespace zova::reliability
