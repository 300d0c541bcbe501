/*
 * Holds the queries behind the two holder searches and the list of dependent names. Each one goes
 * through Connection::query, with every "?" bound in order from the value list. The name search
 * turns the typed text into a LIKE pattern. The dependent lookups keep only holders whose status
 * is ATIVO and join dependents to holders through id_cliente.
 */
#include "holders/holder_searches.h"

using namespace Qt::StringLiterals;

namespace zova {

// The text is wrapped in "%" and a backslash is put before each "\" and "_"; "%" is copied as
// typed. For example, "ANA_B" becomes "%ANA\_B%". The reserve is only a starting size, and the
// string grows when escapes are added.
QString nameSearchPattern(const QString& typed)
{
    QString out;
    out.reserve(typed.size() + 2);
    out += u'%';
    for (QChar c : typed) {
        if (c == u'\\' || c == u'_')
            out += u'\\';
        out += c;
    }
    out += u'%';
    return out;
}

ResultSet searchHoldersByName(Connection& db, const QString& typed)
{
    return db.query(u"select distinct clientes.id, clientes.titular, clientes.cidade, clientes.vencimento, "
                    "clientes.cobrador, clientes.status from clientes where titular like ? "
                    "order by clientes.titular asc"_s,
        { nameSearchPattern(typed) });
}

QStringList activeDependentNames(Connection& db)
{
    const ResultSet rs = db.query(u"select distinct dependentes.nome as dep from clientes, dependentes "
                                  "where clientes.status = ? and dependentes.id_cliente = clientes.id "
                                  "order by dependentes.nome asc"_s,
        { u"ATIVO"_s });
    QStringList names;
    // Each trimmed name is compared only with the last one kept. This relies on the query's
    // ordering by name to bring equal names next to each other, such as "ANA" and "ANA " after
    // trimming.
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString name = rs.text(r, 0).trimmed();
        if (!name.isEmpty() && (names.isEmpty() || names.last() != name))
            names << name;
    }
    return names;
}

ResultSet searchHoldersByDependent(Connection& db, const QString& name)
{
    return db.query(u"select distinct clientes.id, clientes.titular, clientes.cidade, clientes.vencimento, "
                    "clientes.cobrador from clientes, dependentes where clientes.status = ? "
                    "and dependentes.id_cliente = clientes.id and trim(dependentes.nome) = ? "
                    "order by clientes.titular asc"_s,
        { u"ATIVO"_s, name.trimmed() });
}

} // namespace zova
