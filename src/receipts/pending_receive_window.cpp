/*
 * Shows one pending-booklet installment with its amount locked and today's date, lets the operator
 * choose a form of payment and, after "&EDITAR", another payment date, and hands the row to
 * receivePendingInstallment. The constructor builds the labels, fields and buttons in that order
 * and then wires Enter, Escape and the buttons to them. Receber checks the date, asks, receives,
 * logs, emits received and accepts. A PendingReceiptError is turned by showFailure into a message
 * chosen by the step that failed.
 */
#include "receipts/pending_receive_window.h"

#include "core/dates.h"
#include "receipts/cash_book.h"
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

// Used both for the window caption and for the title band, so the two always match.
const QString kTitle = u"VALOR RECEBIDO CARNÊ PENDENTE"_s;

// Values read from the row are shown in maroon, apart from the caption labels beside them.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setLabelStyle(label, kMaroon);
    return label;
}

} // namespace

PendingReceiveWindow::PendingReceiveWindow(Session& session, PendingReceiptRow row, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_row(std::move(row))
{
    setWindowTitle(session.caption(kTitle));
    QVBoxLayout* body = addTitledBody(*this, kTitle);
    body->addLayout(buildLabels());
    body->addLayout(buildFields());
    body->addLayout(buildButtons());

    // The fields must already exist here, since the loop below registers m_data and m_forma with
    // EnterAsTab.
    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter saves and closes, from whichever field has the focus.
    for (QWidget* field : { static_cast<QWidget*>(m_data), static_cast<QWidget*>(m_forma) }) {
        enter->setEnterAction(field, [this] {
            // The date is checked before Receber so that an impossible date keeps the window open
            // with the focus on it. Any other false from Receber (declined or failed) closes the
            // window through reject, and a receipt has already accepted it.
            if (refuseDate())
                return true;
            if (!Receber())
                reject();
            return true;
        });
    }
    bindEscape(this, [this] { reject(); });
    connect(m_salvar, &QPushButton::clicked, this, &PendingReceiveWindow::Receber);
    connect(m_editar, &QPushButton::clicked, this, &PendingReceiveWindow::editar);
    connect(m_sair, &QPushButton::clicked, this, &PendingReceiveWindow::reject);
    // showEvent sets this focus again on the first show.
    m_forma->setFocus();
}

QLayout* PendingReceiveWindow::buildLabels()
{
    m_holder = valueLabel(m_row.holderName, this);
    // The number is zero-padded to three digits, so installment 7 shows as "007" and 12 as "012".
    m_parcela = valueLabel(QString::number(m_row.parcela).rightJustified(3, u'0'), this);
    m_vencimento = valueLabel(dateText(m_row.vencimento), this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(captionLabel(u"TITULAR:"_s, this), 0, 0);
    grid->addWidget(m_holder, 0, 1, 1, 3);
    grid->addWidget(captionLabel(u"PARCELA:"_s, this), 1, 0);
    grid->addWidget(m_parcela, 1, 1);
    grid->addWidget(captionLabel(u"VENCIM.:"_s, this), 1, 2);
    grid->addWidget(m_vencimento, 1, 3);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* PendingReceiveWindow::buildFields()
{
    m_valor = new CurrencyEdit(this);
    m_valor->setValue(m_row.valor);
    // Locked because the installment's own value is what gets received; no difference can be
    // entered.
    m_valor->setEnabled(false);
    m_valor->setMinimumWidth(m_valor->fontMetrics().horizontalAdvance(u"R$ 00.000,00"_s) + 24);
    m_data = new DateEdit(this);
    // Comes from the session clock rather than the system date, and stays disabled until editar.
    m_data->setDate(m_session.clock().today());
    m_data->setEnabled(false);
    // The width fits the sample date text plus 24 pixels of room for the frame.
    m_data->setFixedWidth(m_data->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);
    m_forma = new QComboBox(this);
    m_forma->addItems(pendingPaymentForms());
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(captionLabel(u"VALOR RECEBIDO"_s, this), 0, 0);
    grid->addWidget(captionLabel(u"DATA PAGAMENTO"_s, this), 0, 1);
    grid->addWidget(captionLabel(u"FORMA DE PAGAMENTO"_s, this), 0, 2);
    grid->addWidget(m_valor, 1, 0);
    grid->addWidget(m_data, 1, 1);
    grid->addWidget(m_forma, 1, 2);
    grid->setColumnStretch(2, 1);
    return grid;
}

QLayout* PendingReceiveWindow::buildButtons()
{
    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_editar = makeButton(u"&EDITAR"_s, this);
    m_sair = makeButton(u"SAI&R"_s, this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_salvar);
    row->addWidget(m_editar);
    row->addWidget(m_sair);
    // The date comes before the form in the tab order, so once editar enables it Tab goes date,
    // form, then the buttons.
    setTabOrder(m_data, m_forma);
    setTabOrder(m_forma, m_salvar);
    setTabOrder(m_salvar, m_editar);
    setTabOrder(m_editar, m_sair);
    return row;
}

void PendingReceiveWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed only on the first show, so a window the user moved is not pulled back when shown
    // again.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Centred horizontally in the screen's available area, 300 pixels below its top: an area
        // 1920 wide at x 0 with a 600-wide frame gives x = 660.
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 300);
    }
    m_forma->setFocus();
}

void PendingReceiveWindow::editar()
{
    m_data->setEnabled(true);
    m_data->setFocus();
    // Everything is selected so that typing replaces the whole date.
    m_data->selectAll();
}

bool PendingReceiveWindow::refuseDate()
{
    // Returns true when the date is refused, after telling the user why.
    if (m_data->isValidDate())
        return false;
    m_session.dialogs().error(u"Erro"_s, u"'"_s + m_data->text() + u"' não é uma data válida"_s);
    // A disabled field cannot take the focus, so it is only moved there once editar has enabled
    // the date.
    if (m_data->isEnabled())
        m_data->setFocus();
    return true;
}

bool PendingReceiveWindow::Receber()
{
    if (refuseDate())
        return false;
    // Unpadded, unlike the label, in both the question and the log text.
    const QString n = QString::number(m_row.parcela);
    // Declining returns before anything is written.
    if (!m_session.dialogs().question(u"Confirmação"_s,
            u"Deseja baixar a parcela \""_s + n + u"\" do(a) titular: \""_s + m_row.holderName
                + u"\"?\r\r"_s))
        return false;
    try {
        // The row goes as received, with its optional booklet id, so only that booklet's
        // installment is touched; the date is today's unless edited.
        receivePendingInstallment(m_session.db(), m_row, m_data->date(), m_forma->currentText());
    } catch (const PendingReceiptError& e) {
        showFailure(e);
        return false;
    }
    // Logged only after the receipt has gone through.
    m_session.GravaLog(u"RECEBEU PARCELA "_s + n + u" DE CARNÊ PENDENTE - TITULAR "_s + m_row.holderName);
    // Emitted before accept, so listeners refresh the pending list and today's receipts while the
    // window is still open.
    emit received();
    accept();
    return true;
}

void PendingReceiveWindow::showFailure(const PendingReceiptError& e)
{
    using Step = PendingReceiptError::Step;
    // The common ending for the Update, History and Removal messages.
    const QString cancelled = u"Procedimento cancelado. Erro: "_s + e.message() + u".\r\r"_s;
    Dialogs& dialogs = m_session.dialogs();
    switch (e.step()) {
    case Step::NoCollector:
        dialogs.error(u"Erro"_s, e.message()); // the cash book's own refusal text
        break;
    case Step::Gone:
        // A warning rather than an error: the row was received or deleted elsewhere, and nothing
        // was written.
        dialogs.warning(u"Atenção"_s,
            u"A parcela \""_s + QString::number(m_row.parcela)
                + u"\" não está mais em Carnês Pendentes: já foi recebida ou excluída. Nada foi gravado.\r\r"_s);
        break;
    case Step::Update:
        dialogs.error(
            u"Erro"_s, u"Ocorreu um erro ao fazer o recebimento da parcela selecionada. "_s + cancelled);
        break;
    case Step::CashBook:
        // cashWriteErrorText builds the message for a failed cash-book write from the database
        // text.
        dialogs.error(u"Erro"_s, cashWriteErrorText(e.message()));
        break;
    case Step::History:
        dialogs.error(u"Erro"_s, u"Ocorreu um erro ao gravar. "_s + cancelled);
        break;
    case Step::Removal:
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão das parcelas para fechamento do carnê. "_s + cancelled);
        break;
    }
}

} // namespace zova
