#include "receipts/barcode_lookup.h"

#include "core/barcode.h"

using namespace Qt::StringLiterals;

namespace zova {

ResultSet findScannedInstallment(Connection& conn, const QString& scanned)
{
    const QString code = scanned.trimmed();
    const std::optional<InstallmentCode> c = parseInstallmentBarcode(code);
    if (!c)
        return {};
    // The holder part of a code never changes, so every query keeps to that holder's rows.
    const QString open = u"select clientes.id, clientes.titular, clientes.endereco, clientes.cidade, "
                         u"clientes.uf, clientes.numero, clientes.bairro, boleto.vencimento_parcela_boleto, "
                         u"boleto.status_parcela_boleto, boleto.valor_parcela_boleto, boleto.parcela_boleto "
                         u"from clientes, boleto where boleto.id_cliente = clientes.id "
                         u"and ucase(clientes.status) = 'ATIVO' and boleto.status_parcela_boleto <> 'PAGO' "
                         u"and clientes.id = ? "_s;
    ResultSet rows = conn.query(
        QString(open + u"and boleto.barcode = ? order by boleto.parcela_boleto"_s), { c->holderId, code });
    if (!rows.isEmpty())
        return rows;
    const bool stored
        = !conn.query(u"select parcela_boleto from boleto where id_cliente = ? and barcode = ? limit 1"_s,
                   { c->holderId, code })
               .isEmpty();
    if (stored)
        return rows; // its installment is paid or its holder inactive
    // Installments stored without a code are known by their number; one that stores another code
    // belongs to another stub.
    return conn.query(
        QString(open
            + u"and boleto.parcela_boleto = ? and (boleto.barcode is null or trim(boleto.barcode) = '')"_s),
        { c->holderId, c->installment });
}

} // namespace zova
