#pragma once

#include "core/money.h"
#include "db/result_set.h"
#include "layouts/report_output.h"
#include "ui/window_keys.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
class Session;

// One row of the pending list, as other windows receive or print it.
struct PendingBookletRow {
    qint64 holderId = 0;
    QString titular;
    std::optional<qint64> idBoleto; // NULL in some old rows
    qint64 parcela = 0;
    Money valor;
    QDate vencimento;
    QString status;
};

// What the window hands to other areas. A button whose hook is empty stays disabled.
struct PendingBookletsHooks {
    // "&RECEBER (F2)": receives the current row in a window over `window`; the list is read
    // again afterwards.
    std::function<void(const PendingBookletRow&, QWidget* window)> receive;
    // "IMPRIMIR &PARCELA": prints the stubs of the selected rows.
    std::function<void(const std::vector<PendingBookletRow>&)> printStubs;
};

// The selected holder's pending booklets: the list with its count, deletion of one pending
// installment, the printed list, and the hand-off to receiving and stub printing.
class PendingBookletsWindow : public QDialog {
    Q_OBJECT

public:
    PendingBookletsWindow(Session& session, qint64 holderId, const QString& holderName,
        PendingBookletsHooks hooks = {}, QWidget* parent = nullptr);
    ~PendingBookletsWindow() override;

    // Reads the list again: grid, count line, buttons.
    void Consulta() { read(true); }
    void receber();
    void excluir();
    void imprimirRelatorio();
    void imprimirParcela();

    // Where the printed list goes (not owned); by default the preview.
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QLabel* countLabel() const { return m_count; }
    QLabel* holderLabel() const { return m_holder; }
    QPushButton* button(const QString& text) const;

protected:
    bool event(QEvent* event) override;

private:
    // Fills the grid; a failure is shown only when `tellFailure`.
    void read(bool tellFailure);

    PendingBookletRow rowAt(int row) const;
    int currentRow() const;

    Session& m_session;
    qint64 m_holderId;
    QString m_holderName;
    PendingBookletsHooks m_hooks;
    ResultTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_holder = nullptr;
    QLabel* m_count = nullptr;
    std::vector<QPushButton*> m_buttons;
    WindowReportOutput m_output;
    ActivationGuard m_activation;
    bool m_justRead = false; // read on opening: the first activation reads nothing again
};

} // namespace zova
