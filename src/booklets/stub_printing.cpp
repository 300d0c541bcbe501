/*
 * Builds a holder's installment and enrolment-fee stub rows and sends them to a ReportOutput
 * through one shared path. Each print function queries its rows and stops with a warning when
 * there are none. Otherwise it calls present, which warns about an oversized PIX key, builds the
 * document with stubOptions and stamps it with the session clock. Database failures are caught in
 * the print functions and shown in an error box, and a log entry is written only after a document
 * was presented. The two chosen-installment prints share printChosen and differ only in table and
 * log text.
 */
#include "booklets/stub_printing.h"

#include "core/pix.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "layouts/report_output.h"
#include "ui/session.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <vector>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QString kNothingToPrint = u"Não existem parcelas para impressão."_s;

// The installment columns of `table` (boleto or boleto_atrasado) under the names the stub reads.
QString installmentSelect(const QString& table)
{
    // The single ? is the holder id, and %1 becomes the table in every place, so boleto and
    // boleto_atrasado yield the same columns under the same aliases.
    return u"select clientes.id, clientes.contrato as Contrato, clientes.plano, clientes.endereco, "
           "clientes.numero, clientes.bairro, clientes.codrota, %1.parcela_boleto as Parcela, %1.barcode, "
           "%1.status_parcela_boleto as Status, "
           "%1.vencimento_parcela_boleto as Vencimento, clientes.titular as Titular, "
           "clientes.pagamento as PlanoPg, clientes.datacontrato as Data, %1.valor_parcela_boleto as Valor, "
           "clientes.cidade as Cidade, clientes.uf as UF, clientes.cobrador as Cobrador, "
           "clientes.utilizou as Utilizou from clientes, %1 where %1.id_cliente = clientes.id "
           "and clientes.id = ?"_s.arg(table);
}

ResultSet chosenRows(Connection& db, const QString& table, qint64 holderId, const QList<qint64>& numbers)
{
    // Nothing chosen returns an empty set without reaching the database.
    if (numbers.isEmpty())
        return {};
    // The holder id must stay first, to match the ? of installmentSelect that comes before the
    // in-list marks. For numbers {3, 5} this gives values {holder, 3, 5} and in (?, ?).
    std::vector<SqlValue> values { holderId };
    QStringList marks;
    for (qint64 n : numbers) {
        values.emplace_back(n);
        marks << u"?"_s;
    }
    const QString sql = installmentSelect(table) + u" and %1.parcela_boleto in ("_s.arg(table)
        + marks.join(u", "_s) + u") order by %1.parcela_boleto, %1.vencimento_parcela_boleto"_s.arg(table);
    // compose binds the values into the text before the query runs.
    return db.query(db.compose(sql, values));
}

void present(const StubPrinter& to, const ResultSet& rows, StubKind kind, const QString& parcelaFormat)
{
    // The warning does not stop the print: stubOptions then carries no PIX receiver, because
    // pixReceiverFromIni rejects the same key.
    if (const QString problem = pixIniProblem(to.session.ini()); !problem.isEmpty())
        to.session.dialogs().warning(u"Atenção"_s, problem);
    ReportDocument doc = stubDocument(rows, stubOptions(to.session, kind, parcelaFormat));
    doc.setPrintedAt(to.session.clock().now());
    to.output.present(doc, to.parent);
}

bool printChosen(const StubPrinter& to, const QString& table, qint64 holderId, const QList<qint64>& numbers,
    const QString& logText)
{
    Dialogs& dialogs = to.session.dialogs();
    // Checked before any query, so an empty selection gets its own message rather than the
    // nothing-to-print one.
    if (numbers.isEmpty()) {
        dialogs.warning(u"Atenção"_s, u"Clique em cima da(s) parcela(s) para selecionar."_s);
        return false;
    }
    try {
        const ResultSet rows = chosenRows(to.session.db(), table, holderId, numbers);
        if (rows.isEmpty()) {
            dialogs.warning(u"Atenção"_s, kNothingToPrint);
            return false;
        }
        // Chosen installments use the "00" format; the whole booklet and the fee receipt use
        // "0000".
        present(to, rows, StubKind::Installment, u"00"_s);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s, e.message());
        return false;
    }
    // Reached only when a document was presented; every early return skips the log.
    to.session.GravaLog(logText);
    return true;
}

} // namespace

ResultSet bookletStubRows(Connection& db, qint64 holderId)
{
    // Parcela is the alias that installmentSelect gives parcela_boleto.
    const QString sql = installmentSelect(u"boleto"_s) + u" order by Parcela"_s;
    return db.query(sql, { holderId });
}

ResultSet selectedStubRows(Connection& db, qint64 holderId, const QList<qint64>& numbers)
{
    return chosenRows(db, u"boleto"_s, holderId, numbers);
}

ResultSet pendingStubRows(Connection& db, qint64 holderId, const QList<qint64>& numbers)
{
    return chosenRows(db, u"boleto_atrasado"_s, holderId, numbers);
}

ResultSet enrolmentFeeStubRows(Connection& db, qint64 holderId)
{
    return db.query(
        u"select clientes.contrato as Contrato, clientes.id, adesao.id as Parcela, "
        "adesao.data as Vencimento, clientes.titular as Titular, clientes.endereco, clientes.numero, "
        "clientes.bairro, adesao.valor as Valor, clientes.cidade as Cidade, clientes.uf as UF, "
        "clientes.codrota, clientes.utilizou, clientes.datacontrato as data, "
        "clientes.pagamento as PlanoPG from clientes, adesao where adesao.id_cliente = clientes.id "
        "and clientes.id = ? order by adesao.id"_s,
        { holderId });
}

StubOptions stubOptions(const Session& session, StubKind kind, const QString& parcelaFormat)
{
    StubOptions o;
    o.kind = kind;
    o.parcelaFormat = parcelaFormat;
    o.tradeName = session.LeIni(u"FANTASIA"_s);
    o.subtitle = session.LeIni(u"SUBTITULO"_s);
    o.pix = pixReceiverFromIni(session.ini());
    return o;
}

bool printBooklet(const StubPrinter& to, qint64 holderId, const QString& holderName)
{
    try {
        const ResultSet rows = bookletStubRows(to.session.db(), holderId);
        if (rows.isEmpty()) {
            to.session.dialogs().warning(u"Atenção"_s, kNothingToPrint + u"\r\r"_s);
            return false;
        }
        present(to, rows, StubKind::Installment, u"0000"_s);
    } catch (const DbError& e) {
        to.session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    to.session.GravaLog(u"IMPRIMIU PARCELAS - TITULAR "_s + holderName);
    return true;
}

bool printSelectedInstallments(
    const StubPrinter& to, qint64 holderId, const QString& holderName, const QList<qint64>& numbers)
{
    return printChosen(
        to, u"boleto"_s, holderId, numbers, u"IMPRIMIU PARCELAS SELECIONADAS - TITULAR: "_s + holderName);
}

bool printSelectedPendingInstallments(
    const StubPrinter& to, qint64 holderId, const QString& holderName, const QList<qint64>& numbers)
{
    return printChosen(to, u"boleto_atrasado"_s, holderId, numbers,
        u"IMPRIMIU PARCELAS PENDENTES SELECIONADAS - TITULAR: "_s + holderName);
}

bool printEnrolmentFeeReceipt(const StubPrinter& to, qint64 holderId, const QString& holderName)
{
    Dialogs& dialogs = to.session.dialogs();
    try {
        const ResultSet rows = enrolmentFeeStubRows(to.session.db(), holderId);
        if (rows.isEmpty()) {
            dialogs.warning(u"Atenção"_s, u"Não há adesão para ser impressa.\r\r"_s);
            return false;
        }
        // The rows are read before asking, so the question appears only when there is a fee to
        // print. A declined question returns false without any message.
        if (!dialogs.question(u"Confirmação"_s,
                u"Deseja imprimir recibo de adesão do titular \""_s + holderName + u"\"?"_s))
            return false;
        present(to, rows, StubKind::EnrolmentFee, u"0000"_s);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s, e.message());
        return false;
    }
    // No log entry is written for this print.
    return true;
}

bool printBlankStubs(const StubPrinter& to, const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(u"artes/carne.bmp"_s);
    QImage artwork;
    // A file that exists but does not load as an image gets the same not-found warning.
    if (!QFileInfo::exists(path) || !artwork.load(path)) {
        to.session.dialogs().warning(u"Atenção"_s, u"Não encontrada imagem \"carne.bmp\"."_s);
        return false;
    }
    // No database is touched, so there is no DbError to catch here.
    ReportDocument doc = blankStubDocument(artwork);
    doc.setPrintedAt(to.session.clock().now());
    to.output.present(doc, to.parent);
    return true;
}

} // namespace zova
