/*
 * Exercises the anonymisation of former holders. The window lists inactive holders who have
 * nothing open and whose last activity is older than the chosen number of years. On confirmation
 * it replaces their personal data, dependents, notes, cash-book names and log texts, while the
 * financial report figures stay as they were. The fixture seeds holders that qualify next to
 * neighbours that must be kept, and builds an AnonymisationWindow whose PDFs go to pdfs. Each test
 * lists with Consulta, answers the confirmation through the dialogs stub, and clicks the button.
 * Finally it compares database rows, dialog texts and the log with what was there before.
 */
#include "reports/anonymisation.h"
#include "reports/anonymisation_window.h"
#include "reports/cash_report_window.h"
#include "reports/financial_windows.h"
#include "reports/holder_finance.h"
#include "reports/paid_windows.h"
#include "reports/personal_data.h"
#include "reports/personal_data_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Today is 17/05/2024: five years before is 17/05/2019.
class AnonymisationTest : public PersonalDataRows {
protected:
    // With the default of 5 years the cut is 17/05/2019. Each group below sits on one side of that
    // cut or fails another rule, so the listing is decided case by case.
    void SetUp() override
    {
        PersonalDataRows::SetUp();
        // Settled long ago, with a dependent, a note, fees and log entries.
        person(10, u"VELHO QUITADO"_s, u"111.444.777-35"_s, u"INATIVO", QDate(2010, 1, 10));
        // The dependent, the note, both installments, both cash entries, the fee and the three log
        // entries all belong to holder 10. They show what the run must rewrite and what it must
        // leave alone.
        dependent(100, 10, u"FILHO DO VELHO"_s, u"222.333.444-05"_s);
        note(10, 1, u"FILHO MUDOU PARA CAMPINAS"_s, QDate(2017, 1, 2));
        installment(u"boleto_fechado", 10, 1, u"30.00", QDate(2018, 6, 10), QDate(2018, 6, 1), u"PIX");
        installment(u"boleto", 10, 2, u"30.00", QDate(2018, 7, 10), QDate(2018, 7, 5), u"DINHEIRO");
        cash(1, 10, u"VELHO QUITADO"_s, 1, u"30.00", QDate(2018, 6, 10), QDate(2018, 6, 1));
        cash(2, 10, u"VELHO QUITADO"_s, 2, u"30.00", QDate(2018, 7, 10), QDate(2018, 7, 5));
        fee(1, 10, u"50.00", QDate(2010, 1, 10));
        logEntry(u"CADASTROU HISTÓRICO FILHO MUDOU PARA CAMPINAS - TITULAR VELHO QUITADO"_s);
        logEntry(u"CADASTROU DEPENDENTE: FILHO DO VELHO DO TITULAR 10"_s);
        logEntry(u"RECEBEU PARCELA 2 - TITULAR VELHO QUITADO"_s);
        // Last paid the day before the cut: qualifies. Another holder bears the same name.
        person(12, u"VELHO UM DIA ANTES"_s, u"529.982.247-25"_s, u"INATIVO", QDate(2012, 1, 1));
        // Paid on 16/05/2019, one day before the cut, so holder 12 is listed. The listing reports
        // this payment date because it is later than the due date.
        installment(u"boleto_fechado", 12, 1, u"25.00", QDate(2019, 5, 10), QDate(2019, 5, 16), u"PIX");
        cash(3, 12, u"VELHO UM DIA ANTES"_s, 1, u"25.00", QDate(2019, 5, 10), QDate(2019, 5, 16));
        person(18, u"VELHO UM DIA ANTES"_s, u"390.533.447-05"_s, u"ATIVO", QDate(2020, 1, 1));
        logEntry(u"RECEBEU PARCELA 1 - TITULAR VELHO UM DIA ANTES"_s);
        // Kept: paid on the day of the cut; something open; active; a recent note.
        person(11, u"VELHO NO LIMITE"_s, u"000.000.001-91"_s, u"INATIVO", QDate(2011, 1, 1));
        // Paid on 17/05/2019, exactly the cut, so holder 11 is not old enough at 5 years. It does
        // qualify at 1 year.
        installment(u"boleto_fechado", 11, 1, u"25.00", QDate(2019, 5, 10), QDate(2019, 5, 17), u"PIX");
        person(13, u"VELHO COM PENDENTE"_s, u"000.000.002-72"_s, u"INATIVO", QDate(2010, 1, 1));
        // An overdue booklet still open keeps holder 13, however old.
        installment(u"boleto_atrasado", 13, 1, u"20.00", QDate(2012, 1, 10));
        person(14, u"VELHO PARCELA ABERTA"_s, u"000.000.003-53"_s, u"INATIVO", QDate(2010, 1, 1));
        installment(u"boleto", 14, 1, u"20.00", QDate(2012, 1, 10));
        person(15, u"ANTIGO ATIVO"_s, u"000.000.004-34"_s, u"ATIVO", QDate(2010, 1, 1));
        person(16, u"VELHO COM HISTORICO RECENTE"_s, u"000.000.005-15"_s, u"INATIVO", QDate(2010, 1, 1));
        // A note from 2022 counts as activity: it keeps holder 16 at 5 years, but it is older than
        // a 1-year cut.
        note(16, 1, u"PEDIU PARA VOLTAR"_s, QDate(2022, 3, 1));

        // The window is built only after every row exists; output is captured in pdfs.
        window = std::make_unique<AnonymisationWindow>(session);
        window->setOutput(&pdfs);
    }

    // Reads the id column of the window's current result in display order, so tests also check the
    // ordering.
    QList<qint64> listedIds()
    {
        QList<qint64> ids;
        const ResultSet& rows = window->model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.integer(r, u"id");
        return ids;
    }

    // What the financial reports add up over the whole history.
    QStringList reportFigures()
    {
        QStringList out;
        // The range spans every date seeded above, so each report covers the whole history.
        const QDate from(2005, 1, 1), to(2024, 5, 17);
        CashReportWindow cashBook(session);
        cashBook.FormActivate();
        cashBook.startDate()->setDate(from);
        cashBook.endDate()->setDate(to);
        cashBook.collectorList()->setCurrentText(u"TODOS"_s);
        EXPECT_TRUE(cashBook.Consulta());
        out << u"caixa: "_s + cashBook.countLabel()->text() + u" / "_s + cashBook.totalLabel()->text();
        // Runs the paid-installments report once for each value of its second constructor
        // argument. It sums valor_parcela_boleto because the window's labels give only a count.
        for (bool closed : { false, true }) {
            PaidInstallmentsReportWindow paid(session, closed);
            paid.FormActivate();
            setPeriod(paid.fromDate(), paid.toDate(), from, to);
            EXPECT_TRUE(paid.Consulta());
            Money sum;
            for (int r = 0; r < paid.model()->result().rowCount(); ++r)
                sum += paid.model()->result().money(r, u"valor_parcela_boleto");
            out << u"baixadas: "_s + paid.countLabel()->text() + u" / "_s + sum.format();
        }
        PaymentMapWindow inactive(session, PaymentMapWindow::Kind::Inactive);
        inactive.FormActivate();
        EXPECT_TRUE(inactive.Consulta());
        out << u"mapa inativos: "_s + inactive.countLabel()->text();
        // Holders 10 and 12 are the two that get anonymised, so their paid and due totals must
        // survive unchanged.
        for (qint64 id : { 10, 12 }) {
            const HolderFinance f = loadHolderFinance(conn(), id);
            out << QString::number(id) + u": "_s + f.totalPaid().format() + u" / "_s + f.totalDue().format();
        }
        return out;
    }

    std::unique_ptr<AnonymisationWindow> window;
};

} // namespace

TEST_F(AnonymisationTest, ListsInactiveHoldersWithNothingOpenLongerThanTheYearsAsked)
{
    // Five years is the value the window starts with.
    EXPECT_EQ(window->yearsBox()->value(), 5);
    ASSERT_TRUE(window->Consulta());
    EXPECT_EQ(listedIds(), (QList<qint64> { 10, 12 }));
    EXPECT_EQ(window->countLabel()->text(), u"Foram encontrados 2 registros"_s);
    // Rows come ordered by id, so row 0 is holder 10 and row 1 is holder 12.
    EXPECT_EQ(window->model()->result().date(0, u"UltimaAtividade"), QDate(2018, 7, 10));
    EXPECT_EQ(window->model()->result().date(1, u"UltimaAtividade"), QDate(2019, 5, 16));

    // Another number of years empties the listing until it is asked again.
    window->yearsBox()->setValue(1);
    // Changing the years drops the listing, so a run cannot act on holders chosen under the old
    // value.
    EXPECT_FALSE(window->isListed());
    // Even with the confirmation answered yes, the click is refused until Consulta runs again.
    dialogs.answer(true);
    window->anonimizarButton()->click();
    EXPECT_EQ(dialogs.last().text,
        u"É preciso clicar no botão \"Consultar\" para listar os ex-titulares antes da anonimização."_s);
    // A year back from today also reaches the one paid on the day of the cut and the old note.
    ASSERT_TRUE(window->Consulta());
    // With one year the cut is 17/05/2023, so holder 11 (paid 17/05/2019) and holder 16 (note of
    // 01/03/2022) join. Holders 13 and 14 still have something open, and 15 and 18 are active.
    EXPECT_EQ(listedIds(), (QList<qint64> { 10, 11, 12, 16 }));
}

TEST_F(AnonymisationTest, ReplacesThePersonalDataAndLeavesEveryFigureAsItWas)
{
    // Snapshots taken before the run are compared after it to prove nothing but personal data
    // moved.
    const QStringList figuresBefore = reportFigures();
    QStringList kept;
    for (qint64 id : { 11, 13, 14, 15, 16, 18 })
        kept << rowsOf(id);
    // The rows of holder 10 that contain the text boleto must come back identical.
    const QStringList bookletsBefore = rowsOf(10).filter(u"boleto"_s);

    ASSERT_TRUE(window->Consulta());
    // Answering no cancels the run, so the question, which states the count of 2, leaves holder
    // 10's name in place.
    dialogs.answer(false);
    window->anonimizarButton()->click();
    EXPECT_TRUE(
        dialogs.last().text.startsWith(u"Serão anonimizados os dados pessoais de \"2\" ex-titulares"_s));
    EXPECT_EQ(conn().query(u"select titular from clientes where id = 10"_s).text(0, 0), u"VELHO QUITADO"_s);

    dialogs.answer(true);
    window->anonimizarButton()->click();
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    EXPECT_EQ(dialogs.last().text, u"Ex-titulares anonimizados: 2 de 2."_s);
    // The bar is hidden when the run ends but keeps its last value, one step per holder.
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_EQ(window->progressBar()->value(), 2);
    EXPECT_EQ(window->model()->rowCount(), 0); // listed again: nobody left

    const ResultSet h = conn().query(u"select * from clientes where id = 10"_s);
    EXPECT_EQ(h.text(0, u"titular"), u"TITULAR ANONIMIZADO 10"_s);
    // The cpf, phone, mobile and cep keep their mask punctuation with blanks where the digits
    // were. The birth date and rg become null and the address columns empty text.
    EXPECT_EQ(h.text(0, u"cpf"), u"   .   .   -  "_s);
    EXPECT_TRUE(h.isNull(0, u"nascimento"));
    EXPECT_TRUE(h.isNull(0, u"rg"));
    for (const char16_t* column : { u"endereco", u"numero", u"bairro", u"religiao" })
        EXPECT_EQ(h.text(0, QStringView(column)), QString()) << QString::fromUtf16(column).toStdString();
    EXPECT_EQ(h.text(0, u"telefone"), u"(  )     -    "_s);
    EXPECT_EQ(h.text(0, u"celular"), u"(  )     -    "_s);
    EXPECT_EQ(h.text(0, u"cep"), u"  .   -   "_s);
    // What the figures and the lists by city, plan and collector read stays.
    EXPECT_EQ(h.text(0, u"cidade"), u"ARARAS"_s);
    EXPECT_EQ(h.date(0, u"datacontrato"), QDate(2010, 1, 10));
    EXPECT_EQ(h.money(0, u"valorparcela"), Money::fromReais(35));
    EXPECT_EQ(h.text(0, u"status"), u"INATIVO"_s);
    EXPECT_EQ(h.text(0, u"pagamento"), u"PLANO OURO"_s);

    const ResultSet d
        = conn().query(u"select nome, cpf, nascimento, rg, grau from dependentes where id = 100"_s);
    EXPECT_EQ(d.text(0, 0), u"DEPENDENTE ANONIMIZADO 100"_s);
    EXPECT_EQ(d.text(0, 1), u"   .   .   -  "_s);
    // Unlike the holder's birth date, the dependent's is left as a blank date mask rather than
    // null. The relationship in grau stays.
    EXPECT_EQ(d.text(0, 2), u"  /  /    "_s);
    EXPECT_TRUE(d.isNull(0, 3));
    EXPECT_EQ(d.text(0, 4), u"FILHO(A)"_s);
    const ResultSet n = conn().query(u"select historico, data from historico where id_cliente = 10"_s);
    EXPECT_EQ(n.text(0, 0), u"HISTÓRICO ANONIMIZADO"_s);
    // The note text is replaced but its date is kept.
    EXPECT_EQ(n.date(0, 1), QDate(2017, 1, 2));
    // Cash-book rows carry their own copy of the holder's name, which is rewritten too.
    EXPECT_EQ(conn().query(u"select distinct titular from caixa where cod_titular = 10"_s).text(0, 0),
        u"TITULAR ANONIMIZADO 10"_s);
    EXPECT_EQ(rowsOf(10).filter(u"boleto"_s), bookletsBefore);

    // Untouched: the holders kept, every figure of the reports.
    QStringList keptAfter;
    for (qint64 id : { 11, 13, 14, 15, 16, 18 })
        keptAfter << rowsOf(id);
    EXPECT_EQ(keptAfter, kept);
    EXPECT_EQ(reportFigures(), figuresBefore);

    // The log keeps what happened without whom; the entry of a shared name stays, since it
    // cannot tell which of the two it was. The tool's own entries carry codes only.
    EXPECT_EQ(logTexts(),
        (QStringList { u"CADASTROU HISTÓRICO ANONIMIZADO - TITULAR TITULAR ANONIMIZADO 10"_s,
            u"CADASTROU DEPENDENTE: DEPENDENTE ANONIMIZADO DO TITULAR 10"_s,
            u"RECEBEU PARCELA 2 - TITULAR TITULAR ANONIMIZADO 10"_s,
            u"RECEBEU PARCELA 1 - TITULAR VELHO UM DIA ANTES"_s,
            u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 10"_s,
            u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 12"_s,
            u"ANONIMIZOU EX-TITULARES (LGPD): 2 DE 2, INATIVOS HÁ MAIS DE 5 ANOS"_s }));

    // Nothing personal is left to export.
    const QByteArray json = personalDataJson(loadPersonalData(conn(), 10), clock.now());
    // The personal-data export of holder 10 is searched for the old names, documents, note text
    // and several other personal values. None of them may appear.
    for (const char* gone : { "VELHO QUITADO", "111.444.777-35", "FILHO DO VELHO", "222.333.444-05",
             "CAMPINAS", "1950-03-09", "RG-10", "99876-5432", "JARDIM", "13.600-000" })
        EXPECT_FALSE(json.contains(gone)) << gone;
}

TEST_F(AnonymisationTest, AHolderFailingHalfwayIsLeftWholeAndTheRunSaysHowFarItWent)
{
    // Snapshot of holder 12, which must be restored exactly after its failed step is undone.
    const QStringList before = rowsOf(12);
    // The cash book comes after the registry, the dependents and the notes: a failure there must undo
    // them all.
    conn().exec(u"create trigger falha_anonimizacao before update on caixa for each row begin "
                u"if old.cod_titular = 12 then signal sqlstate '45000' set message_text = 'falha simulada'; "
                u"end if; end"_s);
    ASSERT_TRUE(window->Consulta());
    dialogs.answer(true);
    window->anonimizarButton()->click();
    // Dropped right after the run, so only the anonymisation meets the trigger.
    conn().exec(u"drop trigger falha_anonimizacao"_s);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    // The error names how many holders were finished before the failure: holder 10 of the two.
    EXPECT_EQ(dialogs.last().text,
        u"Ocorreu um erro ao anonimizar o titular. Procedimento cancelado. Erro: falha simulada.\r\r"
        u"Titulares anonimizados antes do erro: 1 de 2."_s);
    // Holder 12's registry, dependents and notes, already changed before the cash book failed, are
    // rolled back with it.
    EXPECT_EQ(rowsOf(12), before);
    // Holder 10 was committed before the failure and stays anonymised.
    EXPECT_EQ(conn().query(u"select titular from clientes where id = 10"_s).text(0, 0),
        u"TITULAR ANONIMIZADO 10"_s);
    // Only holder 10 gets a per-holder entry. The summary records 1 of 2.
    EXPECT_EQ(logTexts().filter(u"ANONIMIZOU"_s),
        (QStringList { u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 10"_s,
            u"ANONIMIZOU EX-TITULARES (LGPD): 1 DE 2, INATIVOS HÁ MAIS DE 5 ANOS"_s }));
    // The listing is refreshed after the failure and shows only the holder still left.
    EXPECT_EQ(listedIds(), (QList<qint64> { 12 }));
}

TEST_F(AnonymisationTest, AHolderNoLongerQualifyingWhenItsTurnComesIsKept)
{
    ASSERT_TRUE(window->Consulta());
    // Another workstation reactivates one meanwhile; later a new booklet opens something.
    conn().exec(u"update clientes set status = 'ATIVO' where id = 12"_s);
    dialogs.answer(true);
    window->anonimizarButton()->click();
    EXPECT_EQ(dialogs.last().text,
        u"Ex-titulares anonimizados: 1 de 2.\rDeixaram de atender aos critérios e foram mantidos: 1."_s);
    EXPECT_EQ(
        conn().query(u"select titular from clientes where id = 12"_s).text(0, 0), u"VELHO UM DIA ANTES"_s);

    conn().exec(u"update clientes set status = 'INATIVO' where id = 12"_s);
    // A new open booklet, due after today, makes holder 12 fail the criteria again even once
    // inactive.
    installment(u"boleto", 12, 2, u"25.00", QDate(2024, 6, 10));
    // Called directly with today's date and 5 years, anonymiseHolder returns false and changes
    // nothing.
    EXPECT_FALSE(anonymiseHolder(session, 12, clock.now().date(), 5));
    EXPECT_EQ(
        conn().query(u"select titular from clientes where id = 12"_s).text(0, 0), u"VELHO UM DIA ANTES"_s);
}

TEST_F(AnonymisationTest, StandardModeAndAnEmptyListingChangeNothing)
{
    ASSERT_TRUE(window->Consulta());
    // An operator labelled PADRÃO is refused before anything is written.
    session.setOperatorLabel(u"PADRÃO"_s);
    dialogs.answer(true);
    window->anonimizarButton()->click();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    EXPECT_EQ(conn().query(u"select titular from clientes where id = 10"_s).text(0, 0), u"VELHO QUITADO"_s);

    session.setOperatorLabel(u"MARIA"_s);
    // Thirty years puts the cut at 17/05/1994, before any activity seeded, so the listing is
    // empty.
    window->yearsBox()->setValue(30);
    ASSERT_TRUE(window->Consulta());
    // With nobody listed the click only reports so: no question, no run and no log entry.
    window->anonimizarButton()->click();
    EXPECT_EQ(dialogs.last().text, u"Nenhum ex-titular a anonimizar."_s);
    EXPECT_TRUE(logTexts().filter(u"ANONIMIZOU"_s).isEmpty());
}

TEST(AnonymiseLogText, TakesOutNamesNotesAndDependentsOnly)
{
    // Replacement text as the tool writes it for holder 7; the holder's own name is JOSÉ LIMA.
    const QString anon = u"TITULAR ANONIMIZADO 7"_s;
    // Each case pairs a log text with what it must become.
    const struct {
        QString before, after;
    } cases[] = {
        { u"RECEBEU PARCELA 3 - TITULAR JOSÉ LIMA"_s,
            u"RECEBEU PARCELA 3 - TITULAR TITULAR ANONIMIZADO 7"_s },
        { u"ALTEROU TITULAR: JOSÉ LIMA"_s, u"ALTEROU TITULAR: TITULAR ANONIMIZADO 7"_s },
        { u"ALTEROU VALOR DE TODAS AS PARCELAS - CLIENTE JOSÉ LIMA"_s,
            u"ALTEROU VALOR DE TODAS AS PARCELAS - CLIENTE TITULAR ANONIMIZADO 7"_s },
        { u"ALTEROU VALOR PARCELA 4(35.00) - TITULAR JOSÉ LIMA"_s,
            u"ALTEROU VALOR PARCELA 4(35.00) - TITULAR TITULAR ANONIMIZADO 7"_s },
        { u"CADASTROU HISTÓRICO LIGOU - TITULAR JOSÉ LIMA"_s,
            u"CADASTROU HISTÓRICO ANONIMIZADO - TITULAR TITULAR ANONIMIZADO 7"_s },
        { u"EXCLUIU DEPENDENTE: ANA LIMA DO TITULAR 7"_s,
            u"EXCLUIU DEPENDENTE: DEPENDENTE ANONIMIZADO DO TITULAR 7"_s },
        // Another holder whose name ends like this one's, and texts without a name, stay.
        { u"RECEBEU PARCELA 3 - TITULAR MARIA JOSÉ LIMA"_s,
            u"RECEBEU PARCELA 3 - TITULAR MARIA JOSÉ LIMA"_s },
        { u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 7"_s,
            u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 7"_s },
    };
    // The original text is streamed on failure so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(anonymiseLogText(c.before, u"JOSÉ LIMA"_s, anon), c.after) << c.before.toStdString();
}
