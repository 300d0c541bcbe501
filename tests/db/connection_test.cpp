/*
 * Runs the connection layer against a live server through the DbTest fixture. The tests cover the
 * schema's exact layout, values bound to "?" placeholders, LIKE escaping, NULL-aware getters,
 * transactions, number allocation, conflict retries, turns, error wording, streamed results and
 * TLS. Most tests work through the fixture's conn(). Some open their own Connection, or ask db()
 * for another one, to act as a second workstation or a session that gets killed. Counts and first
 * numbers are asserted as if the tables each test touches start empty.
 */
#include "db/numbers.h"
#include "db/retry.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "db/turns.h"
#include "support/ftp_server.h"
#include "support/test_database.h"

#include <QRegularExpression>
#include <thread>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::DbTest;

// Adds nothing to DbTest; it exists so each TEST_F below gets conn() and db().
class ConnectionTest : public DbTest { };

// Checks every table with its columns in declared order, and that each column's table is InnoDB
// with a utf8mb4 collation.
TEST_F(ConnectionTest, EveryTableAndColumnInOrder)
{
    // Positional inserts rely on this exact order.
    const std::map<QString, QString> expected = {
        { u"adesao"_s, u"id id_cliente vendedor valor data"_s },
        { u"backups"_s, u"NomeBKP TamanhoBKP DataBKP"_s },
        { u"boleto"_s,
            u"id_boleto id_cliente parcela_boleto valor_parcela_boleto vencimento_parcela_boleto "
            "status_parcela_boleto pgto_parcela_boleto barcode f_pagamento"_s },
        { u"boleto_atrasado"_s,
            u"id_boleto id_cliente parcela_boleto valor_parcela_boleto vencimento_parcela_boleto "
            "status_parcela_boleto pgto_parcela_boleto barcode f_pagamento"_s },
        { u"boleto_fechado"_s,
            u"id_boleto id_cliente parcela_boleto valor_parcela_boleto vencimento_parcela_boleto "
            "status_parcela_boleto pgto_parcela_boleto f_pagamento"_s },
        { u"caixa"_s, u"id cod_titular titular parcela cobrador valor vencimento pagamento moeda"_s },
        { u"carne_entregue"_s, u"id_cliente"_s },
        { u"clientes"_s,
            u"id contrato titular vendedor cobrador nascimento sexo rg cpf estadocivil endereco numero "
            "telefone celular bairro cidade cep uf plano pagamento datacontrato vencimento valorparcela "
            "status tipo utilizou codrota carne religiao ultimaparcela ultimovencimento seguro"_s },
        { u"cobradores"_s,
            u"id nome nascimento sexo rg cpf estadocivil endereco numero bairro cidade uf cep telefone "
            "celular status"_s },
        { u"dependentes"_s, u"id id_cliente nome sexo grau nascimento cpf rg falecimento status"_s },
        { u"gravacao"_s, u"conexao marca dia"_s },
        { u"externo"_s,
            u"Codigo Data Cobrador ValorBruto Comissao ValorComissao Despesas DescDespesa Ticket "
            "ValorLiquido Cidade"_s },
        { u"historico"_s, u"id id_cliente historico data"_s },
        { u"log"_s, u"codigo login acao data hora"_s },
        { u"operador"_s, u"Nome SenhaAcesso LoginAcesso DataCadastro"_s },
        { u"parametros"_s, u"InativarDias CarenciaDias"_s },
        { u"pix_conciliacao"_s, u"id data hora operador inicio fim pagamentos recebidos valor_recebido"_s },
        { u"pix_recebido"_s,
            u"end_to_end_id txid valor horario origem id_cliente parcela vencimento conciliacao"_s },
        { u"planos"_s,
            u"id nome_plano descricao_plano valor_plano valor_reajuste_anual valor_dep_extra valor_seguro"_s },
        { u"temporaria"_s, u"id titular situacao cidade valor total"_s },
        { u"vez"_s, u"assunto vezes"_s },
        { u"vendedores"_s,
            u"id nome nascimento sexo rg cpf estadocivil endereco numero bairro cidade uf cep telefone "
            "celular status"_s },
    };
    // The join gives each column row its table's engine and collation. Ordering by
    // ordinal_position makes each table's list come out in declaration order.
    const ResultSet rs = conn().query(
        u"select table_name, column_name, engine, table_collation from information_schema.columns "
        "join information_schema.tables using (table_schema, table_name) "
        "where table_schema = database() order by table_name, ordinal_position"_s);
    // operator[] makes an empty list on a table's first column row, so rows simply append.
    std::map<QString, QStringList> actual;
    for (int r = 0; r < rs.rowCount(); ++r) {
        actual[rs.text(r, u"table_name")] << rs.text(r, u"column_name");
        // Checked once per column row, so a table is checked as many times as it has columns.
        EXPECT_EQ(rs.text(r, u"engine"), u"InnoDB"_s);
        // Only the prefix is checked, so any utf8mb4 collation passes.
        EXPECT_TRUE(rs.text(r, u"table_collation").startsWith(u"utf8mb4"_s));
    }
    // The size check catches an extra table. For a table that is missing, actual[table] yields an
    // empty list, and the loop reports that mismatch under the table's name.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [table, columns] : expected)
        EXPECT_EQ(actual[table].join(u' '), columns) << table.toStdString();
}

// The table is written Log and LOG, and 'a' is compared against 'A'. Both must match for the count
// to be 1.
TEST_F(ConnectionTest, TableNamesAndTextIgnoreLetterCase)
{
    // Values are positional: codigo, login, acao, data, hora.
    conn().exec(u"insert into Log values (1, 'A', 'x', '2024-01-01', '10:00:00')"_s);
    EXPECT_EQ(conn().query(u"select count(*) from LOG where login = 'a'"_s).integer(0, 0), 1);
}

TEST_F(ConnectionTest, ValuesAreEscapedByTheConnection)
{
    // Holds quotes, a backslash, non-ASCII letters, a statement separator, a comment marker and a
    // "?". Each must be stored verbatim, and the "?" inside a bound value must not count as a
    // placeholder.
    const QString nasty = u"O'BRIEN \\ \"JOÃO\" ; drop table log; -- ?"_s;
    conn().exec(u"insert into log values (?, ?, ?, ?, ?)"_s,
        { 7, nasty, u"AÇÃO '?'"_s, QDate(2024, 2, 29), QTime(23, 59, 1) });
    // Finding the row by binding the same value shows that lookups escape the value the same way
    // inserts do.
    const ResultSet rs = conn().query(u"select * from log where login = ?"_s, { nasty });
    ASSERT_EQ(rs.rowCount(), 1);
    // The column is asked for as LOGIN but declared login, so lookup by name must ignore letter
    // case.
    EXPECT_EQ(rs.text(0, u"LOGIN"), nasty);
    EXPECT_EQ(rs.text(0, u"acao"), u"AÇÃO '?'"_s);
    // A leap day and a time one second before midnight both round-trip through binding and
    // reading.
    EXPECT_EQ(rs.date(0, u"data"), QDate(2024, 2, 29));
    EXPECT_EQ(rs.time(0, u"hora"), QTime(23, 59, 1));
    EXPECT_EQ(rs.integer(0, u"codigo"), 7);
    // A "?" inside a literal of the pattern is text, not a placeholder.
    EXPECT_EQ(conn().compose(u"select '?', ?"_s, { 1 }), u"select '?', 1"_s);
    // compose throws when there are more placeholders than values.
    EXPECT_THROW(conn().compose(u"select ?"_s, {}), std::invalid_argument);
}

TEST_F(ConnectionTest, LikePatternsTreatWildcardsAsText)
{
    // Four rows: '100% PAGO', '1000 PAGO', 'X_Y' and 'XZY'.
    conn().exec(u"insert into log values (1,'A','100% PAGO','2024-01-01','10:00:00'),"
                "(2,'A','1000 PAGO','2024-01-01','10:00:00'),(3,'A','X_Y','2024-01-01','10:00:00'),"
                "(4,'A','XZY','2024-01-01','10:00:00')"_s);
    // Wraps the escaped text in % on both sides, giving a "contains" search for what was typed.
    auto count = [&](const QString& typed) {
        return conn()
            .query(
                u"select count(*) from log where acao like ?"_s, { QString(u'%' + likeEscape(typed) + u'%') })
            .integer(0, 0);
    };
    // Escaped, "0%" matches only '100% PAGO'. Unescaped, '%0%%' would also match '1000 PAGO',
    // giving 2.
    EXPECT_EQ(count(u"0%"_s), 1);
    // Escaped, "_" is a literal underscore, so 'XZY' no longer matches.
    EXPECT_EQ(count(u"X_"_s), 1);
    // A lone quote is bound as a value, so there is no syntax error; no row contains a quote.
    EXPECT_EQ(count(u"'"_s), 0);
}

TEST_F(ConnectionTest, NullAwareGettersAndServerErrorText)
{
    // Columns in order: id, cod_titular, titular, parcela, cobrador, valor, vencimento, pagamento,
    // moeda. Everything but id, valor and pagamento is NULL.
    conn().exec(u"insert into caixa values (1, NULL, NULL, NULL, NULL, 12.5, NULL, '2024-03-01', NULL)"_s);
    const ResultSet rs = conn().query(u"select * from caixa"_s);
    EXPECT_TRUE(rs.isNull(0, u"titular"));
    // On NULL: text gives a null QString, integer gives 0, date gives an invalid date, and
    // optInteger gives nothing.
    EXPECT_EQ(rs.text(0, u"titular"), QString());
    EXPECT_EQ(rs.integer(0, u"cod_titular"), 0);
    EXPECT_FALSE(rs.date(0, u"vencimento").isValid());
    // 12.5 reads as 1250 cents, whether through money() or through value() converted to Money.
    EXPECT_EQ(rs.money(0, u"valor"), Money::fromCents(1250));
    EXPECT_EQ(rs.value(0, rs.columnIndex(u"valor")).value<Money>(), Money::fromCents(1250));
    EXPECT_FALSE(rs.optInteger(0, u"parcela").has_value());
    // exec throws DbError carrying the server's own text. FAIL() marks the case where nothing was
    // thrown.
    try {
        conn().exec(u"select * from nao_existe"_s);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"nao_existe' doesn't exist"_s)) << e.message().toStdString();
    }
}

TEST_F(ConnectionTest, DistinctTextsAreTrimmedOnceEachInRowOrderWithoutBlanksOrNulls)
{
    // Six rows: ' LONDRINA ' trims to LONDRINA, which the later 'LONDRINA' then duplicates. '' and
    // '   ' trim to blank, and NULL is skipped. That leaves two texts, in the order first seen.
    const ResultSet rs
        = conn().query(u"select ' LONDRINA ' union all select 'APUCARANA' union all select '' "
                       u"union all select NULL union all select 'LONDRINA' union all select '   '"_s);
    EXPECT_EQ(rs.distinctTexts(), (QStringList { u"LONDRINA"_s, u"APUCARANA"_s }));
}

TEST_F(ConnectionTest, TransactionRollsBackWhenLeftByAnException)
{
    try {
        // Nothing commits: the second insert throws before commit(), and leaving the scope through
        // the exception undoes the first insert.
        Transaction tx(conn());
        conn().exec(u"insert into log values (1,'A','X','2024-01-01','10:00:00')"_s);
        // Same codigo 1 as the row just inserted, so the server rejects it as a duplicate key.
        conn().exec(u"insert into log values (1,'A','DUP','2024-01-01','10:00:00')"_s);
        tx.commit();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDuplicateKey());
    }
    // A count of 0 shows the first insert was undone, not just the second refused.
    EXPECT_EQ(conn().query(u"select count(*) from log"_s).integer(0, 0), 0);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ConnectionTest, NumbersStartAtOneAndAgainWhenEmptied)
{
    // Numbers log.codigo across the whole table.
    const NumberColumn logNumber { u"log"_s, u"codigo"_s };
    // On an empty table the first number is 1.
    EXPECT_EQ(nextNumber(conn(), logNumber), 1);
    auto insertLog = [&](qint64 n) {
        conn().exec(u"insert into log values (?, 'A', 'X', '2024-01-01', '10:00:00')"_s, { n });
    };
    // insertWithNextNumber hands the number to the callback, which does the insert, and returns
    // that number.
    EXPECT_EQ(insertWithNextNumber(conn(), logNumber, insertLog), 1);
    EXPECT_EQ(insertWithNextNumber(conn(), logNumber, insertLog), 2);
    // After the table is emptied numbering starts again at 1, so it follows the rows present
    // rather than a running count.
    conn().exec(u"delete from log"_s);
    EXPECT_EQ(insertWithNextNumber(conn(), logNumber, insertLog), 1);

    // Per-holder numbering of history notes.
    auto note = [&](qint64 holder) {
        // The two extra fields group the numbering by id_cliente = holder, so each holder's notes
        // count from 1.
        return insertWithNextNumber(
            conn(), { u"historico"_s, u"id"_s, u"id_cliente"_s, holder }, [&](qint64 n) {
                conn().exec(u"insert into historico values (?, ?, 'NOTA', '2024-01-01')"_s, { n, holder });
            });
    };
    // Holder 5 gets 1, then 2; holder 6 starts again at 1.
    EXPECT_EQ(note(5), 1);
    EXPECT_EQ(note(5), 2);
    EXPECT_EQ(note(6), 1);
}

TEST_F(ConnectionTest, TwoWorkstationsAllocatingAtOnceNeverCollide)
{
    constexpr int kEach = 150;
    auto workstation = [&](const QString& who, std::vector<qint64>& got) {
        // Each thread opens its own connection, so two server sessions allocate at the same time.
        auto c = db().openAnother();
        for (int i = 0; i < kEach; ++i) {
            got.push_back(insertWithNextNumber(*c, { u"log"_s, u"codigo"_s }, [&](qint64 n) {
                c->exec(u"insert into log values (?, ?, 'X', '2024-01-01', '10:00:00')"_s, { n, who });
            }));
        }
    };
    std::vector<qint64> a;
    std::vector<qint64> b;
    // std::ref lets each thread fill a or b in place instead of a copy.
    std::thread ta(workstation, u"A"_s, std::ref(a));
    std::thread tb(workstation, u"B"_s, std::ref(b));
    ta.join();
    tb.join();
    // With 300 rows, 300 distinct codes and a maximum of 300, the codes are exactly 1 to 300: no
    // repeats and no gaps.
    const ResultSet rs
        = conn().query(u"select count(*) as n, count(distinct codigo) as d, max(codigo) as m from log"_s);
    EXPECT_EQ(rs.integer(0, u"n"), 2 * kEach);
    EXPECT_EQ(rs.integer(0, u"d"), 2 * kEach);
    EXPECT_EQ(rs.integer(0, u"m"), 2 * kEach);
    // The numbers the callers were given are also 300 distinct ones, matching what was stored.
    std::set<qint64> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), size_t(2 * kEach));
}

// The server went away and was still down when the next statement tried to reconnect: a later
// statement, once it is back, reconnects and runs (the open window's next action works again).
TEST_F(ConnectionTest, AFailedReconnectIsTriedAgainByTheNextStatement)
{
    // A separate user, so that locking its account leaves conn() working.
    conn().exec(u"create user if not exists 'zova_queda'@'127.0.0.1' identified by 'queda'"_s);
    ConnectionParams params = db().params();
    params.user = u"zova_queda"_s;
    params.password = u"queda"_s;
    // No database is chosen, so the user needs no grants on the test database.
    params.database.clear();
    Connection c;
    c.open(params);
    // conn() kills c's session using the id that c itself reports.
    conn().exec(u"kill ?"_s, { c.query(u"select connection_id()"_s).integer(0, 0) });
    // With the account locked, c's attempt to reconnect is refused.
    conn().exec(u"alter user 'zova_queda'@'127.0.0.1' account lock"_s);
    EXPECT_THROW(c.query(u"select 1"_s), DbError);
    // c still counts as open after the failed reconnect, which lets the next statement try again.
    EXPECT_TRUE(c.isOpen());
    conn().exec(u"alter user 'zova_queda'@'127.0.0.1' account unlock"_s);
    // Once the account is unlocked, the next statement reconnects and runs.
    EXPECT_EQ(c.query(u"select 2"_s).integer(0, 0), 2);
    c.close();
    conn().exec(u"drop user 'zova_queda'@'127.0.0.1'"_s);
}

// A transaction the server gave up for a conflict with another workstation (a deadlock, a lock
// wait run out, a cluster node refusing it at commit) runs again; only the outermost one does.
TEST_F(ConnectionTest, OnlyTheOutermostTransactionRunsAgainAfterAConflict)
{
    // code is the server error number thrown, failures is how many calls throw it, nested opens a
    // caller's transaction first, and runs and thrown are the expected outcome.
    struct Case {
        const char* name;
        unsigned code;
        int failures; // how many runs fail before one succeeds
        bool nested;
        int runs;
        bool thrown;
    };
    // Per the case names, 1213 and 1205 are conflicts and are retried. The other code and the
    // nested case run once. Endless conflicts stop after 10 runs.
    const Case cases[] = {
        { "deadlock, then through", 1213, 1, false, 2, false },
        { "lock wait ran out twice", 1205, 2, false, 3, false },
        { "any other error", 1062, 1, false, 1, true },
        { "inside a caller's transaction", 1213, 1, true, 1, true },
        { "conflicts every time", 1213, 100, false, 10, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        bool thrown = false;
        // A transaction already open means retryOnConflict must not run the body again.
        if (c.nested)
            conn().begin();
        try {
            // Each call counts itself and throws the case's code until failures calls have thrown,
            // then returns 7.
            const int result = retryOnConflict(conn(), [&] {
                if (++runs <= c.failures)
                    throw DbError(c.code, u"conflito"_s);
                return 7;
            });
            EXPECT_EQ(result, 7);
        } catch (const DbError& e) {
            thrown = true;
            // Given up after every attempt: the operator reads why, not the server's deadlock text.
            EXPECT_EQ(e.message().startsWith(kBusyMessage), c.runs == 10) << e.message().toStdString();
            // The error code is kept either way.
            EXPECT_EQ(e.code(), c.code);
        }
        // Undoes the caller's transaction so the next case starts outside one.
        if (c.nested)
            conn().rollback();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(thrown, c.thrown);
    }
}

// Causal reads are asked for on a cluster node only; a plain server (no such variable, or OFF)
// keeps its sessions as they were.
TEST_F(ConnectionTest, CausalReadsOnlyOnAClusterNode)
{
    // ON, on and 1 mean a cluster node; OFF, 0 and empty text do not.
    const std::pair<const char*, bool> cases[]
        = { { "ON", true }, { "on", true }, { "1", true }, { "OFF", false }, { "0", false }, { "", false } };
    for (const auto& [value, node] : cases)
        EXPECT_EQ(isClusterNode(QString::fromLatin1(value)), node) << value;

    const ResultSet wsrep = conn().query(u"show session variables like 'wsrep_sync_wait'"_s);
    // A server that has the variable must still show 0 for this session: the test server is not a
    // cluster node, so the session is left unchanged.
    if (!wsrep.isEmpty()) {
        EXPECT_EQ(wsrep.text(0, 1), u"0"_s);
    }
}

// A turn is a real change of its row made by the transaction that takes it: undone with it,
// counted once per commit, seen by others only after the commit; none for a blank CPF.
TEST_F(ConnectionTest, ATurnIsWrittenAndUndoneWithItsTransaction)
{
    // Taking a turn outside a transaction is refused.
    EXPECT_THROW(takeTurn(conn(), u"titular:1"_s), std::logic_error);
    conn().begin();
    takeTurn(conn(), u"titular:1"_s);
    takeTurn(conn(), u"titular:1"_s);
    // Inside the transaction, the row already shows both turns.
    EXPECT_EQ(conn().query(u"select vezes from vez"_s).integer(0, 0), 2);
    // Read through db() rather than conn(), the uncommitted turns count as 0.
    EXPECT_EQ(turnsTaken(db(), u"titular:1"_s), 0);
    conn().rollback();
    EXPECT_EQ(turnsTaken(db(), u"titular:1"_s), 0);

    // Two committed transactions, each taking one holder turn and one CPF turn.
    for (int n = 0; n < 2; ++n) {
        Transaction tx(conn());
        takeTurn(conn(), holderTurn(1));
        // The surrounding spaces are trimmed, giving the key cpf:cobradores:111.444.777-35.
        takeCpfTurn(conn(), u"cobradores"_s, u" 111.444.777-35 "_s);
        // A CPF that is only the mask's punctuation, or empty, takes no turn.
        takeCpfTurn(conn(), u"cobradores"_s, u"   .   .   -  "_s);
        takeCpfTurn(conn(), u"cobradores"_s, u""_s);
        tx.commit();
    }
    EXPECT_EQ(turnsTaken(db(), u"titular:1"_s), 2);
    EXPECT_EQ(turnsTaken(db(), u"cpf:cobradores:111.444.777-35"_s), 2);
    // Only two rows exist in vez, so the blank CPFs wrote nothing.
    EXPECT_EQ(conn().query(u"select count(*) from vez"_s).integer(0, 0), 2);
}

// A refused or lost connection reads in Portuguese with the client library's text as the detail;
// a statement's own error keeps the server's text alone.
TEST_F(ConnectionTest, ARefusedOrLostConnectionIsWordedForTheOperator)
{
    const QString noServer
        = u"Sem conexão com o servidor de banco de dados. Verifique a rede e tente novamente. Detalhe: "_s;
    ConnectionParams nowhere = db().params();
    nowhere.host = u"127.0.0.1"_s;
    nowhere.socket.clear();
    // Nothing listens on port 1, so the open is refused.
    nowhere.port = 1; // nothing listens there
    Connection refused;
    try {
        refused.open(nowhere);
        ADD_FAILURE() << "connected to nothing";
    } catch (const DbError& e) {
        // The client library's own text follows the Portuguese prefix as the detail.
        EXPECT_TRUE(e.message().startsWith(noServer + u"Can't connect"_s)) << e.message().toStdString();
    }

    // Lost inside a transaction: not reopened, so the loss itself is reported.
    Connection lost;
    lost.open(db().params());
    // An open transaction keeps the killed connection from being reopened, so the loss itself is
    // reported.
    lost.begin();
    conn().exec(u"kill ?"_s, { lost.query(u"select connection_id()"_s).integer(0, 0) });
    try {
        lost.query(u"select 1"_s);
        ADD_FAILURE() << "a killed connection answered";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(noServer)) << e.message().toStdString();
        // Longer than the prefix, so a detail follows it.
        EXPECT_GT(e.message().size(), noServer.size());
    }

    // A statement's own error gets no connection wording, only the server's text.
    try {
        conn().query(u"select * from nao_existe"_s);
        ADD_FAILURE() << "a missing table was read";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().startsWith(u"Sem conexão"_s));
        EXPECT_TRUE(e.message().contains(u"nao_existe"_s));
    }
}

TEST_F(ConnectionTest, AStreamedStatementHandsItsRowsOnInBatchesAsTheStoredResultHoldsThem)
{
    // Seven rows from the server's sequence table. texto is NULL at seq 3 and 6 (rows 2 and 5).
    // valor is '' at seq 4, otherwise seq/4, so seq 7 gives 1.75.
    const QString sql = u"select seq as n, if(seq % 3 = 0, null, concat('ção ', seq)) as texto, "
                        u"if(seq = 4, '', cast(seq / 4 as decimal(10,2))) as valor from seq_1_to_7"_s;
    const ResultSet stored = conn().query(sql);
    ResultSet header;
    std::vector<int> sizes;
    ResultSet joined;
    // The header callback gets the columns with no rows. With sizes {2, 3, 60000}, the seven rows
    // arrive as 2, then 3, then the remaining 2.
    conn().stream(
        sql, [&](ResultSet h) { header = joined = std::move(h); },
        [&](ResultSet batch) {
            sizes.push_back(batch.rowCount());
            joined.append(batch);
        },
        { 2, 3, 60000 });
    EXPECT_EQ(header.rowCount(), 0);
    EXPECT_EQ(header.columnNames(), stored.columnNames());
    EXPECT_EQ(sizes, (std::vector<int> { 2, 3, 2 }));
    ASSERT_EQ(joined.rowCount(), 7);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Every streamed cell must match the stored query's cell, both for NULL and for text.
            EXPECT_EQ(joined.isNull(r, c), stored.isNull(r, c)) << r << ',' << c;
            EXPECT_EQ(joined.text(r, c), stored.text(r, c)) << r << ',' << c;
        }
    }
    // Row 2 is seq 3, whose texto is NULL.
    EXPECT_TRUE(joined.isNull(2, u"texto"));
    // Row 3 is seq 4, whose valor is an empty string, not NULL.
    EXPECT_EQ(joined.text(3, u"valor"), QString());
    EXPECT_FALSE(joined.isNull(3, u"valor"));
    // Row 6 is seq 7: 7/4 = 1.75, which is 175 cents.
    EXPECT_EQ(joined.money(6, u"valor"), Money::fromCents(175));

    // An error found while rows are read reaches the caller with the server's text, after the
    // rows before it; the connection goes on.
    conn().exec(u"create function falha_em(n int) returns int deterministic begin "
                u"if n = 5000 then signal sqlstate '45000' set message_text = 'falhou no meio'; end if; "
                u"return n; end"_s);
    int received = 0;
    try {
        // 9000 rows of 500 bytes each, with the function signalling its error at row 5000.
        conn().stream(
            u"select falha_em(seq), repeat('x', 500) from seq_1_to_9000"_s, [](ResultSet) {},
            [&](ResultSet batch) { received += batch.rowCount(); }, {});
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), u"falhou no meio"_s);
    }
    // Only rows before the failing one reach the caller.
    EXPECT_LT(received, 5000);
    // The connection still answers after the error.
    EXPECT_EQ(conn().query(u"select 1"_s).integer(0, 0), 1);
    conn().exec(u"drop function falha_em"_s);
}

// TLS when the workstation asks for it: the session is encrypted, the server's certificate is
// checked against the authority given, and a certificate that does not verify is refused in
// words. Without it the session is what it always was.
TEST_F(ConnectionTest, TlsSessionsAreEncryptedAndRefusalsSaySo)
{
    // Opens a fresh connection with the given settings. An empty Ssl_cipher means the session is
    // not encrypted.
    const auto cipher = [](const ConnectionParams& p) {
        Connection c;
        c.open(p);
        return c.query(u"show session status like 'Ssl_cipher'"_s).text(0, 1);
    };
    ConnectionParams p = db().params();
    // Without tls set, the session is plain.
    EXPECT_EQ(cipher(p), QString());
    p.tls = true;
    // With the test authority's file, the server's certificate is checked and the session is
    // encrypted.
    p.tlsCaFile = zova::test::testTlsFile(u"ca.pem"_s);
    EXPECT_FALSE(cipher(p).isEmpty());
    p.tlsCaFile.clear();
    p.tlsVerifyServer = false;
    // With no authority and checking off, the session is still encrypted.
    EXPECT_FALSE(cipher(p).isEmpty());

    p.tlsVerifyServer = true; // the system's authorities do not know the office's own
    // Checking on with no authority file must be refused, in Portuguese words.
    try {
        cipher(p);
        ADD_FAILURE() << "an unverified certificate was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(
            e.message().startsWith(u"A conexão criptografada (TLS) com o servidor de banco de dados não "
                                   u"pôde ser feita"_s))
            << e.message().toStdString();
    }
}
