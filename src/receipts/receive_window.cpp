/*
 * Receives one installment at the counter. The dialog opens with the stored value and today's date
 * locked and the form of payment focused; "&EDITAR" unlocks the amount and date. "&SALVAR", or
 * Enter, goes through Valida's field checks to Receber. Receber asks about an open previous
 * installment, refuses one already paid, asks for confirmation, previews the carry-over with
 * Recalcula and writes with receiveInstallment. After a stored receipt, afterReceipt logs it,
 * calls the received hook, warns on the last installment, offers to reprint a changed next stub
 * and closes with accept; m_received and m_carried carry the result between these steps.
 */
#include "receipts/receive_window.h"

#include "receipts/amount_keys.h"
#include "ui/colours.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTitle = u"VALOR RECEBIDO"_s;

QString number3(int n)
{
    // Pads to three digits, so 7 gives "007"; longer numbers are kept whole, so 1234 stays "1234".
    return QString::number(n).rightJustified(3, u'0');
}
} // namespace

ReceiveWindow::ReceiveWindow(
    Session& session, Installment installment, ReceiveWindowHooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_installment(std::move(installment))
    , m_hooks(std::move(hooks))
{
    setWindowTitle(session.caption(kTitle));
    // With the default hints replaced, only a title bar is drawn, with no close button, so the
    // dialog is left through SAI&R, Escape or a finished receipt.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    try {
        // Must be read before buildFields, which uses m_last for the banner.
        m_last = lastInstallmentNumber(session.db(), m_installment.holderId);
    } catch (const DbError&) {
        m_last = 0; // no banner; the receipt itself reports a failing server
    }

    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_editar = makeButton(u"&EDITAR"_s, this);
    m_sair = makeButton(u"SAI&R"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_editar);
    buttons->addStretch();
    buttons->addWidget(m_sair);

    QVBoxLayout* body = addTitledBody(*this, kTitle, 8);
    // buildFields creates the edits and the banner, so it must run before the banner is added and
    // before the tab order below refers to them.
    body->addLayout(buildFields());
    body->addWidget(m_banner);
    body->addLayout(buttons);
    setTabOrder(m_amount, m_date);
    setTabOrder(m_date, m_form);
    setTabOrder(m_form, m_salvar);

    EnterAsTab* enter = EnterAsTab::install(this);
    for (QWidget* field :
        { static_cast<QWidget*>(m_amount), static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_form) })
        enter->setEnterAction(field, [this] { return enterPressed(); });
    bindEscape(this, [this] { reject(); });
    // A click goes straight to Valida, unlike Enter, so a failed click never closes the window.
    connect(m_salvar, &QPushButton::clicked, this, &ReceiveWindow::Valida);
    connect(m_editar, &QPushButton::clicked, this, &ReceiveWindow::editar);
    connect(m_sair, &QPushButton::clicked, this, &ReceiveWindow::reject);
    restrictToAmountKeys(m_amount, m_session.dialogs());
}

QLayout* ReceiveWindow::buildFields()
{
    m_amount = new CurrencyEdit(this);
    // Starts at the stored value and stays locked until EDITAR, or a refusal in Valida or
    // acceptCarry, unlocks it.
    m_amount->setValue(m_installment.valor);
    m_amount->setEnabled(false);
    m_amount->setMinimumWidth(130);
    // The amount to collect is read at a glance, also while it is locked.
    m_amount->setStyleSheet(u"QLineEdit { font-weight: bold; } QLineEdit:disabled { color: black; }"_s);
    m_date = new DateEdit(this);
    m_date->setDate(m_session.clock().today());
    m_date->setEnabled(false);
    m_date->setFixedWidth(m_date->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);
    // The chosen text is passed as it stands into the Receipt as formaPagamento, so these entries
    // are the values written to f_pagamento.
    m_form = fixedList({ u"DINHEIRO"_s, u"CHEQUE"_s, u"PIX"_s, u"BOLETO"_s, u"CARTÃO CRÉDITO"_s,
                           u"CARTÃO DÉBITO"_s, u"GRATIFICAÇÃO"_s },
        this);
    m_form->setCurrentIndex(0);
    m_form->setMinimumWidth(170);

    auto value = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        setLabelStyle(label, kMaroon, 0, true);
        return label;
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(captionLabel(u"TITULAR:"_s, this), 0, 0);
    grid->addWidget(value(m_installment.titular), 0, 1, 1, 3);
    grid->addWidget(captionLabel(u"PARCELA:"_s, this), 1, 0);
    grid->addWidget(value(number3(m_installment.parcela)), 1, 1);
    grid->addWidget(captionLabel(u"VENCIM.:"_s, this), 1, 2);
    grid->addWidget(value(m_installment.vencimento.toString(u"dd/MM/yyyy"_s)), 1, 3);
    grid->addWidget(captionLabel(u"VALOR"_s, this), 2, 0, 1, 2);
    grid->addWidget(captionLabel(u"DATA PGTO."_s, this), 2, 2);
    grid->addWidget(captionLabel(u"FORMA DE PAGAMENTO"_s, this), 2, 3);
    grid->addWidget(m_amount, 3, 0, 1, 2);
    grid->addWidget(m_date, 3, 2);
    grid->addWidget(m_form, 3, 3);
    grid->setColumnStretch(3, 1);

    // Always built but shown only when this installment is the booklet's highest; with m_last at
    // 0, meaning no installments or a failed read, it stays hidden.
    m_banner = new QLabel(u"ÚLTIMA PARCELA - Nº "_s + number3(m_last), this);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setStyleSheet(u"background:#FF0000; color:white; font-weight:bold; padding:3px;"_s);
    m_banner->setVisible(m_last > 0 && m_installment.parcela == m_last);
    return grid;
}

void ReceiveWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement runs on the first show only; a later show leaves the window where it is.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Centred horizontally in the screen's free area, 200 pixels below its top.
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 200);
    }
    // Focus starts on the form of payment, so a single Enter saves with the stored value and
    // today's date.
    m_form->setFocus();
}

void ReceiveWindow::editar()
{
    m_amount->setEnabled(true);
    m_date->setEnabled(true);
    m_amount->setFocus();
}

bool ReceiveWindow::enterPressed()
{
    // An enabled date field marks editing mode; EDITAR turns it on, and so does a refused date in
    // Valida.
    if (m_date->isEnabled()) {
        // Enter walks amount, date and form of payment, and saves from the last of them, so a
        // receipt by PIX or card is typed as one by cash.
        if (focusWidget() != m_form)
            return false; // on to the next field
        Valida();
        return true;
    }
    // Nothing being edited: the counter's Enter saves and closes.
    Valida();
    // A receipt that did not go through (refusal, error or declined question) closes the window
    // here; Receber has already rejected on some of those paths, and the isVisible test skips a
    // second reject.
    if (isVisible() && !m_received)
        reject();
    return true;
}

void ReceiveWindow::Valida()
{
    // Only an empty or zero amount is refused here; any other amount goes on to the carry-over
    // checks.
    if (m_amount->isEmpty() || m_amount->value().isZero()) {
        m_session.dialogs().information(u"Informação"_s, u"Informe o novo valor da parcela."_s);
        m_amount->setEnabled(true);
        m_amount->setFocus();
        return;
    }
    if (!m_date->isValidDate()) {
        m_session.dialogs().error(u"Erro"_s, u"'"_s + m_date->text() + u"' não é uma data válida"_s);
        m_date->setEnabled(true);
        m_date->setFocus();
        return;
    }
    Receber();
}

bool ReceiveWindow::acceptCarry(const CarryOver& carry)
{
    const QString p = QString::number(m_installment.parcela);
    // NoLater restores the stored value and locks the field, since only that amount can be
    // received.
    if (carry.outcome == CarryOver::Outcome::NoLater) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Não existe parcela posterior à \""_s + p
                + u"\". Não será possível passar a diferença do valor na parcela seguinte.\rA ação será cancelada!\r\r"_s);
        m_amount->setValue(m_installment.valor);
        m_amount->setEnabled(false);
        return false;
    }
    // Example: 250.00 typed on a 100.00 installment whose next is worth 100.00 would leave the
    // next at −50.00, and the message offers at most 199.99.
    if (carry.outcome == CarryOver::Outcome::NextNotPositive) {
        const QString next = QString::number(carry.nextParcela);
        m_session.dialogs().warning(u"Atenção"_s,
            u"O valor recebido deixaria a parcela seguinte: \""_s + next + u"\" com valor de "_s
                + carry.nextValue.format(MoneyFormat::Spaced) + u". Receba no máximo "_s
                + carry.largestAmount(m_amount->value()).format(MoneyFormat::Spaced) + u" na parcela \""_s + p
                + u"\"; a parcela \""_s + next + u"\" pode ser recebida separadamente.\r\r"_s);
        // The amount stays as typed, ready to be corrected.
        m_amount->setEnabled(true);
        m_amount->setFocus();
        m_amount->selectAll();
        return false;
    }
    // NextPaid only warns: the receipt goes on and the difference is dropped.
    if (carry.outcome == CarryOver::Outcome::NextPaid) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"A parcela posterior: \""_s + QString::number(carry.nextParcela)
                + u"\" encontra-se PAGA. Não será possível passar a diferença do valor na parcela seguinte.\r\r"_s);
    }
    // None and Carry go on silently; a Carry is reported after the receipt by tellCarry.
    return true;
}

void ReceiveWindow::Receber()
{
    Connection& db = m_session.db();
    Dialogs& dialogs = m_session.dialogs();
    const Installment& i = m_installment;
    const QString n = QString::number(i.parcela);
    try {
        // Declining here, meeting a paid installment or declining the confirmation rejects the
        // window; nothing has been written on any of these paths.
        if (previousInstallmentOpen(db, i.holderId, i.parcela)
            && !dialogs.question(u"Parcela Anterior Aberta"_s,
                u"Verificamos que a parcela anterior (parcela: \""_s + QString::number(i.parcela - 1)
                    + u"\", ainda não foi quitada. Deseja continuar mesmo assim?\r\r"_s)) {
            reject();
            return;
        }
        const std::optional<Installment> stored = loadInstallment(db, i.holderId, i.parcela);
        // A missing row is not stopped here; receiveInstallment refuses it under its own lock.
        if (stored && stored->isPaid()) {
            dialogs.warning(u"Atenção"_s, u"Não é possível receber parcela já paga."_s);
            reject();
            return;
        }
        if (!dialogs.question(u"Confirmação"_s,
                u"Deseja baixar a parcela \""_s + n + u"\" do(a) titular: \""_s + i.titular + u"\"?\r\r"_s)) {
            reject();
            return;
        }
        const Money amount = m_amount->value();
        // The preview uses the value the window was opened with; receiveInstallment decides again
        // on the value read under the lock.
        if (!acceptCarry(Recalcula(db, i.holderId, i.parcela, i.valor, amount)))
            return;
        Receipt r { i.holderId, i.titular, i.parcela, amount, m_date->date(), m_form->currentText() };
        // Told once above; only a later installment removed or changed meanwhile is told again.
        const CarryOver written = receiveInstallment(db, r);
        if (written.refused() && !acceptCarry(written))
            return;
        // Kept for tellCarry, which runs only after the log entry and the received hook.
        m_carried = written;
    } catch (const ReceiptRefused& e) {
        dialogs.error(u"Erro"_s, e.text());
        return;
    } catch (const DbError& e) {
        // A DbError here comes from the checks before the write, which lie outside
        // receiveInstallment's own error wrapping.
        dialogs.error(u"Erro"_s, receiptErrorText(e.message()));
        return;
    }
    // Set before afterReceipt so that enterPressed does not reject a window that accept is
    // closing.
    m_received = true;
    afterReceipt();
}

void ReceiveWindow::afterReceipt()
{
    const Installment& i = m_installment;
    m_session.GravaLog(u"RECEBEU PARCELA "_s + QString::number(i.parcela) + u" - TITULAR "_s + i.titular);
    if (m_hooks.received)
        m_hooks.received(i.parcela);
    // Same condition as the banner: the warning appears only when the last number was read and
    // matches this installment.
    if (m_last > 0 && i.parcela == m_last) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Você está baixando a ÚLTIMA parcela, lembre-se de QUITAR este carnê gerar um novo carnê em seguida."_s);
    }
    tellCarry();
    // accept runs last, so the window stays open while the reprint question is asked.
    accept();
}

// The stub the holder keeps still shows the next installment's old value: say what it is now
// and offer that stub again.
void ReceiveWindow::tellCarry()
{
    if (m_carried.outcome != CarryOver::Outcome::Carry)
        return;
    const QString next = QString::number(m_carried.nextParcela);
    const bool print = m_session.dialogs().question(u"Parcela Seguinte"_s,
        u"Parcela "_s + next + u" passa a "_s + m_carried.nextValue.format(MoneyFormat::Spaced)
            + u".\rDeseja imprimir a parcela "_s + next + u" novamente?\r\r"_s);
    if (print && m_hooks.reprint)
        m_hooks.reprint(m_carried.nextParcela);
}

} // namespace zova
