/*
 * Shows one holder's payment figures in a dialog and prints them. The constructor lays out the
 * holder's code, name and seven amount labels, then compute reads HolderFinance and fills the
 * labels. imprimir reads the figures again and copies them, with the installment counts, into the
 * holderFinanceLayout elements before presenting the document.
 */
#include "reports/holder_finance_window.h"

#include "layouts/financial_layouts.h"
#include "layouts/listing_layout.h"
#include "layouts/report_document.h"
#include "layouts/report_output.h"
#include "ui/colours.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QString kTitle = u"FINANCEIRO DO TITULAR SELECIONADO"_s;

// Counts print with at least three digits: 7 becomes "007", while 1234 stays "1234".
QString count(qint64 n)
{
    return QString::number(n).rightJustified(3, u'0');
}

QString amount(Money m)
{
    return m.format(MoneyFormat::Grouped);
}

} // namespace

HolderFinanceWindow::HolderFinanceWindow(
    Session& session, qint64 holderId, const QString& holderName, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_holderId(holderId)
{
    setWindowTitle(session.caption(kTitle));
    QVBoxLayout* body = addTitledBody(*this, kTitle);
    auto* group = new QGroupBox(u"RESUMO FINANCEIRO DO TITULAR"_s, this);
    // The code shows at least five digits: holder 42 appears as "00042".
    m_code = new QLabel(QString::number(holderId).rightJustified(5, u'0'), group);
    m_name = new QLabel(holderName.trimmed(), group);
    setLabelStyle(m_code, kMaroon);
    setLabelStyle(m_name, kMaroon);
    reserveWidth(m_name, { sample::name() });
    auto* holder = new QGridLayout;
    holder->addWidget(captionLabel(u"CÓDIGO"_s, group), 0, 0);
    holder->addWidget(captionLabel(u"TITULAR"_s, group), 0, 1);
    holder->addWidget(m_code, 1, 0);
    holder->addWidget(m_name, 1, 1);
    holder->setColumnStretch(1, 1);

    const char16_t* captions[] = { u"TOTAL PAGO\nCARNÊ ATUAL", u"TOTAL A PAGAR\nCARNÊ ATUAL",
        u"TOTAL PAGO\nCARNÊS FECHADOS", u"TOTAL PAGO\nCARNÊ PENDENTE", u"TOTAL A PAGAR\nCARNÊ PENDENTE",
        u"TOTAL GERAL\nPAGO", u"TOTAL GERAL\n A PAGAR" };
    // Columns: current booklet, closed booklets, pending booklets, grand totals.
    const int column[] = { 0, 0, 1, 2, 2, 3, 3 };
    // Each captions[i] goes to grid column column[i] and caption row row[i]; the closed booklets
    // have only a paid amount, so column 1 has a single entry.
    const int row[] = { 0, 1, 0, 0, 1, 0, 1 };
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(18);
    figures->setVerticalSpacing(4);
    for (int i = 0; i < 7; ++i) {
        auto* caption = captionLabel(QString::fromUtf16(captions[i]), group);
        caption->setAlignment(Qt::AlignHCenter);
        m_amounts[i] = new QLabel(group);
        m_amounts[i]->setFrameShape(QFrame::Panel);
        m_amounts[i]->setFrameShadow(QFrame::Sunken);
        m_amounts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first five labels are the booklet figures in navy, and the last two are the grand
        // totals in red.
        setLabelStyle(m_amounts[i], i < 5 ? kNavy : kRed, 11);
        reserveWidth(m_amounts[i], { u"R$00.000,00"_s });
        // Each caption row takes two grid rows, caption above amount: the pending due (i = 4) sits
        // in column 2, rows 2 and 3.
        figures->addWidget(caption, row[i] * 2, column[i]);
        figures->addWidget(m_amounts[i], row[i] * 2 + 1, column[i]);
    }
    auto* inside = new QVBoxLayout(group);
    inside->addLayout(holder);
    inside->addSpacing(8);
    inside->addLayout(figures);
    body->addWidget(group);

    m_imprimir = makeButton(u"&IMPRIMIR"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_imprimir);
    buttons->addWidget(m_sair);
    body->addLayout(buttons);
    EnterAsTab::install(this);
    bindEscape(this, [this] { reject(); });
    connect(m_imprimir, &QPushButton::clicked, this, &HolderFinanceWindow::imprimir);
    connect(m_sair, &QPushButton::clicked, this, &HolderFinanceWindow::reject);
    // Filled at once; when the query fails the amounts stay blank and the dialog still opens.
    compute();
}

HolderFinanceWindow::~HolderFinanceWindow() = default;

bool HolderFinanceWindow::compute()
{
    try {
        // On failure, m_figures keeps what the last successful read gave.
        m_figures = loadHolderFinance(m_session.db(), m_holderId);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    const HolderFinance& f = m_figures;
    // In the order of captions and m_amounts, so each amount lands under its caption.
    const Money values[] = { f.paidCurrent, f.dueCurrent, f.paidClosed, f.paidPending, f.duePending,
        f.totalPaid(), f.totalDue() };
    for (int i = 0; i < 7; ++i)
        m_amounts[i]->setText(amount(values[i]));
    return true;
}

QStringList HolderFinanceWindow::amountTexts() const
{
    QStringList out;
    // Reads the labels themselves, so it gives exactly what the screen shows, which is blank
    // before a successful compute.
    for (const QLabel* l : m_amounts)
        out << l->text();
    return out;
}

void HolderFinanceWindow::imprimir()
{
    // Read again so the print reflects the database at this moment; a failed read prints nothing.
    if (!compute())
        return;
    const HolderFinance& f = m_figures;
    ReportLayout layout = holderFinanceLayout();
    // Element names of holderFinanceLayout paired with their text. The counts still to pay are
    // derived: 12 installments with 5 paid print "007".
    const std::pair<const char16_t*, QString> labels[] = {
        { kTitleElement.utf16(), windowTitle() },
        { u"codigo", m_code->text() },
        { u"titular", m_name->text() },
        { u"cidade", f.cidade },
        { u"uf", f.uf },
        { u"diaVenc", f.vencimento },
        { u"atualParcelas", count(f.countCurrent) },
        { u"atualPagas", count(f.paidCountCurrent) },
        { u"atualAPagar", count(f.countCurrent - f.paidCountCurrent) },
        { u"atualPago", amount(f.paidCurrent) },
        { u"atualAReceber", amount(f.dueCurrent) },
        { u"fechadoParcelas", count(f.countClosed) },
        { u"fechadoPagas", count(f.countClosed) },
        { u"fechadoPago", amount(f.paidClosed) },
        { u"pendenteParcelas", count(f.countPending) },
        { u"pendentePagas", count(f.paidCountPending) },
        { u"pendenteAPagar", count(f.countPending - f.paidCountPending) },
        { u"pendentePago", amount(f.paidPending) },
        { u"pendenteAReceber", amount(f.duePending) },
        { u"totalPago", amount(f.totalPaid()) },
        { u"totalAPagar", amount(f.totalDue()) },
    };
    for (const auto& [name, text] : labels)
        layout.setText(QStringView(name), text);
    ReportDocument document(std::move(layout));
    // Stamped with the session clock's current time.
    document.setPrintedAt(m_session.clock().now());
    m_output.get(m_session.dialogs()).present(document, this);
}

} // namespace zova
