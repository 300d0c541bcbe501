/*
 * Tests the operators window, the parameters grid and the main window's access rules on a
 * SessionTest fixture. In that fixture, dialogs records each box and supplies the answer to each
 * question, conn() reads and writes the test database, and logTexts returns what was logged. Each
 * test drives a window through its public slots, or through typed keys, and then checks the boxes,
 * the focus, the enabled buttons, the stored rows and the log.
 */
#include "app/main_window.h"
#include "app/operators_window.h"
#include "app/parameters_window.h"
#include "app/windows.h"
#include "qstring_print.h"
#include "support/session_test.h"
#include "ui/result_table_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

class OperatorsWindowTest : public SessionTest {
protected:
    // Sets the four fields by caption with setText, unlike the typed case further down, which goes
    // through the keyboard.
    void fill(const QString& nome, const QString& login, const QString& senha, const QString& repetir)
    {
        w.field(u"Nome"_s)->setText(nome);
        w.field(u"Login"_s)->setText(login);
        w.field(u"Senha"_s)->setText(senha);
        w.field(u"Repetir Senha"_s)->setText(repetir);
    }
    // One "Nome|Login|Senha|DataCadastro" string per stored operator, ordered by name, so one
    // comparison covers every column written.
    QStringList operators()
    {
        const ResultSet rs = conn().query(
            u"select Nome, LoginAcesso, SenhaAcesso, DataCadastro from operador order by Nome"_s);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + u'|' + rs.text(r, 1) + u'|' + rs.text(r, 2) + u'|' + rs.text(r, 3);
        return out;
    }

    OperatorsWindow w { session };
};

} // namespace

TEST_F(OperatorsWindowTest, InsertChecksInOrderThenSaves)
{
    // With no operator listed, deleting and changing a password are both off.
    EXPECT_FALSE(w.button(u"&EXCLUIR"_s)->isEnabled()); // empty table
    EXPECT_FALSE(w.button(u"&MUDAR SENHA"_s)->isEnabled());
    conn().exec(u"insert into operador values ('ANA', 'x', 'ana', '2024-01-02')"_s);
    // The row was inserted behind the window's back, so the list is reloaded before the checks.
    w.CarregaLista();

    struct Case {
        QStringList fields;
        QString message;
        QString focus;
    };
    // Each case leaves exactly one thing wrong, in the order the window checks them. The expected
    // message and focused field show which check stopped the insert: an empty Nome with the other
    // fields filled gives the "Nome" message and focus on Nome.
    const Case cases[] = {
        { { u""_s, u"jo"_s, u"1"_s, u"1"_s }, u"O campo \"Nome\" é obrigatório!"_s, u"Nome"_s },
        { { u"JOSÉ"_s, u""_s, u"1"_s, u"1"_s }, u"O campo \"Login\" é obrigatório!"_s, u"Login"_s },
        { { u"JOSÉ"_s, u"jo"_s, u""_s, u"1"_s }, u"O campo \"Senha\" é obrigatório!"_s, u"Senha"_s },
        { { u"JOSÉ"_s, u"jo"_s, u"1"_s, u""_s }, u"O campo \"Repetir Senha\" é obrigatório!"_s,
            u"Repetir Senha"_s },
        { { u"JOSÉ"_s, u"jo"_s, u"1"_s, u"2"_s }, u"A senha repetida não combina!"_s, u"Repetir Senha"_s },
    };
    // Shown and made active so that the focus checks have a window to focus in.
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - CADASTRO DE USUÁRIOS"_s);
    for (const Case& c : cases) {
        dialogs.clear();
        fill(c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
        w.inserir();
        // ASSERT rather than EXPECT, so a case that shows no box, or several, does not go on to
        // compare a stale last().
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.message.toStdString();
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(QApplication::focusWidget(), w.field(c.focus)) << c.message.toStdString();
    }
    EXPECT_TRUE(w.field(u"Repetir Senha"_s)->text().isEmpty()); // emptied after the mismatch

    // A login that exists is refused whatever the name; fields emptied.
    dialogs.clear();
    // " ana " only matches the stored 'ana' once its spaces are dropped, and the message names the
    // trimmed login.
    fill(u"OUTRA ANA"_s, u" ana "_s, u"9"_s, u"9"_s);
    w.inserir();
    EXPECT_EQ(
        dialogs.texts(), QStringList { u"Login \"ana\" já existe. Especifique um login diferente!\r\r"_s });
    EXPECT_TRUE(w.field(u"Nome"_s)->text().isEmpty());

    // No: nothing written, nothing logged, fields emptied.
    dialogs.clear();
    fill(u"JOSÉ"_s, u"jose"_s, u"abc"_s, u"abc"_s);
    // Makes the confirmation question answer No.
    dialogs.answer(false);
    w.inserir();
    EXPECT_EQ(dialogs.last().caption, u"Confirmar salvamento"_s);
    EXPECT_EQ(dialogs.last().text, u"Deseja gravar novo usuário?"_s);
    // Only ANA, the operator inserted at the start, is still stored.
    EXPECT_EQ(operators().size(), 1);
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(w.field(u"Login"_s)->text().isEmpty());

    // Typed through the keyboard: login and password kept lower case and to 8 characters; Enter
    // in "Repetir Senha" inserts.
    dialogs.clear();
    w.field(u"Nome"_s)->setFocus();
    // Focus moves to Login with Tab. "JoseSilvaX" is stored as "josesilv" because it is lowered
    // and cut to 8 characters. "SeCrEt123" becomes "secret12", which matches the repeated field.
    type(u"josé"_s);
    press(Qt::Key_Tab);
    type(u"JoseSilvaX"_s);
    w.field(u"Senha"_s)->setFocus();
    type(u"SeCrEt123"_s);
    w.field(u"Repetir Senha"_s)->setFocus();
    type(u"secret12"_s);
    dialogs.answer(true);
    // Return while in "Repetir Senha" runs the insert, and the question is answered Yes. The
    // stored date shows the session's day, 2024-05-17.
    press(Qt::Key_Return);
    EXPECT_EQ(
        operators(), QStringList({ u"ANA|ana|x|2024-01-02"_s, u"JOSÉ|josesilv|secret12|2024-05-17"_s }));
    EXPECT_EQ(logTexts(), QStringList { u"CADASTROU USUÁRIO JOSÉ"_s });
}

TEST_F(OperatorsWindowTest, DeleteAndPasswordChangeActOnEveryOperatorOfTheName)
{
    // Two ANA rows with different logins, plus BIA, so an action on a name has to reach both ANA
    // rows and leave BIA alone.
    conn().exec(u"insert into operador values ('ANA', 'a', 'ana', null), ('ANA', 'b', 'ana2', null), "
                "('BIA', 'c', 'bia', null)"_s);
    w.CarregaLista();
    w.grid()->setCurrentIndex(w.model()->index(0, 0));

    // Checking password mode turns off Nome and INSERIR and turns on MUDAR SENHA.
    w.alterarSenha()->setChecked(true);
    EXPECT_FALSE(w.field(u"Nome"_s)->isEnabled());
    EXPECT_FALSE(w.button(u"&INSERIR"_s)->isEnabled());
    EXPECT_TRUE(w.button(u"&MUDAR SENHA"_s)->isEnabled());
    w.field(u"Senha"_s)->setText(u"nova"_s);
    w.field(u"Repetir Senha"_s)->setText(u"nova"_s);
    dialogs.answer(false);
    // Answering No also leaves password mode, as the next checks show.
    w.mudarSenha();
    EXPECT_EQ(dialogs.last().text, u"Deseja realmente alterar a senha do usuário ANA?\r\r"_s);
    EXPECT_FALSE(w.alterarSenha()->isChecked()); // back to registering mode, nothing changed
    EXPECT_TRUE(w.field(u"Nome"_s)->isEnabled());
    EXPECT_FALSE(w.button(u"&MUDAR SENHA"_s)->isEnabled());
    EXPECT_TRUE(logTexts().isEmpty());

    w.alterarSenha()->setChecked(true);
    w.field(u"Senha"_s)->setText(u"nova"_s);
    w.field(u"Repetir Senha"_s)->setText(u"nova"_s);
    dialogs.answer(true);
    w.mudarSenha();
    // Both ANA rows now hold the new password.
    EXPECT_EQ(conn().query(u"select count(*) from operador where SenhaAcesso = 'nova'"_s).text(0, 0), u"2"_s);

    // The first row is selected again before deleting.
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    dialogs.answer(true);
    w.excluir();
    EXPECT_EQ(dialogs.last().text, u"Deseja realmente excluir o usuário ANA?\r\r"_s);
    EXPECT_EQ(conn().query(u"select group_concat(Nome) from operador"_s).text(0, 0), u"BIA"_s);
    // One log line for each action, not one for each row it touched.
    EXPECT_EQ(logTexts(), QStringList({ u"ALTEROU SENHA USUÁRIO ANA"_s, u"EXCLUIU USUÁRIO ANA"_s }));
}

// Both password fields show each character as "*".
TEST_F(SessionTest, OperatorPasswordsShowAsterisks)
{
    OperatorsWindow w(session);
    // Counts the fields in password mode; there must be exactly two, Senha and Repetir Senha.
    int secret = 0;
    for (QLineEdit* field : w.findChildren<QLineEdit*>()) {
        if (field->echoMode() != QLineEdit::Password)
            continue;
        ++secret;
        EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field), u'*');
    }
    EXPECT_EQ(secret, 2);
}

TEST_F(SessionTest, ParametersGridEditsOneRowAndCancels)
{
    ParametersWindow w(session);
    EXPECT_EQ(w.windowTitle(), u"FUNERARIA - PARÂMETROS"_s);
    // One digit for each button in the listed order, so "110011" means INSERIR, EDITAR, EXCLUIR
    // and SAIR are on, and "001100" means only SALVAR and CANCELAR are on.
    auto enabled = [&w] {
        QString out;
        for (const char16_t* b : { u"&INSERIR", u"&EDITAR", u"&SALVAR", u"&CANCELAR", u"E&XCLUIR", u"&SAIR" })
            out += w.button(QString::fromUtf16(b))->isEnabled() ? u'1' : u'0';
        return out;
    };
    // The stored row as "InativarDias/CarenciaDias", for example "90/30".
    auto stored = [this] {
        return conn()
            .query(u"select concat_ws('/', InativarDias, CarenciaDias) from parametros"_s)
            .text(0, 0);
    };
    EXPECT_EQ(enabled(), u"110011"_s);
    // The user cannot edit the grid directly; the test writes into the model's items instead.
    EXPECT_EQ(w.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);

    w.inserir();
    EXPECT_EQ(enabled(), u"001100"_s);
    w.model()->item(0, 0)->setText(u"90"_s);
    w.model()->item(0, 1)->setText(u"30"_s);
    w.salvar();
    EXPECT_EQ(enabled(), u"110011"_s);
    EXPECT_EQ(stored(), u"90/30"_s);

    w.editar();
    w.model()->item(0, 1)->setText(u"45"_s);
    // Cancelling puts 30 back in the grid and writes nothing.
    w.cancelar();
    EXPECT_EQ(enabled(), u"110011"_s);
    EXPECT_EQ(w.model()->item(0, 1)->text(), u"30"_s);
    EXPECT_EQ(stored(), u"90/30"_s);

    w.editar();
    w.model()->item(0, 0)->setText(u"120"_s);
    w.salvar();
    EXPECT_EQ(stored(), u"120/30"_s);

    // Only one row: the second insertion is refused and nothing changes.
    w.inserir();
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(u"É permitida apenas uma linha de parâmetros."_s));
    EXPECT_EQ(enabled(), u"110011"_s);
    EXPECT_EQ(conn().query(u"select count(*) from parametros"_s).text(0, 0), u"1"_s);

    // Another workstation changes the row while it is edited here: nothing is written, and said.
    w.editar();
    // Another connection changes the row while it is being edited here. Saving then writes
    // nothing: the table keeps 60/30 and does not get 60/15.
    conn().exec(u"update parametros set InativarDias = 60"_s);
    w.model()->item(0, 1)->setText(u"15"_s);
    dialogs.clear();
    w.salvar();
    EXPECT_EQ(stored(), u"60/30"_s);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_TRUE(
        dialogs.last().text.startsWith(u"Os parâmetros foram alterados ou excluídos em outra estação."_s));
    // Saving values the row already holds is no loss.
    dialogs.clear();
    // Saving a row that is unchanged from what the table holds shows no box.
    w.editar();
    w.salvar();
    EXPECT_TRUE(dialogs.empty());

    w.excluir(); // at once, without a question
    EXPECT_EQ(conn().query(u"select count(*) from parametros"_s).text(0, 0), u"0"_s);
    EXPECT_EQ(enabled(), u"110011"_s);
    EXPECT_TRUE(logTexts().isEmpty());

    // "&EDITAR" on the empty table types a new row, with "&SALVAR" and "&CANCELAR" to end it.
    w.editar();
    EXPECT_EQ(enabled(), u"001100"_s);
    w.model()->item(0, 0)->setText(u"30"_s);
    w.model()->item(0, 1)->setText(u"10"_s);
    w.salvar();
    EXPECT_EQ(enabled(), u"110011"_s);
    EXPECT_EQ(stored(), u"30/10"_s);
}

TEST_F(SessionTest, AdministrationRefusesStandardModeAndNobody)
{
    MainWindow main(session);
    registerMaintenanceTools(main);
    // Both spellings of the standard label. Only "PADRÃO" turns the users entry off; "PADRAO"
    // leaves that entry on but still denies it when triggered.
    for (const QString& label : { u"PADRÃO"_s, u"PADRAO"_s }) {
        main.setOperatorLabel(label);
        for (const QString& entry : { u"CADASTRO/Parâmetros"_s, u"CADASTRO/Usuários"_s }) {
            if (label == u"PADRÃO"_s && entry == u"CADASTRO/Usuários"_s) {
                EXPECT_FALSE(main.menuAction(entry)->isEnabled()); // standard mode: the entry is off
                continue;
            }
            dialogs.clear();
            main.trigger(entry);
            ASSERT_FALSE(dialogs.empty()) << entry.toStdString();
            EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
        }
    }
    // No window was opened while access was denied.
    EXPECT_TRUE(opener.opened.isEmpty());
    main.setOperatorLabel(u"MARIA"_s);
    main.trigger(u"CADASTRO/Parâmetros"_s);
    main.trigger(u"CADASTRO/Usuários"_s);
    EXPECT_EQ(opener.opened, QStringList({ u"zova::ParametersWindow"_s, u"zova::OperatorsWindow"_s }));
    // Only the parameters window writes a log line when it is opened.
    EXPECT_EQ(logTexts(), QStringList { u"ACESSOU PARÂMETROS"_s });
}
