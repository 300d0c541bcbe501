/*
 * Builds the layout for a page of payment stubs, and the data that fills it. stubLayout puts the
 * artwork, each value field, the enrolment-fee labels and the code areas into one Detail band,
 * then sets formats and, for enrolment fees, switches visibility by item name. Each value field
 * appears twice: once on the counterfoil and once on the payment part. withPixColumns copies the
 * rows and appends the "pix" and "pix_texto" columns that the QR code and the wrapped text read.
 * stubDocument pairs the two and adds those columns only when the options carry a receiver.
 * blankStubDocument stands apart: it prints a picture-only band over four numbered rows.
 */
#include "layouts/stub_layout.h"

#include "core/barcode.h"
#include "layouts/stub_artwork.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Characters of the BR Code per printed line under "PIX copia e cola" (4.2 pt over 91 mm).
constexpr int kPixLineLength = 106;

// Pairs a column name with its value box on the counterfoil and on the payment part, in the band's
// millimetre units (left, top, width, height).
struct Spot {
    // A UTF-16 literal that serves both as the bound column name and as the base of the item
    // names.
    const char16_t* field;
    QRectF counterfoil;
    QRectF payment;
};

// Value boxes: the left and top of each field, as the stub's design fixes them.
std::vector<Spot> spots(bool pix)
{
    // With PIX the QR code takes the right end of the payment part, so the Titular and UF boxes
    // stop 0.5 short of stub::kPixLeft. Their widths are wide minus their left edge; without PIX,
    // UF gets 185.6 - 134.4 = 51.2.
    const double wide = pix ? stub::kPixLeft - 0.5 : 185.6; // right end of rows 3 and 4
    return {
        { u"Contrato", QRectF(1.1, 27.5, 27.3, 3.6), QRectF(95.8, 27.5, 27.6, 3.6) },
        { u"id", QRectF(29.1, 27.5, 10.4, 3.6), QRectF(124.1, 27.5, 10.4, 3.6) },
        { u"Parcela", QRectF(40.2, 27.3, 25.0, 3.6), QRectF(135.2, 27.3, 24.7, 3.6) },
        { u"Vencimento", QRectF(65.9, 27.5, 26.3, 3.6), QRectF(160.9, 27.5, 24.7, 3.6) },
        { u"PlanoPg", QRectF(1.1, 33.3, 64.1, 3.6), QRectF(96.0, 33.3, 63.9, 3.6) },
        { u"Valor", QRectF(65.9, 33.3, 26.3, 3.6), QRectF(160.6, 33.3, 25.0, 3.6) },
        { u"Titular", QRectF(0.8, 39.2, 91.4, 3.6), QRectF(96.0, 39.2, wide - 96.0, 3.6) },
        { u"Cidade", QRectF(0.8, 44.7, 37.7, 3.6), QRectF(96.0, 44.7, 37.7, 3.6) },
        { u"UF", QRectF(39.2, 44.7, 10.8, 3.6), QRectF(134.4, 44.7, wide - 134.4, 3.6) },
    };
}

// Each column yields two items, named with a 1 for the counterfoil and a 2 for the payment part
// (for example "Valor1" and "Valor2"). stubLayout hides "Parcela1" and "Parcela2" by these exact
// names.
void addFields(Band& band, bool pix)
{
    for (const Spot& s : spots(pix)) {
        const QString field = QString::fromUtf16(s.field);
        // Valor and Vencimento print in bold at 8.5 pt; every other field prints plain at 8 pt.
        const bool strong = field == u"Valor"_s || field == u"Vencimento"_s;
        const TextStyle style = strong ? TextStyle().size(8.5).setBold() : TextStyle().size(8);
        band.field(s.counterfoil, field, style).named(field + u"1"_s);
        band.field(s.payment, field, style).named(field + u"2"_s);
    }
}

// Every label here starts hidden. Only the EnrolmentFee branch of stubLayout shows them, by these
// names. The "ADESÃO" labels sit over the Parcela boxes, in place of the installment number.
void addFeeLabels(Band& band, bool pix)
{
    const TextStyle bold = TextStyle().size(8).setBold();
    band.label(QRectF(40.2, 27.5, 25.0, 3.6), u"ADESÃO"_s, bold).named(u"adesao1"_s).hidden();
    band.label(QRectF(135.5, 27.3, 24.4, 3.6), u"ADESÃO"_s, bold).named(u"adesao2"_s).hidden();
    // On the payment part centred where the bars would be; on the counterfoil at the top of the
    // receiver's box, clear of the line the receiver signs on.
    const TextStyle centred = TextStyle().size(9).setBold().align(Qt::AlignHCenter);
    // TextStyle(centred).size(8) copies the centred bold style and changes only the size, so the
    // counterfoil text is 8 pt while the payment part keeps 9 pt.
    band.label(QRectF(1.1, 50.7, 90.4, 3.4), u"PARCELA ÚNICA DE ADESÃO"_s, TextStyle(centred).size(8))
        .named(u"unica1"_s)
        .hidden();
    // With PIX the box runs from 96.0 to 0.5 short of kPixLeft, matching the shortened rows in
    // spots. Without PIX it is a fixed 84.4 mm box starting at 98.6.
    const QRectF paymentBox
        = pix ? QRectF(96.0, 55.3, stub::kPixLeft - 96.5, 4.2) : QRectF(98.6, 55.3, 84.4, 4.2);
    band.label(paymentBox, u"PARCELA ÚNICA DE ADESÃO"_s, centred).named(u"unica2"_s).hidden();
}

void addCodes(Band& band, bool pix)
{
    // The bars narrow with PIX to leave room for the QR code. The right-aligned digits above them
    // end at the same edge: 96 + 62 - 120 gives a width of 38 with PIX, and 65.2 without.
    const double barsWidth = pix ? 62.0 : 89.2;
    band.field(QRectF(120.0, 48.9, 96.0 + barsWidth - 120.0, 2.6), u"barcode"_s,
            TextStyle().size(6).align(Qt::AlignRight))
        .named(u"barcodeText"_s);
    band.barcode(QRectF(96.0, 52.1, barsWidth, 10.3), u"barcode"_s).named(u"barcode"_s);
    if (!pix)
        return;
    // A 22 mm square starting 2 mm right of kPixLeft, drawn from the "pix" column that
    // withPixColumns adds.
    band.qrCode(QRectF(stub::kPixLeft + 2.0, 39.4, 22.0, 22.0), u"pix"_s).named(u"pix"_s);
    // Spans the payment part from kPaymentLeft to kRight at 4.2 pt, top-aligned. "pix_texto"
    // already holds the line breaks that pixLines inserts.
    band.field(QRectF(stub::kPaymentLeft, 64.0, stub::kRight - stub::kPaymentLeft, 7.0), u"pix_texto"_s,
            TextStyle().size(4.2).wrap().valign(Qt::AlignTop))
        .named(u"pixText"_s);
}

QString pixLines(const QString& payload)
{
    QString text = u"PIX copia e cola: "_s;
    const int first = kPixLineLength - static_cast<int>(text.size());
    text += payload.left(first);
    for (qsizetype at = first; at < payload.size(); at += kPixLineLength)
        text += u'\n' + payload.mid(at, kPixLineLength);
    return text;
}

// An installment's txid comes from its barcode column, or from an empty string when there is none.
// An enrolment fee's txid comes from "ADESAO" followed by installmentBarcode of the holder id and
// Parcela, each 0 when its column is absent.
QString txidOf(const ResultSet& rows, int row, StubKind kind)
{
    if (kind == StubKind::Installment)
        return pixTxid(rows.columnIndex(u"barcode") >= 0 ? rows.text(row, u"barcode") : QString());
    const qint64 holder = rows.columnIndex(u"id") >= 0 ? rows.integer(row, u"id") : 0;
    const qint64 fee = rows.columnIndex(u"Parcela") >= 0 ? rows.integer(row, u"Parcela") : 0;
    return pixTxid(QString(u"ADESAO"_s + installmentBarcode(holder, fee)));
}

} // namespace

ReportLayout stubLayout(const StubOptions& options)
{
    ReportLayout layout;
    // A4 portrait with 12 mm left and right margins and no top or bottom margin.
    layout.page = PageSetup::custom(QSizeF(210, 297), QMarginsF(12, 0, 12, 0));
    layout.documentName = options.kind == StubKind::EnrolmentFee ? u"Adesao"_s : u"Carne"_s;
    // The same pix flag reaches the artwork and every helper, so the shortened boxes, narrowed
    // bars and QR code all agree.
    const bool pix = options.pix.has_value();
    Band& band = layout.addBand(BandKind::Detail, stub::kBandHeight, u"stub"_s);
    stub::addArtwork(band, { options.tradeName, options.subtitle, pix });
    addFields(band, pix);
    addFeeLabels(band, pix);
    addCodes(band, pix);
    layout.setFieldFormat(u"Valor"_s, u"R$##0.00"_s);
    layout.setFieldFormat(u"id"_s, u"00000"_s);
    // The Parcela format comes from the options ("0000" by default); the other formats are fixed.
    layout.setFieldFormat(u"Parcela"_s, options.parcelaFormat);
    layout.setFieldFormat(u"Vencimento"_s, u"dd/mm/yyyy"_s);
    // Enrolment-fee stubs hide the installment number and every barcode item, and show the labels
    // that addFeeLabels created hidden. The QR code, when present, stays visible.
    if (options.kind == StubKind::EnrolmentFee) {
        for (const auto* name : { u"Parcela1", u"Parcela2", u"barcode", u"barcodeText", u"barcodeCaption" })
            layout.setVisible(QString::fromUtf16(name), false);
        for (const auto* name : { u"adesao1", u"adesao2", u"unica1", u"unica2" })
            layout.setVisible(QString::fromUtf16(name), true);
    }
    return layout;
}

// Copies every column, and every cell as UTF-8 text with nulls kept null, then appends two text
// cells to each row.
ResultSet withPixColumns(const ResultSet& rows, const PixReceiver& receiver, StubKind kind)
{
    std::vector<ResultSet::Column> columns;
    for (int c = 0; c < rows.columnCount(); ++c)
        columns.push_back(rows.column(c));
    columns.push_back({ u"pix"_s, ResultSet::Kind::Text });
    columns.push_back({ u"pix_texto"_s, ResultSet::Kind::Text });
    ResultSet out(std::move(columns));
    const int valor = rows.columnIndex(u"Valor");
    // Without a Status column the index is negative, and no row is treated as paid.
    const int status = rows.columnIndex(u"Status");
    for (int r = 0; r < rows.rowCount(); ++r) {
        std::vector<std::optional<QByteArray>> cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells.push_back(rows.isNull(r, c) ? std::nullopt : std::optional(rows.text(r, c).toUtf8()));
        // A paid installment's stub must not invite a second payment.
        if (status >= 0 && rows.text(r, status).trimmed().compare(u"PAGO"_s, Qt::CaseInsensitive) == 0) {
            // A paid row gets a null "pix", so no QR code is drawn, and "PARCELA PAGA" in place of
            // the copy-paste text.
            cells.push_back(std::nullopt);
            cells.push_back(u"PARCELA PAGA"_s.toUtf8());
            out.appendRow(cells);
            continue;
        }
        PixCharge charge;
        charge.receiver = receiver;
        // The amount is set only when Valor exists and is not null; it is rounded to cents first.
        if (valor >= 0 && !rows.isNull(r, valor))
            charge.amount = rows.money(r, valor).roundedToCents();
        charge.txid = txidOf(rows, r, kind);
        // The one payload feeds both the QR code and the wrapped text, so the two always carry the
        // same code.
        const QString payload = brCodePayload(charge);
        cells.push_back(payload.toUtf8());
        cells.push_back(pixLines(payload).toUtf8());
        out.appendRow(cells);
    }
    return out;
}

ReportDocument stubDocument(const ResultSet& rows, const StubOptions& options)
{
    ReportLayout layout = stubLayout(options);
    // Rows are copied with the extra columns only when a receiver is given; otherwise they are
    // passed as they are.
    if (options.pix)
        return ReportDocument(std::move(layout), withPixColumns(rows, *options.pix, options.kind));
    return ReportDocument(std::move(layout), rows);
}

ReportDocument blankStubDocument(const QImage& artwork)
{
    ReportLayout layout;
    // This page uses 5 mm side margins and a 73.3 band, unlike stubLayout.
    layout.page = PageSetup::custom(QSizeF(210, 297), QMarginsF(5, 0, 5, 0));
    layout.documentName = u"Carne"_s;
    layout.addBand(BandKind::Detail, 73.3, u"blank"_s).picture(QRectF(4.5, 9.8, 190.5, 56.4), artwork);
    // Always one page of four, whatever else the office holds.
    ResultSet rows({ { u"stub"_s, ResultSet::Kind::Integer } });
    for (int i = 1; i <= 4; ++i)
        rows.appendRow(QStringList { QString::number(i) });
    return ReportDocument(std::move(layout), std::move(rows));
}

} // namespace zova
