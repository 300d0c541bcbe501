#pragma once

#include "db/connection.h"

#include <functional>

namespace zova {

// Called as the work goes on: rows done so far and rows in all.
using RepairProgress = std::function<void(int done, int total)>;

// Installments of active holders without a barcode: NULL, or '' as older versions stored.
int countMissingBarcodes(Connection& conn);

// Gives those installments the barcode of their holder and number, `batch` rows per transaction.
// A failure leaves the batches before it in place and raises DbError. Returns how many were filled.
int fillMissingBarcodes(Connection& conn, const RepairProgress& progress, int batch = 1000);

} // namespace zova
