/*
 * Implements a dialog that changes the value of one installment or, with TODAS, every unpaid
 * installment of the holder's current booklet. The value field starts disabled, and EDITAR enables
 * it. Pressing Enter on the field or the checkbox, or clicking SALVAR, runs Valida. Valida refuses
 * an empty or zero value and otherwise calls Grava, then closes the dialog: accepted when Grava
 * recorded a change, rejected when it did not. Grava writes through the installment-maintenance
 * functions and sets m_changed and m_changedAll, which the caller reads after the dialog closes.
 */
#include "booklets/change_value_window.h"

#include "booklets/installment_maintenance.h"
#include "db/db_error.h"
#include "ui/currency_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTitle = u"ALTERAR VALOR DA PARCELA"_s;
} // namespace

ChangeValueWindow::ChangeValueWindow(Session& session, const InstallmentChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_choice(choice)
{
    setWindowTitle(session.caption(kTitle));
    // For installment 3 of holder "HOLDER", the label reads "3   -   HOLDER".
    m_parcela = new QLabel(QString::number(choice.parcela) + u"   -   "_s + choice.holderName, this);
    setLabelStyle(m_parcela, kMaroon, 0, true);
    m_valor = new CurrencyEdit(this);
    m_valor->setValue(choice.value);
    m_valor->setEnabled(false);
    // Wide enough for "R$ 000.000,00" in the field's own font, plus 24 pixels.
    m_valor->setMinimumWidth(m_valor->fontMetrics().horizontalAdvance(u"R$ 000.000,00"_s) + 24);
    // Key presses in the value field go through eventFilter below.
    m_valor->installEventFilter(this);
    m_todas = new QCheckBox(u"TODAS"_s, this);
    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_editar = makeButton(u"&EDITAR"_s, this);
    m_sair = makeButton(u"SAI&R"_s, this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(4);
    fields->addWidget(captionLabel(u"PARCELA   -   TITULAR"_s, this), 0, 0, 1, 2);
    fields->addWidget(m_parcela, 1, 0, 1, 2);
    fields->addWidget(captionLabel(u"VALOR"_s, this), 2, 0);
    fields->addWidget(m_valor, 3, 0);
    fields->addWidget(m_todas, 3, 1);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_editar);
    buttons->addWidget(m_sair);

    QVBoxLayout* body = addTitledBody(*this, kTitle, 12);
    body->addLayout(fields);
    body->addLayout(buttons);
    // At least 420 pixels wide, and wider when the installment label needs the room.
    setMinimumWidth(std::max(420, m_parcela->sizeHint().width() + 40));

    EnterAsTab* enter = EnterAsTab::install(this);
    // Both Enter actions report the key as handled, so EnterAsTab does not move focus as well.
    enter->setEnterAction(m_valor, [this] {
        onEnter();
        return true;
    });
    enter->setEnterAction(m_todas, [this] {
        onEnter();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    connect(m_salvar, &QPushButton::clicked, this, &ChangeValueWindow::Valida);
    connect(m_editar, &QPushButton::clicked, this, &ChangeValueWindow::editar);
    connect(m_sair, &QPushButton::clicked, this, &ChangeValueWindow::reject);
    // Focus starts on the checkbox because the value field is disabled.
    m_todas->setFocus();
}

void ChangeValueWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show positions the window; later shows keep wherever it was.
    if (m_placed)
        return;
    m_placed = true;
    // Centred across the screen, near its top: the installment grid stays in sight below.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // With a 1920-pixel-wide area and a 600-pixel frame, the window goes to x = 660 and to 165
        // pixels below the area's top.
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 165);
    }
}

bool ChangeValueWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_valor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any key that isNumericSearchKey refuses is swallowed after a warning.
        if (!isNumericSearchKey(key)) {
            m_session.dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
            return true;
        }
        // A point is the decimal separator here, as on a calculator keypad.
        if (key->text() == u"."_s) {
            m_valor->insert(u","_s);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChangeValueWindow::editar()
{
    m_valor->setEnabled(true);
    m_valor->setFocus();
    m_valor->selectAll(); // typing replaces the value
}

void ChangeValueWindow::onEnter()
{
    // Read before Valida runs. A refused value closes the dialog only when the field was never
    // enabled for editing; while editing, the dialog stays open for a correction.
    const bool editing = m_valor->isEnabled();
    if (!Valida() && !editing)
        reject();
}

bool ChangeValueWindow::Valida()
{
    // A zero value is refused like an empty one, and focus goes back to the field.
    if (m_valor->isEmpty() || m_valor->value().isZero()) {
        m_session.dialogs().information(u"Informação"_s, u"Informe o novo valor da parcela."_s);
        m_valor->setFocus();
        return false;
    }
    Grava();
    // After a save attempt the dialog always closes, even when Grava only warned or failed,
    // because those leave m_changed false.
    if (m_changed)
        accept();
    else
        reject();
    return true;
}

void ChangeValueWindow::Grava()
{
    const Money value = m_valor->value();
    Dialogs& dialogs = m_session.dialogs();
    const QString paid = u"Não é possível alterar valor de parcela já paga."_s;
    try {
        if (m_todas->isChecked()) {
            // A result of 0 means no unpaid installment was updated, so neither flag is set.
            if (changeUnpaidInstallmentValues(m_session.db(), m_choice.holderId, value) == 0) {
                dialogs.warning(u"Atenção"_s,
                    u"O carnê atual do titular \""_s + m_choice.holderName
                        + u"\" não tem parcela em aberto (todas pagas, ou o carnê foi quitado ou excluído em "
                          u"outra estação). Nenhum valor foi alterado.\r\r"_s);
                return;
            }
            // m_changedAll tells the caller to reselect the whole booklet rather than one
            // installment.
            m_changed = m_changedAll = true;
            m_session.GravaLog(u"ALTEROU VALOR DE TODAS AS PARCELAS - CLIENTE "_s + m_choice.holderName);
            return;
        }
        // A choice the grid already showed as paid (trimmed, any case) is refused without touching
        // the database.
        const ChangeValueOutcome outcome = m_choice.status.trimmed().toUpper() == u"PAGO"_s
            ? ChangeValueOutcome::AlreadyPaid
            : changeInstallmentValue(m_session.db(), m_choice.holderId, m_choice.parcela, value);
        if (outcome == ChangeValueOutcome::AlreadyPaid) {
            dialogs.warning(u"Atenção"_s, paid);
            return;
        }
        // Gone means the installment is no longer in the holder's current booklet.
        if (outcome == ChangeValueOutcome::Gone) {
            dialogs.warning(u"Atenção"_s,
                u"A parcela \""_s + QString::number(m_choice.parcela)
                    + u"\" não está mais no carnê atual do titular: o carnê foi quitado ou excluído em outra "
                      u"estação. Nenhum valor foi alterado.\r\r"_s);
            return;
        }
        m_changed = true;
        m_session.GravaLog(u"ALTEROU VALOR PARCELA "_s + QString::number(m_choice.parcela) + u"("_s
            + logAmountText(value) + u") - TITULAR "_s + m_choice.holderName);
    } catch (const DbError& e) {
        // Any DbError leaves both flags false, so Valida then rejects the dialog.
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer o recebimento da parcela selecionada. Procedimento cancelado. Erro: "_s
                + e.message() + u"."_s);
    }
}

} // namespace zova
