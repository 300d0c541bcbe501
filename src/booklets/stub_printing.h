#pragma once

#include "db/result_set.h"
#include "layouts/stub_layout.h"

#include <QList>
#include <QString>

class QWidget;

namespace zova {

class Connection;
class ReportOutput;
class Session;

// Stub rows for the layout: the holder's current booklet in installment order; chosen
// installments of it or of the pending booklets, in installment order; the enrolment fees.
ResultSet bookletStubRows(Connection& db, qint64 holderId);
ResultSet selectedStubRows(Connection& db, qint64 holderId, const QList<qint64>& numbers);
ResultSet pendingStubRows(Connection& db, qint64 holderId, const QList<qint64>& numbers);
ResultSet enrolmentFeeStubRows(Connection& db, qint64 holderId);

// Trade name, subtitle and PIX receiver from Path.ini.
StubOptions stubOptions(const Session& session, StubKind kind, const QString& parcelaFormat);

// Where a print goes and over which window.
struct StubPrinter {
    Session& session;
    ReportOutput& output;
    QWidget* parent = nullptr;
};

// The stub prints. Each tells the operator why nothing was printed (no installment, nothing
// chosen, no fee, the confirmation declined, no artwork, a database error) and then gives false.
bool printBooklet(const StubPrinter& to, qint64 holderId, const QString& holderName);
bool printSelectedInstallments(
    const StubPrinter& to, qint64 holderId, const QString& holderName, const QList<qint64>& numbers);
bool printSelectedPendingInstallments(
    const StubPrinter& to, qint64 holderId, const QString& holderName, const QList<qint64>& numbers);
bool printEnrolmentFeeReceipt(const StubPrinter& to, qint64 holderId, const QString& holderName);
// Four stubs of artes/carne.bmp under programFolder, for filling by hand.
bool printBlankStubs(const StubPrinter& to, const QString& programFolder);

} // namespace zova
