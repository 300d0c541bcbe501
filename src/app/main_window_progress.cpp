// The record progress shown by long runs (repairs, import tools) over the date box.
#include "app/main_window.h"

#include "ui/title_band.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Object names by which the single-shot hide timers are found among the window's children, so each
// kind has one timer that is made once and reused.
const QString kHideTimer = u"recordProgressHide"_s;
const QString kPanelTimer = u"messagePanelHide"_s;
} // namespace

void MainWindow::showRecordProgress(int row, int total)
{
    // A run started while the previous one's bar was still on show keeps its own bar.
    if (auto* pending = findChild<QTimer*>(kHideTimer))
        pending->stop();
    // The area of the date label's parent box, in window coordinates. The bar takes the top half
    // and the text the rest: a height of 41 gives a bar of 20 and a panel of 21.
    const QWidget* box = m_date->parentWidget();
    const QRect area(box->mapTo(this, QPoint(0, 0)), box->size());
    const int half = area.height() / 2;
    m_progress->setGeometry(area.x(), area.y(), area.width(), half);
    m_progressPanel->setGeometry(area.x(), area.y() + half, area.width(), area.height() - half);
    m_progressPanel->setAlignment(Qt::AlignCenter);
    m_progressPanel->setAutoFillBackground(true);
    m_progress->setTextVisible(false);
    // Before the count is known the panel reads "Registro 00001 de 00000" over an empty bar.
    m_progress->setMaximum(std::max(total, 1));
    // The row is clamped to the total: row 7 of 5 fills the bar at 5. A total of 0 gives an empty
    // bar of maximum 1.
    m_progress->setValue(total > 0 ? std::min(row, total) : 0);
    m_progressPanel->setText(u"Registro "_s + counterText(row) + u" de "_s + counterText(total));
    m_progress->show();
    m_progressPanel->show();
    m_progress->raise();
    m_progressPanel->raise();
}

void MainWindow::hideRecordProgress(int afterMs)
{
    if (afterMs <= 0) {
        m_progress->hide();
        m_progressPanel->hide();
        return;
    }
    auto* timer = findChild<QTimer*>(kHideTimer);
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(kHideTimer);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { hideRecordProgress(0); });
    }
    // start() on a timer that is already running restarts it, so only the last requested delay
    // counts.
    timer->start(afterMs);
}

void MainWindow::showMessagePanel(const QString& text)
{
    // A hide still pending from the previous text is cancelled, so it cannot hide the new text.
    if (auto* pending = findChild<QTimer*>(kPanelTimer))
        pending->stop();
    m_messagePanel->setText(text);
    m_messagePanel->setStyleSheet(
        u"QLabel { background: #FFFFE1; color: #000080; font-weight: bold; border: 1px solid #808080; }"_s);
    // The panel is at least 420 wide, or the text width plus 40, and 64 high, centred in the
    // window.
    const QSize size(std::max(420, m_messagePanel->sizeHint().width() + 40), 64);
    m_messagePanel->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    m_messagePanel->show();
    m_messagePanel->raise();
    // repaint() paints at once instead of waiting for the event loop, so the text shows even while
    // a long run keeps that loop busy.
    m_messagePanel->repaint();
}

void MainWindow::hideMessagePanel(int afterMs)
{
    if (afterMs <= 0) {
        m_messagePanel->hide();
        return;
    }
    auto* timer = findChild<QTimer*>(kPanelTimer);
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(kPanelTimer);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { hideMessagePanel(0); });
    }
    timer->start(afterMs);
}

} // namespace zova
