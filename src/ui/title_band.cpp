/*
 * Builds the program's recurring label looks: the maroon title band, navy captions, record
 * counters, and value labels coloured through their own style sheet, plus a layout that puts a
 * title band over a padded body. Looks go both through palette and font and, where the
 * application's style sheet would outrank a palette, through the widget's own style sheet.
 */
#include "ui/title_band.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

TitleBand::TitleBand(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // The object name lets the style sheet address the band.
    setObjectName(u"titleBand"_s);
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(26);
    setMargin(3);
    // The palette keeps the look without the style sheet too (tests, other styles).
    QPalette p = palette();
    p.setColor(QPalette::Window, kMaroon);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    // Without auto fill, the Window colour would not be painted behind the label's text.
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

QVBoxLayout* addTitledBody(QWidget& window, const QString& title, int spacing)
{
    auto* layout = new QVBoxLayout(&window);
    // The outer layout has no margins, so the band reaches the window's edges; only the body is
    // padded.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(title, &window));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->setSpacing(spacing);
    layout->addLayout(body);
    return body;
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    makeCaption(label);
    return label;
}

void makeCaption(QLabel* label)
{
    // The property lets the style sheet's caption rule select the label.
    label->setProperty("caption", true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kNavy);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
}

void setCaptionColour(QWidget* label, const QColor& colour)
{
    // The widget's own style sheet outranks the application's caption rule.
    label->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel* counterLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    label->setFont(f);
    setCaptionColour(label, kNavy);
    return label;
}

QString counterText(qint64 count)
{
    // Shorter counts are padded on the left; longer ones are not cut, so 123456 stays "123456".
    return QString::number(count).rightJustified(5, u'0');
}

void setLabelStyle(QLabel* label, const QColor& colour, int pointSize, bool bold)
{
    QString sheet = u"color: %1; font-weight: %2;"_s.arg(colour.name(), bold ? u"bold"_s : u"normal"_s);
    // A size of 0 or less leaves the font size as the style sheet and application give it.
    if (pointSize > 0)
        sheet += u" font-size: %1pt;"_s.arg(pointSize);
    label->setStyleSheet(sheet);
}

} // namespace zova
