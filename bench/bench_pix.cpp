// Times a PIX reconciliation of many payments on a large office: the listing read from the local
// API Pix (scripts/pix_api_server.py, mutual TLS, 1000 a page), the matching, and the receipts,
// each PIX in its own transaction with its end-to-end id; counts the statements per PIX. Run by
// hand (see README.md); the receipts are reversed and the PIX rows removed afterwards.
#include "bench_support.h"
#include "receipts/pix_reconciliation.h"
#include "receipts/receipt_operations.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::bench;

namespace {

// Computed once, one hour before start. The payments spread up to 2999 s after it, and the listing
// window opens a day before it, so every payment falls inside the window.
const QDateTime kPaidAt = QDateTime::currentDateTime().addSecs(-3600);

// One open installment of each of `count` active holders with a collector, spread over the office.
std::vector<PixPayment> payments(Connection& conn, int count)
{
    // One row per active holder with a collector: the lowest pending installment that has a
    // barcode. Ordering by id % 10 first takes holders from across the whole id range rather than
    // only the lowest ids.
    const ResultSet rs = conn.query(
        u"select b.id_cliente, min(b.parcela_boleto) from boleto b join clientes c on c.id = b.id_cliente "
        u"where c.status = 'ATIVO' and c.cobrador <> '' and b.status_parcela_boleto = 'PENDENTE' "
        u"and b.barcode <> '' group by b.id_cliente order by b.id_cliente % 10, b.id_cliente limit ?"_s,
        { count });
    std::vector<PixPayment> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const ResultSet i
            = conn.query(u"select barcode, valor_parcela_boleto from boleto where id_cliente = ? "
                         u"and parcela_boleto = ?"_s,
                { rs.integer(r, 0), rs.integer(r, 1) });
        // r is zero-padded to 10 digits, so r = 42 gives EBENCH0000000042. Payment times repeat
        // every 3000 rows, so r = 3001 is 1 s after kPaidAt.
        out.push_back({ u"EBENCH%1"_s.arg(r, 10, 10, QChar(u'0')), i.text(0, 0), i.money(0, 1),
            kPaidAt.addSecs(r % 3000).toUTC(), u"PAGADOR DE TESTE"_s, {} });
    }
    return out;
}

// The bank on loopback, serving the payments; its port, or 0 when it could not start.
int startBank(QProcess& bank, const QTemporaryDir& dir, const std::vector<PixPayment>& list)
{
    QJsonArray array;
    for (const PixPayment& p : list) {
        array.append(QJsonObject { { u"endToEndId"_s, p.endToEndId }, { u"txid"_s, p.txid },
            { u"valor"_s, p.valor.toSql() }, { u"horario"_s, p.horario.toString(Qt::ISODateWithMs) } });
    }
    QFile f(dir.filePath(u"pix.json"_s));
    // 0 here is the same "could not start" result main checks for.
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    f.close();
    bank.setProgram(u"/usr/bin/python3"_s);
    bank.setArguments({ QStringLiteral(ZOVA_SOURCE_DIR) + u"/scripts/pix_api_server.py"_s, u"--dir"_s,
        dir.filePath(u"certs"_s), u"--payments"_s, f.fileName() });
    bank.setStandardErrorFile(dir.filePath(u"bank.log"_s));
    bank.start();
    const QDeadlineTimer deadline(30000);
    // Waits up to 30 s, in 1 s steps, until the script prints a line or exits. If nothing was
    // printed, the empty line converts to 0.
    while (!bank.canReadLine() && bank.state() != QProcess::NotRunning && !deadline.hasExpired())
        bank.waitForReadyRead(1000);
    return QString::fromUtf8(bank.readLine()).trimmed().toInt();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    addBenchOptions(args);
    args.addOption({ u"payments"_s, u"PIX to reconcile"_s, u"n"_s, u"10000"_s });
    args.process(app);

    Connection conn;
    openBenchDatabase(conn, args);
    std::printf("holders: %lld, installments: %lld\n",
        static_cast<long long>(conn.query(u"select count(*) from clientes"_s).integer(0, 0)),
        static_cast<long long>(conn.query(u"select count(*) from boleto"_s).integer(0, 0)));
    const std::vector<PixPayment> list = payments(conn, args.value(u"payments"_s).toInt());
    std::printf("payments: %zu\n", list.size());

    QTemporaryDir dir;
    QProcess bank;
    const int port = startBank(bank, dir, list);
    // Falls back to the generated list, so matching and receiving still run when the bank is
    // missing.
    std::vector<PixPayment> listed = list;
    if (port > 0) {
        PixApiSettings s;
        s.baseUrl = u"https://127.0.0.1:%1"_s.arg(port);
        s.tokenUrl = s.baseUrl + u"/oauth/token"_s;
        s.clientId = u"zova"_s;
        s.clientSecret = u"segredo"_s;
        s.certificate = dir.filePath(u"certs/client.pem"_s);
        s.privateKey = dir.filePath(u"certs/client.key"_s);
        s.caFile = dir.filePath(u"certs/ca.pem"_s);
        PixApiClient client(s);
        QElapsedTimer t;
        t.start();
        // Reads the payments back through mutual TLS with the client certificate and CA that the
        // script's --dir names. pagesRead reports how many pages the listing took.
        listed = client.listReceived(kPaidAt.addDays(-1), QDateTime::currentDateTime());
        std::printf("listing from the API Pix: %zu PIX, %d pages, %.0f ms\n", listed.size(),
            client.pagesRead(), msSince(t));
    } else {
        std::printf("the local API Pix did not start; the listing is not timed\n");
    }

    QElapsedTimer t;
    // Statements are counted as the difference in the connection's counter before and after each
    // phase.
    quint64 before = conn.statementCount();
    t.start();
    std::vector<PixMatch> matches = matchPixPayments(conn, listed);
    std::printf("matching: %.0f ms, %llu statements\n", msSince(t),
        static_cast<unsigned long long>(conn.statementCount() - before));

    // Every receipt is tied to this reconciliation id, which the cleanup at the end also uses to
    // find the rows it removes.
    const qint64 id = startPixReconciliation(conn,
        { u"BENCH"_s, kPaidAt.addDays(-1), QDateTime::currentDateTime(), QDateTime::currentDateTime() });
    before = conn.statementCount();
    std::vector<double> each;
    t.start();
    int received = 0;
    for (PixMatch& m : matches) {
        QElapsedTimer one;
        one.start();
        received += receivePix(conn, m, id) ? 1 : 0;
        each.push_back(msSince(one));
    }
    const double total = msSince(t);
    const quint64 statements = conn.statementCount() - before;
    // max with 1 keeps the division defined when nothing matched.
    std::printf("receiving: %d received in %.1f s, %.2f statements per PIX\n", received, total / 1000.0,
        double(statements) / double(std::max<size_t>(1, matches.size())));
    report("one PIX received", each);

    // A second run over the same listing: every PIX is found received.
    std::vector<PixMatch> again = matchPixPayments(conn, listed);
    before = conn.statementCount();
    t.start();
    for (PixMatch& m : again)
        receivePix(conn, m, id);
    std::printf("the same listing again: %.1f s, nothing received\n", msSince(t) / 1000.0);

    // Only installments the first matching marked Received are reversed. Then the PIX rows are
    // removed before the reconciliation row they point to.
    for (const PixMatch& m : matches) {
        if (m.action == PixMatch::Action::Received)
            reverseInstallment(conn, m.holderId, m.parcela);
    }
    conn.exec(u"delete from pix_recebido where conciliacao = ?"_s, { id });
    conn.exec(u"delete from pix_conciliacao where id = ?"_s, { id });
    bank.kill();
    // Kills the bank and waits up to 5 s for it to end before returning.
    bank.waitForFinished(5000);
    return 0;
}
