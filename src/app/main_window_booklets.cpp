// The booklet actions of the main window: generation, settlement and discarding.
#include "app/main_window.h"

#include "booklets/generation.h"
#include "booklets/settlement.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Shown both when the check made before asking finds installments still open and when generation
// itself throws OpenInstallments.
const QString kOpenInstallments
    = u"Ainda existem parcelas em aberto do Titular selecionado. Ação cancelada.\r\r"_s;

// The "PARCELAS" field's number; nothing when the text is not a whole number.
std::optional<int> installmentCount(const QComboBox* box)
{
    // Spaces around the number are ignored, so " 12 " gives 12, while "12a" or an empty field
    // gives nothing. The sign is kept, so the caller decides what to do with zero and negatives.
    bool ok = false;
    const int n = box->currentText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The text is quoted as typed: "abc" gives "\"abc\" não é um valor inteiro válido."
QString notAWholeNumber(const QString& text)
{
    return u"\""_s + text + u"\" não é um valor inteiro válido."_s;
}

// Watches the "PARCELAS" field: keys other than digits are refused as they are typed, and a
// count that is not a positive whole number is refused when the field is left.
class InstallmentCountChecks : public QObject {
public:
    // Parented to the box, so the filter lives and dies with it and no one has to keep the
    // pointer.
    InstallmentCountChecks(QComboBox* box, Dialogs& dialogs)
        : QObject(box)
        , m_box(box)
        , m_dialogs(dialogs)
    {
        // Filters both the combo box and its line edit, because key presses of an editable combo
        // box reach the editor while focus changes reach the box.
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Keys that isNumericSearchKey accepts pass on (false). Every other key press gets the
            // warning and is swallowed (true), so it never reaches the field.
            if (isNumericSearchKey(static_cast<QKeyEvent*>(event)))
                return false;
            m_dialogs.warning(u"Atenção"_s, u"Insira somente valores numéricos!\r\r"_s);
            return true;
        }
        // Only the box's own focus loss starts a check. It is queued so the check runs after the
        // focus-out has been delivered rather than inside it. m_checking stops the focus moves
        // made by the check's own message box from queuing another check.
        if (event->type() == QEvent::FocusOut && watched == m_box && !m_checking)
            QTimer::singleShot(0, this, [this] { checkOnExit(); });
        return false;
    }

private:
    void checkOnExit()
    {
        // Held true for the whole check, covering the message box and the setFocus below.
        m_checking = true;
        const std::optional<int> n = installmentCount(m_box);
        // A non-number keeps its text and shows an error. Zero is replaced by the default "12"
        // after a warning.
        if (!n) {
            m_dialogs.error(u"Erro"_s, notAWholeNumber(m_box->currentText()));
        } else if (*n == 0) {
            m_dialogs.warning(u"Atenção"_s, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s);
            m_box->setCurrentText(u"12"_s);
        }
        // On either failure the focus is sent back to the box, so the operator stays on the field
        // to correct it.
        if (!n || *n == 0)
            m_box->setFocus();
        m_checking = false;
    }

    QComboBox* m_box;
    Dialogs& m_dialogs;
    bool m_checking = false;
};

} // namespace

// The filter is owned by m_parcelas. A second call would install a second filter, and each one
// would warn.
void MainWindow::setupGenerationChecks()
{
    new InstallmentCountChecks(m_parcelas, m_session.dialogs());
}

// ANO is the current year whatever the month proposed: after a settlement in December, "1" of
// this year gives a booklet already overdue. Asked once more, with the dates.
bool MainWindow::confirmPastDueDates(const std::vector<DueDate>& dates)
{
    // Only the first due date is compared with today. An empty list, an invalid first date, or a
    // first date of today or later needs no question. Example: today 15/03/2024 and a first due
    // date of 10/03/2024 ask the question.
    if (dates.empty() || !dates.front().isValid() || dates.front().date() >= m_session.clock().today())
        return true;
    // A date that does not exist is shown by its raw text instead of a formatted date.
    const auto text
        = [](const DueDate& d) { return d.isValid() ? d.date().toString(u"dd/MM/yyyy"_s) : d.text(); };
    return m_session.dialogs().question(u"Confirmação"_s,
        u"A primeira parcela vence em "_s + text(dates.front()) + u", antes de hoje, e a última em "_s
            + text(dates.back()) + u".\rDeseja gerar o carnê com estes vencimentos?\r\r"_s);
}

void MainWindow::GerarCarne()
{
    const qint64 id = selectedHolderId();
    // Needs both a selected holder and a loaded summary, because the summary supplies the
    // installment value of the request.
    if (!id || !m_summary)
        return;
    const QString name = selectedHolderName();
    Dialogs& dialogs = m_session.dialogs();
    const std::optional<int> count = installmentCount(m_parcelas);
    if (!count) {
        dialogs.error(u"Erro"_s, notAWholeNumber(m_parcelas->currentText()));
        return;
    }
    if (*count <= 0) {
        dialogs.warning(u"Atenção"_s, u"Insira somente valores maiores que \"0\" (zero)!\r\r"_s);
        return;
    }
    // MES and ANO come from QString::toInt, so a blank or non-numeric month or year goes into the
    // request as 0.
    GenerationRequest request { id, m_summary->valorParcela, *count, m_mes->currentText().toInt(),
        m_ano->currentText().toInt(), m_inicial->isChecked() };
    // Counted before any box of this action, so refreshAfterAction can tell whether the action has
    // already reported a failure.
    const int errorsBefore = dialogs.errorsShown();
    // Another workstation may have generated the booklet first: the refusal then shows it.
    auto refused = [&](const QString& text) {
        dialogs.warning(u"Atenção"_s, text);
        refreshAfterAction(errorsBefore);
    };
    try {
        // Checked before asking, so the operator is not asked about a booklet that cannot be made.
        // generateBooklet can still throw OpenInstallments when another workstation writes first,
        // which the handler below catches.
        if (currentInstallmentCount(m_session.db(), id) > 0) {
            refused(kOpenInstallments);
            return;
        }
        if (!dialogs.question(u"Confirmação"_s,
                u"Deseja gerar \""_s + m_parcelas->currentText() + u"\" parcela(s) para o Titular \""_s + name
                    + u"\"?\r\r"_s))
            return;
        // plannedDueDates only computes the dates the request would give, so a refusal here leaves
        // nothing written.
        if (!confirmPastDueDates(plannedDueDates(m_session.db(), request)))
            return;
        generateBooklet(m_session.db(), request);
    } catch (const OpenInstallments&) {
        refused(kOpenInstallments);
        return;
    } catch (const InvalidDueDate& e) {
        dialogs.error(u"Erro"_s,
            u"A data de vencimento "_s + e.due().text() + u" não existe. Nenhuma parcela foi gerada.\r\r"_s);
        return;
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s,
            u"Ocorreu um erro ao fazer inclusão de parcelas do Titular selecionado. Procedimento cancelado. "
            "Erro: "_s
                + e.message() + u".\r\r"_s);
        return;
    }
    // The order matters. The grid is reloaded first, so that UMesParcela proposes the month from
    // the new last due date after MES is cleared. TrataCampos then finds installments and disables
    // the generation controls.
    refreshSelectedHolder();
    m_mes->setCurrentText(QString());
    m_searchField->setFocus();
    m_session.GravaLog(u"GEROU PARCELAS - TITULAR "_s + name);
    UMesParcela();
    m_parcelas->setCurrentText(u"12"_s);
    m_inicial->setChecked(false);
    TrataCampos();
}

void MainWindow::quitar()
{
    const qint64 id = selectedHolderId();
    // Settlement needs a selected holder with installments in the grid.
    if (!id || m_installments->isEmpty())
        return;
    const QString name = selectedHolderName();
    Dialogs& dialogs = m_session.dialogs();
    if (!dialogs.question(u"Confirmação"_s,
            u"Esta ação quitará este carnê, finalizando o carnê atual. As parcelas em aberto serão "
            u"adicionadas "
            "ao \"Carnês Pendentes\". Deseja continuar?\r\r"_s))
        return;
    if (!dialogs.question(u"Confirmação"_s,
            u"ATENÇÃO. Uma vez executada a quitação do carnê não será possível desfazer de forma automática. "
            "Para correções entrar em contato com o desenvolvedor. Tem certeza que deseja continuar?\r\r"_s))
        return;
    bool settled = false;
    const int errorsBefore = dialogs.errorsShown();
    try {
        // The outcome's settled flag decides the log line below. A SettlementError is caught
        // instead of a DbError.
        settled = settleBooklet(m_session.db(), id).settled;
    } catch (const SettlementError& e) {
        dialogs.error(u"Erro"_s, e.text());
        refreshAfterAction(errorsBefore); // nothing was written: the booklet as stored
        return;
    }
    // Reloading the list refreshes the selected holder: panel, pending count, grid, group.
    reloadHolders();
    // Only an actual settlement is logged. The screen is reloaded either way.
    if (settled)
        m_session.GravaLog(u"QUITOU TODAS AS PARCELAS - TITULAR "_s + name);
    UMesParcela();
}

void MainWindow::excluirCarne()
{
    const qint64 id = selectedHolderId();
    // With an empty grid there is nothing to discard.
    if (!id || m_installments->isEmpty())
        return;
    const QString name = selectedHolderName();
    if (!m_session.dialogs().question(u"Confirmação"_s,
            u"Deseja realmente efetuar a exclusão de todas as parcelas do Titular "_s + name
                + u"?\r*Obs.: Parcelas já pagas não serão excluídas.\r\r"_s))
        return;
    try {
        deleteUnpaidInstallments(m_session.db(), id);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao fazer exclusão da parcela selecionada. Procedimento cancelado. Erro: "_s
                + e.message() + u".\r\r"_s);
        return;
    }
    refreshSelectedHolder();
    m_session.GravaLog(u"EXCLUIU TODAS AS PARCELAS - TITULAR "_s + name);
    // Today's receipts are read again along with the holder, and TrataCampos re-enables generation
    // once the grid is empty.
    SomaDia();
    TrataCampos();
}

} // namespace zova
