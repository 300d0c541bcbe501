/*
 * Opens the main window and every window it can make, types each hostile value into each visible,
 * enabled, editable text field, presses Enter, and counts raw SQL error messages among the dialogs
 * shown. For holder and registry windows it also edits record 1, puts the value into each field
 * the edit enabled, saves, and compares what a freshly made window shows for that record with what
 * the fields accepted. The dialog texts collected by the harness session are read through one
 * cursor, seen, that moves forward across the whole run. Each message is therefore examined once,
 * under the label of the step after which it appeared.
 */
#include "window_harness.h"

#include "app/main_window.h"
#include "app/windows.h"
#include "holders/holder_window.h"
#include "registries/registry_window.h"
#include "reports/report_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <memory>

using namespace Qt::StringLiterals;

namespace zova::reliability {

namespace {

bool isTypable(QWidget* w)
{
    // Hidden, disabled and read-only fields are skipped. Only the three text edit classes below
    // count as typable.
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return !e->isReadOnly();
    return false;
}

QList<QWidget*> typableFields(QWidget& window)
{
    QList<QWidget*> out;
    // findChildren is recursive, so fields inside nested containers are reached. The list is taken
    // once, before any typing.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (isTypable(w))
            out << w;
    }
    return out;
}

// Puts the value in as a paste would (masks and validators still apply), then presses Enter.
void enter(QWidget* field, const QString& value)
{
    field->setFocus();
    // Selecting all and then inserting replaces the whole text.
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        e->selectAll();
        e->insert(value);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(field)) {
        p->setPlainText(value);
    } else if (auto* t = qobject_cast<QTextEdit*>(field)) {
        t->setPlainText(value);
    }
    // The key press goes only to a field still shown. processEvents then lets queued work from the
    // text change or the key run before errors are collected.
    if (field->isVisible())
        QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Plain text fields of a record window: no mask, no list behind them.
QList<QLineEdit*> plainFields(QWidget& window)
{
    QList<QLineEdit*> out;
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        // Masked, validated and combo-box line edits are left out, so only free text fields take
        // part in the round trip.
        if (e->isEnabled() && !e->isReadOnly() && e->inputMask().isEmpty() && !e->validator()
            && !qobject_cast<QComboBox*>(e->parentWidget()))
            out << e;
    }
    return out;
}

void collectSqlErrors(HarnessSession& h, HostileFigures& f, const QString& where, qsizetype& seen)
{
    // Advances the shared cursor over the dialog texts not yet examined. Each raw SQL error is
    // counted and recorded under the given label, cut to 200 characters.
    for (; seen < h.dialogs.texts.size(); ++seen) {
        const QString& text = h.dialogs.texts[seen];
        if (isRawSqlError(text)) {
            ++f.sqlErrors;
            f.findings << where + u": "_s + text.left(200);
        }
    }
}

// A record window: edit the current record, give every plain field the value, save, and read
// the record back in a fresh window.
template <class W, class Reopen>
void saveRoundTrip(HarnessSession& h, HostileFigures& f, const QString& entry, W& window, qint64 id,
    const QString& value, Reopen reopen, qsizetype& seen)
{
    // The record's own fields are those an edit enables; the search field is always enabled.
    const QList<QLineEdit*> browsing = plainFields(window);
    window.editar();
    QList<QLineEdit*> fields = plainFields(window);
    // removeIf keeps findChildren's order, and the comparison after reopening pairs fields by that
    // order.
    fields.removeIf([&](QLineEdit* e) { return browsing.contains(e); });
    QStringList accepted;
    for (QLineEdit* e : fields) {
        e->selectAll();
        e->insert(value);
        // The text the field kept is recorded, not the value offered. For example, if a field with
        // a maximum length of 40 keeps only 40 characters of a longer value, that alone is not a
        // finding.
        accepted << e->text();
    }
    const bool saved = window.salvar();
    collectSqlErrors(h, f, entry + u" (gravar)"_s, seen);
    // A refused save is cancelled, so the window leaves edit mode before the next value. It counts
    // neither as a save nor as a difference.
    if (!saved) {
        window.cancelar();
        return;
    }
    ++f.saves;
    // The record is read back in a newly made window moved to the same id, not from the edited
    // widgets.
    std::unique_ptr<W> again = reopen();
    again->show();
    again->moveToId(id);
    const QList<QLineEdit*> backBrowsing = plainFields(*again);
    again->editar();
    QList<QLineEdit*> back = plainFields(*again);
    back.removeIf([&](QLineEdit* e) { return backBrowsing.contains(e); });
    // Fields are paired by position in the two windows. Pairs beyond the shorter list are not
    // compared, so a window with 5 fields against one with 4 compares only 4.
    for (qsizetype i = 0; i < fields.size() && i < back.size(); ++i) {
        if (back[i]->text() != accepted[i]) {
            ++f.storedDifferently;
            f.findings << entry + u" field "_s + QString::number(i + 1) + u": accepted «"_s
                    + accepted[i].left(40) + u"» read back «"_s + back[i]->text().left(40) + u"»"_s;
        }
    }
}

} // namespace

HostileFigures feedHostileInput(HarnessSession& h)
{
    HostileFigures f;
    MainWindow main(h.session);
    // The main window is registered with the session and its windows are set up as at start-up.
    // Holder 1 is selected before any window is made.
    h.session.setMainWindow(&main);
    registerWindows(main);
    main.openDataSets();
    main.show();
    main.selectHolder(1);
    qsizetype seen = 0;

    QStringList entries = main.windowEntries();
    entries.prepend(QString()); // the main window itself
    for (const QString& entry : std::as_const(entries)) {
        // The main window's own entry makes nothing, and an entry whose makeWindow returns null is
        // skipped. owned deletes a made dialog at the end of the iteration.
        std::unique_ptr<QDialog> owned(entry.isEmpty() ? nullptr : main.makeWindow(entry));
        QWidget* window = entry.isEmpty() ? static_cast<QWidget*>(&main) : owned.get();
        if (!window)
            continue;
        window->show();
        if (auto* report = qobject_cast<ReportWindow*>(window))
            report->FormActivate();
        ++f.windows;
        const QString name = entry.isEmpty() ? u"janela principal"_s : entry;
        for (QWidget* field : typableFields(*window)) {
            ++f.fields;
            for (const QString& value : hostileValues()) {
                if (!field->isVisible() || !field->isEnabled())
                    break; // an Enter moved the window on (a search that opened a record, ...)
                // Counts every value typed into a field, across all windows.
                ++f.entries;
                enter(field, value);
                collectSqlErrors(h, f, name + u" / "_s + field->objectName(), seen);
            }
        }
        // The round trip runs once per hostile value, each time on record 1, and only if the
        // window can move to it.
        for (const QString& value : hostileValues()) {
            if (auto* holders = qobject_cast<HolderWindow*>(window)) {
                if (holders->moveToId(1))
                    saveRoundTrip(
                        h, f, name, *holders, 1, value,
                        [&] {
                            return std::unique_ptr<HolderWindow>(
                                qobject_cast<HolderWindow*>(main.makeWindow(entry)));
                        },
                        seen);
            } else if (auto* registry = qobject_cast<RegistryWindow*>(window)) {
                if (registry->moveToId(1))
                    saveRoundTrip(
                        h, f, name, *registry, 1, value,
                        [&] {
                            return std::unique_ptr<RegistryWindow>(
                                qobject_cast<RegistryWindow*>(main.makeWindow(entry)));
                        },
                        seen);
            }
        }
        // The made dialog is closed before owned deletes it.
        if (owned)
            owned->close();
    }
    return f;
}

} // namespace zova::reliability
