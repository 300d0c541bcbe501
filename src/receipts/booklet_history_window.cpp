/*
 * Lists a holder's closed-booklet installments in a grid and prints them. loadBookletHistory joins
 * clientes with boleto_fechado for one holder; read() puts that into the model and updates the
 * count line and the print button. The list is read in the constructor and again on each later
 * activation that ActivationGuard reports as the window's own. imprimir() reads afresh before
 * building the report.
 */
#include "receipts/booklet_history_window.h"

#include "db/connection.h"
#include "layouts/booklet_history_layout.h"
#include "layouts/report_output.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace zova {

ResultSet loadBookletHistory(Connection& conn, qint64 holderId)
{
    // The id = ? filter on clientes together with id = id_cliente keeps only this holder's
    // boleto_fechado rows; equal due dates are ordered by installment number.
    return conn.query(
        u"select cidade, uf, parcela_boleto, valor_parcela_boleto, vencimento_parcela_boleto, "
        u"pgto_parcela_boleto, "
        u"status_parcela_boleto, f_pagamento from clientes, boleto_fechado where id = id_cliente and id = ? "
        u"order by vencimento_parcela_boleto, parcela_boleto asc"_s,
        { holderId });
}

BookletHistoryWindow::BookletHistoryWindow(
    Session& session, qint64 holderId, const QString& holderName, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_holderId(holderId)
    , m_holderName(holderName)
    , m_activation(session.dialogs())
{
    setObjectName(u"BookletHistoryWindow"_s);
    const QString title = u"HISTÓRICO DE CARNÊS DO TITULAR"_s;
    setWindowTitle(session.caption(title));

    auto* consulta = new QGroupBox(u"CONSULTA"_s, this);
    auto* cg = new QHBoxLayout(consulta);
    cg->addWidget(captionLabel(u"CÓD.:"_s, consulta));
    m_holder
        = new QLabel(QString::number(holderId).rightJustified(4, u'0') + u" - "_s + holderName, consulta);
    cg->addWidget(m_holder, 1);
    m_imprimir = makeButton(u"&IMPRIMIR"_s, consulta);
    m_imprimir->setToolTip(u"IMPRIMIR CARNÊ DO TITULAR SELECIONADO"_s);
    auto* sair = makeButton(u"&SAIR"_s, consulta);
    cg->addWidget(m_imprimir);
    cg->addWidget(sair);

    m_model = new ResultTableModel(
        {
            { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(), Qt::AlignCenter, 70 },
            { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(), std::nullopt, 110 },
            { u"vencimento_parcela_boleto"_s, u"Vencimento"_s, CellFormat::date(), Qt::AlignCenter, 100 },
            { u"pgto_parcela_boleto"_s, u"Pagamento"_s, CellFormat::date(), Qt::AlignCenter, 100 },
            { u"status_parcela_boleto"_s, u"Status"_s, CellFormat::text(), std::nullopt, 80 },
            { .field = u"f_pagamento"_s,
                .title = u"Moeda"_s,
                .width = 130,
                .sample = u"C. CRÉDITO"_s,
                .stretch = true },
        },
        this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    m_count = captionLabel(u"Foram encontrados 0 registros"_s, this);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(6);
    body->addWidget(consulta);
    body->addWidget(m_count);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(title, this));
    layout->addLayout(body, 1);
    keepAtLeast(*this, QSize(720, 480));

    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    connect(m_imprimir, &QPushButton::clicked, this, &BookletHistoryWindow::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The first read reports failures; m_justRead then stops the activation that follows opening
    // from reading a second time.
    Consulta();
    m_justRead = true;
}

BookletHistoryWindow::~BookletHistoryWindow() = default;

bool BookletHistoryWindow::event(QEvent* event)
{
    // Not when a box hands the activation back: a failing read would show its box for ever.
    if (m_activation.isOwnActivation(event) && !std::exchange(m_justRead, false))
        read(!m_activation.failureTold());
    return QDialog::event(event);
}

void BookletHistoryWindow::read(bool tellFailure)
{
    try {
        m_model->setResult(loadBookletHistory(m_session.db(), m_holderId));
    } catch (const DbError& e) {
        if (tellFailure)
            m_session.dialogs().error(u"Erro"_s, e.message());
        // On failure the grid is emptied, so the count reads 0 and the print button is disabled.
        m_model->clear();
    }
    const int rows = m_model->rowCount();
    m_count->setText(u"Foram encontrados "_s + QString::number(rows) + u" registros"_s);
    m_imprimir->setEnabled(rows > 0);
}

void BookletHistoryWindow::imprimir()
{
    // Reading again first makes the report match the database at that moment; an empty list,
    // including one left by a read failure, prints nothing.
    Consulta();
    if (m_model->isEmpty())
        return;
    const ReportDocument document = bookletHistoryReport(m_model->result(), u"HISTÓRICO DE CARNÊS"_s,
        m_holderName, m_holderId, windowTitle(), m_session.clock().now());
    // The document goes to the output given to setOutput or, by default, to the preview.
    m_output.get(m_session.dialogs()).present(document, this);
}

} // namespace zova
