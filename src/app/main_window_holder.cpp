// The selected holder: the list, its search, and the panels that follow the selection.
#include "app/main_window.h"

#include "booklets/installment_maintenance.h"
#include "receipts/today_receipts.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <utility>

using namespace Qt::StringLiterals;

namespace zova {

void MainWindow::openDataSets()
{
    // loadHolderList is not guarded here: its DbError reaches the caller, while SomaDia reports
    // its own failure.
    loadHolderList(); // a failure here is the start-up's to report
    SomaDia();
}

void MainWindow::reloadHolders()
{
    try {
        loadHolderList();
    } catch (const DbError& e) {
        // Called after other windows' saves and by the first-run check: the list keeps what it had.
        reportRefreshError(e);
    }
}

void MainWindow::reportRefreshError(const DbError& e)
{
    // Silent only while an action is running (m_actionErrors >= 0) and more error boxes have been
    // shown since it began. Example: begun at 3, now 4, so nothing is shown; still 3, so the error
    // is shown.
    if (m_actionErrors >= 0 && m_session.dialogs().errorsShown() > m_actionErrors)
        return; // the action has told of it already
    m_session.dialogs().error(u"Erro"_s, e.message());
}

void MainWindow::refreshAfterAction(int errorsBefore)
{
    // The previous value is saved and put back, so a refresh made inside another action keeps that
    // outer action's count.
    const int outer = std::exchange(m_actionErrors, errorsBefore);
    refreshSelectedHolder();
    SomaDia();
    m_actionErrors = outer;
}

void MainWindow::loadHolderList()
{
    // The selection is kept across the reload by holder id, not by row, since rows may shift.
    const qint64 keep = selectedHolderId();
    m_holders->load(m_session.db());
    const int row = keep ? m_holders->rowOf(keep) : -1;
    // Falls back to the first row. An empty list gives index(0,0), which is invalid, so nothing is
    // current.
    m_holderGrid->setCurrentIndex(m_holders->index(row >= 0 ? row : 0, 0));
    // An empty list has no row to select, so the panels are refreshed here directly, which clears
    // them because the selected id is 0.
    if (m_holders->rowCount() == 0)
        refreshSelectedHolder();
}

qint64 MainWindow::selectedHolderId() const
{
    const QModelIndex current = m_holderGrid->currentIndex();
    // Returns 0 when no row is current, and every caller treats 0 as "no holder".
    return current.isValid() ? m_holders->idAt(current.row()) : 0;
}

QString MainWindow::selectedHolderName() const
{
    const QModelIndex current = m_holderGrid->currentIndex();
    return current.isValid() ? m_holders->titularAt(current.row()) : QString();
}

void MainWindow::selectHolder(qint64 id)
{
    const int row = m_holders->rowOf(id);
    if (row >= 0)
        m_holderGrid->setCurrentIndex(m_holders->index(row, 0));
}

void MainWindow::showChosenHolder(qint64 id)
{
    // Index 2 is the code search. Clearing the box first means the code search, which ignores an
    // empty text, does not move the selection before selectHolder does.
    m_searchKind->setCurrentIndex(2);
    m_searchField->clear();
    selectHolder(id);
}

void MainWindow::updateActiveCount()
{
    m_searchGroup->setTitle(u"LOCALIZAR TITULAR (ATIVOS: "_s + counterText(m_holders->rowCount()) + u")"_s);
}

void MainWindow::refreshSelectedHolder()
{
    const qint64 id = selectedHolderId();
    Connection& db = m_session.db();
    // With the connection closed, nothing is read and every panel keeps what it showed.
    if (!db.isOpen())
        return;
    // The installment the operator was on, when the same holder is shown again.
    const qint64 keep = id && id == m_shownHolder
        ? currentInteger(*m_installmentGrid, *m_installments, u"parcela_boleto")
        : 0;
    // Recorded before the queries, so the next refresh compares against the holder just asked for,
    // even if a query fails.
    m_shownHolder = id;
    try {
        // No holder gives no summary. showSummary then clears the panel and UMesParcela below
        // returns early.
        m_summary = id ? loadBookletSummary(db, id) : std::nullopt;
        showSummary(m_summary);
        if (id) {
            m_dependents->setResult(
                db.query(u"select id, nome, grau, status from dependentes where id_cliente = ? order by id"_s,
                    { id }));
            m_installments->setResult(db.query(
                u"select parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
                u"pgto_parcela_boleto, "
                "status_parcela_boleto, f_pagamento from boleto where id_cliente = ? order by parcela_boleto"_s,
                { id }));
            m_adesao->setResult(
                db.query(u"select vendedor, valor, data from adesao where id_cliente = ?"_s, { id }));
        } else {
            m_dependents->clear();
            m_installments->clear();
            m_adesao->clear();
        }
    } catch (const DbError& e) {
        // A failure can leave some grids holding the new holder's rows and others the old ones.
        // The steps below still run.
        reportRefreshError(e);
    }
    keepCurrentInstallment(keep);
    TrataCampos();
    UMesParcela();
}

void MainWindow::keepCurrentInstallment(qint64 parcela)
{
    // A reload leaves the grid without a current row, and F2 and "&ESTORNAR" act on it: the one
    // the operator was on, else the first open one, else the last.
    if (m_installments->isEmpty())
        return;
    // moveToValue reports whether the installment was found, for example when it was just deleted.
    if (parcela && moveToValue(*m_installmentGrid, *m_installments, u"parcela_boleto", parcela))
        return;
    const ResultSet& rows = m_installments->result();
    // Starts from the last row, then takes the first row whose status is not "PAGO" in any case.
    // Example: PAGO, pago, ABERTO gives row 2; all paid gives the last row.
    int row = rows.rowCount() - 1;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.text(r, u"status_parcela_boleto").toUpper() != u"PAGO"_s) {
            row = r;
            break;
        }
    }
    const QModelIndex to = m_installments->index(row, 0);
    m_installmentGrid->setCurrentIndex(to);
    m_installmentGrid->scrollTo(to);
}

void MainWindow::showSummary(const std::optional<BookletSummary>& s)
{
    const QString red = u"background:#FF0000;"_s;
    if (!s) {
        // The "DEP. EXTRA" caption is kept, and only its value label is cleared with the rest.
        for (auto& [name, label] : m_panel) {
            if (name != u"DEP. EXTRA"_s)
                label->clear();
        }
        m_delivered->setStyleSheet(red);
        m_delivered->setToolTip(u"CARNÊ NÃO ENTREGUE"_s);
        return;
    }
    m_panel[u"PLANO"_s]->setText(s->plano);
    m_panel[u"PENDÊNCIA"_s]->setText(pendenciaText(*s));
    m_panel[u"PENDÊNCIA"_s]->setStyleSheet(u"color:%1; font-weight:bold;"_s.arg(pendenciaColor(*s).name()));
    m_panel[u"CARNÊ"_s]->setText(carneText(*s));
    m_panel[u"ÚLT. VENC."_s]->setText(s->ultimoVencimento);
    m_panel[u"PARCELA:"_s]->setText(parcelaText(*s));
    m_panel[u"SEGURO:"_s]->setText(seguroText(*s));
    m_panel[u"DEP. EXTRA"_s]->setText(depExtraCaption(*s));
    m_panel[u"DEP. EXTRA VALOR"_s]->setText(depExtraText(*s));
    m_delivered->setStyleSheet(s->entregue ? u"background:#008000;"_s : red);
    m_delivered->setToolTip(s->entregue ? u"CARNÊ ENTREGUE"_s : u"CARNÊ NÃO ENTREGUE"_s);
}

void MainWindow::TrataCampos()
{
    const bool empty = m_installments->isEmpty();
    // In standard mode with an empty grid, the controls keep their state, since applyAccess
    // manages them there.
    if (empty && m_session.isStandardMode())
        return; // left as they are
    // Enabled only when the grid is empty and a holder is selected. Any installment in the grid
    // disables generation, in either mode.
    const bool enable = empty && selectedHolderId() != 0;
    for (QWidget* w :
        { static_cast<QWidget*>(m_parcelas), static_cast<QWidget*>(m_mes), static_cast<QWidget*>(m_ano),
            static_cast<QWidget*>(m_inicial), generationControl(u"GERAR CARNÊ"_s) })
        w->setEnabled(enable);
}

void MainWindow::UMesParcela()
{
    if (!m_summary)
        return;
    const QDate today = m_session.clock().today();
    // ANO is always set to the current year, whatever month is proposed below.
    m_ano->setCurrentText(QString::number(today.year()));
    std::optional<QDate> lastDue;
    const ResultSet& rows = m_installments->result();
    // The last row is the last installment because the query orders by parcela_boleto. An empty
    // grid gives no last due date.
    if (!rows.isEmpty())
        lastDue = rows.date(rows.rowCount() - 1, u"vencimento_parcela_boleto");
    m_mes->setCurrentText(proposedFirstMonth(m_summary->ultimoVencimento, lastDue, today));
}

bool MainWindow::SomaDia()
{
    const QDate today = m_session.clock().today();
    try {
        // Qualified so that it calls the free function of the same name, not this method.
        const DayReceipts r = zova::SomaDia(m_session.db(), today);
        m_receiptsGroup->setTitle(dayReceiptsCaption(today));
        m_receipts->setResult(r.rows);
        m_receiptsTotal->setText(dayReceiptsTotalText(r));
        m_receiptsCount->setText(dayReceiptsCountText(r));
        // The first receipt becomes current. With no receipts the index is invalid and nothing is
        // current.
        m_receiptsGrid->setCurrentIndex(m_receipts->index(0, 0));
    } catch (const DbError& e) {
        reportRefreshError(e);
        return false;
    }
    return true;
}

void MainWindow::toggleDelivered()
{
    // Standard mode changes no data.
    if (!m_summary || refuseWithoutOperator())
        return;
    const QString name = m_summary->titular;
    try {
        // Read again: another workstation may have handed the booklet over meanwhile.
        const bool delivered = isBookletDelivered(m_session.db(), m_summary->holderId);
        const QString question = delivered
            ? u"Confirma cancelamento de entrega do carnê de \""_s + name + u"\"?\r\r"_s
            : u"Confirma entrega do carnê de \""_s + name + u"\"?\r\r"_s;
        if (!m_session.dialogs().question(u"Confirmação"_s, question))
            return;
        setBookletDelivered(m_session.db(), m_summary->holderId, !delivered);
        // The cached summary follows the stored value, so a later showSummary shows the new state
        // without a reload.
        m_summary->entregue = !delivered;
        // Colored from the new state: the booklet was delivered, so it is now undelivered and red.
        m_delivered->setStyleSheet(delivered ? u"background:#FF0000;"_s : u"background:#008000;"_s);
    } catch (const DbError& e) {
        m_session.dialogs().error(
            u"Erro"_s, u"Não foi possível gravar as informações. Erro: "_s + e.message());
    }
}

void MainWindow::onSearchKindChanged()
{
    // Maximum length for each search kind by index. Kind 3 uses 14 instead, the length of its mask
    // "999.999.999-99".
    static const int lengths[] = { 150, 13, 10, 10 };
    const int kind = m_searchKind->currentIndex();
    // Only kind 3 gets a mask, with '_' as the blank. Clearing the text after switching drops what
    // was typed for the previous kind.
    m_searchField->setInputMask(kind == 3 ? u"999.999.999-99;_"_s : QString());
    m_searchField->clear();
    m_searchField->setMaxLength(kind == 3 ? 14 : lengths[kind]);
    m_searchField->setFocus();
}

void MainWindow::onSearchEdited(const QString& typed)
{
    const int kind = m_searchKind->currentIndex();
    QString text = typed;
    // Kind 0 is upper-cased as typed, and the cursor position is put back so that editing mid-text
    // does not jump to the end.
    if (kind == 0 && text != text.toUpper()) {
        const int pos = m_searchField->cursorPosition();
        text = text.toUpper();
        m_searchField->setText(text);
        m_searchField->setCursorPosition(pos);
    }
    // Kind 1 gets a slash after the fourth and seventh characters: "2024" becomes "2024/", and
    // "2024/05" becomes "2024/05/".
    if (kind == 1 && (text.size() == 4 || text.size() == 7) && !text.endsWith(u'/')) {
        text += u'/';
        m_searchField->setText(text);
        m_searchField->end(false);
    }
    if (kind == 3) // the typed part of the mask: up to the first blank
        text = m_searchField->displayText().section(u'_', 0, 0);
    // An empty code search leaves the selection where it is.
    if (kind == 2 && text.isEmpty())
        return;
    // find returns -1 when nothing matches, and the selection then stays on the current holder.
    const int row = m_holders->find(static_cast<HolderListModel::SearchKind>(kind), text);
    if (row >= 0)
        m_holderGrid->setCurrentIndex(m_holders->index(row, 0));
}

bool MainWindow::searchKeyFilter(QKeyEvent* key)
{
    const int kind = m_searchKind->currentIndex();
    // Only the code (2) and mask (3) kinds take digits only. Text kinds pass every key.
    if (kind != 2 && kind != 3)
        return false;
    const bool allowed = isNumericSearchKey(key);
    if (allowed)
        return false;
    m_session.dialogs().warning(u"Atenção"_s, u"Insira somente valores numéricos!\r\r"_s);
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField) {
        if (event->type() == QEvent::KeyPress)
            return searchKeyFilter(static_cast<QKeyEvent*>(event));
        // A click empties the search field, but the event is still passed on.
        if (event->type() == QEvent::MouseButtonPress)
            m_searchField->clear();
    }
    if ((watched == m_receiptsGrid || watched == m_adesaoGrid) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Delete is swallowed on these two grids.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true; // rows are never deleted from these grids
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event)
{
    // The first-run check runs when the window becomes active again after start-up or a window,
    // but not when a message box gives the activation back: the check's own box (standard mode on
    // an empty office, a database error) would otherwise come back for ever.
    if (event->type() == QEvent::WindowDeactivate) {
        // Decided at the moment of deactivation: if the window taking over is a message box, the
        // coming reactivation is ignored.
        m_deactivatedByBox = qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr;
        // Another window takes over: what it tells of a failure is not told again on coming back.
        if (!m_deactivatedByBox)
            m_actionErrors = m_session.dialogs().errorsShown();
    }
    // std::exchange resets the flag, so only the first activation after a box is skipped.
    if (event->type() == QEvent::WindowActivate && !std::exchange(m_deactivatedByBox, false)) {
        m_searchField->setFocus(Qt::ActiveWindowFocusReason);
        if (m_session.db().isOpen())
            QMetaObject::invokeMethod(this, &MainWindow::firstRunCheck, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

} // namespace zova
