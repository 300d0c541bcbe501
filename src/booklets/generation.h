#pragma once

#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace zova {

// A due date as generation composes it, kept as numbers so an impossible one can be named.
struct DueDate {
    int day = 0;
    int month = 0;
    int year = 0;
    QDate date() const { return QDate(year, month, day); }
    bool isValid() const { return date().isValid(); }
    QString text() const; // "31/4/2025"
};

// Due dates of `count` installments from month/year: one a month, month 13 wrapping to 1 of the
// next year; a due day of 29 or 30 falls on the 28th in February.
std::vector<DueDate> bookletDueDates(int dueDay, int firstMonth, int firstYear, int count);

// What the "GERAR CARNÊ" group asks for. `base` is the holder's `valorparcela` as the main
// window loaded it.
struct GenerationRequest {
    qint64 holderId = 0;
    Money base;
    int count = 12;
    int firstMonth = 1;
    int firstYear = 2024;
    bool restartNumbering = false; // the "01" box
};

struct GeneratedBooklet {
    qint64 firstNumber = 0;
    int count = 0;
    Money value;
};

// The holder still has installments in its current booklet (paid ones count).
class OpenInstallments : public std::runtime_error {
public:
    OpenInstallments()
        : std::runtime_error("open installments")
    {
    }
};

// A due date that does not exist (a stored due day of 31 in a 30-day month, a month typed as 13).
class InvalidDueDate : public std::runtime_error {
public:
    explicit InvalidDueDate(DueDate due)
        : std::runtime_error("invalid due date")
        , m_due(due)
    {
    }
    const DueDate& due() const { return m_due; }

private:
    DueDate m_due;
};

// The due dates `request` would give the holder, on the holder's stored due day.
std::vector<DueDate> plannedDueDates(Connection& conn, const GenerationRequest& request);

// Installments in the holder's current booklet, paid or not.
qint64 currentInstallmentCount(Connection& conn, qint64 holderId);

// Writes the booklet: N installments "PENDENTE" numbered from `ultimaparcela` + 1 (or from 1 when
// asked or when the holder never settled a booklet), all with the same value, due monthly on
// the holder's due day, with the barcode holder "000000" + number "0000". All or nothing: a
// refusal (OpenInstallments), an impossible date (InvalidDueDate) or a database error (DbError)
// leaves no installment behind.
GeneratedBooklet generateBooklet(Connection& conn, const GenerationRequest& request);

} // namespace zova
