/*
 * Installs a key filter, owned by the field, that turns a typed point into a comma key press, lets
 * through the keys isNumericSearchKey accepts, and drops every other key after a warning box.
 */
#include "receipts/amount_keys.h"

#include "ui/dialogs.h"
#include "ui/field_helpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

class AmountKeys final : public QObject {
public:
    AmountKeys(QLineEdit* field, Dialogs& dialogs)
        : QObject(field)
        , m_dialogs(dialogs)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == u"."_s) {
            QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), u","_s);
            // The synthetic comma goes back through this same filter, so it reaches the field only
            // if isNumericSearchKey accepts it; the original point is always consumed.
            QCoreApplication::sendEvent(watched, &comma);
            return true;
        }
        if (isNumericSearchKey(key))
            return false;
        m_dialogs.warning(u"Atenção"_s, u"Insira somente valores numéricos!"_s);
        return true;
    }

private:
    Dialogs& m_dialogs;
};

} // namespace

void restrictToAmountKeys(QLineEdit* field, Dialogs& dialogs)
{
    // The filter's QObject parent is the field, so Qt deletes it with the field and the pointer
    // need not be kept.
    new AmountKeys(field, dialogs);
}

} // namespace zova
