#pragma once

#include "db/connection.h"

#include <QString>

namespace zova {

// The open installment of an active holder that a scanned stub stands for, with the columns
// the barcode window's grid shows (id, titular, parcela_boleto, valor_parcela_boleto ...).
// The stub's code is looked up as stored on the installment first, so a stub printed before a
// renumbering still reaches the installment printed on it; only a code no installment of the
// holder stores is read as holder and installment number. Empty: nothing to receive (paid,
// inactive holder, wrong code). A code that is not ten digits finds nothing.
ResultSet findScannedInstallment(Connection& conn, const QString& code);

} // namespace zova
