/*
 * Tests the holder notes feature: numbering, loading and deleting notes, the panel's grid and
 * navigator, the note entry window and the note viewer. Each test seeds `historico` rows directly
 * or through `insertNote`, builds a `NotesPanel` with `open()`, and drives it through its actions,
 * its navigator, or the dialog handed to `opener.onOpen`. The checks cover stored note numbers,
 * grid contents, confirmation and error texts recorded by `dialogs`, and log lines from
 * `logTexts()`. Tests call `dialogs.answer` before any action that asks for confirmation.
 */
#include "holder_fixture.h"
#include "holders/history_note_viewer.h"
#include "holders/history_note_window.h"
#include "holders/history_notes.h"
#include "holders/notes_panel.h"
#include "ui/date_edit.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// `open()` passes these to `setHolder` for holder 1, and several expected confirmation and log
// texts contain them literally.
const QString kName = u"JOSE DA SILVA"_s;
const QString kContract = u"2024/01/00001"_s;

class NotesTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // Each test starts with one holder built from the fixture's defaults, and `open()` and
        // `storedNumbers()` address it as holder 1.
        insertHolder({});
    }

    void insertNoteRow(qint64 number, qint64 holder, const QString& text, const QDate& date = { 2024, 3, 1 })
    {
        // Writes the row positionally, with an explicit number and unchanged text and bypassing
        // `insertNote`, so tests can place the same number under two holders or repeat a note
        // exactly.
        conn().exec(u"insert into historico values (?, ?, ?, ?)"_s, { number, holder, text, date });
    }

    // Numbers of the holder's stored notes, in order.
    QList<qint64> storedNumbers(qint64 holder = 1)
    {
        // Ordering by id keeps the list comparisons below independent of insertion or date order.
        const ResultSet rs
            = conn().query(u"select id from historico where id_cliente = ? order by id"_s, { holder });
        QList<qint64> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.integer(r, 0);
        return out;
    }

    // The panel in a stand-in holder window, showing holder 1.
    NotesPanel& open()
    {
        // Replacing `host` destroys any earlier host together with its child panel. `host` is
        // passed both as parent and as the panel's second widget, and the note window checks
        // expect this widget to be dimmed.
        host = std::make_unique<QWidget>();
        panel = new NotesPanel(session, host.get(), host.get());
        (new QVBoxLayout(host.get()))->addWidget(panel);
        panel->setHolder(1, kName, kContract);
        // The host must be the active window, or the focus checks after Enter and Escape would see
        // no focus widget.
        showActive(*host);
        return *panel;
    }

    // Opens the note window from the panel and runs `drive` on it while it is "modal".
    void withNoteWindow(const std::function<void(HistoryNoteWindow&)>& drive)
    {
        // This handler runs in place of the dialog's modal loop. It closes the window itself and
        // reports Rejected, so `incluir()` returns only after `drive` has finished.
        opener.onOpen = [&](QDialog& d) {
            auto& w = dynamic_cast<HistoryNoteWindow&>(d);
            EXPECT_LT(host->windowOpacity(), 1.0) << "the holder window is dimmed";
            showActive(w);
            // A window over an active one counts as active before its own activation arrives.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
            drive(w);
            w.close();
            return int(QDialog::Rejected);
        };
        panel->incluir();
        // Once the note window is gone, the holder window's opacity is back to full.
        EXPECT_EQ(host->windowOpacity(), 1.0);
    }

    // Types the note into "HISTÓRICO" and saves by Enter, Enter (to "DATA", then save).
    void typeAndSave(HistoryNoteWindow& w, const QString& text)
    {
        // Clearing first keeps text left over from an earlier save from being prepended to the new
        // note.
        w.historicoField()->clear();
        w.historicoField()->setFocus();
        type(text);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.dataField());
        press(Qt::Key_Return);
    }

    std::unique_ptr<QWidget> host;
    NotesPanel* panel = nullptr;
};

// Notes are numbered within each holder as that holder's highest number plus one. Holder 1 starts
// empty and gets 1, then 2, while holder 2 already has 7 and gets 8.
TEST_F(NotesTest, NumbersCountWithinTheHolder)
{
    insertHolder({ .id = 2, .titular = u"OUTRO TITULAR"_s });
    insertNoteRow(7, 2, u"NOTA DO OUTRO"_s);
    // The leading and trailing spaces are dropped and the text is upper-cased on insert, as the
    // check on the loaded row shows.
    EXPECT_EQ(insertNote(conn(), 1, u"  primeira nota  "_s, { 2023, 2, 1 }), 1);
    EXPECT_EQ(insertNote(conn(), 1, u"SEGUNDA NOTA"_s, { 2022, 1, 1 }), 2);
    EXPECT_EQ(insertNote(conn(), 2, u"MAIS UMA"_s, { 2024, 1, 1 }), 8);

    const ResultSet rs = loadNotes(conn(), 1);
    EXPECT_EQ(rs.columnNames(), (QStringList { u"id"_s, u"data"_s, u"historico"_s }));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, u"historico"), u"PRIMEIRA NOTA"_s) << "stored trimmed, upper case";
    EXPECT_EQ(rs.date(0, u"data"), QDate(2023, 2, 1));
    // Note 2 carries the earlier date (2022) but still comes second, so loading sorts by number.
    EXPECT_EQ(rs.integer(1, u"id"), 2) << "by number, not by date";

    // Deletion is keyed by holder and number together. Holder 2 has only note 7, so asking it to
    // delete note 1 leaves holder 1's note 1 in place.
    deleteNote(conn(), 2, 1); // holder 2 has no note 1: holder 1's stays
    EXPECT_EQ(storedNumbers(1), (QList<qint64> { 1, 2 }));
    deleteNote(conn(), 1, 1);
    EXPECT_EQ(storedNumbers(1), (QList<qint64> { 2 }));
    EXPECT_EQ(storedNumbers(2), (QList<qint64> { 7, 8 }));
}

TEST_F(NotesTest, GridCountAndNavigator)
{
    insertNoteRow(1, 1, u"COMBINOU PAGAR NA SEXTA"_s, { 2024, 3, 1 });
    insertNoteRow(2, 1, u"MUDOU DE ENDERECO"_s, { 2024, 2, 1 });
    // This row belongs to holder 2, and the grid must not list it while holder 1 is shown.
    insertNoteRow(1, 2, u"NOTA DE OUTRO TITULAR"_s);
    NotesPanel& p = open();
    // The tester checks the model's consistency for as long as it lives, including through the
    // holder switches below.
    QAbstractItemModelTester tester(p.model());

    ASSERT_EQ(p.model()->columnCount(), 2);
    EXPECT_EQ(p.model()->headerData(0, Qt::Horizontal).toString(), u"Data"_s);
    EXPECT_EQ(p.model()->headerData(1, Qt::Horizontal).toString(), u"Histórico"_s);
    ASSERT_EQ(p.model()->rowCount(), 2);
    EXPECT_EQ(p.model()->displayText(0, 0), u"01/03/2024"_s);
    EXPECT_EQ(p.model()->displayText(1, 1), u"MUDOU DE ENDERECO"_s);
    // The count is zero-padded to five digits, so 2 notes show as "00002".
    EXPECT_EQ(p.countLabel()->text(), u"00002"_s);
    // With no explicit selection, the current note is the first row, number 1.
    EXPECT_EQ(p.currentNumber(), 1);
    EXPECT_EQ(p.navigator()->view(), p.grid());
    p.navigator()->last();
    EXPECT_EQ(p.currentNumber(), 2);
    EXPECT_EQ(p.incluirButton()->toolTip(), u"INCLUIR HISTÓRICO"_s);
    EXPECT_EQ(p.excluirButton()->toolTip(), u"EXCLUIR HISTÓRICO"_s);

    // Switching holders reloads the grid. Holder 2 has just the one row inserted above.
    p.setHolder(2, u"OUTRO"_s, u"2024/01/00002"_s);
    EXPECT_EQ(p.countLabel()->text(), u"00001"_s);
    // Holder 0 means no holder: the grid empties and the current number falls back to 0.
    p.setHolder(0, {}, {});
    EXPECT_EQ(p.countLabel()->text(), u"00000"_s);
    EXPECT_EQ(p.currentNumber(), 0);
}

// Notes 1 and 2 share date and text, so only the selected row's number can tell them apart. Holder
// 2's note 2 checks that the holder is part of the match.
TEST_F(NotesTest, DeletesTheSelectedNoteOnly)
{
    // Same date and text twice, and the same note under another holder.
    insertHolder({ .id = 2, .titular = u"OUTRO TITULAR"_s });
    for (qint64 number : { 1, 2 })
        insertNoteRow(number, 1, u"LIGAR AMANHA"_s);
    insertNoteRow(2, 2, u"LIGAR AMANHA"_s);
    NotesPanel& p = open();

    // Selects note 2, the one the deletion should remove.
    p.navigator()->last();
    // A declined confirmation must delete nothing and write no log line.
    dialogs.answer(false);
    p.excluir();
    EXPECT_EQ(storedNumbers(), (QList<qint64> { 1, 2 }));
    EXPECT_TRUE(logTexts().isEmpty());

    dialogs.answer(true);
    p.excluir();
    EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Deseja realmente efetuar a exclusão de Histórico do(a) titular \"JOSE DA SILVA\"?"_s);
    EXPECT_EQ(storedNumbers(1), (QList<qint64> { 1 }));
    EXPECT_EQ(storedNumbers(2), (QList<qint64> { 2 }));
    EXPECT_EQ(p.countLabel()->text(), u"00001"_s);
    // After note 2 is removed, the selection moves to the remaining note 1.
    EXPECT_EQ(p.currentNumber(), 1);
    EXPECT_EQ(logTexts(), (QStringList { u"EXCLUIU HISTÓRICO 2024/01/00001 - TITULAR JOSE DA SILVA"_s }));
}

// With no notes, confirming still shows exactly one dialog and writes the deletion log line, which
// names the contract and holder rather than any note.
TEST_F(NotesTest, DeletingWithoutNotesStillLogs)
{
    NotesPanel& p = open();
    dialogs.answer(true);
    p.excluir();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(logTexts(), (QStringList { u"EXCLUIU HISTÓRICO 2024/01/00001 - TITULAR JOSE DA SILVA"_s }));
    EXPECT_EQ(p.countLabel()->text(), u"00000"_s);
}

TEST_F(NotesTest, FailedDeletionKeepsTheNote)
{
    insertNoteRow(1, 1, u"NOTA QUE FICA"_s);
    // The trigger fails every row deletion with the message "falha simulada", which the error
    // dialog text is expected to carry after its fixed prefix.
    conn().exec(u"create trigger falha_exclusao before delete on historico for each row "
                u"signal sqlstate '45000' set message_text = 'falha simulada'"_s);
    NotesPanel& p = open();
    dialogs.answer(true);
    p.excluir();
    conn().exec(u"drop trigger falha_exclusao"_s);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Ocorreu um erro ao fazer exclusão de Histórico. Procedimento cancelado. Erro: falha simulada."_s);
    EXPECT_EQ(storedNumbers(), (QList<qint64> { 1 }));
    // After the failure the grid still lists the note, and the log stays empty.
    EXPECT_EQ(p.model()->rowCount(), 1);
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(NotesTest, NoteWindowSavesSeveralNotes)
{
    insertHolder({ .id = 2, .titular = u"OUTRO TITULAR"_s });
    // Holder 2's note 5 must not affect numbering, so holder 1's new notes get 1 and 2.
    insertNoteRow(5, 2, u"NOTA DO OUTRO"_s);
    NotesPanel& p = open();
    withNoteWindow([&](HistoryNoteWindow& w) {
        EXPECT_EQ(w.windowTitle(), u"FUNERARIA - CADASTRO DE HISTÓRICO"_s);
        EXPECT_EQ(w.holderLabel()->text(), kName);
        // The date field opens on the current date, and the save test below expects it to return
        // to this same date.
        EXPECT_EQ(w.dataField()->date(), QDate(2024, 5, 17));
        EXPECT_EQ(QApplication::focusWidget(), w.historicoField());

        typeAndSave(w, u"abcd"_s);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
        EXPECT_EQ(dialogs.last().text, u"O campo \"Histórico\" é obrigatório!"_s);
        EXPECT_EQ(QApplication::focusWidget(), w.historicoField());
        EXPECT_TRUE(storedNumbers().isEmpty());

        dialogs.answer(true);
        // Typed in lower case with accents, the note is stored as "AÇÃO1", as the later check on
        // the loaded row shows.
        typeAndSave(w, u"ação1"_s);
        EXPECT_EQ(dialogs.last().caption, u"Confirmação"_s);
        EXPECT_EQ(dialogs.last().text,
            u"Deseja realmente fazer a inclusão de Histórico para o(a) Titular \"JOSE DA SILVA\"?"_s);
        EXPECT_TRUE(w.isVisible()) << "stays open for the next note";
        EXPECT_EQ(w.historicoField()->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), w.historicoField());
        // The panel reloads after each save, so the count reads "00001" while the window is still
        // open.
        EXPECT_EQ(p.countLabel()->text(), u"00001"_s) << "the holder window lists it at once";

        dialogs.answer(true);
        w.historicoField()->setText(u"SEGUNDA NOTA"_s);
        // The date typed here is stored as 2023-02-01, while the first note keeps the default
        // date.
        w.dataField()->setText(u"01/02/2023"_s);
        EXPECT_TRUE(w.salvar());
        EXPECT_EQ(w.dataField()->date(), QDate(2024, 5, 17)) << "back to today";
        EXPECT_EQ(p.currentNumber(), 2) << "the new note is selected";
    });
    const ResultSet rs = loadNotes(conn(), 1);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.integer(0, u"id"), 1);
    EXPECT_EQ(rs.text(0, u"historico"), u"AÇÃO1"_s);
    EXPECT_EQ(rs.date(0, u"data"), QDate(2024, 5, 17));
    EXPECT_EQ(rs.date(1, u"data"), QDate(2023, 2, 1));
    EXPECT_EQ(logTexts(),
        (QStringList { u"CADASTROU HISTÓRICO AÇÃO1 - TITULAR JOSE DA SILVA"_s,
            u"CADASTROU HISTÓRICO SEGUNDA NOTA - TITULAR JOSE DA SILVA"_s }));
}

TEST_F(NotesTest, UnsavedNoteKeepsItsText)
{
    open();
    withNoteWindow([&](HistoryNoteWindow& w) {
        w.historicoField()->setText(u"NOTA RECUSADA"_s);

        // A declined confirmation returns false and puts focus back on the note field so it can be
        // edited.
        dialogs.answer(false);
        EXPECT_FALSE(w.salvar());
        EXPECT_EQ(QApplication::focusWidget(), w.historicoField());

        {
            // The failure lasts only as long as `failing` lives, so inserts work again after this
            // block.
            auto failing = failInserts(u"historico"_s);
            dialogs.answer(true);
            EXPECT_FALSE(w.salvar());
        }
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer inclusão de Histórico. Procedimento cancelado. Erro: falha simulada."_s);

        // An impossible date is rejected with its own message, and focus moves to the date field.
        w.dataField()->setText(u"31/02/2024"_s);
        EXPECT_FALSE(w.salvar());
        EXPECT_EQ(dialogs.last().text, u"'31/02/2024' não é uma data válida"_s);
        EXPECT_EQ(QApplication::focusWidget(), w.dataField());
        w.dataField()->setDate({});
        EXPECT_FALSE(w.salvar()) << "no note without a date";

        // None of the failed attempts cleared the typed text. Escape then closes the window
        // without saving, so nothing is stored or logged.
        EXPECT_EQ(w.historicoField()->text(), u"NOTA RECUSADA"_s);
        w.historicoField()->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(storedNumbers().isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

// A long note keeps its whole log entry, and a note whose entry cannot be written is not stored.
TEST_F(NotesTest, ANoteAndItsLogEntryAreStoredTogether)
{
    open();
    const QString longNote = u"CLIENTE PEDIU REVISÃO "_s.repeated(40); // 880 characters
    withNoteWindow([&](HistoryNoteWindow& w) {
        w.historicoField()->setText(longNote);
        dialogs.answer(true);
        // On failure, the recorded dialog texts are printed to help diagnose why the save was
        // refused.
        EXPECT_TRUE(w.salvar()) << dialogs.texts().join(u'|').toStdString();

        w.historicoField()->setText(u"SEM REGISTRO NO LOG"_s);
        // Only the log insert fails here, yet the note is refused too: afterwards holder 1 has
        // just note 1.
        auto failing = failInserts(u"log"_s);
        dialogs.answer(true);
        EXPECT_FALSE(w.salvar());
        EXPECT_EQ(dialogs.last().text,
            u"Ocorreu um erro ao fazer inclusão de Histórico. Procedimento cancelado. Erro: falha simulada."_s);
        EXPECT_EQ(w.historicoField()->text(), u"SEM REGISTRO NO LOG"_s);
    });
    EXPECT_EQ(storedNumbers(), QList<qint64> { 1 });
    EXPECT_EQ(logTexts(),
        QStringList { u"CADASTROU HISTÓRICO "_s + longNote.trimmed() + u" - TITULAR "_s + kName });
}

TEST_F(NotesTest, ViewerShowsTheSelectedNote)
{
    insertNoteRow(1, 1, u"PRIMEIRA"_s);
    insertNoteRow(2, 1, u"SEGUNDA, A MAIS LONGA"_s, { 2024, 4, 2 });
    NotesPanel& p = open();
    // The viewer must show the selected note, number 2, with its own date and text.
    p.navigator()->last();
    opener.onOpen = [&](QDialog& d) {
        auto& v = dynamic_cast<HistoryNoteViewer&>(d);
        // Unlike the entry window, the viewer does not dim the holder window.
        EXPECT_EQ(host->windowOpacity(), 1.0) << "nothing dimmed";
        EXPECT_EQ(v.windowTitle(), u"FUNERARIA - VISUALIZAÇÃO DE HISTÓRICO DO TITULAR"_s);
        EXPECT_EQ(v.holderLabel()->text(), kName);
        EXPECT_EQ(v.dateLabel()->text(), u"02/04/2024"_s);
        EXPECT_EQ(v.textBox()->toPlainText(), u"SEGUNDA, A MAIS LONGA"_s);
        return int(QDialog::Rejected);
    };
    p.abrirAction()->trigger();
    // `opener.opened` records the class name of each dialog opened, here exactly one viewer.
    EXPECT_EQ(opener.opened, (QStringList { u"zova::HistoryNoteViewer"_s }));
}

TEST_F(NotesTest, TheWindowUnderneathGetsTheKeyboardBackWhenTheViewerCloses)
{
    insertNoteRow(1, 1, u"PRIMEIRA"_s);
    NotesPanel& p = open();
    // Focus is placed on a known widget so the test can check that it returns there.
    p.incluirButton()->setFocus();
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    opener.onOpen = [&](QDialog& d) {
        showActive(d);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        QTest::keyClick(&d, Qt::Key_Escape);
        return int(QDialog::Rejected);
    };
    p.abrirAction()->trigger();
    // Closing the viewer with Escape must hand activation back to the host and restore focus to
    // the widget focused before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == host.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(NotesTest, StandardModeOnlyReads)
{
    insertNoteRow(1, 1, u"SO LEITURA"_s);
    NotesPanel& p = open();
    // Read-only mode disables adding and deleting. Calling `incluir()` or `excluir()` directly
    // then opens no window, shows no dialog and leaves the note in place, while `abrir()` still
    // opens the viewer.
    p.setReadOnly(true);
    EXPECT_FALSE(p.incluirButton()->isEnabled());
    EXPECT_FALSE(p.excluirButton()->isEnabled());
    p.incluir();
    p.excluir();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(storedNumbers(), (QList<qint64> { 1 }));
    p.abrir();
    EXPECT_EQ(opener.opened, (QStringList { u"zova::HistoryNoteViewer"_s })) << "viewing stays available";

    // Clearing read-only mode re-enables both buttons.
    p.setReadOnly(false);
    EXPECT_TRUE(p.incluirButton()->isEnabled());
    EXPECT_TRUE(p.excluirButton()->isEnabled());
}

} // namespace
