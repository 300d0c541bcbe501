/*
 * Prints each document of the holder window's printing menu for one holder and reads the output
 * back from PDF. SetUp writes the company's name and subtitle into Path.ini and stores a plan and
 * holder 42. open() gives the window a present hook that does not show the document; it writes it
 * to a numbered PDF and reads back its page texts, page size and the point size of the name
 * element. Each test calls one print action and looks for phrases in the folded page text and for
 * the log entry the action records. The hook overwrites pages, pageSize and namePointSize on every
 * print, so each assertion reads only the most recent document.
 */
#include "holders/holder_window.h"
#include "layouts/holder_documents.h"
#include "layouts/pdf_probe.h"

#include "holder_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zova::test {
namespace {

// The printing menu of the holder window, each document read back from its PDF.
class HolderDocumentsTest : public HolderTest {
protected:
    // The base fixture must run first, because dir, the database and the insert helpers used below
    // come from it.
    void SetUp() override
    {
        HolderTest::SetUp();
        QFile f(dir.filePath(u"Path.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The Empresa keys Fantasia and Subtitulo become the sheet's header, joined as "FUNERÁRIA
        // BOA ESPERANÇA - ASSISTÊNCIA FUNERAL FAMILIAR".
        f.write("[Empresa]\nFantasia=FUNERÁRIA BOA ESPERANÇA\nSubtitulo=ASSISTÊNCIA FUNERAL FAMILIAR\n");
        f.close();
        insertPlan(1, u"PLANO OURO"_s, u"45.00"_s);
        // Holder 42 is the one every test prints. Its code appears padded as 00042 and inside the
        // contract number 2024/01/00042.
        insertHolder({ .id = 42, .titular = u"JOSÉ DA SILVA ARAÚJO"_s, .cpf = u"529.982.247-25"_s });
    }

    // Builds a window on holder 42 whose present hook saves and inspects each document instead of
    // displaying it. The lambda captures this, so the window must not outlive the fixture.
    std::unique_ptr<HolderWindow> open()
    {
        HolderWindowHooks hooks;
        hooks.selectedHolder = 42;
        hooks.present = [this](const ReportDocument& doc, QWidget*) {
            // The pre-increment names the files 1.pdf, 2.pdf and so on, so a second print in the
            // same test writes a new file instead of overwriting the first.
            const QString path = pdfs.path(QString::number(++printed) + u".pdf"_s);
            EXPECT_TRUE(doc.writePdf(path));
            pages = pdfPages(path);
            pageSize = pdfPageSize(path);
            // Reset before the lookup, so a document without a "titular" element reports 0 rather
            // than the previous document's size.
            namePointSize = 0;
            if (const Element* e = doc.layout().findElement(u"titular"))
                namePointSize = e->style.pointSize;
        };
        return std::make_unique<HolderWindow>(session, std::move(hooks));
    }

    // The page's words with runs of blanks folded, so columns read as one line.
    QString page(int i = 0) const { return pages.value(i).simplified(); }

    PdfFolder pdfs;
    // Counts the documents presented so far and names the next PDF. The fields after it describe
    // only the last document presented.
    int printed = 0;
    QStringList pages;
    QString pageSize;
    double namePointSize = 0;
};

// The full registration sheet fits on one A4 page. It carries the header, the holder's data, the
// plan, both dependents (the inactive one too, with its status), the history note and the print
// stamp.
TEST_F(HolderDocumentsTest, RegistrationSheetWithDependentsAndNotes)
{
    // Birth date and sex are not passed, so both dependents take the same defaults and both rows
    // read 01/02/2010 FEMININO.
    insertDependent(1, 42, u"MARIA ARAÚJO"_s, u"CÔNJUGE"_s);
    insertDependent(2, 42, u"PEDRO ARAÚJO"_s, u"FILHO(A)"_s, u"INATIVO"_s);
    // A raw history row for holder 42 dated 2024-03-02. The sheet prints it as 02/03/2024 under
    // HISTÓRICO DO TITULAR.
    conn().exec(
        u"insert into historico values (1, 42, 'VISITA DO COBRADOR: PAGARÁ NA SEXTA', '2024-03-02')"_s);
    auto w = open();
    w->imprimeFicha();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pageSize.contains(u"(A4)"_s)) << pageSize.toStdString();
    const QString p = page();
    // Phrases are matched against the folded text, so the words of adjacent columns must appear in
    // this order with single blanks between them. On failure the message prints the whole page.
    for (const QString& text :
        { u"FUNERÁRIA BOA ESPERANÇA - ASSISTÊNCIA FUNERAL FAMILIAR"_s,
            u"Dados do Contratante Signatário do Contrato de Prestação de Serviços e Relação de Dependentes"_s,
            u"CÓDIGO CONTRATO COBRADOR 00042 2024/01/00042 PEDRO COBRA"_s, u"JOSÉ DA SILVA ARAÚJO NÃO"_s,
            u"15/03/1960"_s, u"529.982.247-25 CASADO(A)"_s, u"RUA DAS FLORES 12 CENTRO"_s,
            u"IBAITI PR 84.900-000 (43)99999-0000"_s, u"PLANO OURO 10/01/2024 10 R$45,00"_s,
            u"DEPENDENTE NASC. SEXO CPF GRAU STATUS"_s, u"MARIA ARAÚJO 01/02/2010 FEMININO CÔNJUGE ATIVO"_s,
            u"PEDRO ARAÚJO 01/02/2010 FEMININO FILHO(A) INATIVO"_s, u"HISTÓRICO DO TITULAR HISTÓRICO DATA"_s,
            u"VISITA DO COBRADOR: PAGARÁ NA SEXTA 02/03/2024"_s, u"Impresso em 17/05/2024 às 09:30:15"_s })
        EXPECT_TRUE(p.contains(text)) << text.toStdString() << "\n" << p.toStdString();
    // Printing the sheet logs exactly one access entry.
    EXPECT_EQ(logTexts(), QStringList { u"ACESSOU IMPRESSÃO DE FICHA CADASTRAL"_s });
}

// With no dependents the sheet drops the whole dependent block, captions included, not just its
// rows.
TEST_F(HolderDocumentsTest, SheetWithoutDependentsHasNoDependentCaptions)
{
    auto w = open();
    w->imprimeFicha();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(page().contains(u"JOSÉ DA SILVA ARAÚJO"_s));
    EXPECT_FALSE(page().contains(u"DEPENDENTE"_s)) << page().toStdString();
    EXPECT_FALSE(page().contains(u"GRAU"_s));
}

// The card: the name in 9 points, 8 from 34 letters on; the dependents numbered, or the note that
// there are none.
TEST_F(HolderDocumentsTest, CardNumbersDependentsAndShrinksLongNames)
{
    // The boundary of cardNamePointSize: 33 letters still get 9 points, and 34 letters drop to 8.
    for (const auto& [length, points] : { std::pair { 33, 9.0 }, std::pair { 34, 8.0 } })
        EXPECT_EQ(cardNamePointSize(QString(length, u'A')), points) << length;

    auto w = open();
    w->imprimeCartao();
    EXPECT_TRUE(pageSize.contains(u"(A4)"_s));
    // JOSÉ DA SILVA ARAÚJO is well under 34 letters, so the card's name element gets 9 points.
    EXPECT_EQ(namePointSize, 9.0);
    for (const QString& text :
        { u"FUNERÁRIA BOA ESPERANÇA"_s, u"CARTÃO DO TITULAR"_s, u"JOSÉ DA SILVA ARAÚJO"_s, u"2024/01/00042"_s,
            u"529.982.247-25"_s, u"PLANO OURO"_s, u"TITULAR SEM DEPENDENTE(S)"_s })
        EXPECT_TRUE(page().contains(text)) << text.toStdString() << "\n" << page().toStdString();

    const QString longName = u"MAURÍCIO HENRIQUE DE ALBUQUERQUE MENDONÇA"_s; // 40 letters
    conn().exec(u"update clientes set titular = ? where id = 42"_s, { longName });
    insertDependent(1, 42, u"ANA MENDONÇA"_s);
    insertDependent(2, 42, u"LUIZ MENDONÇA"_s);
    // The window is opened again so that it reads the renamed holder and the two new dependents.
    w = open();
    w->imprimeCartao();
    EXPECT_EQ(namePointSize, 8.0);
    EXPECT_TRUE(page().contains(longName)) << page().toStdString();
    // The numbered dependent lines are looked for in the raw page text, before blanks are folded.
    EXPECT_TRUE(pages.value(0).contains(u"01 - ANA MENDONÇA"_s));
    EXPECT_TRUE(pages.value(0).contains(u"02 - LUIZ MENDONÇA"_s));
    EXPECT_FALSE(page().contains(u"SEM DEPENDENTE"_s));
    // Both card prints log an entry; the first one belongs to the first card.
    EXPECT_EQ(logTexts().first(), u"ACESSOU IMPRESSÃO DE CARTÃO DO TITULAR"_s);
}

TEST_F(HolderDocumentsTest, EnvelopesOnTheirPaperWithEveryAddressLine)
{
    // Bairro and numero are nulled, so the envelope must still print their captions with nothing
    // after them.
    conn().exec(u"update clientes set bairro = null, numero = null where id = 42"_s);
    auto w = open();
    w->imprimeEnvelope();
    // 113 x 230 mm in points.
    EXPECT_EQ(pageSize, u"320 x 652 pts"_s);
    // On this envelope each caption and value is checked on its own. The half-A4 envelope below is
    // checked as whole lines.
    const QString turned = page();
    for (const QString& text : { u"JOSÉ DA SILVA ARAÚJO"_s, u"CONTRATO:"_s, u"2024/01/00042"_s,
             u"ENDEREÇO:"_s, u"RUA DAS FLORES"_s, u"BAIRRO:"_s, u"UF:"_s, u"NÚMERO:"_s, u"CIDADE:"_s,
             u"IBAITI"_s, u"CEP:"_s, u"84.900-000"_s, u"FUNERÁRIA BOA ESPERANÇA"_s })
        EXPECT_TRUE(turned.contains(text)) << text.toStdString() << "\n" << turned.toStdString();

    // The same window prints the half-A4 envelope, and the hook replaces pages and pageSize with
    // that document's.
    w->imprimeEnvelopeMeioA4();
    EXPECT_TRUE(pageSize.contains(u"(A4)"_s));
    const QString half = page();
    // On the half-A4 layout captions and values read as one line, so the empty BAIRRO: sits
    // directly before CIDADE:.
    for (const QString& text : { u"TITULAR: JOSÉ DA SILVA ARAÚJO CONTRATO: 2024/01/00042"_s,
             u"ENDEREÇO: RUA DAS FLORES NÚMERO:"_s, u"BAIRRO: CIDADE: IBAITI UF: PR CEP: 84.900-000"_s })
        EXPECT_TRUE(half.contains(text)) << text.toStdString() << "\n" << half.toStdString();
    // Each envelope print logs its own entry, in call order.
    EXPECT_EQ(logTexts(),
        (QStringList { u"ACESSOU IMPRESSÃO DE ENVELOPES"_s, u"ACESSOU IMPRESSÃO DE ENVELOPES 1/2 A4"_s }));
}

} // namespace
} // namespace zova::test
