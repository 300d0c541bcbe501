/*
 * Tests of the maintenance operations on a holder's current booklet, run against rows built by
 * `MaintenanceTest`: renumbering the installments together with their cash-book entries, changing
 * the values of unpaid installments, the amount text used in log lines, and batch filling of
 * missing barcodes. Updates are made to fail by a database trigger, which checks that a failure
 * leaves both tables untouched and no transaction open.
 */
#include "booklets/barcode_repair.h"
#include "booklets/installment_maintenance.h"
#include "maintenance_fixture.h"

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class InstallmentMaintenanceTest : public MaintenanceTest {
protected:
    // Updates of `table` fail with "falha simulada" while the returned guard lives.
    FailingInserts failUpdates(const QString& table)
    {
        // The trigger name depends only on the table, so only one such trigger can exist per table
        // at a time.
        const QString name = u"falha_upd_"_s + table;
        conn().exec(u"create trigger "_s + name + u" before update on "_s + table
            + u" for each row signal sqlstate '45000' set message_text = 'falha simulada'"_s);
        return { conn(), name };
    }

    // Ordered by due date rather than by number, so the list still lines up with the same
    // installments after a renumbering.
    QStringList barcodes(qint64 holderId)
    {
        return column(u"select barcode from boleto where id_cliente = "_s + QString::number(holderId)
            + u" order by vencimento_parcela_boleto"_s);
    }
};

const QDate kDue(2024, 1, 10);

// The overlapping cases (1..12 → 2..13, 13..24 → 10..21) share numbers between the old and new
// ranges. Every installment must still end up with exactly its own new number, and the count
// returned is the number of installments renumbered.
TEST_F(InstallmentMaintenanceTest, RenumberingGivesEveryInstallmentItsOwnNumberWithItsCashEntries)
{
    struct Case {
        int first;
        int count;
        int from;
    };
    // Apart, overlapping upwards, overlapping downwards, unchanged.
    for (const Case c : { Case { 13, 12, 1 }, Case { 1, 12, 2 }, Case { 13, 12, 10 }, Case { 5, 4, 5 } }) {
        SCOPED_TRACE(QString(u"%1 from %2"_s.arg(c.first).arg(c.from)).toStdString());
        db().clear();
        holder(57);
        holder(58, u"OUTRO TITULAR"_s);
        booklet(57, c.first, c.count, kDue, 3);
        booklet(58, c.first, 2, kDue);
        for (int k = 0; k < 3; ++k)
            cash(10 + k, 57, c.first + k, kDue.addMonths(k)); // paid installments of this booklet
        // An earlier booklet's entries, one carrying an old number, and another holder's entry.
        cash(1, 57, c.first, QDate(2022, 1, 10));
        cash(2, 57, c.first + 1, QDate(2023, 2, 10));
        cash(3, 58, c.first, kDue);
        const QStringList oldBarcodes = barcodes(57);

        EXPECT_EQ(renumberInstallments(conn(), 57, c.from), c.count);

        EXPECT_EQ(installments(57), expectedPairs(c.from, c.count, kDue));
        EXPECT_EQ(cashEntries(57),
            QStringList({ QString::number(c.first) + u":2022-01-10"_s,
                QString::number(c.first + 1) + u":2023-02-10"_s })
                + expectedPairs(c.from, 3, kDue));
        EXPECT_EQ(installments(58), expectedPairs(c.first, 2, kDue));
        EXPECT_EQ(cashEntries(58), expectedPairs(c.first, 1, kDue));
        EXPECT_EQ(barcodes(57), oldBarcodes); // old stubs keep reaching their installments
    }
}

// A failure in either table is reported with the step that failed and the trigger's message. When
// the cash-book update fails, the booklet's already-changed numbers must also be back as they
// were.
TEST_F(InstallmentMaintenanceTest, AFailedRenumberingLeavesBookletAndCashBookAsTheyWere)
{
    for (const auto& [table, step] : { std::pair { u"boleto"_s, RenumberError::Step::Booklet },
             std::pair { u"caixa"_s, RenumberError::Step::CashBook } }) {
        SCOPED_TRACE(table.toStdString());
        db().clear();
        holder(57);
        booklet(57, 13, 12, kDue, 2);
        cash(1, 57, 13, kDue);
        cash(2, 57, 14, kDue.addMonths(1));
        const auto guard = failUpdates(table);
        try {
            renumberInstallments(conn(), 57, 1);
            ADD_FAILURE() << "no error";
        } catch (const RenumberError& e) {
            EXPECT_EQ(e.step(), step);
            EXPECT_EQ(e.message(), u"falha simulada"_s);
        }
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(installments(57), expectedPairs(13, 12, kDue));
        EXPECT_EQ(cashEntries(57), expectedPairs(13, 2, kDue));
    }
}

TEST_F(InstallmentMaintenanceTest, NewValuesNeverReachAPaidInstallment)
{
    holder(57);
    booklet(57, 1, 4, kDue, 2); // 1 and 2 paid
    const Money value = Money::fromCents(4250);
    auto values = [this] {
        return column(
            u"select valor_parcela_boleto from boleto where id_cliente = 57 order by parcela_boleto"_s);
    };

    // Only installments 3 and 4 are unpaid, so 2 rows change and the paid ones keep 35.00.
    EXPECT_EQ(changeUnpaidInstallmentValues(conn(), 57, value), 2u);
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"42.50"_s, u"42.50"_s }));

    EXPECT_EQ(changeInstallmentValue(conn(), 57, 2, Money::fromReais(50)), ChangeValueOutcome::AlreadyPaid);
    EXPECT_EQ(changeInstallmentValue(conn(), 57, 3, Money::fromReais(50)), ChangeValueOutcome::Changed);
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"50.00"_s, u"42.50"_s }));

    // A paid and an unpaid installment sharing a number (older data): only the unpaid one changes.
    booklet(57, 4, 1, QDate(2025, 1, 10), 1);
    EXPECT_EQ(changeInstallmentValue(conn(), 57, 4, Money::fromReais(60)), ChangeValueOutcome::Changed);
    EXPECT_EQ(column(u"select concat(status_parcela_boleto, ' ', valor_parcela_boleto) from boleto where "
                     "id_cliente = 57 and parcela_boleto = 4 order by vencimento_parcela_boleto"_s),
        QStringList({ u"PENDENTE 60.00"_s, u"PAGO 35.00"_s }));
    EXPECT_FALSE(conn().inTransaction());
}

TEST(InstallmentMaintenanceTexts, LogAmountHasADecimalCommaAndNoTrailingZeros)
{
    // Cents become a decimal comma with trailing zeros dropped: 3750 → "37,5", 4000 → "40", 5 →
    // "0,05".
    const std::pair<qint64, const char16_t*> cases[]
        = { { 3750, u"37,5" }, { 4000, u"40" }, { 123456, u"1234,56" }, { 5, u"0,05" }, { 0, u"0" } };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(logAmountText(Money::fromCents(cents)), QString::fromUtf16(text)) << cents;
}

// Missing means null or empty, and only active holders count. Holder 1 has two missing, holder 2
// two empty, and 1234567 one, giving 5. Inactive holder 3 and the barcode set to 9999999999 are
// left alone.
TEST_F(InstallmentMaintenanceTest, BarcodeRepairFillsEmptyBarcodesOfActiveHoldersInBatches)
{
    holder(1);
    holder(2);
    holder(3, u"INATIVO DA SILVA"_s, u"INATIVO"_s);
    holder(1234567);
    booklet(1, 1, 3);
    booklet(2, 13, 2);
    booklet(3, 1, 2);
    booklet(1234567, 5, 1);
    conn().exec(u"update boleto set barcode = null where id_cliente in (1, 3, 1234567)"_s);
    conn().exec(u"update boleto set barcode = '' where id_cliente = 2"_s);
    conn().exec(u"update boleto set barcode = '9999999999' where id_cliente = 1 and parcela_boleto = 2"_s);

    EXPECT_EQ(countMissingBarcodes(conn()), 5);
    std::vector<std::pair<int, int>> steps;
    // A batch size of 2 over 5 rows reports progress after each batch: 2, 4, then the last partial
    // batch at 5.
    EXPECT_EQ(fillMissingBarcodes(
                  conn(), [&](int done, int total) { steps.emplace_back(done, total); }, 2),
        5);

    EXPECT_EQ(column(u"select concat(id_cliente, '-', parcela_boleto, '=', coalesce(barcode, 'NULL')) from "
                     "boleto order by id_cliente, parcela_boleto"_s),
        QStringList({ u"1-1=0000010001"_s, u"1-2=9999999999"_s, u"1-3=0000010003"_s, u"2-13=0000020013"_s,
            u"2-14=0000020014"_s, u"3-1=NULL"_s, u"3-2=NULL"_s, u"1234567-5=12345670005"_s }));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>> { { 2, 5 }, { 4, 5 }, { 5, 5 } }));
    EXPECT_EQ(countMissingBarcodes(conn()), 0);
    EXPECT_EQ(fillMissingBarcodes(conn(), {}), 0);
}

} // namespace
