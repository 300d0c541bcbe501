/*
 * Builds the barcode receipt dialog: a large scan field and a grid, with Enter in the field
 * running scan(). scan() checks the code's length and form, looks up the installment with
 * findScannedInstallment, shows the row found and passes it to the receive hook. Every path that
 * ends a scan, failed or not, calls ready(), which empties the field and takes the keyboard back
 * for the next read. The dialog is centred across its screen, near the top, on its first show
 * only.
 */
#include "receipts/barcode_window.h"

#include "core/barcode.h"
#include "receipts/barcode_lookup.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/title_band.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTitle = u"RECEBIMENTO VIA LEITOR DE CÓDIGO DE BARRAS"_s;

// Reads the first row only; any further rows of the result appear in the grid but are not passed
// to the hook.
Installment installmentOf(const ResultSet& rs)
{
    Installment i;
    i.holderId = rs.integer(0, u"id");
    i.titular = rs.text(0, u"titular");
    i.parcela = static_cast<int>(rs.integer(0, u"parcela_boleto"));
    i.valor = rs.money(0, u"valor_parcela_boleto");
    i.vencimento = rs.date(0, u"vencimento_parcela_boleto");
    i.status = rs.text(0, u"status_parcela_boleto");
    return i;
}
} // namespace

BarcodeWindow::BarcodeWindow(Session& session, BarcodeWindowHooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_hooks(std::move(hooks))
{
    setWindowTitle(session.caption(kTitle));
    auto* group = new QGroupBox(u"CONSULTA"_s, this);
    m_scan = upperEdit(20, group);
    m_scan->setMinimumWidth(260);
    QFont big = m_scan->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_scan->setFont(big);
    m_scan->setPlaceholderText(u"CÓDIGO DE BARRAS DA PARCELA"_s);
    m_sair = makeButton(u"&SAIR"_s, group);
    auto* g = new QHBoxLayout(group);
    g->addWidget(m_scan, 1);
    g->addWidget(m_sair);

    m_model = new ResultTableModel(
        { { u"id"_s, u"Cód."_s, CellFormat::integer(), {}, 70 }, { u"titular"_s, u"Titular"_s, {}, {}, 330 },
            { u"parcela_boleto"_s, u"Parcela"_s, CellFormat::integer(4), {}, 70 },
            { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency(MoneyFormat::Plain) } },
        this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    // The grid never takes focus, so characters typed by the reader always land in the scan field.
    m_grid->setFocusPolicy(Qt::NoFocus);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(6);
    body->addWidget(group);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(kTitle, this));
    layout->addLayout(body, 1);
    resize(640, 260);

    EnterAsTab* enter = EnterAsTab::install(this);
    enter->setEnterAction(m_scan, [this] {
        scan();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    connect(m_sair, &QPushButton::clicked, this, &BarcodeWindow::reject);
    m_scan->setFocus();
}

void BarcodeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placing only once keeps a dialog the operator has moved where it is when it is shown again.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // For an available area starting at x=0 that is 1920 wide and a 640-wide frame, the window
        // goes to x=640, 30 pixels below the area's top.
        move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + 30);
    }
    m_scan->setFocus();
}

void BarcodeWindow::ready()
{
    m_scan->clear();
    // Back from the receive window the reader types at once: this window takes the keyboard again
    // even where the desktop does not hand it back.
    activateWindow();
    m_scan->setFocus();
}

void BarcodeWindow::scan()
{
    const QString code = m_scan->text().trimmed();
    if (code.isEmpty())
        return;
    // The grid is emptied before any check, so a failed scan never leaves the previous holder's
    // row on show.
    m_model->clear();
    if (code.size() != 10) {
        // A partial read left in the field would take every later scan with it: say so and
        // start the next one on an empty field.
        m_session.dialogs().warning(u"Atenção"_s,
            u"Código de barras incompleto: \""_s + code + u"\" ("_s + QString::number(code.size())
                + u" caracteres).\rO código da parcela tem dez algarismos. Leia a parcela novamente.\r\r"_s);
        ready();
        return;
    }
    // Ten characters that parseInstallmentBarcode rejects get an error box, not the
    // incomplete-code warning.
    if (!parseInstallmentBarcode(code)) {
        m_session.dialogs().error(u"Erro"_s,
            u"Código de barras inválido: \""_s + code
                + u"\".\rO código da parcela tem dez algarismos (0 a 9). Leia a parcela novamente.\r\r"_s);
        ready();
        return;
    }
    ResultSet found;
    try {
        // A database failure shows its message and ends the scan like any other failure.
        found = findScannedInstallment(m_session.db(), code);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        ready();
        return;
    }
    if (found.isEmpty()) {
        m_session.dialogs().warning(u"Parcela Inexistente"_s,
            u"Nada encontrado. Possíveis razões: \r- Parcela já paga\r- Titular inativo\r- Erro de código de barras\r\r"_s);
        ready();
        return;
    }
    const Installment installment = installmentOf(found);
    m_model->setResult(std::move(found));
    // A missing hook counts as not received; the row then stays in the grid until the next scan,
    // while a received one is cleared.
    const bool received = m_hooks.receive && m_hooks.receive(installment);
    if (received)
        m_model->clear();
    ready();
}

} // namespace zova
