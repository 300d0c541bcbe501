/*
 * Drives one simulated counter workstation. run() repeatedly draws a weighted action and runs it,
 * retrying with the same seeded choices while the failure reads as a conflict between
 * workstations, and tallies done, refused, conflict, error and unknown outcomes. Most actions fall
 * on a small set of low holder ids, so concurrent workstations contend for the same rows. A
 * per-action witness string, written into a row by mark and echoed in the journal, links what the
 * workstation was told to what the database kept.
 */
#include "workstation.h"

#include "booklets/generation.h"
#include "booklets/settlement.h"
#include "holders/dependent_operations.h"
#include "holders/history_notes.h"
#include "holders/holder_operations.h"
#include "receipts/enrolment_fee.h"
#include "receipts/pending_receipt.h"
#include "receipts/receipt_operations.h"

#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zova::reliability {

namespace {

// A conflict is retried up to 19 times. The 20th conflicting attempt is counted as an error.
constexpr int kConflictAttempts = 20;

int uniform(std::mt19937_64& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The weight of each action in the mix: the counter's day is mostly receipts.
int weight(Action a)
{
    // With every action enabled the weights total 96, so a receipt is drawn 20 times in 96.
    switch (a) {
    case Action::RegisterHolder:
        return 4;
    case Action::Dependent:
    case Action::Note:
        return 7;
    case Action::Generate:
        return 10;
    case Action::Receive:
        return 20;
    case Action::ReceiveWithCarry:
        return 12;
    case Action::Reverse:
        return 8;
    case Action::Settle:
        return 8;
    case Action::PendingReceipt:
        return 14;
    case Action::EnrolmentFee:
        return 6;
    // Count is a size marker, not an action, so it weighs nothing.
    case Action::Count:
        break;
    }
    return 0;
}

} // namespace

// The names follow Action's declaration order, so a new action needs its name at the same
// position.
const char* actionName(Action a)
{
    static const char* names[] = { "register", "dependent", "note", "generate", "receive", "carry", "reverse",
        "settle", "pending", "fee" };
    return names[static_cast<int>(a)];
}

// run() adds this count to the errors, since operations are not expected to raise boxes.
void CountingDialogs::message(Icon, const QString& caption, const QString& text)
{
    ++shown;
    std::fprintf(stderr, "message [%s] %s\n", qPrintable(caption), qPrintable(text));
}

// Two check digits are added to nine random ones. The first uses weights 10 down to 2, the second
// 11 down to 2 over the ten digits before it. A remainder below 2 gives 0, otherwise 11 minus the
// remainder: a sum of 100 gives remainder 1 and digit 0, and a sum of 101 gives remainder 2 and
// digit 9.
QString randomCpf(std::mt19937_64& rng)
{
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = uniform(rng, 0, 9);
    for (int k = 9; k < 11; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i)
            sum += d[i] * (k + 1 - i);
        const int r = sum % 11;
        d[k] = r < 2 ? 0 : 11 - r;
    }
    QString s;
    for (int i = 0; i < 11; ++i) {
        // This produces the mask 000.000.000-00.
        if (i == 3 || i == 6)
            s += u'.';
        if (i == 9)
            s += u'-';
        s += QChar(u'0' + d[i]);
    }
    return s;
}

// Matches server deadlock and lock-wait texts, the program's own wait message, cluster (WSREP)
// errors and the server's advice to restart the transaction.
bool isConflict(const QString& message)
{
    return message.contains(u"Deadlock found"_s) || message.contains(u"Lock wait timeout"_s)
        || message.contains(u"aguardando outra estação"_s) || message.contains(u"WSREP"_s)
        || message.contains(u"try restarting transaction"_s);
}

// m_clock reads m_options.today, so m_options must stay declared before m_clock. The generator is
// seeded from the options, so a seed replays the same mix.
Workstation::Workstation(Connection& conn, WorkOptions options)
    : m_conn(conn)
    , m_options(std::move(options))
    , m_clock(QDateTime(m_options.today, QTime(12, 0)))
    , m_ini(u"/nonexistent/Path.ini"_s)
    , m_session(conn, m_ini, m_clock, m_dialogs, m_opener)
    , m_rng(m_options.seed)
{
    m_session.setOperatorLabel(u"ESTAÇÃO "_s + QString::number(m_options.seed));
    if (m_options.actions.isEmpty()) {
        for (int a = 0; a < static_cast<int>(Action::Count); ++a)
            m_options.actions << static_cast<Action>(a);
    }
    m_sellers = sellerNames(conn);
    m_collectors = collectorNames(conn);
    // Blank collector names are dropped so registerHolder draws only named ones.
    m_collectors.removeAll(QString());
}

Action Workstation::pickAction()
{
    // pickAction draws r over the summed weights and walks the list subtracting each weight until
    // r falls to 0 or below. With {Receive, Settle} the total is 28: r from 1 to 20 picks Receive,
    // and r from 21 to 28 picks Settle.
    int total = 0;
    for (Action a : std::as_const(m_options.actions))
        total += weight(a);
    int r = uniform(m_rng, 1, total);
    for (Action a : std::as_const(m_options.actions)) {
        r -= weight(a);
        if (r <= 0)
            return a;
    }
    return m_options.actions.front();
}

qint64 Workstation::pickHolder(std::mt19937_64& rng)
{
    // pickHolder chooses from the first hotHolders ids 8 times in 10, and otherwise from any id up
    // to the current maximum. It assumes ids run from 1 upwards.
    const qint64 last = m_conn.query(u"select max(id) from clientes"_s).integer(0, 0);
    const qint64 hot = std::min<qint64>(last, m_options.hotHolders);
    if (uniform(rng, 1, 10) <= 8)
        return uniform(rng, 1, static_cast<int>(hot));
    return uniform(rng, 1, static_cast<int>(last));
}

WorkTally Workstation::run()
{
    WorkTally tally;
    // With operations at 0 or below, the loop runs until the process is killed.
    for (qint64 n = 0; m_options.operations <= 0 || n < m_options.operations; ++n) {
        const Action action = pickAction();
        // The seed is drawn once per action, so every retry replays the same choices. m_rng itself
        // keeps advancing for later actions and for the backoff.
        const quint64 seed = m_rng();
        // The witness is unique within a run, e.g. "E3A17" for seed 3 and action 17.
        m_witness = u"E%1A%2"_s.arg(m_options.seed).arg(n);
        if (m_options.trace) {
            std::fprintf(m_options.trace, "begin %s\n", actionName(action));
            std::fflush(m_options.trace);
        }
        const char* told = "failed";
        // An error that raised the connection's count of unknown commits is reported as "unknown"
        // rather than "failed".
        const quint64 unknownBefore = m_conn.lostCommits().unknown;
        for (int attemptNo = 1;; ++attemptNo) {
            // The same choices again on a retry: the action is repeated, not replaced.
            std::mt19937_64 rng(seed);
            // The flag is reset on each attempt, so the journal reflects only the attempt that
            // ended the loop.
            m_marked = false;
            try {
                if (attempt(action, rng)) {
                    ++tally.done;
                    ++tally.perAction[static_cast<int>(action)];
                    told = "done";
                } else {
                    ++tally.refused;
                    told = "refused";
                }
                break;
            } catch (const std::exception& e) {
                const QString what = QString::fromUtf8(e.what());
                if (isConflict(what) && attemptNo < kConflictAttempts) {
                    ++tally.conflicts;
                    std::fprintf(stderr, "conflict in %s: %s\n", actionName(action), e.what());
                    // The backoff is 1 to 20×attempt milliseconds, so the third attempt waits up
                    // to 60. It draws from m_rng rather than the replay generator, so sleeping
                    // never shifts the action's choices.
                    QThread::msleep(static_cast<unsigned long>(uniform(m_rng, 1, 20 * attemptNo)));
                    continue;
                }
                ++tally.errors;
                if (m_conn.lostCommits().unknown != unknownBefore) {
                    ++tally.unknown;
                    told = "unknown";
                }
                std::fprintf(stderr, "error in %s: %s\n", actionName(action), e.what());
                break;
            }
        }
        if (m_options.journal) {
            std::fprintf(m_options.journal, "%s %s %s\n", told, actionName(action),
                m_marked ? qPrintable(m_witness) : "-");
            std::fflush(m_options.journal);
        }
        if (m_options.trace) {
            std::fprintf(m_options.trace, "end\n");
            std::fflush(m_options.trace);
        }
    }
    tally.errors += m_dialogs.shown;
    return tally;
}

QString Workstation::mark(const QString& text)
{
    m_marked = true;
    return text + u" #"_s + m_witness;
}

bool Workstation::attempt(Action a, std::mt19937_64& rng)
{
    if (a == Action::RegisterHolder)
        return registerHolder(rng);
    // The holder is drawn first from the replay generator, so a retry lands on the same holder as
    // long as the maximum id is unchanged.
    const qint64 holder = pickHolder(rng);
    switch (a) {
    case Action::Dependent:
        return addDependent(holder, rng);
    case Action::Note:
        return addNote(holder, rng);
    case Action::Generate:
        return generate(holder);
    case Action::Receive:
        return receive(holder, false, rng);
    case Action::ReceiveWithCarry:
        return receive(holder, true, rng);
    case Action::Reverse:
        return reverse(holder, rng);
    case Action::Settle:
        return settle(holder);
    case Action::PendingReceipt:
        return receivePending(holder, rng);
    case Action::EnrolmentFee:
        return enrolmentFee(holder, rng);
    case Action::RegisterHolder:
    case Action::Count:
        break;
    }
    return false;
}

} // namespace zova::reliability
