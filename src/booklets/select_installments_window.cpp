/*
 * A dialog showing the booklet rows the caller passes in; it runs no query of its own. Rows are
 * colored by installmentColor from their status, their due date and today's date. Several rows can
 * be selected. "&IMPRIMIR" runs `Consulta`, which collects the selected installment numbers in
 * ascending order and passes them to printSelectedInstallments together with the chosen output.
 * The dialog stays open afterwards, so more prints can follow.
 */
#include "booklets/select_installments_window.h"

#include "booklets/booklet_summary.h"
#include "booklets/stub_printing.h"
#include "layouts/report_output.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {

SelectInstallmentsWindow::SelectInstallmentsWindow(
    Session& session, qint64 holderId, const QString& holderName, ResultSet installments, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_holderId(holderId)
    , m_holderName(holderName)
{
    setWindowTitle(session.caption(u"SELECIONAR PARCELAS"_s));

    m_model = new ResultTableModel(
        {
            { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(2), std::nullopt, 70 },
            { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(), std::nullopt, 100 },
            { u"vencimento_parcela_boleto"_s, u"Vencim."_s, CellFormat::date(), std::nullopt, 100 },
            { u"pgto_parcela_boleto"_s, u"Pagamento"_s, CellFormat::date(), std::nullopt, 100 },
            { u"status_parcela_boleto"_s, u"Status"_s, CellFormat::text(), std::nullopt, 100 },
        },
        this);
    // Today's date is taken once, so the colors keep that date for as long as the window is open.
    const QDate today = session.clock().today();
    m_model->setRowForeground([today](const ResultSet& rs, int row) {
        return installmentColor(
            rs.text(row, u"status_parcela_boleto"), rs.date(row, u"vencimento_parcela_boleto"), today);
    });
    // The model takes the passed result over by move.
    m_model->setResult(std::move(installments));
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* group = new QGroupBox(u"PARCELAS"_s, this);
    m_holder = new QLabel(holderName, group);
    m_holder->setObjectName(u"holderName"_s);
    m_imprimir = makeButton(u"&IMPRIMIR"_s, group);
    m_sair = makeButton(u"&SAIR"_s, group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(u"TITULAR"_s, group));
    row->addWidget(m_holder, 1);
    row->addWidget(m_imprimir);
    row->addWidget(m_sair);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->addWidget(group);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(u"SELECIONAR PARCELAS"_s, this));
    layout->addLayout(body, 1);
    resize(620, 460);

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    // "&IMPRIMIR" is connected to `Consulta`, which prints; it does not read anything again.
    connect(m_imprimir, &QPushButton::clicked, this, &SelectInstallmentsWindow::Consulta);
    connect(m_sair, &QPushButton::clicked, this, &SelectInstallmentsWindow::reject);
    m_grid->setFocus();
}

SelectInstallmentsWindow::~SelectInstallmentsWindow() = default;

// Numbers are read from the model rows behind the selection. Two rows sharing a number both appear
// in the result.
QList<qint64> SelectInstallmentsWindow::selectedNumbers() const
{
    QList<qint64> numbers;
    const ResultSet& rows = m_model->result();
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        numbers << rows.integer(index.row(), u"parcela_boleto");
    // Sorted by number, not by click order: selecting 7, 2 and 5 gives 2, 5, 7.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void SelectInstallmentsWindow::Consulta()
{
    const QList<qint64> numbers = selectedNumbers();
    // Without a selection, the dialog warns and prints nothing.
    if (numbers.isEmpty()) {
        m_session.dialogs().warning(u"Atenção"_s, u"Clique em cima da(s) parcela(s) para selecionar."_s);
        return;
    }
    if (m_model->isEmpty()) {
        m_session.dialogs().warning(u"Atenção"_s, u"Não existem parcelas para impressão."_s);
        return;
    }
    m_holder->setText(m_holderName);
    // The output is resolved through the session's dialogs at each print, and this window is
    // passed as the parent of what printing shows.
    printSelectedInstallments(
        { m_session, m_output.get(m_session.dialogs()), this }, m_holderId, m_holderName, numbers);
}

} // namespace zova
