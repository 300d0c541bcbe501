/*
 * Tests the counter's receipt operations directly against the database. They cover receiving an
 * installment with the difference carried into the next number, and that a refused or failed
 * receipt writes nothing. They also cover the previous-open query, reversal, scanned-code lookup,
 * and two connections receiving neighbouring installments at once. Each receipt is built by
 * receipt() and passed to receiveInstallment, which returns a CarryOver or throws ReceiptRefused.
 */
#include "receipt_fixture.h"
#include "receipts/barcode_lookup.h"
#include "receipts/cash_book.h"
#include "receipts/receipt_operations.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

using Outcome = CarryOver::Outcome;

// Every receipt is dated 17/05/2024, the fixture's today, and paid by PIX; only holder, number and
// amount vary.
Receipt receipt(qint64 holder, int parcela, Money amount)
{
    Receipt r;
    r.holderId = holder;
    r.titular = u"JOSE DA SILVA"_s;
    r.parcela = parcela;
    r.amount = amount;
    r.pagamento = QDate(2024, 5, 17);
    r.formaPagamento = u"PIX"_s;
    return r;
}

TEST_F(ReceiptTest, ReceiptCarriesTheDifferenceIntoTheNextNumber)
{
    struct Case {
        const char* name;
        int parcela;
        int amountCents;
        bool nextPaid;
        Outcome outcome;
        const char* paidValue; // of the received installment; empty: not received
        const char* nextValue;
    };
    // Booklet installments are 40,00, so installment 6 absorbs the difference on 5. Paying 30,00
    // gives 40 + 10 = 50,00, and paying 79,99 leaves 80,00 − 79,99 = 0,01. Paying 80,00 or more
    // would leave zero or less, so the receipt is refused. Installment 12 has no later number, so
    // only the exact amount is accepted there.
    const Case cases[] = {
        { "less than due raises the next", 5, 3000, false, Outcome::Carry, "30.00", "50.00" },
        { "more than due lowers the next", 5, 4500, false, Outcome::Carry, "45.00", "35.00" },
        { "exact amount", 5, 4000, false, Outcome::None, "40.00", "40.00" },
        { "more than due, next paid", 5, 5000, true, Outcome::NextPaid, "50.00", "40.00" },
        { "a cent short of both leaves the next a cent", 5, 7999, false, Outcome::Carry, "79.99", "0.01" },
        { "as much as both would leave the next at zero", 5, 8000, false, Outcome::NextNotPositive, "",
            "40.00" },
        { "more than both would leave the next negative", 5, 10000, false, Outcome::NextNotPositive, "",
            "40.00" },
        { "last with another amount", 12, 3000, false, Outcome::NoLater, "", "" },
        { "last whole", 12, 4000, false, Outcome::None, "40.00", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty database, so one case's writes cannot leak into the next.
        db().clear();
        insertHolder(12345);
        insertBooklet(12345);
        // The grid's next row would be installment 9: the carry must still go to number 6.
        setInstallment(12345, 9, u"vencimento_parcela_boleto = '2024-01-01'"_s);
        if (c.nextPaid)
            setInstallment(12345, c.parcela + 1, u"status_parcela_boleto = 'PAGO'"_s);

        const CarryOver carry
            = receiveInstallment(conn(), receipt(12345, c.parcela, Money::fromCents(c.amountCents)));
        EXPECT_EQ(carry.outcome, c.outcome);
        // An empty paidValue marks a refused receipt: installment still PENDENTE at 40,00 and no
        // cash entry.
        const bool received = *c.paidValue != 0;
        EXPECT_EQ(
            installment(12345, c.parcela, u"status_parcela_boleto"_s), received ? u"PAGO"_s : u"PENDENTE"_s);
        EXPECT_EQ(installment(12345, c.parcela, u"valor_parcela_boleto"_s),
            received ? QString::fromLatin1(c.paidValue) : u"40.00"_s);
        // The cases on installment 12 leave nextValue empty because there is no installment 13 to
        // check.
        if (*c.nextValue) {
            EXPECT_EQ(installment(12345, c.parcela + 1, u"valor_parcela_boleto"_s),
                QString::fromLatin1(c.nextValue));
        }
        // Installment 9 keeps 40,00 in every case, so no difference went to it instead of the next
        // number.
        EXPECT_EQ(installment(12345, 9, u"valor_parcela_boleto"_s), u"40.00"_s);
        EXPECT_EQ(cashCount(), received ? 1 : 0);
        if (received) {
            EXPECT_EQ(installment(12345, c.parcela, u"f_pagamento"_s), u"PIX"_s);
            const ResultSet cash = conn().query(u"select * from caixa"_s);
            EXPECT_EQ(cash.integer(0, u"cod_titular"), 12345);
            EXPECT_EQ(cash.integer(0, u"parcela"), c.parcela);
            EXPECT_EQ(cash.text(0, u"valor"), QString::fromLatin1(c.paidValue));
            EXPECT_EQ(cash.text(0, u"cobrador"), u"PEDRO COBRA"_s);
            EXPECT_EQ(cash.text(0, u"moeda"), u"À VISTA"_s);
            // The entry's due date is the installment's own: for number 5 that is 10/01/2024 plus
            // four months, 10/05/2024.
            EXPECT_EQ(cash.date(0, u"vencimento"), QDate(2024, 1, 10).addMonths(c.parcela - 1));
            EXPECT_EQ(cash.date(0, u"pagamento"), QDate(2024, 5, 17));
        }
    }
}

TEST_F(ReceiptTest, AFailedReceiptWritesNothing)
{
    insertHolder(1);
    insertHolder(2, u"SEM COBRADOR"_s, QString());
    insertBooklet(1);
    insertBooklet(2);
    {
        // While this guard lives, inserts into caixa fail, so the carry into installment 6 must be
        // undone along with the receipt of 5.
        const auto failing = failInserts(u"caixa"_s);
        try {
            receiveInstallment(conn(), receipt(1, 5, Money::fromReais(30)));
            ADD_FAILURE() << "the receipt went through";
        } catch (const ReceiptRefused& e) {
            EXPECT_EQ(e.text(), u"Não foi possível gravar as informações. Erro: falha simulada"_s);
        }
    }
    try {
        receiveInstallment(conn(), receipt(2, 5, Money::fromReais(30)));
        ADD_FAILURE() << "received without collector";
    } catch (const ReceiptRefused& e) {
        // Holder 2 was inserted with a null collector, so the counter refuses with that text
        // before anything is written.
        EXPECT_EQ(e.text(), missingCollectorText());
    }
    for (qint64 holder : { 1, 2 }) {
        EXPECT_EQ(installment(holder, 5, u"status_parcela_boleto"_s), u"PENDENTE"_s);
        EXPECT_EQ(installment(holder, 5, u"valor_parcela_boleto"_s), u"40.00"_s);
        EXPECT_EQ(installment(holder, 6, u"valor_parcela_boleto"_s), u"40.00"_s);
    }
    EXPECT_EQ(cashCount(), 0);
    // A paid installment is never received twice.
    receiveInstallment(conn(), receipt(1, 5, Money::fromReais(40)));
    EXPECT_THROW(receiveInstallment(conn(), receipt(1, 5, Money::fromReais(40))), ReceiptRefused);
    EXPECT_EQ(cashCount(), 1);
}

// Holder 1's booklet runs from 13 to 24, so 13 has no earlier row in boleto, while 14 finds 13
// pending. For holder 2, 1 has nothing before it, 5 finds 4 pending, and 8 finds 7 paid. A holder
// without installments has last number 0.
TEST_F(ReceiptTest, PreviousInstallmentIsAskedOnlyWithinTheBooklet)
{
    insertHolder(1);
    insertBooklet(1, 13, 12); // second booklet: 12 is in the history
    insertHolder(2);
    insertBooklet(2);
    setInstallment(2, 7, u"status_parcela_boleto = 'PAGO'"_s);
    EXPECT_FALSE(previousInstallmentOpen(conn(), 1, 13));
    EXPECT_TRUE(previousInstallmentOpen(conn(), 1, 14));
    EXPECT_FALSE(previousInstallmentOpen(conn(), 2, 1));
    EXPECT_TRUE(previousInstallmentOpen(conn(), 2, 5));
    EXPECT_FALSE(previousInstallmentOpen(conn(), 2, 8));
    EXPECT_EQ(lastInstallmentNumber(conn(), 1), 24);
    EXPECT_EQ(lastInstallmentNumber(conn(), 3), 0);
}

TEST_F(ReceiptTest, ReversalKeepsTheAmountsAndOnlyItsOwnEntry)
{
    insertHolder(1);
    insertBooklet(1);
    // Paying 30,00 on 5 raises 6 to 50,00; the reversal below must not undo that carry.
    receiveInstallment(conn(), receipt(1, 5, Money::fromReais(30)));
    // The same number of an earlier booklet, received last year.
    GravaCaixa(conn(),
        CashEntry { 1, u"JOSE DA SILVA"_s, 5, u"PEDRO COBRA"_s, Money::fromReais(35), QDate(2023, 5, 10),
            QDate(2023, 5, 10) });

    // Installment 6 was never received, so it cannot be reversed.
    EXPECT_THROW(reverseInstallment(conn(), 1, 6), ReceiptRefused);
    reverseInstallment(conn(), 1, 5);
    EXPECT_EQ(installment(1, 5, u"status_parcela_boleto"_s), u"PENDENTE"_s);
    EXPECT_EQ(installment(1, 5, u"valor_parcela_boleto"_s), u"30.00"_s);
    EXPECT_EQ(installment(1, 5, u"ifnull(pgto_parcela_boleto, 'nulo')"_s), u"nulo"_s);
    EXPECT_EQ(installment(1, 5, u"ifnull(f_pagamento, 'nulo')"_s), u"nulo"_s);
    EXPECT_EQ(installment(1, 6, u"valor_parcela_boleto"_s), u"50.00"_s);
    EXPECT_EQ(cashCount(), 1);
    // Only the entry of this booklet's receipt is removed; the 2023 entry with the same holder and
    // number remains.
    EXPECT_EQ(cashCount(u"vencimento = '2023-05-10'"_s), 1);
}

TEST_F(ReceiptTest, ScanFindsOnlyAnOpenInstallmentOfAnActiveHolder)
{
    insertHolder(12345);
    insertBooklet(12345);
    setInstallment(12345, 2, u"status_parcela_boleto = 'PAGO'"_s);
    insertHolder(8, u"INATIVO"_s, u"PEDRO COBRA"_s, u"INATIVO"_s);
    insertBooklet(8);
    insertHolder(9, u"SEM CODIGO"_s);
    insertBooklet(9);
    setInstallment(9, 4, u"barcode = NULL"_s);
    // Renumbered from 1–12 to 5–16, the stored codes kept: old stubs reach their installments.
    insertHolder(7, u"RENUMERADO"_s);
    insertBooklet(7);
    // Numbers move by four while the stored codes stay, so lookups by stored code and lookups by
    // number now disagree.
    conn().exec(u"update boleto set parcela_boleto = parcela_boleto + 4 where id_cliente = 7"_s);

    const struct {
        const char* code;
        qint64 holder; // 0: nothing found
        int parcela;
    } cases[] = {
        { "0123450003", 12345, 3 },
        { "0123450002", 0, 0 }, // paid
        { "0000080003", 0, 0 }, // inactive holder
        { "0123450099", 0, 0 }, // no such installment
        { "9999990001", 0, 0 }, // no such holder
        { "0000090004", 9, 4 }, // stored without code: by number
        { "0000070003", 7, 7 }, // printed as 3, now number 7
        { "0000070014", 0, 0 }, // number 14 now carries the stub 0010
        { "00001A0003", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const ResultSet rs = findScannedInstallment(conn(), QString::fromLatin1(c.code));
        // The lookup yields at most one row; zero rows means the code is refused.
        ASSERT_EQ(rs.rowCount(), c.holder ? 1 : 0);
        if (c.holder) {
            EXPECT_EQ(rs.integer(0, u"id"), c.holder);
            EXPECT_EQ(rs.integer(0, u"parcela_boleto"), c.parcela);
        }
    }
}

// Two workstations at the counter: one receives installment 6 while the other receives 5 with a
// difference. The carry must see 6 as it is once the first receipt is stored, so a paid
// installment never has its value changed away from its cash-book entry.
TEST_F(ReceiptTest, ACarryWaitsForTheNextInstallmentBeingReceivedElsewhere)
{
    insertHolder(12345);
    insertBooklet(12345);
    // This connection's open transaction receives 6 without committing, so it keeps hold of that
    // installment until commit.
    auto other = db().openAnother();
    other->begin();
    receiveInstallment(*other, receipt(12345, 6, Money::fromCents(4000)));

    CarryOver carry;
    std::thread counter([&] {
        auto own = db().openAnother();
        // Receiving 5 with 30,00 needs to carry into 6, so it has to wait for the other
        // transaction.
        carry = receiveInstallment(*own, receipt(12345, 5, Money::fromCents(3000)));
    });
    // The commit is issued only once waitForLockWait returns, so the counter's carry reads 6 as
    // committed and paid.
    waitForLockWait(conn());
    other->commit();
    counter.join();

    // Seeing 6 paid, the carry is not applied: 6 keeps the 40,00 matching its own cash entry,
    // while 5 is still received at 30,00.
    EXPECT_EQ(carry.outcome, Outcome::NextPaid);
    EXPECT_EQ(installment(12345, 6, u"valor_parcela_boleto"_s), u"40.00"_s);
    EXPECT_EQ(cashCount(u"parcela = 6 and valor = 40"_s), 1);
    EXPECT_EQ(cashCount(u"parcela = 5 and valor = 30"_s), 1);
}

} // namespace
} // namespace zova::test
