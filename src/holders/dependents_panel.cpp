/*
 * Shows one holder's dependents as a grid beside an edit form, and drives browsing, insert, edit,
 * delete and save from a toolbar. setHolder stores the holder, plan and instalment value and
 * reloads the grid; moving the grid's current row loads that dependent into the fields unless a
 * reload or an edit is under way. TrataBotoes2 flips m_editing, refreshes the buttons and emits
 * editingChanged: inserir and editar call it to enter editing, and salvar, cancelar and setHolder
 * call it to leave. A save runs VerificaCampos2, a confirmation, the database write and a log
 * entry, then reloads the grid on the saved row and emits dependentsChanged; a delete confirms,
 * writes, logs and reloads the same way.
 */
#include "holders/dependents_panel.h"

#include "core/cpf.h"
#include "core/dates.h"
#include "db/db_error.h"
#include "holders/dependent_operations.h"
#include "holders/holder_operations.h"
#include "ui/date_edit.h"
#include "ui/field_helpers.h"
#include "ui/masked_line_edit.h"
#include "ui/record_navigator.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Keeps each of the five action buttons at least 96 wide, whatever its caption.
QPushButton* toolbarButton(const QString& text, QWidget* parent)
{
    QPushButton* button = makeButton(text, parent);
    button->setMinimumWidth(96);
    return button;
}

// The field names pick columns of loadDependents' result; only the name column stretches.
std::vector<GridColumn> gridColumns()
{
    return {
        { .field = u"nome"_s, .title = u"Dependente"_s, .sample = sample::name(), .stretch = true },
        { u"sexo"_s, u"Sexo"_s, CellFormat::text(), Qt::AlignCenter, 0, {}, u"M"_s },
        { u"nascimento"_s, u"Nascimento"_s, CellFormat::date() },
        { u"idade"_s, u"Idade"_s, CellFormat::integer() },
        { .field = u"grau"_s, .title = u"Parentesco"_s, .sample = sample::kinship() },
        { .field = u"cpf"_s, .title = u"CPF"_s, .sample = u"000.000.000-00"_s },
        { .field = u"status"_s, .title = u"Status"_s, .sample = u"INATIVO"_s },
    };
}

} // namespace

// Order matters: buildFields and buildToolbar create the widgets that the connects below use, and
// the navigator gets its view only after buildToolbar has made it.
DependentsPanel::DependentsPanel(Session& session, QWidget* parent)
    : QGroupBox(u"CADASTRO DE DEPENDENTES"_s, parent)
    , m_session(session)
{
    m_model = new ResultTableModel(gridColumns(), this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(buildFields(), 2);
    top->addWidget(m_grid, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addLayout(top, 1);
    layout->addWidget(buildToolbar());
    m_navigator->setView(m_grid);

    connect(m_inserir, &QPushButton::clicked, this, &DependentsPanel::inserir);
    connect(m_salvar, &QPushButton::clicked, this, &DependentsPanel::salvar);
    connect(m_editar, &QPushButton::clicked, this, &DependentsPanel::editar);
    connect(m_excluir, &QPushButton::clicked, this, &DependentsPanel::excluir);
    connect(m_cancelar, &QPushButton::clicked, this, &DependentsPanel::cancelar);
    // Moves made by reload are ignored because reload loads the fields itself once the row is set;
    // moves while editing are ignored so the typed fields are not overwritten.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_reloading && !m_editing)
            CarregaCampos2();
    });
    // Picked from the list, by the arrow keys, or typed and then left: not every keystroke, whose
    // completion may show "EXTRA" half typed.
    connect(m_parentesco, &QComboBox::textActivated, this, &DependentsPanel::kinshipChanged);
    checkListOnExit(m_parentesco, m_session.dialogs());

    // The panel opens browsing, with the fields disabled and the counter showing the model's rows.
    DesabilitaCampos2();
    applyButtonStates();
    showCount();
}

// Each field takes two grid rows, caption above field, so place(row, col) fills rows 2·row and
// 2·row+1; e.g. the CPF at row 2 lands on grid rows 4 and 5, and the empty row 6 takes the spare
// height.
QWidget* DependentsPanel::buildFields()
{
    auto* box = new QWidget(this);
    m_codigo = new QLineEdit(box);
    m_codigo->setReadOnly(true);
    // Display only: it is filled from the stored row or from insertDependent's id, and whether it
    // is empty decides between update and insert in SalvarDependente.
    m_codigo->setEnabled(false);
    m_codigo->setFocusPolicy(Qt::NoFocus);
    m_nome = new QLineEdit(box);
    m_nome->setMaxLength(80);
    keepUpperCase(m_nome);
    reserveWidth(m_nome, { sample::name() });
    m_sexo = fixedList({ u"MASCULINO"_s, u"FEMININO"_s }, box);
    m_nascimento = new DateEdit(box);
    m_parentesco = new QComboBox(box);
    m_parentesco->setEditable(true);
    m_parentesco->setInsertPolicy(QComboBox::NoInsert);
    m_parentesco->addItems(kinshipItems());
    m_parentesco->setCurrentIndex(-1);
    m_parentesco->setMaxVisibleItems(20);
    // The items are upper case and the exit check compares exactly: "filho" completes to "FILHO(A)".
    m_parentesco->lineEdit()->setMaxLength(20);
    keepUpperCase(m_parentesco->lineEdit());
    m_cpf = new MaskedLineEdit(kCpfMask, u'_', box);
    m_status = fixedList({ u"ATIVO"_s, u"INATIVO"_s }, box);

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    auto place = [&](int row, int col, QLabel* caption, QWidget* field, int span = 1) {
        grid->addWidget(caption, row * 2, col, 1, span);
        grid->addWidget(field, row * 2 + 1, col, 1, span);
    };
    place(0, 0, captionLabel(u"CÓD."_s, box), m_codigo);
    place(0, 1, requiredCaption(u"DEPENDENTE"_s, box), m_nome, 3);
    place(1, 0, requiredCaption(u"SEXO"_s, box), m_sexo);
    place(1, 1, captionLabel(u"NASCIMENTO"_s, box), m_nascimento);
    place(1, 2, requiredCaption(u"PARENTESCO"_s, box), m_parentesco, 2);
    place(2, 0, captionLabel(u"CPF"_s, box), m_cpf, 2);
    place(2, 2, requiredCaption(u"STATUS"_s, box), m_status);
    grid->setRowStretch(6, 1);
    for (int col = 0; col < 4; ++col)
        grid->setColumnStretch(col, 1);

    // Tab order follows editableFields, so that list also sets the keyboard sequence.
    const QList<QWidget*> order = editableFields();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    return box;
}

QWidget* DependentsPanel::buildToolbar()
{
    auto* bar = new QWidget(this);
    m_navigator = new RecordNavigator(bar);
    m_inserir = toolbarButton(u"I&NSERIR"_s, bar);
    m_salvar = toolbarButton(u"S&ALVAR"_s, bar);
    m_editar = toolbarButton(u"E&DITAR"_s, bar);
    m_excluir = toolbarButton(u"EXC&LUIR"_s, bar);
    m_cancelar = toolbarButton(u"CANCELA&R"_s, bar);

    auto* counter = new QGroupBox(u"DEPENDENTES"_s, bar);
    counter->setMinimumWidth(130);
    m_count = counterLabel({}, counter);
    auto* counterRow = new QHBoxLayout(counter);
    counterRow->setContentsMargins(12, 2, 12, 2);
    counterRow->addWidget(m_count, 0, Qt::AlignCenter);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_navigator);
    row->addSpacing(12);
    for (QPushButton* b : { m_inserir, m_salvar, m_editar, m_excluir, m_cancelar })
        row->addWidget(b);
    row->addStretch();
    row->addWidget(counter);
    return bar;
}

// The fields that are enabled, disabled and tab-ordered together; the code field is left out
// because it is never typed.
QList<QWidget*> DependentsPanel::editableFields() const
{
    return { m_nome, m_sexo, m_nascimento, m_parentesco, m_cpf, m_status };
}

QWidget* DependentsPanel::statusField() const
{
    return m_status;
}

QWidget* DependentsPanel::firstField() const
{
    return m_nome;
}

// Leaving edit mode goes through TrataBotoes2, so editingChanged(false) is emitted before the new
// holder's list loads.
void DependentsPanel::setHolder(qint64 holderId, qint64 planId, Money parcela)
{
    if (m_editing) {
        // A new holder must not receive the half-typed dependent of the previous one.
        TrataBotoes2();
        DesabilitaCampos2();
    }
    m_holderId = holderId;
    m_planId = planId;
    m_parcela = parcela;
    Dependentes();
}

// Reloads the current holder with no id to reselect, so the first row becomes current.
void DependentsPanel::Dependentes()
{
    reload(0, 0);
}

// An edit under way is cancelled, restoring the stored values, before the buttons are disabled.
void DependentsPanel::setReadOnly(bool readOnly)
{
    if (readOnly && m_editing)
        cancelar();
    m_readOnly = readOnly;
    applyButtonStates();
}

// Callers treat 0 as no dependent selected.
qint64 DependentsPanel::currentId() const
{
    return currentInteger(*m_grid, *m_model, u"id");
}

void DependentsPanel::showCount()
{
    m_count->setText(counterText(m_model->rowCount()));
}

// Selects the row holding selectId when listed, otherwise fallbackRow clamped into range; e.g.
// deleting row 2 of 3 leaves 2 rows and row 1 becomes current. m_reloading silences the row-change
// handler while the model is replaced, so the fields load once at the end.
void DependentsPanel::reload(qint64 selectId, int fallbackRow)
{
    m_reloading = true;
    try {
        // Without a holder the list is emptied and nothing is queried.
        if (m_holderId == 0)
            m_model->clear();
        else
            m_model->setResult(loadDependents(m_session.db(), m_holderId, m_session.clock().today()));
    } catch (const DbError& e) {
        // A failed load shows an empty list and the error rather than rows of the previous holder.
        m_model->clear();
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    const int rows = m_model->rowCount();
    if (rows > 0 && !(selectId != 0 && moveToId(selectId)))
        m_grid->setCurrentIndex(m_model->index(std::clamp(fallbackRow, 0, rows - 1), 0));
    m_reloading = false;
    m_navigator->updateButtons();
    if (rows > 0)
        CarregaCampos2();
    else
        clearFields();
    showCount();
}

bool DependentsPanel::moveToId(qint64 id)
{
    return moveToValue(*m_grid, *m_model, u"id", id);
}

// Toggles rather than sets, so each caller checks m_editing first to keep the mode and the buttons
// in step.
void DependentsPanel::TrataBotoes2()
{
    m_editing = !m_editing;
    applyButtonStates();
    emit editingChanged(m_editing);
}

// Read-only still allows browsing: only the action buttons depend on m_readOnly.
void DependentsPanel::applyButtonStates()
{
    const bool browse = !m_editing;
    for (QPushButton* b : { m_inserir, m_editar, m_excluir })
        b->setEnabled(browse && !m_readOnly);
    m_salvar->setEnabled(m_editing && !m_readOnly);
    m_cancelar->setEnabled(m_editing && !m_readOnly);
    m_navigator->setEnabled(browse);
    // Another row chosen mid-edit would replace the fields being typed.
    m_grid->setEnabled(browse);
}

void DependentsPanel::setFieldsEnabled(bool enabled)
{
    for (QWidget* field : editableFields())
        field->setEnabled(enabled);
}

void DependentsPanel::clearFields()
{
    m_codigo->clear();
    m_nome->clear();
    m_sexo->setCurrentIndex(-1);
    m_nascimento->setText(m_nascimento->blankText());
    m_parentesco->setCurrentIndex(-1);
    m_parentesco->setEditText(QString());
    m_cpf->setText(m_cpf->blankText());
    m_status->setCurrentIndex(-1);
}

void DependentsPanel::LimpaCampos2()
{
    // "STATUS" keeps what it showed: the usual status of the next dependent too.
    const int status = m_status->currentIndex();
    clearFields();
    m_status->setCurrentIndex(status);
    if (m_nome->isEnabled())
        m_nome->setFocus();
}

// Reads the selected dependent again from the database, limited to the current holder, rather than
// from the grid; a DbError is shown and then handled like a missing row.
void DependentsPanel::CarregaCampos2()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    std::optional<DependentRecord> d;
    try {
        d = loadDependent(m_session.db(), m_holderId, id);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    if (!d) {
        clearFields(); // gone meanwhile: show nothing rather than another dependent's data
        return;
    }
    m_codigo->setText(QString::number(d->id));
    m_nome->setText(d->nome);
    m_nascimento->setText(d->nascimento);
    // Selected as an item, so leaving the field untouched does not count as choosing it again.
    const int kinship = m_parentesco->findText(d->grau, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (kinship >= 0)
        m_parentesco->setCurrentIndex(kinship);
    else
        setListText(m_parentesco, d->grau);
    m_cpf->setText(d->cpf);
    setListText(m_sexo, d->sexo);
    setListText(m_status, d->status);
}

// The guards also stop calls that do not come through an enabled button. The cleared code field
// makes the next save an insert.
void DependentsPanel::inserir()
{
    if (m_readOnly || m_editing)
        return;
    if (m_holderId == 0) {
        m_session.dialogs().warning(
            u"Atenção"_s, u"É necessário cadastrar um Titular antes de cadastrar Dependente.\r\r"_s);
        return;
    }
    TrataBotoes2();
    HabilitaCampos2();
    LimpaCampos2();
    m_nome->setFocus();
}

void DependentsPanel::editar()
{
    if (m_readOnly || m_editing)
        return;
    if (m_holderId == 0) {
        m_session.dialogs().warning(
            u"Atenção"_s, u"É necessário cadastrar um Titular antes de editar Dependente.\r\r"_s);
        return;
    }
    // Nothing to edit when no row is current.
    if (currentId() == 0)
        return;
    TrataBotoes2();
    HabilitaCampos2();
    m_nome->setFocus();
}

// The current row's stored values replace whatever was typed.
void DependentsPanel::cancelar()
{
    if (!m_editing)
        return;
    TrataBotoes2();
    DesabilitaCampos2();
    if (currentId() != 0)
        CarregaCampos2();
    else
        clearFields(); // an insert cancelled with no dependent listed
    if (m_grid->isEnabled())
        m_grid->setFocus();
}

// Shows the error, puts focus on the field at fault and returns false, so each check in
// VerificaCampos2 fits on one line.
bool DependentsPanel::refuse(const QString& text, QWidget* field)
{
    m_session.dialogs().error(u"Erro"_s, text);
    field->setFocus();
    return false;
}

// Checks run in this order and stop at the first failure, which keeps focus on that field.
bool DependentsPanel::VerificaCampos2()
{
    // At least 5 non-blank characters: "ANA" is refused, "ANA L" passes.
    if (m_nome->text().trimmed().size() < 5)
        return refuse(u"O campo \"Dependente\" é obrigatório!"_s, m_nome);
    if (m_parentesco->currentText().isEmpty())
        return refuse(u"O campo \"Grau de Parentesco\" é obrigatório!"_s, m_parentesco);
    // A save by its shortcut never left the field, so its exit check did not run.
    if (!keepListText(m_parentesco, m_session.dialogs())) {
        m_parentesco->setFocus();
        return false;
    }
    if (m_sexo->currentText().isEmpty())
        return refuse(u"O campo \"Sexo\" é obrigatório!"_s, m_sexo);
    // The mask with no digits means no CPF and skips validation.
    if (m_cpf->text() != kEmptyCpfMask && !cpfValido(m_cpf->text()))
        return refuse(u"\"CPF\" inválido!"_s, m_cpf);
    if (m_status->currentText().isEmpty())
        return refuse(u"O campo \"Status\" é obrigatório!"_s, m_status);
    // A partly typed or impossible date would be stored as text no age can be read from.
    if (!m_nascimento->isBlank() && !m_nascimento->isValidDate())
        return refuse(u"'"_s + m_nascimento->text() + u"' não é uma data válida"_s, m_nascimento);
    return true;
}

// Stopped on a failed check or a database error, leaving the edit open; Declined when the operator
// refuses the confirmation; Saved after the write and the log entry.
DependentsPanel::SaveOutcome DependentsPanel::SalvarDependente()
{
    if (!VerificaCampos2())
        return SaveOutcome::Stopped;
    // An empty code means the form holds a new dependent; for an insert the id below is 0.
    const bool updating = !m_codigo->text().isEmpty();
    const QString name = m_nome->text();
    DependentRecord d;
    d.id = m_codigo->text().toLongLong();
    d.holderId = m_holderId;
    d.nome = name;
    d.sexo = m_sexo->currentText();
    d.grau = m_parentesco->currentText();
    // A new dependent without a birth date gets the empty text, an edited one keeps the mask.
    d.nascimento = updating || !m_nascimento->isBlank() ? m_nascimento->text() : QString();
    d.cpf = m_cpf->text();
    d.status = m_status->currentText();

    Dialogs& dialogs = m_session.dialogs();
    const QString question = updating ? u"Deseja realmente salvar as alterações feitas no(a) Dependente \""_s
                                      : u"Deseja realmente fazer a inclusão do(a) Dependente \""_s;
    if (!dialogs.question(u"Confirmação"_s, question + name + u"\"?"_s))
        return SaveOutcome::Declined;
    try {
        if (updating) {
            updateDependent(m_session.db(), d);
        } else {
            // "CÓD." is set only once the row is stored, so after a failure the next save inserts.
            m_codigo->setText(QString::number(insertDependent(m_session.db(), d)));
        }
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            updating ? e.message()
                     : u"Ocorreu um erro ao fazer inclusão de Dependente. Procedimento cancelado. Erro: "_s
                    + e.message() + u"."_s);
        return SaveOutcome::Stopped;
    }
    // Logged only after the write succeeded.
    m_session.GravaLog((updating ? u"ALTEROU DEPENDENTE: "_s : u"CADASTROU DEPENDENTE: "_s) + name
        + u" DO TITULAR "_s + QString::number(m_holderId));
    return SaveOutcome::Saved;
}

// A stopped save leaves the fields for correction; a declined one abandons the edit through
// cancelar. Returns true only when a dependent was stored.
bool DependentsPanel::salvar()
{
    if (!m_editing || m_readOnly)
        return false;
    switch (SalvarDependente()) {
    case SaveOutcome::Stopped:
        return false;
    case SaveOutcome::Declined:
        cancelar();
        return false;
    case SaveOutcome::Saved:
        break;
    }
    // Read before leaving edit mode; after an insert this is the new id, so reload selects the new
    // row.
    const qint64 id = m_codigo->text().toLongLong();
    TrataBotoes2();
    DesabilitaCampos2();
    reload(id, 0);
    m_grid->setFocus();
    emit dependentsChanged();
    return true;
}

void DependentsPanel::excluir()
{
    if (m_readOnly || m_editing)
        return;
    if (m_holderId == 0) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"É necessário cadastrar um Titular e Dependente antes de excluir Dependente.\r\r"_s);
        return;
    }
    const qint64 id = currentId();
    if (id == 0)
        return;
    // The row's position is kept so the selection stays there after the delete, clamped by reload
    // when it was the last row.
    const int row = m_grid->currentIndex().row();
    // The name is taken from the grid before the row is deleted, for the question and the log.
    const QString name = m_model->result().text(row, u"nome");
    Dialogs& dialogs = m_session.dialogs();
    if (!dialogs.question(
            u"Confirmação"_s, u"Deseja realmente efetuar a exclusão do(a) Dependente \""_s + name + u"\"?"_s))
        return;
    try {
        deleteDependent(m_session.db(), m_holderId, id);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão de Dependente. Procedimento cancelado. Erro: "_s + e.message()
                + u"."_s);
        return;
    }
    m_session.GravaLog(u"EXCLUIU DEPENDENTE: "_s + name + u" DO TITULAR "_s + QString::number(m_holderId));
    reload(0, row);
    m_grid->setFocus();
    emit dependentsChanged();
}

// Acts only while editing and only when the extra kinship is chosen. With current instalments the
// warning names the plan's extra value and the holder's instalment so the operator can add them by
// hand; without any, nothing is shown.
void DependentsPanel::kinshipChanged(const QString& text)
{
    if (!m_editing || text != kExtraKinship)
        return;
    Connection& db = m_session.db();
    try {
        // A plan without an extra value shows as zero in the warning.
        const Money extra = planExtraValue(db, m_planId).value_or(Money());
        // The booklet already generated keeps its values; only the next one adds the extra.
        if (!hasCurrentInstallments(db, m_holderId))
            return;
        m_session.dialogs().warning(u"Atenção"_s,
            u"Não é possível atualizar os valores por dependene extra nas parcelas do carnê devido a "
            u"existência "
            u"de parcelas em aberto."_s
                + u"\rAltere manualmente na tela de parcelas o valor das parcelas em aberto somando \""_s
                + extra.format(MoneyFormat::Grouped) + u"\" aos \""_s + m_parcela.format(MoneyFormat::Grouped)
                + u"\" da parcela por dependente extra.     \r"_s
                + u"No próximo carnê o valor será acrescido automaticamente ao gerar o novo carnê.\r\r"_s);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
}

} // namespace zova
