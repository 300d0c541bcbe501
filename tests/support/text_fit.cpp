/*
 * Walks every visible widget of one window and, by widget type, compares the pixels its text
 * needs, measured with the widget's own font, against the pixels the style leaves for that text.
 * cutTexts builds a Walker and returns its findings; describeCuts joins them for a failure
 * message. The Walker's check picks one measurer per widget type, and each measurer calls cut to
 * append a message naming the window, the widget with its nearest named container, the text and
 * both widths. Grids also sum the needs of their columns and rows, so a scroll bar shown without
 * need is reported as well.
 */
#include "support/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace zova::test {

namespace {

// How many rows of a grid are measured: enough for every kind of row a window shows.
constexpr int kRowsMeasured = 300;

// The class name, plus the title in quotes when there is one: a QDialog titled Find gives QDialog
// "Find".
QString windowName(const QWidget& window)
{
    const QString title = window.windowTitle();
    return QString::fromLatin1(window.metaObject()->className())
        + (title.isEmpty() ? QString() : u" \""_s + title + u'"');
}

// The widget's class and name, and the nearest named containers, so a finding can be found.
QString widgetName(const QWidget* w, const QWidget* window)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    // Names starting with qt_ are skipped, since Qt gives such names to its internal child
    // widgets.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
        name += u'#' + w->objectName();
    // Climbs no higher than the window and stops at the first titled group box or named container,
    // so at most one container is added.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (const auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().isEmpty()) {
            name += u" in group \""_s + g->title() + u'"';
            break;
        }
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_"_s)) {
            name += u" in "_s + p->objectName();
            break;
        }
    }
    return name;
}

// Mnemonic ampersands are not drawn; a doubled one draws one.
QString withoutMnemonics(QString text)
{
    // A placeholder keeps a doubled ampersand from being removed: A&&B&C becomes A\x01B&C, then
    // A\x01BC, then A&BC.
    text.replace(u"&&"_s, u"\x01"_s);
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    // Each line is measured on its own, since each is drawn on its own line; an empty text gives
    // 0.
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

class Walker {
public:
    explicit Walker(QWidget& window)
        : m_window(window)
    {
    }

    QStringList run()
    {
        // findChildren reaches every descendant; widgets that are hidden, have no width, or belong
        // to another top-level window such as a child dialog are skipped, so each window is
        // checked by itself.
        for (QWidget* w : m_window.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&m_window) || w->width() <= 0 || w->window() != &m_window)
                continue;
            check(w);
        }
        return m_cuts;
    }

private:
    void cut(const QWidget* w, const QString& text, int needed, int has, const QString& what = {})
    {
        // A finding reads like QDialog "Find": QLabel#name in group "Data" "Some text" needs 120
        // px, has 96, with what naming the part measured when given.
        m_cuts << windowName(m_window) + u": "_s + widgetName(w, &m_window)
                + (what.isEmpty() ? QString() : u' ' + what) + u" \""_s + text + u"\" needs "_s
                + QString::number(needed) + u" px, has "_s + QString::number(has);
    }

    void check(QWidget* w)
    {
        // The first matching type decides, and widgets of other types are not measured themselves.
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroup(box);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            checkIndicatorButton(check, QStyle::SE_CheckBoxContents);
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            checkIndicatorButton(radio, QStyle::SE_RadioButtonContents);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            checkPushButton(button);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            checkLineEdit(edit);
        else if (auto* grid = qobject_cast<QTableView*>(w))
            checkGrid(grid);
    }

    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty())
            return;
        const QFontMetrics fm = label->fontMetrics();
        // Starts from the contents rectangle and takes the label's margin off each side.
        QRect area = label->contentsRect().adjusted(
            label->margin(), label->margin(), -label->margin(), -label->margin());
        int indent = label->indent();
        // A negative indent on a framed label stands for QLabel's default indent of half an
        // x-width, reproduced here less the margin.
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(u'x') / 2 - label->margin();
        // The indent narrows the area only when the text is aligned to a side.
        if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
            area.setWidth(area.width() - indent);
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QString text = label->text();
        // Ampersands are mnemonics only on a label with a buddy; otherwise they are drawn and so
        // counted.
        if (label->buddy())
            text = withoutMnemonics(text);
        if (rich) {
            // Rich text is laid out by a document with the label's font and no margin; its ideal
            // width is the unwrapped width, and one pixel of rounding is let pass.
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (!label->wordWrap() && doc.idealWidth() > area.width() + 1)
                cut(label, doc.toPlainText(), qCeil(doc.idealWidth()), area.width());
            return;
        }
        if (label->wordWrap()) {
            // A wrapped label is cut if its height at its current width falls short, and also for
            // each word wider than the line, which wrapping cannot break.
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                cut(label, text, needed, label->height(), u"(height)"_s);
            for (const QString& word : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
                if (fm.horizontalAdvance(word) > area.width())
                    cut(label, word, fm.horizontalAdvance(word), area.width(), u"word"_s);
            }
            return;
        }
        const int needed = widestLine(fm, text);
        if (needed > area.width())
            cut(label, text, needed, area.width());
        const int lines = static_cast<int>(text.count(u'\n')) + 1;
        // Lines plus the leading between them: three lines of height 16 with leading 1 need 50 px,
        // and two pixels of slack are allowed.
        const int height = lines * fm.height() + (lines - 1) * fm.leading();
        if (height > area.height() + 2)
            cut(label, text, height, area.height(), u"(height)"_s);
    }

    void checkGroup(QGroupBox* box)
    {
        if (box->title().isEmpty())
            return;
        // The option is filled from the box's own settings so that the style places the label as
        // it would for this box.
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label
            = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QString text = withoutMnemonics(box->title());
        const int textWidth = box->fontMetrics().horizontalAdvance(text);
        // The title is drawn from the label's left edge and clipped by the box's frame.
        const int needed = label.left() + textWidth + 2;
        // The width test also catches a style that gives the label a rectangle narrower than the
        // text.
        if (needed > box->width() || label.width() < textWidth)
            cut(box, text, needed, box->width(), u"title"_s);
    }

    void checkIndicatorButton(QAbstractButton* button, QStyle::SubElement contents)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        // The contents element is the area beside the indicator where the text and icon are drawn.
        const QRect area = button->style()->subElementRect(contents, &opt, button);
        const QString text = withoutMnemonics(button->text());
        int needed = widestLine(button->fontMetrics(), text);
        // An icon takes its width plus a 4-pixel gap out of the same area.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (needed > area.width())
            cut(button, text, needed, area.width());
    }

    void checkPushButton(QPushButton* button)
    {
        if (button->text().isEmpty())
            return;
        const QString text = withoutMnemonics(button->text());
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // The text plus the frame on both sides and two pixels, compared with the whole button
        // width.
        int needed = widestLine(button->fontMetrics(), text) + 2 * frame + 2;
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (needed > button->width())
            cut(button, text, needed, button->width());
    }

    void checkCombo(QComboBox* combo)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        // The edit field is what the style leaves once the frame and the drop-down arrow are taken
        // off.
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // An editable list's line edit keeps a small margin of its own on each side.
        const int has = field.width() - (combo->isEditable() ? 4 : 0);
        const QFontMetrics fm = combo->fontMetrics();
        // The current text is checked too, since an editable list can show a text that is no item;
        // only the first text too wide is reported.
        QStringList texts { combo->currentText() };
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        for (const QString& text : texts) {
            const int needed = fm.horizontalAdvance(text);
            if (needed > has) {
                cut(combo, text, needed, has, u"item"_s);
                return;
            }
        }
    }

    void checkLineEdit(QLineEdit* edit)
    {
        if (qobject_cast<QComboBox*>(edit->parentWidget())
            || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return; // measured with its list or spin box
        const QString text = edit->displayText();
        // A blank text, including an empty field, cannot be cut.
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        // The frame's width is passed so that the style's contents element lies inside the frame.
        opt.rect = edit->contentsRect();
        opt.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins margins = edit->textMargins();
        // QLineEdit keeps two pixels free on each side of its text.
        const int has = area.width() - margins.left() - margins.right() - 4;
        const int needed = edit->fontMetrics().horizontalAdvance(text);
        if (needed > has)
            cut(edit, text, needed, has);
    }

    void checkGrid(QTableView* grid)
    {
        const QAbstractItemModel* model = grid->model();
        if (!model)
            return;
        QHeaderView* header = grid->horizontalHeader();
        const int gridLine = grid->showGrid() ? 1 : 0;
        // Each visible column needs the larger of its header hint and its widest measured cell
        // plus the grid line; the sum goes to the scroll-bar check.
        int neededTotal = 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const int has = grid->columnWidth(c);
            int needed = 0;
            if (header->isVisible()) {
                const int hint = header->sectionSizeHint(c);
                needed = hint;
                if (hint > has)
                    cut(grid, model->headerData(c, Qt::Horizontal).toString(), hint, has, u"header"_s);
            }
            // Cells get the column width less one pixel when the grid line is drawn, and their
            // need gets that pixel back.
            needed = std::max(needed, checkCells(grid, c, has - gridLine) + gridLine);
            neededTotal += needed;
        }
        checkScrollBars(grid, neededTotal);
    }

    // The widest cell of column `column`; reports the first that does not fit.
    int checkCells(QTableView* grid, int column, int has)
    {
        const QAbstractItemModel* model = grid->model();
        QStyleOptionViewItem opt;
        opt.initFrom(grid);
        opt.font = grid->font();
        opt.fontMetrics = grid->fontMetrics();
        opt.decorationSize = grid->iconSize();
        opt.textElideMode = grid->textElideMode();
        opt.widget = grid;
        int widest = 0;
        bool reported = false;
        // At most kRowsMeasured rows are read, and reported limits the findings to one per column
        // while the widest cell is still tracked.
        for (int r = 0; r < std::min(model->rowCount(), kRowsMeasured); ++r) {
            const QModelIndex index = model->index(r, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // A free text too long for any column shows whole in its tip.
            if (text.isEmpty() || index.data(Qt::ToolTipRole).toString() == text)
                continue;
            // The delegate's size hint includes padding and any icon, not only the text.
            const int needed = grid->itemDelegateForIndex(index)->sizeHint(opt, index).width();
            widest = std::max(widest, needed);
            if (needed > has && !reported) {
                cut(grid, text, needed, has,
                    u"cell of column \""_s + model->headerData(column, Qt::Horizontal).toString() + u'"');
                reported = true;
            }
        }
        return widest;
    }

    void checkScrollBars(QTableView* grid, int neededTotal)
    {
        const QScrollBar* hbar = grid->horizontalScrollBar();
        const QScrollBar* vbar = grid->verticalScrollBar();
        // The width the grid would have without a vertical bar: the viewport plus the bar when it
        // is shown.
        const int viewportWidth = grid->viewport()->width() + (vbar->isVisible() ? vbar->width() : 0);
        // A horizontal bar is needless when every column fits the current viewport.
        if (hbar->isVisible() && neededTotal <= grid->viewport()->width())
            cut(grid, u"horizontal scroll bar"_s, neededTotal, grid->viewport()->width(), u"needless"_s);
        const int rows = grid->model()->rowCount();
        int rowsHeight = 0;
        // Heights of every row, not only of the measured ones.
        for (int r = 0; r < rows; ++r)
            rowsHeight += grid->rowHeight(r);
        const int viewportHeight = grid->viewport()->height() + (hbar->isVisible() ? hbar->height() : 0);
        // Rows that fit only with the horizontal bar's height given back count as fitting only if
        // that bar would go too once the vertical bar's width is regained: 500 px of rows in a 480
        // px viewport under a 20 px bar are reported only when the columns fit the viewport plus
        // the vertical bar.
        if (vbar->isVisible() && rowsHeight <= viewportHeight
            && (!hbar->isVisible() || neededTotal <= viewportWidth))
            cut(grid, u"vertical scroll bar"_s, rowsHeight, viewportHeight, u"needless"_s);
    }

    QWidget& m_window;
    QStringList m_cuts;
};

} // namespace

// A fresh Walker per call, so findings never carry over between windows or calls.
QStringList cutTexts(QWidget& window)
{
    return Walker(window).run();
}

QString describeCuts(const QStringList& cuts)
{
    // An empty list gives an empty string.
    return cuts.join(u'\n');
}

} // namespace zova::test
