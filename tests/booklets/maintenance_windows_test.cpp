/*
 * Tests that drive the change-value and renumber windows through clicks and keystrokes over one
 * holder's four-installment booklet. They check each window's state, the dialogs it raised, the
 * database rows and the operation log. Several cases make the database disagree with what the
 * window was told, either by editing rows directly or through an update-failing trigger, to show
 * how each window reports the mismatch and leaves the data untouched.
 */
#include "booklets/change_value_window.h"
#include "booklets/renumber_window.h"
#include "maintenance_fixture.h"
#include "ui/currency_edit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

const QDate kDue(2024, 1, 10);

class MaintenanceWindowsTest : public MaintenanceTest {
protected:
    // Every test starts from holder 57 with installments 1..4 due monthly from January 2024, the
    // first two paid.
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        holder(57);
        booklet(57, 1, 4, kDue, 2); // 1 and 2 paid
    }

    // The status passed is what the grid showed, and it may differ from the database row; the test
    // for installments paid meanwhile relies on that difference.
    std::unique_ptr<ChangeValueWindow> changeValue(qint64 parcela, const QString& status)
    {
        auto w = std::make_unique<ChangeValueWindow>(
            session, InstallmentChoice { 57, u"MARIA DAS DORES"_s, parcela, Money::fromReais(35), status });
        showActive(*w);
        return w;
    }

    QStringList values()
    {
        return column(
            u"select valor_parcela_boleto from boleto where id_cliente = 57 order by parcela_boleto"_s);
    }

    // Every row update of `table` raises "falha simulada" through a BEFORE UPDATE trigger.
    FailingInserts failUpdates(const QString& table)
    {
        const QString name = u"falha_upd_"_s + table;
        conn().exec(u"create trigger "_s + name + u" before update on "_s + table
            + u" for each row signal sqlstate '45000' set message_text = 'falha simulada'"_s);
        return { conn(), name };
    }
};

TEST_F(MaintenanceWindowsTest, ChangeValueShowsTheInstallmentLockedUntilEditar)
{
    const auto w = changeValue(3, u"PENDENTE"_s);
    EXPECT_EQ(w->windowTitle(), u"FUNERARIA - ALTERAR VALOR DA PARCELA"_s);
    EXPECT_EQ(w->parcelaLabel()->text(), u"3   -   MARIA DAS DORES"_s);
    EXPECT_EQ(w->valorField()->text(), u"R$ 35,00"_s);
    EXPECT_FALSE(w->valorField()->isEnabled());

    w->editarButton()->click();
    ASSERT_TRUE(w->valorField()->hasFocus());
    // The "x" is rejected with a warning and the rest is still accepted, with the point turned
    // into the comma: "3x7.5" leaves "37,5".
    type(u"3x7.5"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({ u"Insira somente valores numéricos!"_s }));
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(w->valorField()->text(), u"37,5"_s) << "the point enters the decimal comma";

    press(Qt::Key_Return);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->changed());
    EXPECT_FALSE(w->changedAll());
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"37.50"_s, u"35.00"_s }));
    // The log amount uses the log-amount format, 37,5, not the saved 37.50.
    EXPECT_EQ(logTexts(), QStringList({ u"ALTEROU VALOR PARCELA 3(37,5) - TITULAR MARIA DAS DORES"_s }));
}

TEST_F(MaintenanceWindowsTest, ChangeValueRefusals)
{
    {
        // A zero value is refused through `Valida` with an information dialog, and the window
        // stays open for another try.
        SCOPED_TRACE("zero: asked again, the window stays");
        const auto w = changeValue(3, u"PENDENTE"_s);
        w->editarButton()->click();
        w->valorField()->setValue(Money());
        EXPECT_FALSE(w->Valida());
        EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
        EXPECT_EQ(dialogs.last().text, u"Informe o novo valor da parcela."_s);
        EXPECT_TRUE(w->isVisible());
    }
    {
        SCOPED_TRACE("a paid installment: refused, the window closes");
        const auto w = changeValue(2, u"PAGO"_s);
        w->editarButton()->click();
        w->valorField()->setValue(Money::fromReais(50));
        w->salvarButton()->click();
        EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
        EXPECT_EQ(dialogs.last().text, u"Não é possível alterar valor de parcela já paga."_s);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->changed());
    }
    {
        SCOPED_TRACE("paid at another workstation after the grid was read");
        // The window is opened with PENDENTE, but the row is already paid, so the refusal comes
        // from the database state. Installment 3 stays paid for the rest of this test.
        conn().exec(u"update boleto set status_parcela_boleto = 'PAGO' where parcela_boleto = 3"_s);
        const auto w = changeValue(3, u"PENDENTE"_s);
        w->salvarButton()->click();
        EXPECT_EQ(dialogs.last().text, u"Não é possível alterar valor de parcela já paga."_s);
    }
    {
        SCOPED_TRACE("a database error");
        const auto guard = failUpdates(u"boleto"_s);
        const auto w = changeValue(4, u"PENDENTE"_s);
        w->todasBox()->setChecked(true);
        w->salvarButton()->click();
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer o recebimento da parcela selecionada. Procedimento cancelado. Erro: "
            "falha simulada."_s);
        EXPECT_FALSE(w->changed());
    }
    // None of the four refusal paths changed a value or wrote a log line.
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"35.00"_s, u"35.00"_s }));
    EXPECT_TRUE(logTexts().isEmpty());
}

// The booklet settled at another workstation after the grid was read: the window says nothing
// was changed, and nothing is logged.
TEST_F(MaintenanceWindowsTest, ChangeValueOfABookletSettledMeanwhileSaysSoAndLogsNothing)
{
    struct Case {
        bool todas;
        QString text;
    };
    const Case cases[] = {
        { false,
            u"A parcela \"3\" não está mais no carnê atual do titular: o carnê foi quitado ou excluído em "
            u"outra "
            "estação. Nenhum valor foi alterado.\r\r"_s },
        { true,
            u"O carnê atual do titular \"MARIA DAS DORES\" não tem parcela em aberto (todas pagas, ou o "
            u"carnê "
            "foi quitado ou excluído em outra estação). Nenhum valor foi alterado.\r\r"_s },
    };
    // With no booklet rows left, both the single and the all-installments paths must find nothing
    // to change. Each reports its own text and closes without logging.
    conn().exec(u"delete from boleto"_s); // the grid still shows installment 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.todas);
        const auto window = changeValue(3, u"PENDENTE"_s);
        window->todasBox()->setChecked(c.todas);
        window->editarButton()->click();
        window->valorField()->setValue(Money::fromReais(50));
        dialogs.clear();
        window->salvarButton()->click();
        ASSERT_EQ(dialogs.texts(), QStringList { c.text });
        EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->changed());
    }
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(values().isEmpty());
}

// With Todas checked, the selected installment being paid does not matter: installments 3 and 4,
// the unpaid ones, get 42.50.
TEST_F(MaintenanceWindowsTest, TodasChangesEveryUnpaidInstallmentWhicheverIsSelected)
{
    const auto w = changeValue(1, u"PAGO"_s);
    w->todasBox()->setChecked(true);
    w->editarButton()->click();
    w->valorField()->setValue(Money::fromCents(4250));
    w->salvarButton()->click();
    EXPECT_TRUE(w->changedAll());
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"42.50"_s, u"42.50"_s }));
    EXPECT_EQ(logTexts(), QStringList({ u"ALTEROU VALOR DE TODAS AS PARCELAS - CLIENTE MARIA DAS DORES"_s }));
}

// Installment 4 is set to 40 behind the window's back. Enter with focus on the Todas box saves the
// shown 35,00 and closes, so the value returns to 35.00.
TEST_F(MaintenanceWindowsTest, EnterBeforeEditarSavesTheShownValueAndCloses)
{
    conn().exec(u"update boleto set valor_parcela_boleto = 40 where parcela_boleto = 4"_s);
    const auto w = changeValue(4, u"PENDENTE"_s);
    ASSERT_TRUE(w->todasBox()->hasFocus());
    press(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(values(), QStringList({ u"35.00"_s, u"35.00"_s, u"35.00"_s, u"35.00"_s }));

    const auto esc = changeValue(4, u"PENDENTE"_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(esc->isVisible());
    // Only the Enter save was logged; closing with Escape logs nothing.
    EXPECT_EQ(logTexts().size(), 1);
}

TEST_F(MaintenanceWindowsTest, RenumberAsksAndRenumbersTheWholeBooklet)
{
    RenumberWindow w(session, 57, u"MARIA DAS DORES"_s);
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"RENUMERAR PARCELAS"_s);
    ASSERT_TRUE(w.aPartirField()->hasFocus());
    type(u"a"_s);
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores numéricos!"_s);
    EXPECT_TRUE(w.aPartirField()->text().isEmpty());

    // An empty field is refused as not greater than zero.
    EXPECT_FALSE(w.renumerar());
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s);

    type(u"13"_s);
    // Declining the confirmation makes `renumerar` return false and hides the window, and no
    // number or log line changes.
    dialogs.answer(false);
    EXPECT_FALSE(w.renumerar());
    EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
    EXPECT_EQ(dialogs.last().text, u"Confirma nova numeração das parcelas do titular \"MARIA DAS DORES\"?"_s);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(installments(57), expectedPairs(1, 4, kDue));
    EXPECT_TRUE(logTexts().isEmpty());

    showActive(w);
    dialogs.answer(true);
    w.renumerarButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Renumbering from 13 moves the whole booklet 1..4 to 13..16 and keeps each due date.
    EXPECT_EQ(installments(57), expectedPairs(13, 4, kDue));
    EXPECT_EQ(logTexts(), QStringList({ u"RENUMEROU AS PARCELAS DO TITULAR: MARIA DAS DORES"_s }));
}

// The cash-book update fails, so the error names the cash book. The window stays open, and the
// booklet and the entry keep their old numbers.
TEST_F(MaintenanceWindowsTest, RenumberFailureNamesTheCashBookAndChangesNothing)
{
    cash(1, 57, 1, kDue);
    const auto guard = failUpdates(u"caixa"_s);
    RenumberWindow w(session, 57, u"MARIA DAS DORES"_s);
    showActive(w);
    type(u"2"_s);
    dialogs.answer(true);
    EXPECT_FALSE(w.renumerar());
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Ocorreu um erro ao alterar numeração de parcelas baixadas no caixa. Procedimento cancelado. Erro: "
        "falha simulada.\r\r"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(installments(57), expectedPairs(1, 4, kDue));
    EXPECT_EQ(cashEntries(57), expectedPairs(1, 1, kDue));
    EXPECT_TRUE(logTexts().isEmpty());
}

} // namespace
