#include "app/guarded_application.h"

#include "db/db_error.h"
#include "ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace zova {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void GuardedApplication::report(const QString& message)
{
    // The box runs its own event loop; an error escaping inside it must not open a second one.
    if (!m_dialogs || m_reporting)
        return;
    m_reporting = true;
    m_dialogs->error(
        u"Erro"_s, u"Ocorreu um erro inesperado. Procedimento cancelado. Erro: "_s + message + u"."_s);
    m_reporting = false;
}

} // namespace zova
