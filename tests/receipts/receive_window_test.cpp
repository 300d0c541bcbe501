/*
 * Drives the counter's receive window and barcode window against the ReceiptTest database. Each
 * receive test opens a window on one stored installment, queues dialog answers before the click
 * that asks them, and then checks several things: the boxes shown and their order, the installment
 * rows, the cash entries, the activity log and the parcel numbers the hooks reported. The barcode
 * test feeds whole and broken scans into one window and checks which installment, if any, reaches
 * the receive hook.
 */
#include "receipt_fixture.h"
#include "receipts/barcode_window.h"
#include "receipts/receive_window.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"
#include "ui/result_table_model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

// Every test starts with holder 1 and its booklet. The expectations read installments of R$ 40,00
// owned by JOSE DA SILVA, the last of them number 12.
class ReceiveWindowTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        insertHolder(1);
        insertBooklet(1);
    }

    // Builds a window on installment parcela of holder. The hooks append the parcel number to
    // received when an installment is saved and to reprinted when a stub is printed again. The
    // dereference assumes the installment exists.
    std::unique_ptr<ReceiveWindow> window(int parcela, qint64 holder = 1)
    {
        auto w = std::make_unique<ReceiveWindow>(session, *loadInstallment(conn(), holder, parcela),
            ReceiveWindowHooks { [this](int p) { received << p; }, [this](int p) { reprinted << p; } });
        return w;
    }

    // The amount field starts disabled, so EDITAR is clicked first. selectAll makes the typed text
    // replace the shown value instead of adding to it.
    void typeAmount(ReceiveWindow& w, const QString& text)
    {
        w.editarButton()->click();
        w.amountField()->selectAll();
        QTest::keyClicks(w.amountField(), text);
    }

    // Filled by the window hooks, in call order.
    QList<int> received;
    QList<int> reprinted;
};

// The keypad's point types the decimal comma: "30.5" is thirty reais and fifty, not 305.
TEST_F(ReceiveWindowTest, PointTypesTheDecimalComma)
{
    auto w = window(5);
    typeAmount(*w, u"30.5"_s);
    // 3050 cents is R$ 30,50.
    EXPECT_EQ(w->amountField()->value(), Money::fromCents(3050));
}

TEST_F(ReceiveWindowTest, SavesWithCarryLogAndRefresh)
{
    auto w = window(5);
    EXPECT_EQ(w->windowTitle(), u"FUNERARIA - VALOR RECEBIDO"_s);
    EXPECT_FALSE(w->amountField()->isEnabled());
    EXPECT_FALSE(w->lastBanner()->isVisibleTo(w.get()));
    // Paying 30,00 on 40,00 leaves 10,00 owed, which is added to installment 6: 40,00 + 10,00 =
    // 50,00, the figure in the third box.
    typeAmount(*w, u"30,00"_s);
    w->formField()->setCurrentText(u"PIX"_s);
    dialogs.answer(true); // installment 4 is open: go on
    dialogs.answer(true); // confirmation
    dialogs.answer(true); // print installment 6 again
    // Three boxes take the three queued answers in order. The Yes to the reprint offer is what
    // puts 6 into reprinted.
    w->salvarButton()->click();
    EXPECT_EQ(dialogs.shown().at(0).caption, u"Parcela Anterior Aberta"_s);
    EXPECT_EQ(
        dialogs.shown().at(1).text, u"Deseja baixar a parcela \"5\" do(a) titular: \"JOSE DA SILVA\"?\r\r"_s);
    // The holder's stub of 6 still reads 40,00: told, and offered again.
    EXPECT_EQ(dialogs.shown().at(2).text,
        u"Parcela 6 passa a R$ 50,00.\rDeseja imprimir a parcela 6 novamente?\r\r"_s);
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(reprinted, QList<int> { 6 });
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(installment(1, 5, u"concat(status_parcela_boleto, valor_parcela_boleto, f_pagamento)"_s),
        u"PAGO30.00PIX"_s);
    EXPECT_EQ(installment(1, 6, u"valor_parcela_boleto"_s), u"50.00"_s);
    // Exactly one cash entry goes in, for the 30 received rather than the installment's 40.
    EXPECT_EQ(cashCount(u"valor = 30"_s), 1);
    EXPECT_EQ(received, QList<int> { 5 });
    EXPECT_EQ(logTexts(), QStringList { u"RECEBEU PARCELA 5 - TITULAR JOSE DA SILVA"_s });
}

TEST_F(ReceiveWindowTest, RefusalsWriteNothing)
{
    // Installment 3 is the only paid row, so the count of PAGO rows must stay at 1 through every
    // case.
    setInstallment(1, 3, u"status_parcela_boleto = 'PAGO'"_s);
    insertHolder(2, u"SEM COBRADOR"_s, QString());
    insertBooklet(2);
    // Each case names the box that ends the attempt. lastText is matched against either its
    // caption or its text, and closed says whether the window is gone afterwards.
    struct Case {
        const char* name;
        qint64 holder;
        int parcela;
        const char* amount; // typed after "&EDITAR"; null: untouched
        std::vector<bool> answers;
        QString lastText;
        bool closed;
    };
    // Each queued answer is for a box shown before the refusal. The zero-amount case queues none,
    // so its refusal comes before any question.
    const Case cases[] = {
        { "previous open, No", 1, 5, nullptr, { false }, u"Parcela Anterior Aberta"_s, true },
        { "confirmation No", 1, 1, nullptr, { false }, u"Confirmação"_s, true },
        { "zero amount", 1, 1, "0", {}, u"Informe o novo valor da parcela."_s, false },
        { "already paid", 1, 3, nullptr, { true }, u"Não é possível receber parcela já paga."_s, true },
        { "no collector", 2, 1, nullptr, { true },
            u"Cobrador não localizado. Entre no cadastro do Titular e "
            u"informe o cobrador antes de prosseguir.\r\r"_s,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes from the previous case are dropped so last() refers to this one.
        dialogs.clear();
        auto w = window(c.parcela, c.holder);
        // Shown so that isVisible can tell a window that closed itself from one still open.
        w->show();
        if (c.amount)
            typeAmount(*w, QString::fromLatin1(c.amount));
        for (bool a : c.answers)
            dialogs.answer(a);
        w->salvarButton()->click();
        ASSERT_FALSE(dialogs.empty());
        const auto& last = dialogs.last();
        EXPECT_TRUE(last.caption == c.lastText || last.text == c.lastText) << last.text.toStdString();
        EXPECT_EQ(w->isVisible(), !c.closed);
        // No refused case leaves a cash entry.
        EXPECT_EQ(cashCount(), 0);
        EXPECT_EQ(
            conn().query(u"select count(*) from boleto where status_parcela_boleto = 'PAGO'"_s).integer(0, 0),
            1);
    }
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(ReceiveWindowTest, MoreThanDueWithTheNextPaidWarnsOnceAndChangesNothingElse)
{
    // With installment 2 already paid there is nowhere to carry the 15,00 received above the 40,00
    // due.
    setInstallment(1, 2, u"status_parcela_boleto = 'PAGO'"_s);
    auto w = window(1);
    w->show();
    typeAmount(*w, u"55"_s);
    dialogs.answer(true);
    w->salvarButton()->click();
    // Only two boxes appear: the confirmation answered Yes, then the warning, which needs no
    // answer. The receipt still goes ahead at the full 55,00.
    EXPECT_EQ(dialogs.texts(),
        (QStringList { u"Deseja baixar a parcela \"1\" do(a) titular: \"JOSE DA SILVA\"?\r\r"_s,
            u"A parcela posterior: \"2\" encontra-se PAGA. Não será possível passar a diferença do valor na "
            u"parcela seguinte.\r\r"_s }));
    EXPECT_EQ(installment(1, 1, u"concat(status_parcela_boleto, valor_parcela_boleto)"_s), u"PAGO55.00"_s);
    // Only installment 1 departs from 40; installment 2 keeps its value.
    EXPECT_EQ(
        conn().query(u"select count(*) from boleto where valor_parcela_boleto <> 40"_s).integer(0, 0), 1);
    EXPECT_EQ(cashCount(u"valor = 55"_s), 1);
}

// R$ 100,00 on an installment of R$ 40,00 would leave the next one at -R$ 20,00: refused, with
// the most this installment can take; the amount stays open for correction.
TEST_F(ReceiveWindowTest, AnAmountThatWouldLeaveTheNextAtZeroOrBelowIsRefused)
{
    auto w = window(1);
    w->show();
    // Taking 100,00 - 40,00 = 60,00 off the next installment's 40,00 gives -20,00. The most
    // accepted is 40,00 + 40,00 - 0,01 = 79,99, which leaves the next at R$ 0,01.
    typeAmount(*w, u"100"_s);
    dialogs.answer(true);
    w->salvarButton()->click();
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"O valor recebido deixaria a parcela seguinte: \"2\" com valor de -R$ 20,00. Receba no máximo "
        u"R$ 79,99 na parcela \"1\"; a parcela \"2\" pode ser recebida separadamente.\r\r"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->amountField()->isEnabled());
    EXPECT_EQ(w->amountField()->value(), Money::fromReais(100));
    // Neither the value nor the status of any installment changes.
    EXPECT_EQ(conn()
                  .query(u"select count(*) from boleto where valor_parcela_boleto <> 40 or "
                         u"status_parcela_boleto <> 'PENDENTE'"_s)
                  .integer(0, 0),
        0);
    EXPECT_EQ(cashCount(), 0);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(ReceiveWindowTest, LastInstallmentOnlyWhole)
{
    // With 11 paid, 12 is the last open installment, and the banner shows its number padded to
    // three digits.
    setInstallment(1, 11, u"status_parcela_boleto = 'PAGO'"_s);
    auto w = window(12);
    w->show();
    EXPECT_TRUE(w->lastBanner()->isVisible());
    EXPECT_EQ(w->lastBanner()->text(), u"ÚLTIMA PARCELA - Nº 012"_s);
    typeAmount(*w, u"30"_s);
    dialogs.answer(true);
    // A partial amount on the last installment is refused with nothing written. The amount closes
    // again and returns to the whole 40,00.
    w->salvarButton()->click();
    EXPECT_EQ(dialogs.last().text,
        u"Não existe parcela posterior à \"12\". Não será possível passar a diferença do valor na parcela "
        u"seguinte.\rA ação será cancelada!\r\r"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->amountField()->isEnabled());
    EXPECT_EQ(w->amountField()->value(), Money::fromReais(40));
    EXPECT_EQ(cashCount(), 0);

    // The second save, with the untouched amount, goes through and ends with the reminder to
    // settle the booklet.
    dialogs.answer(true);
    w->salvarButton()->click();
    EXPECT_EQ(installment(1, 12, u"concat(status_parcela_boleto, valor_parcela_boleto)"_s), u"PAGO40.00"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Você está baixando a ÚLTIMA parcela, lembre-se de QUITAR este carnê gerar um novo carnê em seguida."_s);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(ReceiveWindowTest, CounterKeys)
{
    auto w = window(1);
    showActive(*w);
    // Enter with nothing edited saves the whole value and closes.
    dialogs.answer(true);
    // Only the confirmation is asked, so one Yes suffices.
    press(Qt::Key_Return);
    EXPECT_EQ(installment(1, 1, u"status_parcela_boleto"_s), u"PAGO"_s);
    EXPECT_FALSE(w->isVisible());

    auto second = window(2);
    showActive(*second);
    second->editarButton()->click();
    // A non-digit typed in the amount field is refused by a box.
    type(u"x"_s);
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores numéricos!"_s);
    // Escape closes the window without saving, so installment 2 stays PENDENTE.
    press(Qt::Key_Escape);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(installment(1, 2, u"status_parcela_boleto"_s), u"PENDENTE"_s);
}

// Editing, Enter walks amount, date and form of payment and saves from the last: a partial
// receipt by PIX is typed without the mouse.
TEST_F(ReceiveWindowTest, EnterWalksEveryFieldBeforeSaving)
{
    auto w = window(1);
    showActive(*w);
    w->editarButton()->click();
    w->amountField()->selectAll();
    type(u"40,00"_s);
    // Enter in the amount and date fields only moves focus. Nothing is asked or written until
    // Enter on the form of payment.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dateField());
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->formField());
    EXPECT_TRUE(dialogs.empty()); // nothing asked yet
    EXPECT_EQ(installment(1, 1, u"status_parcela_boleto"_s), u"PENDENTE"_s);
    // Two Down presses from the initial item land on PIX.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(w->formField()->currentText(), u"PIX"_s);
    dialogs.answer(true);
    press(Qt::Key_Return);
    EXPECT_EQ(installment(1, 1, u"concat(status_parcela_boleto, f_pagamento)"_s), u"PAGOPIX"_s);
}

class BarcodeWindowTest : public ReceiptTest { };

TEST_F(BarcodeWindowTest, ScansOneStubAfterAnother)
{
    // As the expectations show, a scan reads as the holder code in six digits followed by the
    // installment in four: 0123450003 is holder 12345, installment 3.
    insertHolder(12345);
    insertBooklet(12345);
    QList<Installment> asked;
    // The hook stands in for the receive window; its return says whether the installment was
    // saved.
    BarcodeWindow w(session, BarcodeWindowHooks { [&](const Installment& i) {
        asked << i;
        return i.parcela != 7; // the operator leaves the receive window of 7 without saving
    } });
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - RECEBIMENTO VIA LEITOR DE CÓDIGO DE BARRAS"_s);
    showActive(w);
    // Right after the scan of 7, whose hook returned false, the grid holds one row; after every
    // other scan it holds none. Short, doubled, non-numeric and unknown-installment scans each
    // show a box and never reach the hook.
    struct {
        const char* typed;
        QString box; // caption of the box shown; empty: none
        int parcela; // asked to receive; 0: not
        int gridRows;
    } cases[] = {
        { "0123450003", {}, 3, 0 }, { "0123450007", {}, 7, 1 },
        { "012345", u"Atenção"_s, 0, 0 }, // a partial read: said, and the field emptied
        { "0123450003", {}, 3, 0 }, // the next scan is read whole
        { "0123450003012345", u"Atenção"_s, 0, 0 }, // two reads run together
        { "01234A0003", u"Erro"_s, 0, 0 }, { "0123459999", u"Parcela Inexistente"_s, 0, 0 },
        { "", {}, 0, 0 }, // Enter alone: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        asked.clear();
        // A box may have taken focus, so the field gets it back before each scan.
        w.scanField()->setFocus();
        QTest::keyClicks(w.scanField(), QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(dialogs.empty() ? QString() : dialogs.last().caption, c.box);
        // ASSERT stops the case before asked[0] is read on an empty list.
        ASSERT_EQ(asked.size(), c.parcela ? 1 : 0);
        if (c.parcela) {
            EXPECT_EQ(asked[0].holderId, 12345);
            EXPECT_EQ(asked[0].parcela, c.parcela);
            EXPECT_EQ(asked[0].titular, u"JOSE DA SILVA"_s);
            EXPECT_EQ(asked[0].valor, Money::fromReais(40));
        }
        EXPECT_EQ(w.model()->rowCount(), c.gridRows);
        EXPECT_TRUE(w.scanField()->text().isEmpty()); // each scan starts on an empty field
    }
}

} // namespace
} // namespace zova::test
