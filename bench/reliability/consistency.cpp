#include "consistency.h"

#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::reliability {

QStringList invariantStatements(const QString& checksFile)
{
    QFile file(checksFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + checksFile.toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype begin = text.indexOf(u"\n-- Invariants"_s);
    const qsizetype end = text.indexOf(u"\n-- Figures worth a look"_s);
    if (begin < 0 || end < begin)
        throw std::runtime_error("no invariant section in " + checksFile.toStdString());
    QStringList statements;
    QString current;
    for (const QString& line : text.mid(begin, end - begin).split(u'\n')) {
        if (line.trimmed().startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    return statements;
}

std::vector<CheckOutcome> runInvariantChecks(Connection& conn)
{
    static const QStringList statements = invariantStatements(QStringLiteral(ZOVA_CHECKS_SQL));
    std::vector<CheckOutcome> out;
    for (const QString& sql : statements) {
        const ResultSet rs = conn.query(sql);
        if (rs.columnCount() < 2 || rs.isEmpty())
            continue; // a SET
        out.push_back({ rs.text(0, 0), rs.isNull(0, 1) ? 0 : rs.integer(0, 1) });
    }
    return out;
}

} // namespace zova::reliability
