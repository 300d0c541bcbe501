/*
 * Runs the read-only queries for a holder's printed documents, each filtered by the holder's id
 * and returned as a ResultSet.
 */
#include "holders/holder_document_rows.h"

using namespace Qt::StringLiterals;

namespace zova {

ResultSet loadRegistrationSheet(Connection& db, qint64 holderId)
{
    // The dependent columns that share a name with the holder's are aliased (nascdep, rgdep,
    // cpfdep) so that both can be read by name. Rows follow dependentes.id.
    return db.query(
        u"select clientes.id, clientes.contrato, clientes.utilizou, clientes.titular, "
        "clientes.cobrador, clientes.nascimento, clientes.rg, clientes.cpf, clientes.estadocivil, "
        "clientes.endereco, clientes.numero, clientes.telefone, clientes.uf, clientes.celular, "
        "clientes.bairro, clientes.cidade, clientes.cep, clientes.plano, clientes.pagamento, "
        "clientes.datacontrato, clientes.vencimento, clientes.valorparcela, dependentes.nome, "
        "dependentes.sexo, dependentes.grau, dependentes.nascimento as nascdep, "
        "dependentes.rg as rgdep, dependentes.cpf as cpfdep, dependentes.status, "
        "dependentes.falecimento from clientes left join dependentes on "
        "(clientes.id = dependentes.id_cliente) where clientes.id = ? order by dependentes.id"_s,
        { holderId });
}

ResultSet loadHolderHistory(Connection& db, qint64 holderId)
{
    // Ordered by the note's own id, which counts within the holder, so notes come in the order
    // they were numbered.
    return db.query(u"select historico.id, historico.historico, historico.data from historico "
                    "where historico.id_cliente = ? order by historico.id asc"_s,
        { holderId });
}

ResultSet loadEnvelopeHolder(Connection& db, qint64 holderId)
{
    // The filter is on the key, so distinct leaves at most one row.
    return db.query(u"select distinct clientes.id, clientes.contrato, clientes.titular, clientes.endereco, "
                    "clientes.numero, clientes.cidade, clientes.bairro, clientes.uf, clientes.carne, "
                    "clientes.cep, clientes.cobrador from clientes where clientes.id = ?"_s,
        { holderId });
}

} // namespace zova
