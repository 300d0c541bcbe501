#include "reports/direct_listings.h"

#include "core/dates.h"
#include "layouts/listing_layout.h"
#include "layouts/overdue_layouts.h"
#include "layouts/paid_layouts.h"
#include "layouts/report_document.h"
#include "layouts/report_output.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

void present(Session& session, ReportLayout layout, ResultSet rows, const QString& caption,
    ReportOutput& output, QWidget* parent)
{
    layout.setText(kCaptionElement, caption);
    layout.setText(kPrintedByElement, u"Impresso por: "_s + session.operatorLabel().trimmed());
    ReportDocument document(std::move(layout), std::move(rows));
    document.setPrintedAt(session.clock().now());
    output.present(document, parent);
}

} // namespace

ResultSet pendingBookletInstallments(Connection& conn)
{
    return conn.query(
        u"select titular, cobrador, cidade, uf, id_cliente, parcela_boleto, valor_parcela_boleto, "
        u"vencimento_parcela_boleto, pgto_parcela_boleto, status_parcela_boleto "
        u"from clientes, boleto_atrasado where clientes.status = ? and clientes.id = "
        u"boleto_atrasado.id_cliente "
        u"order by titular, id_cliente, parcela_boleto, vencimento_parcela_boleto",
        { u"ATIVO"_s });
}

ResultSet upToDateHolders(Connection& conn, const QDate& today)
{
    return conn.query(
        u"select clientes.id as Codigo, clientes.titular as Nome, clientes.telefone as Celular, "
        u"clientes.cidade as Cidade, clientes.uf as UF from clientes where clientes.status = ? "
        u"and not exists (select 1 from boleto where boleto.id_cliente = clientes.id "
        u"and boleto.vencimento_parcela_boleto < ? and boleto.status_parcela_boleto = ?) "
        u"order by clientes.titular asc, clientes.id",
        { u"ATIVO"_s, today, u"PENDENTE"_s });
}

void printPendingBooklets(Session& session, ReportOutput& output, QWidget* parent)
{
    ResultSet rows;
    try {
        rows = pendingBookletInstallments(session.db());
    } catch (const DbError& e) {
        session.dialogs().error(u"Erro"_s, e.message());
        return;
    }
    if (rows.isEmpty()) {
        session.dialogs().information(u"Informação"_s, u"Não foram encontradas pendências em carnês."_s);
        return;
    }
    present(session, pendingBookletsLayout(), std::move(rows),
        session.caption(u"RELATÓRIO DE CARNÊS COM PENDÊNCIAS"_s), output, parent);
}

void printUpToDateList(Session& session, ReportOutput& output, QWidget* parent)
{
    const QDate today = session.clock().today();
    ResultSet rows;
    try {
        rows = upToDateHolders(session.db(), today);
    } catch (const DbError& e) {
        session.dialogs().error(u"Erro"_s, e.message());
        return;
    }
    ReportLayout layout = upToDateListLayout();
    const QString title = u"RELATÓRIO DE ADIMPLENTES ATÉ "_s + dateText(today);
    layout.setText(kTitleElement, title);
    layout.setText(
        u"count", u"TOTAL ADIMPLENTES: "_s + QString::number(rows.rowCount()).rightJustified(4, u'0'));
    present(session, std::move(layout), std::move(rows), session.caption(title), output, parent);
    session.GravaLog(u"ACESSOU RELAÇÃO DE ADIMPLENTES"_s);
}

} // namespace zova
