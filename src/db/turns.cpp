#include "db/turns.h"

#include "core/cpf.h"

using namespace Qt::StringLiterals;

namespace zova {

void takeTurn(Connection& conn, const QString& subject)
{
    if (!conn.inTransaction())
        throw std::logic_error("a turn outside a transaction");
    // A real change of the row: a write that changes nothing is not replicated, so no node would
    // see the conflict.
    conn.exec(u"insert into vez (assunto, vezes) values (?, 1) on duplicate key update vezes = vezes + 1"_s,
        { subject });
}

QString holderTurn(qint64 holderId)
{
    return u"titular:"_s + QString::number(holderId);
}

void takeCpfTurn(Connection& conn, const QString& table, const QString& cpf)
{
    if (cpf != kEmptyCpfMask && !cpf.trimmed().isEmpty())
        takeTurn(conn, u"cpf:"_s + table + u':' + cpf.trimmed());
}

} // namespace zova
