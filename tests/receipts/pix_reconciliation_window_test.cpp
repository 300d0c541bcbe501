/*
 * Drives the PIX reconciliation window against a PixApiServer that serves a fixed list of
 * payments. useBank points the session at that server by writing Path.ini, and ReceiptTest seeds
 * the holder and booklet the payments refer to. Each test asks the bank for a period with
 * consultar or Enter, then checks the rows in the window's model and the dialogs it shows. Where
 * it receives, the test checks what reaches the installment, caixa, pix_recebido, the log and the
 * printed conference.
 */
#include "layouts/report_output.h"
#include "receipts/pix_reconciliation_window.h"
#include "support/pix_api_server.h"
#include "ui/result_table_model.h"

#include "receipt_fixture.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

// Local office time; the three payments are one minute apart starting here, and the first one's
// date, 16/05/2024, is the date the received installment gets.
const QDateTime kPaidAt(QDate(2024, 5, 16), QTime(14, 20));

class PixReconciliationWindowTest : public ReceiptTest {
protected:
    // The file replaces the whole Path.ini, a company section followed by the server's own
    // section. A failed open ends only this helper, so the calling test goes on without a bank
    // configured.
    void useBank(const PixApiServer& bank)
    {
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Empresa]\nFantasia=FUNERARIA\n" + bank.iniSection());
    }
    // Against a booklet of 40,00: E1 pays installment 1 exactly, E2 pays installment 2 with 30,00
    // and shows as VALOR DIFERE, and E3 carries a code that matches no stub.
    static QJsonArray payments()
    {
        return { PixApiServer::payment(u"E1"_s, installmentBarcode(1, 1), u"40.00"_s, kPaidAt),
            PixApiServer::payment(u"E2"_s, installmentBarcode(1, 2), u"30.00"_s, kPaidAt.addSecs(60)),
            PixApiServer::payment(u"E3"_s, u"OUTRACOBRANCA"_s, u"12.00"_s, kPaidAt.addSecs(120)) };
    }
    qint64 count(const QString& table)
    {
        return conn().query(u"select count(*) from "_s + table).integer(0, 0);
    }
    // Runs pdftotext with -layout and "-" as the output, so the page text comes back on stdout. If
    // the tool is absent or fails, the result is empty and every contains check on it fails.
    static QString pdfText(const QString& path)
    {
        QProcess p;
        p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// From the period since the last reconciliation to the printed conference: the matching PIX is
// received as at the counter, the others stay with their reason, and the log tells the counts.
TEST_F(PixReconciliationWindowTest, ReceivesTheSelectedPixLogsAndPrintsTheConference)
{
    insertHolder(1);
    insertBooklet(1);
    PixApiServer bank(payments());
    useBank(bank);
    QTemporaryDir pdfs;
    PdfFileOutput output(pdfs.path());
    PixReconciliationWindow window(session, {});
    window.setReportOutput(&output);
    // With no earlier reconciliation, the start defaults to the first of the month of the
    // fixture's today and the end to the current time.
    EXPECT_EQ(window.startField()->dateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(window.endField()->dateTime(), QDateTime(QDate(2024, 5, 17), QTime(9, 30)));

    // Enter in "FIM" asks the bank.
    showActive(window);
    window.endField()->setFocus();
    press(Qt::Key_Return);
    // Shows every dialog text when the query fails, since an error dialog is the likely reason for
    // an empty grid.
    ASSERT_EQ(window.model()->rowCount(), 3) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(window.countLabel()->text(), u"Foram encontrados 3 PIX no período; 1 para receber."_s);
    EXPECT_EQ(window.model()->displayText(1, window.model()->columnOf(u"situacao")), u"VALOR DIFERE"_s);
    window.grid()->selectAll(); // the rows that are not to be received are passed over
    // Answers are queued in order: the first confirms receiving and the second accepts printing
    // the conference.
    dialogs.answer(true);
    dialogs.answer(true); // print the conference
    window.receberSelecionados();

    EXPECT_EQ(installment(1, 1, u"concat(status_parcela_boleto, pgto_parcela_boleto, f_pagamento)"_s),
        u"PAGO2024-05-16PIX"_s);
    // The 30,00 PIX was not received, so installment 2 keeps its 40,00 and no difference is
    // carried anywhere.
    EXPECT_EQ(
        installment(1, 2, u"concat(status_parcela_boleto, valor_parcela_boleto)"_s), u"PENDENTE40.00"_s);
    EXPECT_EQ(cashCount(), 1);
    EXPECT_EQ(count(u"pix_recebido"_s), 1);
    const QString log = logTexts().join(u'\n');
    // The log line counts all three payments but totals money only for the received one.
    EXPECT_TRUE(
        log.contains(u"CONCILIOU PIX DE 01/05/2024 00:00 A 17/05/2024 09:30 - 3 PAGAMENTOS, 1 RECEBIDOS "
                     u"(R$ 40,00), 1 VALOR DIFERE, 1 SEM CORRESPONDÊNCIA"_s))
        << log.toStdString();
    EXPECT_FALSE(log.contains(u"segredo"_s));
    // After a reception the button stays off until the bank is asked again.
    EXPECT_FALSE(window.receiveButton()->isEnabled());

    ASSERT_EQ(output.written().size(), 1);
    const QString text = pdfText(output.last());
    // NÃO RECEBIDOS sums E2 and E3: 30,00 + 12,00 = 42,00.
    for (const QString& expected : { u"CONFERÊNCIA DA CONCILIAÇÃO PIX: 01/05/2024 00:00 A 17/05/2024 09:30"_s,
             u"RECEBIDO"_s, u"VALOR DIFERE"_s, u"SEM CORRESPONDÊNCIA"_s, u"TOTAL RECEBIDO:"_s, u"R$ 40,00"_s,
             u"NÃO RECEBIDOS: 2 (R$ 42,00): 1 VALOR DIFERE, 1 SEM CORRESPONDÊNCIA"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // The next reconciliation starts where this one ended.
    PixReconciliationWindow next(session, {});
    // A new window reads the stored end of the last reconciliation as its start.
    EXPECT_EQ(next.startField()->dateTime(), QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
}

// A bank that fails leaves nothing written and says why; without the section nothing is asked.
TEST_F(PixReconciliationWindowTest, BankFailuresWriteNothing)
{
    insertHolder(1);
    insertBooklet(1);
    PixReconciliationWindow unconfigured(session, {});
    // With no [PIXAPI] section, consultar returns false with the explanation before any request is
    // made.
    EXPECT_FALSE(unconfigured.consultar());
    EXPECT_TRUE(dialogs.last().text.startsWith(u"A conciliação PIX precisa da seção [PIXAPI]"_s));

    // Every request to this server answers HTTP 500, so the query fails before any row or table is
    // written.
    PixApiServer bank(payments(), { .failStatus = 500 });
    useBank(bank);
    PixReconciliationWindow window(session, {});
    EXPECT_FALSE(window.consultar());
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.contains(u"HTTP 500"_s)) << dialogs.last().text.toStdString();
    EXPECT_EQ(window.model()->rowCount(), 0);
    EXPECT_FALSE(window.receiveButton()->isEnabled());
    EXPECT_EQ(cashCount(), 0);
    EXPECT_EQ(count(u"pix_recebido"_s) + count(u"pix_conciliacao"_s), 0);
}

// "Abrir Titular" hands the row's holder to the main window and closes; a PIX of no holder stays.
TEST_F(PixReconciliationWindowTest, OpensTheHolderOfTheCurrentRow)
{
    insertHolder(1);
    insertBooklet(1);
    PixApiServer bank(payments());
    useBank(bank);
    qint64 opened = 0;
    // The second member of the options is the callback that receives the holder id; opened records
    // it.
    PixReconciliationWindow window(session, { {}, [&](qint64 id) { opened = id; } });
    ASSERT_TRUE(window.consultar());
    // Row 2 is E3, which has no holder. Row 1 is E2, which belongs to holder 1 even though its
    // value differs.
    window.grid()->setCurrentIndex(window.model()->index(2, 0));
    window.abrirTitular();
    EXPECT_EQ(dialogs.last().text, u"Este PIX não corresponde a nenhum titular."_s);
    EXPECT_EQ(opened, 0);
    window.grid()->setCurrentIndex(window.model()->index(1, 0));
    window.abrirTitular();
    EXPECT_EQ(opened, 1);
    // Handing a holder over closes the dialog as accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Standard mode may look but not receive.
TEST_F(PixReconciliationWindowTest, StandardModeCannotReceive)
{
    insertHolder(1);
    insertBooklet(1);
    PixApiServer bank(payments());
    useBank(bank);
    // An operator labelled PADRÃO is refused at reception with Acesso Negado, after the query has
    // succeeded.
    session.setOperatorLabel(u"PADRÃO"_s);
    PixReconciliationWindow window(session, {});
    ASSERT_TRUE(window.consultar());
    window.receberSelecionados();
    EXPECT_EQ(dialogs.last().caption, u"Acesso Negado"_s);
    EXPECT_EQ(cashCount(), 0);
}

} // namespace
} // namespace zova::test
