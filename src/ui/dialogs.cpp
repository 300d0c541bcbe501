/*
 * Shows the program's message boxes through QMessageBox, turning "\r" line ends into line breaks
 * first. Also sets Brazilian Portuguese as the default locale and installs two translators: Qt's
 * own, then the program's file found among the data folders.
 */
#include "ui/dialogs.h"

#include "core/data_folders.h"
#include "ui/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace zova {

QString screenText(const QString& text)
{
    QString out = text;
    // "\r\n" must be replaced before lone "\r", or "a\r\nb" would become "a\n\nb" with two breaks
    // instead of one.
    out.replace(u"\r\n"_s, u"\n"_s);
    out.replace(u'\r', u'\n');
    return out;
}

void QtDialogs::message(Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(screenText(text));
    // Question, and any value not listed, maps to QMessageBox::Question; these boxes only ever
    // offer Ok.
    box.setIcon(icon == Icon::Information ? QMessageBox::Information
            : icon == Icon::Warning       ? QMessageBox::Warning
            : icon == Icon::Error         ? QMessageBox::Critical
                                          : QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::question(const QString& caption, const QString& text)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(screenText(text));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Yes is the default button, so Enter answers Yes; any other result of exec() returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString ownTranslationFile()
{
    return u"translations/zova_qt_pt_BR.qm"_s;
}

namespace {
bool install(QTranslator* translator, bool loaded)
{
    // A translator that failed to load is deleted at once rather than left as a child of qApp;
    // false then means nothing was installed.
    if (loaded)
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}
} // namespace

void installPortugueseTranslations()
{
    // Setting the default locale first makes number and date formatting follow pt_BR whatever the
    // system locale is.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* qtbase = new QTranslator(qApp);
    install(qtbase,
        qtbase->load(QLocale(QLocale::Portuguese, QLocale::Brazil), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Our own wording of Qt's buttons and edit menus, installed last so it wins; it also covers
    // a machine without Qt's translations.
    const QString own = findDataPath(ownTranslationFile());
    // When findDataPath gives an empty path, no load is tried and install deletes this translator.
    auto* zova = new QTranslator(qApp);
    install(zova, !own.isEmpty() && zova->load(own));
}

} // namespace zova
