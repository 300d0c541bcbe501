#pragma once

#include "db/connection.h"

#include <QRandomGenerator>
#include <chrono>
#include <thread>

namespace zova {

// The server gave a transaction up for a conflict with another workstation: a deadlock, a lock
// wait that ran out, or a cluster node's certification failure at commit (reported as a
// deadlock). Running the whole transaction again is the answer.
inline bool isConflict(const DbError& e)
{
    return e.code() == 1213 || e.code() == 1205;
}

// What the operator reads when other workstations won every attempt; nothing was written.
inline const QString kBusyMessage = QStringLiteral(
    "Outra estação estava gravando os mesmos dados e a operação não foi concluída; nada foi gravado. "
    "Tente novamente. Detalhe: ");

// Runs one business action's transaction, again when it lost a conflict. Inside a caller's
// transaction it runs once and leaves the retry to the outermost action, which alone can start
// over.
template <class F> auto retryOnConflict(Connection& conn, F&& body) -> decltype(body())
{
    constexpr int kAttempts = 10;
    const bool outermost = !conn.inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            return body();
        } catch (const DbError& e) {
            if (!outermost || !isConflict(e))
                throw;
            if (attempt == kAttempts)
                throw DbError(e.code(), kBusyMessage + e.message());
        }
        // Workstations that met would otherwise start again at the same moment and meet again
        // (on a cluster, over the same new number): each waits a few milliseconds of its own.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(QRandomGenerator::global()->bounded(1, 5 * attempt + 2)));
    }
}

} // namespace zova
