/*
 * Computes a holder's installment value from the plan, and applies the plan's yearly raise to the
 * stored base value.
 */
#include "booklets/value_rules.h"

using namespace Qt::StringLiterals;

namespace zova {

Money installmentValue(Connection& conn, qint64 holderId, qint64 planId, Money base)
{
    // Selecting from (select 1) left-joined to planos always yields one row, so row 0 exists even
    // for an unknown plan id, and the dependent count does not depend on the plan. For example,
    // base 100 with insurance 10, supplement 5 and two EXTRA dependents gives 120.
    const ResultSet rs
        = conn.query(u"select p.valor_seguro, p.valor_dep_extra, "
                     "(select count(*) from dependentes where id_cliente = ? and grau = 'EXTRA') "
                     "as extras from (select 1) one left join planos p on p.id = ?"_s,
            { holderId, planId });
    Money value = base;
    value += rs.money(0, u"valor_seguro"); // empty reads as zero
    value += rs.money(0, u"valor_dep_extra") * rs.integer(0, u"extras");
    return value;
}

Money ReajustaParcela(Connection& conn, qint64 holderId)
{
    const ResultSet rs = conn.query(u"select c.valorparcela, p.valor_reajuste_anual from clientes c "
                                    "left join planos p on p.id = c.seguro where c.id = ?"_s,
        { holderId });
    // An unknown holder reads as zero, and the update below then matches no row.
    Money base = rs.isEmpty() ? Money() : rs.money(0, u"valorparcela");
    const Money raise = rs.isEmpty() ? Money() : rs.money(0, u"valor_reajuste_anual");
    if (raise > Money())
        base += raise;
    conn.exec(u"update clientes set valorparcela = ? where id = ?"_s, { base, holderId });
    return base;
}

} // namespace zova
