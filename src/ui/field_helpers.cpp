/*
 * Builds the shared field widgets of the forms and keeps them to their rules: text fields folded
 * to one case as typed, lists with nothing chosen, buttons that Enter does not press, a fixed
 * password mask, and a check that a typed-in list holds one of its items. That check works in two
 * ways, and both call keepListText. A save calls it directly. Otherwise checkListOnExit attaches a
 * ListExitCheck filter that runs it when the focus leaves the list and, on refusal, hands the
 * focus back on the next turn of the event loop.
 */
#include "ui/field_helpers.h"

#include "ui/dialogs.h"
#include "ui/title_band.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Event filter for one list; it is parented to the list, so it lives as long as the list and
// nothing else needs to hold or delete it.
class ListExitCheck : public QObject {
public:
    ListExitCheck(QComboBox* list, Dialogs& dialogs, QString suffix)
        : QObject(list)
        , m_list(list)
        , m_dialogs(dialogs)
        , m_suffix(std::move(suffix))
    {
        // An event filter sees the list's events before the list's own handlers do.
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Its own drop-down and a window on top take the focus without leaving the field.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_list->isEnabled()
                && !keepListText(m_list, m_dialogs, m_suffix)) {
                // Deferred with a zero timer, because focus set inside the focus-out event would
                // be undone as Qt goes on moving the focus; the list is the timer's context, so
                // the call is dropped if the list is destroyed first.
                QTimer::singleShot(0, m_list, [list = m_list] { list->setFocus(); });
            }
        }
        // The event is never consumed, so the list still handles its own focus-out.
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_list;
    Dialogs& m_dialogs;
    QString m_suffix;
};

} // namespace

void keepUpperCase(QLineEdit* field)
{
    // textEdited fires only on the operator's edits, not on setText, so the setText below does not
    // run this again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = text.toUpper();
        // Returning when nothing would change leaves the caret and the undo history as they are.
        if (upper == text)
            return;
        // setText moves the caret to the end; restoring it lets typing in the middle of the text
        // go on in place.
        const int cursor = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(cursor);
    });
}

QLineEdit* upperEdit(int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    keepUpperCase(edit);
    return edit;
}

QComboBox* fixedList(const QStringList& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(items);
    // Index -1 leaves the list showing nothing until the operator picks an item.
    list->setCurrentIndex(-1);
    return list;
}

const QStringList& stateCodes()
{
    static const QStringList list { u"AC"_s, u"AL"_s, u"AP"_s, u"AM"_s, u"BA"_s, u"CE"_s, u"DF"_s, u"ES"_s,
        u"GO"_s, u"MA"_s, u"MT"_s, u"MS"_s, u"MG"_s, u"PA"_s, u"PB"_s, u"PR"_s, u"PE"_s, u"PI"_s, u"RJ"_s,
        u"RN"_s, u"RS"_s, u"RO"_s, u"RR"_s, u"SC"_s, u"SP"_s, u"SE"_s, u"TO"_s };
    return list;
}

const QStringList& maritalStatuses()
{
    static const QStringList list { u"SOLTEIRO(A)"_s, u"CASADO(A)"_s, u"DIVORCIADO(A)"_s, u"SEPARADO(A)"_s,
        u"UNIÃO ESTÁVEL"_s, u"VIÚVO(A)"_s };
    return list;
}

QPushButton* makeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Without this, a button holding the focus would be pressed by Enter.
    button->setAutoDefault(false);
    button->setMinimumWidth(110);
    return button;
}

void setListText(QComboBox* list, const QString& text)
{
    // An editable list shows the text as given, whether or not an item matches it.
    if (list->isEditable()) {
        list->setCurrentIndex(-1);
        list->setEditText(text);
        return;
    }
    if (text.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    // MatchFixedString ignores case: with items {"AC","AL"}, "ac" selects index 0, while "XX" is
    // appended and selected as index 2.
    int index = list->findText(text, Qt::MatchFixedString);
    if (index < 0) {
        list->addItem(text);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

QLabel* requiredCaption(const QString& text, QWidget* parent)
{
    return captionLabel(text + u" <span style=\"color:#FF0000\">*</span>"_s, parent);
}

bool isNumericSearchKey(const QKeyEvent* key)
{
    const QString t = key->text();
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Any other key passes only if it types nothing, such as a modifier alone, or exactly one
    // digit, comma or point: "5" and "," pass, "a" does not.
    return t.isEmpty() || (t.size() == 1 && (t[0].isDigit() || t[0] == u',' || t[0] == u'.'));
}

bool keepListText(QComboBox* list, Dialogs& dialogs, const QString& suffix)
{
    const QString text = list->currentText();
    // Unlike setListText, the match here is exact and case-sensitive, so "sp" is refused even when
    // "SP" is an item; an empty text is always accepted.
    if (text.isEmpty() || list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return true;
    // Emptied before the message, so nothing can store the refused text meanwhile.
    setListText(list, {});
    dialogs.error(u"Opção Inválida"_s, u"Você deve selecionar uma opção existente na lista."_s + suffix);
    return false;
}

void checkListOnExit(QComboBox* list, Dialogs& dialogs, const QString& suffix)
{
    // The filter's parent is the list, which deletes it.
    new ListExitCheck(list, dialogs, suffix);
}

namespace {
// A style hint rather than a style sheet: the hint of a widget's own sheet is lost under the
// application's sheet.
class PasswordMaskStyle final : public QProxyStyle {
public:
    // Built on the application's current style by name, so the field looks like the others and
    // only the mask character differs.
    PasswordMaskStyle(QChar mask, QObject* owner)
        : QProxyStyle(QApplication::style()->name())
        , m_mask(mask)
    {
        // setStyle does not take ownership of a style, so the field owns it as a child and deletes
        // it with itself.
        setParent(owner);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        // The hint is the mask's UTF-16 code.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};
} // namespace

void maskPassword(QLineEdit* field, QChar mask)
{
    field->setStyle(new PasswordMaskStyle(mask, field));
    field->setEchoMode(QLineEdit::Password);
}

QLineEdit* newLoginEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(8);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // Works like keepUpperCase but folds to lower case, returning early when the text is
        // already lower case so the caret stays put.
        if (text.toLower() == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(text.toLower());
        edit->setCursorPosition(cursor);
    });
    return edit;
}

} // namespace zova
