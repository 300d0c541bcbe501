/*
 * Tests the main window's booklet generation group and its settle, discard and pending-booklet
 * actions on an office whose holders pay through "PLANO OURO". Fixture helpers insert holders with
 * a due day, add monthly installments with the first ones paid, select a holder after reopening
 * the data sets, and read controls and panels by caption. Each test scripts its message box
 * answers in advance, runs GerarCarne or an action, and then checks the messages shown, the boleto
 * rows, the log texts and the state the controls return to.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/booklet_summary.h"
#include "support/session_test.h"
#include "ui/result_table_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// The main window's "GERAR CARNÊ" group, "&QUITAR", "EXCL&UIR" and "CARNÊ&S PENDENTES" on an
// office of two plans and a few holders.
class MainWindowBookletsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        conn().exec(u"insert into planos values (1, 'PLANO OURO', '', 35, 2.50, 7.50, 5)"_s);
        registerBookletWindows(main);
        main.setOperatorLabel(u"MARIA"_s);
    }

    void holder(qint64 id, const QString& vencimento = u"10"_s)
    {
        // Each holder is active on PLANO OURO with an installment of 35.00 and carne and seguro
        // set to 1; vencimento is the due day, "10" unless a test passes another.
        conn().exec(
            u"insert into clientes (id, contrato, titular, status, pagamento, vencimento, valorparcela, "
            "carne, seguro) values (?, '', ?, 'ATIVO', 'PLANO OURO', ?, 35.00, 1, 1)"_s,
            { id, QString(u"TITULAR "_s + QString::number(id)), vencimento });
    }
    // Installments 1..n due monthly from January 2025, the first `paid` of them paid.
    void booklet(qint64 id, int n, int paid)
    {
        // k is used as the row id, the installment number and the month, so installment k falls
        // due on the 10th of month k in 2025.
        for (int k = 1; k <= n; ++k)
            conn().exec(u"insert into boleto values (?, ?, ?, 40, ?, ?, NULL, '', NULL)"_s,
                { k, id, k, QDate(2025, k, 10), k <= paid ? u"PAGO"_s : u"PENDENTE"_s });
    }
    void select(qint64 id)
    {
        // The data sets are reopened first so the grids include rows inserted since the last
        // select. ASSERT_EQ returns only from this helper, so the calling test carries on after a
        // failure.
        main.openDataSets();
        main.selectHolder(id);
        ASSERT_EQ(main.selectedHolderId(), id);
    }
    // static_cast assumes that the control with this caption is a combo box.
    QComboBox* combo(const QString& name) { return static_cast<QComboBox*>(main.generationControl(name)); }
    QString panel(const QString& name) { return main.panelLabel(name)->text(); }
    qint64 count(const QString& sql) { return conn().query(sql).integer(0, 0); }

    MainWindow main { session };
};

TEST_F(MainWindowBookletsTest, EnterInMonthGeneratesTheBookletAndTheGroupResets)
{
    holder(1);
    // Two EXTRA dependents, which count toward the installment value checked below.
    for (int i = 1; i <= 2; ++i)
        conn().exec(
            u"insert into dependentes (id, id_cliente, nome, grau, status) values (?, 1, 'D', 'EXTRA', "
            "'ATIVO')"_s,
            { i });
    select(1);
    showActive(main);
    combo(u"PARCELAS"_s)->setCurrentText(u"3"_s);
    combo(u"ANO"_s)->setCurrentText(u"2024"_s);
    combo(u"MÊS"_s)->setCurrentText(u"12"_s);
    combo(u"MÊS"_s)->setFocus();
    // The generation question is answered yes in advance; Enter in the month field then starts
    // generation.
    dialogs.answer(true);
    press(Qt::Key_Return);

    EXPECT_EQ(dialogs.texts(),
        QStringList { u"Deseja gerar \"3\" parcela(s) para o Titular \"TITULAR 1\"?\r\r"_s });
    const ResultSet rs = conn().query(u"select * from boleto order by parcela_boleto"_s);
    ASSERT_EQ(rs.rowCount(), 3);
    // Starting in December 2024, the three due dates run across the year end to February 2025.
    EXPECT_EQ(rs.date(0, u"vencimento_parcela_boleto"), QDate(2024, 12, 10));
    EXPECT_EQ(rs.date(2, u"vencimento_parcela_boleto"), QDate(2025, 2, 10));
    EXPECT_EQ(rs.money(0, u"valor_parcela_boleto"), Money::fromReais(55)); // 35 + 5 + 2 × 7,50
    EXPECT_EQ(main.installmentModel()->rowCount(), 3);
    EXPECT_EQ(logTexts(), QStringList { u"GEROU PARCELAS - TITULAR TITULAR 1"_s });
    // After generating, the group resets: the count goes back to 12, the month to 3, box "01" is
    // unchecked, the button is disabled, and focus moves to the search field.
    EXPECT_EQ(combo(u"PARCELAS"_s)->currentText(), u"12"_s);
    EXPECT_EQ(combo(u"MÊS"_s)->currentText(), u"3"_s);
    EXPECT_FALSE(static_cast<QCheckBox*>(main.generationControl(u"01"_s))->isChecked());
    EXPECT_FALSE(main.generationControl(u"GERAR CARNÊ"_s)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), main.searchField());
}

TEST_F(MainWindowBookletsTest, RefusalsComeBeforeTheQuestionAndWriteNothing)
{
    holder(1);
    // Holder 2's due day of 31 is what makes the April case fail.
    holder(2, u"31"_s);
    select(1);
    booklet(1, 1, 1); // paid, stored after the grid was read (another workstation)
    main.GerarCarne();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Ainda existem parcelas em aberto do Titular selecionado. Ação cancelada.\r\r"_s);

    select(2);
    // The first two cases are refused before any question; the third is asked and answered yes,
    // then fails because April has no 31st.
    struct Case {
        QString parcelas, mes;
        bool asks;
        QString message;
    } cases[] = {
        { u"1,5"_s, u"1"_s, false, u"\"1,5\" não é um valor inteiro válido."_s },
        { u"0"_s, u"1"_s, false, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s },
        { u"12"_s, u"4"_s, true,
            u"A data de vencimento 31/4/2024 não existe. Nenhuma parcela foi gerada.\r\r"_s },
    };
    for (const Case& c : cases) {
        dialogs.clear();
        combo(u"PARCELAS"_s)->setCurrentText(c.parcelas);
        combo(u"MÊS"_s)->setCurrentText(c.mes);
        combo(u"ANO"_s)->setCurrentText(u"2024"_s);
        if (c.asks)
            dialogs.answer(true);
        main.GerarCarne();
        EXPECT_EQ(dialogs.last().text, c.message);
        // After every case, holder 2 still has no installments.
        EXPECT_EQ(count(u"select count(*) from boleto where id_cliente = 2"_s), 0);
    }
    EXPECT_TRUE(logTexts().isEmpty());
}

// "1/2024" in May 2024 would give installments already overdue: asked once more, with the first
// and last due dates; No writes nothing, and Yes generates them as asked.
TEST_F(MainWindowBookletsTest, ABookletStartingInThePastIsAskedOnceMore)
{
    holder(1);
    select(1);
    // The first answer goes to the generation question and the second to the question about past
    // due dates.
    for (bool yes : { false, true }) {
        dialogs.clear();
        combo(u"MÊS"_s)->setCurrentText(u"1"_s);
        combo(u"ANO"_s)->setCurrentText(u"2024"_s);
        dialogs.answer(true);
        dialogs.answer(yes);
        main.GerarCarne();
        ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
        EXPECT_EQ(dialogs.last().text,
            u"A primeira parcela vence em 10/01/2024, antes de hoje, e a última em 10/12/2024.\r"
            u"Deseja gerar o carnê com estes vencimentos?\r\r"_s);
        // Answering yes gives 12 installments, the default count, due January to December 2024.
        EXPECT_EQ(count(u"select count(*) from boleto where id_cliente = 1"_s), yes ? 12 : 0);
    }
}

TEST_F(MainWindowBookletsTest, InstallmentCountFieldTakesDigitsOnlyAndNeverZero)
{
    holder(1);
    select(1);
    showActive(main);
    QComboBox* parcelas = combo(u"PARCELAS"_s);
    parcelas->setFocus();
    parcelas->lineEdit()->selectAll();
    // The "x" is refused with a message, and the field keeps the "1".
    type(u"1x"_s);
    EXPECT_EQ(parcelas->currentText(), u"1"_s);
    EXPECT_EQ(dialogs.texts(), QStringList { u"Insira somente valores numéricos!\r\r"_s });
    // A "0" is refused when focus leaves the field: the count goes back to 12 and focus stays on
    // the field.
    parcelas->setCurrentText(u"0"_s);
    combo(u"MÊS"_s)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.last().text, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s);
    EXPECT_EQ(parcelas->currentText(), u"12"_s);
    EXPECT_TRUE(parcelas->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
}

TEST_F(MainWindowBookletsTest, SettlesDiscardsAndOpensThePendingBooklets)
{
    holder(1);
    // Twelve installments, of which ten are paid and two are pending.
    booklet(1, 12, 10);
    select(1);
    // Two questions are answered yes before the settle action runs.
    dialogs.answer(true);
    dialogs.answer(true);
    main.trigger(u"&QUITAR"_s);
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(main.installmentModel()->isEmpty());
    EXPECT_EQ(panel(u"PENDÊNCIA"_s), u"02 PARCELA(S)"_s);
    EXPECT_EQ(panel(u"CARNÊ"_s), u"002"_s);
    EXPECT_EQ(panel(u"ÚLT. VENC."_s), u"12"_s);
    EXPECT_EQ(panel(u"PARCELA:"_s), u"R$37,50"_s);
    EXPECT_EQ(combo(u"MÊS"_s)->currentText(), u"1"_s);
    EXPECT_TRUE(main.generationControl(u"GERAR CARNÊ"_s)->isEnabled());
    EXPECT_EQ(logTexts(), QStringList { u"QUITOU TODAS AS PARCELAS - TITULAR TITULAR 1"_s });

    // A settlement that fails keeps the booklet on screen and in the database.
    holder(2);
    booklet(2, 12, 3);
    select(2);
    {
        // The guard makes inserts into boleto_fechado fail while it is in scope; the braces end it
        // right after the action.
        auto guard = failInserts(u"boleto_fechado"_s);
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(true);
        main.trigger(u"&QUITAR"_s);
    }
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"Ocorreu um erro ao fazer o envio das parcelas"_s));
    EXPECT_EQ(main.installmentModel()->rowCount(), 12);
    // When the settlement fails, no row reaches boleto_atrasado and the grid keeps all 12
    // installments.
    EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = 2"_s), 0);

    // Discarding leaves the paid ones, and generation stays refused.
    dialogs.clear();
    dialogs.answer(true);
    main.trigger(u"EXCL&UIR"_s);
    EXPECT_EQ(dialogs.texts(),
        QStringList {
            u"Deseja realmente efetuar a exclusão de todas as parcelas do Titular TITULAR 2?\r*Obs.: "
            "Parcelas já pagas não serão excluídas.\r\r"_s });
    // Of holder 2's 12 installments, the 3 paid ones remain, and generation stays disabled.
    EXPECT_EQ(main.installmentModel()->rowCount(), 3);
    EXPECT_FALSE(main.generationControl(u"GERAR CARNÊ"_s)->isEnabled());
    EXPECT_EQ(logTexts().last(), u"EXCLUIU TODAS AS PARCELAS - TITULAR TITULAR 2"_s);

    select(1);
    main.trigger(u"CARNÊ&S PENDENTES"_s);
    // The opener records the class name of each window it opens.
    EXPECT_EQ(opener.opened, QStringList { u"zova::PendingBookletsWindow"_s });
    EXPECT_EQ(logTexts().last(), u"ACESSOU CARNÊ COM PARCELAS PENDENTES"_s);
}

} // namespace
