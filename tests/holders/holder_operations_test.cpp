/*
 * Exercises the holder operations without a window. It covers the text helpers that build contract
 * numbers and split "NAME[id]" plan items, and the insert, update, delete and list calls against
 * the fixture's database. The insert test also follows the per-CPF turn rows in the vez table. It
 * shows that a refused insert leaves no turn behind and that a blank CPF mask takes none.
 */
#include "holders/holder_operations.h"

#include "db/db_error.h"
#include "holder_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

TEST(HolderTexts, ContractNumberAndPlanText)
{
    // The contract is the year and month of the date followed by the code padded to five digits.
    // 12 becomes 00012, while 123456 already has six digits and is printed whole.
    EXPECT_EQ(contractNumber(QDate(2024, 5, 17), 12), u"2024/05/00012"_s);
    EXPECT_EQ(contractNumber(QDate(1999, 12, 1), 123456), u"1999/12/123456"_s);
    // The name is trimmed before the id is appended in brackets.
    EXPECT_EQ(planItemText(u" OURO "_s, 3), u"OURO[3]"_s);

    struct Case {
        QString text;
        QString name;
        qint64 id;
    };
    // The name is whatever precedes the "[" and is kept even when the id cannot be read. Without a
    // "[" both the name and the id stay empty.
    const Case cases[] = {
        { u"OURO[3]"_s, u"OURO"_s, 3 },
        { u"OURO"_s, u""_s, 0 }, // no bracket: neither name nor id
        { u"OURO[12"_s, u"OURO"_s, 0 }, // unclosed
        { u"A]B[7]"_s, u"A]B"_s, 0 }, // "]" before "[": the id is not read
        { u""_s, u""_s, 0 },
    };
    for (const Case& c : cases) {
        const PlanChoice p = splitPlanText(c.text);
        EXPECT_EQ(p.name, c.name) << c.text.toStdString();
        EXPECT_EQ(p.id, c.id) << c.text.toStdString();
    }
}

class HolderOperationsTest : public HolderTest { };

// A valid holder whose name has blanks around it and whose plano holds only mask separators. The
// insert test expects the name back trimmed and plano unchanged.
HolderRecord someHolder()
{
    HolderRecord h;
    h.titular = u"  MARIA DAS DORES "_s;
    h.datacontrato = QDate(2024, 3, 5);
    h.nascimento = QDate(1970, 1, 2);
    h.cpf = u"529.982.247-25"_s;
    h.pagamento = u"OURO"_s;
    h.seguro = 1;
    // 4550 cents is R$45,50.
    h.valorparcela = Money::fromCents(4550);
    h.plano = u"  /  /    "_s;
    h.vencimento = u"10"_s;
    h.status = u"ATIVO"_s;
    h.utilizou = u"NÃO"_s;
    return h;
}

TEST_F(HolderOperationsTest, InsertAllocatesCodeAndContractAndRefusesAStoredCpf)
{
    insertHolder({ .id = 7, .cpf = u"111.444.777-35"_s });
    const StoredHolder stored = zova::insertHolder(conn(), someHolder());
    // Holder 7 already exists, so the new holder gets code 8. Its contract is built from the
    // contract date 2024-03 and that code.
    EXPECT_EQ(stored.id, 8);
    EXPECT_EQ(stored.contrato, u"2024/03/00008"_s);
    const auto back = loadHolder(conn(), 8);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->titular, u"MARIA DAS DORES"_s);
    EXPECT_EQ(back->contrato, u"2024/03/00008"_s);
    EXPECT_EQ(back->valorparcela, Money::fromCents(4550));
    EXPECT_EQ(back->plano, u"  /  /    "_s);
    EXPECT_EQ(back->seguro, 1);

    // The same record carrying holder 7's CPF must throw DuplicateHolderCpf, and the exception
    // names holder 7 as the owner.
    HolderRecord again = someHolder();
    again.cpf = u"111.444.777-35"_s;
    try {
        zova::insertHolder(conn(), again);
        FAIL() << "a stored CPF was accepted";
    } catch (const DuplicateHolderCpf& e) {
        EXPECT_EQ(e.owner().id, 7);
    }
    // The refused save's turn on the CPF went with its transaction; the saves below take it.
    const QString turn = u"cpf:clientes:111.444.777-35"_s;
    // Zero turns on the key shows that the refused insert's turn row was rolled back with it.
    EXPECT_EQ(turnsTaken(db(), turn), 0);
    // Its own CPF does not count against it; a blank mask never collides.
    HolderRecord own = *loadHolder(conn(), 7);
    // Updating holder 7 with its own stored values passes the duplicate check and takes one turn
    // on the key.
    EXPECT_NO_THROW(updateHolder(conn(), own, own));
    EXPECT_EQ(turnsTaken(db(), turn), 1);
    HolderRecord blank = someHolder();
    blank.cpf = u"   .   .   -  "_s;
    // The vez rows are counted before two inserts with the empty mask. An equal count afterwards
    // shows that a blank CPF takes no turn, and the second insert is not refused as a duplicate of
    // the first.
    const qint64 turns = conn().query(u"select count(*) from vez"_s).integer(0, 0);
    EXPECT_NO_THROW(zova::insertHolder(conn(), blank));
    EXPECT_NO_THROW(zova::insertHolder(conn(), blank));
    EXPECT_EQ(conn().query(u"select count(*) from vez"_s).integer(0, 0), turns);
}

TEST_F(HolderOperationsTest, UpdateOfAHolderDeletedElsewhereFails)
{
    HolderRecord gone = someHolder();
    gone.id = 99;
    // Holder 99 has no row, so the update throws DbError instead of returning normally.
    EXPECT_THROW(updateHolder(conn(), gone, gone), DbError);
}

TEST_F(HolderOperationsTest, DeleteIsRefusedByDependentsAndCurrentInstallmentsOnly)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        HolderInUse expected;
    };
    // Any dependent refuses the delete, even an inactive one. A row in boleto refuses it too, but
    // rows only in boleto_fechado and boleto_atrasado do not.
    const Case cases[] = {
        { "inactive dependent", [&] { insertDependent(1, 1, u"ANA"_s, u"FILHO(A)"_s, u"INATIVO"_s); },
            HolderInUse::Dependents },
        { "current installment", [&] { insertInstallment(u"boleto"_s, 1); }, HolderInUse::Installments },
        { "closed and pending booklets",
            [&] {
                insertInstallment(u"boleto_fechado"_s, 1);
                insertInstallment(u"boleto_atrasado"_s, 1);
            },
            HolderInUse::No },
    };
    for (const Case& c : cases) {
        // Each case starts from an emptied database holding only holder 1, built from the insert
        // helper's defaults.
        db().clear();
        insertHolder({});
        c.arrange();
        EXPECT_EQ(deleteHolder(conn(), 1), c.expected) << c.what;
        // The holder can still be loaded exactly when the delete was refused.
        EXPECT_EQ(loadHolder(conn(), 1).has_value(), c.expected != HolderInUse::No) << c.what;
    }
}

TEST_F(HolderOperationsTest, ListsAreTrimmedAndOrdered)
{
    insertPlan(2, u"PRATA"_s, u"30.00"_s);
    insertPlan(1, u"OURO "_s, u"45.00"_s);
    // "OURO " is trimmed, and the list is ordered by name: OURO[1] comes before PRATA[2].
    EXPECT_EQ(planItems(conn()), (QStringList { u"OURO[1]"_s, u"PRATA[2]"_s }));
    EXPECT_EQ(planValue(conn(), 2), Money::fromReais(30));
    // An unknown plan id yields no value.
    EXPECT_FALSE(planValue(conn(), 9));
    insertHolder({ .id = 1 });
    insertHolder({ .id = 2 });
    // Two holders in the same default city give one entry, so the list holds each city once.
    EXPECT_EQ(holderCities(conn()), QStringList { u"IBAITI"_s });
}

} // namespace
} // namespace zova::test
