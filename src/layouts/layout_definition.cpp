/*
 * Implements the layout model: page geometry, the helpers that append elements to a band, and the
 * lookups and setters a calling window uses to fill named labels, charts, visibility and field
 * formats. Bands and elements are held in std::deque. Appending never moves the ones already
 * added, so references returned by the helpers stay valid while the layout keeps growing. Lookups
 * go by name in print order and stop at the first match.
 */
#include "layouts/layout_definition.h"

#include "layouts/bar_chart.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova {

PageSetup PageSetup::a4(QPageLayout::Orientation orientation, double marginMm)
{
    PageSetup p;
    p.orientation = orientation;
    // The paper stays at the default 210 x 297; only the orientation and one margin for all four
    // sides are set.
    p.marginsMm = QMarginsF(marginMm, marginMm, marginMm, marginMm);
    return p;
}

PageSetup PageSetup::custom(QSizeF paperMm, QMarginsF marginsMm)
{
    PageSetup p;
    // Orientation stays Portrait, so the paper size is used exactly as given.
    p.paperMm = paperMm;
    p.marginsMm = marginsMm;
    return p;
}

QSizeF PageSetup::pageSizeMm() const
{
    // Example: an A4 landscape page is 297 mm wide and 210 mm high.
    return orientation == QPageLayout::Landscape ? paperMm.transposed() : paperMm;
}

QRectF PageSetup::contentRectMm() const
{
    // Example: A4 landscape with 10 mm margins gives a 277 x 190 area whose corner is at (10, 10).
    return QRectF(QPointF(0, 0), pageSizeMm()).marginsRemoved(marginsMm);
}

Element& Band::add(Element e)
{
    elements.push_back(std::move(e));
    // Returns a reference into the deque; later push_backs keep it valid, so callers may hold it
    // while adding more elements.
    return elements.back();
}

Element& Band::label(const QRectF& mm, const QString& text, const TextStyle& style)
{
    Element e;
    e.kind = ElementKind::Label;
    e.rect = mm;
    e.text = text;
    e.style = style;
    return add(std::move(e));
}

Element& Band::field(const QRectF& mm, const QString& fieldName, const TextStyle& style)
{
    Element e;
    e.kind = ElementKind::Field;
    e.rect = mm;
    e.field = fieldName;
    e.style = style;
    return add(std::move(e));
}

Element& Band::systemText(const QRectF& mm, const QString& pattern, const TextStyle& style)
{
    Element e;
    e.kind = ElementKind::System;
    e.rect = mm;
    e.text = pattern;
    e.style = style;
    return add(std::move(e));
}

Element& Band::picture(const QRectF& mm, const QImage& image)
{
    Element e;
    e.kind = ElementKind::Picture;
    e.rect = mm;
    e.picture = image;
    return add(std::move(e));
}

Element& Band::barcode(const QRectF& mm, const QString& fieldName)
{
    Element e;
    e.kind = ElementKind::Barcode;
    e.rect = mm;
    e.field = fieldName;
    return add(std::move(e));
}

Element& Band::qrCode(const QRectF& mm, const QString& fieldName)
{
    Element e;
    e.kind = ElementKind::QrCode;
    e.rect = mm;
    e.field = fieldName;
    return add(std::move(e));
}

Element& Band::line(QPointF fromMm, QPointF toMm, double penMm)
{
    Element e;
    e.kind = ElementKind::Line;
    // A line keeps its two ends as the rect's top-left and bottom-right corners, so a horizontal
    // rule has zero height.
    e.rect = QRectF(fromMm, toMm);
    e.penMm = penMm;
    return add(std::move(e));
}

Element& Band::frame(const QRectF& mm, double penMm, const QColor& fill)
{
    Element e;
    e.kind = ElementKind::Frame;
    e.rect = mm;
    e.penMm = penMm;
    e.fill = fill;
    return add(std::move(e));
}

Element& Band::chart(const QRectF& mm)
{
    Element e;
    e.kind = ElementKind::Chart;
    e.rect = mm;
    return add(std::move(e));
}

Band& ReportLayout::addBand(BandKind kind, double heightMm, const QString& name)
{
    m_bands.emplace_back(kind, heightMm, name);
    return m_bands.back();
}

Band& ReportLayout::addGroupHeader(const QString& keyField, double heightMm, const QString& name)
{
    Band& b = addBand(BandKind::GroupHeader, heightMm, name);
    b.groupField = keyField;
    return b;
}

Band* ReportLayout::findBand(QStringView name)
{
    for (Band& b : m_bands) {
        // Unnamed bands never match. When several bands share a name, the first in print order
        // wins.
        if (!b.name().isEmpty() && b.name() == name)
            return &b;
    }
    return nullptr;
}

Element* ReportLayout::findElement(QStringView name)
{
    for (Band& b : m_bands) {
        for (Element& e : b.elements) {
            // Same rule for elements: bands are searched in print order, and elements within a
            // band in the order they were added.
            if (!e.name.isEmpty() && e.name == name)
                return &e;
        }
    }
    return nullptr;
}

const Element* ReportLayout::findElement(QStringView name) const
{
    // Reuses the non-const search, which only reads.
    return const_cast<ReportLayout*>(this)->findElement(name);
}

Band& ReportLayout::band(QStringView name)
{
    if (Band* b = findBand(name))
        return *b;
    // The message carries the missing name.
    throw std::invalid_argument("layout has no band " + name.toString().toStdString());
}

Element& ReportLayout::element(QStringView name)
{
    if (Element* e = findElement(name))
        return *e;
    throw std::invalid_argument("layout has no element " + name.toString().toStdString());
}

void ReportLayout::setText(QStringView elementName, const QString& text)
{
    element(elementName).text = text;
}

void ReportLayout::setChart(QStringView elementName, const BarChart& chart)
{
    // Stores a copy of the chart behind a pointer to const, so the caller's chart may change or go
    // away afterwards.
    element(elementName).chart = std::make_shared<const BarChart>(chart);
}

void ReportLayout::setVisible(QStringView name, bool visible)
{
    // Element names are tried before band names, so a name used by both reaches the element; a
    // name used by neither throws from band().
    if (Element* e = findElement(name)) {
        e->visible = visible;
        return;
    }
    band(name).visible = visible;
}

void ReportLayout::setFieldFormat(const QString& field, const QString& format)
{
    // Keys are lower-cased on both sides, so "DataContrato" and "datacontrato" share one format; a
    // second call for the same field replaces the first.
    m_formats.insert(field.toLower(), format);
}

QString ReportLayout::fieldFormat(QStringView field) const
{
    // A field with no format set gives an empty string.
    return m_formats.value(field.toString().toLower());
}

} // namespace zova
