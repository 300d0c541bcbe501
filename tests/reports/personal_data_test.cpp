/*
 * Tests the personal-data window for one holder: the search by code, CPF or name, the zip archive,
 * the printed report, and the messages shown when nothing is chosen or the file can't be written.
 * SetUp gives holder 1 a row in each personal-data table and adds decoy holders 2, 11 and 3, whose
 * data must never leak into holder 1's output. It then opens the window on holder 1, sends printed
 * output to PDF files, and answers the file dialog with a path in the temporary directory while
 * recording the suggested name. Each test checks that only holder 1's data appears and that each
 * export or report adds exactly one log entry, naming the holder by code.
 */
#include "layouts/pdf_probe.h"
#include "reports/personal_data.h"
#include "reports/personal_data_fixture.h"
#include "reports/personal_data_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using namespace zova::test;

namespace {

// Holder 1 with everything; holder 2, holder 11 (whose code ends like 1's) and holder 3 (whose
// name begins like 1's) with their own data, which must never reach holder 1's report or file.
class PersonalDataTest : public PersonalDataRows {
protected:
    void SetUp() override
    {
        // The fixture's setup runs first so the connection and tables exist before the inserts
        // below.
        PersonalDataRows::SetUp();
        person(1, u"ANA SOUZA"_s, u"123.456.789-09"_s, u"ATIVO", QDate(2015, 3, 2));
        dependent(1, 1, u"PEDRO SOUZA"_s, u"987.654.321-00"_s);
        note(1, 1, u"LIGOU PEDINDO SEGUNDA VIA"_s, QDate(2023, 8, 1));
        // Current carnê: parcel 13 paid on 2024-04-09 by PIX, parcel 14 still open. The archive
        // test expects both, in this order.
        installment(u"boleto", 1, 13, u"35.00", QDate(2024, 4, 10), QDate(2024, 4, 9), u"PIX");
        installment(u"boleto", 1, 14, u"35.00", QDate(2024, 5, 10));
        installment(u"boleto_fechado", 1, 1, u"30.00", QDate(2015, 4, 10), QDate(2015, 4, 10), u"DINHEIRO");
        installment(u"boleto_atrasado", 1, 7, u"32.00", QDate(2019, 10, 10));
        cash(1, 1, u"ANA SOUZA"_s, 13, u"35.00", QDate(2024, 4, 10), QDate(2024, 4, 9));
        fee(1, 1, u"50.00", QDate(2015, 3, 2));
        // Marks holder 1's carnê as delivered; the archive shows this as carne_entregue true.
        conn().exec(u"insert into carne_entregue values (1)"_s);
        logEntry(u"ALTEROU TITULAR: ANA SOUZA"_s);
        logEntry(u"CADASTROU DEPENDENTE: PEDRO SOUZA DO TITULAR 1"_s);
        logEntry(u"RECEBEU PARCELA 13 - TITULAR ANA SOUZA"_s);

        // Holder 2 is INATIVO, so searching for BRUNO shows that the search covers any status.
        person(2, u"BRUNO LIMA"_s, u"111.444.777-35"_s, u"INATIVO", QDate(2016, 1, 5));
        dependent(2, 2, u"CLARA LIMA"_s, u"222.333.444-05"_s);
        note(2, 1, u"MUDOU DE CIDADE"_s, QDate(2020, 1, 1));
        cash(2, 2, u"BRUNO LIMA"_s, 1, u"40.00", QDate(2016, 2, 5), QDate(2016, 2, 5));
        logEntry(u"RECEBEU PARCELA 1 - TITULAR BRUNO LIMA"_s);
        // Holder 11's code ends in 1 like holder 1's, and his log entry names "TITULAR 11", so
        // matching on the code as text would wrongly pull in his data.
        person(11, u"DIOGO ONZE"_s, u"529.982.247-25"_s, u"ATIVO", QDate(2016, 1, 5));
        logEntry(u"EXCLUIU DEPENDENTE: ELISA ONZE DO TITULAR 11"_s);
        // Holder 3's name begins with holder 1's full name, so matching on the name as a prefix
        // would pull in his log entry.
        person(3, u"ANA SOUZA JR"_s, u"390.533.447-05"_s, u"ATIVO", QDate(2017, 1, 5));
        logEntry(u"RECEBEU PARCELA 2 - TITULAR ANA SOUZA JR"_s);

        // The window opens on holder 1, as if that holder had been chosen in the main window.
        window = std::make_unique<PersonalDataWindow>(session, 1);
        window->setOutput(&pdfs);
        // The chooser keeps the suggested name and returns that name inside pdfDir, so the test
        // can open the file that was written.
        window->setFileChooser([this](QWidget*, const QString& suggested) {
            suggestedName = suggested;
            return pdfDir.filePath(suggested);
        });
    }

    // The archive's one entry, read back by an outside reader.
    QString unzipped(const QString& zip)
    {
        // python3's zipfile module reads the archive independently of the code under test. It
        // checks that there is exactly one entry, dados_titular.json, compressed with deflate, and
        // prints its contents decoded as UTF-8.
        return runTool(u"python3"_s,
            { u"-c"_s,
                u"import sys, zipfile\n"
                u"z = zipfile.ZipFile(sys.argv[1])\n"
                u"i = z.infolist()\n"
                u"assert [e.filename for e in i] == ['dados_titular.json'], i\n"
                u"assert i[0].compress_type == zipfile.ZIP_DEFLATED\n"
                u"sys.stdout.write(z.read('dados_titular.json').decode('utf-8'))\n"_s,
                zip });
    }

    // Takes one key from each object in a JSON array and converts it through QVariant, so both
    // string and numeric values come back as text.
    static QStringList texts(const QJsonArray& rows, const QString& key)
    {
        QStringList out;
        for (const QJsonValue& row : rows)
            out << row.toObject().value(key).toVariant().toString();
        return out;
    }

    std::unique_ptr<PersonalDataWindow> window;
    QString suggestedName;
};

// Strings found only in the decoys' data: holder 2's name, dependent and CPF, holder 2's note,
// holder 11's name and log entry, and holder 3's name and CPF. None may appear in holder 1's
// output.
const QString kOthers[] = { u"BRUNO"_s, u"CLARA"_s, u"111.444.777-35"_s, u"MUDOU DE CIDADE"_s, u"ONZE"_s,
    u"SOUZA JR"_s, u"390.533.447-05"_s };

} // namespace

TEST_F(PersonalDataTest, FindsHoldersOfAnyStatusByCodeCpfOrName)
{
    const struct {
        QString typed;
        QList<qint64> ids;
    } cases[] = {
        { u"1"_s, { 1 } },
        { u"123.456.789-09"_s, { 1 } },
        { u"12345678909"_s, { 1 } },
        { u"SOUZA"_s, { 1, 3 } },
        { u"BRUNO"_s, { 2 } }, // inactive holders too
        { u"%"_s, {} }, // a wildcard is a character like any other
        { u"99"_s, {} },
    };
    for (const auto& c : cases) {
        // findHolders is called directly on the connection, and ids are collected in the order the
        // rows come back.
        const ResultSet rows = findHolders(conn(), c.typed);
        QList<qint64> ids;
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.integer(r, u"id");
        EXPECT_EQ(ids, c.ids) << c.typed.toStdString();
    }
    // The holder chosen in the main window is found when the window opens.
    EXPECT_EQ(window->searchField()->text(), u"1"_s);
    EXPECT_EQ(window->model()->rowCount(), 1);
}

TEST_F(PersonalDataTest, TheArchiveHoldsTheHolderAndDependentsAndNobodyElse)
{
    window->arquivo();
    // The suggested file name pads the holder's code to six digits.
    EXPECT_EQ(suggestedName, u"DadosTitular_000001.zip"_s);
    EXPECT_EQ(dialogs.last().caption, u"Informação"_s);
    const QString json = unzipped(pdfDir.filePath(suggestedName));
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(root.isEmpty()) << json.toStdString();

    const QJsonObject holder = root.value(u"clientes"_s).toObject();
    EXPECT_EQ(holder.value(u"id"_s).toInt(), 1);
    EXPECT_EQ(holder.value(u"titular"_s).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(holder.value(u"cpf"_s).toString(), u"123.456.789-09"_s);
    EXPECT_EQ(holder.value(u"nascimento"_s).toString(), u"1950-03-09"_s);
    EXPECT_EQ(holder.value(u"valorparcela"_s).toString(), u"35.00"_s); // money exactly as stored
    // QJsonValue::isNull is false for a missing key, so this checks that the column is present
    // with a null value, not left out. person never sets codrota.
    EXPECT_TRUE(holder.value(u"codrota"_s).isNull());
    EXPECT_EQ(texts(root.value(u"dependentes"_s).toArray(), u"nome"_s), QStringList { u"PEDRO SOUZA"_s });
    EXPECT_EQ(texts(root.value(u"dependentes"_s).toArray(), u"cpf"_s), QStringList { u"987.654.321-00"_s });
    EXPECT_EQ(texts(root.value(u"historico"_s).toArray(), u"historico"_s),
        QStringList { u"LIGOU PEDINDO SEGUNDA VIA"_s });
    EXPECT_EQ(
        texts(root.value(u"boleto"_s).toArray(), u"parcela_boleto"_s), (QStringList { u"13"_s, u"14"_s }));
    EXPECT_EQ(root.value(u"boleto_fechado"_s).toArray().size(), 1);
    EXPECT_EQ(texts(root.value(u"boleto_atrasado"_s).toArray(), u"valor_parcela_boleto"_s),
        QStringList { u"32.00"_s });
    EXPECT_EQ(texts(root.value(u"caixa"_s).toArray(), u"pagamento"_s), QStringList { u"2024-04-09"_s });
    EXPECT_EQ(texts(root.value(u"adesao"_s).toArray(), u"valor"_s), QStringList { u"50.00"_s });
    EXPECT_TRUE(root.value(u"carne_entregue"_s).toBool());
    // Only the three log entries that name holder 1 are included; "TITULAR 11" and "ANA SOUZA JR"
    // are left out.
    EXPECT_EQ(texts(root.value(u"log"_s).toArray(), u"acao"_s),
        (QStringList { u"ALTEROU TITULAR: ANA SOUZA"_s, u"CADASTROU DEPENDENTE: PEDRO SOUZA DO TITULAR 1"_s,
            u"RECEBEU PARCELA 13 - TITULAR ANA SOUZA"_s }));
    for (const QString& other : kOthers)
        EXPECT_FALSE(json.contains(other)) << other.toStdString();

    // The log tells who exported whose data, by code alone.
    EXPECT_EQ(logTexts().last(), u"EXPORTOU ARQUIVO DE DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 1"_s);
    // A second request names the first one among the holder's log entries.
    window->arquivo();
    const QJsonObject again
        = QJsonDocument::fromJson(unzipped(pdfDir.filePath(suggestedName)).toUtf8()).object();
    EXPECT_EQ(texts(again.value(u"log"_s).toArray(), u"acao"_s).last(),
        u"EXPORTOU ARQUIVO DE DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 1"_s);
}

TEST_F(PersonalDataTest, TheReportPrintsEverySectionOfTheHolderAlone)
{
    window->relatorio();
    // pdfPages gives the text of each page of the last PDF written, which is joined here so the
    // search can span pages.
    const QString text = pdfPages(pdfs.last()).join(u'\n');
    for (const QString& expected :
        { u"Funeraria - DADOS DO TITULAR (LGPD)"_s, u"ANA SOUZA"_s, u"123.456.789-09"_s,
            u"RUA DE ANA SOUZA"_s, u"(19)99876-5432"_s, u"09/03/1950"_s, u"DEPENDENTES (1)"_s,
            u"PEDRO SOUZA"_s, u"987.654.321-00"_s, u"HISTÓRICO (1)"_s, u"LIGOU PEDINDO SEGUNDA VIA"_s,
            u"CARNÊ ATUAL (2)"_s, u"CARNÊS FECHADOS (PARCELAS PAGAS) (1)"_s, u"CARNÊS PENDENTES (1)"_s,
            u"R$32,00"_s, u"RECEBIMENTOS NO CAIXA (1)"_s, u"TAXAS DE ADESÃO (1)"_s, u"R$50,00"_s,
            u"REGISTROS DO LOG DE ATIVIDADES (3)"_s, u"RECEBEU PARCELA 13 - TITULAR ANA SOUZA"_s })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const QString& other : kOthers)
        EXPECT_FALSE(text.contains(other)) << other.toStdString();
    EXPECT_EQ(logTexts().last(), u"GEROU RELATÓRIO DE DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO 1"_s);

    // A holder with nothing but the registry: each section says it is empty.
    window->searchField()->setText(u"DIOGO"_s);
    ASSERT_TRUE(window->localizar());
    window->relatorio();
    const QString empty = pdfPages(pdfs.last()).join(u'\n');
    // Seven sections are empty: dependents, history, current carnê, closed carnês, pending carnês,
    // cash receipts and enrolment fees. The log section is not empty, because holder 11's log
    // entry names him.
    EXPECT_EQ(empty.count(u"Nenhum registro."_s), 7) << empty.toStdString();
    EXPECT_TRUE(empty.contains(u"EXCLUIU DEPENDENTE: ELISA ONZE DO TITULAR 11"_s));
}

TEST_F(PersonalDataTest, NothingChosenOrAFileThatCannotBeWrittenIsSaid)
{
    // NINGUEM matches no holder. localizar still succeeds and says so in a dialog, and no holder
    // is selected afterwards.
    window->searchField()->setText(u"NINGUEM"_s);
    ASSERT_TRUE(window->localizar());
    EXPECT_EQ(dialogs.last().text, u"Nenhum titular encontrado."_s);
    // The log size is saved here so the test can show that the failed actions below add no
    // entries.
    const int logged = static_cast<int>(logTexts().size());
    window->relatorio();
    EXPECT_EQ(dialogs.last().text, u"Localize e selecione o titular na lista."_s);

    // With holders listed again, the chooser returns a path inside a directory that doesn't exist,
    // so writing the archive fails.
    window->searchField()->setText(u"ANA"_s);
    ASSERT_TRUE(window->localizar());
    window->setFileChooser(
        [this](QWidget*, const QString&) { return pdfDir.filePath(u"nao/existe/a.zip"_s); });
    window->arquivo();
    EXPECT_EQ(dialogs.last().caption, u"Erro"_s);
    EXPECT_TRUE(dialogs.last().text.startsWith(
        u"Ocorreu um erro ao gravar o arquivo dos dados do titular. Procedimento cancelado. Erro: "_s));
    EXPECT_EQ(logTexts().size(), logged); // nothing given, nothing logged

    // Deleted on another workstation after it was found.
    conn().exec(u"delete from clientes where id = 1"_s);
    window->relatorio();
    EXPECT_EQ(dialogs.last().text, u"Titular não encontrado."_s);
    EXPECT_EQ(logTexts().size(), logged);
}
