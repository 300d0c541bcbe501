// Every window of the program, filled with rows like the demo office's longest ones, must show
// its captions, headers and values whole on a 1366×768 screen.
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/change_value_window.h"
#include "booklets/renumber_window.h"
#include "booklets/select_installments_window.h"
#include "holders/history_note_viewer.h"
#include "holders/history_note_window.h"
#include "layouts/activity_log_report.h"
#include "layouts/preview_window.h"
#include "receipts/barcode_window.h"
#include "receipts/enrolment_fee_window.h"
#include "receipts/pending_receive_window.h"
#include "receipts/receive_window.h"
#include "reports/report_window.h"
#include "support/session_test.h"
#include "support/text_fit.h"
#include "ui/date_edit.h"
#include "ui/style.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// The screen size every window must fit: least sizes larger than this are reported as cuts.
const QSize kScreen { 1366, 768 };

// Long but ordinary values: 40-character names, the longest cities and districts, money in the
// ten thousands, the longest form of payment.
const QString kHolder = u"FRANCISCO DAS CHAGAS DE OLIVEIRA PEREIRA"_s;
const QString kHolder2 = u"MARIA APARECIDA CONCEIÇÃO DOS SANTOS LIMA"_s;
const QString kDependent = u"ANTÔNIO CARLOS DE ALBUQUERQUE NASCIMENTO"_s;
const QString kCollector = u"SEBASTIÃO BENEDITO DE ALMEIDA GUIMARÃES"_s;
const QString kSeller = u"JOSÉ ROBERTO FERNANDES DE ANDRADE COSTA"_s;
const QString kOperator = u"MARIA APARECIDA SOUZA"_s;

class WindowsReadWholeTest : public SessionTest {
protected:
    // Saves the application's style sheet, palette and font before applying the program's style,
    // and TearDown restores them for the tests that run after this one.
    void SetUp() override
    {
        SessionTest::SetUp();
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        applyZovaStyle(*qApp);
        session.setOperatorLabel(kOperator);
        fill();
    }

    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        SessionTest::TearDown();
    }

    void fill()
    {
        conn().exec(u"insert into planos values (1, 'PLANO FAMÍLIA PREMIUM', 'COBERTURA COMPLETA', 12345.67, "
                    u"0, 1234.56, 123.45), (2, 'PLANO BÁSICO', 'BÁSICO', 45.00, 0, 10.00, 0)"_s);
        // Collectors and sellers each get a fully filled active row 1 and a sparse inactive row 2.
        for (const QString& table : { u"cobradores"_s, u"vendedores"_s }) {
            conn().exec(
                QString(u"insert into "_s + table
                    + u" (id, nome, nascimento, sexo, cpf, estadocivil, endereco, numero, bairro, cidade, "
                      u"uf, "
                      u"cep, telefone, celular, status) values (?, ?, '1970-01-31', 'MASCULINO', "
                      u"'529.982.247-25', 'DIVORCIADO(A)', 'AVENIDA DR. JOSÉ DE ALMEIDA', '1234', "
                      u"'CONJUNTO HABITACIONAL ESPERANÇA', 'SANTO ANTÔNIO DA PLATINA', 'PR', '86.430-000', "
                      u"'(43)3534-1234', '(43)99999-1234', ?)"_s),
                { 1, table == u"cobradores"_s ? kCollector : kSeller, u"ATIVO"_s });
            conn().exec(QString(u"insert into "_s + table
                            + u" (id, nome, cidade, status) values (2, ?, ?, 'INATIVO')"_s),
                { kHolder2, u"CONSELHEIRO MAIRINCK"_s });
        }
        holder(1, kHolder, u"SANTO ANTÔNIO DA PLATINA"_s);
        holder(2, kHolder2, u"CONSELHEIRO MAIRINCK"_s);
        holder(3, u"ANA LIMA"_s, u"IBAITI"_s);
        // The second dependent has a CPF of only mask characters and an inactivation date.
        conn().exec(u"insert into dependentes values (1, 1, ?, 'MASCULINO', 'FILHO(A) SOLTEIRO(A)', "
                    u"'31/12/1999', '529.982.247-25', '12.345.678-9', null, 'ATIVO'), "
                    u"(2, 1, ?, 'FEMININO', 'IRMÃO(Ã)', '01/01/1950', '   .   .   -  ', null, '28/02/2024', "
                    u"'INATIVO')"_s,
            { kDependent, kHolder2 });
        // Twelve installments for holder 1. The first four are paid, alternating between the two
        // long payment forms (odd n → credit card). Numbers are "000001" plus n in four digits, so
        // n=7 gives "0000010007".
        for (int n = 1; n <= 12; ++n) {
            const bool paid = n <= 4;
            conn().exec(u"insert into boleto values (?, 1, ?, 12345.67, ?, ?, ?, ?, ?)"_s,
                { n, n, QDate(2024, 1, 10).addMonths(n - 1), paid ? u"PAGO"_s : u"PENDENTE"_s,
                    paid ? SqlValue(QDate(2024, 1, 10).addMonths(n - 1)) : SqlValue(nullptr),
                    QString(u"000001"_s + QString::number(n).rightJustified(4, u'0')),
                    paid ? SqlValue(n % 2 ? u"CARTÃO CRÉDITO"_s : u"GRATIFICAÇÃO"_s) : SqlValue(nullptr) });
        }
        // Three receipts dated clock.today(), so the main window's grid of the day's receipts has
        // rows.
        for (int n = 1; n <= 3; ++n)
            conn().exec(u"insert into caixa values (?, 1, ?, ?, ?, 12345.67, '2024-05-10', ?, 'À VISTA')"_s,
                { n, kHolder, n + 9, kCollector, clock.today() });
        // Only holder 1 has an enrolment fee, which the later windows test for holders 1 and 3.
        conn().exec(u"insert into adesao values (1, 1, ?, 12345.67, '2024-05-17')"_s, { kSeller });
        conn().exec(u"insert into historico values (1, 1, ?, '2024-05-16')"_s,
            { u"UTILIZOU O PLANO NO VELÓRIO MUNICIPAL DE SANTO ANTÔNIO DA PLATINA"_s });
        conn().exec(u"insert into operador values (?, '1234', 'maria', '2024-01-02')"_s, { kOperator });
        conn().exec(u"insert into parametros values (60, 90)"_s);
        conn().exec(u"insert into log values (1, ?, ?, '2024-05-17', '09:30:15'), "
                    u"(2, 'PADRÃO', 'ACESSOU RELATÓRIO DE TITULARES', '2024-05-16', '17:45:00')"_s,
            { kOperator,
                QString(
                    u"CADASTROU HISTÓRICO UTILIZOU O PLANO NO VELÓRIO MUNICIPAL - TITULAR "_s + kHolder) });
    }

    // Inserts a holder with every column at its long value. The contract is "2024/01/" plus the id
    // padded to five digits, so id 3 gives "2024/01/00003".
    void holder(qint64 id, const QString& name, const QString& city)
    {
        conn().exec(
            u"insert into clientes values (?, ?, ?, ?, ?, '1945-12-31', 'MASCULINO', '12.345.678-9', "
            u"'529.982.247-25', 'DIVORCIADO(A)', 'AVENIDA DR. JOSÉ DE ALMEIDA', '1234', '(43)3534-1234', "
            u"'(43)99999-1234', 'CONJUNTO HABITACIONAL ESPERANÇA', ?, '86.430-000', 'PR', '1', "
            u"'PLANO FAMÍLIA PREMIUM', '2024-01-10', '10', 12345.67, 'ATIVO', 'TRANSFERÊNCIA', 'SIM', "
            u"'ROTA 12', 12, 'EVANGÉLICA', 12, '10', 1)"_s,
            { id, QString(u"2024/01/"_s + QString::number(id).rightJustified(5, u'0')), name, kSeller,
                kCollector, city });
    }

    // Checks the window as it opens and at the least size it can be given (larger only gives its
    // grids more room), and collects what it cuts.
    QStringList showAndCheck(QWidget& window)
    {
        // Waits until the window is really exposed and its pending layout events have run, so
        // cutTexts measures the laid-out widgets.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QStringList cuts = cutTexts(window);
        // To look at them: ZOVA_WINDOW_PNG_DIR=dir, under xvfb-run with QT_QPA_PLATFORM=xcb.
        if (const QString pngs = qEnvironmentVariable("ZOVA_WINDOW_PNG_DIR"); !pngs.isEmpty())
            window.grab().save(pngs + u'/' + QString::number(++m_shot) + u'-'
                + QString::fromLatin1(window.metaObject()->className()).remove(u"zova::"_s) + u".png"_s);
        // The smallest size the window accepts is the larger of its set minimum and its minimum
        // size hint.
        const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
        window.resize(least);
        QCoreApplication::processEvents();
        // Cuts found only at the smaller size are appended; ones already found at the opening size
        // are not repeated.
        for (const QString& cut : cutTexts(window)) {
            if (!cuts.contains(cut))
                cuts << cut;
        }
        // A window whose least size is wider or taller than 1366×768 is reported as a cut in its
        // own right.
        if (least.width() > kScreen.width() || least.height() > kScreen.height())
            cuts << QString::fromLatin1(window.metaObject()->className()) + u" needs "_s
                    + QString::number(least.width()) + u'×' + QString::number(least.height())
                    + u", more than the screen"_s;
        return cuts;
    }

    // Numbers screenshot files in the order the windows were checked.
    int m_shot = 0;
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
};

} // namespace

TEST_F(WindowsReadWholeTest, MainWindowAndEveryRegisteredWindowShowTheirTextsWhole)
{
    MainWindow main(session);
    session.setMainWindow(&main);
    registerWindows(main);
    main.openDataSets();
    main.updateActiveCount();
    // A long operator name in the window's label, as well as in the session.
    main.setOperatorLabel(kOperator);
    main.selectHolder(1);
    QStringList cuts = showAndCheck(main);
    // Opened on a 1366×768 screen (title bar and borders aside), the counter's grid of the day's
    // receipts shows six rows at least: it holds fifteen by the end of a day.
    main.resize(kScreen - QSize(16, 40));
    QCoreApplication::processEvents();
    const QTableView* receipts = main.receiptsGrid();
    // Whole rows that fit: for example, a 240-pixel viewport with 24-pixel rows shows 10.
    const int rowsShown = receipts->viewport()->height() / receipts->verticalHeader()->defaultSectionSize();
    if (rowsShown < 6)
        cuts << u"RECEBIMENTOS DE HOJE shows "_s + QString::number(rowsShown) + u" rows at 1366×768"_s;

    const QStringList entries = main.windowEntries();
    EXPECT_GE(entries.size(), 5);
    for (const QString& entry : entries) {
        // Each window is owned here and deleted at the end of its loop iteration.
        std::unique_ptr<QDialog> window(main.makeWindow(entry));
        ASSERT_TRUE(window) << entry.toStdString();
        if (auto* report = qobject_cast<ReportWindow*>(window.get())) {
            // The first date filter is set to the start of 2020 and every later one to the end of
            // 2030. This spans every row that fill() dated in 2024, so the grid has rows to
            // measure.
            report->FormActivate();
            // A period over all the rows, so the grid shows them.
            bool first = true;
            for (QWidget* filter : report->filters()) {
                if (auto* date = qobject_cast<DateEdit*>(filter)) {
                    date->setDate(first ? QDate(2020, 1, 1) : QDate(2030, 12, 31));
                    first = false;
                }
            }
            report->Consulta();
        }
        cuts << showAndCheck(*window);
        window->close();
    }
    // All cuts from every window are reported at once instead of stopping at the first.
    EXPECT_TRUE(cuts.isEmpty()) << describeCuts(cuts).toStdString();
}

// The windows other windows open (the holder window's notes, the counter's receipts, the
// installment maintenance, the pending booklets' receipt, the print preview) are not on the
// main window's list: each is opened here as its caller would, on the longest values.
TEST_F(WindowsReadWholeTest, WindowsOpenedFromOtherWindowsShowTheirTextsWhole)
{
    MainWindow main(session);
    session.setMainWindow(&main);
    registerWindows(main);
    main.openDataSets();
    main.selectHolder(1);
    // 1234567 cents is 12345.67, the same value the filled rows carry.
    const Money value = Money::fromCents(1234567);
    const QDate due(2024, 12, 10);
    const ResultSet logRows = conn().query(u"select login, acao, data, hora from log order by codigo"_s);
    // A log report built from the two log rows, the long operator name and the clock's current
    // time, previewed at the end.
    const ReportDocument logReport = activityLogReport(logRows,
        u"RELATÓRIO - LOG DE AÇÕES - ATIVIDADES DO USUÁRIO DE: 01/05/2024 A 17/05/2024"_s,
        u"FUNERARIA - LOG DE AÇÕES"_s, kOperator, clock.now());

    // The vector owns each window and deletes them when the test ends.
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.emplace_back(new HistoryNoteWindow(session, 1, kHolder));
    windows.emplace_back(new HistoryNoteViewer(session, kHolder, QDate(2024, 5, 16),
        u"UTILIZOU O PLANO NO VELÓRIO MUNICIPAL DE SANTO ANTÔNIO DA PLATINA"_s));
    windows.emplace_back(new ChangeValueWindow(session, { 1, kHolder, 12, value, u"PENDENTE"_s }));
    windows.emplace_back(new RenumberWindow(session, 1, kHolder));
    windows.emplace_back(new ReceiveWindow(
        session, Installment { 1, kHolder, 12, value, due, u"PENDENTE"_s, QDate() }, ReceiveWindowHooks {}));
    windows.emplace_back(new BarcodeWindow(session, BarcodeWindowHooks {}));
    windows.emplace_back(new PendingReceiveWindow(session, { 1, kHolder, std::nullopt, 12, value, due }));
    // Holder 1 has an enrolment fee on record and holder 3 has none, so both forms of the window
    // are checked.
    for (qint64 holderId : { 1, 3 }) // with the fee on record and without
        windows.emplace_back(new EnrolmentFeeWindow(
            session, { holderId, holderId == 1 ? kHolder : u"ANA LIMA"_s, 5, 12, [](QWidget*) {} }));
    windows.emplace_back(
        new SelectInstallmentsWindow(session, 1, kHolder, main.installmentModel()->result()));
    windows.emplace_back(new PreviewWindow(logReport, session.dialogs()));

    QStringList cuts;
    for (const auto& window : windows) {
        cuts << showAndCheck(*window);
        window->close();
    }
    EXPECT_TRUE(cuts.isEmpty()) << describeCuts(cuts).toStdString();
}
