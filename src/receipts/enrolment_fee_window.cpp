/*
 * Shows the dialog that records a holder's enrolment fee, and provides the function that deletes
 * the fee from the main window. The constructor builds the fields and buttons and wires Enter on
 * the date, Escape and the buttons. loadFee then decides whether the window edits a new fee or
 * only shows the stored one. Saving runs Valida, which checks the amount, the date and the
 * holder's seller, then Receber, which calls GravaAdesao and gives each EnrolmentFeeError step its
 * own message. excluirAdesao checks that a fee exists and asks for confirmation before
 * ExcluiAdesao removes it with its cash-book entries.
 */
#include "receipts/enrolment_fee_window.h"

#include "db/db_error.h"
#include "receipts/amount_keys.h"
#include "receipts/cash_book.h"
#include "receipts/enrolment_fee.h"
#include "ui/colours.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTitle = u"INSERIR ADESÃO"_s;
} // namespace

EnrolmentFeeWindow::EnrolmentFeeWindow(Session& session, EnrolmentFeeContext context, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_context(std::move(context))
{
    setWindowTitle(session.caption(kTitle));
    QVBoxLayout* body = addTitledBody(*this, kTitle);
    body->addLayout(buildFields());
    body->addLayout(buildButtons());

    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter on the date field saves, the same as SALVAR; Valida itself refuses in read-only mode.
    enter->setEnterAction(m_data, [this] {
        Valida();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    connect(m_salvar, &QPushButton::clicked, this, &EnrolmentFeeWindow::Valida);
    // Printing stays wired in read-only mode, because loadFee disables only the amount, the date
    // and SALVAR.
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        if (m_context.print)
            m_context.print(this);
    });
    connect(m_sair, &QPushButton::clicked, this, &EnrolmentFeeWindow::reject);
    // Called last because it fills the widgets that buildFields and buildButtons created.
    loadFee();
}

QLayout* EnrolmentFeeWindow::buildFields()
{
    m_holder = new QLabel(m_context.holderName, this);
    setLabelStyle(m_holder, kMaroon);
    // The banner shows only when the main window stands on the booklet's last installment. With
    // lastInstallment 7 and installment 7 selected it reads "ÚLTIMA PARCELA - Nº 007", padded to
    // three digits.
    const bool last
        = m_context.lastInstallment > 0 && m_context.selectedInstallment == m_context.lastInstallment;
    m_banner = new QLabel(
        u"ÚLTIMA PARCELA - Nº "_s + QString::number(m_context.lastInstallment).rightJustified(3, u'0'), this);
    setLabelStyle(m_banner, kRed);
    m_banner->setVisible(last);
    m_valor = new CurrencyEdit(this);
    m_valor->setMinimumWidth(m_valor->fontMetrics().horizontalAdvance(u"R$ 00.000,00"_s) + 24);
    restrictToAmountKeys(m_valor, m_session.dialogs());
    m_data = new DateEdit(this);
    m_data->setFixedWidth(m_data->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 24);

    auto* holder = new QHBoxLayout;
    holder->setSpacing(8);
    holder->addWidget(captionLabel(u"TITULAR:"_s, this));
    holder->addWidget(m_holder, 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addLayout(holder, 0, 0, 1, 3);
    grid->setRowMinimumHeight(1, 6);
    grid->addWidget(captionLabel(u"VALOR"_s, this), 2, 0);
    grid->addWidget(captionLabel(u"DATA"_s, this), 2, 1);
    grid->addWidget(m_valor, 3, 0);
    grid->addWidget(m_data, 3, 1);
    grid->addWidget(m_banner, 3, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    return grid;
}

QLayout* EnrolmentFeeWindow::buildButtons()
{
    m_salvar = makeButton(u"&SALVAR"_s, this);
    m_imprimir = makeButton(u"&IMPRIMIR"_s, this);
    // An empty print callback leaves the button disabled for good, since nothing enables it later.
    m_imprimir->setEnabled(static_cast<bool>(m_context.print));
    m_sair = makeButton(u"SAI&R"_s, this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_salvar);
    row->addWidget(m_imprimir);
    row->addWidget(m_sair);
    setTabOrder(m_valor, m_data);
    setTabOrder(m_data, m_salvar);
    setTabOrder(m_salvar, m_imprimir);
    setTabOrder(m_imprimir, m_sair);
    return row;
}

// A holder keeps one fee: once it exists the window only shows it.
void EnrolmentFeeWindow::loadFee()
{
    // Today is set first so a new fee defaults to it; a stored fee overwrites it below.
    m_data->setDate(m_session.clock().today());
    ResultSet fees;
    try {
        fees = loadEnrolmentFees(m_session.db(), m_context.holderId);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    // Without a logged-in operator nothing can be saved, even when the holder has no fee yet.
    m_readOnly = !fees.isEmpty() || !m_session.hasOperator();
    if (!fees.isEmpty()) {
        m_valor->setValue(fees.money(0, u"valor"));
        m_data->setDate(fees.date(0, u"data"));
    } else {
        m_valor->clear();
    }
    for (QWidget* w :
        { static_cast<QWidget*>(m_valor), static_cast<QWidget*>(m_data), static_cast<QWidget*>(m_salvar) })
        w->setEnabled(!m_readOnly);
    (m_readOnly ? static_cast<QWidget*>(m_sair) : m_valor)->setFocus();
}

void EnrolmentFeeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement runs only on the first show, so a window the operator has moved stays put when
    // shown again.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Centred horizontally across the available area and placed 200 px below its top: an area
        // width of 1920 and a frame width of 400 give x = 760.
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 200);
    }
    (m_readOnly ? static_cast<QWidget*>(m_sair) : m_valor)->setFocus();
}

bool EnrolmentFeeWindow::Valida()
{
    if (m_readOnly)
        return false;
    Dialogs& dialogs = m_session.dialogs();
    // A zero amount is refused like an empty one.
    if (m_valor->isEmpty() || m_valor->value().isZero()) {
        dialogs.information(u"Informação"_s, u"Informe o valor da adesão."_s);
        m_valor->setFocus();
        return false;
    }
    if (!m_data->isValidDate()) {
        dialogs.error(u"Erro"_s, u"'"_s + m_data->text() + u"' não é uma data válida"_s);
        m_data->setFocus();
        return false;
    }
    QString seller;
    try {
        seller = holderSeller(m_session.db(), m_context.holderId);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s, e.message());
        return false;
    }
    // A blank seller cancels the whole procedure and closes the window, unlike the checks above,
    // which keep it open.
    if (seller.isEmpty()) {
        dialogs.error(u"Erro"_s, u"Não existe vendedor cadastrado para o titular. Procedimento cancelado."_s);
        reject();
        return false;
    }
    return Receber(seller);
}

bool EnrolmentFeeWindow::Receber(const QString& seller)
{
    Dialogs& dialogs = m_session.dialogs();
    try {
        // The seller read in Valida becomes both the fee's seller and the cash-book collector.
        GravaAdesao(m_session.db(),
            { m_context.holderId, m_context.holderName, seller, m_valor->value(), m_data->date() });
    } catch (const EnrolmentFeeError& e) {
        switch (e.step()) {
        case EnrolmentFeeError::Step::Exists:
            // Another window or workstation stored a fee first, and the transaction wrote nothing.
            dialogs.warning(u"Atenção"_s, u"O titular já possui adesão. Nada foi gravado."_s);
            break;
        case EnrolmentFeeError::Step::Fee:
            dialogs.error(u"Erro"_s,
                u"Ocorreu um erro ao fazer inclusão de parcelas do Titular selecionado. Procedimento "
                u"cancelado. "
                u"Erro: "_s
                    + e.message() + u"."_s);
            break;
        case EnrolmentFeeError::Step::CashBook:
            dialogs.error(u"Erro"_s, cashWriteErrorText(e.message()));
            break;
        }
        return false;
    }
    // Logging, the signal and closing happen only after GravaAdesao returns, so feeSaved follows a
    // stored fee and its cash-book entry.
    m_session.GravaLog(u"GEROU ADESÃO - TITULAR "_s + m_context.holderName);
    emit feeSaved();
    accept();
    return true;
}

bool excluirAdesao(Session& session, qint64 holderId, const QString& holderName)
{
    Dialogs& dialogs = session.dialogs();
    try {
        // The existence check and the deletion share one catch, so a read failure and a delete
        // failure show the same message.
        if (loadEnrolmentFees(session.db(), holderId).isEmpty()) {
            dialogs.warning(u"Atenção"_s, u"Não há adesão para ser excluída.\r\r"_s);
            return false;
        }
        if (!dialogs.question(
                u"Confirmação"_s, u"Confirma exclusão da adesão do titular \""_s + holderName + u"\"?"_s))
            return false;
        ExcluiAdesao(session.db(), holderId);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão da adesão selecionada. Procedimento cancelado. Erro: "_s
                + e.message() + u".\r\r"_s);
        return false;
    }
    // Both log lines are written only after ExcluiAdesao returns, since it deletes the fee and its
    // cash entries together.
    session.GravaLog(u"EXCLUIU ADESÃO - TITULAR "_s + holderName);
    session.GravaLog(u"EXCLUIU CAIXA - ADESÃO TITULAR "_s + holderName);
    return true;
}

} // namespace zova
