/*
 * Reads every holder's id, contract number and contract date in id order and, for each one whose
 * number is blank, writes the number that contractNumber builds from its date and id. A holder
 * without a valid date, or whose update raises DbError, is counted as skipped and handed to the
 * failure callback, and progress is reported after every row, skipped or not.
 */
#include "holders/contract_repair.h"

#include "holders/holder_operations.h"

using namespace Qt::StringLiterals;

namespace zova {

ContractRepairResult fillMissingContracts(
    Connection& conn, const std::function<void(int, int)>& progress, const ContractRepairFailure& failure)
{
    const ResultSet rows = conn.query(u"select id, contrato, datacontrato from clientes order by id"_s);
    ContractRepairResult result;
    result.total = rows.rowCount();
    auto skip = [&](qint64 id, const QString& reason) {
        ++result.skipped;
        if (failure)
            failure(id, reason);
    };
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 id = rows.integer(r, 0);
        const QDate date = rows.date(r, 2);
        // A number made only of blanks counts as missing, the same test the update's trim applies.
        if (!rows.text(r, 1).trimmed().isEmpty()) {
            // already numbered
        } else if (!date.isValid()) {
            skip(id, u"Titular "_s + QString::number(id) + u" sem data de contrato"_s);
        } else {
            try {
                // A number written meanwhile at another workstation is kept.
                conn.exec(u"update clientes set contrato = ? where id = ? and "
                          "(contrato is null or trim(contrato) = '')"_s,
                    { contractNumber(date, id), id });
                ++result.fixed;
            } catch (const DbError& e) {
                skip(id, e.message());
            }
        }
        if (progress)
            progress(r + 1, result.total);
    }
    return result;
}

} // namespace zova
