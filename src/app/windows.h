#pragma once

#include <QString>

class QWidget;

namespace zova {

class MainWindow;
struct PendingReceiptRow;

// Connects every window that exists to its menu entry or button, and the exit steps.
void registerWindows(MainWindow& main);

// The registration windows: holders (with dependents and notes), collectors, sellers, plans.
void registerRegistrationWindows(MainWindow& main);

// The enrolment fee: "GERAR ADESÃO" and the fee grid's "Excluir Adesão".
void registerEnrolmentFee(MainWindow& main);

// Receives one pending installment in its window, over `parent` (the pending booklets window),
// and refreshes today's receipts afterwards. True when it was received.
bool openPendingReceipt(MainWindow& main, const PendingReceiptRow& row, QWidget* parent);

// The overdue, paid and up-to-date reports, and batch inactivation.
void registerReportWindows(MainWindow& main);

// The counter: receive, receive by barcode reader, reverse, and the cash report.
void registerReceiptWindows(MainWindow& main);

// Installment maintenance: the installment grid's entries and the repairs of "SUPORTE".
void registerInstallmentMaintenance(MainWindow& main);

// The stub prints: whole booklet (F4), chosen installments, blank stubs.
void registerStubPrints(MainWindow& main);
// The selected holder's enrolment-fee receipt, over `window`.
void printEnrolmentFeeStubs(MainWindow& main, QWidget* window);
// Generation, settlement and discarding of booklets, and the pending-booklets window.
void registerBookletWindows(MainWindow& main);

// Online backup (menu and exit), the backups list and the support tools.
void registerMaintenanceTools(MainWindow& main);

// The login at start-up; false when the operator cancelled (the program ends).
bool showStartupLogin(MainWindow& main, const QString& lastAccess, const QString& hostLabel);

} // namespace zova
