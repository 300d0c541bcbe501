/*
 * Checks the program's look under its own style: the style sheet text, the title band and caption
 * colours, how disabled fields are shaded, and a whole demo window captured as an image. Tests
 * that change the application style save the style sheet, palette and, where changed, the font
 * first. They put them back at the end so later tests in the same process start from the default
 * look. The demo window builds a form, a result grid with row colours and a record navigator. It
 * grabs the window and checks one pixel of the title band.
 */
#include "ui/colours.h"
#include "ui/currency_edit.h"
#include "ui/date_edit.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"
#include "ui/style.h"
#include "ui/title_band.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Look, StyleSheetTravelsInTheLibrary)
{
    // Only the returned text is checked, for the title band's selector and the maroon colour;
    // nothing is applied to the application here.
    const QString sheet = zova::zovaStyleSheet();
    EXPECT_TRUE(sheet.contains(u"QLabel#titleBand"_s));
    EXPECT_TRUE(sheet.contains(u"#800000"_s));
}

TEST(Look, TitleBandAndCaptions)
{
    zova::TitleBand band(u"CADASTRO DE TITULARES"_s);
    // These checks hold without applyZovaStyle, so the band carries its colours in its own
    // palette.
    EXPECT_EQ(band.palette().color(QPalette::Window), zova::kMaroon);
    EXPECT_EQ(band.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(band.font().bold());
    // A label paints its palette's Window colour behind itself only when autoFillBackground is on.
    EXPECT_TRUE(band.autoFillBackground());

    // The test owns the returned label and deletes it itself at the end.
    QLabel* caption = zova::captionLabel(u"TITULAR"_s);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), zova::kNavy);
    EXPECT_TRUE(caption->font().bold());
    // The new colour lands in the palette's WindowText role, as the next check shows.
    zova::setCaptionColour(caption, zova::kRed);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), zova::kRed);
    delete caption;
}

// The pieces together, under the program's style; rendered to a PNG when ZOVA_UI_DEMO_PNG names one.
TEST(Look, DisabledFieldsDoNotLookEditable)
{
    const QString oldSheet = qApp->styleSheet();
    const QPalette oldPalette = QApplication::palette();
    ASSERT_TRUE(zova::applyZovaStyle(*qApp));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* cpf = new QLineEdit;
    auto* kinship = new QComboBox;
    kinship->setEditable(true);
    // Both fields are disabled and given a minimum size, so the grab has enough pixels inside the
    // frame to sample.
    for (QWidget* w : std::initializer_list<QWidget*> { cpf, kinship }) {
        w->setMinimumSize(160, 24);
        w->setEnabled(false);
        layout->addWidget(w);
    }
    // Showing the window polishes the widgets with the style before they are grabbed.
    window.show();
    for (QWidget* w : std::initializer_list<QWidget*> { cpf, kinship }) {
        const QImage image = w->grab().toImage();
        // The sample point, a third of the way across and halfway down, lies inside the field,
        // clear of the frame and of the combo box's arrow on the right. Lightness runs from 0 to
        // 255, so anything below 235 means a greyed fill rather than near white.
        const QColor inside = image.pixelColor(image.width() / 3, image.height() / 2);
        EXPECT_LT(inside.lightness(), 235)
            << w->metaObject()->className() << " " << inside.name().toStdString();
    }
    qApp->setStyleSheet(oldSheet);
    QApplication::setPalette(oldPalette);
}

TEST(Look, DemoWindowRenders)
{
    const QString oldSheet = qApp->styleSheet();
    const QPalette oldPalette = QApplication::palette();
    // This test also changes the application font, so it saves that too.
    const QFont oldFont = QApplication::font();
    EXPECT_TRUE(zova::applyZovaStyle(*qApp));

    QWidget window;
    window.resize(560, 470);
    auto* layout = new QVBoxLayout(&window);
    // With no top or side margin the title band reaches the window's corner, which the pixel check
    // at (4, 4) relies on.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(new zova::TitleBand(u"ZOVA - CADASTRO DE TITULARES"_s));

    auto* group = new QGroupBox(u"DADOS DO TITULAR"_s);
    auto* form = new QFormLayout(group);
    auto* name = new QLineEdit(u"MARIA DAS DORES"_s);
    form->addRow(u"TITULAR"_s, name);
    auto* cpf = new zova::MaskedLineEdit(zova::kCpfMask, u'_');
    form->addRow(u"CPF"_s, cpf);
    auto* birth = new zova::DateEdit;
    birth->setDate(QDate(1980, 1, 5));
    form->addRow(u"NASCIMENTO"_s, birth);
    auto* value = new zova::CurrencyEdit;
    // 123450 cents is 1234.50.
    value->setValue(zova::Money::fromCents(123450));
    form->addRow(u"PARCELA"_s, value);
    auto* plan = new QComboBox;
    plan->setEditable(true);
    plan->addItems({ u"PLANO FAMÍLIA [1]"_s, u"PLANO OURO [2]"_s });
    auto* installments = new QSpinBox;
    installments->setValue(12);
    auto* first = new QCheckBox(u"PARCELA\nINICIAL"_s);
    auto* planRow = new QHBoxLayout;
    planRow->addWidget(plan, 1);
    planRow->addWidget(installments);
    planRow->addWidget(first);
    form->addRow(u"PLANO"_s, planRow);
    auto* status = new QLabel(u"INATIVO"_s);
    form->addRow(u"STATUS"_s, status);
    // The status caption is switched to red after it is added to the form.
    zova::setCaptionColour(status, zova::kRed);
    layout->addWidget(group);

    // The result set declares each column's name and kind; rows are then appended as text.
    zova::ResultSet rs(
        { { u"parcela"_s, zova::ResultSet::Kind::Integer }, { u"valor"_s, zova::ResultSet::Kind::Decimal },
            { u"venc"_s, zova::ResultSet::Kind::Date }, { u"status"_s, zova::ResultSet::Kind::Text } });
    rs.appendRow(QStringList { u"1"_s, u"45.50"_s, u"2024-04-17"_s, u"PAGO"_s });
    rs.appendRow(QStringList { u"2"_s, u"45.50"_s, u"2024-05-16"_s, u"PENDENTE"_s });
    rs.appendRow(QStringList { u"3"_s, u"45.50"_s, u"2024-05-17"_s, u"PENDENTE"_s });
    rs.appendRow(QStringList { u"4"_s, u"45.50"_s, u"2024-06-17"_s, u"PENDENTE"_s });
    zova::ResultTableModel model({
        { .field = u"parcela"_s, .title = u"Parc."_s, .format = zova::CellFormat::integer(2), .width = 50 },
        { .field = u"valor"_s, .title = u"Valor"_s, .format = zova::CellFormat::currency(), .width = 110 },
        { .field = u"venc"_s, .title = u"Venc."_s, .format = zova::CellFormat::date(), .width = 100 },
        { .field = u"status"_s, .title = u"Status"_s },
    });
    model.setResult(rs);
    // A paid row is tested first, so it stays green even when overdue. With the rows above, the
    // first is green, the second (due 2024-05-16) red, the third (due 2024-05-17) navy, and the
    // fourth keeps the default.
    model.setRowForeground([](const zova::ResultSet& r, int row) -> std::optional<QColor> {
        if (r.text(row, u"status") == u"PAGO")
            return zova::kGreen;
        if (r.date(row, u"venc") < QDate(2024, 5, 17))
            return zova::kRed;
        if (r.date(row, u"venc") == QDate(2024, 5, 17))
            return zova::kNavy;
        return std::nullopt;
    });
    auto* grid = new QTableView;
    // setupGrid applies the model's column widths and the grid's selection and edit settings,
    // which the model test checks.
    zova::setupGrid(*grid, model);
    layout->addWidget(grid);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 0);
    // The button images come from the source tree through the ZOVA_SOURCE_DIR compile definition;
    // adding the navigator to the layout gives it the window as parent.
    auto* nav = new zova::RecordNavigator(QStringLiteral(ZOVA_SOURCE_DIR "/assets/Botoes"), nullptr);
    nav->setView(grid);
    bar->addWidget(nav);
    bar->addStretch();
    // The ampersand marks the Alt shortcut letter.
    bar->addWidget(new QPushButton(u"SAL&VAR"_s));
    bar->addWidget(new QPushButton(u"&SAIR"_s));
    layout->addLayout(bar);

    window.show();
    window.activateWindow();
    // The window must be active for the selected row and the focused field to be painted in their
    // active colours before the grab.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->selectRow(1);
    name->setFocus();
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The title band is painted maroon.
    EXPECT_EQ(QColor(shot.pixel(4, 4)), zova::kMaroon);
    if (const QString out = qEnvironmentVariable("ZOVA_UI_DEMO_PNG"); !out.isEmpty())
        shot.save(out);

    // Restores what the test saved at its start.
    qApp->setStyleSheet(oldSheet);
    QApplication::setPalette(oldPalette);
    QApplication::setFont(oldFont);
}

} // namespace
