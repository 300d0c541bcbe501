/*
 * Tests the dependents panel: a grid and form bound to one holder's dependents, with a browsing
 * state and an editing state. The fixture puts the panel in a dialog and wires Enter on the status
 * field to save and Esc to cancel, the same keys the holder window gives it. Dialog answers are
 * queued before the action that asks. The tests cover the button states, the order of the save
 * checks, how values are stored, the extra-dependent warning, failures during a save, deletes and
 * the kinship list.
 */
#include "core/cpf.h"
#include "core/dates.h"
#include "holder_fixture.h"
#include "holders/dependent_operations.h"
#include "holders/dependents_panel.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/masked_line_edit.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// A valid CPF, as the checks test asserts first; the tests use it both as a stored value and as a
// field value that passes validation.
const QString kCpfA = u"529.982.247-25"_s;

class DependentsTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // The fourth value, 12.50, is the plan's amount per extra dependent, quoted in the EXTRA
        // warning as "R$12,50".
        insertPlan(1, u"PLANO OURO"_s, u"45.00"_s, u"12.50"_s);
        insertHolder({});
    }

    // The panel inside a window with the keys the holder window gives it: Enter moves on,
    // Enter on "STATUS" saves, Esc cancels the dependent edit.
    DependentsPanel& open(qint64 holder = 1, Money parcela = Money::fromReais(45))
    {
        host = std::make_unique<QDialog>();
        auto* p = new DependentsPanel(session, host.get());
        (new QVBoxLayout(host.get()))->addWidget(p);
        EnterAsTab* enter = EnterAsTab::install(host.get());
        // Enter on the status field saves only while the save button is enabled and reports
        // whether it acted.
        enter->setEnterAction(p->statusField(), [p] {
            if (!p->salvarButton()->isEnabled())
                return false;
            p->salvar();
            return true;
        });
        // Esc cancels only while the cancel button is enabled, so it does nothing while browsing.
        bindEscape(host.get(), [p] {
            if (p->cancelarButton()->isEnabled())
                p->cancelar();
        });
        // Called before showing the dialog; parcela is the booklet's installment value, later
        // quoted in the EXTRA warning.
        p->setHolder(holder, 1, parcela);
        // The host must be active for focus checks and simulated key presses to reach the panel.
        showActive(*host);
        panel = p;
        return *p;
    }

    // Fills every field a save needs.
    static void fill(DependentsPanel& p, const QString& nome, const QString& cpf = kEmptyCpfMask.toString())
    {
        p.nomeField()->setText(nome);
        p.sexoField()->setCurrentText(u"FEMININO"_s);
        p.parentescoField()->setEditText(u"FILHO(A)"_s);
        p.cpfField()->setText(cpf);
        p.statusList()->setCurrentText(u"ATIVO"_s);
    }

    // Saves with Enter on "STATUS", answering the confirmation.
    void saveByEnter(DependentsPanel& p, bool answer = true)
    {
        // The answer is queued before the key press because the save asks its confirmation during
        // that press.
        dialogs.answer(answer);
        p.statusList()->setFocus();
        press(Qt::Key_Return);
    }

    ResultSet stored(qint64 id) { return conn().query(u"select * from dependentes where id = ?"_s, { id }); }

    QString cell(int row, int column) const { return panel->model()->displayText(row, column); }

    // The browsing state: not editing; insert, edit, delete, navigator and grid enabled; save,
    // cancel and the name field disabled.
    static bool browsing(const DependentsPanel& p)
    {
        return !p.isEditing() && p.inserirButton()->isEnabled() && p.editarButton()->isEnabled()
            && p.excluirButton()->isEnabled() && !p.salvarButton()->isEnabled()
            && !p.cancelarButton()->isEnabled() && p.navigator()->isEnabled() && p.grid()->isEnabled()
            && !p.nomeField()->isEnabled();
    }

    std::unique_ptr<QDialog> host;
    DependentsPanel* panel = nullptr;
};

TEST_F(DependentsTest, GridFieldsAndTheTwoStates)
{
    insertDependent(1, 1, u"MARIA DA SILVA"_s);
    insertDependent(2, 1, u"JOAO DA SILVA"_s, u"EXTRA"_s, u"INATIVO"_s);
    // Dependent 3 belongs to holder 2, so holder 1's count is "00002", padded to five digits.
    insertDependent(3, 2, u"OUTRO TITULAR"_s);
    DependentsPanel& p = open();
    QAbstractItemModelTester tester(p.model());
    QSignalSpy editing(&p, &DependentsPanel::editingChanged);

    EXPECT_EQ(p.title(), u"CADASTRO DE DEPENDENTES"_s);
    EXPECT_EQ(p.countLabel()->text(), u"00002"_s);
    ASSERT_EQ(p.model()->rowCount(), 2);
    // The columns are name, the sex's initial, birth date, age, kinship, CPF and status.
    const QStringList first { u"MARIA DA SILVA"_s, u"F"_s, u"01/02/2010"_s, u"14"_s, u"FILHO(A)"_s, QString(),
        u"ATIVO"_s }; // a CPF left empty shows empty, not as its mask
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(cell(0, c), first[c]) << c;
    EXPECT_EQ(p.codigoField()->text(), u"1"_s);
    EXPECT_EQ(p.nomeField()->text(), u"MARIA DA SILVA"_s);
    EXPECT_EQ(p.sexoField()->currentText(), u"FEMININO"_s);
    EXPECT_EQ(p.nascimentoField()->text(), u"01/02/2010"_s);
    EXPECT_TRUE(browsing(p));
    // The code field stays disabled even while browsing.
    EXPECT_FALSE(p.codigoField()->isEnabled());

    p.navigator()->next();
    EXPECT_EQ(p.codigoField()->text(), u"2"_s);
    EXPECT_EQ(p.parentescoField()->currentText(), u"EXTRA"_s);
    EXPECT_EQ(p.statusList()->currentText(), u"INATIVO"_s);
    // Moving onto a stored EXTRA dependent must not raise the EXTRA warning, which is meant for
    // choosing EXTRA.
    EXPECT_TRUE(dialogs.empty()) << "showing an extra dependent is not choosing EXTRA";

    // Insert signals editing once, disables navigation and the other actions, clears the fields
    // and focuses the name. The status field is not cleared.
    p.inserir();
    EXPECT_TRUE(p.isEditing());
    ASSERT_EQ(editing.size(), 1);
    EXPECT_TRUE(editing.at(0).at(0).toBool());
    EXPECT_TRUE(p.salvarButton()->isEnabled());
    EXPECT_TRUE(p.cancelarButton()->isEnabled());
    for (QWidget* off : std::initializer_list<QWidget*> { p.inserirButton(), p.editarButton(),
             p.excluirButton(), p.navigator(), p.grid(), p.codigoField() })
        EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p.nomeField());
    EXPECT_EQ(p.codigoField()->text(), QString());
    EXPECT_EQ(p.nomeField()->text(), QString());
    EXPECT_EQ(p.sexoField()->currentText(), QString());
    EXPECT_EQ(p.parentescoField()->currentText(), QString());
    EXPECT_TRUE(p.nascimentoField()->isBlank());
    EXPECT_EQ(p.statusList()->currentText(), u"INATIVO"_s) << "the status stays as it was";

    // Esc cancels through the host's binding and shows the record that was current before the
    // insert.
    press(Qt::Key_Escape);
    EXPECT_TRUE(browsing(p));
    ASSERT_EQ(editing.size(), 2);
    EXPECT_FALSE(editing.at(1).at(0).toBool());
    EXPECT_EQ(p.nomeField()->text(), u"JOAO DA SILVA"_s);

    // An edit keeps "CÓD." and its typed changes are discarded by the cancel.
    p.editar();
    EXPECT_EQ(QApplication::focusWidget(), p.nomeField());
    EXPECT_EQ(p.codigoField()->text(), u"2"_s);
    type(u" JR"_s);
    p.cancelarButton()->click();
    EXPECT_TRUE(browsing(p));
    EXPECT_EQ(p.nomeField()->text(), u"JOAO DA SILVA"_s);

    // Standard mode: browsing only.
    p.setReadOnly(true);
    // In read-only mode all five buttons are off, and calling the actions directly does not start
    // an edit.
    for (QPushButton* b :
        { p.inserirButton(), p.salvarButton(), p.editarButton(), p.excluirButton(), p.cancelarButton() })
        EXPECT_FALSE(b->isEnabled());
    p.inserir();
    p.editar();
    p.excluir();
    EXPECT_FALSE(p.isEditing());
    EXPECT_TRUE(p.navigator()->isEnabled());
    p.setReadOnly(false);
    EXPECT_TRUE(browsing(p));
}

TEST_F(DependentsTest, WithoutAHolderEveryButtonWarns)
{
    // Holder 0 means no holder, so the count is "00000".
    DependentsPanel& p = open(0);
    EXPECT_EQ(p.countLabel()->text(), u"00000"_s);
    p.inserir();
    p.editar();
    p.excluir();
    EXPECT_FALSE(p.isEditing());
    // Each action has its own text; excluir names both the holder and the dependent as missing.
    EXPECT_EQ(dialogs.texts(),
        QStringList({ u"É necessário cadastrar um Titular antes de cadastrar Dependente.\r\r"_s,
            u"É necessário cadastrar um Titular antes de editar Dependente.\r\r"_s,
            u"É necessário cadastrar um Titular e Dependente antes de excluir Dependente.\r\r"_s }));
    for (const auto& shown : dialogs.shown()) {
        EXPECT_EQ(shown.caption, u"Atenção"_s);
        EXPECT_EQ(shown.icon, Dialogs::Icon::Warning);
    }
}

TEST_F(DependentsTest, AHolderWithoutDependentsShowsNothingToEditOrDelete)
{
    insertDependent(1, 2, u"MARIA DA SILVA"_s);
    DependentsPanel& p = open(2);
    ASSERT_EQ(p.nomeField()->text(), u"MARIA DA SILVA"_s);
    QSignalSpy editing(&p, &DependentsPanel::editingChanged);

    // Switching to holder 1, who has no dependents, clears every field, including status and birth
    // date.
    p.setHolder(1, 1, Money::fromReais(45));
    EXPECT_EQ(p.countLabel()->text(), u"00000"_s);
    EXPECT_EQ(p.codigoField()->text(), QString());
    EXPECT_EQ(p.nomeField()->text(), QString());
    EXPECT_EQ(p.parentescoField()->currentText(), QString());
    EXPECT_EQ(p.statusList()->currentText(), QString());
    EXPECT_TRUE(p.nascimentoField()->isBlank());
    // With nothing selected, editar and excluir do nothing, show nothing and emit no
    // editingChanged.
    p.editar();
    p.excluir();
    EXPECT_FALSE(p.isEditing());
    EXPECT_TRUE(editing.isEmpty());
    EXPECT_TRUE(dialogs.empty());
    // Holder 2's dependent is untouched.
    EXPECT_EQ(stored(1).rowCount(), 1);
}

// The new id counts over every holder's dependents; the name is trimmed on insert only; the
// birth date left blank is "" after the insert and the blank mask after an edit, with no age.
TEST_F(DependentsTest, SavesKeepTheStoredTextForms)
{
    // Ids 7 and 3 belong to different holders, and the new dependent gets 8, one past the highest
    // id over all holders.
    insertDependent(7, 2, u"OUTRO TITULAR"_s);
    insertDependent(3, 1, u"IRMA DO TITULAR"_s);
    // Both stored dependents get the CPF the new one will use, so a repeated CPF is accepted.
    conn().exec(u"update dependentes set cpf = ?"_s, { kCpfA });
    DependentsPanel& p = open();
    QSignalSpy changed(&p, &DependentsPanel::dependentsChanged);

    p.inserir();
    type(u"  ana maria  "_s);
    fill(p, p.nomeField()->text(), kCpfA); // the CPF of two stored dependents
    // Typed text is shown in uppercase, and its spaces are kept in the field.
    EXPECT_EQ(p.nomeField()->text(), u"  ANA MARIA  "_s);
    saveByEnter(p);
    // The confirmation quotes the name as typed, spaces included, while the insert stores it
    // trimmed.
    EXPECT_EQ(dialogs.texts(),
        QStringList({ u"Deseja realmente fazer a inclusão do(a) Dependente \"  ANA MARIA  \"?"_s }));
    ASSERT_TRUE(browsing(p));
    ResultSet rs = stored(8);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, u"id_cliente"), 1);
    EXPECT_EQ(rs.text(0, u"nome"), u"ANA MARIA"_s);
    EXPECT_EQ(rs.text(0, u"sexo"), u"FEMININO"_s);
    EXPECT_EQ(rs.text(0, u"grau"), u"FILHO(A)"_s);
    EXPECT_FALSE(rs.isNull(0, u"nascimento"));
    // A blank birth date is stored on insert as an empty string, not NULL.
    EXPECT_EQ(rs.text(0, u"nascimento"), QString());
    EXPECT_EQ(rs.text(0, u"cpf"), kCpfA);
    EXPECT_TRUE(rs.isNull(0, u"rg"));
    EXPECT_TRUE(rs.isNull(0, u"falecimento"));
    EXPECT_EQ(rs.text(0, u"status"), u"ATIVO"_s);
    EXPECT_EQ(p.currentId(), 8);
    // The new dependent lands on grid row 1 after the existing one, becomes current and takes the
    // focus.
    EXPECT_EQ(p.grid()->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), p.grid());
    EXPECT_EQ(p.countLabel()->text(), u"00002"_s);
    EXPECT_EQ(cell(1, 3), QString());
    EXPECT_EQ(changed.size(), 1);

    p.editar();
    // Unlike the insert, the update stores the name with its spaces.
    p.nomeField()->setText(u" ANA MARIA SOUZA "_s);
    saveByEnter(p);
    rs = stored(8);
    EXPECT_EQ(rs.text(0, u"nome"), u" ANA MARIA SOUZA "_s);
    // After an edit the blank birth date is stored as the date mask, not as an empty string.
    EXPECT_EQ(rs.text(0, u"nascimento"), kEmptyDateMask);
    EXPECT_TRUE(panel->model()->result().isNull(1, 4)) << "no age without a birth date";
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(changed.size(), 2);

    // One day short of 24 years.
    p.editar();
    p.nascimentoField()->setText(u"18/05/2000"_s);
    saveByEnter(p);
    EXPECT_EQ(stored(8).text(0, u"nascimento"), u"18/05/2000"_s);
    EXPECT_EQ(cell(1, 3), u"23"_s);

    EXPECT_EQ(dialogs.texts().at(1),
        u"Deseja realmente salvar as alterações feitas no(a) Dependente \" ANA MARIA SOUZA \"?"_s);
    // The log entries quote the name as entered and name the holder's id; each of the two edits
    // logs the name that is stored.
    EXPECT_EQ(logTexts(),
        QStringList({ u"CADASTROU DEPENDENTE:   ANA MARIA   DO TITULAR 1"_s,
            u"ALTEROU DEPENDENTE:  ANA MARIA SOUZA  DO TITULAR 1"_s,
            u"ALTEROU DEPENDENTE:  ANA MARIA SOUZA  DO TITULAR 1"_s }));
}

// Each row passes the earlier checks and fails its own.
TEST_F(DependentsTest, ChecksRefuseInOrderAndKeepTheEdit)
{
    ASSERT_TRUE(cpfValido(kCpfA));
    struct Case {
        QString nome, grau, sexo, cpf, status, nascimento, message;
        // Indexes into fields, so a case names the widget that must hold the focus after its
        // error.
        int focus; // 0 nome, 1 parentesco, 2 sexo, 3 cpf, 4 status, 5 nascimento
    };
    const QString bad = u"111.111.111-11"_s;
    // Names are checked after trimming: "ABCD" and "  ABCD  " fail, "ABCDE" passes. A wrong check
    // digit and a gap in the CPF both fail. The status is checked before the birth date, so
    // 31/02/2010 is reported only once a status is chosen. A two-digit year with blanks is not a
    // date.
    const Case cases[] = {
        { u"ABCD"_s, {}, {}, bad, {}, {}, u"O campo \"Dependente\" é obrigatório!"_s, 0 },
        { u"  ABCD  "_s, {}, {}, bad, {}, {}, u"O campo \"Dependente\" é obrigatório!"_s, 0 },
        { u"ABCDE"_s, {}, {}, bad, {}, {}, u"O campo \"Grau de Parentesco\" é obrigatório!"_s, 1 },
        { u"ABCDE"_s, u"NORA"_s, {}, bad, {}, {}, u"O campo \"Sexo\" é obrigatório!"_s, 2 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, bad, {}, {}, u"\"CPF\" inválido!"_s, 3 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, u"529.982.247-26"_s, {}, {}, u"\"CPF\" inválido!"_s, 3 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, u"529.982.24 -25"_s, {}, {}, u"\"CPF\" inválido!"_s, 3 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, kCpfA, {}, u"31/02/2010"_s,
            u"O campo \"Status\" é obrigatório!"_s, 4 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, kCpfA, u"ATIVO"_s, u"31/02/2010"_s,
            u"'31/02/2010' não é uma data válida"_s, 5 },
        { u"ABCDE"_s, u"NORA"_s, u"FEMININO"_s, kCpfA, u"ATIVO"_s, u"12/05/20  "_s,
            u"'12/05/20  ' não é uma data válida"_s, 5 },
    };
    DependentsPanel& p = open();
    const QWidget* fields[] = { p.nomeField(), p.parentescoField(), p.sexoField(), p.cpfField(),
        p.statusList(), p.nascimentoField() };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.nome.toStdString() + " " + c.cpf.toStdString());
        dialogs.clear();
        p.inserir();
        p.nomeField()->setText(c.nome);
        p.parentescoField()->setEditText(c.grau);
        p.sexoField()->setCurrentText(c.sexo);
        p.cpfField()->setText(c.cpf);
        // findText on an empty status gives -1, which leaves no status selected.
        p.statusList()->setCurrentIndex(p.statusList()->findText(c.status));
        p.nascimentoField()->setText(c.nascimento);
        // No answer is queued; each refusal comes before the confirmation, so exactly one error
        // dialog is shown.
        EXPECT_FALSE(p.salvar());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(QApplication::focusWidget(), fields[c.focus]);
        EXPECT_TRUE(p.isEditing());
        EXPECT_EQ(p.nomeField()->text(), c.nome);
        // Each case cancels to start the next insert from browsing.
        p.cancelar();
    }
    EXPECT_EQ(conn().query(u"select count(*) from dependentes"_s).integer(0, 0), 0);

    // Nothing but the name is needed beyond the lists: a blank birth date and CPF pass.
    p.inserir();
    fill(p, u"ABCDE"_s);
    dialogs.answer(true);
    EXPECT_TRUE(p.salvar());
    // A blank CPF is stored as the empty mask, not as an empty string.
    EXPECT_EQ(stored(1).text(0, u"cpf"), kEmptyCpfMask);
}

TEST_F(DependentsTest, ChoosingExtraWarnsOnlyWhenTheBookletHasInstallments)
{
    insertDependent(1, 1, u"JOAO DA SILVA"_s, u"EXTRA"_s);
    // An installment of 1234.50 is passed, to be quoted as "R$1.234,50" in the warning.
    DependentsPanel& p = open(1, Money::fromCents(123450));
    QComboBox* parentesco = p.parentescoField();
    // Clears the kinship, types EXTRA and leaves the field with Tab, which is when the choice is
    // checked.
    auto typeExtra = [&] {
        parentesco->setFocus();
        parentesco->setEditText(QString());
        type(u"EXTRA"_s);
        press(Qt::Key_Tab);
    };

    p.inserir();
    typeExtra();
    EXPECT_TRUE(dialogs.empty()) << "no installments in the current booklet";
    p.cancelar();

    // Adds an installment for holder 1 to the current booklet; from here on, choosing EXTRA warns.
    insertInstallment(u"boleto"_s, 1);
    // The dependent already stored as EXTRA does not warn when its field is left unchanged.
    p.editar();
    parentesco->setFocus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.empty()) << "the stored kinship is not a choice";

    // By the arrow key from the item above, and typed into a new dependent then left: one message
    // each, not one per keystroke.
    parentesco->setFocus();
    parentesco->setCurrentIndex(parentesco->findText(u"OUTROS"_s));
    // Arrowing down from OUTROS selects EXTRA and warns once.
    press(Qt::Key_Down);
    EXPECT_EQ(parentesco->currentText(), u"EXTRA"_s);
    p.cancelar();
    p.inserir();
    typeExtra();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    const QString message = u"Não é possível atualizar os valores por dependene extra nas parcelas do carnê "
                            u"devido a existência de "
                            u"parcelas em aberto.\rAltere manualmente na tela de parcelas o valor das "
                            u"parcelas em aberto somando "
                            u"\"R$12,50\" aos \"R$1.234,50\" da parcela por dependente extra.     \rNo "
                            u"próximo carnê o valor será "
                            u"acrescido automaticamente ao gerar o novo carnê.\r\r"_s;
    // Exactly two warnings: one for the arrow key and one for the typed entry when the field is
    // left, not one per keystroke.
    EXPECT_EQ(dialogs.texts(), QStringList({ message, message }));
    p.cancelar();
    // The warning only advises; the stored installment keeps its value of 45.
    EXPECT_EQ(conn().query(u"select valor_parcela_boleto from boleto"_s).money(0, 0), Money::fromReais(45));
}

TEST_F(DependentsTest, AFailedInsertLeavesTheCodeEmptySoTheNextSaveInserts)
{
    DependentsPanel& p = open();
    QSignalSpy changed(&p, &DependentsPanel::dependentsChanged);
    p.inserir();
    fill(p, u"ANA MARIA"_s);
    {
        // While this guard lives, inserts into dependentes fail with the "falha simulada" error.
        auto failing = failInserts(u"dependentes"_s);
        dialogs.answer(true);
        EXPECT_FALSE(p.salvar());
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer inclusão de Dependente. Procedimento cancelado. Erro: falha simulada."_s);
        EXPECT_TRUE(p.isEditing());
        // The code field stays empty after the failed insert, so the next save inserts again
        // instead of updating.
        EXPECT_EQ(p.codigoField()->text(), QString());
        EXPECT_TRUE(logTexts().isEmpty());
        EXPECT_TRUE(changed.isEmpty());
    }
    dialogs.clear();
    dialogs.answer(true);
    // The guard is gone, the save succeeds with one confirmation, and only this insert is logged.
    EXPECT_TRUE(p.salvar());
    EXPECT_EQ(dialogs.texts(),
        QStringList({ u"Deseja realmente fazer a inclusão do(a) Dependente \"ANA MARIA\"?"_s }));
    EXPECT_EQ(stored(1).text(0, u"nome"), u"ANA MARIA"_s);
    EXPECT_EQ(logTexts(), QStringList({ u"CADASTROU DEPENDENTE: ANA MARIA DO TITULAR 1"_s }));
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(DependentsTest, DecliningAndLostRowsEndTheSaveHonestly)
{
    insertDependent(1, 1, u"MARIA DA SILVA"_s);
    DependentsPanel& p = open();

    // No to the question acts as "CANCELA&R".
    p.inserir();
    fill(p, u"ANA MARIA"_s);
    // A "no" to the confirmation cancels the edit entirely and returns to the record shown before.
    dialogs.answer(false);
    EXPECT_FALSE(p.salvar());
    EXPECT_TRUE(browsing(p));
    EXPECT_EQ(p.nomeField()->text(), u"MARIA DA SILVA"_s);
    EXPECT_EQ(conn().query(u"select count(*) from dependentes"_s).integer(0, 0), 1);

    // Deleted on another workstation while being edited here: no false success.
    p.editar();
    p.nomeField()->setText(u"MARIA SOUZA"_s);
    // The row disappears underneath the edit; the update changes no row and must be reported as an
    // error.
    conn().exec(u"delete from dependentes"_s);
    dialogs.answer(true);
    EXPECT_FALSE(p.salvar());
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    // The edit stays open and nothing is logged.
    EXPECT_TRUE(p.isEditing());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_EQ(conn().query(u"select count(*) from dependentes"_s).integer(0, 0), 0);
}

TEST_F(DependentsTest, DeleteAsksLogsAndRefreshes)
{
    insertDependent(1, 1, u"MARIA DA SILVA"_s);
    insertDependent(2, 1, u"JOAO DA SILVA"_s);
    DependentsPanel& p = open();
    QSignalSpy changed(&p, &DependentsPanel::dependentsChanged);
    // The last record is JOAO, so the delete targets dependent 2.
    p.navigator()->last();

    // A declined delete changes nothing and emits nothing.
    dialogs.answer(false);
    p.excluirButton()->click();
    EXPECT_EQ(dialogs.texts(),
        QStringList({ u"Deseja realmente efetuar a exclusão do(a) Dependente \"JOAO DA SILVA\"?"_s }));
    EXPECT_EQ(stored(2).rowCount(), 1);
    EXPECT_TRUE(changed.isEmpty());

    dialogs.answer(true);
    // After the delete the panel reloads and shows the remaining dependent, with the count at
    // "00001".
    p.excluir();
    EXPECT_EQ(stored(2).rowCount(), 0);
    EXPECT_EQ(p.countLabel()->text(), u"00001"_s);
    EXPECT_EQ(p.nomeField()->text(), u"MARIA DA SILVA"_s);
    EXPECT_EQ(changed.size(), 1);

    dialogs.answer(true);
    // Deleting the last dependent empties the form and puts the focus on the grid.
    p.excluir();
    EXPECT_EQ(p.countLabel()->text(), u"00000"_s);
    EXPECT_EQ(p.nomeField()->text(), QString());
    EXPECT_EQ(p.codigoField()->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), p.grid());
    EXPECT_EQ(logTexts(),
        QStringList({ u"EXCLUIU DEPENDENTE: JOAO DA SILVA DO TITULAR 1"_s,
            u"EXCLUIU DEPENDENTE: MARIA DA SILVA DO TITULAR 1"_s }));
}

TEST_F(DependentsTest, KinshipMustBeOneOfTheList)
{
    DependentsPanel& p = open();
    p.inserir();
    p.parentescoField()->setFocus();
    // PRIMO is not in the list. Leaving the field shows an error, clears the text and puts the
    // focus back on the field; the focus may return later, hence the wait.
    type(u"PRIMO"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.last().caption, u"Opção Inválida"_s);
    EXPECT_EQ(dialogs.last().text, u"Você deve selecionar uma opção existente na lista."_s);
    EXPECT_EQ(p.parentescoField()->currentText(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.parentescoField(); }));

    // Empty passes, and so does an item; Enter moves on like Tab.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), p.cpfField());
    p.parentescoField()->setFocus();
    type(u"NORA"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), p.cpfField());
    EXPECT_EQ(p.parentescoField()->currentText(), u"NORA"_s);
    EXPECT_EQ(dialogs.shown().size(), 1u);

    // A save by its shortcut does not leave the field: the same rule holds then.
    fill(p, u"ANA MARIA"_s);
    p.parentescoField()->setFocus();
    // The text is set while the field keeps the focus, so the list check runs inside salvar: the
    // same message, the text cleared, nothing saved.
    p.parentescoField()->setEditText(u"PRIMO"_s);
    dialogs.clear();
    EXPECT_FALSE(p.salvar());
    EXPECT_EQ(dialogs.texts(), QStringList({ u"Você deve selecionar uma opção existente na lista."_s }));
    EXPECT_EQ(p.parentescoField()->currentText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), p.parentescoField());
    EXPECT_TRUE(p.isEditing());
    EXPECT_EQ(conn().query(u"select count(*) from dependentes"_s).integer(0, 0), 0);
    // The list holds 20 kinship items, and the combo box offers the same 20.
    EXPECT_EQ(kinshipItems().size(), 20);
    EXPECT_EQ(p.parentescoField()->count(), 20);
}

} // namespace
