/*
 * Builds the program's main hub window and keeps its status boxes current: a search bar, holder
 * and dependent grids, the booklet panel with its generation controls, the installment grid beside
 * today's receipts and enrolment fees, action buttons and status boxes. The constructor builds the
 * regions from top to bottom, then wires Enter handling, a one-second clock and the access rules.
 * Buttons are made through addButton, which files each one by caption in m_buttons and routes its
 * click to trigger. button, generationControl and panelLabel later find widgets by those same
 * captions. closeEvent refuses every close until leaveNow sets m_leaving; sair reaches leaveNow
 * once its exit steps pass, or at once for the support-master operator.
 */
#include "app/main_window.h"

#include "ui/enter_as_tab.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// The operator label for which sair skips every exit step.
constexpr QStringView kSuporteMaster = u"SUPORTE MASTER";

// Tags the label with a "role" property of "caption", which sets it apart from the "value" and
// "status" labels made below.
QLabel* caption(const QString& text)
{
    auto* l = new QLabel(text);
    l->setProperty("role", u"caption"_s);
    return l;
}

// A framed value, wide enough for its typical longest value whatever it shows now.
QLabel* valueBox(const QStringList& samples)
{
    auto* l = new QLabel;
    l->setProperty("role", u"value"_s);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(20);
    reserveWidth(l, samples);
    return l;
}

// Computed once and shared by every value box and column fit that needs a money or name width.
const QString kMoneySample = sample::money();
const QString kNameSample = sample::name();

QLabel* statusLabel(const QString& text)
{
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setProperty("role", u"status"_s);
    return l;
}

// The height a grid needs to show `rows` rows under its header, without a horizontal scroll bar.
int gridHeightForRows(const QTableView& view, int rows)
{
    // For example, a 22-pixel header, the 20-pixel rows that grid() sets and a 1-pixel frame give
    // 22 + 6 * 20 + 2 = 144 pixels for six rows.
    return view.horizontalHeader()->sizeHint().height() + rows * view.verticalHeader()->defaultSectionSize()
        + 2 * view.frameWidth();
}

// Makes a read-only table that selects one whole row at a time, hides row numbers and stretches
// its last column into the spare width.
QTableView* grid(QAbstractItemModel* model)
{
    auto* v = new QTableView;
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    // Tab leaves the grid for the next control; the arrows move between rows.
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    // gridHeightForRows reads this section size, so a grid must pass through here before its
    // height is computed from rows.
    v->verticalHeader()->setDefaultSectionSize(20);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}
} // namespace

// Uses Brazilian Portuguese short day and month names with their dots removed, then upper-cases
// the whole text, giving the shape "<DAY>, dd DE <MONTH> DE yyyy".
QString clockDateText(const QDate& date)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString day = br.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    QString month = br.monthName(date.month(), QLocale::ShortFormat);
    day.remove(u'.');
    month.remove(u'.');
    return (day + u", "_s + date.toString(u"dd"_s) + u" de "_s + month + u" de "_s + date.toString(u"yyyy"_s))
        .toUpper();
}

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setObjectName(u"MainWindow"_s);
    setWindowTitle(u"ZOVA"_s);
    // The holder model must exist before buildHolderRegion hands it to its grid.
    m_holders = new HolderListModel(this);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
    // The order matters: buildSearchBar creates m_navigator, which buildHolderRegion binds to the
    // holder grid. The stretch factors of 3 give the holder and installment regions the spare
    // height.
    layout->addWidget(buildSearchBar());
    layout->addWidget(buildHolderRegion(), 3);
    layout->addWidget(buildBookletRegion());
    layout->addWidget(buildInstallmentRegion(), 3);
    layout->addWidget(buildActionBar());
    setCentralWidget(central);
    buildMenus();
    keepAtLeast(*this, QSize(829, 670));
    // The hub takes the screen, so its grids show as many rows as they can.
    if (const QScreen* screen = this->screen())
        resize(size().expandedTo(screen->availableGeometry().size() - QSize(16, 40)));

    // An Enter action that returns true consumes the key. One that returns false lets Enter move
    // on like Tab.
    m_enter = EnterAsTab::install(this);
    // Enter in the month field starts booklet generation when that button exists and is enabled.
    // Otherwise it is still consumed, so focus stays put.
    m_enter->setEnterAction(m_mes, [this] {
        if (QPushButton* b = button(u"GERAR CARNÊ"_s); b && b->isEnabled())
            b->click();
        return true;
    });
    m_enter->setEnterAction(m_searchField, [this] {
        // An empty field has nothing to move on from: an Enter typed after the password (the login
        // closes on its last character) or after a window closed would take the focus to "BUSCA
        // AVANÇADA", and the next Enter would open it, while the operator means to type a name.
        const QString t = m_searchField->text();
        if (t.isEmpty())
            return true;
        // A stub scanned into a code search: its first six digits are the holder.
        if (m_searchKind->currentIndex() == 2 && (t.size() == 8 || t.size() == 10)) {
            m_searchField->setText(QString::number(t.left(6).toLongLong()));
            // setText does not emit textEdited, so the search is run by hand here.
            onSearchEdited(m_searchField->text());
            return true;
        }
        return false;
    });

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tick);
    m_clock->start(1000);
    // Called once at once, so the date and time labels are filled before the first timeout.
    tick();
    // Runs after every widget exists, so the access rules can reach all of them.
    applyAccess();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildSearchBar()
{
    auto* bar = new QWidget;
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    m_exit = new QPushButton(u"&SAIR"_s);
    m_exit->setObjectName(u"exitButton"_s);
    m_exit->setMinimumHeight(40);
    // "CARNÊ&S PENDENTES" shares the letter. A shared letter only moves the focus, first to "&SAIR",
    // and the Enter that follows ended the program; the exit (backup, end of the day) is taken by
    // Tab or the mouse, and Alt+S opens the pending booklets at once.
    m_exit->setShortcut(QKeySequence());
    connect(m_exit, &QPushButton::clicked, this, [this] { sair(); });
    h->addWidget(m_exit);
    m_navigator = new RecordNavigator(bar); // pictures from the program's data, as every navigator
    h->addWidget(m_navigator);

    m_searchGroup = new QGroupBox(u"LOCALIZAR TITULAR "_s);
    auto* g = new QHBoxLayout(m_searchGroup);
    g->setContentsMargins(6, 2, 6, 4);
    m_searchKind = new QComboBox;
    // The position of each item is used elsewhere: the constructor treats index 2 as the code
    // search.
    m_searchKind->addItems({ u"Titular"_s, u"Contrato"_s, u"Código"_s, u"CPF"_s });
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(u"searchField"_s);
    m_searchField->setMaxLength(150);
    m_searchField->installEventFilter(this);
    connect(m_searchKind, &QComboBox::currentIndexChanged, this, &MainWindow::onSearchKindChanged);
    // activated fires even when the operator re-picks the current kind, so onSearchKindChanged
    // also runs then. currentIndexChanged fires only on a real change.
    connect(m_searchKind, &QComboBox::activated, this, &MainWindow::onSearchKindChanged);
    // textEdited fires only on the operator's own typing, not on setText.
    connect(m_searchField, &QLineEdit::textEdited, this, &MainWindow::onSearchEdited);
    g->addWidget(m_searchKind);
    g->addWidget(m_searchField, 1);
    // No entry is passed, so the key given to trigger is the caption itself, ampersand included.
    g->addWidget(addButton(u"BUSCA A&VANÇADA"_s));
    g->addWidget(addButton(u"&BUSCA POR DEPENDENTE"_s));
    h->addWidget(m_searchGroup, 1);
    return bar;
}

QWidget* MainWindow::buildHolderRegion()
{
    auto* region = new QWidget;
    auto* h = new QHBoxLayout(region);
    h->setContentsMargins(0, 0, 0, 0);
    m_holderGrid = grid(m_holders);
    m_holderGrid->setObjectName(u"holderGrid"_s);
    fitGridColumns(*m_holderGrid, [] {
        return std::vector<ColumnFit> { { u"000000"_s, 48 }, { u"0000/00/000000"_s, 104 },
            { kNameSample, 0, true } };
    });
    m_navigator->setView(m_holderGrid);
    // The selection model exists only once grid() has set the model. Each change of the current
    // row refreshes the holder-dependent parts.
    connect(m_holderGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { refreshSelectedHolder(); });
    m_dependents = new ResultTableModel(
        { { .field = u"nome"_s, .title = u"Dependente"_s, .sample = kNameSample, .stretch = true },
            { .field = u"grau"_s, .title = u"Grau"_s, .sample = u"FILHO(A) SOLTEIRO(A)"_s },
            { .field = u"status"_s, .title = u"Status"_s, .sample = u"INATIVO"_s } },
        this);
    m_dependentGrid = grid(m_dependents);
    setupGrid(*m_dependentGrid, *m_dependents);
    // The holder and dependent grids share the width 11 to 9.
    h->addWidget(m_holderGrid, 11);
    h->addWidget(m_dependentGrid, 9);
    return region;
}

QWidget* MainWindow::buildBookletRegion()
{
    auto* region = new QWidget;
    auto* h = new QHBoxLayout(region);
    h->setContentsMargins(0, 0, 0, 0);

    auto* parcelas = new QGroupBox(u"PARCELAS"_s);
    auto* pg = new QGridLayout(parcelas);
    pg->setContentsMargins(6, 2, 6, 4);
    pg->setVerticalSpacing(2);
    m_delivered = new QPushButton;
    m_delivered->setObjectName(u"deliveredFlag"_s);
    m_delivered->setFixedSize(14, 38);
    m_delivered->setToolTip(u"Status de Entrega de Carnê (Vermelho: Não entregue - Verde: Entregue)"_s);
    connect(m_delivered, &QPushButton::clicked, this, &MainWindow::toggleDelivered);
    // The delivery flag spans the caption row and the value row in column 0, left of the four
    // boxes.
    pg->addWidget(m_delivered, 0, 0, 2, 1);
    const std::pair<QString, QStringList> boxes[]
        = { { u"PLANO"_s, { sample::planName() } }, { u"PENDÊNCIA"_s, { u"00 PARCELA(S)"_s, u"NENHUMA"_s } },
              { u"CARNÊ"_s, { u"000"_s } }, { u"ÚLT. VENC."_s, { u"00"_s } } };
    // Each caption goes in row 0 and its value box beneath it in row 1, in columns 1 to 4. m_panel
    // keys each box by its caption, which is how panelLabel finds it.
    for (int i = 0; i < 4; ++i) {
        const auto& [name, samples] = boxes[i];
        pg->addWidget(caption(name), 0, i + 1);
        m_panel[name] = valueBox(samples);
        pg->addWidget(m_panel[name], 1, i + 1);
    }
    // Column 1 (PLANO) and column 2 (PENDÊNCIA) take the spare width 3 to 2.
    pg->setColumnStretch(1, 3);
    pg->setColumnStretch(2, 2);
    auto* strip = new QHBoxLayout;
    // These keys keep the colon of their captions. The "DEP. EXTRA" entry is itself a caption
    // whose text carries a two-digit count.
    m_panel[u"PARCELA:"_s] = valueBox({ kMoneySample });
    m_panel[u"DEP. EXTRA"_s] = caption(u"DEP. EXTRA (00):"_s);
    reserveWidth(m_panel[u"DEP. EXTRA"_s], { u"DEP. EXTRA (00):"_s });
    m_panel[u"DEP. EXTRA VALOR"_s] = valueBox({ kMoneySample });
    m_panel[u"SEGURO:"_s] = valueBox({ kMoneySample });
    strip->addWidget(caption(u"PARCELA:"_s));
    strip->addWidget(m_panel[u"PARCELA:"_s]);
    strip->addWidget(m_panel[u"DEP. EXTRA"_s]);
    strip->addWidget(m_panel[u"DEP. EXTRA VALOR"_s]);
    strip->addWidget(caption(u"SEGURO:"_s));
    strip->addWidget(m_panel[u"SEGURO:"_s]);
    // The strip fills row 2 across all five columns, flag column included.
    pg->addLayout(strip, 2, 0, 1, 5);
    h->addWidget(parcelas, 5);

    auto* gerar = new QGroupBox(u"GERAR CARNÊ"_s);
    auto* gg = new QGridLayout(gerar);
    gg->setContentsMargins(6, 2, 6, 4);
    m_parcelas = new QComboBox;
    // Editable, so a count outside 1 to 24 can still be typed. 12 is the starting value.
    m_parcelas->setEditable(true);
    for (int i = 1; i <= 24; ++i)
        m_parcelas->addItem(QString::number(i));
    m_parcelas->setCurrentText(u"12"_s);
    m_mes = new QComboBox;
    m_mes->setEditable(true);
    // The month accepts at most two characters, matching "1" to "12".
    m_mes->lineEdit()->setMaxLength(2);
    for (int i = 1; i <= 12; ++i)
        m_mes->addItem(QString::number(i));
    m_ano = new QComboBox;
    for (int y = 2020; y <= 2050; ++y)
        m_ano->addItem(QString::number(y));
    // The checkbox's own text is "01", the name under which generationControl returns it.
    m_inicial = new QCheckBox(u"01"_s);
    m_inicial->setToolTip(u"PARCELA INICIAL"_s);
    gg->addWidget(caption(u"PARCELAS"_s), 0, 0);
    gg->addWidget(caption(u"MÊS"_s), 0, 1);
    gg->addWidget(caption(u"ANO"_s), 0, 2);
    gg->addWidget(caption(u"PARCELA\nINICIAL"_s), 0, 3);
    gg->addWidget(m_parcelas, 1, 0);
    gg->addWidget(m_mes, 1, 1);
    gg->addWidget(m_ano, 1, 2);
    gg->addWidget(m_inicial, 1, 3);
    // The constructor's Enter action finds this button by the caption "GERAR CARNÊ" through
    // button().
    QPushButton* gerarButton = addButton(u"GERAR CARNÊ"_s);
    gerarButton->setToolTip(u"GERAR PARCELAS DE CARNÊ"_s);
    gg->addWidget(gerarButton, 2, 0, 1, 4);
    h->addWidget(gerar, 4);

    auto* adesao = new QGroupBox(u"GERAR ADESÃO"_s);
    auto* ag = new QVBoxLayout(adesao);
    ag->setContentsMargins(6, 2, 6, 4);
    QPushButton* adesaoButton = addButton(u"GERAR ADESÃO"_s);
    adesaoButton->setToolTip(u"GERAR PARCELA DE ADESÃO"_s);
    ag->addWidget(adesaoButton);
    h->addWidget(adesao, 1);
    return region;
}

QWidget* MainWindow::buildInstallmentRegion()
{
    auto* region = new QWidget;
    auto* h = new QHBoxLayout(region);
    h->setContentsMargins(0, 0, 0, 0);
    m_installments = new ResultTableModel(
        { { u"parcela_boleto"_s, u"Parc."_s, CellFormat::integer() },
            { u"valor_parcela_boleto"_s, u"Valor"_s, CellFormat::currency() },
            { u"vencimento_parcela_boleto"_s, u"Venc."_s, CellFormat::date() },
            { u"pgto_parcela_boleto"_s, u"Pgto"_s, CellFormat::date() },
            { .field = u"status_parcela_boleto"_s, .title = u"Status"_s, .sample = u"PENDENTE"_s },
            { .field = u"f_pagamento"_s, .title = u"Moeda"_s, .sample = u"CARTÃO CRÉDITO"_s } },
        this);
    // Each installment row gets its colour from its status, its due date and today's date on the
    // session clock.
    m_installments->setRowForeground([this](const ResultSet& rs, int row) {
        return installmentColor(rs.text(row, u"status_parcela_boleto"),
            rs.date(row, u"vencimento_parcela_boleto"), m_session.clock().today());
    });
    m_installmentGrid = grid(m_installments);
    m_installmentGrid->setObjectName(u"installmentGrid"_s);
    setupGrid(*m_installmentGrid, *m_installments);
    // The installment grid takes no spare width. The side column gets it all (stretch 1).
    h->addWidget(m_installmentGrid, 0);
    // Today's receipts over the enrolment fees, so both grids have the width of a whole name.
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);

    m_receiptsGroup = new QGroupBox(u"RECEBIMENTOS DE HOJE"_s);
    auto* rg = new QGridLayout(m_receiptsGroup);
    rg->setContentsMargins(4, 2, 4, 4);
    m_receipts = new ResultTableModel(
        { { .field = u"titular"_s, .title = u"Titular"_s, .sample = kNameSample, .stretch = true },
            { u"parcela"_s, u"Parcela"_s, CellFormat::integer() },
            { u"valor"_s, u"Valor"_s, CellFormat::currency() } },
        this);
    m_receiptsGrid = grid(m_receipts);
    setupGrid(*m_receiptsGrid, *m_receipts);
    m_receiptsGrid->installEventFilter(this);
    // The counter reads the day's receipts here: at least six rows, and the button beside the
    // totals so the rows get the height.
    m_receiptsGrid->setMinimumHeight(gridHeightForRows(*m_receiptsGrid, 6));
    rg->addWidget(m_receiptsGrid, 0, 0, 1, 5);
    m_receiptsTotal = valueBox({ u"R$ 123.456,78"_s });
    m_receiptsCount = valueBox({ u"0000"_s });
    m_receiptsTotalBox = new QWidget;
    auto* tb = new QHBoxLayout(m_receiptsTotalBox);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->addWidget(caption(u"TOTAL"_s));
    tb->addWidget(m_receiptsTotal, 1);
    // Row 1 holds the report button in column 0, the total across columns 1 and 2, and the count
    // caption and box in columns 3 and 4.
    rg->addWidget(addButton(u"RELATÓRIO DE CAIXA"_s), 1, 0);
    rg->addWidget(m_receiptsTotalBox, 1, 1, 1, 2);
    rg->addWidget(caption(u"PARCELAS"_s), 1, 3);
    rg->addWidget(m_receiptsCount, 1, 4);
    // Only row 0 stretches, so the receipts grid takes all the spare height of the group.
    rg->setRowStretch(0, 1);
    side->addWidget(m_receiptsGroup, 1);

    auto* adesao = new QGroupBox(u"ADESÃO"_s);
    auto* ag = new QVBoxLayout(adesao);
    ag->setContentsMargins(4, 2, 4, 4);
    m_adesao = new ResultTableModel(
        { { .field = u"vendedor"_s, .title = u"Vendedor"_s, .sample = kNameSample, .stretch = true },
            { u"valor"_s, u"Valor"_s, CellFormat::currency() },
            { u"data"_s, u"Data"_s, CellFormat::date() } },
        this);
    m_adesaoGrid = grid(m_adesao);
    setupGrid(*m_adesaoGrid, *m_adesao);
    m_adesaoGrid->installEventFilter(this);
    // A holder has one fee, seldom two: the grid keeps to that and leaves the height to the
    // day's receipts.
    m_adesaoGrid->setFixedHeight(gridHeightForRows(*m_adesaoGrid, 2));
    ag->addWidget(m_adesaoGrid);
    side->addWidget(adesao, 0);
    h->addLayout(side, 1);
    return region;
}

QWidget* MainWindow::buildActionBar()
{
    auto* bar = new QWidget;
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* first = new QHBoxLayout;
    // Each caption becomes both the button's text and its trigger key. An ampersand marks its
    // mnemonic letter.
    for (const QString& text : { u"&RECEBER (F2)"_s, u"RECEBER VIA &LEITOR (F3)"_s, u"&ESTORNAR"_s,
             u"EXCL&UIR"_s, u"&QUITAR"_s, u"IMPRIMIR &PARCELA"_s, u"IMPRIMIR  CAR&NÊ (F4)"_s })
        first->addWidget(addButton(text));
    v->addLayout(first);
    auto* second = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(addButton(u"&HISTÓRICO DE CARNÊS"_s));
    left->addWidget(addButton(u"CARNÊ&S PENDENTES"_s));
    second->addLayout(left);
    second->addWidget(buildStatusBoxes(), 1);
    v->addLayout(second);

    // The progress bar and the two panels are parented to the window but kept out of every layout.
    // They stay hidden until shown over the other widgets.
    m_progress = new QProgressBar(this);
    m_progress->hide();
    m_progressPanel = new QLabel(this);
    m_progressPanel->hide();
    m_messagePanel = new QLabel(u"Efetuando backup, por favor aguarde..."_s, this);
    m_messagePanel->setObjectName(u"messagePanel"_s);
    m_messagePanel->setAlignment(Qt::AlignCenter);
    // Placed by fixed window coordinates, not by a layout.
    m_messagePanel->setGeometry(214, 280, 400, 60);
    m_messagePanel->hide();
    return bar;
}

QWidget* MainWindow::buildStatusBoxes()
{
    m_date = statusLabel(QString());
    m_time = statusLabel(QString());
    m_server = statusLabel(u"SERVIDOR:"_s);
    m_address = statusLabel(u"IP LOCAL:"_s);
    m_operator = statusLabel(kNobodyEntered.toString());
    m_operator->setObjectName(u"operatorLabel"_s);
    m_computer = statusLabel(QString());
    // Each box stacks two status labels under a group title, with no spacing between them.
    auto box = [](const QString& title, QLabel* top, QLabel* bottom) {
        auto* g = new QGroupBox(title);
        auto* v = new QVBoxLayout(g);
        v->setContentsMargins(4, 0, 4, 2);
        v->setSpacing(0);
        v->addWidget(top);
        v->addWidget(bottom);
        return g;
    };
    auto* boxes = new QWidget;
    auto* h = new QHBoxLayout(boxes);
    h->setContentsMargins(0, 0, 0, 0);
    // The three status boxes share the width equally, and the logo takes a quarter of one box.
    h->addWidget(box(u"DATA / HORA"_s, m_date, m_time), 3);
    h->addWidget(box(u"STATUS DA INTERNET"_s, m_server, m_address), 3);
    h->addWidget(box(u"USUÁRIO LOGADO"_s, m_operator, m_computer), 3);
    auto* logo = new QLabel(u"ZOVA"_s);
    logo->setObjectName(u"logo"_s);
    logo->setAlignment(Qt::AlignCenter);
    h->addWidget(logo, 1);
    return boxes;
}

// The caption doubles as the object name and the m_buttons key. A second button with the same
// caption would replace the first in the map, though both would still call trigger.
QPushButton* MainWindow::addButton(const QString& text, const QString& entry)
{
    auto* b = new QPushButton(text);
    b->setObjectName(text);
    const QString key = entry.isEmpty() ? text : entry;
    connect(b, &QPushButton::clicked, this, [this, key] { trigger(key); });
    m_buttons[text] = b;
    return b;
}

// Returns nullptr for a caption with no button, which callers such as the Enter action check.
QPushButton* MainWindow::button(const QString& text) const
{
    const auto it = m_buttons.find(text);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Maps the captions of the generation controls to their widgets and falls back to the buttons for
// any other name.
QWidget* MainWindow::generationControl(const QString& name) const
{
    if (name == u"PARCELAS"_s)
        return m_parcelas;
    if (name == u"MÊS"_s)
        return m_mes;
    if (name == u"ANO"_s)
        return m_ano;
    if (name == u"01"_s)
        return m_inicial;
    return button(name);
}

// "TOTAL" and "RECEBIMENTOS PARCELAS" are handled first because those labels are not in m_panel.
// "PARCELAS" alone is also a caption in the booklet area.
QLabel* MainWindow::panelLabel(const QString& name) const
{
    if (name == u"TOTAL"_s)
        return m_receiptsTotal;
    if (name == u"RECEBIMENTOS PARCELAS"_s)
        return m_receiptsCount;
    const auto it = m_panel.find(name);
    return it == m_panel.end() ? nullptr : it->second;
}

void MainWindow::tick()
{
    // Reads the time from the session clock rather than from the system, and sets both labels on
    // each tick.
    const QDateTime now = m_session.clock().now();
    m_date->setText(clockDateText(now.date()));
    m_time->setText(now.time().toString(u"HH:mm:ss"_s));
}

void MainWindow::setServerLabel(const QString& host)
{
    // Clears the red style that setServerNotConnected may have left, before showing the host name.
    m_server->setStyleSheet(QString());
    m_server->setText(u"SERVIDOR: "_s + host.trimmed());
}

void MainWindow::setServerNotConnected()
{
    m_server->setStyleSheet(u"color:#FF0000;"_s);
    m_server->setText(u"NÃO CONECTADO"_s);
}

void MainWindow::setAddressLabel(const QString& ip)
{
    m_address->setText(u"IP LOCAL: "_s + ip);
}

void MainWindow::setOperatorLabel(const QString& text)
{
    // The label shown is whatever the session holds after the set, and access is re-applied for
    // the new operator.
    m_session.setOperatorLabel(text);
    m_operator->setText(m_session.operatorLabel());
    applyAccess();
}

void MainWindow::setComputerLabel(const QString& text)
{
    m_computer->setText(text);
}
QString MainWindow::serverLabelText() const
{
    return m_server->text();
}
QString MainWindow::addressLabelText() const
{
    return m_address->text();
}
QString MainWindow::operatorLabelText() const
{
    return m_operator->text();
}
QString MainWindow::computerLabelText() const
{
    return m_computer->text();
}

void MainWindow::setOperatorCaption()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The title ends with the program file's modification time, which stands for the version.
    setWindowTitle(m_session.LeIni(u"FANTASIA"_s) + u" - "_s + m_session.LeIni(u"SUBTITULO"_s)
        + u" :: VERSÃO: "_s + exe.lastModified().toString(u"dd/MM/yyyy hh:mm:ss"_s));
}

bool MainWindow::sair()
{
    if (m_session.operatorLabel() != kSuporteMaster) {
        // Steps run in order, and the first one that returns false stops the exit, leaving the
        // later steps unrun.
        for (const auto& step : m_exitSteps) {
            if (!step())
                return false;
        }
    }
    leaveNow();
    return true;
}

void MainWindow::leaveNow()
{
    // m_leaving must be set before close(), or closeEvent would refuse the close. quit() then ends
    // the event loop.
    m_leaving = true;
    close();
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_leaving) {
        event->accept();
        return;
    }
    // Any other close, such as the title-bar button, is refused and the operator is told to use
    // "SAIR".
    event->ignore();
    m_session.dialogs().warning(u"Atenção"_s, u"Utilize o botão \"SAIR\""_s);
}

} // namespace zova
