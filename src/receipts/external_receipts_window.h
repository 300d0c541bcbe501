#pragma once

#include "db/result_set.h"
#include "layouts/report_output.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zova {

class DateEdit;
class ResultTableModel;
class Session;

// "RECEBIMENTOS EXTERNOS": enters a collector's settling-up (gross, commission, expenses,
// tickets, net), lists the receipts of a period by collector and city with their totals,
// deletes one and prints the listing.
class ExternalReceiptsWindow : public QDialog {
    Q_OBJECT

public:
    explicit ExternalReceiptsWindow(Session& session, QWidget* parent = nullptr);
    ~ExternalReceiptsWindow() override;

    // Period of the current month, lists reloaded, listing read again.
    void Inicializa();
    // The listing for the query filters; false when a date is impossible or the query failed.
    bool Carrega();
    // "&GRAVAR": checks, asks, stores; true when a receipt was stored.
    bool gravar();
    // "&EXCLUIR": the current row of the listing, after confirmation; true when deleted.
    bool excluir();
    // "I&MPRIMIR": the listing as it stands, with its totals and filters.
    void imprimir();
    // "&LIMPAR".
    void LimparCampos();

    // Where printed documents go (not owned); by default the preview.
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QComboBox* collectorList() const { return m_cobrador; }
    QComboBox* cityList() const { return m_cidade; }
    QLineEdit* grossField() const { return m_bruto; }
    QLineEdit* commissionField() const { return m_comissao; }
    QLineEdit* expensesField() const { return m_despesas; }
    QLineEdit* descriptionField() const { return m_desc; }
    QLineEdit* ticketsField() const { return m_tickets; }
    QLineEdit* netField() const { return m_liquido; }
    DateEdit* dateField() const { return m_data; }
    DateEdit* fromDate() const { return m_from; }
    DateEdit* toDate() const { return m_to; }
    QComboBox* queryCollectorList() const { return m_qCobrador; }
    QComboBox* queryCityList() const { return m_qCidade; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    // "TOT. BRUTO", "TOT. COMISS.", "TOT. DESP. ", "TOT. TICKETS", "TOT. LÍQUIDO".
    QStringList totalTexts() const;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildEntry();
    QWidget* buildQuery();
    QLayout* buildTotals();
    void connectActions();
    void CarregaLista();
    void CarregaCidade();
    void Calcula();
    void CalculaTotal();
    bool checkRequired();
    ReportOutput& output();

    Session& m_session;
    QComboBox* m_cobrador = nullptr;
    QComboBox* m_cidade = nullptr;
    QLineEdit* m_bruto = nullptr;
    QLineEdit* m_comissao = nullptr;
    QLineEdit* m_despesas = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_tickets = nullptr;
    QLineEdit* m_liquido = nullptr;
    DateEdit* m_data = nullptr;
    DateEdit* m_from = nullptr;
    DateEdit* m_to = nullptr;
    QComboBox* m_qCobrador = nullptr;
    QComboBox* m_qCidade = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancela = nullptr;
    QPushButton* m_gravar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_limpar = nullptr;
    QPushButton* m_sair = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    QLineEdit* m_totals[5] = {};
    WindowReportOutput m_output;
};

} // namespace zova
