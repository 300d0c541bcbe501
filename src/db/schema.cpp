#include "db/schema.h"

#include "db/connection.h"

using namespace Qt::StringLiterals;

namespace zova {

QStringList schemaStatements()
{
    QStringList statements;
    QString current;
    const QStringList lines = QString::fromUtf8(schemaSql()).split(u'\n');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    return statements;
}

void applySchema(Connection& conn)
{
    for (const QString& statement : schemaStatements())
        conn.exec(statement);
}

void upgradeSchema(Connection& conn)
{
    // `log`.`acao` was VARCHAR(500): a long history note or external receipt lost its entry.
    const ResultSet acao = conn.query(u"select data_type from information_schema.columns where table_schema "
                                      u"= database() and table_name = 'log' and column_name = 'acao'"_s);
    if (!acao.isEmpty() && acao.text(0, 0).compare(u"varchar"_s, Qt::CaseInsensitive) == 0)
        conn.exec(u"alter table log modify acao MEDIUMTEXT NULL"_s);
}

} // namespace zova
