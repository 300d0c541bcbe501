#pragma once

#include "receipts/receipt_operations.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

struct BarcodeWindowHooks {
    // Brings the scanned holder and installment into the main window and receives it there;
    // true when it was received.
    std::function<bool(const Installment&)> receive;
};

// Receipts by barcode reader: the reader types a stub's ten digits and Enter; the installment
// found is received, and the scan field is ready for the next stub. Stays open between scans.
class BarcodeWindow : public QDialog {
    Q_OBJECT

public:
    BarcodeWindow(Session& session, BarcodeWindowHooks hooks, QWidget* parent = nullptr);

    QLineEdit* scanField() const { return m_scan; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }

    // Enter in the scan field.
    void scan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ready();

    Session& m_session;
    BarcodeWindowHooks m_hooks;
    QLineEdit* m_scan = nullptr;
    QPushButton* m_sair = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    bool m_placed = false;
};

} // namespace zova
