/*
 * Keeps widgets wide enough for their typical text. Small QObject helpers are made children of a
 * widget, install event filters on it, and run a width calculation again when polish, font or
 * style changes; grids also refit on show and on model signals. The grid helper asks for its
 * ColumnFit list on every pass, sizes each visible column to its title, sample and least width,
 * gives one column the spare width, and sets the view's minimum width to the total. Labels, line
 * edits and lists get minimum widths from the style's own size rules, and windows get a floor size
 * that is checked again on each layout request.
 */
#include "ui/sizing.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QtMath>

namespace zova {

namespace {

// Sets the widths again whenever what they were measured with changes.
class GridFit : public QObject {
public:
    // Parented to the view, so it is deleted with it; filtering the header as well catches changes
    // that reach only the header.
    GridFit(QTableView& view, std::function<std::vector<ColumnFit>()> fits)
        : QObject(&view)
        , m_view(view)
        , m_fits(std::move(fits))
    {
        view.installEventFilter(this);
        view.horizontalHeader()->installEventFilter(this);
        // Only the model set on the view at this moment is connected.
        if (QAbstractItemModel* model = view.model()) {
            connect(model, &QAbstractItemModel::modelReset, this, &GridFit::apply);
            connect(model, &QAbstractItemModel::columnsInserted, this, &GridFit::apply);
            connect(model, &QAbstractItemModel::headerDataChanged, this, &GridFit::apply);
        }
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polish is where a style sheet takes effect, so widths measured before it would use the
        // wrong font.
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const QAbstractItemModel* model = m_view.model();
        // m_applying stops re-entry, since resizing sections and the minimum width can send events
        // or signals that call apply again mid-pass.
        if (!model || m_applying)
            return;
        m_applying = true;
        const std::vector<ColumnFit> fits = m_fits();
        QHeaderView* header = m_view.horizontalHeader();
        const int count = model->columnCount();
        int stretch = -1;
        // The first visible column that asks to stretch wins; otherwise the second loop takes the
        // last visible column. With four columns, none asking and column 3 hidden, column 2
        // stretches.
        for (int c = 0; c < count && stretch < 0; ++c) {
            if (!m_view.isColumnHidden(c) && c < static_cast<int>(fits.size())
                && fits[static_cast<size_t>(c)].stretch)
                stretch = c;
        }
        for (int c = count - 1; c >= 0 && stretch < 0; --c) {
            if (!m_view.isColumnHidden(c))
                stretch = c;
        }
        // The chosen column carries Stretch mode itself, so the header's own last-section
        // stretching is switched off.
        header->setStretchLastSection(false);
        int total = 0;
        for (int c = 0; c < count; ++c) {
            if (m_view.isColumnHidden(c))
                continue;
            const ColumnFit fit
                = c < static_cast<int>(fits.size()) ? fits[static_cast<size_t>(c)] : ColumnFit {};
            // A hidden header adds no title width; columns beyond `fits` use a default ColumnFit
            // with no sample and no least width.
            int need = std::max(fit.least, header->isHidden() ? 0 : header->sectionSizeHint(c));
            if (!fit.sample.isEmpty())
                need = std::max(need, cellWidthFor(m_view, fit.sample));
            // The stretching column's need is counted too, so the spare width is only ever added
            // on top of its content.
            total += need;
            header->setSectionResizeMode(c, c == stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
            if (c != stretch)
                header->resizeSection(c, need);
        }
        const int scrollBar = m_view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            ? 0
            : m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view.verticalScrollBar());
        // Columns of 80, 120 and 60 with a 1-pixel frame and a 16-pixel scroll bar give 260 + 2 +
        // 16 = 278; when every column is hidden, the total stays 0 and the minimum width is left
        // alone.
        if (total > 0)
            m_view.setMinimumWidth(total + 2 * m_view.frameWidth() + scrollBar);
        m_applying = false;
    }

    QTableView& m_view;
    std::function<std::vector<ColumnFit>()> m_fits;
    bool m_applying = false;
};

// Runs `fit` again when the widget's font or style changes (a style sheet applies at polish).
class Refit : public QObject {
public:
    // Runs `fit` once at once, then again on each polish, font or style change.
    Refit(QWidget& widget, std::function<void()> fit)
        : QObject(&widget)
        , m_fit(std::move(fit))
    {
        widget.installEventFilter(this);
        m_fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange)
            m_fit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fit;
};

int widest(const QFontMetrics& fm, const QStringList& samples)
{
    int width = 0;
    for (const QString& sample : samples)
        width = std::max(width, fm.horizontalAdvance(sample));
    return width;
}

// Follows QLabel's own spacing: a negative indent on a framed label becomes half an 'x' minus the
// margin, and the indent counts only for left or right alignment. Text 100 with no margins, frame
// or indent gives 102.
int labelWidthFor(const QLabel& label, int textWidth)
{
    const QMargins m = label.contentsMargins();
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(u'x') / 2 - label.margin();
    const bool indented = label.alignment() & (Qt::AlignLeft | Qt::AlignRight);
    return textWidth + m.left() + m.right() + 2 * label.frameWidth() + 2 * label.margin()
        + (indented ? std::max(indent, 0) : 0) + 2;
}

// Builds the frame option as a line edit does, so the style adds its own frame and padding around
// the text.
int editWidthFor(const QLineEdit& edit, int textWidth)
{
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.lineWidth
        = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins tm = edit.textMargins();
    // A line edit keeps two pixels free on each side of its text.
    const QSize contents(textWidth + 4 + tm.left() + tm.right() + 2, edit.fontMetrics().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &opt, contents, &edit).width();
}

// The width at which the list's text field holds `textWidth` (an editable list's line edit keeps
// two pixels free on each side of its text).
int listWidthFor(const QComboBox& list, int textWidth)
{
    // The style's size for the contents can leave the edit field narrower than the text, so the
    // field's rect is measured at that width and any shortfall is added. If 121 is needed and the
    // field is 115, the result grows by 6.
    QStyleOptionComboBox opt;
    opt.initFrom(&list);
    opt.editable = list.isEditable();
    opt.frame = list.hasFrame();
    const int needed = textWidth + (list.isEditable() ? 4 : 0) + 1;
    const QSize contents(needed, list.fontMetrics().height());
    int width = list.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, &list).width();
    opt.rect = QRect(0, 0, width, list.sizeHint().height());
    const QRect field
        = list.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &list);
    return width + std::max(0, needed - field.width());
}

// Resizes once at construction; after that it only raises the minimum and grows the window, and
// never shrinks it.
class AtLeast : public QObject {
public:
    AtLeast(QWidget& window, QSize size)
        : QObject(&window)
        , m_window(window)
        , m_size(size)
    {
        window.installEventFilter(this);
        window.resize(size);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Polish)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        // The floor is the larger of the requested size and the layout's minimum hint in each
        // dimension.
        const QSize least = m_size.expandedTo(m_window.minimumSizeHint());
        // Compared first so an unchanged minimum does not trigger another layout request.
        if (m_window.minimumSize() != least)
            m_window.setMinimumSize(least);
        if (m_window.width() < least.width() || m_window.height() < least.height())
            m_window.resize(m_window.size().expandedTo(least));
    }

    QWidget& m_window;
    QSize m_size;
};

} // namespace

void reserveWidth(QWidget* box, const QStringList& samples)
{
    // Widgets that are neither labels nor line edits get the bare text width, and the minimum
    // width can only grow, even after a font shrinks.
    new Refit(*box, [box, samples] {
        const int text = widest(box->fontMetrics(), samples);
        int width = text;
        if (const auto* label = qobject_cast<QLabel*>(box))
            width = labelWidthFor(*label, text);
        else if (const auto* edit = qobject_cast<QLineEdit*>(box))
            width = editWidthFor(*edit, text);
        box->setMinimumWidth(std::max(width, box->minimumWidth()));
    });
}

void reserveSteadyWidth(QWidget* box, const QStringList& samples)
{
    reserveWidth(box, samples);
    // An Ignored horizontal policy disregards the size hint, so changing text does not resize the
    // box, while the minimum width still holds.
    QSizePolicy policy = box->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    box->setSizePolicy(policy);
}

void fitListToItems(QComboBox* list, const QStringList& samples)
{
    // The original minimum is captured once, so each refit compares against it and not against the
    // previous fit.
    const int least = list->minimumWidth();
    auto fit = [list, least, samples] {
        QStringList items = samples;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        list->setMinimumWidth(std::max(least, listWidthFor(*list, widest(list->fontMetrics(), items))));
    };
    new Refit(*list, fit);
    QAbstractItemModel* model = list->model();
    // The item texts take part in the width, so model changes refit the list.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, list, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, list, fit);
}

void keepAtLeast(QWidget& window, QSize size)
{
    new AtLeast(window, size);
}

int cellWidthFor(const QTableView& view, const QString& sample)
{
    // An item view keeps the focus frame's margin and one pixel free on each side of the text.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    // One pixel more for the rounding of the text's width.
    const int text = qCeil(QFontMetricsF(view.font()).horizontalAdvance(sample)) + 1;
    return text + 2 * margin + (view.showGrid() ? 1 : 0);
}

void fitGridColumns(QTableView& view, std::function<std::vector<ColumnFit>()> fits)
{
    // Owned by the view as its child; nothing here keeps the pointer.
    new GridFit(view, std::move(fits));
}

} // namespace zova
