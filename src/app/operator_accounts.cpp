/*
 * Reads and writes the operator and parameter tables. Each operator change opens a Transaction,
 * writes the row and then the activity-log entry through the session, and commits only after both.
 * The parameter functions take only the connection and open no transaction. Because `parametros`
 * has no key, they address its row by its values, using the null-safe <=> comparison.
 */
#include "app/operator_accounts.h"

#include "db/connection.h"
#include "db/transaction.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {
SqlValue orNull(const std::optional<qint64>& v)
{
    // An empty optional is bound as SQL NULL, so a missing day count is stored and matched as
    // NULL, not as 0.
    return v ? SqlValue(*v) : SqlValue(nullptr);
}
} // namespace

ResultSet loadOperators(Connection& db)
{
    return db.query(u"select * from operador order by Nome asc"_s);
}

bool loginExists(Connection& db, const QString& login)
{
    // The login is trimmed here as it is on insertion, so " abc " finds a stored "abc".
    return !db.query(u"select LoginAcesso from operador where LoginAcesso = ?"_s, { login.trimmed() })
                .isEmpty();
}

bool hasOperators(Connection& db)
{
    // `limit 1` is enough, because only whether any row exists matters.
    return !db.query(u"select 1 from operador limit 1"_s).isEmpty();
}

bool insertFirstOperator(Session& session, const QString& nome, const QString& senha, const QString& login)
{
    Connection& db = session.db();
    Transaction tx(db);
    // Two workstations registering at once: the second one waits here and then finds the first's.
    db.lockUntilTransactionEnd(u"primeiro_usuario."_s + db.params().database);
    if (hasOperators(db))
        return false;
    // The insert lists no columns, so the values must follow the table's column order: name,
    // password, login, registration date.
    db.exec(u"insert into operador values (?, ?, ?, ?)"_s,
        { nome.trimmed(), senha.trimmed(), login.trimmed(), session.clock().today() });
    session.writeLog(u"CADASTROU USUÁRIO "_s + nome.trimmed());
    tx.commit();
    return true;
}

void insertOperator(Session& session, const QString& nome, const QString& senha, const QString& login)
{
    Connection& db = session.db();
    Transaction tx(db);
    db.exec(u"insert into operador values (?, ?, ?, ?)"_s,
        { nome.trimmed(), senha.trimmed(), login.trimmed(), session.clock().today() });
    session.writeLog(u"CADASTROU USUÁRIO "_s + nome.trimmed());
    tx.commit();
}

void deleteOperator(Session& session, const QString& nome)
{
    Connection& db = session.db();
    Transaction tx(db);
    // The name is matched exactly as given, untrimmed, unlike on insertion.
    db.exec(u"delete from operador where Nome = ?"_s, { nome });
    session.writeLog(u"EXCLUIU USUÁRIO "_s + nome);
    tx.commit();
}

void changeOperatorPassword(Session& session, const QString& nome, const QString& senha)
{
    Connection& db = session.db();
    Transaction tx(db);
    // The new password is stored as given, untrimmed, unlike in insertOperator.
    db.exec(u"update operador set SenhaAcesso = ? where Nome = ?"_s, { senha, nome });
    session.writeLog(u"ALTEROU SENHA USUÁRIO "_s + nome);
    tx.commit();
}

ResultSet loadParameters(Connection& db)
{
    return db.query(u"select InativarDias, CarenciaDias from parametros"_s);
}

void insertParameters(Connection& db, const ParameterRow& row)
{
    db.exec(u"insert into parametros (InativarDias, CarenciaDias) values (?, ?)"_s,
        { orNull(row.inativarDias), orNull(row.carenciaDias) });
}

bool updateParameters(Connection& db, const ParameterRow& before, const ParameterRow& after)
{
    // The table has no key: the row is the one holding the old values.
    if (db.exec(u"update parametros set InativarDias = ?, CarenciaDias = ? where InativarDias <=> ? and "
                "CarenciaDias <=> ? limit 1"_s,
            { orNull(after.inativarDias), orNull(after.carenciaDias), orNull(before.inativarDias),
                orNull(before.carenciaDias) })
        > 0)
        return true;
    // Nothing changed: either the row already held the new values, or no row held the old ones.
    return db.query(u"select count(*) from parametros where InativarDias <=> ? and CarenciaDias <=> ?"_s,
                 { orNull(after.inativarDias), orNull(after.carenciaDias) })
               .integer(0, 0)
        > 0;
}

void deleteParameters(Connection& db, const ParameterRow& row)
{
    // Removes at most one row, even if several hold the same values.
    db.exec(u"delete from parametros where InativarDias <=> ? and CarenciaDias <=> ? limit 1"_s,
        { orNull(row.inativarDias), orNull(row.carenciaDias) });
}

} // namespace zova
