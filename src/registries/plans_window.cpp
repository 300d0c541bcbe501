/*
 * Edits health plans, each with a name, a description and four money amounts, on top of
 * RegistryWindow. The description is kept in upper case and within kPlanDescriptionLength
 * characters, and a label shows how many characters are left. The name is remembered when editing
 * starts, so a rename can be refused while titulares still use the old name. Saving checks the
 * rename, then the fields, asks for confirmation, and inserts or updates before writing the log.
 */
#include "registries/plans_window.h"

#include "db/db_error.h"
#include "ui/currency_edit.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// The trailing 4 is the grid's share of the width against the fields' 3 in build(). The grid side
// therefore gets about 4/7 of the width.
RegistryWindowSetup plansSetup()
{
    const auto money = CellFormat::currency();
    return {
        u"CADASTRO DE PLANOS"_s, u"CONSULTA PLANOS"_s, u"PLANOS"_s,
        {
            { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 48 },
            { u"nome_plano"_s, u"Nome"_s, CellFormat::text(), std::nullopt, 150, {}, sample::planName() },
            { u"valor_plano"_s, u"VL Plano"_s, money, std::nullopt, 90 },
            { u"valor_reajuste_anual"_s, u"VL Reaj. Anual"_s, money, std::nullopt, 120 },
            { u"valor_dep_extra"_s, u"VL Dep. Extra"_s, money, std::nullopt, 112 },
            { u"valor_seguro"_s, u"VL Seguro"_s, money, std::nullopt, 90 },
        },
        u"nome_plano"_s, u"Deseja realmente efetuar a exclusão do Plano \""_s,
        u"Ocorreu um erro ao fazer exclusão do Plano. Procedimento cancelado. Erro: "_s, u"EXCLUIU PLANO: "_s,
        4, // six columns to read whole
    };
}

} // namespace

// m_valorSeguro is the last field, so Enter there saves.
PlansWindow::PlansWindow(Session& session, QWidget* parent)
    : RegistryWindow(session, plansSetup(), parent)
{
    QGroupBox* fields = buildFields();
    build(fields, m_nome, m_valorSeguro);
    resize(1200, 460);
}

QGroupBox* PlansWindow::buildFields()
{
    auto* group = new QGroupBox(u"CADASTRO DE PLANOS"_s, this);
    m_nome = new QLineEdit(group);
    m_nome->setMaxLength(50);
    keepUpperCase(m_nome);
    m_descricao = new QPlainTextEdit(group);
    // Tab leaves the description instead of typing a tab character, so tab order works through it.
    m_descricao->setTabChangesFocus(true);
    m_descricao->setMinimumHeight(90);
    // Starts at the full limit, since the description starts empty.
    m_restantes = captionLabel(QString::number(kPlanDescriptionLength), group);
    m_restantes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_descricao, &QPlainTextEdit::textChanged, this, &PlansWindow::descriptionEdited);
    m_valorPlano = new CurrencyEdit(group);
    m_valorReajuste = new CurrencyEdit(group);
    m_valorDepExtra = new CurrencyEdit(group);
    m_valorSeguro = new CurrencyEdit(group);

    auto* descCaption = new QHBoxLayout;
    descCaption->addWidget(captionLabel(u"DESCRIÇÃO DO PLANO"_s, group));
    descCaption->addStretch();
    descCaption->addWidget(m_restantes);

    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->addWidget(captionLabel(u"CÓDIGO"_s, group), 0, 0);
    grid->addWidget(requiredCaption(u"NOME"_s, group), 0, 1, 1, 3);
    grid->addWidget(codigoField(), 1, 0);
    grid->addWidget(m_nome, 1, 1, 1, 3);
    grid->addLayout(descCaption, 2, 0, 1, 4);
    grid->addWidget(m_descricao, 3, 0, 1, 4);
    grid->addWidget(requiredCaption(u"VALOR DO PLANO"_s, group), 4, 0, 1, 2);
    grid->addWidget(captionLabel(u"VALOR DO REAJUSTE ANUAL"_s, group), 4, 2, 1, 2);
    grid->addWidget(m_valorPlano, 5, 0, 1, 2);
    grid->addWidget(m_valorReajuste, 5, 2, 1, 2);
    grid->addWidget(captionLabel(u"VALOR POR DEPENDENTE EXTRA"_s, group), 6, 0, 1, 2);
    grid->addWidget(captionLabel(u"VALOR DO SEGURO"_s, group), 6, 2, 1, 2);
    grid->addWidget(m_valorDepExtra, 7, 0, 1, 2);
    grid->addWidget(m_valorSeguro, 7, 2, 1, 2);
    // Row 3 holds the description, so it takes any extra height.
    grid->setRowStretch(3, 1);
    for (int col = 0; col < 4; ++col)
        grid->setColumnStretch(col, 1);

    // Enter walks name, description and the amounts; on the last amount it saves.
    setTabOrder(m_nome, m_descricao);
    setTabOrder(m_descricao, m_valorPlano);
    setTabOrder(m_valorPlano, m_valorReajuste);
    setTabOrder(m_valorReajuste, m_valorDepExtra);
    setTabOrder(m_valorDepExtra, m_valorSeguro);
    return group;
}

// Changing the text re-emits textChanged. The first call upper-cases and truncates, and the second
// finds nothing to change and updates the counter. The cursor goes back to its old position,
// capped at the new length. For example, pasting past the limit with the cursor at the end leaves
// it at the last kept character.
void PlansWindow::descriptionEdited()
{
    const QString text = m_descricao->toPlainText();
    const QString kept = text.toUpper().left(kPlanDescriptionLength);
    if (kept != text) {
        const int position = m_descricao->textCursor().position();
        m_descricao->setPlainText(kept); // comes back here once, with nothing left to change
        QTextCursor cursor = m_descricao->textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(kept.size())));
        m_descricao->setTextCursor(cursor);
        return;
    }
    // Shows 0 when the description is full.
    m_restantes->setText(QString::number(kPlanDescriptionLength - text.size()));
}

void PlansWindow::setFieldsEnabled(bool enabled)
{
    for (QWidget* field : std::initializer_list<QWidget*> {
             m_nome, m_descricao, m_valorPlano, m_valorReajuste, m_valorDepExtra, m_valorSeguro })
        field->setEnabled(enabled);
}

void PlansWindow::LimpaCampos()
{
    m_nome->clear();
    m_descricao->clear();
    for (CurrencyEdit* value : { m_valorPlano, m_valorReajuste, m_valorDepExtra, m_valorSeguro })
        value->setValue(Money());
}

ResultSet PlansWindow::loadRows()
{
    return loadPlans(session().db());
}

bool PlansWindow::loadRecord(qint64 id)
{
    const std::optional<PlanRecord> p = loadPlan(session().db(), id);
    if (!p)
        return false;
    m_nome->setText(p->nome);
    m_descricao->setPlainText(p->descricao);
    m_valorPlano->setValue(p->valorPlano);
    m_valorReajuste->setValue(p->valorReajusteAnual);
    m_valorDepExtra->setValue(p->valorDepExtra);
    m_valorSeguro->setValue(p->valorSeguro);
    return true;
}

// Called by the base class when editing starts, while the fields still hold the stored record.
// This makes m_rememberedName the name as saved.
void PlansWindow::afterEditStarted()
{
    m_rememberedName = m_nome->text();
}

PlanRecord PlansWindow::typedRecord() const
{
    PlanRecord p;
    p.id = codigoField()->text().toLongLong();
    p.nome = m_nome->text();
    p.descricao = m_descricao->toPlainText();
    p.valorPlano = m_valorPlano->value();
    p.valorReajusteAnual = m_valorReajuste->value();
    p.valorDepExtra = m_valorDepExtra->value();
    p.valorSeguro = m_valorSeguro->value();
    return p;
}

// Only applies to an existing record whose name differs from the remembered one. The usage check
// uses the old name, since that is what titulares refer to. Returning true stops the save, and a
// database error also stops it.
bool PlansWindow::renameRefused()
{
    if (codigoField()->text().isEmpty() || m_nome->text() == m_rememberedName)
        return false;
    bool used = false;
    try {
        used = planInUse(session().db(), m_rememberedName);
    } catch (const DbError& e) {
        session().dialogs().error(u"Erro"_s, e.message());
        return true;
    }
    if (!used)
        return false;
    session().dialogs().warning(u"Atenção"_s,
        u"Não é possíve alterar o nome do plano.\rO mesmo está sendo utilizado por Titulares.\r\r"_s);
    m_nome->setFocus();
    return true;
}

// Only the name, at least 5 characters after trimming, and a non-zero plan value are required. The
// other amounts may stay zero.
bool PlansWindow::VerificaCampos()
{
    if (m_nome->text().trimmed().size() < 5) {
        refuse(u"O campo \"Nome do Plano\" é obrigatório!"_s, m_nome);
        return false;
    }
    if (m_valorPlano->value().isZero()) {
        refuse(u"O campo \"Valor do Plano\" é obrigatório!"_s, m_valorPlano);
        return false;
    }
    return true;
}

// A refused rename stops the save before field validation, so its warning is shown first.
RegistryWindow::SaveOutcome PlansWindow::saveRecord()
{
    if (renameRefused() || !VerificaCampos())
        return SaveOutcome::Stopped;
    const PlanRecord plan = typedRecord();
    const bool updating = !codigoField()->text().isEmpty();
    Dialogs& dialogs = session().dialogs();
    const QString question = updating ? u"Deseja realmente salvar as alterações feitas no Plano \""_s
                                      : u"Deseja realmente fazer a inclusão do Plano \""_s;
    if (!dialogs.question(u"Confirmação"_s, question + plan.nome + u"\"?"_s))
        return SaveOutcome::Declined;
    try {
        if (updating) {
            updatePlan(session().db(), plan);
        } else {
            // Shown only once the row is stored: after a failure the next save inserts again.
            codigoField()->setText(QString::number(insertPlan(session().db(), plan)));
        }
    } catch (const DuplicatePlanName& e) {
        dialogs.error(u"Duplicidade"_s,
            u"Ocorreu um erro ao fazer inclusão de Plano. Já existe o Plano \""_s + e.name()
                + u"\" cadastrado. Ação Cancelada!"_s);
        m_nome->setFocus();
        return SaveOutcome::Stopped;
    } catch (const DbError& e) {
        if (!updating)
            codigoField()->clear();
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer "_s + (updating ? u"alteração"_s : u"inclusão"_s)
                + u" de Plano. Procedimento cancelado. Erro: "_s + e.message() + u"."_s);
        return SaveOutcome::Stopped;
    }
    session().GravaLog((updating ? u"ALTEROU PLANO: "_s : u"CADASTROU PLANO: "_s) + plan.nome);
    return SaveOutcome::Saved;
}

// The base class confirms, catches a DbError and logs the deletion.
void PlansWindow::removeRecord(qint64 id)
{
    deletePlan(session().db(), id);
}

} // namespace zova
