/*
 * Builds the holder documents as ready ReportDocuments: the registration sheet, the membership
 * card and two envelope forms. Only the registration sheet is driven by rows. sheetRows merges
 * dependents and history notes into one row set tagged by a "secao" column, and addSection adds,
 * for each tag, a group header and a detail band that print only for rows with that tag. The
 * holder block, by contrast, is filled once from the first sheet row while the layout is built.
 * The card and envelopes are single title bands whose labels get their text when built, and
 * officeStrip draws the banner shared by the card and the half-A4 envelope: trade name, subtitle
 * and document title.
 */
#include "layouts/holder_documents.h"

#include "core/dates.h"
#include "layouts/field_format.h"
#include "layouts/listing_layout.h"
#include "ui/colours.h"
#include "ui/result_table_model.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QColor kInk(0x1F, 0x3A, 0x5F);
const QColor kCaptionInk(0x3E, 0x51, 0x68);
const QColor kTint(0xEA, 0xF0, 0xF7);
const QColor kCellLine(0x90, 0x9C, 0xAB);

// ---- registration sheet ----

const std::vector<std::vector<FramedCell>> kHolderBlock = {
    { { u"CÓDIGO", u"id", 24, u"00000" }, { u"CONTRATO", u"contrato", 38 }, { u"COBRADOR", u"cobrador", 0 } },
    { { u"TITULAR", u"titular", 0 }, { u"USOU PLANO", u"utilizou", 28 } },
    { { u"DATA DE NASCIMENTO", u"nascimento", 38, u"dd/mm/yyyy" }, { u"RG", u"rg", 38 },
        { u"CPF", u"cpf", 38 }, { u"ESTADO CIVIL", u"estadocivil", 0 } },
    { { u"ENDEREÇO", u"endereco", 0 }, { u"NÚMERO", u"numero", 24 }, { u"BAIRRO", u"bairro", 62 } },
    { { u"CIDADE", u"cidade", 0 }, { u"UF", u"uf", 14 }, { u"CEP", u"cep", 28 },
        { u"CELULAR", u"telefone", 36 } },
    { { u"PLANO", u"pagamento", 0 }, { u"DATA DO CONTRATO", u"datacontrato", 36, u"dd/mm/yyyy" },
        { u"VENCIMENTO", u"vencimento", 26 }, { u"VALOR DO PLANO", u"valorparcela", 34, u"R$0.00" } },
};
// Each cell's text is read from row 0 of sheet with the cell's own field and format. With an empty
// sheet every cell gets an empty string, so no row that does not exist is read.
void addHolderBlock(Band& band, double width, const ResultSet& sheet)
{
    addFramedCells(
        band, width, kHolderBlock, { 2, 10.0, 1.2, 1, 0.6, 3.2, 4.0, 5.4, 9.5 }, [&](const FramedCell& c) {
            return sheet.isEmpty() ? QString()
                                   : unlessBlankMask(formatField(
                                       sheet, 0, QString::fromUtf16(c.field), QString::fromUtf16(c.format)));
        });
}

// One section of rows: its title and column captions when it starts, then a line per row.
void addSection(
    ReportLayout& layout, const QString& key, const QString& title, const std::vector<ListColumn>& columns)
{
    const double w = layout.page.contentRectMm().width();
    // The header is keyed on secao, and onlyWhere limits it to rows with this key, so the D and H
    // sections each get their own title and captions. The key is appended to the band names, so
    // both sections can live in one layout.
    Band& head = layout.addGroupHeader(u"secao"_s, 13.5, u"captions_"_s + key);
    head.onlyWhere(u"secao"_s, key);
    head.label(QRectF(0, 3, w, 4.5), title, TextStyle().size(9).setBold().inColor(kInk));
    head.line(QPointF(0, 7.6), QPointF(w, 7.6), 0.3).pen(kInk);
    // The spans are computed once and shared by the caption boxes and the detail fields, so every
    // caption stays above its column.
    const auto spans = columnSpans(layout, columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto [x, cw] = spans[i];
        head.frame(QRectF(x, 8.3, cw, 5), 0.15, QColor(0xdd, 0xdd, 0xdd));
        head.label(QRectF(x + 1, 8.3, cw - 2, 5), columns[i].caption,
            TextStyle().size(7.5).setBold().align(columns[i].alignment));
    }
    Band& detail = layout.addBand(BandKind::Detail, 5.0, u"detail_"_s + key);
    detail.onlyWhere(u"secao"_s, key);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto [x, cw] = spans[i];
        detail.field(QRectF(x + 1, 0, cw - 2, 5), columns[i].field,
            TextStyle().size(8.5).align(columns[i].alignment).wrap(columns[i].field == u"historico"_s));
    }
    // A light rule at the bottom of each 5 mm detail line separates the rows.
    detail.line(QPointF(0, 4.95), QPointF(w, 4.95), 0.1).pen(QColor(0xbb, 0xbb, 0xbb));
}

// The dependents and the notes as one row set, each row marked with its section.
ResultSet sheetRows(const ResultSet& sheet, const ResultSet& history)
{
    // The tag comes first, then the dependent columns, then the note columns. Each row fills only
    // its own section's columns and leaves the rest empty, so the two detail bands read disjoint
    // fields.
    ResultSet rows({ { u"secao"_s }, { u"nome"_s }, { u"nascdep"_s }, { u"sexo"_s }, { u"cpfdep"_s },
        { u"grau"_s }, { u"status"_s }, { u"historico"_s }, { u"data"_s } });
    for (int r = 0; r < sheet.rowCount(); ++r) {
        // With a left join, a holder without dependents comes back as one row whose dependent
        // columns are null. Skipping that row leaves no D rows, so the dependents section has
        // nothing to print.
        if (sheet.isNull(r, u"nome"))
            continue; // the holder without dependents
        rows.appendRow(QStringList { u"D"_s, sheet.text(r, u"nome"), sheet.text(r, u"nascdep"),
            sheet.text(r, u"sexo"), unlessBlankMask(formatField(sheet, r, u"cpfdep")), sheet.text(r, u"grau"),
            sheet.text(r, u"status"), {}, {} });
    }
    // Notes are appended after every dependent, so the rows form one run of D followed by one run
    // of H, and each section header starts only once. Each note is simplified so line breaks and
    // repeated spaces collapse before it wraps.
    for (int r = 0; r < history.rowCount(); ++r) {
        rows.appendRow(QStringList { u"H"_s, {}, {}, {}, {}, {}, {},
            history.text(r, u"historico").simplified(), formatField(history, r, u"data", u"dd/mm/yyyy") });
    }
    return rows;
}

// ---- artwork ----

void officeStrip(Band& band, const QRectF& box, const OfficeArt& art, const QString& title, double nameSize)
{
    // The strip is a filled frame with zero line width. The trade name sits in the left 62% and
    // the upper 52% of the height, bottom-aligned, with the subtitle below it from 60% at half the
    // name's size. The title takes the right 36%, less a 3 mm margin, at 0.55 of the name's size;
    // for example, a name size of 11 gives 5.5 for the subtitle and 6.05 for the title.
    band.frame(box, 0, kMaroon);
    const TextStyle white = TextStyle().setBold().inColor(Qt::white);
    const double h = box.height();
    band.label(QRectF(box.left() + 3, box.top() + 0.5, box.width() * 0.62, h * 0.52), art.tradeName,
        TextStyle(white).size(nameSize).valign(Qt::AlignBottom));
    band.label(QRectF(box.left() + 3, box.top() + h * 0.6, box.width() * 0.62, h * 0.36), art.subtitle,
        TextStyle(white).size(nameSize * 0.5).setBold(false).valign(Qt::AlignTop));
    band.label(QRectF(box.right() - box.width() * 0.36 - 3, box.top(), box.width() * 0.36, h), title,
        TextStyle(white).size(nameSize * 0.55).align(Qt::AlignRight));
}

} // namespace

// Starts from the portrait listing base. The header's title label is named kTitleElement so it can
// be found later, and a fixed subtitle sits below it. The holder block goes in a title band,
// followed by the two sections and a footer with the printing time and page count. The document
// pairs the layout with the merged rows, and printedAt is handed to it.
ReportDocument registrationSheetReport(
    const ResultSet& sheet, const ResultSet& history, const QString& title, const QDateTime& printedAt)
{
    ReportLayout layout = listingLayout(QPageLayout::Portrait);
    layout.documentName = u"FichaCadastral"_s;
    const double w = layout.page.contentRectMm().width();
    Band& header = layout.addBand(BandKind::PageHeader, 17, u"pageHeader"_s);
    header.frame(QRectF(0, 0, w, 15), 0.3);
    header.label(QRectF(2, 1, w - 4, 7), title, TextStyle().size(12).setBold().align(Qt::AlignHCenter))
        .named(kTitleElement.toString());
    header.label(QRectF(2, 8, w - 4, 6),
        u"Dados do Contratante Signatário do Contrato de Prestação de Serviços e Relação de Dependentes"_s,
        TextStyle().size(9).setBold().align(Qt::AlignHCenter));
    addHolderBlock(layout.addBand(BandKind::Title, 0, u"holder"_s), w, sheet);
    addSection(layout, u"D"_s, u"DEPENDENTES"_s,
        { { u"DEPENDENTE"_s, u"nome"_s, 62 }, { u"NASC."_s, u"nascdep"_s, 20, Qt::AlignHCenter },
            { u"SEXO"_s, u"sexo"_s, 22, Qt::AlignHCenter }, { u"CPF"_s, u"cpfdep"_s, 27, Qt::AlignHCenter },
            { u"GRAU"_s, u"grau"_s, 36 }, { u"STATUS"_s, u"status"_s, 17, Qt::AlignHCenter } });
    addSection(layout, u"H"_s, u"HISTÓRICO DO TITULAR"_s,
        { { u"HISTÓRICO"_s, u"historico"_s, 165 }, { u"DATA"_s, u"data"_s, 25, Qt::AlignHCenter } });
    Band& footer = layout.addBand(BandKind::PageFooter, 7.0, u"pageFooter"_s);
    footer.line(QPointF(0, 1.5), QPointF(w, 1.5), 0.3);
    footer.systemText(QRectF(0, 2, w / 2, 5), u"Impresso em {date} às {time}"_s, TextStyle().size(7.5));
    footer.systemText(QRectF(w / 2, 2, w / 2, 5), u"Página {page} de {pages}"_s,
        TextStyle().size(7.5).align(Qt::AlignRight));
    ReportDocument document(std::move(layout), sheetRows(sheet, history));
    document.setPrintedAt(printedAt);
    return document;
}

double cardNamePointSize(const QString& titular)
{
    // Names of 34 characters or more drop from 9 pt to 8 pt: a 33-character name prints at 9 pt, a
    // 34-character one at 8 pt.
    return titular.size() >= 34 ? 8.0 : 9.0;
}

ReportDocument membershipCardReport(const CardHolder& holder, const OfficeArt& art)
{
    ReportLayout layout;
    // The page is 210 x 297 mm with no margins, so every coordinate below is measured from the
    // sheet's edge.
    layout.page = PageSetup::custom(QSizeF(210, 297), QMarginsF(0, 0, 0, 0));
    layout.documentName = u"CartaoTitular"_s;
    // Two faces of 95 x 60 mm side by side, folded along the middle and cut along the dashes.
    Band& card = layout.addBand(BandKind::Title, 76, u"card"_s);
    // The front face spans x 10 to 105 and the back face 105 to 200, both 60 mm tall from y 8.
    // fold is their shared edge, where the dotted line goes, and the 76 mm band leaves room below
    // the card's bottom edge at 68.
    const double top = 8, faceW = 95, faceH = 60, left = 10, fold = left + faceW;
    card.frame(QRectF(left, top, 2 * faceW, faceH), 0.2).pen(QColor(0x99, 0x99, 0x99), Qt::DashLine);
    card.line(QPointF(fold, top), QPointF(fold, top + faceH), 0.15)
        .pen(QColor(0xbb, 0xbb, 0xbb), Qt::DotLine);
    officeStrip(card, QRectF(left, top, faceW, 15), art, u"CARTÃO DO TITULAR"_s, 11);

    const TextStyle caption = TextStyle().size(6).setBold().inColor(kCaptionInk).align(Qt::AlignHCenter);
    const TextStyle value = TextStyle().size(9).setBold().align(Qt::AlignHCenter);
    // Front-face content is inset 3 mm from each side: x = 13 and width 89 mm, which the contract
    // and CPF split into halves of 44.5 mm.
    const double x = left + 3, w = faceW - 6;
    card.label(QRectF(x, top + 18, w, 3), u"TITULAR"_s, caption);
    card.label(QRectF(x, top + 21, w, 5), holder.titular,
            TextStyle(value).size(cardNamePointSize(holder.titular)))
        .named(u"titular"_s);
    card.label(QRectF(x, top + 28, w / 2, 3), u"CONTRATO"_s, caption);
    card.label(QRectF(x + w / 2, top + 28, w / 2, 3), u"CPF"_s, caption);
    card.label(QRectF(x, top + 31, w / 2, 5), holder.contrato, value);
    card.label(QRectF(x + w / 2, top + 31, w / 2, 5), unlessBlankMask(holder.cpf), value);
    card.frame(QRectF(x, top + 39, w, 13), 0, kTint);
    card.label(QRectF(x, top + 40, w, 3), u"PLANO"_s, caption);
    card.label(QRectF(x, top + 44, w, 6), holder.plano, TextStyle(value).size(11).inColor(kInk));
    card.label(QRectF(x, top + 53.5, w, 5),
        u"Apresente este cartão sempre que precisar dos serviços do plano."_s,
        TextStyle().size(6).setItalic().inColor(kCaptionInk).align(Qt::AlignHCenter));

    const double bx = fold + 4, bw = faceW - 8;
    card.frame(QRectF(fold, top, faceW, 9), 0, kInk);
    card.label(QRectF(fold, top, faceW, 9), u"DEPENDENTES"_s,
        TextStyle().size(9).setBold().inColor(Qt::white).align(Qt::AlignHCenter));
    card.frame(QRectF(bx, top + 12, bw, faceH - 16), 0.2).pen(kCellLine);
    QStringList lines;
    // Dependents are numbered from 01 in list order, for example "01 - name". rightJustified pads
    // to two digits and leaves 10 and above as they are.
    for (qsizetype i = 0; i < holder.dependentes.size(); ++i)
        lines << QString::number(i + 1).rightJustified(2, u'0') + u" - "_s + holder.dependentes[i];
    // An empty list prints the fixed no-dependents text instead. More than nine lines switch to
    // 6.5 pt to fit the 41 mm box.
    card.label(QRectF(bx + 2, top + 13.5, bw - 4, faceH - 19),
            lines.isEmpty() ? u"TITULAR SEM DEPENDENTE(S)"_s : lines.join(u'\n'),
            TextStyle().size(lines.size() > 9 ? 6.5 : 7.5).setBold().setItalic().wrap().valign(Qt::AlignTop))
        .named(u"dependentes"_s);
    return ReportDocument(std::move(layout));
}

namespace {

struct EnvelopeLine {
    QString caption;
    QString value;
};

QString envelopeValue(const ResultSet& holder, QStringView field)
{
    // Reads row 0 only; an empty holder set yields an empty string for every field.
    return holder.isEmpty() ? QString() : unlessBlankMask(holder.text(0, field)).trimmed();
}

ReportDocument longEnvelope(const ResultSet& holder, const OfficeArt& art)
{
    ReportLayout layout;
    // A 113 x 230 mm sheet with 5 mm margins, printed upright; the envelope is read turned on its
    // side.
    layout.page = PageSetup::custom(QSizeF(113, 230), QMarginsF(5, 5, 5, 5));
    layout.documentName = u"Envelope"_s;
    const QRectF content = layout.page.contentRectMm();
    const double pageW = content.width(), pageH = content.height();
    Band& band = layout.addBand(BandKind::Title, pageH, u"envelope"_s);
    // Read with the envelope lying down: its top is the sheet's right edge, its lines run down
    // the sheet. A box given across and down the lying envelope, placed on the sheet:
    const auto lying = [&](double across, double down, double width, double height) {
        // The down offset counts from the sheet's right edge, the across offset becomes the
        // sheet's y, and width and height swap. For example, with a 103 mm content width, lying(6,
        // 2, 150, 11) gives QRectF(90, 6, 11, 150).
        return QRectF(pageW - down - height, across, height, width);
    };
    const auto text = [&](const QRectF& box, const QString& t, TextStyle style) -> Element& {
        // Every text is turned -90 degrees so it runs down the sheet, in the same direction as the
        // lying boxes it is placed in.
        return band.label(box, t, style.rotated(-90));
    };
    // The banner covers the first 22 mm down the lying envelope along its whole length, and the
    // rule at pageW - 23.5 falls just beyond it.
    band.frame(lying(0, 0, pageH, 22), 0, kMaroon);
    text(lying(6, 2, 150, 11), art.tradeName, TextStyle().size(16).setBold().inColor(Qt::white));
    text(lying(6, 13, 150, 7), art.subtitle, TextStyle().size(9).inColor(Qt::white));
    band.line(QPointF(pageW - 23.5, 0), QPointF(pageW - 23.5, pageH), 0.6).pen(kInk);

    text(lying(10, 34, pageH - 20, 10), envelopeValue(holder, u"titular"),
        TextStyle().size(14).setBold().align(Qt::AlignHCenter))
        .named(u"titular"_s);
    // Caption and value share a baseline.
    const TextStyle cap = TextStyle().size(9).setBold().inColor(kCaptionInk).valign(Qt::AlignBottom);
    const TextStyle val = TextStyle().size(10.5).valign(Qt::AlignBottom);
    const std::vector<std::pair<EnvelopeLine, EnvelopeLine>> rows = {
        { { u"CONTRATO:"_s, envelopeValue(holder, u"contrato") }, {} },
        { { u"ENDEREÇO:"_s, envelopeValue(holder, u"endereco") },
            { u"NÚMERO:"_s, envelopeValue(holder, u"numero") } },
        { { u"BAIRRO:"_s, envelopeValue(holder, u"bairro") },
            { u"CIDADE:"_s, envelopeValue(holder, u"cidade") } },
        { { u"UF:"_s, envelopeValue(holder, u"uf") }, { u"CEP:"_s, envelopeValue(holder, u"cep") } },
    };
    // The address rows start 52 mm down and step 9 mm. The first row's second entry has an empty
    // caption, so that line shows only the contract.
    double down = 52;
    for (const auto& [first, second] : rows) {
        text(lying(12, down, 24, 7), first.caption, cap);
        text(lying(36, down, 100, 7), first.value, val);
        if (!second.caption.isEmpty()) {
            text(lying(140, down, 20, 7), second.caption, cap);
            // The second value starts 160 mm along and ends 5 mm short of the envelope's far end.
            text(lying(160, down, pageH - 165, 7), second.value, val);
        }
        down += 9;
    }
    return ReportDocument(std::move(layout));
}

ReportDocument halfA4Envelope(const ResultSet& holder, const OfficeArt& art)
{
    ReportLayout layout;
    layout.page = PageSetup::a4(QPageLayout::Portrait, 10.0);
    layout.documentName = u"Envelope"_s;
    const double w = layout.page.contentRectMm().width();
    Band& band = layout.addBand(BandKind::Title, 130, u"envelope"_s);
    officeStrip(band, QRectF(0, 0, w, 24), art, u"ENVELOPE DO TITULAR"_s, 18);

    const TextStyle cap = TextStyle().size(9).setBold().inColor(kCaptionInk).valign(Qt::AlignBottom);
    const TextStyle val = TextStyle().size(11).valign(Qt::AlignBottom);
    // Each value label follows its caption at x + capW and is named after its field. Caption and
    // value are both bottom-aligned, so they share a baseline.
    const auto pair = [&](double x, double y, double capW, double valW, const QString& caption,
                          QStringView field) {
        band.label(QRectF(x, y, capW, 7), caption, cap);
        band.label(QRectF(x + capW, y, valW, 7), envelopeValue(holder, field), val).named(field.toString());
    };
    // Rows step 10 mm from y 40. The rule sits 10 mm under the third row, and the emblem starts 18
    // mm under it, centred across the width.
    double y = 40;
    pair(0, y, 20, 110, u"TITULAR:"_s, u"titular");
    pair(130, y, 24, 36, u"CONTRATO:"_s, u"contrato");
    y += 10;
    pair(0, y, 22, 108, u"ENDEREÇO:"_s, u"endereco");
    pair(130, y, 20, 40, u"NÚMERO:"_s, u"numero");
    y += 10;
    pair(0, y, 16, 56, u"BAIRRO:"_s, u"bairro");
    pair(72, y, 16, 50, u"CIDADE:"_s, u"cidade");
    pair(138, y, 7, 9, u"UF:"_s, u"uf");
    pair(154, y, 10, 26, u"CEP:"_s, u"cep");
    band.line(QPointF(0, y + 10), QPointF(w, y + 10), 0.2).pen(kCellLine);

    // The small emblem under the address.
    const double ew = 70, ex = (w - ew) / 2, ey = y + 18;
    band.frame(QRectF(ex, ey, ew, 16), 0.4, kTint).pen(kInk);
    band.label(QRectF(ex, ey + 1.5, ew, 7), art.tradeName,
        TextStyle().size(11).setBold().inColor(kInk).align(Qt::AlignHCenter));
    band.label(QRectF(ex, ey + 8.5, ew, 5), art.subtitle,
        TextStyle().size(7).inColor(kCaptionInk).align(Qt::AlignHCenter));
    return ReportDocument(std::move(layout));
}

} // namespace

ReportDocument envelopeReport(const ResultSet& holder, EnvelopeKind kind, const OfficeArt& art)
{
    // Any kind other than Long yields the half-A4 envelope.
    return kind == EnvelopeKind::Long ? longEnvelope(holder, art) : halfA4Envelope(holder, art);
}

} // namespace zova
