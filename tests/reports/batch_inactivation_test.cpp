/*
 * Tests the batch inactivation window. With the parameter row (60, 90) and today set to
 * 17/05/2024, it lists active holders who did not use the plan and have an installment more than
 * 60 days late. The list can be printed, and on confirmation each listed holder is set to INATIVO
 * with a log entry, after which the window asks for the program to close. hooks() gives the window
 * two callbacks that record the holder clicked and count close requests, so tests observe both.
 * statuses() reduces each holder's status, ordered by id, to its first letter. logs() returns the
 * log actions in insertion order.
 */
#include "layouts/pdf_probe.h"
#include "reports/batch_inactivation_window.h"
#include "reports/installment_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Today is 17/05/2024: 60 days before is 18/03/2024.
class BatchInactivationTest : public InstallmentRows {
protected:
    void SetUp() override
    {
        InstallmentRows::SetUp();
        conn().exec(u"insert into parametros values (60, 90)"_s);
        holder(1, u"AL SESSENTA E UM", u"ARARAS", u"PEDRO");
        installment(u"boleto", 1, 1, u"25.00", QDate(2024, 2, 17)); // 90 days
        installment(u"boleto", 1, 2, u"30.00", QDate(2024, 3, 17)); // 61 days
        installment(u"boleto", 1, 3, u"30.00", QDate(2024, 4, 17)); // 30 days: not yet
        holder(2, u"BIA SESSENTA", u"ARARAS", u"PEDRO");
        // Exactly 60 days late on 17/05/2024, which is not beyond the limit, so holder 2 stays
        // out.
        installment(u"boleto", 2, 1, u"30.00", QDate(2024, 3, 18));
        // The extra SIM marks this holder as having used the plan, which excludes it.
        holder(3, u"CAIO USOU O PLANO", u"ARARAS", u"PEDRO", u"ATIVO", u"SIM");
        installment(u"boleto", 3, 1, u"30.00", QDate(2023, 1, 1));
        holder(4, u"DANI SO PENDENTE", u"ARARAS", u"PEDRO");
        // Only an overdue pending booklet: never listed.
        installment(u"boleto_atrasado", 4, 1, u"30.00", QDate(2023, 1, 1));
        holder(5, u"EDU NAO USOU", u"LIMEIRA", u"JOÃO");
        // More than 60 days late and plan not used: holder 5 is listed.
        installment(u"boleto", 5, 1, u"40.00", QDate(2024, 1, 1));
        holder(6, u"FABIO INATIVO", u"ARARAS", u"PEDRO", u"INATIVO");
        // Already inactive, so holder 6 is excluded however late.
        installment(u"boleto", 6, 1, u"30.00", QDate(2023, 1, 1));
        window = std::make_unique<BatchInactivationWindow>(session, hooks());
        window->setOutput(&pdfs);
    }

    BatchInactivationHooks hooks()
    {
        BatchInactivationHooks h;
        // Records the id the window reports when a row is clicked.
        h.holderChosen = [this](qint64 id) { chosen = id; };
        // Counts close requests; a run must ask exactly once.
        h.closeProgram = [this] { ++closed; };
        return h;
    }

    QStringList statuses()
    {
        const ResultSet rs = conn().query(u"select status from clientes order by id"_s);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0).left(1);
        return out;
    }

    QStringList logs()
    {
        const ResultSet rs = conn().query(u"select acao from log order by codigo"_s);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }

    std::unique_ptr<BatchInactivationWindow> window;
    qint64 chosen = 0;
    int closed = 0;
};

} // namespace

TEST_F(BatchInactivationTest, ListsHoldersBeyondTheDaysWithTheOldestInstallmentAndPrints)
{
    window->FormActivate();
    EXPECT_EQ(
        window->windowTitle(), u"Funeraria - INATIVAÇÃO DE TITULARES COM PENDÊNCIAS ACIMA DE 60 DIAS"_s);
    EXPECT_EQ(window->heading()->text(), u"INATIVAÇÃO DE CLIENTES COM PENDÊNCIAS ACIMA DE 060 DIAS"_s);
    ASSERT_TRUE(window->Consulta());
    const ResultSet& rows = window->model()->result();
    ASSERT_EQ(rows.rowCount(), 2);
    // 61 days late is listed, 60 not; plan users, pending booklets and inactive holders never.
    EXPECT_EQ(rows.integer(0, u"id"), 1);
    // Parcelas counts the two installments past 60 days (90 and 61 days); the one 30 days late is
    // left out. The value is that of the oldest, the total is 25 + 30 = 55, and Dias is the age of
    // the oldest.
    EXPECT_EQ(rows.integer(0, u"Parcelas"), 2);
    EXPECT_EQ(rows.money(0, u"valor_parcela_boleto"), Money::fromReais(25));
    EXPECT_EQ(rows.money(0, u"TotalVencido"), Money::fromReais(55));
    EXPECT_EQ(rows.integer(0, u"Dias"), 90);
    EXPECT_EQ(rows.integer(1, u"id"), 5);
    // The total sums holders 1 and 5: 55 + 40 = 95.
    EXPECT_EQ(window->totalLabel()->text(), u"R$ 95,00"_s);
    EXPECT_FALSE(window->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());

    // Clicking a cell of the second row passes that row's holder id to holderChosen.
    QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {},
        window->grid()->visualRect(window->model()->index(1, 1)).center());
    EXPECT_EQ(chosen, 5);

    window->imprimir();
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    EXPECT_TRUE(text.contains(u"RELATÓRIO PARA INATIVAÇÃO DE CLIENTES COM PENDÊNCIAS ACIMA DE 060 DIAS"_s));
    EXPECT_TRUE(text.contains(u"FORAM ENCONTRADOS 2 REGISTROS"_s));
    EXPECT_TRUE(text.contains(u"TOTAL PENDENTE: R$ 95,00"_s));

    // Without a parameter every installment late by a day qualifies. A holder whose plan use
    // was never recorded is not one who did not use it: left out, as "SIM" is.
    holder(7, u"GIL SEM REGISTRO DE USO", u"LIMEIRA", u"JOÃO");
    // A null in utilizou is treated as unknown, not as no, so holder 7 is left out.
    conn().exec(u"update clientes set utilizou = null where id = 7"_s);
    installment(u"boleto", 7, 1, u"40.00", QDate(2023, 1, 1));
    conn().exec(u"delete from parametros"_s);
    ASSERT_TRUE(window->Consulta());
    // With limit 0, holder 2 (60 days late) joins holders 1 and 5; holder 7 stays out for its null
    // usage.
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->heading()->text(), u"INATIVAÇÃO DE CLIENTES COM PENDÊNCIAS ACIMA DE 000 DIAS"_s);
}

TEST_F(BatchInactivationTest, InactivatesEveryListedHolderWithItsLogEntryAfterTheQuestion)
{
    const QString consultar
        = u"É preciso clicar no botão \"Consultar\" para listar as pendências antes da inativação."_s;
    // Without a listing the click is refused with the Consultar message.
    window->inativarButton()->click();
    EXPECT_EQ(dialogs.last().text, consultar);
    ASSERT_TRUE(window->Consulta());
    window->imprimir();
    // The printed listing stays on screen: the batch is offered for exactly what was printed.
    dialogs.answer(false);
    // Printing does not drop the listing, so the question comes with no new Consulta, and the
    // Consultar message was shown only once.
    window->inativarButton()->click();
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Será feita a inativação em lote de \"2\" Titulares."_s));
    EXPECT_EQ(dialogs.texts().count(consultar), 1);

    ASSERT_TRUE(window->Consulta());
    dialogs.answer(false);
    window->inativarButton()->click();
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Será feita a inativação em lote de \"2\" Titulares."_s));
    // Answering no leaves every status as seeded.
    EXPECT_EQ(statuses(), (QStringList { u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"I"_s }));

    dialogs.answer(true);
    window->inativarButton()->click();
    // Holders 1 and 5 are now inactive, each with its own log entry.
    EXPECT_EQ(statuses(), (QStringList { u"I"_s, u"A"_s, u"A"_s, u"A"_s, u"I"_s, u"I"_s }));
    EXPECT_EQ(logs(),
        (QStringList { u"ALTEROU STATUS PARA INATIVO (INATIVAÇÃO EM LOTE) - TITULAR AL SESSENTA E UM"_s,
            u"ALTEROU STATUS PARA INATIVO (INATIVAÇÃO EM LOTE) - TITULAR EDU NAO USOU"_s }));
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"O sistema será fechado"_s));
    // After the run the bar is hidden but holds 2, one step per holder.
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_EQ(window->progressBar()->value(), 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(BatchInactivationTest, AFailureMidwayKeepsTheHoldersDoneAndSaysHowMany)
{
    // The trigger fails only the update of holder 5, the second one processed.
    conn().exec(
        u"create trigger falha_inativacao before update on clientes for each row begin "
        u"if new.id = 5 then signal sqlstate '45000' set message_text = 'falha simulada'; end if; end"_s);
    ASSERT_TRUE(window->Consulta());
    dialogs.answer(true);
    window->inativarButton()->click();
    conn().exec(u"drop trigger falha_inativacao"_s);
    // Holder 1 was finished before the failure and stays inactive with its log entry. Each holder
    // stands alone, with nothing undone across them.
    EXPECT_EQ(statuses(), (QStringList { u"I"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"I"_s }));
    EXPECT_EQ(logs().size(), 1);
    const auto& shown = dialogs.shown();
    ASSERT_GE(shown.size(), 3u);
    // The error is the second-to-last dialog, because the closing notice still follows it.
    EXPECT_EQ(shown[shown.size() - 2].caption, u"Erro"_s);
    EXPECT_EQ(shown[shown.size() - 2].text,
        u"Ocorreu um erro ao fazer inativação do titular. Procedimento cancelado. Erro: falha simulada.\r\r"
        u"Titulares inativados antes do erro: 1 de 2."_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"O sistema será fechado"_s));
    // The program is asked to close even after a failure.
    EXPECT_EQ(closed, 1);
}

TEST_F(BatchInactivationTest, StandardModeChangesNothing)
{
    // Operator label PADRÃO is denied: no status changes and no close request.
    session.setOperatorLabel(u"PADRÃO"_s);
    ASSERT_TRUE(window->Consulta());
    window->inativarButton()->click();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    EXPECT_EQ(statuses(), (QStringList { u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"I"_s }));
    EXPECT_EQ(closed, 0);
}
