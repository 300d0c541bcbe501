/*
 * Lays a report layout's bands out over the rows of a result set into pages once, at construction,
 * and then paints those pages on any QPainter. paginate records each page as a list of Placed
 * entries: band index, the row its fields read, top in mm, and the range of wrapped lines for
 * bands with stretching texts. paintPage replays that list, recomputing each band's Stretch with
 * stretchOf so that painting matches pagination. Painting works in hundredths of a millimetre
 * under a scale of dotsPerMm / kUnitsPerMm. renderPage, print and writePdf all go through
 * paintPage.
 */
#include "layouts/report_document.h"

#include "core/dates.h"
#include "layouts/bar_chart.h"
#include "layouts/code128.h"
#include "layouts/field_format.h"
#include "layouts/qr_code.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Painting happens in hundredths of a millimetre whatever the device, so text is laid out
// the same on screen, on paper and in PDF.
constexpr double kUnitsPerMm = 100.0;
// Slack for comparing sums of band heights in mm, so rounding error cannot push a row that exactly
// fills the page onto the next one.
constexpr double kTolerance = 1e-6;

// Indices into the layout's bands, in print order.
using BandList = std::vector<size_t>;

// Keeps layout order across all the listed kinds, so Detail and Spacer bands stay interleaved as
// they were designed. Gives an empty list when no printable band matches.
BandList printableBands(const ReportLayout& layout, std::initializer_list<BandKind> kinds)
{
    BandList out;
    const auto& bands = layout.bands();
    for (size_t i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        if (b.printable() && std::find(kinds.begin(), kinds.end(), b.kind()) != kinds.end())
            out.push_back(i);
    }
    return out;
}

// Sums heightMm over the listed bands. An empty list gives 0, so a layout without page footers
// puts footerTop at the content bottom.
double totalHeight(const ReportLayout& layout, const BandList& bands)
{
    double h = 0;
    for (size_t i : bands)
        h += layout.bands()[i].heightMm;
    return h;
}

// Multiplies every coordinate by 100; for example, x = 12.5 mm becomes 1250 units.
QRectF toUnits(const QRectF& mm)
{
    return QRectF(
        mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm);
}

QFont makeFont(const TextStyle& style)
{
    QFont font(style.family);
    // Points to hundredths of a millimetre.
    font.setPixelSize(std::max(1, qRound(style.pointSize * 25.4 / 72.0 * kUnitsPerMm)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Without hinting, glyph outlines are not fitted to any device grid, so widths scale evenly
    // with the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A report uses a handful of styles for hundreds of thousands of texts: build each font once.
QFont fontFor(const TextStyle& style)
{
    // The key compares all four style fields, and pointSize is compared exactly. The cache is
    // thread_local, so each thread has its own list and needs no lock. At 64 entries the list is
    // emptied and starts over, which bounds its growth.
    struct Cached {
        QString family;
        double pointSize;
        bool bold;
        bool italic;
        QFont font;
    };
    thread_local std::vector<Cached> cache;
    for (const Cached& c : cache) {
        if (c.pointSize == style.pointSize && c.bold == style.bold && c.italic == style.italic
            && c.family == style.family)
            return c.font;
    }
    if (cache.size() >= 64)
        cache.clear();
    cache.push_back({ style.family, style.pointSize, style.bold, style.italic, makeFont(style) });
    return cache.back().font;
}

// Texts that can take the quick way: one line with nothing QPainter::drawText would treat
// specially.
bool isPlainLine(const QString& text)
{
    // Any line or paragraph break, or a tab, sends the text to QPainter::drawText instead. Empty
    // text counts as plain.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    });
}

// One line, cut with "…" when too long, placed as QPainter::drawText places it; laid out once,
// where measuring, eliding and drawing would shape the text three times.
void drawPlainLine(
    QPainter& p, const QRectF& area, const QString& text, const QFont& font, Qt::Alignment align)
{
    // No line width is set, so endLayout lays the whole text into this single line, and
    // naturalTextWidth is its full unbroken width.
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true); // keeps the shaped glyphs for draw()
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Too wide: elide to the area's width and lay out again with the shorter text. The cut != text
    // check ends the recursion when elidedText returns the text unchanged; the line is then drawn
    // as it is.
    if (line.naturalTextWidth() > area.width()) {
        const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width());
        if (cut != text) {
            drawPlainLine(p, area, cut, font, align);
            return;
        }
    }
    const double width = line.naturalTextWidth();
    double x = area.left();
    // AlignRight wins over AlignHCenter; otherwise the line starts at the left edge. Example: area
    // width 1000 and text width 400, centred, gives x = left + 300.
    if (align & Qt::AlignRight)
        x = area.right() - width;
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    double y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() - line.height();
    else if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - line.height()) / 2;
    layout.draw(&p, QPointF(x, y));
}

// An edit mask saved without its digits ("(  )    -    ", "  .   -   ") holds nothing: it prints
// as an empty field, not as its punctuation.
QString withoutEmptyMask(const QString& text)
{
    // Spaces alone, an empty text or a lone "." or "-" also count as mask only. Any digit or
    // letter keeps the text.
    const bool onlyMask = std::all_of(text.begin(), text.end(),
        [](QChar c) { return c.isSpace() || c == u'(' || c == u')' || c == u'-' || c == u'.' || c == u'/'; });
    return onlyMask ? QString() : text;
}

// The background is filled even for empty text, so a tinted cell still shows. Only rotated text
// pays for save/restore, which undoes its translate and rotate.
void drawText(QPainter& p, const QRectF& box, const QString& text, const TextStyle& style)
{
    if (style.background.isValid())
        p.fillRect(box, style.background);
    if (text.isEmpty())
        return;
    // No save/restore around plain text: in a PDF each one re-emits the graphics state, and the
    // other elements set the pen and brush they draw with.
    const bool rotated = style.rotation != 0;
    if (rotated)
        p.save();
    const QFont font = fontFor(style);
    p.setFont(font);
    p.setPen(style.color);
    QRectF area = box;
    if (rotated) {
        // Turns about the box centre; the area swaps width and height around the origin, so a 10 ×
        // 40 box turned 90° gives a 40 × 10 text area.
        p.translate(box.center());
        p.rotate(-style.rotation);
        area = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    }
    // Wrapped text and text with breaks or tabs go through QPainter::drawText. The latter is
    // elided as a whole first.
    if (style.wordWrap)
        p.drawText(area, static_cast<int>(style.alignment) | Qt::TextWordWrap, text);
    else if (isPlainLine(text))
        drawPlainLine(p, area, text, font, style.alignment);
    else
        p.drawText(area, static_cast<int>(style.alignment),
            QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width()));
    if (rotated)
        p.restore();
}

// The lines a stretching text takes in a box of the given width: a new line at each line break,
// words kept whole where they fit, a word wider than the box broken anywhere.
QStringList wrappedLines(const QString& text, const TextStyle& style, double widthMm)
{
    QString plain = text;
    // CRLF and lone CR both become LF first, so "a\r\nb" gives two paragraphs, not three.
    plain.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : plain.split(u'\n')) {
        QTextLayout layout(paragraph, fontFor(style));
        layout.setTextOption(option);
        layout.beginLayout();
        const qsizetype before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Width in the same hundredths-of-a-millimetre units as the font from fontFor.
            line.setLineWidth(widthMm * kUnitsPerMm);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces of each wrapped line are dropped.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
        // A paragraph that produced no line still counts as one, so "a\n\nb" gives three lines and
        // an empty text gives one.
        if (lines.size() == before)
            lines << QString();
    }
    return lines;
}

// Qt's PDF engine takes two 16 MB buffers to compress every page and frees them again; glibc
// hands such blocks back to the kernel each time, which cost a long report a third of its time.
// Keeping them in the heap makes the next page reuse them (the pages are never touched, so the
// memory the program uses stays the same).
void keepPageBuffersInHeap()
{
#ifdef __GLIBC__
    // call_once applies the settings once per process, even when several threads print. With the
    // mmap threshold at 32 MB, the 16 MB buffers come from the heap. The 64 MB trim threshold
    // keeps the freed space there instead of returning it.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

double lineStepMm(const TextStyle& style)
{
    // Line spacing of the cached font, converted from units back to mm.
    return QFontMetricsF(fontFor(style)).lineSpacing() / kUnitsPerMm;
}

} // namespace

// firstRow is clamped to [0, rowCount], so a start past the end gives a run with no rows: only
// headers, titles, footers and summaries. Pages exist as soon as the constructor returns.
// setPrintedAt changes only the date and time texts.
ReportDocument::ReportDocument(ReportLayout layout, ResultSet rows, int firstRow)
    : m_layout(std::move(layout))
    , m_rows(std::move(rows))
    , m_firstRow(std::clamp(firstRow, 0, m_rows.rowCount()))
    , m_printedAt(QDateTime::currentDateTime())
{
    paginate();
}

void ReportDocument::paginate()
{
    // footerTop is where the page footers always start. room is footerTop less the column footers,
    // which is the lowest point a row may reach and still leave space for them.
    const QRectF content = m_layout.page.contentRectMm();
    const BandList pageHeaders = printableBands(m_layout, { BandKind::PageHeader });
    const BandList titles = printableBands(m_layout, { BandKind::Title });
    const BandList columnHeaders = printableBands(m_layout, { BandKind::ColumnHeader });
    const BandList groups = printableBands(m_layout, { BandKind::GroupHeader });
    const BandList details = printableBands(m_layout, { BandKind::Detail, BandKind::Spacer });
    const BandList columnFooters = printableBands(m_layout, { BandKind::ColumnFooter });
    const BandList summaries = printableBands(m_layout, { BandKind::Summary });
    const BandList pageFooters = printableBands(m_layout, { BandKind::PageFooter });
    const double footerTop = content.bottom() - totalHeight(m_layout, pageFooters);
    const double columnFooterHeight = totalHeight(m_layout, columnFooters);

    Page page;
    double y = content.top();
    bool pageHasRows = false;
    // Appends the bands one under another from the current y and advances y past each one.
    auto place = [&](const BandList& bands, int row) {
        for (size_t i : bands) {
            page.push_back({ i, row, y });
            y += m_layout.bands()[i].heightMm;
        }
    };
    // Titles print only while m_pages is still empty, that is, on the first page. The page opened
    // for overflowing summaries has no column headers.
    auto openPage = [&](int row, bool withColumnHeaders) {
        page.clear();
        y = content.top();
        place(pageHeaders, row);
        if (m_pages.empty())
            place(titles, row);
        if (withColumnHeaders)
            place(columnHeaders, row);
        pageHasRows = false;
    };
    // Page footers go at footerTop however full the page is.
    auto closePage = [&](int row) {
        y = footerTop;
        place(pageFooters, row);
        m_pages.push_back(page);
    };

    const int end = m_rows.rowCount();
    // lastRow is -1 with no rows, and the footers and summaries then read row -1, for which
    // stretchOf gives no stretch.
    const int lastRow = end > m_firstRow ? end - 1 : -1;
    const double room = footerTop - columnFooterHeight;
    openPage(m_firstRow < end ? m_firstRow : -1, true);
    // Top of the rows on the first page, below its titles. It is used to judge whether a row's
    // block could fit on any page.
    const double firstRowsTop = y;
    // The column footers and page footers read the last row on the closing page; the new page's
    // headers read the next row.
    auto breakPage = [&](int lastOnPage, int next) {
        place(columnFooters, lastOnPage);
        closePage(lastOnPage);
        openPage(next, true);
    };
    // A band whose texts stretch prints as many of its lines as the page holds and carries the
    // rest over; a page always takes at least one line, so a huge text cannot stall the run.
    auto placeStretched = [&](size_t band, int row, const Stretch& stretch) {
        const double base = m_layout.bands()[band].heightMm;
        int first = 0;
        for (;;) {
            const int left = stretch.lines - first;
            int fit = static_cast<int>(std::floor((room - y - base) / stretch.stepMm + kTolerance)) + 1;
            if (!pageHasRows)
                fit = std::max(fit, 1);
            fit = std::min(fit, left);
            if (fit > 0) {
                page.push_back({ band, row, y, first, fit });
                y += base + (fit - 1) * stretch.stepMm;
                first += fit;
                pageHasRows = true;
            }
            if (first >= stretch.lines)
                return;
            // When nothing of this row went on the page, its footers read the previous row.
            breakPage(first > 0 ? row : row - 1, row);
        }
    };

    std::vector<QString> keys(groups.size());
    for (int row = m_firstRow; row < end; ++row) {
        BandList block;
        // The first row prints every group header.
        bool changed = row == m_firstRow;
        const auto printsFor = [&](size_t band) {
            const Band& b = m_layout.bands()[band];
            return b.onlyField.isEmpty() || formatField(m_rows, row, b.onlyField) == b.onlyValue;
        };
        // The || makes a change at one level propagate downward. Example: with levels A and B,
        // keys going from (x, 1) to (y, 1) restart both. The key is stored even when a header's
        // onlyField filter stops it from printing.
        for (size_t i = 0; i < groups.size(); ++i) {
            const QString key = formatField(m_rows, row, m_layout.bands()[groups[i]].groupField);
            // A change at one level restarts every level below it.
            changed = changed || key != keys[i];
            keys[i] = key;
            if (changed && printsFor(groups[i]))
                block.push_back(groups[i]);
        }
        for (size_t i : details) {
            if (printsFor(i))
                block.push_back(i);
        }
        // Uses the full height each band would take with all its stretched lines.
        double blockHeight = 0;
        for (size_t i : block)
            blockHeight += rowHeight(i, row);
        // A row goes whole to the next page, unless no page could hold it: then it starts here.
        const bool fitsAPage = firstRowsTop + blockHeight <= room + kTolerance;
        // Example: room 250, firstRowsTop 30 and block 240: 270 > 250, so no page could hold the
        // block and it starts on the current page. A page without rows never breaks before its
        // first row.
        if (pageHasRows && fitsAPage && y + blockHeight > room + kTolerance)
            breakPage(row - 1, row);
        // Bands without stretch are placed at y even when they pass room; the fit test was made
        // for the whole block above.
        for (size_t i : block) {
            const Stretch stretch = stretchOf(m_layout.bands()[i], row);
            if (stretch.lines > 0) {
                placeStretched(i, row, stretch);
            } else {
                page.push_back({ i, row, y });
                y += m_layout.bands()[i].heightMm;
            }
        }
        pageHasRows = true;
    }
    // The last column footers go right under the last row, not at the bottom. If the summaries
    // would then pass footerTop, they move to a page of their own.
    place(columnFooters, lastRow);
    if (!summaries.empty() && y + totalHeight(m_layout, summaries) > footerTop + kTolerance) {
        closePage(lastRow);
        openPage(lastRow, false);
    }
    place(summaries, lastRow);
    closePage(lastRow);
}

// Row -1 gives no stretch. Each visible stretching element wraps its own text at its own width.
// The band takes the largest line count and the largest step among them; for example, 3 and 5
// lines give 5.
ReportDocument::Stretch ReportDocument::stretchOf(const Band& band, int row) const
{
    Stretch stretch;
    if (row < 0)
        return stretch;
    for (const Element& e : band.elements) {
        if (!e.stretches || !e.visible)
            continue;
        const int lines
            = static_cast<int>(wrappedLines(elementText(e, row, 0), e.style, e.rect.width()).size());
        stretch.lines = std::max(stretch.lines, lines);
        stretch.stepMm = std::max(stretch.stepMm, lineStepMm(e.style));
    }
    return stretch;
}

double ReportDocument::rowHeight(size_t band, int row) const
{
    const Band& b = m_layout.bands()[band];
    const Stretch stretch = stretchOf(b, row);
    // Example: base 6 mm, 5 lines and step 4 give 6 + 4 × 4 = 22 mm. With 0 lines the max keeps
    // the extra at 0.
    return b.heightMm + std::max(0, stretch.lines - 1) * stretch.stepMm;
}

QPageLayout ReportDocument::pageLayout() const
{
    const PageSetup& setup = m_layout.page;
    // FuzzyMatch lets a size close to a standard paper size take that size. The margins are zero
    // because every position is measured from the sheet's edge.
    const QPageSize size(setup.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString ReportDocument::elementText(const Element& e, int row, int page) const
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Field:
    case ElementKind::Barcode:
    case ElementKind::QrCode:
        // No field bound: the element prints its own text. The element's own format comes first,
        // then the layout's format for that field.
        if (e.field.isEmpty())
            return e.text;
        return withoutEmptyMask(
            formatField(m_rows, row, e.field, e.format.isEmpty() ? m_layout.fieldFormat(e.field) : e.format));
    case ElementKind::System: {
        QString text = e.text;
        // Pages are counted from 0 here and printed from 1; {pages} is the full page count.
        text.replace(u"{page}"_s, QString::number(page + 1));
        text.replace(u"{pages}"_s, QString::number(pageCount()));
        text.replace(u"{date}"_s, dateText(m_printedAt.date()));
        text.replace(u"{time}"_s, timeText(m_printedAt.time()));
        return text;
    }
    default:
        // Pictures, lines, frames and charts have no text.
        return {};
    }
}

void ReportDocument::paintLines(QPainter& p, const Element& e, const Placed& at, double stepMm) const
{
    const double left = m_layout.page.contentRectMm().left();
    const QRectF rect = e.rect.translated(left, at.top);
    // The background grows by the extra lines of this piece only; for example, 4 lines at a 4.5 mm
    // step add 13.5 mm.
    const double grownMm = (at.lineCount - 1) * stepMm;
    if (e.style.background.isValid())
        p.fillRect(toUnits(rect.adjusted(0, 0, 0, grownMm)), e.style.background);
    const QStringList lines = wrappedLines(elementText(e, at.row, 0), e.style, e.rect.width());
    // The first line sits where a single line would; the others follow it down.
    double top = rect.top();
    // Unless top-aligned, the first line is centred in the element's designed height; for example,
    // a 6 mm height and a 4 mm step move it down 1 mm.
    if (!(e.style.alignment & Qt::AlignTop))
        top += (rect.height() - stepMm) / 2;
    p.save();
    p.setFont(fontFor(e.style));
    p.setPen(e.style.color);
    const int flags = static_cast<int>(e.style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
        | Qt::TextDontClip;
    // The piece's range is cut at the number of wrapped lines.
    const int last = std::min<int>(at.firstLine + at.lineCount, static_cast<int>(lines.size()));
    for (int i = at.firstLine; i < last; ++i) {
        // Each line gets a box one step high, centred in it vertically; TextDontClip lets glyphs
        // reach past that box.
        const QRectF lineBox(rect.left(), top + (i - at.firstLine) * stepMm, rect.width(), stepMm);
        p.drawText(toUnits(lineBox), flags, lines[i]);
    }
    p.restore();
}

void ReportDocument::paintElement(
    QPainter& p, const Element& e, const Placed& at, int page, const Stretch& stretch) const
{
    const double left = m_layout.page.contentRectMm().left();
    if (stretch.lines > 0) {
        if (e.stretches) {
            paintLines(p, e, at, stretch.stepMm);
            return;
        }
        // The rest of a row prints with its first lines; rules under it follow every piece.
        if (at.firstLine > 0 && !e.followsBottom)
            return;
    }
    // followsBottom moves the element down by this piece's extra lines; with no stretch the step
    // is 0 and it stays put.
    const double grownMm = e.followsBottom ? std::max(0, at.lineCount - 1) * stretch.stepMm : 0.0;
    const QRectF box = toUnits(e.rect.translated(left, at.top + grownMm));
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Field:
    case ElementKind::System:
        drawText(p, box, elementText(e, at.row, page), e.style);
        break;
    case ElementKind::Picture:
        if (!e.picture.isNull())
            p.drawImage(box, e.picture);
        break;
    case ElementKind::Barcode:
        drawCode128(p, box, elementText(e, at.row, page));
        break;
    case ElementKind::QrCode:
        drawQrCode(p, box, elementText(e, at.row, page));
        break;
    case ElementKind::Line: {
        QPen pen(e.penColor, e.penMm * kUnitsPerMm, e.penStyle);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // Draws from the box's top-left to its bottom-right, so a zero-height box gives a
        // horizontal rule. The flat cap ends the stroke exactly at its end points.
        p.drawLine(box.topLeft(), box.bottomRight());
        break;
    }
    case ElementKind::Frame:
        // A pen width of 0 means no outline, and only the fill is drawn.
        if (e.penMm > 0) {
            QPen pen(e.penColor, e.penMm * kUnitsPerMm, e.penStyle);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
        } else {
            p.setPen(Qt::NoPen);
        }
        p.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
        p.drawRect(box);
        break;
    case ElementKind::Chart:
        if (e.chart)
            paintBarChart(p, box, *e.chart, kUnitsPerMm * 25.4 / 72.0);
        break;
    }
}

void ReportDocument::paintPage(QPainter& painter, int page, double dotsPerMm) const
{
    // Page numbers outside 0 to pageCount − 1 paint nothing.
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Example: at 300 dpi, dotsPerMm is 11.81 and the scale is 0.1181, so a 100-unit (1 mm) length
    // covers 11.81 dots.
    painter.scale(dotsPerMm / kUnitsPerMm, dotsPerMm / kUnitsPerMm);
    for (const Placed& placed : m_pages[static_cast<size_t>(page)]) {
        const Band& band = m_layout.bands()[placed.band];
        // Recomputed with the same row as in paginate, so the line ranges match.
        const Stretch stretch = stretchOf(band, placed.row);
        for (const Element& e : band.elements) {
            if (e.visible)
                paintElement(painter, e, placed, page, stretch);
        }
    }
    painter.restore();
}

QImage ReportDocument::renderPage(int page, double dotsPerInch) const
{
    const double dotsPerMm = dotsPerInch / 25.4;
    const QSizeF mm = pageSizeMm();
    // Example: a 210 mm width at 150 dpi gives 210 × 5.906 = 1240 pixels.
    QImage image(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // The white fill gives the pixels their background before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerMm);
    return image;
}

bool ReportDocument::print(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        // Positions are measured from the sheet's edge, not from the printable area.
        printer->setFullPage(true);
    } else {
        device.setPageLayout(pageLayout());
    }
    keepPageBuffersInHeap();
    // The 1-based, inclusive range becomes 0-based. A 0 means from the first or to the last page,
    // and toPage is cut at pageCount. Example: 5 pages with fromPage 2 and toPage 99 paint indices
    // 1 to 4.
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, pageCount()) - 1 : pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int page = first; page <= last; ++page) {
        // newPage comes between pages only, because begin already opened the first.
        if (page > first)
            device.newPage();
        paintPage(painter, page, dotsPerMm);
    }
    return painter.end();
}

bool ReportDocument::writePdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setCreator(u"ZOVA"_s);
    writer.setTitle(m_layout.documentName);
    // At 1200 dpi, each mm is 47.24 device dots.
    writer.setResolution(1200);
    return print(writer);
}

} // namespace zova
