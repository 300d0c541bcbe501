/*
 * Loads the program's own translation file from the ZOVA_QM path and installs it. It then checks
 * that standard dialog buttons and a line edit's menu text come out in Portuguese. The translator
 * is removed before the test ends.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The program's own translation covers the buttons even where Qt's translations are missing.
TEST(OwnTranslation, StandardButtonsReadPortuguese)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(ZOVA_QM)));
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The box is built only after the translator is installed, so its buttons are created with
    // translated text.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), u"&Sim"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), u"&Não"_s);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_s);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), u"Selecionar Tudo"_s);
    // Removing the translator keeps later tests in the process from seeing Portuguese text.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(zova::ownTranslationFile().endsWith(u"zova_qt_pt_BR.qm"_s));
}
