/*
 * Tests contract generation from a holder window: a .docx template named after the plan is filled
 * with the holder's data and saved under the office folder's Contrato/Gerados, and the result is
 * then read back through python-docx. The fixture points ZOVA_DATA_DIR at a temporary office
 * folder and writes the template with an inline Python script. Each window gets desktop hooks that
 * record what would be opened or printed. Dialog answers are queued in the order the window asks
 * its questions. Separate tests cover finding the office program, asking the desktop for a .docx
 * handler, file-name sanitizing, date text and tag replacement in raw document XML.
 */
#include "core/data_folders.h"
#include "holders/contract_desktop.h"
#include "holders/contract_document.h"
#include "holders/holder_contract.h"
#include "holders/holder_window.h"

#include "holder_fixture.h"
#include "support/ftp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

QString python()
{
    return zova::test::pythonProgram();
}

// Runs the script with "python -c" followed by its arguments and waits up to 60 seconds. A nonzero
// exit fails the test and prints stderr; stdout is returned either way, so a failed run yields
// empty or partial JSON.
QByteArray runPython(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(python(), QStringList { u"-c"_s, script } + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A template as a word processor leaves it: tags cut into several runs, each run formatted on its
// own, and a tag split between a bold and an italic run.
const QString kMakeTemplate = uR"(
import sys
from docx import Document
d = Document()
def para(*runs):
    p = d.add_paragraph()
    for text, bold, italic in runs:
        r = p.add_run(text)
        r.bold = bold
        r.italic = italic
para(('Contratante: ', False, False), ('<titu', True, False), ('lar>', False, True), (', ', False, False))
para(('Contrato <contrato> de <da', False, False), ('t', True, False), ('a>', False, False))
para(('<estadocivil> CPF <c', False, False), ('pf>', False, False), (' <endereco>, <num>', False, False))
para(('<bairro> - <cidade>/<uf> - <cep> - dia <vencimento>', False, False))
para(('Dependentes:', True, False))
para(('<depen', False, True), ('dentes>', True, False))
para(('<titularassinatura> / <cpfassinatura>', True, False))
d.save(sys.argv[1])
)"_s;

// Each paragraph's text and its runs (text, bold, italic) as python-docx reads them.
const QString kReadDocument = uR"(
import sys, json
from docx import Document
d = Document(sys.argv[1])
print(json.dumps([{'text': p.text, 'runs': [[r.text, bool(r.bold), bool(r.italic)] for r in p.runs]}
                  for p in d.paragraphs]))
)"_s;

class ContractTest : public HolderTest {
protected:
    // Holder 42's name mixes an apostrophe, an ampersand, a slash and accents, so both the XML
    // escaping in the document and the file-name sanitizing are exercised.
    void SetUp() override
    {
        HolderTest::SetUp();
        insertPlan(1, u"PLANO OURO"_s, u"45.00"_s);
        insertPlan(2, u"PLANO PRATA"_s, u"30.00"_s);
        insertHolder({ .id = 42, .titular = u"ANA D'ÁVILA & FILHOS/ME"_s, .cpf = u"529.982.247-25"_s });
        // A due day stored as '5' appears in the document as "dia 05".
        conn().exec(u"update clientes set vencimento = '5' where id = 42"_s);
        // Holder 7 is on PLANO PRATA, and no template is written for that plan.
        insertHolder({ .id = 7, .titular = u"PEDRO PRATA"_s, .planId = 2, .planName = u"PLANO PRATA"_s });
        // The office's folder is not Path.ini's: that one may be /etc/xdg/zova.
        qputenv("ZOVA_DATA_DIR", office.path().toUtf8());
        QDir(office.path()).mkpath(u"Contrato"_s);
        // The template is named after plan 1, which is what lets holder 42 generate while holder 7
        // cannot.
        runPython(kMakeTemplate, { templatePath() });
    }
    void TearDown() override
    {
        // The variable is cleared so later tests do not resolve data paths into a folder that has
        // already been deleted.
        qunsetenv("ZOVA_DATA_DIR");
        HolderTest::TearDown();
    }

    QString templatePath() const { return office.filePath(u"Contrato/PLANO OURO.docx"_s); }
    QString gerados() const { return office.filePath(u"Contrato/Gerados"_s); }
    QStringList generatedFiles() const
    {
        // Hidden and system files are listed too, so a leftover temporary file from a failed
        // generation makes the list non-empty.
        return QDir(gerados()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // Replaces the desktop with recorders: open logs the path and returns whatever opens holds,
    // print logs the path and reports success, and the office program is whatever officeProgram
    // holds. It is empty by default, so no office suite is found.
    std::unique_ptr<HolderWindow> open(qint64 id)
    {
        HolderWindowHooks hooks;
        hooks.selectedHolder = id;
        hooks.desktop.open = [this](const QString& path) {
            opened << path;
            return opens;
        };
        hooks.desktop.officeProgram = [this] { return officeProgram; };
        hooks.desktop.print = [this](const QString& path, QWidget*) {
            printed << path;
            return true;
        };
        return std::make_unique<HolderWindow>(session, std::move(hooks));
    }

    // Generates with the answers: go on, print, open.
    void generate(HolderWindow& w, bool print = false, bool openIt = false)
    {
        // The three answers are queued before the call because the window consumes them in this
        // order: the confirmation, the print question and the open question.
        dialogs.answer(true);
        dialogs.answer(print);
        dialogs.answer(openIt);
        w.ImprimeContrato();
    }

    static QJsonArray read(const QString& path)
    {
        return QJsonDocument::fromJson(runPython(kReadDocument, { path })).array();
    }

    QTemporaryDir office;
    QString officeProgram;
    bool opens = true;
    QStringList opened;
    QStringList printed;
};

// The slash in the holder's name becomes '-', the id is padded to four digits and the plan name
// follows, giving the name of the generated file.
const QString kOutput = u"ANA D'ÁVILA & FILHOS-ME(0042)-PLANO OURO.docx"_s;

TEST_F(ContractTest, SplitFormattedTagsAreReplacedKeepingTheFirstRunsFormatting)
{
    insertDependent(1, 42, u"LUCAS D'ÁVILA"_s, u"FILHO(A)"_s);
    insertDependent(2, 42, u"MARIA & JOSÉ <JR>"_s, u"NETO(A)"_s);
    auto w = open(42);
    generate(*w, false, true);

    // The path is built with '/', while the success message shows it with native separators, so
    // the two are compared separately.
    const QString path = gerados() + u'/' + kOutput;
    ASSERT_EQ(generatedFiles(), QStringList { kOutput });
    EXPECT_EQ(dialogs.shown()[0].text,
        u"Deseja prosseguir com geração de Contrato do(a) Titular: \"ANA D'ÁVILA & FILHOS/ME\"?\r\r"_s);
    EXPECT_EQ(dialogs.shown()[1].text,
        u"Deseja imprimir o Contrato do(a) Titular: \"ANA D'ÁVILA & FILHOS/ME\"?\r\r"_s);
    EXPECT_EQ(dialogs.shown()[2].caption, u"Sucesso"_s);
    EXPECT_EQ(dialogs.shown()[2].text,
        u"Contrato gerado para o(a) Titular: \"ANA D'ÁVILA & FILHOS/ME\".\rContrato salvo em: \""_s
            + QDir::toNativeSeparators(path) + u"\".\r\r\r"_s);
    EXPECT_EQ(opened, QStringList { path });
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(logTexts(), QStringList { u"ACESSOU IMPRESSÃO DO CONTRATO"_s });

    const QJsonArray doc = read(path);
    ASSERT_EQ(doc.size(), 7);
    auto text = [&](int i) { return doc[i].toObject()[u"text"_s].toString(); };
    auto run = [&](int p, int r) { return doc[p].toObject()[u"runs"_s].toArray()[r].toArray(); };
    EXPECT_EQ(text(0), u"Contratante: ANA D'ÁVILA & FILHOS/ME, "_s);
    EXPECT_EQ(run(0, 1)[0].toString(), u"ANA D'ÁVILA & FILHOS/ME"_s);
    // The tag "<titular>" was split across a bold run and an italic run; the whole value is placed
    // in the first run and keeps that run's bold.
    EXPECT_TRUE(run(0, 1)[1].toBool()) << "the name keeps the bold of the run where its tag began";
    // The contract number and the date text both come from the holder's data, and the tag "<data>"
    // was split over three runs.
    EXPECT_EQ(text(1), u"Contrato 2024/01/00042 de 10 de janeiro de 2024"_s);
    EXPECT_EQ(text(2), u"CASADO(A) CPF 529.982.247-25 RUA DAS FLORES, 12"_s);
    EXPECT_EQ(text(3), u"CENTRO - IBAITI/PR - 84.900-000 - dia 05"_s);
    // Each dependent becomes "name - NASC.: date - kinship - CPF: ", and the entries are joined by
    // a newline. The "<JR>" inside a name stays literal and is not treated as a tag.
    EXPECT_EQ(text(5),
        u"LUCAS D'ÁVILA - NASC.: 01/02/2010 - FILHO(A) - CPF: \nMARIA & JOSÉ <JR> - NASC.: 01/02/2010 - NETO(A) - CPF: "_s);
    EXPECT_TRUE(run(5, 0)[2].toBool()) << "the dependents keep the italic of their tag's first run";
    EXPECT_EQ(text(6), u"ANA D'ÁVILA & FILHOS/ME / 529.982.247-25"_s);
}

// A second generation replaces the first file; without dependents the list says so.
TEST_F(ContractTest, SecondGenerationOverwritesAndNoDependentsIsSaid)
{
    insertDependent(1, 42, u"LUCAS D'ÁVILA"_s);
    auto w = open(42);
    generate(*w);
    conn().exec(u"delete from dependentes"_s);
    // A new window reads the database again after the delete. The dialogs are cleared so that
    // indexes count from this generation's first question.
    w = open(42);
    dialogs.clear();
    generate(*w);
    EXPECT_EQ(dialogs.shown()[2].caption, u"Sucesso"_s);
    // Only one file remains, so the second generation wrote over the first under the same name.
    ASSERT_EQ(generatedFiles(), QStringList { kOutput });
    EXPECT_EQ(
        read(gerados() + u'/' + kOutput)[5].toObject()[u"text"_s].toString(), u"Não possui dependentes."_s);
}

TEST_F(ContractTest, MissingOrCorruptTemplateGivesItsMessageAndLeavesNoFile)
{
    // The program's sample of a plan of that name, where the program's data is looked for, is not
    // the office's contract.
    QTemporaryDir system;
    // A PLANO PRATA template is placed where findDataPath looks for the program's data. Generation
    // must still fail, because the template is only looked for in the office folder.
    QDir(system.path()).mkpath(u"zova/Contrato"_s);
    QFile::copy(templatePath(), system.filePath(u"zova/Contrato/PLANO PRATA.docx"_s));
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    ASSERT_FALSE(findDataPath(u"Contrato/PLANO PRATA.docx"_s).isEmpty());
    auto w = open(7); // PLANO PRATA has no template of the office
    generate(*w);
    // The variable is restored before any ASSERT, since an ASSERT that fails would return early
    // and leave it changed for later tests.
    qputenv("XDG_DATA_DIRS", dataDirs);
    // Only the confirmation and the error are shown; the print and open questions are never
    // reached.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().caption, u"Erro ao Salvar"_s);
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_EQ(dialogs.last().text,
        u"Houve erro ao gerar contrato.\rNome do Plano ou Modelo de Contrato inexistente.\r\r\r"_s);
    EXPECT_TRUE(generatedFiles().isEmpty());

    // A file that is not a zip at all and a zip that is cut short after its header both produce
    // the generic error and leave no partial output.
    for (const QByteArray& broken : { QByteArray("not a zip at all"), QByteArray("PK\x03\x04 cut short") }) {
        QFile f(templatePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
        f.close();
        dialogs.clear();
        w = open(42);
        generate(*w);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.last().caption, u"Erro ao Salvar"_s);
        EXPECT_EQ(dialogs.last().text,
            u"Houve erro ao gerar contrato. Tente novamente ou entre em contato com o desenvolvedor do sistema."_s);
        EXPECT_TRUE(generatedFiles().isEmpty()) << generatedFiles().join(u", "_s).toStdString();
    }
}

TEST_F(ContractTest, DecliningKeepsNothingAndPrintingNeedsTheOfficeSuite)
{
    auto w = open(42);
    // Declining the first question stops generation: one dialog and no file.
    dialogs.answer(false);
    w->ImprimeContrato();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(generatedFiles().isEmpty());

    dialogs.clear();
    // With print answered yes but no office program, a warning naming LibreOffice comes before the
    // success message, and the print hook is never called.
    generate(*w, true); // no LibreOffice here: the operator is told how to get it
    EXPECT_EQ(dialogs.shown()[2].caption, u"Atenção"_s);
    EXPECT_TRUE(dialogs.shown()[2].text.contains(u"LibreOffice"_s));
    EXPECT_EQ(dialogs.shown()[3].caption, u"Sucesso"_s);
    EXPECT_TRUE(printed.isEmpty());

    officeProgram = u"/usr/bin/soffice"_s;
    dialogs.clear();
    generate(*w, true);
    // Once an office program is set, the print hook receives the generated file's path.
    EXPECT_EQ(printed, QStringList { gerados() + u'/' + kOutput });

    // abrirPasta passes the Gerados folder to the same open hook.
    w->abrirPasta();
    EXPECT_EQ(opened.last(), gerados());
}

// On Windows LibreOffice is found in its installation folder, which is not on the PATH.
TEST(ContractOffice, FoundInProgramFilesOffThePath)
{
    // The folder name contains spaces, and PATH is set to its root rather than to
    // LibreOffice/program, so the program can be found only through ProgramFiles.
    QTemporaryDir programFiles(testTempParent() + u"/Arquivos de Programas-XXXXXX"_s);
    const QString folder = programFiles.filePath(u"LibreOffice/program"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile soffice(folder + u"/soffice"_s + (QSysInfo::productType() == u"windows"_s ? u".exe"_s : QString()));
    ASSERT_TRUE(soffice.open(QIODevice::WriteOnly));
    soffice.close();
    // The execute bit makes the empty file count as a program on systems where that bit matters.
    soffice.setPermissions(soffice.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", programFiles.path().toLocal8Bit());
    qputenv("ProgramFiles", programFiles.path().toLocal8Bit());
    const QString found = findOfficeProgram();
    // PATH and ProgramFiles are restored before the check, so a failure does not leave them
    // changed.
    qputenv("PATH", path);
    qunsetenv("ProgramFiles");
    // The comparison goes through QFileInfo, so spelling differences in the path do not fail the
    // test.
    EXPECT_EQ(QFileInfo(found), QFileInfo(soffice));
}

// "Sim, abrir" where nothing opens a .docx, and "Abrir Pasta" where nothing opens a folder: said,
// with the folder the contract is in.
TEST_F(ContractTest, NothingToOpenTheContractWithIsSaidWithItsFolder)
{
    // The open hook reports failure, as when no program on the computer opens the file.
    opens = false;
    auto w = open(42);
    generate(*w, false, true);
    // The open hook is still called once with the file's path; the warning that follows names the
    // folder where the contract was saved.
    ASSERT_EQ(dialogs.shown().size(), 5u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(opened, QStringList { gerados() + u'/' + kOutput });
    EXPECT_EQ(dialogs.last().caption, u"Atenção"_s);
    EXPECT_EQ(dialogs.last().text,
        u"Nenhum programa deste computador abre o contrato (documento .docx).\rEle foi salvo na pasta: \""_s
            + QDir::toNativeSeparators(gerados())
            + u"\".\rInstale um editor de textos (como o LibreOffice Writer) para abri-lo.\r\r"_s);

    dialogs.clear();
    // Opening the folder also fails under opens = false, and the single message names the folder.
    w->abrirPasta();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QDir::toNativeSeparators(gerados())))
        << dialogs.last().text.toStdString();
}

// Where the desktop names no program for .docx, the desktop opener is not started and says so.
TEST(ContractDesktop, NoProgramForTheKindOfFileMeansNotOpened)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the desktop's table of programs is asked on Linux only";
#endif
    QTemporaryDir bin;
    const QString tool = bin.filePath(u"xdg-mime"_s);
    // The fake xdg-mime prints the given answer. An empty answer means no program is registered
    // for .docx, and a desktop file name means one is.
    for (const auto& [answer, expected] : { std::pair { "", false }, std::pair { "writer.desktop", true } }) {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\necho ") + answer + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The fake tool's folder comes first on PATH so it is found before the real one; PATH is
        // restored after each case.
        qputenv("PATH", bin.path().toUtf8() + ":" + path);
        EXPECT_EQ(desktopHasProgramFor(bin.filePath(u"contrato.docx"_s)), expected) << answer;
        qputenv("PATH", path);
    }
}

TEST(ContractValues, FileNamesDatesAndValuesThatLookLikeTags)
{
    // Each of / : " < > | ? * becomes '-' while spaces stay, and trailing dots and spaces are
    // dropped. For example, "..\.." turns its backslash into '-' and loses its last two dots,
    // giving "..-".
    const std::pair<QString, QString> names[] = {
        { u"ANA/ME: \"X\" <Y>|Z?*"_s, u"ANA-ME- -X- -Y--Z--"_s },
        { u"JOÃO D'ÁVILA & CIA"_s, u"JOÃO D'ÁVILA & CIA"_s },
        { u"..\\.."_s, u"..-"_s },
        { u"LTDA. "_s, u"LTDA"_s },
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(safeFileName(name), safe) << name.toStdString();
    // The day is padded to two digits and the month is written in lowercase Portuguese.
    EXPECT_EQ(contractDateText(QDate(2024, 3, 5)), u"05 de março de 2024"_s);

    // A value holding its own tag is written once, not replaced again.
    const QByteArray xml = "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>&lt;titular&gt; e "
                           "&lt;titular&gt;</w:t></w:r></w:p></w:body></w:document>";
    // Tags are matched in their XML-escaped form, and the value is escaped as well (& becomes
    // &amp;). The "<titular>" inside the value is not searched again, so each occurrence is
    // replaced once.
    const QByteArray out = fillDocumentXml(xml, { { u"<titular>"_s, u"<titular> & Co"_s } });
    EXPECT_TRUE(out.contains("&lt;titular&gt; &amp; Co e &lt;titular&gt; &amp; Co")) << out.toStdString();
}

} // namespace
} // namespace zova::test
