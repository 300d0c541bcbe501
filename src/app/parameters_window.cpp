/*
 * A dialog editing the single row of the parameters table in a two-column grid. The six buttons
 * switch between a browsing set and an editing set, and the grid's edit triggers follow them.
 * inserir or editar open a row for editing; salvar writes it through insertParameters or
 * updateParameters; cancelar discards it; excluir deletes the current row. Each of these ends in
 * reload, which rebuilds the grid from the database and forgets the row being edited. m_before
 * keeps the values an edit started from, so updateParameters finds the row by them.
 */
#include "app/parameters_window.h"

#include "app/operator_accounts.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// These texts are both the button captions and the object names button() looks up; TrataBotoes
// walks them all.
const QString kButtons[]
    = { u"&INSERIR"_s, u"&EDITAR"_s, u"&SALVAR"_s, u"&CANCELAR"_s, u"E&XCLUIR"_s, u"&SAIR"_s };

// Whole numbers of days only.
class DaysDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        // Only whole numbers from 0 to 99999 can be typed. An emptied cell is still possible, and
        // days() turns it into NULL.
        edit->setValidator(new QIntValidator(0, 99999, edit));
        return edit;
    }
};

std::optional<qint64> days(const QStandardItem* item)
{
    bool ok = false;
    // A missing item or text that does not parse as a number gives nullopt, stored as NULL; " 12 "
    // gives 12.
    const qint64 v = item ? item->text().trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
} // namespace

ParametersWindow::ParametersWindow(Session& session, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
{
    setObjectName(u"ParametersWindow"_s);
    setWindowTitle(session.caption(u"PARÂMETROS"_s));
    auto* group = new QGroupBox(u"ALTERAR PARÂMETROS"_s, this);
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({ u"Dias Inativação"_s, u"Dias Carência do Plano"_s });
    m_grid = new QTableView(group);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new DaysDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QHBoxLayout;
    for (const QString& text : kButtons) {
        QPushButton* b = makeButton(text, group);
        b->setObjectName(text);
        buttons->addWidget(b);
    }
    auto* gv = new QVBoxLayout(group);
    gv->addWidget(m_grid, 1);
    gv->addLayout(buttons);
    QVBoxLayout* body = addTitledBody(*this, u"PARÂMETROS"_s, 6);
    body->addWidget(group, 1);
    keepAtLeast(*this, QSize(560, 260));

    // Save and Cancel start disabled and the other four enabled. TrataBotoes depends on this
    // split, since it only inverts each state.
    button(u"&SALVAR"_s)->setEnabled(false);
    button(u"&CANCELAR"_s)->setEnabled(false);
    setEditable(false);
    // The grid is exempt from Enter-as-Tab, so Enter inside it is not turned into a focus move.
    EnterAsTab::install(this)->exempt(m_grid);
    connect(button(u"&INSERIR"_s), &QPushButton::clicked, this, &ParametersWindow::inserir);
    connect(button(u"&EDITAR"_s), &QPushButton::clicked, this, &ParametersWindow::editar);
    connect(button(u"&SALVAR"_s), &QPushButton::clicked, this, &ParametersWindow::salvar);
    connect(button(u"&CANCELAR"_s), &QPushButton::clicked, this, &ParametersWindow::cancelar);
    connect(button(u"E&XCLUIR"_s), &QPushButton::clicked, this, &ParametersWindow::excluir);
    connect(button(u"&SAIR"_s), &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

QPushButton* ParametersWindow::button(const QString& text) const
{
    return findChild<QPushButton*>(text);
}

void ParametersWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(m_session.caption(u"PARÂMETROS"_s));
    // While a row is being edited, showing the window does not reload, so typed values are kept.
    if (!isEditing())
        reload();
}

void ParametersWindow::TrataBotoes()
{
    // Every button's state is inverted. Example: browsing has Insert, Edit, Delete and Exit on;
    // after one call only Save and Cancel are on. Start and end of an edit must therefore each
    // call it exactly once.
    for (const QString& text : kButtons)
        button(text)->setEnabled(!button(text)->isEnabled());
}

void ParametersWindow::setEditable(bool on)
{
    m_grid->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void ParametersWindow::reload()
{
    // After a reload no row is being edited, so salvar writes nothing until inserir or editar set
    // a row again.
    m_editRow = -1;
    m_inserting = false;
    m_model->removeRows(0, m_model->rowCount());
    try {
        const ResultSet rows = loadParameters(m_session.db());
        for (int r = 0; r < rows.rowCount(); ++r) {
            QList<QStandardItem*> items;
            for (int c = 0; c < 2; ++c) {
                auto* item = new QStandardItem(rows.text(r, c));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            m_model->appendRow(items);
        }
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void ParametersWindow::inserir()
{
    // Only one row is allowed; reload also resets any pending edit state.
    if (m_model->rowCount() > 0) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"É permitida apenas uma linha de parâmetros. Edite o parâmetro atual para alterações ou exclua "
            u"e "
            "insira nova linha de parâmetros.\r\r"_s);
        reload();
        return;
    }
    TrataBotoes();
    setEditable(true);
    // The new row's empty cells read as NULL if left unfilled.
    m_model->appendRow({ new QStandardItem, new QStandardItem });
    m_editRow = m_model->rowCount() - 1;
    m_inserting = true;
    m_grid->setCurrentIndex(m_model->index(m_editRow, 0));
    m_grid->edit(m_grid->currentIndex());
}

void ParametersWindow::editar()
{
    if (m_model->rowCount() == 0) {
        // Nothing to edit: the new row is typed as an insertion, with the buttons of one.
        inserir();
        return;
    }
    TrataBotoes();
    setEditable(true);
    // Edits the current row, or row 0 when no row is current.
    m_editRow = std::max(0, m_grid->currentIndex().row());
    m_inserting = false;
    // The values the edit starts from; updateParameters finds the row by them.
    m_before = { days(m_model->item(m_editRow, 0)), days(m_model->item(m_editRow, 1)) };
    m_grid->setCurrentIndex(m_model->index(m_editRow, 0));
    m_grid->edit(m_grid->currentIndex());
}

void ParametersWindow::salvar()
{
    // What is still in the cell editor belongs to the row: leaving the cell commits it.
    const QModelIndex current = m_grid->currentIndex();
    // Clearing and restoring the current index closes the open editor and commits its text to the
    // model before the values are read.
    m_grid->setCurrentIndex({});
    m_grid->setCurrentIndex(current);
    TrataBotoes();
    setEditable(false);
    if (m_editRow < 0)
        return;
    const ParameterRow after { days(m_model->item(m_editRow, 0)), days(m_model->item(m_editRow, 1)) };
    try {
        if (m_inserting) {
            insertParameters(m_session.db(), after);
        } else if (!updateParameters(m_session.db(), m_before, after)) {
            m_session.dialogs().warning(u"Atenção"_s,
                u"Os parâmetros foram alterados ou excluídos em outra estação. Nada foi salvo; confira os "
                "valores mostrados e edite de novo.\r\r"_s);
        }
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    // Reloads in every case, so the grid shows what the database now holds.
    reload();
}

void ParametersWindow::cancelar()
{
    TrataBotoes();
    setEditable(false);
    // The unsaved row disappears with the reload.
    reload();
}

void ParametersWindow::excluir()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    try {
        // Deletes at once, with no question, by the values shown in the row rather than by a key.
        deleteParameters(m_session.db(), { days(m_model->item(row, 0)), days(m_model->item(row, 1)) });
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    reload();
}

} // namespace zova
