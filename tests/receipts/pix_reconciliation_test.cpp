#include "receipts/pix_reconciliation.h"
#include "receipts/receipt_operations.h"
#include "support/pix_api_server.h"

#include "receipt_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

using Action = PixMatch::Action;
using Source = PixMatch::Source;

const QDateTime kPaidAt(QDate(2024, 5, 16), QTime(14, 20));

PixPayment pix(const QString& e2e, const QString& txid, Money valor, const QDateTime& at = kPaidAt)
{
    return { e2e, txid, valor, at.toUTC(), u"PAGADOR"_s, {} };
}

class PixReconciliationTest : public ReceiptTest {
protected:
    void insertPending(qint64 holder, int parcela, const QDate& due, Money valor, const QString& code)
    {
        conn().exec(u"insert into boleto_atrasado values (?, ?, ?, ?, ?, 'PENDENTE', NULL, ?, NULL)"_s,
            { holder * 10, holder, parcela, valor, due, code });
    }
    void insertFee(qint64 id, qint64 holder, Money valor, bool withCashEntry)
    {
        conn().exec(
            u"insert into adesao values (?, ?, 'ANA VENDAS', ?, '2024-01-05')"_s, { id, holder, valor });
        if (withCashEntry) {
            conn().exec(
                u"insert into caixa values (?, ?, 'X', 0, 'ANA VENDAS', ?, '2024-01-05', '2024-01-05', "
                u"'DINHEIRO')"_s,
                { 900 + id, holder, valor });
        }
    }
    qint64 count(const QString& table, const QString& where = u"1"_s)
    {
        return conn().query(u"select count(*) from "_s + table + u" where "_s + where).integer(0, 0);
    }
    std::vector<PixMatch> receiveAll(Connection& c, const std::vector<PixPayment>& payments)
    {
        std::vector<PixMatch> matches = matchPixPayments(c, payments);
        const qint64 id = startPixReconciliation(c, { u"MARIA"_s, kPaidAt.addDays(-1), kPaidAt, kPaidAt });
        for (PixMatch& m : matches)
            receivePix(c, m, id);
        return matches;
    }
};

// What each PIX stands for: the stub's stored code (also after a renumbering), a pending booklet's
// stub, an enrolment fee, and every reason one stays for the operator.
TEST_F(PixReconciliationTest, MatchesEachPixToTheStubItPaid)
{
    insertHolder(1);
    insertBooklet(1);
    setInstallment(1, 3, u"status_parcela_boleto = 'PAGO'"_s);
    insertHolder(2, u"INATIVO DA SILVA"_s, u"PEDRO COBRA"_s, u"INATIVO"_s);
    insertBooklet(2);
    insertHolder(3, u"MARIA PENDENTE"_s);
    insertBooklet(3, 13, 12);
    insertPending(3, 11, QDate(2023, 11, 10), Money::fromReais(35), installmentBarcode(3, 11));
    insertFee(7, 1, Money::fromReais(50), true);
    insertFee(8, 3, Money::fromReais(60), false);
    insertHolder(4, u"RENUMERADO"_s);
    insertBooklet(4, 1, 3);
    setInstallment(4, 2, u"barcode = '0000040007'"_s); // printed as 7 before a renumbering
    conn().exec(u"insert into pix_recebido (end_to_end_id) values ('E-OLD')"_s);

    const Money forty = Money::fromReais(40);
    const std::vector<PixPayment> payments = {
        pix(u"E1"_s, installmentBarcode(1, 1), forty),
        pix(u"E2"_s, installmentBarcode(1, 2), Money::fromReais(30)),
        pix(u"E3"_s, installmentBarcode(1, 3), forty),
        pix(u"E4"_s, u"9999990001"_s, forty),
        pix(u"E5"_s, QString(), forty),
        pix(u"E6"_s, installmentBarcode(2, 1), forty),
        pix(u"E7"_s, installmentBarcode(3, 11), Money::fromReais(35)),
        pix(u"E8"_s, u"ADESAO"_s + installmentBarcode(1, 7), Money::fromReais(50)),
        pix(u"E9"_s, u"ADESAO"_s + installmentBarcode(3, 8), Money::fromReais(60)),
        pix(u"E10"_s, installmentBarcode(1, 4), forty),
        pix(u"E11"_s, installmentBarcode(1, 4), forty),
        pix(u"E-OLD"_s, installmentBarcode(1, 5), forty),
        pix(u"E13"_s, u"0000040007"_s, forty),
        pix(u"E14"_s, installmentBarcode(4, 2), forty),
    };
    struct Expected {
        Action action;
        Source source;
        qint64 holder;
        int parcela;
    };
    const std::vector<Expected> expected = {
        { Action::Receive, Source::Booklet, 1, 1 }, { Action::ValueDiffers, Source::Booklet, 1, 2 },
        { Action::AlreadyPaid, Source::Booklet, 1, 3 }, { Action::NoMatch, Source::None, 0, 0 },
        { Action::NoMatch, Source::None, 0, 0 }, { Action::InactiveHolder, Source::Booklet, 2, 1 },
        { Action::Receive, Source::Pending, 3, 11 }, { Action::AlreadyPaid, Source::EnrolmentFee, 1, 0 },
        { Action::Receive, Source::EnrolmentFee, 3, 0 }, { Action::Receive, Source::Booklet, 1, 4 },
        { Action::AlreadyPaid, Source::Booklet, 1, 4 }, // a second PIX for the same stub
        { Action::Reconciled, Source::Booklet, 1, 5 },
        { Action::Receive, Source::Booklet, 4, 2 }, // the stored code wins over the number
        { Action::NoMatch, Source::None, 0, 0 }, // 2's number, but 2 stores another code
    };
    const std::vector<PixMatch> matches = matchPixPayments(conn(), payments);
    ASSERT_EQ(matches.size(), expected.size());
    for (size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(payments[i].endToEndId.toStdString());
        EXPECT_EQ(pixActionText(matches[i].action), pixActionText(expected[i].action));
        EXPECT_EQ(matches[i].source, expected[i].source);
        EXPECT_EQ(matches[i].holderId, expected[i].holder);
        EXPECT_EQ(matches[i].parcela, expected[i].parcela);
        EXPECT_EQ(matches[i].receivable(), matches[i].action == Action::Receive);
        EXPECT_EQ(matches[i].note.isEmpty(), matches[i].action == Action::Receive);
    }
}

// Received as at the counter: "PIX" and the payment's date on the installment, the counter's
// cash-book entry, the pending installment moved to the history, the id stored; a second run, or
// the same PIX listed again, writes nothing.
TEST_F(PixReconciliationTest, ReceivesThroughTheCounterOnceAndOnlyOnce)
{
    insertHolder(1);
    insertBooklet(1);
    insertHolder(3, u"MARIA PENDENTE"_s);
    insertBooklet(3, 13, 12);
    insertPending(3, 11, QDate(2023, 11, 10), Money::fromReais(35), installmentBarcode(3, 11));
    insertFee(8, 3, Money::fromReais(60), false);
    // Paid late at night: the office's date, not the bank's (UTC) one.
    const QDateTime lateNight(QDate(2024, 5, 16), QTime(23, 30));
    const std::vector<PixPayment> payments = {
        pix(u"E1"_s, installmentBarcode(1, 1), Money::fromReais(40), lateNight),
        pix(u"E7"_s, installmentBarcode(3, 11), Money::fromReais(35)),
        pix(u"E9"_s, u"ADESAO"_s + installmentBarcode(3, 8), Money::fromReais(60)),
    };
    const std::vector<PixMatch> first = receiveAll(conn(), payments);
    for (const PixMatch& m : first)
        EXPECT_EQ(pixActionText(m.action), u"RECEBIDO"_s) << m.note.toStdString();

    EXPECT_EQ(installment(1, 1, u"concat(status_parcela_boleto, pgto_parcela_boleto, f_pagamento)"_s),
        u"PAGO2024-05-16PIX"_s);
    EXPECT_EQ(installment(1, 2, u"valor_parcela_boleto"_s), u"40.00"_s);
    EXPECT_EQ(cashCount(u"cod_titular = 1 and parcela = 1 and valor = 40 and pagamento = '2024-05-16' "
                        u"and moeda = 'À VISTA'"_s),
        1);
    EXPECT_EQ(count(u"boleto_atrasado"_s), 0);
    EXPECT_EQ(count(u"boleto_fechado"_s, u"parcela_boleto = 11 and f_pagamento = 'PIX'"_s), 1);
    EXPECT_EQ(cashCount(u"cod_titular = 3 and parcela = 0 and valor = 60"_s), 1);
    EXPECT_EQ(count(u"pix_recebido"_s, u"conciliacao is not null"_s), 3);
    EXPECT_EQ(cashCount(), 3);

    // Reversed at the counter afterwards (a PIX the office returned, say): the PIX stays received
    // once, and the installment stays open.
    reverseInstallment(conn(), 1, 1);
    const std::vector<PixMatch> again = receiveAll(conn(), payments);
    for (const PixMatch& m : again)
        EXPECT_EQ(pixActionText(m.action), u"JÁ CONCILIADO"_s);
    EXPECT_EQ(installment(1, 1, u"status_parcela_boleto"_s), u"PENDENTE"_s);
    EXPECT_EQ(cashCount(), 2);
    EXPECT_EQ(count(u"pix_recebido"_s), 3);

    const PixTotals totals = pixTotals(first);
    EXPECT_EQ(totals.received, 3);
    EXPECT_EQ(totals.receivedAmount, Money::fromReais(135));
}

// Between the listing and the receipt the installment changed (paid at the counter, value
// changed): nothing is written and the id stays free, so a later reconciliation still sees it.
TEST_F(PixReconciliationTest, ChangesSinceTheListingLeaveThePixForTheOperator)
{
    insertHolder(1);
    insertBooklet(1);
    insertHolder(2, u"SEM COBRADOR"_s, QString());
    insertBooklet(2);
    const std::vector<PixPayment> payments = { pix(u"E1"_s, installmentBarcode(1, 1), Money::fromReais(40)),
        pix(u"E2"_s, installmentBarcode(1, 2), Money::fromReais(40)),
        pix(u"E3"_s, installmentBarcode(2, 1), Money::fromReais(40)) };
    std::vector<PixMatch> matches = matchPixPayments(conn(), payments);
    setInstallment(1, 1, u"status_parcela_boleto = 'PAGO'"_s);
    setInstallment(1, 2, u"valor_parcela_boleto = 45"_s);
    for (PixMatch& m : matches)
        EXPECT_FALSE(receivePix(conn(), m, 1));
    EXPECT_EQ(pixActionText(matches[0].action), u"JÁ PAGA"_s);
    EXPECT_EQ(pixActionText(matches[1].action), u"VALOR DIFERE"_s);
    // The counter's own refusal (a holder without collector) stands, with its text.
    EXPECT_EQ(pixActionText(matches[2].action), u"NÃO RECEBIDO"_s);
    EXPECT_TRUE(matches[2].note.startsWith(u"Cobrador não localizado."_s)) << matches[2].note.toStdString();
    EXPECT_EQ(installment(2, 1, u"status_parcela_boleto"_s), u"PENDENTE"_s);
    EXPECT_EQ(installment(1, 3, u"valor_parcela_boleto"_s), u"40.00"_s);
    EXPECT_EQ(installment(1, 2, u"status_parcela_boleto"_s), u"PENDENTE"_s);
    EXPECT_EQ(count(u"pix_recebido"_s), 0);
    EXPECT_EQ(cashCount(), 0);
}

// The other workstation of ConcurrentReconciliationsReceiveEachPixOnce, in a process of its own:
// it reconciles the payments of ZOVA_PIX_CHILD_PAYMENTS in database ZOVA_PIX_CHILD_DB and, holding
// the id of payment number ZOVA_PIX_CHILD_PAUSE_AT inside its transaction, says "PAUSA" and waits
// to be killed.
TEST(PixReconciliationChild, Run)
{
    const QString database = qEnvironmentVariable("ZOVA_PIX_CHILD_DB");
    if (database.isEmpty())
        GTEST_SKIP() << "run by ConcurrentReconciliationsReceiveEachPixOnce as the other workstation";
    ConnectionParams params = testServerParams();
    params.database = database;
    Connection c;
    c.open(params);
    QFile f(qEnvironmentVariable("ZOVA_PIX_CHILD_PAYMENTS"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<PixPayment> payments = parsePixPage(f.readAll()).payments;
    const int pauseAt = qEnvironmentVariableIntValue("ZOVA_PIX_CHILD_PAUSE_AT");
    std::vector<PixMatch> matches = matchPixPayments(c, payments);
    const qint64 id = startPixReconciliation(c, { u"JOAO"_s, kPaidAt, kPaidAt, kPaidAt });
    int claimed = 0;
    for (PixMatch& m : matches) {
        receivePix(c, m, id, [&] {
            if (++claimed == pauseAt) {
                std::cout << "PAUSA" << std::endl;
                std::string line;
                std::getline(std::cin, line); // killed while waiting here
            }
        });
    }
}

// Two workstations reconcile the same PIX at once and one of them dies holding a PIX in an open
// transaction: every PIX is received exactly once, with one cash-book entry each.
TEST_F(PixReconciliationTest, ConcurrentReconciliationsReceiveEachPixOnce)
{
    QJsonArray list;
    std::vector<PixPayment> payments;
    for (qint64 holder = 1; holder <= 3; ++holder) {
        insertHolder(holder);
        insertBooklet(holder, 1, 6);
        for (int p = 1; p <= 4; ++p) {
            const QString e2e = u"E%1%2"_s.arg(holder).arg(p);
            list.append(PixApiServer::payment(e2e, installmentBarcode(holder, p), u"40.00"_s, kPaidAt));
            payments.push_back(pix(e2e, installmentBarcode(holder, p), Money::fromReais(40)));
        }
    }
    QFile file(dir.filePath(u"pix.json"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject { { u"pix"_s, list } }).toJson());
    file.close();

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZOVA_PIX_CHILD_DB"_s, db().params().database);
    env.insert(u"ZOVA_PIX_CHILD_PAYMENTS"_s, file.fileName());
    env.insert(u"ZOVA_PIX_CHILD_PAUSE_AT"_s, u"3"_s);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), { u"--gtest_filter=PixReconciliationChild.Run"_s });
    const QDeadlineTimer deadline(60000);
    QByteArray said;
    while (!said.contains("PAUSA") && !deadline.hasExpired() && other.state() != QProcess::NotRunning) {
        other.waitForReadyRead(1000);
        said += other.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("PAUSA")) << said.toStdString();

    // This workstation starts while the other holds the third PIX, waits for it, and goes on once
    // the other is gone (the server undoes the dead one's transaction).
    std::vector<PixMatch> mine;
    std::thread here([&] {
        const std::unique_ptr<Connection> c = db().openAnother();
        mine = receiveAll(*c, payments);
    });
    waitForLockWait(conn());
    other.kill();
    other.waitForFinished(10000);
    here.join();

    int receivedHere = 0;
    for (const PixMatch& m : mine)
        receivedHere += m.action == Action::Received ? 1 : 0;
    EXPECT_EQ(receivedHere, 10); // the other received two before it died
    EXPECT_EQ(count(u"pix_recebido"_s), 12);
    EXPECT_EQ(cashCount(), 12);
    EXPECT_EQ(
        conn()
            .query(u"select count(*) from (select cod_titular, parcela from caixa group by cod_titular, "
                   u"parcela having count(*) > 1) d"_s)
            .integer(0, 0),
        0);
    EXPECT_EQ(count(u"boleto"_s, u"status_parcela_boleto = 'PAGO'"_s), 12);
    // A crash halfway, run again: nothing is received twice.
    for (const PixMatch& m : receiveAll(conn(), payments))
        EXPECT_EQ(m.action, Action::Reconciled);
    EXPECT_EQ(cashCount(), 12);
}

} // namespace
} // namespace zova::test
