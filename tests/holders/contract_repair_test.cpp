/*
 * Runs fillMissingContracts over five holders whose contract dates are all 15 March 2024 and
 * checks the counts, the progress calls, the failure report and the stored numbers. A missing or
 * blank number becomes year/month/five-digit id, such as "2024/03/00057" for holder 57. An
 * existing number is left as it is. A holder without a contract date is skipped and reported
 * through the failure callback.
 */
#include "holder_fixture.h"
#include "holders/contract_repair.h"

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

using ContractRepairTest = HolderTest;

TEST_F(ContractRepairTest, NumbersHoldersWithoutContractAndReportsThoseWithoutDate)
{
    for (qint64 id : { 57, 58, 59, 60, 61 })
        insertHolder({ .id = id, .datacontrato = QDate(2024, 3, 15) });
    conn().exec(u"update clientes set contrato = null where id in (57, 60, 61)"_s);
    // Whitespace alone counts as missing, and an inactive status does not exempt the holder, so
    // holder 58 still gets "2024/03/00058".
    conn().exec(u"update clientes set contrato = '  ', status = 'INATIVO' where id = 58"_s);
    conn().exec(u"update clientes set contrato = '2020/01/00059' where id = 59"_s);
    // Holder 60 is both without a number and without a date, so it is counted as skipped rather
    // than fixed.
    conn().exec(u"update clientes set datacontrato = null where id = 60"_s);

    std::vector<std::pair<qint64, QString>> failures;
    int lastDone = 0;
    // The progress lambda leaves lastDone at done only when done is exactly one past the previous
    // call and total is 5; any skipped, repeated or out-of-order call sets it to -100, and no
    // later call can recover from that.
    const ContractRepairResult r = fillMissingContracts(
        conn(), [&](int done, int total) { lastDone = done == lastDone + 1 && total == 5 ? done : -100; },
        [&](qint64 id, const QString& reason) { failures.emplace_back(id, reason); });

    EXPECT_EQ(r.total, 5);
    // The three fixed holders are 57, 58 and 61; holder 59 already has a number and is counted in
    // neither fixed nor skipped.
    EXPECT_EQ(r.fixed, 3);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(lastDone, 5); // once per holder, in order
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, 60);
    EXPECT_EQ(failures[0].second, u"Titular 60 sem data de contrato"_s);
    const ResultSet rs = conn().query(u"select coalesce(contrato, 'NULL') from clientes order by id"_s);
    QStringList got;
    for (int row = 0; row < rs.rowCount(); ++row)
        got << rs.text(row, 0);
    EXPECT_EQ(got,
        QStringList(
            { u"2024/03/00057"_s, u"2024/03/00058"_s, u"2020/01/00059"_s, u"NULL"_s, u"2024/03/00061"_s }));
}

} // namespace
