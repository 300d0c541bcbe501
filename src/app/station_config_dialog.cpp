/*
 * Builds the "Configuração da Estação" dialog, which gathers the database, FTP and company
 * settings and writes a new Path.ini at the path it was given. Each line edit's object name is its
 * field's caption, and field() finds edits by that name, so settings(), refuse() and the tests all
 * reach them through it. testarConexao runs the pluggable check member on the current settings and
 * shows the outcome both in the dialog and in a message box. salvar checks the required fields,
 * hands the settings to writePathIni and accepts only once the file is written; a ConfigError
 * keeps the dialog open.
 */
#include "app/station_config_dialog.h"

#include "core/path_ini.h"
#include "net/off_gui.h"
#include "ui/dialogs.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
const QString kTitle = u"Configuração da Estação"_s;

QSpinBox* portBox(int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range excludes 0, so a port taken from this dialog is always written as a number.
    box->setRange(1, 65535);
    box->setValue(value);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

QGroupBox* group(const QString& title, QGridLayout*& grid, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    // Handed back through the reference so the caller can lay out rows in the box. Column 1
    // stretches, so the edits take the spare width.
    grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    return box;
}
} // namespace

StationConfigDialog::StationConfigDialog(Dialogs& dialogs, QString iniPath, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_iniPath(std::move(iniPath))
{
    setObjectName(u"StationConfigDialog"_s);
    setWindowTitle(u"ZOVA - "_s + kTitle);
    // The inner lambda takes s by reference. That holds because the outer lambda returns the
    // ConnectionCheck that runBlockingOffGui produced, so it has finished with s by then.
    check = [](const StationSettings& s) { return runBlockingOffGui([&] { return checkConnections(s); }); };

    auto* intro
        = new QLabel(u"Esta estação ainda não tem o arquivo Path.ini. Informe onde está a base de dados do "
                     "escritório; o servidor FTP é opcional."_s,
            this);
    intro->setWordWrap(true);

    QGridLayout* db = nullptr;
    QGroupBox* dbBox = group(u"Banco de Dados (MariaDB ou MySQL)"_s, db, this);
    addField(db, 0, u"Servidor"_s)->setPlaceholderText(u"nome ou endereço IP"_s);
    m_dbPort = portBox(3306, dbBox);
    db->addWidget(captionLabel(u"Porta"_s, dbBox), 1, 0, Qt::AlignRight);
    db->addWidget(m_dbPort, 1, 1, Qt::AlignLeft);
    addField(db, 2, u"Soquete"_s)
        ->setPlaceholderText(u"opcional, no próprio servidor, em vez de servidor e porta"_s);
    // The database name starts filled in. The other fields start empty.
    addField(db, 3, u"Base de Dados"_s)->setText(u"zova"_s);
    addField(db, 4, u"Usuário"_s);
    addField(db, 5, u"Senha"_s, true);

    QGridLayout* ftp = nullptr;
    QGroupBox* ftpBox
        = group(u"Servidor FTP (opcional: mensagens, atualizações e backup na nuvem)"_s, ftp, this);
    addField(ftp, 0, u"Servidor FTP"_s)->setPlaceholderText(u"deixe vazio para trabalhar sem FTP"_s);
    m_ftpPort = portBox(21, ftpBox);
    // Named like the FTP line edits, though field() only finds QLineEdit children.
    m_ftpPort->setObjectName(u"Porta do FTP"_s);
    ftp->addWidget(captionLabel(u"Porta"_s, ftpBox), 1, 0, Qt::AlignRight);
    ftp->addWidget(m_ftpPort, 1, 1, Qt::AlignLeft);
    addField(ftp, 2, u"Usuário do FTP"_s);
    addField(ftp, 3, u"Senha do FTP"_s, true);
    m_ftpMode = new QComboBox(ftpBox);
    m_ftpMode->addItems({ u"Passivo"_s, u"Ativo"_s });
    ftp->addWidget(captionLabel(u"Modo"_s, ftpBox), 4, 0, Qt::AlignRight);
    ftp->addWidget(m_ftpMode, 4, 1, Qt::AlignLeft);

    QGridLayout* company = nullptr;
    QGroupBox* companyBox = group(u"Empresa"_s, company, this);
    addField(company, 0, u"Nome Fantasia"_s);
    addField(company, 1, u"Subtítulo"_s);

    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* where = new QLabel(u"O arquivo será gravado em: "_s + QDir::toNativeSeparators(m_iniPath), this);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton* testar = makeButton(u"&Testar Conexão"_s, this);
    QPushButton* salvarButton = makeButton(u"&Salvar"_s, this);
    QPushButton* cancelar = makeButton(u"&Cancelar"_s, this);
    // Object names keep the "&" of the text, so the buttons are found as "&Salvar" and so on.
    for (QPushButton* b : { testar, salvarButton, cancelar })
        b->setObjectName(b->text());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testar);
    buttons->addStretch();
    buttons->addWidget(salvarButton);
    buttons->addWidget(cancelar);

    QVBoxLayout* body = addTitledBody(*this, kTitle.toUpper(), 8);
    body->addWidget(intro);
    body->addWidget(dbBox);
    body->addWidget(ftpBox);
    body->addWidget(companyBox);
    body->addWidget(m_result);
    body->addWidget(where);
    body->addLayout(buttons);
    keepAtLeast(*this, QSize(560, 0));

    EnterAsTab::install(this);
    connect(testar, &QPushButton::clicked, this, &StationConfigDialog::testarConexao);
    connect(salvarButton, &QPushButton::clicked, this, &StationConfigDialog::salvar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // field() here relies on the name set in addField.
    field(u"Servidor"_s)->setFocus();
}

QLineEdit* StationConfigDialog::addField(QGridLayout* grid, int row, const QString& caption, bool secret)
{
    // The edit is parented to the group box, which the grid lays out.
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(caption);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    // The FTP fields carry the section in their name; the caption on screen is the plain word.
    QString shown = caption;
    shown.remove(u" do FTP"_s);
    if (shown == u"Servidor FTP"_s)
        shown = u"Servidor"_s;
    QLabel* label = captionLabel(shown, grid->parentWidget());
    // The buddy lets the label's mnemonic move focus to the edit.
    label->setBuddy(edit);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    return edit;
}

QLineEdit* StationConfigDialog::field(const QString& caption) const
{
    // findChild searches recursively, so it reaches edits inside the group boxes. It returns null
    // for an unknown caption.
    return findChild<QLineEdit*>(caption);
}

StationSettings StationConfigDialog::settings() const
{
    StationSettings s;
    // Raw text. Trimming happens in pathIniText and connectionParams, so stray blanks in these
    // fields never reach Path.ini or the connection.
    s.dbHost = field(u"Servidor"_s)->text();
    s.dbPort = static_cast<unsigned>(m_dbPort->value());
    s.dbSocket = field(u"Soquete"_s)->text();
    s.database = field(u"Base de Dados"_s)->text();
    s.dbUser = field(u"Usuário"_s)->text();
    s.dbPassword = field(u"Senha"_s)->text();
    s.ftpHost = field(u"Servidor FTP"_s)->text();
    s.ftpPort = m_ftpPort->value();
    s.ftpUser = field(u"Usuário do FTP"_s)->text();
    s.ftpPassword = field(u"Senha do FTP"_s)->text();
    // Index 0 is the "Passivo" item added in the constructor.
    s.ftpPassive = m_ftpMode->currentIndex() == 0;
    s.fantasia = field(u"Nome Fantasia"_s)->text();
    s.subtitulo = field(u"Subtítulo"_s)->text();
    return s;
}

void StationConfigDialog::testarConexao()
{
    // Blocks until the check returns. The default runs it off the GUI thread.
    const ConnectionCheck result = check(settings());
    // m_result keeps only the latest outcome, replacing any earlier one.
    const QString text = u"Banco de dados: "_s + result.database + u"\rFTP: "_s + result.ftp;
    m_result->setText(screenText(text));
    // A warning is shown unless both checks passed. A missing FTP host counts as passed.
    if (result.databaseOk && result.ftpOk)
        m_dialogs.information(u"Testar Conexão"_s, text + u"\r\r"_s);
    else
        m_dialogs.warning(u"Atenção"_s, text + u"\r\r"_s);
}

bool StationConfigDialog::refuse(const QString& caption, const QString& text)
{
    m_dialogs.error(u"Erro"_s, text);
    if (QLineEdit* f = field(caption))
        f->setFocus();
    // Always true, so a caller can write "empty && refuse(...)" and return at once; refuse runs
    // only when the field is empty.
    return true;
}

void StationConfigDialog::salvar()
{
    const StationSettings s = settings();
    // A socket can stand in for the server, so the server is required only when both are blank.
    if (s.dbHost.trimmed().isEmpty() && s.dbSocket.trimmed().isEmpty()
        && refuse(u"Servidor"_s, u"O campo \"Servidor\" é obrigatório!"_s))
        return;
    const std::pair<QString, QString> required[] = { { u"Base de Dados"_s, s.database },
        { u"Usuário"_s, s.dbUser }, { u"Nome Fantasia"_s, s.fantasia } };
    // Checked in this order, and only the first empty field is reported and focused.
    for (const auto& [caption, value] : required) {
        if (value.trimmed().isEmpty() && refuse(caption, u"O campo \"%1\" é obrigatório!"_s.arg(caption)))
            return;
    }
    try {
        writePathIni(m_iniPath, s);
    } catch (const ConfigError& e) {
        // The dialog stays open on failure so the operator can correct the path or the fields.
        m_dialogs.error(u"Erro"_s, e.message());
        return;
    }
    accept();
}

} // namespace zova
