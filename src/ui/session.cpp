#include "ui/session.h"

#include "core/dates.h"
#include "db/numbers.h"

#include <QApplication>
#include <QDialog>

using namespace Qt::StringLiterals;

namespace zova {

int ModalWindowOpener::exec(QDialog& window)
{
    return window.exec();
}

void Session::writeLog(const QString& acao)
{
    const QDateTime now = m_clock.now();
    insertWithNextNumber(m_db, { u"log"_s, u"codigo"_s }, [&](qint64 codigo) {
        m_db.exec(
            u"insert into log values(?, ?, ?, ?, ?)"_s, { codigo, m_operator, acao, now.date(), now.time() });
    });
}

bool Session::GravaLog(const QString& acao)
{
    try {
        writeLog(acao);
        return true;
    } catch (const DbError& e) {
        m_dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao gravar LOG. Procedimento cancelado. Erro: "_s + e.message() + u"."_s);
        return false;
    }
}

int Session::openWindow(QDialog& window, QWidget* dimmed, const QString& logText)
{
    // Restores the dimmed window even when the window ends with an exception.
    struct Dim {
        QPointer<QWidget> w;
        explicit Dim(QWidget* main)
            : w(main)
        {
            if (w)
                w->setWindowOpacity(100.0 / 255.0);
        }
        ~Dim()
        {
            if (w)
                w->setWindowOpacity(1.0);
        }
    } dim(dimmed);
    if (!logText.isEmpty())
        GravaLog(logText);
    // Without a window manager handing it back, the window underneath would stay without the
    // keyboard after the modal closes (F1, Alt+X and typing ignored until a click).
    QPointer<QWidget> focused = QApplication::focusWidget();
    QPointer<QWidget> under = window.parentWidget() ? window.parentWidget()->window() : dimmed;
    const int result = m_opener.exec(window);
    if (under && under->isVisible()) {
        under->activateWindow();
        if (focused && focused->window() == under)
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

} // namespace zova
