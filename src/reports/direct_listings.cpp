/*
 * Gives two listings that print without a window of their own, plus functions that return the same
 * rows directly. Each listing builds its SQL from the connection. readListing runs that SQL
 * through readWaiting and stops on a cancel or an error. present puts the caption, the operator
 * and the print time into the layout and hands the document to the output. The same SQL builders
 * serve both the print path and the direct query functions.
 */
#include "reports/direct_listings.h"

#include "core/dates.h"
#include "layouts/listing_layout.h"
#include "layouts/overdue_layouts.h"
#include "layouts/paid_layouts.h"
#include "layouts/report_document.h"
#include "layouts/report_output.h"
#include "reports/sql_text.h"
#include "ui/session.h"
#include "ui/waited_listing.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// The layout and rows are taken by value and moved into the document. The print time comes from
// the session clock, not from the system.
void present(Session& session, ReportLayout layout, ResultSet rows, const QString& caption,
    ReportOutput& output, QWidget* parent)
{
    layout.setText(kCaptionElement, caption);
    layout.setText(kPrintedByElement, u"Impresso por: "_s + session.operatorLabel().trimmed());
    ReportDocument document(std::move(layout), std::move(rows));
    document.setPrintedAt(session.clock().now());
    output.present(document, parent);
}

// The join pairs each active holder with its rows in boleto_atrasado by clientes.id = id_cliente.
// The status is bound, not written into the text.
QString pendingBookletsSql(const Connection& conn)
{
    return SqlText(conn)
        .add(u"select titular, cobrador, cidade, uf, id_cliente, parcela_boleto, valor_parcela_boleto, "
             u"vencimento_parcela_boleto, pgto_parcela_boleto, status_parcela_boleto "
             u"from clientes, boleto_atrasado where clientes.status = ? and clientes.id = "
             u"boleto_atrasado.id_cliente "
             u"order by titular, id_cliente, parcela_boleto, vencimento_parcela_boleto",
            { u"ATIVO"_s })
        .text();
}

// The subquery drops a holder who has any PENDENTE installment due strictly before today. A holder
// with no installment at all still qualifies.
QString upToDateSql(const Connection& conn, const QDate& today)
{
    return SqlText(conn)
        .add(u"select clientes.id as Codigo, clientes.titular as Nome, clientes.telefone as Celular, "
             u"clientes.cidade as Cidade, clientes.uf as UF from clientes where clientes.status = ? "
             u"and not exists (select 1 from boleto where boleto.id_cliente = clientes.id "
             u"and boleto.vencimento_parcela_boleto < ? and boleto.status_parcela_boleto = ?) "
             u"order by clientes.titular asc, clientes.id",
            { u"ATIVO"_s, today, u"PENDENTE"_s })
        .text();
}

// The listing read while the operator may cancel it; nothing when cancelled or failed (shown).
std::optional<ResultSet> readListing(
    Session& session, QWidget* parent, const std::function<QString(const Connection&)>& sql)
{
    QString statement;
    // Building the statement can throw DbError. The message is shown under "Erro" and nothing is
    // read.
    try {
        statement = sql(session.db());
    } catch (const DbError& e) {
        session.dialogs().error(u"Erro"_s, e.message());
        return std::nullopt;
    }
    return readWaiting(session, parent, statement);
}

} // namespace

ResultSet pendingBookletInstallments(Connection& conn)
{
    return conn.query(pendingBookletsSql(conn));
}

ResultSet upToDateHolders(Connection& conn, const QDate& today)
{
    return conn.query(upToDateSql(conn, today));
}

void printPendingBooklets(Session& session, ReportOutput& output, QWidget* parent)
{
    // pendingBookletsSql already has the signature readListing expects, so it is passed directly.
    std::optional<ResultSet> rows = readListing(session, parent, pendingBookletsSql);
    if (!rows)
        return;
    if (rows->isEmpty()) {
        session.dialogs().information(u"Informação"_s, u"Não foram encontradas pendências em carnês."_s);
        return;
    }
    present(session, pendingBookletsLayout(), std::move(*rows),
        session.caption(u"RELATÓRIO DE CARNÊS COM PENDÊNCIAS"_s), output, parent);
}

void printUpToDateList(Session& session, ReportOutput& output, QWidget* parent)
{
    const QDate today = session.clock().today();
    std::optional<ResultSet> rows
        = readListing(session, parent, [&today](const Connection& conn) { return upToDateSql(conn, today); });
    if (!rows)
        return;
    ReportLayout layout = upToDateListLayout();
    const QString title = u"RELATÓRIO DE ADIMPLENTES ATÉ "_s + dateText(today);
    layout.setText(kTitleElement, title);
    layout.setText(
        u"count", u"TOTAL ADIMPLENTES: "_s + QString::number(rows->rowCount()).rightJustified(4, u'0'));
    present(session, std::move(layout), std::move(*rows), session.caption(title), output, parent);
    // The log entry is written after presenting, and with no rows too, since this listing has no
    // empty check.
    session.GravaLog(u"ACESSOU RELAÇÃO DE ADIMPLENTES"_s);
}

} // namespace zova
