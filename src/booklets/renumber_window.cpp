/*
 * A dialog that takes a first installment number, asks for confirmation, calls
 * renumberInstallments for the holder and logs the change. The event filter rejects non-numeric
 * keys as they are typed. `renumerar` parses the text again and refuses empty text or values below
 * 1. Declining the confirmation closes the dialog. A failure keeps the dialog open and names the
 * table that failed.
 */
#include "booklets/renumber_window.h"

#include "booklets/installment_maintenance.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

RenumberWindow::RenumberWindow(Session& session, qint64 holderId, const QString& holderName, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_holderId(holderId)
    , m_holderName(holderName)
{
    setWindowTitle(u"RENUMERAR PARCELAS"_s);
    m_aPartir = new QLineEdit(this);
    m_aPartir->setMaxLength(6); // the new numbers stay far inside the column's range
    m_aPartir->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field is wide enough for seven zeros plus a margin.
    m_aPartir->setFixedWidth(m_aPartir->fontMetrics().horizontalAdvance(u"0000000"_s) + 16);
    m_aPartir->installEventFilter(this);
    m_renumerar = makeButton(u"RENUMERAR"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);

    auto* group = new QGroupBox(u"RENUMERAR"_s, this);
    auto* g = new QHBoxLayout(group);
    g->setSpacing(8);
    g->addWidget(captionLabel(u"A PARTIR"_s, this));
    g->addWidget(m_aPartir);
    g->addWidget(m_renumerar);
    g->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_sair);

    QVBoxLayout* body = addTitledBody(*this, u"RENUMERAR PARCELAS"_s);
    body->addWidget(group);
    body->addLayout(buttons);
    setMinimumWidth(360);

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    connect(m_renumerar, &QPushButton::clicked, this, &RenumberWindow::renumerar);
    connect(m_sair, &QPushButton::clicked, this, &RenumberWindow::reject);
    m_aPartir->setFocus();
}

bool RenumberWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A rejected key is consumed (true), so it never reaches the field, and each one shows the
    // warning.
    if (watched == m_aPartir && event->type() == QEvent::KeyPress
        && !isNumericSearchKey(static_cast<QKeyEvent*>(event))) {
        m_session.dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool RenumberWindow::renumerar()
{
    Dialogs& dialogs = m_session.dialogs();
    bool ok = false;
    // Empty text fails the parse, so it gets the same warning as "0".
    const qint64 first = m_aPartir->text().trimmed().toLongLong(&ok);
    if (!ok || first < 1) {
        dialogs.warning(u"Atenção"_s, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s);
        m_aPartir->setFocus();
        return false;
    }
    if (!dialogs.question(u"Confirmação"_s,
            u"Confirma nova numeração das parcelas do titular \""_s + m_holderName + u"\"?"_s)) {
        // Declining closes the dialog instead of returning to the field.
        reject();
        return false;
    }
    try {
        renumberInstallments(m_session.db(), m_holderId, first);
    } catch (const DbError& e) {
        // Only a RenumberError from the cash-book statement gets the cash-book message; any other
        // DbError gets the general one.
        const auto* step = dynamic_cast<const RenumberError*>(&e);
        const QString what = step && step->step() == RenumberError::Step::CashBook
            ? u"Ocorreu um erro ao alterar numeração de parcelas baixadas no caixa. Procedimento cancelado. Erro: "_s
            : u"Ocorreu um erro ao alterar numeração de parcelas. Procedimento cancelado. Erro: "_s;
        dialogs.error(u"Erro"_s, what + e.message() + u".\r\r"_s);
        return false;
    }
    // The log entry and the accept come only after a successful renumbering.
    m_session.GravaLog(u"RENUMEROU AS PARCELAS DO TITULAR: "_s + m_holderName);
    accept();
    return true;
}

} // namespace zova
