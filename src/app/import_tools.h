#pragma once

#include <functional>

namespace zova {

class Connection;

// One-off copies from the tables another system left in the same database. Each runs one query
// and one statement per row, all in one transaction: a failure leaves nothing half copied.
// progress(row, total) is called after each row. Raise DbError.
using ImportProgress = std::function<void(int row, int total)>;

// Addresses from `endereco` into the holders of the same id.
void importarEndereco(Connection& db, const ImportProgress& progress);
// The holder of each account of `ContasReceber` into its installments of `ParcelaReceber`.
void copiarId(Connection& db, const ImportProgress& progress);
// Numbers the cancelled installments of `ParcelaReceber` 1, 2, 3 ... by due date and holder,
// into id_boleto and parcela_boleto; each row is found by the table's primary key.
void gerarPendentes(Connection& db, const ImportProgress& progress);

} // namespace zova
