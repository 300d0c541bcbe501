/*
 * Tests the support tools: the FTP connection check on the main window's labels, the SQL command
 * window, the updater and service-sheet launchers with injected hooks, and the address and
 * installment import tools. A fake remote office stands in for the network. Tables from another
 * system are created for the import tests and dropped by a guard object even when a call throws.
 */
#include "app/import_tools.h"
#include "app/main_window.h"
#include "app/remote_office.h"
#include "app/sql_command_window.h"
#include "app/support_tools.h"
#include "qstring_print.h"
#include "support/session_test.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Answers without a network. Its address and host carry surrounding spaces, and the labels checked
// later show them trimmed.
class FakeRemote final : public RemoteOffice {
public:
    bool reachable = true;
    QString verificaInternet() override { return u" 203.0.113.7 "_s; }
    void testConnection() override
    {
        // The only failure it can simulate is an unreachable server, raised as an exception the
        // way a timeout would be.
        if (!reachable)
            throw std::runtime_error("Connection timed out");
    }
    std::optional<qint64> size(const QString&) override { return std::nullopt; }
    void download(const QString&, const QString&) override { }
    QString host() const override { return u" ftp.escritorio.test "_s; }
};

class SupportToolsTest : public SessionTest {
public:
    // Creates the source tables of the other system that the import tools read from.
    void otherSystemTables()
    {
        conn().exec(u"create table endereco (idPessoa int, logradouro varchar(300), numero varchar(10), "
                    "cidade varchar(80), bairro varchar(80), uf varchar(2), cep varchar(10))"_s);
        conn().exec(u"create table ContasReceber (idPessoa int, idContasReceber int)"_s);
        conn().exec(
            u"create table ParcelaReceber (idParcela int primary key, idContasReceber int, id_cliente int, "
            "id_boleto int, parcela_boleto int, status varchar(20), f_pagamento varchar(20), "
            "vencimento date)"_s);
    }
    void dropOtherSystemTables()
    {
        conn().exec(u"drop table if exists endereco, ContasReceber, ParcelaReceber"_s);
    }
};

} // namespace

TEST_F(SupportToolsTest, ConnectionTestShowsServerAndAddressOrRefuses)
{
    MainWindow main(session);
    FakeRemote remote;
    // On success the server and address labels are filled, the message panel reports success, and
    // no message box is shown.
    EXPECT_TRUE(testarConexao(main, remote));
    EXPECT_EQ(main.serverLabelText(), u"SERVIDOR: ftp.escritorio.test"_s);
    EXPECT_EQ(main.addressLabelText(), u"IP LOCAL: 203.0.113.7"_s);
    EXPECT_EQ(main.messagePanel()->text(), u"CONEXÃO BEM SUCEDIDA COM O SERVIDOR!"_s);
    EXPECT_TRUE(dialogs.empty());

    remote.reachable = false;
    EXPECT_FALSE(testarConexao(main, remote));
    EXPECT_EQ(main.serverLabelText(), u"NÃO CONECTADO"_s);
    EXPECT_EQ(main.messagePanel()->text(), u"NÃO FOI POSSÍVEL CONECTAR COM O SERVIDOR!"_s);
    // On failure the panel text is set but the panel is hidden, and a warning box is shown
    // instead. Neither outcome adds a log entry.
    EXPECT_TRUE(main.messagePanel()->isHidden());
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(SupportToolsTest, SqlLineRunsTheTypedStatement)
{
    SqlCommandWindow w(session);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - CAIXA DE COMANDO DE SINTAXE SQL"_s);
    // With an empty command field nothing runs and no message box is shown.
    w.executar(); // empty: nothing
    EXPECT_TRUE(dialogs.empty());
    w.commandField()->setText(u"SELECT COUNT(*) FROM CLIENTES"_s);
    w.executar();
    EXPECT_EQ(dialogs.last().caption, u"Bem Sucedido"_s);
    EXPECT_EQ(dialogs.last().text, u"Comando: \"SELECT COUNT(*) FROM CLIENTES\" executado com sucesso."_s);
    w.commandField()->setText(u"DELETE FROM NADA"_s);
    // A statement the server rejects shows "Erro" with the server's message appended.
    w.executar();
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Ocorreu um erro. Procedimento cancelado. Erro: "_s));
}

TEST_F(SupportToolsTest, UpdaterAnsweredNoAndMissingProgramsLeaveThingsAsTheyAre)
{
    MainWindow main(session);
    QStringList launched;
    // The first two hooks record what they were asked to launch and report success. The third is
    // left empty.
    const SupportHooks hooks { [&](const QString& p) {
                                  launched << p;
                                  return true;
                              },
        [&](const QString& f) {
            launched << f;
            return true;
        },
        {} };
    // Answers no to the updater's question, so it returns false and the main window is not set to
    // close.
    dialogs.answer(false);
    EXPECT_FALSE(verificarAtualizacoes(main, hooks));
    EXPECT_FALSE(main.isLeaving());
    fichaDeServicos(session, hooks);
    EXPECT_EQ(dialogs.last().text,
        u"Arquivo de origem não localizado. Efetue nova tentiva, caso o erro persista entre em contao com o "
        "desenvolvedor.\r\r"_s);
    // Neither hook was called by either tool.
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(SupportToolsTest, ImportToolsCopyInOneTransaction)
{
    otherSystemTables();
    // Drops the other system's tables on scope exit, including when the expected DbError below
    // passes through.
    struct Cleanup {
        SupportToolsTest* t;
        ~Cleanup() { t->dropOtherSystemTables(); }
    } cleanup { this };
    conn().exec(u"insert into clientes (id, titular) values (7, 'ANA'), (8, 'BIA')"_s);
    conn().exec(
        u"insert into endereco values (7, 'RUA D''ÁGUA', '12', 'CURITIBA', 'CENTRO', 'PR', '80000-000'), "
        "(8, 'AV. SUL', null, 'LONDRINA', 'JARDIM', 'PR', '86000-000')"_s);
    QList<int> rows;
    // The progress callback packs row and total as row*10+total: rows 1 and 2 of 2 give 12 and 22.
    importarEndereco(conn(), [&](int row, int total) { rows << row * 10 + total; });
    EXPECT_EQ(rows, QList<int>({ 12, 22 }));
    // Only the first client's row is checked. The doubled quote in the SQL literal is stored as
    // one apostrophe.
    EXPECT_EQ(conn()
                  .query(u"select concat_ws('|', endereco, ifnull(numero, '-'), cidade, bairro, uf, cep) "
                         "from clientes order by id"_s)
                  .text(0, 0),
        u"RUA D'ÁGUA|12|CURITIBA|CENTRO|PR|80000-000"_s);

    conn().exec(u"insert into ContasReceber values (7, 100), (8, 200)"_s);
    conn().exec(
        u"insert into ParcelaReceber values (1, 100, null, 0, 0, 'CANCELADA', 'DINHEIRO', '2024-03-10'),"
        "(2, 200, null, 0, 0, 'CANCELADO', null, '2024-01-10'), (3, 200, null, 0, 0, 'CANCELADO', "
        "'PIX', '2024-02-10'), (4, 100, null, 0, 0, 'PAGO', null, '2024-01-01')"_s);
    // copiarId fills id_cliente through ContasReceber (account 100 → client 7, 200 → client 8).
    // gerarPendentes then numbers the chosen rows by due date across all clients: row 2 (10
    // January) gets 1 and row 1 (10 March) gets 2. Rows 3 and 4 stay at 0.
    copiarId(conn(), {});
    gerarPendentes(conn(), {});
    const ResultSet rs = conn().query(
        u"select concat_ws(':', idParcela, id_cliente, id_boleto, parcela_boleto) from ParcelaReceber order by 1"_s);
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, 0);
    // CANCELADA rows whatever their payment, CANCELADO rows only unpaid; by due date.
    EXPECT_EQ(got, QStringList({ u"1:7:2:2"_s, u"2:8:1:1"_s, u"3:8:0:0"_s, u"4:7:0:0"_s }));

    // A failing row leaves every row as it was.
    conn().exec(u"update clientes set endereco = 'X'"_s);
    // A 151-character address for client 8 makes the copy throw. Since every client still reads
    // "X", client 7's earlier copy was rolled back too.
    conn().exec(u"insert into endereco values (8, repeat('Z', 151), '1', 'C', 'B', 'PR', '1')"_s);
    EXPECT_THROW(importarEndereco(conn(), {}), DbError);
    EXPECT_EQ(conn().query(u"select group_concat(distinct endereco) from clientes"_s).text(0, 0), u"X"_s);
}
