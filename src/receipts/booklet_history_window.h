#pragma once

#include "db/result_set.h"
#include "layouts/report_output.h"
#include "ui/window_keys.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace zova {

class Connection;
class ResultTableModel;
class Session;

// The paid installments of a holder's closed booklets, with the holder's city and state, oldest
// due date first: those closed by settlement and the pending ones received later.
ResultSet loadBookletHistory(Connection& conn, qint64 holderId);

// The selected holder's closed booklets, read again each time the window becomes active, and
// their print.
class BookletHistoryWindow : public QDialog {
    Q_OBJECT

public:
    BookletHistoryWindow(
        Session& session, qint64 holderId, const QString& holderName, QWidget* parent = nullptr);
    ~BookletHistoryWindow() override;

    // Reads the list again: grid, count line, "&IMPRIMIR".
    void Consulta() { read(true); }
    void imprimir();

    // Where the print goes (not owned); by default the preview.
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QLabel* holderLabel() const { return m_holder; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* imprimirButton() const { return m_imprimir; }

protected:
    bool event(QEvent* event) override;

private:
    // Fills the grid; a failure is shown only when `tellFailure`.
    void read(bool tellFailure);

    Session& m_session;
    qint64 m_holderId;
    QString m_holderName;
    ResultTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_holder = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_imprimir = nullptr;
    WindowReportOutput m_output;
    ActivationGuard m_activation;
    bool m_justRead = false; // read on opening: the first activation reads nothing again
};

} // namespace zova
