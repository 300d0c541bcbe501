#pragma once

#include "core/clock.h"
#include "core/path_ini.h"
#include "db/connection.h"
#include "ui/dialogs.h"
#include "ui/session.h"

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <random>

namespace zova::reliability {

// The business actions a workstation mixes.
enum class Action {
    RegisterHolder,
    Dependent,
    Note,
    Generate,
    Receive,
    ReceiveWithCarry,
    Reverse,
    Settle,
    PendingReceipt,
    EnrolmentFee,
    Count
};
const char* actionName(Action a);

struct WorkTally {
    qint64 done = 0; // actions that wrote what they set out to write
    qint64 refused = 0; // refused by the program's own rules (already paid, has a booklet, ...)
    qint64 conflicts = 0; // deadlocks and lock waits retried
    qint64 errors = 0; // anything else: printed, never expected unless links are cut
    qint64 unknown = 0; // of the errors: a COMMIT lost with the link that could not be read back
    qint64 perAction[static_cast<int>(Action::Count)] = {};
};

struct WorkOptions {
    quint64 seed = 1;
    qint64 operations = 1000; // <= 0: until killed
    QDate today;
    QList<Action> actions; // empty: all
    int hotHolders = 30; // most actions fall on the first holders, shared by every workstation
    std::FILE* trace = nullptr; // when set: "begin <action>" and "end" lines, flushed at once
    // When set: per action what the workstation was told ("done", "refused", "failed" or
    // "unknown"), the action and its witness ("-" for an action that leaves none), flushed at once.
    std::FILE* journal = nullptr;
};

// Message boxes are never expected from operations; counted and printed when they come.
class CountingDialogs final : public Dialogs {
public:
    void message(Icon icon, const QString& caption, const QString& text) override;
    bool question(const QString&, const QString&) override { return false; }
    int shown = 0;
};

// One workstation: runs the mix through the program's own operations on an open connection.
class Workstation {
public:
    Workstation(Connection& conn, WorkOptions options);
    WorkTally run();

private:
    // The witness of the current action: written by it into a text column the checks' triggers
    // copy (after a "#"), so what it left stays visible after later actions change the rows.
    QString mark(const QString& text);
    Action pickAction();
    qint64 pickHolder(std::mt19937_64& rng);
    // One attempt; false when the program refused it.
    bool attempt(Action a, std::mt19937_64& rng);
    bool registerHolder(std::mt19937_64& rng);
    bool addDependent(qint64 holder, std::mt19937_64& rng);
    bool addNote(qint64 holder, std::mt19937_64& rng);
    bool generate(qint64 holder);
    bool receive(qint64 holder, bool carry, std::mt19937_64& rng);
    bool reverse(qint64 holder, std::mt19937_64& rng);
    bool settle(qint64 holder);
    bool receivePending(qint64 holder, std::mt19937_64& rng);
    bool enrolmentFee(qint64 holder, std::mt19937_64& rng);

    Connection& m_conn;
    WorkOptions m_options;
    FixedClock m_clock;
    PathIni m_ini;
    CountingDialogs m_dialogs;
    ModalWindowOpener m_opener;
    Session m_session;
    std::mt19937_64 m_rng;
    QStringList m_sellers;
    QStringList m_collectors;
    QString m_witness; // of the current action
    bool m_marked = false; // whether the current action wrote its witness
};

// A valid, masked CPF drawn from rng.
QString randomCpf(std::mt19937_64& rng);

// Whether an error is a conflict between workstations that the action should simply run again.
bool isConflict(const QString& message);

} // namespace zova::reliability
