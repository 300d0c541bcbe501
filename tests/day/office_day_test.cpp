// An office day at the counter by keyboard alone, on a 1366×768 screen: the windows open modally
// as on the desk, the keys go to whatever has the focus, and the confirmations are answered Yes.
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/qstring_print.h"
#include "app/windows.h"
#include "booklets/pending_booklets_window.h"
#include "core/barcode.h"
#include "layouts/preview_window.h"
#include "receipts/barcode_window.h"
#include "receipts/pending_receive_window.h"
#include "receipts/receive_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "ui/currency_edit.h"
#include "ui/result_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

constexpr qint64 kAna = 1;
constexpr qint64 kBruno = 2;
constexpr qint64 kCarla = 3; // registered yesterday, no booklet yet

class OfficeDayTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Empresa]\nFantasia=FUNERARIA\nSubtitulo=ASSISTENCIA\n");
        f.close();
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
        office();
        QObject::connect(&hands, &QTimer::timeout, [this] { drive(); });
        hands.start(10);
    }

    void TearDown() override
    {
        hands.stop();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps never ran, first: " << steps.front().what;
        DbTest::TearDown();
    }

    void office()
    {
        conn().exec(u"insert into operador values ('MARIA', '1234', 'maria', '2024-01-02')"_s);
        conn().exec(u"insert into planos values (1, 'PLANO OURO', 'FAMILIAR', 40.00, 0, 0, 0)"_s);
        conn().exec(u"insert into cobradores (id, nome, status) values (1, 'PEDRO', 'ATIVO')"_s);
        conn().exec(u"insert into vendedores (id, nome, status) values (1, 'LUCIA', 'ATIVO')"_s);
        conn().exec(u"insert into parametros values (60, 90)"_s);
        for (auto [id, name] : { std::pair { kAna, u"ANA SOUZA"_s }, std::pair { kBruno, u"BRUNO LIMA"_s },
                 std::pair { kCarla, u"CARLA DIAS"_s } }) {
            conn().exec(
                u"insert into clientes (id, contrato, titular, cobrador, vendedor, status, vencimento, "
                u"valorparcela, seguro, pagamento, carne) values (?, ?, ?, 'PEDRO', 'LUCIA', 'ATIVO', "
                u"'20', 40, 1, 'PLANO OURO', 1)"_s,
                { id, QString(u"2024/01/0000"_s + QString::number(id)), name });
        }
        for (qint64 id : { kAna, kBruno }) {
            for (int p = 1; p <= 12; ++p)
                conn().exec(u"insert into boleto values (?, ?, ?, 40, ?, 'PENDENTE', NULL, ?, NULL)"_s,
                    { p, id, p, QDate(2024, 5, 20).addMonths(p - 1), installmentBarcode(id, p) });
        }
    }

    // What the operator's hands do inside a window once it is the active one.
    struct Step {
        std::function<bool(QWidget*)> is;
        std::function<void(QWidget&)> act;
        std::string what;
    };
    // `ready`: the window has finished what it does on its own (after a receipt, say).
    template <typename W> void inWindow(std::function<void(W&)> act, std::function<bool(W&)> ready = {})
    {
        steps.push_back({ [ready](QWidget* w) {
                             auto* window = qobject_cast<W*>(w);
                             return window && (!ready || ready(*window));
                         },
            [act](QWidget& w) { act(static_cast<W&>(w)); }, W::staticMetaObject.className() });
    }

    void drive()
    {
        QWidget* active = QApplication::activeWindow();
        if (!active) {
            // As the window manager does: the window on top takes the keyboard.
            QWidget* top = QApplication::activeModalWidget();
            QWidget* next = top && top->isVisible() ? top : static_cast<QWidget*>(&main);
            if (next->isVisible())
                next->activateWindow();
            return;
        }
        if (active != waitingOn) {
            waitingOn = active;
            waiting.start();
        }
        if (starting)
            return;
        if (steps.empty() || !steps.front().is(active)) {
            // A window nobody works in would wait for ever: say so and leave it.
            auto* unexpected = qobject_cast<QDialog*>(active);
            if (unexpected && unexpected->isModal() && waiting.elapsed() > 10000) {
                ADD_FAILURE() << "nobody works in " << active->metaObject()->className();
                unexpected->reject();
            }
            return;
        }
        const QRect screen = active->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(active->frameGeometry()))
            << steps.front().what << " does not fit the screen: " << active->frameGeometry().width() << "×"
            << active->frameGeometry().height();
        // The step runs from a timer of its own: it may open a window and wait in it, while these
        // hands go on working in that window (a timer never fires again inside its own slot).
        auto act = std::move(steps.front().act);
        steps.pop_front();
        starting = true;
        QTimer::singleShot(0, active, [this, act = std::move(act), window = QPointer<QWidget>(active)] {
            starting = false;
            if (window)
                act(*window);
        });
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    // The keyboard types into the active window: the operator waits for one to have the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return focused() != nullptr; }));
        QTest::keyClick(focused(), key, modifiers);
    }
    static void type(const QString& text)
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return focused() != nullptr; }));
        QTest::keyClicks(focused(), text);
    }
    // Tab until `target` (or a part of it) has the focus.
    static void tabTo(QWidget* target)
    {
        for (int i = 0; i < 80 && focused() != target && !target->isAncestorOf(focused()); ++i)
            press(Qt::Key_Tab);
        ASSERT_TRUE(focused() == target || target->isAncestorOf(focused()));
    }
    // A button's letter (Alt+letter) clicks it a moment later, as a key press does on screen.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

    bool searchFieldFocused() const { return focused() == main.searchField(); }
    // Back at the main window from another window: it is active, what it does on becoming active
    // is done, and the focus waits in the search field for the next name.
    void backAtMain()
    {
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &main; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(searchFieldFocused()) << "focus on " << focused();
    }
    qint64 currentParcela() const
    {
        return currentInteger(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto");
    }
    QString installment(qint64 holder, int p, const QString& table = u"boleto"_s)
    {
        const ResultSet rs
            = conn().query(QString(u"select concat_ws(' ', status_parcela_boleto, valor_parcela_boleto, "
                                   u"pgto_parcela_boleto) from "_s
                               + table + u" where id_cliente = ? and parcela_boleto = ?"_s),
                { holder, p });
        return rs.isEmpty() ? QString() : rs.text(0, 0);
    }
    qint64 count(const QString& sql, std::initializer_list<SqlValue> params = {})
    {
        return conn().query(sql, params).integer(0, 0);
    }
    QString lastLog()
    {
        return conn().query(u"select acao from log order by codigo desc limit 1"_s).text(0, 0);
    }

    QTemporaryDir dir;
    PathIni ini { dir.filePath(u"Path.ini"_s) };
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(9, 0)) };
    ScriptedDialogs dialogs;
    ModalWindowOpener opener;
    Session session { conn(), ini, clock, dialogs, opener };
    MainWindow main { session };
    QTimer hands;
    std::deque<Step> steps;
    QElapsedTimer waiting;
    QPointer<QWidget> waitingOn;
    bool starting = false; // a step is on its way to its window
};

TEST_F(OfficeDayTest, TheCounterByKeyboardAlone)
{
    session.setMainWindow(&main);
    registerWindows(main);
    main.openDataSets();
    main.show();
    ASSERT_TRUE(main.frameGeometry().width() <= 1366 && main.frameGeometry().height() <= 768);

    // Log in: login, Enter, password (the window closes on its last character), and the Enter a
    // new operator types after a password all the same.
    inWindow<LoginWindow>([](LoginWindow&) {
        type(u"maria"_s);
        press(Qt::Key_Return);
        type(u"1234"_s);
        press(Qt::Key_Return);
    });
    ASSERT_TRUE(showStartupLogin(main, QString(), QString()));
    main.updateActiveCount();
    backAtMain();
    EXPECT_EQ(session.operatorLabel(), u"MARIA"_s);
    EXPECT_EQ(lastLog(), u"ACESSOU O SISTEMA"_s);

    // A name, then F2 on her current installment: Enter in the receive window saves it.
    type(u"ANA"_s);
    ASSERT_EQ(main.selectedHolderId(), kAna);
    EXPECT_EQ(currentParcela(), 1);
    dialogs.answer(true);
    inWindow<ReceiveWindow>([](ReceiveWindow& w) {
        EXPECT_EQ(w.amountField()->value(), Money::fromReais(40));
        press(Qt::Key_Return);
    });
    press(Qt::Key_F2);
    backAtMain();
    EXPECT_EQ(installment(kAna, 1), u"PAGO 40.00 2024-05-17"_s);
    EXPECT_EQ(installment(kAna, 2), u"PENDENTE 40.00"_s);
    EXPECT_EQ(count(u"select count(*) from caixa where cod_titular = ? and parcela = 1"_s, { kAna }), 1);
    EXPECT_EQ(lastLog(), u"RECEBEU PARCELA 1 - TITULAR ANA SOUZA"_s);

    // F3: Bruno's stub read by the reader, received with Enter; Esc leaves the reader window.
    dialogs.answer(true);
    inWindow<BarcodeWindow>([](BarcodeWindow&) {
        type(u"0000020001"_s);
        press(Qt::Key_Return);
    });
    inWindow<ReceiveWindow>([](ReceiveWindow&) { press(Qt::Key_Return); });
    inWindow<BarcodeWindow>([](BarcodeWindow&) { press(Qt::Key_Escape); },
        [](BarcodeWindow& w) { return w.scanField()->text().isEmpty() && w.model()->rowCount() == 0; });
    press(Qt::Key_F3);
    backAtMain();
    EXPECT_EQ(installment(kBruno, 1), u"PAGO 40.00 2024-05-17"_s);
    EXPECT_EQ(count(u"select count(*) from caixa"_s), 2);
    ASSERT_EQ(main.selectedHolderId(), kBruno);

    // The reader's receipt was a mistake: up to installment 1 in the grid, "&ESTORNAR".
    tabTo(main.installmentGrid());
    EXPECT_EQ(currentParcela(), 2);
    press(Qt::Key_Up);
    EXPECT_EQ(currentParcela(), 1);
    dialogs.answer(true);
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return installment(kBruno, 1) == u"PENDENTE 40.00"_s; }));
    EXPECT_EQ(count(u"select count(*) from caixa where cod_titular = ?"_s, { kBruno }), 0);
    EXPECT_EQ(lastLog(), u"ESTORNOU PARCELA 1 - TITULAR BRUNO LIMA"_s);
    EXPECT_EQ(currentParcela(), 1);

    // A new holder's first booklet: her name, then Enter in "MÊS" generates it.
    tabTo(main.searchField());
    type(u"CARLA"_s);
    ASSERT_EQ(main.selectedHolderId(), kCarla) << main.searchField()->text().toStdString();
    ASSERT_TRUE(main.generationControl(u"GERAR CARNÊ"_s)->isEnabled());
    tabTo(main.generationControl(u"MÊS"_s));
    dialogs.answer(true);
    press(Qt::Key_Return);
    EXPECT_EQ(dialogs.last().text, u"Deseja gerar \"12\" parcela(s) para o Titular \"CARLA DIAS\"?\r\r"_s);
    EXPECT_EQ(count(u"select count(*) from boleto where id_cliente = ? and status_parcela_boleto = "
                    u"'PENDENTE'"_s,
                  { kCarla }),
        12);
    EXPECT_EQ(conn()
                  .query(u"select min(vencimento_parcela_boleto), max(vencimento_parcela_boleto) from boleto "
                         u"where id_cliente = ?"_s,
                      { kCarla })
                  .text(0, 1),
        u"2025-04-20"_s);
    EXPECT_EQ(lastLog(), u"GEROU PARCELAS - TITULAR CARLA DIAS"_s);
    EXPECT_TRUE(searchFieldFocused());
    EXPECT_EQ(currentParcela(), 1);
    EXPECT_FALSE(main.generationControl(u"GERAR CARNÊ"_s)->isEnabled());

    // F4 shows the booklet's stubs; Esc closes the preview.
    inWindow<PreviewWindow>([](PreviewWindow&) { press(Qt::Key_Escape); });
    press(Qt::Key_F4);
    backAtMain();
    EXPECT_EQ(count(u"select count(*) from boleto where id_cliente = ?"_s, { kCarla }), 12);

    // "&QUITAR": nothing paid, so the whole booklet goes to the pending booklets.
    dialogs.answer(true);
    dialogs.answer(true);
    press(Qt::Key_Q, Qt::AltModifier);
    ASSERT_TRUE(waitFor(
        [&] { return count(u"select count(*) from boleto where id_cliente = ?"_s, { kCarla }) == 0; }));
    EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = ?"_s, { kCarla }), 12);
    EXPECT_EQ(count(u"select carne from clientes where id = ?"_s, { kCarla }), 2);
    EXPECT_EQ(lastLog(), u"QUITOU TODAS AS PARCELAS - TITULAR CARLA DIAS"_s);
    EXPECT_EQ(main.panelLabel(u"PENDÊNCIA"_s)->text(), u"12 PARCELA(S)"_s);

    // "CARNÊ&S PENDENTES": F2 receives the first pending installment, Esc goes back.
    dialogs.answer(true);
    inWindow<PendingBookletsWindow>([](PendingBookletsWindow& w) {
        EXPECT_EQ(w.countLabel()->text(), u"Foram encontrados 12 registros"_s);
        press(Qt::Key_F2);
    });
    inWindow<PendingReceiveWindow>([](PendingReceiveWindow&) { press(Qt::Key_Return); });
    inWindow<PendingBookletsWindow>([](PendingBookletsWindow&) { press(Qt::Key_Escape); },
        [](PendingBookletsWindow& w) {
            return w.countLabel()->text() == u"Foram encontrados 11 registros"_s;
        });
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return steps.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(installment(kCarla, 1, u"boleto_fechado"_s), u"PAGO 40.00 2024-05-17"_s);
    EXPECT_EQ(count(u"select count(*) from boleto_atrasado where id_cliente = ?"_s, { kCarla }), 11);
    EXPECT_EQ(count(u"select count(*) from caixa where cod_titular = ?"_s, { kCarla }), 1);
    EXPECT_EQ(lastLog(), u"RECEBEU PARCELA 1 DE CARNÊ PENDENTE - TITULAR CARLA DIAS"_s);

    // Back at the main window, ready for the next name.
    backAtMain();
    EXPECT_EQ(main.selectedHolderId(), kCarla);
    EXPECT_EQ(main.receiptsModel()->rowCount(), 2);
}

} // namespace
} // namespace zova::test
