#include "db/schema.h"
#include "support/test_database.h"

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::DbTest;

namespace {

class SchemaUpgradeTest : public DbTest { };

qint64 tablesWithoutPrimaryKey(Connection& conn)
{
    return conn
        .query(u"select count(*) from information_schema.tables t where t.table_schema = database() "
               u"and not exists (select 1 from information_schema.table_constraints k where "
               u"k.table_schema = t.table_schema and k.table_name = t.table_name "
               u"and k.constraint_type = 'PRIMARY KEY')"_s)
        .integer(0, 0);
}

// Every table gets a primary key, which a cluster needs; the positional inserts and `select *`
// of older programs and other workstations see the same columns as before, twice over.
TEST_F(SchemaUpgradeTest, EveryTableGetsAKeyThatPositionalInsertsNeverSee)
{
    ASSERT_GT(tablesWithoutPrimaryKey(conn()), 0);
    for (int start = 0; start < 2; ++start)
        upgradeSchema(conn());
    EXPECT_EQ(tablesWithoutPrimaryKey(conn()), 0);

    struct Case {
        const char* table;
        const char* values;
        int columns;
    };
    const Case cases[] = {
        { "boleto", "(1, 7, 1, 40.00, '2024-01-10', 'PENDENTE', NULL, '0000070001', NULL)", 9 },
        { "boleto_atrasado", "(1, 7, 1, 40.00, '2024-01-10', 'PENDENTE', NULL, '0000070001', NULL)", 9 },
        { "boleto_fechado", "(1, 7, 1, 40.00, '2024-01-10', 'PAGO', '2024-01-09', 'PIX')", 8 },
        { "operador", "('ANA', '1234', 'ana', '2024-01-01')", 4 },
        { "parametros", "(90, 90)", 2 },
        { "backups", "('zova.sql', '10 KB', '2024-01-01')", 3 },
        { "temporaria", "(7, 'JOSE', 'ATIVO', 'LONDRINA', 40.00, 1)", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // The same row twice: tables without a key of their own kept duplicates before too.
        for (int n = 0; n < 2; ++n)
            conn().exec(u"insert into "_s + table + u" values "_s + QString::fromLatin1(c.values));
        const ResultSet rs = conn().query(u"select * from "_s + table);
        EXPECT_EQ(rs.columnCount(), c.columns);
        EXPECT_EQ(rs.rowCount(), 2);
    }
    conn().exec(u"insert into boleto_atrasado select * from boleto"_s);
    EXPECT_EQ(conn().query(u"select count(*) from boleto_atrasado"_s).integer(0, 0), 4);
}

// The table of turns is created in an older database that lacks it; another missing table is
// not, and the rows of the others stay.
TEST_F(SchemaUpgradeTest, TheTableOfTurnsIsCreatedWhereMissing)
{
    conn().exec(u"insert into log values (1, 'ana', 'x', '2024-01-01', '10:00:00')"_s);
    conn().exec(u"drop table vez"_s);
    conn().exec(u"rename table temporaria to temporaria_fora"_s);
    upgradeSchema(conn());
    const qint64 temporaria = conn()
                                  .query(u"select count(*) from information_schema.tables where table_schema "
                                         u"= database() and table_name = 'temporaria'"_s)
                                  .integer(0, 0);
    conn().exec(u"rename table temporaria_fora to temporaria"_s);
    EXPECT_EQ(conn().query(u"select count(*) from vez"_s).integer(0, 0), 0);
    EXPECT_EQ(conn().query(u"select count(*) from log"_s).integer(0, 0), 1);
    EXPECT_EQ(temporaria, 0);
}

// The keys the reports read in their listing's order are added to an older database that lacks
// them, each with its columns in order and the cash book's date newest first; its rows stay.
TEST_F(SchemaUpgradeTest, AnOlderDatabaseGetsTheKeysTheListingsReadInOrder)
{
    conn().exec(u"insert into caixa (id, cod_titular, titular, parcela, pagamento) values "
                u"(1, 7, 'JOSE', 1, '2024-01-09'), (2, 7, 'JOSE', 2, '2024-02-09')"_s);
    conn().exec(u"alter table boleto drop key boleto_cliente_status"_s);
    conn().exec(u"alter table boleto_atrasado drop key boleto_atrasado_cliente_status"_s);
    conn().exec(u"alter table caixa drop key caixa_pagamento_titular"_s);
    const QString keys = u"select table_name, index_name, group_concat(concat(column_name, ' ', collation) "
                         u"order by seq_in_index) from information_schema.statistics where table_schema = "
                         u"database() and index_name in ('boleto_cliente_status', "
                         u"'boleto_atrasado_cliente_status', 'caixa_pagamento_titular') "
                         u"group by table_name, index_name order by table_name"_s;
    ASSERT_EQ(conn().query(keys).rowCount(), 0);
    const QString installment = u"id_cliente A,status_parcela_boleto A,parcela_boleto A,"
                                u"vencimento_parcela_boleto A,valor_parcela_boleto A"_s;
    for (int start = 0; start < 2; ++start) {
        upgradeSchema(conn());
        const ResultSet rs = conn().query(keys);
        ASSERT_EQ(rs.rowCount(), 3);
        EXPECT_EQ(rs.text(0, 2), installment);
        EXPECT_EQ(rs.text(1, 2), installment);
        EXPECT_EQ(rs.text(2, 1), u"caixa_pagamento_titular"_s);
        EXPECT_EQ(rs.text(2, 2), u"pagamento D,titular A,parcela A"_s);
    }
    EXPECT_EQ(conn().query(u"select group_concat(id order by id) from caixa"_s).text(0, 0), u"1,2"_s);
}

} // namespace
