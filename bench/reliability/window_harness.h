#pragma once

#include "core/clock.h"
#include "core/path_ini.h"
#include "db/connection.h"
#include "ui/dialogs.h"
#include "ui/session.h"

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>

namespace zova::reliability {

// Message boxes recorded instead of shown; questions answered yes, so saves go through.
class RecordedDialogs final : public Dialogs {
public:
    void message(Icon, const QString& caption, const QString& text) override
    {
        texts << caption + u": " + text;
    }
    bool question(const QString&, const QString&) override { return true; }
    QStringList texts;
};

// Windows opened from another window are shown briefly and closed, never run modally.
class PassingOpener final : public WindowOpener {
public:
    int exec(QDialog& window) override
    {
        window.show();
        window.close();
        return QDialog::Rejected;
    }
};

// An administrator's session over the harness's database with the day fixed.
struct HarnessSession {
    HarnessSession(const ConnectionParams& params, const QDate& today);
    Connection conn;
    QTemporaryDir dir;
    PathIni ini;
    FixedClock clock;
    RecordedDialogs dialogs;
    PassingOpener opener;
    Session session;
};

// A box text that is the server's or client library's raw complaint rather than the program's own
// message: what an operator should never be shown for typed text.
bool isRawSqlError(const QString& text);

struct HostileFigures {
    int windows = 0;
    int fields = 0;
    int entries = 0; // field × value
    int sqlErrors = 0;
    int saves = 0; // round trips through a save and a reload
    int storedDifferently = 0;
    QStringList findings;
};

// Every text field of every registered window fed the hostile values; the holder and registry
// windows also save them and read them back.
HostileFigures feedHostileInput(HarnessSession& h);

// The hostile values.
const QStringList& hostileValues();

} // namespace zova::reliability
