#pragma once

#include "db/result_set.h"

#include <QString>
#include <optional>

class QWidget;

namespace zova {

class Session;

// A listing printed without a window of its own, read off the window's thread: should it take
// more than a moment, a small window says how many rows have come, with "&CANCELAR" (or Esc).
// The rows once the statement has ended; nothing when the operator cancelled (nothing to say) or
// it failed (the server's message shown as "Erro"): a cut listing is never printed.
std::optional<ResultSet> readWaiting(Session& session, QWidget* parent, const QString& sql);

} // namespace zova
