#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QTableView;
class QWidget;

namespace zova {

// What one grid column must show whole: its title (read from the model's header), a typical
// longest value, and a least width in pixels. One column takes the grid's spare width.
struct ColumnFit {
    QString sample;
    int least = 0;
    bool stretch = false;
};

// The width a column needs for `sample` in `view`'s cells (text, the cell's margins, the grid line).
int cellWidthFor(const QTableView& view, const QString& sample);

// Keeps every column of `view` as wide as its title and sample, the grid at least as wide as all
// its columns (so a layout never squeezes them into a scroll bar), and gives the spare width to
// the stretching column (the last one unless another asks). Widths follow the grid's font and
// style, and are set again when the model is reset. `fits` is asked again each time.
void fitGridColumns(QTableView& view, std::function<std::vector<ColumnFit>()> fits);

// Typical longest values the office's windows are sized for.
namespace sample {
// 40 letters, wide ones among them.
inline QString name()
{
    return QStringLiteral("MAURÍCIO HENRIQUE DE ALBUQUERQUE MENDONÇA");
}
inline QString money()
{
    return QStringLiteral("R$12.345,67");
}
inline QString city()
{
    return QStringLiteral("SANTO ANTÔNIO DA PLATINA");
}
inline QString district()
{
    return QStringLiteral("CONJUNTO HABITACIONAL ESPERANÇA");
}
inline QString address()
{
    return QStringLiteral("AVENIDA DR. JOSÉ DE ALMEIDA");
}
inline QString planName()
{
    return QStringLiteral("PLANO FAMÍLIA PREMIUM");
}
inline QString formOfPayment()
{
    return QStringLiteral("CARTÃO CRÉDITO");
}
inline QString kinship()
{
    return QStringLiteral("FILHO(A) SOLTEIRO(A)");
}
inline QString date()
{
    return QStringLiteral("00/00/0000");
}
} // namespace sample

// Keeps room for the widest of `samples` in a label or field, so a typical value is never cut.
void reserveWidth(QWidget* box, const QStringList& samples);
// The same, and the box keeps that width whatever it shows (a row of boxes does not jump between
// records): only the layout's spare room makes it wider.
void reserveSteadyWidth(QWidget* box, const QStringList& samples);

// Keeps a list as wide as its longest item and `samples` (also after it is filled again), so
// neither the box nor its drop-down cuts an item.
void fitListToItems(QComboBox* list, const QStringList& samples = {});

// Opens `window` at `size` at least, and never lets it become smaller than that or than what its
// layout needs.
void keepAtLeast(QWidget& window, QSize size);

} // namespace zova
