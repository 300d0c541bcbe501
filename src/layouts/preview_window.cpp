/*
 * A print preview dialog that renders the current page to an image, at a resolution taken from the
 * screen DPI and the zoom, and shows it in a label inside a scroll area. m_page and m_zoom are the
 * view state. showPage, setZoom and the keys change them and then go through refresh, which
 * redraws the page and syncs the buttons, the page label and the zoom box. On first show the zoom
 * is fitted to the page width once. Printing and PDF saving report failures through Dialogs.
 */
#include "layouts/preview_window.h"

#include "layouts/report_document.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// A text-only button with auto-raise, so it stays flat until hovered; parent owns it.
QToolButton* toolButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// The fixed zoom steps; any other value, such as the fitted zoom, is added as an extra item by
// refresh.
constexpr int kZoomSteps[] = { 50, 75, 100, 110, 125, 150, 200 };

} // namespace

// The document is held by reference, so it must outlive the window.
PreviewWindow::PreviewWindow(const ReportDocument& document, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_zoom(document.layout().previewZoomPercent)
{
    setWindowTitle(u"Visualização de impressão - "_s + document.layout().documentName);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* bar = new QHBoxLayout;
    m_first = toolButton(u"|<"_s, this);
    m_previous = toolButton(u"<"_s, this);
    m_next = toolButton(u">"_s, this);
    m_last = toolButton(u">|"_s, this);
    m_first->setToolTip(u"Primeira página"_s);
    m_previous->setToolTip(u"Página anterior"_s);
    m_next->setToolTip(u"Próxima página"_s);
    m_last->setToolTip(u"Última página"_s);
    m_pageLabel = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    // The percent is stored as item data so that refresh can find it with findData.
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QString::number(z) + u" %"_s, z);
    auto* print = toolButton(u"&Imprimir"_s, this);
    auto* save = toolButton(u"Documento &PDF"_s, this);
    auto* close = toolButton(u"&Fechar"_s, this);
    for (QWidget* w : std::initializer_list<QWidget*> { m_first, m_previous, m_pageLabel, m_next, m_last })
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"Zoom:"_s, this));
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(save);
    bar->addWidget(close);

    m_sheet = new QLabel(this);
    m_sheet->setAlignment(Qt::AlignCenter);
    m_sheet->setContentsMargins(12, 12, 12, 12);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_sheet);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // Targets out of range, such as previous on page 0, are clamped by showPage.
    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_document.pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::activated, this,
        [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    connect(print, &QToolButton::clicked, this, &PreviewWindow::printDocument);
    connect(save, &QToolButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    // Called last, after every widget exists, because refresh writes to the labels, buttons and
    // zoom box.
    fitToScreen();
    refresh();
}

// As large as a sheet reads well, but never past the screen it opens on: the window manager's
// title bar and borders are not known before the window is shown, so room is kept for them.
void PreviewWindow::fitToScreen()
{
    const QSize wanted(1000, 760);
    const QSize frame(16, 48);
    const QScreen* s = screen();
    if (!s) {
        resize(wanted);
        return;
    }
    const QRect area = s->availableGeometry();
    // Example: a 1366 x 728 area bounds the window to 1000 x 680. It is centred horizontally,
    // counting the frame, and placed at the area's top.
    resize(wanted.boundedTo(area.size() - frame));
    move(area.x() + (area.width() - width() - frame.width()) / 2, area.y());
}

void PreviewWindow::showPage(int page)
{
    // With zero pages the upper bound is max(0, -1) = 0, so m_page stays 0 instead of going
    // negative.
    m_page = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    refresh();
    // Each newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

// The first showing opens at page width, so a landscape page or a narrow screen never starts
// with a horizontal scroll bar; the zoom box still offers the fixed steps.
void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_fitted limits the fit to the first show, so a later hide and show keeps the operator's
    // chosen zoom.
    if (m_fitted)
        return;
    m_fitted = true;
    const QMargins margins = m_sheet->contentsMargins();
    // The room for the sheet is the viewport width less the label margins and a vertical scroll
    // bar's width, reserved whether or not the bar appears.
    const int available = m_scroll->viewport()->width() - margins.left() - margins.right()
        - m_scroll->verticalScrollBar()->sizeHint().width();
    // The page width in screen pixels at 100 %: a 297 mm page at 96 dpi is 297 / 25.4 * 96 ≈ 1122
    // px, so 900 px of room gives zoom 80.
    const double pageAt100 = m_document.pageSizeMm().width() / 25.4 * logicalDpiX();
    if (available > 0 && pageAt100 > 0)
        setZoom(static_cast<int>(available * 100.0 / pageAt100));
}

void PreviewWindow::setZoom(int percent)
{
    // Clamped to 10-400 %, so a fitted value outside that range is bounded too.
    m_zoom = std::clamp(percent, 10, 400);
    refresh();
}

void PreviewWindow::refresh()
{
    const int pages = m_document.pageCount();
    m_pageLabel->setText(u"Página "_s + QString::number(m_page + 1) + u" de "_s + QString::number(pages));
    // On a one-page document all four navigation buttons are disabled.
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pages);
    m_last->setEnabled(m_page + 1 < pages);
    const int zoomIndex = m_zoomBox->findData(m_zoom);
    // A value outside kZoomSteps, such as the fitted 80, is appended once; later refreshes find it
    // by its data and reuse that item.
    if (zoomIndex < 0) {
        m_zoomBox->addItem(QString::number(m_zoom) + u" %"_s, m_zoom);
        m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    } else {
        m_zoomBox->setCurrentIndex(zoomIndex);
    }
    // 100 % is the sheet's real size on this screen.
    const qreal ratio = devicePixelRatioF();
    // Example: 96 dpi at 110 % gives 105.6 dpi. On a screen with ratio 2 the page renders at 211.2
    // dpi, and the image's ratio makes it show at its logical size without blurring.
    const double dpi = logicalDpiX() * m_zoom / 100.0;
    QImage image = m_document.renderPage(m_page, dpi * ratio);
    image.setDevicePixelRatio(ratio);
    m_sheet->setPixmap(QPixmap::fromImage(image));
}

void PreviewWindow::saveAsPdf()
{
    const QString proposed = QDir::home().filePath(m_document.layout().documentName + u".pdf"_s);
    QString path = QFileDialog::getSaveFileName(this, u"Salvar como"_s, proposed, u"Documento PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // The check is case-insensitive, so "relatorio.PDF" is kept as typed, while "relatorio"
    // becomes "relatorio.pdf".
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    savePdfTo(path);
}

bool PreviewWindow::savePdfTo(const QString& path)
{
    if (m_document.writePdf(path))
        return true;
    m_dialogs.error(
        u"Erro"_s, u"Não foi possível salvar o arquivo \""_s + QDir::toNativeSeparators(path) + u"\"."_s);
    return false;
}

void PreviewWindow::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_document.pageLayout());
    printer.setDocName(m_document.layout().documentName);
    QPrintDialog dialog(&printer, this);
    // Limits the range the dialog accepts to the document's pages, numbered from 1.
    dialog.setMinMax(1, m_document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A chosen range passes the dialog's 1-based bounds; any other choice passes 0 for both.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!m_document.print(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0))
        m_dialogs.error(u"Erro"_s, u"Não foi possível imprimir o documento."_s);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Home and End need Ctrl; without it they fall through to QDialog.
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(m_document.pageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above, Escape included, go on to QDialog.
    QDialog::keyPressEvent(event);
}

} // namespace zova
