/*
 * Tests the stub layout by its PDF. stubDocument puts four stubs on a page, each with a
 * counterfoil and a payment part. halfText reads the text of one half with a cropped pdftotext,
 * and symbols rasterises a page with pdftoppm and decodes its barcodes and QR codes with zbarimg.
 * The tests cover page order, the fields on both halves, enrolment-fee stubs, missing barcodes,
 * PIX QR payloads read as BR Code data objects by brCodeField, and the blank stubs with a picture.
 */
#include "layouts/pdf_probe.h"
#include "layouts/stub_layout.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

// Only the columns are built here; each test appends its own rows.
ResultSet stubColumns()
{
    using K = ResultSet::Kind;
    return ResultSet({ { u"id"_s, K::Integer }, { u"Contrato"_s, K::Text }, { u"Parcela"_s, K::Integer },
        { u"barcode"_s, K::Text }, { u"Vencimento"_s, K::Date }, { u"Titular"_s, K::Text },
        { u"PlanoPg"_s, K::Text }, { u"Valor"_s, K::Decimal }, { u"Cidade"_s, K::Text },
        { u"UF"_s, K::Text } });
}

// Holder 57's installments first..last, R$ 40,50 (the last one R$ 41,75), due on the 10th.
ResultSet installmentRows(int first, int last)
{
    // Each row's barcode is "000057" followed by the four-digit installment, so installment 3
    // gives 0000570003. Due dates fall on the 10th, monthly from January 2024.
    ResultSet rows = stubColumns();
    for (int n = first; n <= last; ++n) {
        const QDate due = QDate(2024, 1, 10).addMonths(n - 1);
        rows.appendRow(QStringList { u"57"_s, u"2024/01/00057"_s, QString::number(n),
            u"000057"_s + QString::number(n).rightJustified(4, u'0'), due.toString(u"yyyy-MM-dd"_s),
            u"JOSÉ DA SILVA ARAÚJO"_s, u"PLANO FAMÍLIA OURO"_s, n == last ? u"41.75"_s : u"40.50"_s,
            u"UBERLÂNDIA"_s, u"MG"_s });
    }
    return rows;
}

// The default format "0000" prints installment 1 as 0001.
StubOptions options(StubKind kind = StubKind::Installment, const QString& parcelaFormat = u"0000"_s)
{
    StubOptions o;
    o.kind = kind;
    o.parcelaFormat = parcelaFormat;
    o.tradeName = u"FUNERÁRIA BOA ESPERANÇA"_s;
    o.subtitle = u"ASSISTÊNCIA FUNERAL FAMILIAR"_s;
    return o;
}

// The tests expect the first field inside BR Code field 26 and the second as field 59.
const PixReceiver kReceiver { u"12345678000199"_s, u"FUNERARIA BOA ESPERANCA"_s, u"UBERLANDIA"_s };

// What zbarimg finds on one page at 300 dpi, as "CODE-128:..." and "QR-Code:..." lines, sorted.
QStringList symbols(const QString& pdf, int page)
{
    // pdftoppm with -singlefile writes this base name plus ".png", which zbarimg then reads.
    const QString png = pdf + u"-"_s + QString::number(page);
    test::runTool(u"pdftoppm"_s,
        { u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, QString::number(page), u"-l"_s,
            QString::number(page), pdf, png });
    QStringList found
        = test::runTool(u"zbarimg"_s, { u"-q"_s, png + u".png"_s }).split(u'\n', Qt::SkipEmptyParts);
    // zbarimg -q prints one line per symbol. Sorting makes the result independent of the order
    // symbols are found.
    found.sort();
    return found;
}

QStringList withPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines) {
        if (l.startsWith(prefix))
            out << l.mid(prefix.size());
    }
    return out;
}

// The text of one half of the first stub on page 1: the counterfoil or the payment part.
QString halfText(const QString& pdf, bool payment)
{
    // Points from the sheet's corner: the side margin is 12 mm, the parts split at 93.6 mm.
    const int left = payment ? 300 : 34;
    // The crop is in points. 34 pt ≈ 12 mm, the side margin; 300 pt ≈ 105.8 mm, about 12 + 93.6 mm
    // where the payment part starts. The widths are 264 pt ≈ 93.1 mm and 240 pt ≈ 84.7 mm, and the
    // height runs 175 pt ≈ 61.7 mm from y = 30 pt.
    return test::runTool(u"pdftotext"_s,
        { u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-x"_s, QString::number(left), u"-y"_s, u"30"_s, u"-W"_s,
            payment ? u"240"_s : u"264"_s, u"-H"_s, u"175"_s, pdf, u"-"_s });
}

bool hasWord(const QString& text, const QString& word)
{
    // Matches the word only between whitespace or text ends, so "03" does not match inside
    // "10/03/2024". The escape makes "R$" and similar texts match literally.
    return text.contains(QRegularExpression(u"(^|\\s)"_s + QRegularExpression::escape(word) + u"($|\\s)"_s));
}

// Value of one top-level data object of a BR Code.
QString brCodeField(const QString& payload, const QString& id)
{
    // Each data object is a two-digit id, a two-digit length and that many characters; "5405"
    // followed by "40.50", for example, is field 54. The scan skips whole objects, so ids nested
    // inside a value are never matched. It stops when fewer than four characters remain and
    // returns empty if the id is absent.
    for (qsizetype at = 0; at + 4 <= payload.size();) {
        const int length = payload.mid(at + 2, 2).toInt();
        if (payload.mid(at, 2) == id)
            return payload.mid(at + 4, length);
        at += 4 + length;
    }
    return {};
}

} // namespace

TEST(StubLayout, TwelveInstallmentsFillThreePagesInOrder)
{
    PdfFolder folder;
    const QString path = folder.path(u"carne.pdf"_s);
    const ReportDocument doc = stubDocument(installmentRows(1, 12), options());
    ASSERT_EQ(doc.pageCount(), 3);
    ASSERT_TRUE(doc.writePdf(path));
    const QStringList pages = test::pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        qsizetype previous = -1;
        for (int n = page * 4 + 1; n <= page * 4 + 4; ++n) {
            // Page p, counted from 0, holds installments 4p + 1 to 4p + 4. Each number must appear
            // twice, once per half, and the \b keeps it from matching inside a barcode's digits.
            const QString number = QString::number(n).rightJustified(4, u'0');
            // On both halves, in installment order down the page.
            EXPECT_EQ(pages[page].count(QRegularExpression(u"\\b"_s + number + u"\\b"_s)), 2) << n;
            // indexOf gives the first occurrence, which must move down the page as the installment
            // rises.
            const qsizetype at = pages[page].indexOf(number);
            EXPECT_GT(at, previous) << n;
            previous = at;
        }
    }
}

TEST(StubLayout, EveryFieldPrintsOnTheCounterfoilAndOnThePaymentPart)
{
    PdfFolder folder;
    const QString path = folder.path(u"parcela.pdf"_s);
    // A single row is also the last one, so it is worth 41.75, printed as R$41,75, and format "00"
    // prints installment 3 as "03".
    ASSERT_TRUE(stubDocument(installmentRows(3, 3), options(StubKind::Installment, u"00"_s)).writePdf(path));
    const QStringList fields = { u"2024/01/00057"_s, u"00057"_s, u"03"_s, u"10/03/2024"_s,
        u"PLANO FAMÍLIA OURO"_s, u"R$41,75"_s, u"JOSÉ DA SILVA ARAÚJO"_s, u"UBERLÂNDIA"_s, u"MG"_s };
    for (bool payment : { false, true }) {
        const QString text = halfText(path, payment);
        for (const QString& field : fields)
            EXPECT_TRUE(hasWord(text, field))
                << field.toStdString() << (payment ? " payment" : " counterfoil") << "\n"
                << text.toStdString();
        // ADESÃO belongs only to enrolment-fee stubs.
        EXPECT_FALSE(text.contains(u"ADESÃO"_s));
    }
}

TEST(StubLayout, EnrolmentFeeStubsShowTheirLabelsAndNoBars)
{
    PdfFolder folder;
    const QString path = folder.path(u"adesao.pdf"_s);
    const ReportDocument doc = stubDocument(installmentRows(1, 2), options(StubKind::EnrolmentFee));
    ASSERT_EQ(doc.pageCount(), 1);
    ASSERT_TRUE(doc.writePdf(path));
    for (bool payment : { false, true }) {
        const QString text = halfText(path, payment);
        EXPECT_TRUE(hasWord(text, u"ADESÃO"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"PARCELA ÚNICA DE ADESÃO"_s)) << text.toStdString();
        // Enrolment-fee stubs print no installment number, so 0001 must be absent.
        EXPECT_FALSE(text.contains(u"0001"_s)) << text.toStdString();
        EXPECT_TRUE(hasWord(text, u"R$40,50"_s)) << text.toStdString();
    }
    // Two rows give four labels, one on each half of two stubs.
    EXPECT_EQ(test::pdfPages(path).front().count(u"PARCELA ÚNICA DE ADESÃO"_s), 4);
    EXPECT_EQ(symbols(path, 1), QStringList());
    // The receiver signs above the counterfoil's line (61.6 mm into the stub): nothing printed there.
    const QString signature = test::runTool(u"pdftotext"_s,
        { u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-x"_s, u"34"_s, u"-y"_s, u"155"_s, u"-W"_s, u"264"_s, u"-H"_s,
            u"22"_s, path, u"-"_s });
    // The strip from 155 to 177 points down, on the counterfoil side, must hold no text.
    EXPECT_TRUE(signature.trimmed().isEmpty()) << signature.toStdString();
}

TEST(StubLayout, EmptyOrNullBarcodePrintsNoBarsAndTheRestOfTheStub)
{
    ResultSet rows = stubColumns();
    // Row 1 has a null barcode, row 2 an empty one and row 3 a real one, so only row 3's bars can
    // decode.
    rows.appendRow(std::vector<std::optional<QByteArray>> { "57", "2024/01/00057", "1", std::nullopt,
        "2024-01-10", "JOSÉ DA SILVA ARAÚJO", "PLANO", "40.50", "UBERLÂNDIA", "MG" });
    rows.appendRow(QStringList { u"57"_s, u"2024/01/00057"_s, u"2"_s, QString(), u"2024-02-10"_s, u"JOSÉ"_s,
        u"PLANO"_s, u"40.50"_s, u"UBERLÂNDIA"_s, u"MG"_s });
    rows.appendRow(QStringList { u"57"_s, u"2024/01/00057"_s, u"3"_s, u"0000570003"_s, u"2024-03-10"_s,
        u"JOSÉ"_s, u"PLANO"_s, u"40.50"_s, u"UBERLÂNDIA"_s, u"MG"_s });
    PdfFolder folder;
    const QString path = folder.path(u"sem-barras.pdf"_s);
    ASSERT_TRUE(stubDocument(rows, options()).writePdf(path));
    EXPECT_EQ(symbols(path, 1), QStringList { u"CODE-128:0000570003"_s });
    // Row 1's due date still prints on both halves despite its null barcode.
    EXPECT_EQ(test::pdfPages(path).front().count(u"10/01/2024"_s), 2);
}

TEST(StubLayout, WithPixEveryQrCodeChargesItsStubsAmountAndTheBarsStillRead)
{
    StubOptions o = options();
    // Setting a receiver adds a QR code to each stub.
    o.pix = kReceiver;
    PdfFolder folder;
    const QString path = folder.path(u"pix.pdf"_s);
    const ReportDocument doc = stubDocument(installmentRows(1, 5), o);
    // Five stubs at four per page make two pages.
    ASSERT_EQ(doc.pageCount(), 2);
    ASSERT_TRUE(doc.writePdf(path));
    QStringList payloads;
    QStringList bars;
    for (int page = 1; page <= 2; ++page) {
        const QStringList found = symbols(path, page);
        payloads += withPrefix(found, u"QR-Code:"_s);
        bars += withPrefix(found, u"CODE-128:"_s);
    }
    EXPECT_EQ(bars.size(), 5);
    ASSERT_EQ(payloads.size(), 5);
    // Sorting is meant to line each payload up with its bar, which are taken in page order and
    // sorted within each page. The checks on fields 62 and 54 confirm that pairing.
    payloads.sort();
    for (int i = 0; i < 5; ++i) {
        const QString& payload = payloads[i];
        // brCodeCrcMatches checks the payload's CRC.
        EXPECT_TRUE(brCodeCrcMatches(payload)) << payload.toStdString();
        // Inside field 26: "00" of length 14 holds br.gov.bcb.pix, and "01" of length 14 holds the
        // receiver's 14 digits.
        EXPECT_EQ(brCodeField(payload, u"26"_s), u"0014br.gov.bcb.pix011412345678000199"_s);
        EXPECT_EQ(brCodeField(payload, u"59"_s), u"FUNERARIA BOA ESPERANCA"_s);
        // Inside field 62: "05" of length 10 holds the stub's ten-digit barcode as the txid.
        EXPECT_EQ(brCodeField(payload, u"62"_s), u"0510"_s + bars[i]); // txid: the stub's barcode
        EXPECT_EQ(brCodeField(payload, u"54"_s), i == 4 ? u"41.75"_s : u"40.50"_s) << payload.toStdString();
    }
    EXPECT_TRUE(test::pdfPages(path).front().contains(u"PIX copia e cola"_s));

    // Enrolment-fee stubs get their code too, without bars.
    o.kind = StubKind::EnrolmentFee;
    const QString fee = folder.path(u"pix-adesao.pdf"_s);
    ASSERT_TRUE(stubDocument(installmentRows(1, 1), o).writePdf(fee));
    const QStringList found = symbols(fee, 1);
    ASSERT_EQ(found.size(), 1);
    ASSERT_TRUE(found.front().startsWith(u"QR-Code:"_s));
    // mid(8) strips the eight characters of "QR-Code:". The single row is also the last, so it
    // charges 41.75.
    EXPECT_EQ(brCodeField(found.front().mid(8), u"54"_s), u"41.75"_s);
}

TEST(StubLayout, WithoutPixThereIsNoQrCodeAndTheBarsKeepTheirWidth)
{
    const ReportLayout layout = stubLayout(options());
    EXPECT_EQ(layout.findElement(u"pix"), nullptr);
    // Without PIX the barcode keeps this fixed box, in millimetres.
    EXPECT_EQ(layout.findElement(u"barcode")->rect, QRectF(96.0, 52.1, 89.2, 10.3));
    PdfFolder folder;
    const QString path = folder.path(u"sem-pix.pdf"_s);
    ASSERT_TRUE(stubDocument(installmentRows(1, 4), options()).writePdf(path));
    EXPECT_TRUE(withPrefix(symbols(path, 1), u"QR-Code:"_s).isEmpty());
    EXPECT_FALSE(test::pdfPages(path).front().contains(u"PIX"_s));
}

TEST(StubLayout, BlankStubsAreAlwaysOnePageOfFourPictures)
{
    // A small solid red picture, so any pixel it covers on the page is exactly red.
    QImage red(30, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const ReportDocument doc = blankStubDocument(red);
    ASSERT_EQ(doc.pageCount(), 1);
    // 1 dot per mm: each picture spans x 9.5..200 and 56.4 mm from 9.8 mm into its 73.3 mm band.
    const QImage page = doc.renderPage(0, 25.4);
    // Rendering at 25.4 dpi gives one dot per millimetre, so pixel coordinates are millimetres.
    for (int band = 0; band < 4; ++band) {
        // Band b starts at b × 73.3 mm, and its picture covers 9.8 to 66.2 mm into it. So 12 and
        // 64 mm in are red, 5 mm in is white, and x = 100 lies within 9.5 to 200.
        const int top = qRound(band * 73.3);
        EXPECT_EQ(page.pixelColor(100, top + 12), QColor(Qt::red)) << band;
        EXPECT_EQ(page.pixelColor(100, top + 64), QColor(Qt::red)) << band;
        EXPECT_EQ(page.pixelColor(100, top + 5), QColor(Qt::white)) << band;
    }
}
