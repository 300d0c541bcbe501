#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zova::test {

// Every text of a shown window that its widget cannot show whole, measured with the widget's own
// font against the width the style gives the text: labels (word-wrapped ones by height),
// buttons, check boxes, group titles, line edits, list items, grid headers and cells. Grids
// that show a scroll bar their rows and columns do not need are reported too. Each finding
// names the window, the widget and the text.
QStringList cutTexts(QWidget& window);

// The same findings joined one per line, for a test's failure message.
QString describeCuts(const QStringList& cuts);

} // namespace zova::test
