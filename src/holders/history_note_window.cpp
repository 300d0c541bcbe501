/*
 * Provides a dialog for adding one dated history note to one holder. The constructor builds the
 * form: a text field, a date that starts at the session clock's today, the holder's name, and save
 * and exit buttons. salvar runs when Enter is pressed on the date field or the save button is
 * clicked. It checks the fields, asks for confirmation, stores the note through insertNoteLogged,
 * emits noteSaved with the note's number and clears the form for another note. Escape and the exit
 * button reject the dialog, and showEvent places it once, on the first show.
 */
#include "holders/history_note_window.h"

#include "db/db_error.h"
#include "holders/history_notes.h"
#include "ui/colours.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// The same title feeds both the window caption (through session.caption) and the title band at the
// top of the dialog.
const QString kTitle = u"CADASTRO DE HISTÓRICO"_s;

} // namespace

// holderId keys the insert. holderName is shown in the label, in the confirmation question and in
// the log entry.
HistoryNoteWindow::HistoryNoteWindow(
    Session& session, qint64 holderId, const QString& holderName, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_holderId(holderId)
    , m_holderName(holderName)
{
    setWindowTitle(session.caption(kTitle));
    m_historico = new QLineEdit(this);
    // insertNote upper-cases the text again before storing it, so the stored text is upper case
    // whatever this field holds.
    keepUpperCase(m_historico);
    m_historico->setMinimumWidth(460);
    m_data = new DateEdit(this);
    // The width is measured from a sample date text in the field's own font, plus 24 pixels, so it
    // follows the font size.
    m_data->setFixedWidth(m_data->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);
    m_holder = new QLabel(holderName, this);
    setLabelStyle(m_holder, kMaroon, 0, true);
    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(2);
    // Rows 0–1 span both columns for the heading and the holder's name. Rows 2–3 put each caption
    // over its field, and column 0 stretches so the text field takes the spare width.
    fields->addWidget(captionLabel(u"CADASTRANDO HISTÓRICO PARA:"_s, this), 0, 0, 1, 2);
    fields->addWidget(m_holder, 1, 0, 1, 2);
    fields->addWidget(captionLabel(u"HISTÓRICO"_s, this), 2, 0);
    fields->addWidget(captionLabel(u"DATA"_s, this), 2, 1);
    fields->addWidget(m_historico, 3, 0);
    fields->addWidget(m_data, 3, 1);
    fields->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_sair);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(10);
    body->addLayout(fields);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The outer layout has no margins, so the title band sits flush with the edges while the body
    // keeps its own margins.
    layout->addWidget(new TitleBand(kTitle, this));
    layout->addLayout(body);
    setTabOrder(m_historico, m_data);
    setTabOrder(m_data, m_salvar);
    setTabOrder(m_salvar, m_sair);

    EnterAsTab* enter = EnterAsTab::install(this);
    // The lambda reports true whatever salvar returns.
    enter->setEnterAction(m_data, [this] {
        salvar();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    connect(m_salvar, &QPushButton::clicked, this, &HistoryNoteWindow::salvar);
    connect(m_sair, &QPushButton::clicked, this, &HistoryNoteWindow::reject);

    // clearFields resets the date the same way after each save.
    m_data->setDate(session.clock().today());
    m_historico->setFocus();
}

void HistoryNoteWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_placed limits the move to the first show, so a later re-show keeps wherever the operator
    // dragged it. For example, an available area at x 0 that is 1920 wide and a frame 600 wide
    // give x = 660 and y = 150.
    if (m_placed)
        return;
    m_placed = true;
    // Centred across the screen, near its top, clear of the holder window's fields.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 150);
    }
    m_historico->setFocus();
}

// Returns false so that salvar can end with `return refuse(...)`. Focus goes to the field that
// failed.
bool HistoryNoteWindow::refuse(const QString& text, QWidget* field)
{
    m_session.dialogs().error(u"Erro"_s, text);
    field->setFocus();
    return false;
}

// Leaves the dialog ready for the next note of the same holder.
void HistoryNoteWindow::clearFields()
{
    m_historico->clear();
    m_data->setDate(m_session.clock().today());
    m_historico->setFocus();
}

bool HistoryNoteWindow::salvar()
{
    const QString text = m_historico->text().trimmed();
    // Length is counted after trimming, so "  abcd  " (4) is refused and "abcde" passes.
    if (text.size() < 5)
        return refuse(u"O campo \"Histórico\" é obrigatório!"_s, m_historico);
    // A blank or impossible date would be stored as no date at all.
    if (!m_data->isValidDate())
        return refuse(u"'"_s + m_data->text() + u"' não é uma data válida"_s, m_data);

    Dialogs& dialogs = m_session.dialogs();
    // Answering no stores nothing and returns focus to the text field.
    if (!dialogs.question(u"Confirmação"_s,
            u"Deseja realmente fazer a inclusão de Histórico para o(a) Titular \""_s + m_holderName
                + u"\"?"_s)) {
        m_historico->setFocus();
        return false;
    }
    qint64 number = 0;
    // Only DbError is caught. On failure the fields keep what was typed, so the operator can try
    // again.
    try {
        number = insertNoteLogged(m_session, m_holderId, m_holderName, text, m_data->date());
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer inclusão de Histórico. Procedimento cancelado. Erro: "_s + e.message()
                + u"."_s);
        return false;
    }
    // The signal is emitted before clearFields, and the number counts within this holder only.
    emit noteSaved(number);
    clearFields();
    return true;
}

} // namespace zova
