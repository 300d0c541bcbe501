/*
 * Builds the printed record of one holder: a framed block of the holder's registry fields, then
 * one titled section per related table, all fed from a single row set. sectionRows flattens the
 * tables into rows tagged in the "secao" column with their section key, with cells c1 to c9
 * already formatted as text. addSectionBands gives each key a group header and a detail line that
 * print only on rows carrying that key. An empty table becomes one row tagged with its key plus
 * '0', which selects a second header without a count and a "Nenhum registro." line. One sections
 * vector drives both, so column i of a section always lands in cell c(i+1).
 */
#include "layouts/personal_data_layout.h"

#include "layouts/field_format.h"
#include "layouts/listing_layout.h"
#include "ui/result_table_model.h"

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// kInk colours the section titles and the rules under them; kCaptionFill fills the boxes behind
// the column captions.
const QColor kInk(0x1F, 0x3A, 0x5F);
const QColor kCaptionFill(0xdd, 0xdd, 0xdd);

// Rows of the registry block, top to bottom. Each cell gives a caption, a field of the holder row,
// a width and an optional format, and each row has exactly one cell of width 0. The "entregue"
// cell is not read from the row.
const std::vector<std::vector<FramedCell>> kHolderBlock = {
    { { u"CÓDIGO", u"id", 22, u"00000" }, { u"CONTRATO", u"contrato", 34 }, { u"STATUS", u"status", 24 },
        { u"TIPO", u"tipo", 32 }, { u"USOU PLANO", u"utilizou", 24 },
        { u"DIA DE VENCIMENTO", u"vencimento", 0 } },
    { { u"TITULAR", u"titular", 0 }, { u"SEXO", u"sexo", 30 }, { u"ESTADO CIVIL", u"estadocivil", 36 } },
    { { u"DATA DE NASCIMENTO", u"nascimento", 36, u"dd/mm/yyyy" }, { u"CPF", u"cpf", 36 },
        { u"RG", u"rg", 36 }, { u"RELIGIÃO", u"religiao", 0 } },
    { { u"ENDEREÇO", u"endereco", 0 }, { u"NÚMERO", u"numero", 20 }, { u"BAIRRO", u"bairro", 62 } },
    { { u"CIDADE", u"cidade", 0 }, { u"UF", u"uf", 12 }, { u"CEP", u"cep", 26 },
        { u"CELULAR 1", u"telefone", 32 }, { u"CELULAR 2", u"celular", 32 } },
    { { u"PLANO", u"pagamento", 0 }, { u"DATA DO CONTRATO", u"datacontrato", 34, u"dd/mm/yyyy" },
        { u"VALOR DA PARCELA", u"valorparcela", 34, u"R$#,##0.00" }, { u"CONTRATO ANTERIOR", u"plano", 34 } },
    { { u"COBRADOR", u"cobrador", 64 }, { u"VENDEDOR", u"vendedor", 0 }, { u"ROTA", u"codrota", 30 } },
    { { u"CARNÊ ATUAL", u"carne", 30 }, { u"ÚLTIMA PARCELA FECHADA", u"ultimaparcela", 44 },
        { u"ÚLTIMO MÊS FECHADO", u"ultimovencimento", 40 }, { u"CARNÊ ENTREGUE", u"entregue", 0 } },
};
void addHolderBlock(Band& band, double width, const ResultSet& holder, bool delivered)
{
    addFramedCells(
        band, width, kHolderBlock, { 1, 9.0, 1.0, 2, 0.5, 3.0, 3.6, 5.0, 9 }, [&](const FramedCell& c) {
            // With no holder row, as for an unknown code, every cell's text is empty, the
            // delivered cell included.
            if (holder.isEmpty())
                return QString();
            // CARNÊ ENTREGUE comes from the separate delivered flag and prints SIM or NÃO.
            if (QStringView(c.field) == u"entregue")
                return delivered ? u"SIM"_s : u"NÃO"_s;
            // Other cells read row 0, the holder's only row, with the cell's own format, such as
            // "dd/mm/yyyy" for the birth date; cells without a format pass an empty one.
            return unlessBlankMask(
                formatField(holder, 0, QString::fromUtf16(c.field), QString::fromUtf16(c.format)));
        });
}

// A column of a section: what it prints from its table's rows.
struct Column {
    const char16_t* caption;
    const char16_t* field;
    double width; // relative
    Qt::Alignment align = Qt::AlignLeft;
    const char16_t* format = u"";
    // True for the long-text columns, the history note and the log action; it is handed on as the
    // detail line's wrap flag.
    bool wraps = false;
};

// key tags the section's rows in "secao" and names its bands; title heads it. rows points at a
// table of PersonalData and must stay valid until sectionRows has run; columns says what each row
// prints.
struct Section {
    QString key;
    QString title;
    const ResultSet* rows;
    std::vector<Column> columns;
};

// No section may have more columns than this, since each merged row has exactly this many cells
// after the tag; the dependents section uses all nine.
constexpr int kMaxColumns = 9;

QString cellName(int i)
{
    // Maps a 0-based index to a cell name: cellName(0) is "c1" and cellName(8) is "c9".
    return u"c"_s + QString::number(i + 1);
}

// The section's title over its column captions, printed where its rows start.
void addSectionBands(ReportLayout& layout, const Section& s)
{
    const double w = layout.page.contentRectMm().width();
    std::vector<ListColumn> columns;
    // The columns are rewritten to read cells c1, c2 and so on instead of their table fields,
    // because the merged row set holds only the formatted text.
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const Column& c = s.columns[i];
        columns.push_back(
            { QString::fromUtf16(c.caption), cellName(static_cast<int>(i)), c.width, c.align, c.wraps });
    }
    // The row count goes in the title, e.g. "DEPENDENTES (3)"; the empty variant below prints the
    // bare title.
    const QString title = s.title + u" ("_s + QString::number(s.rows->rowCount()) + u')';
    Band& head = layout.addGroupHeader(u"secao"_s, 13.0, u"head_"_s + s.key);
    head.onlyWhere(u"secao"_s, s.key);
    head.label(QRectF(0, 3, w, 4.5), title, TextStyle().size(9).setBold().inColor(kInk));
    head.line(QPointF(0, 7.4), QPointF(w, 7.4), 0.3).pen(kInk);
    // columnSpans gives each caption box its x and width from the relative column widths.
    const auto spans = columnSpans(layout, columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto [x, cw] = spans[i];
        head.frame(QRectF(x, 8.0, cw, 4.8), 0.15, kCaptionFill);
        head.label(QRectF(x + 1, 8.0, cw - 2, 4.8), columns[i].caption,
            TextStyle().size(7).setBold().align(columns[i].alignment));
    }
    // Limited to this key's rows, so each section's line prints only its own rows although all
    // sections share one row set.
    addDetailLine(layout, columns, 4.6, 7.5).onlyWhere(u"secao"_s, s.key);

    // An empty section still says so, so the holder sees that nothing is kept there.
    const QString none = s.key + u'0';
    Band& emptyHead = layout.addGroupHeader(u"secao"_s, 8.0, u"head_"_s + none);
    emptyHead.onlyWhere(u"secao"_s, none);
    emptyHead.label(QRectF(0, 3, w, 4.5), s.title, TextStyle().size(9).setBold().inColor(kInk));
    emptyHead.line(QPointF(0, 7.4), QPointF(w, 7.4), 0.3).pen(kInk);
    // A detail band, so it prints on the single placeholder row that sectionRows emits for an
    // empty table.
    Band& emptyLine = layout.addBand(BandKind::Detail, 5.0, u"none_"_s + s.key);
    emptyLine.onlyWhere(u"secao"_s, none);
    emptyLine.label(QRectF(1, 0.5, w - 2, 4.5), u"Nenhum registro."_s, TextStyle().size(8).setItalic());
}

// Every section's rows as one row set, each row marked with its section and its cells as printed.
ResultSet sectionRows(const std::vector<Section>& sections)
{
    // "secao" then c1 to c9, ten columns in all, matching the ten-cell rows built below.
    std::vector<ResultSet::Column> columns { { u"secao"_s } };
    for (int i = 0; i < kMaxColumns; ++i)
        columns.push_back({ cellName(i) });
    ResultSet out(std::move(columns));
    for (const Section& s : sections) {
        // Placeholder row: only the tag is set, and the cells stay empty.
        if (s.rows->isEmpty()) {
            QStringList cells(kMaxColumns + 1);
            cells[0] = s.key + u'0';
            out.appendRow(cells);
            continue;
        }
        // Sections are appended in order, so each key's rows form one contiguous run.
        for (int r = 0; r < s.rows->rowCount(); ++r) {
            QStringList cells(kMaxColumns + 1);
            cells[0] = s.key;
            for (size_t i = 0; i < s.columns.size(); ++i) {
                const Column& c = s.columns[i];
                // Cell i + 1 holds column i's text. simplified() trims it and collapses inner
                // spaces and line breaks into single spaces, so a multi-line note prints as one
                // paragraph that a wrapping column can break.
                cells[static_cast<qsizetype>(i) + 1] = unlessBlankMask(
                    formatField(*s.rows, r, QString::fromUtf16(c.field), QString::fromUtf16(c.format)))
                                                           .simplified();
            }
            out.appendRow(cells);
        }
    }
    return out;
}

std::vector<Column> installmentColumns(bool withBarcode)
{
    std::vector<Column> columns {
        { u"PARCELA", u"parcela_boleto", 12, Qt::AlignHCenter, u"00" },
        { u"VENCIMENTO", u"vencimento_parcela_boleto", 18, Qt::AlignHCenter },
        { u"VALOR", u"valor_parcela_boleto", 18, Qt::AlignRight, u"R$#,##0.00" },
        { u"SITUAÇÃO", u"status_parcela_boleto", 16, Qt::AlignHCenter },
        { u"PAGAMENTO", u"pgto_parcela_boleto", 18, Qt::AlignHCenter },
        { u"FORMA", u"f_pagamento", 26 },
    };
    // Only the current and pending booklets ask for the barcode column; the closed booklets pass
    // false.
    if (withBarcode)
        columns.push_back({ u"CÓDIGO DE BARRAS", u"barcode", 24, Qt::AlignHCenter });
    return columns;
}

} // namespace

ReportDocument personalDataReport(const PersonalData& data, const QString& title, const QDateTime& printedAt)
{
    ReportLayout layout = listingLayout(QPageLayout::Portrait);
    // The preview uses this name in its window title and as the proposed PDF file name.
    layout.documentName = u"DadosDoTitular"_s;
    const double w = layout.page.contentRectMm().width();
    addListingPageHeader(layout, title, 11.0);
    // The Title band carries the registry block once, ahead of every section.
    addHolderBlock(layout.addBand(BandKind::Title, 0, u"holder"_s), w, data.holder, data.delivered);

    // The rows pointers point into data, which outlives this call; sectionRows reads them before
    // the function returns. The history and log widths add up to 180, as the dependents' widths
    // do.
    const std::vector<Section> sections = {
        { u"D"_s, u"DEPENDENTES"_s, &data.dependents,
            { { u"CÓD.", u"id", 12, Qt::AlignRight }, { u"NOME", u"nome", 42 },
                { u"NASC.", u"nascimento", 17, Qt::AlignHCenter }, { u"SEXO", u"sexo", 17 },
                { u"CPF", u"cpf", 22, Qt::AlignHCenter }, { u"RG", u"rg", 16 }, { u"GRAU", u"grau", 24 },
                { u"FALEC.", u"falecimento", 17, Qt::AlignHCenter },
                { u"STATUS", u"status", 13, Qt::AlignHCenter } } },
        { u"H"_s, u"HISTÓRICO"_s, &data.notes,
            { { u"DATA", u"data", 16, Qt::AlignHCenter },
                { u"HISTÓRICO", u"historico", 164, {}, u"", true } } },
        { u"B"_s, u"CARNÊ ATUAL"_s, &data.current, installmentColumns(true) },
        { u"F"_s, u"CARNÊS FECHADOS (PARCELAS PAGAS)"_s, &data.closed, installmentColumns(false) },
        { u"P"_s, u"CARNÊS PENDENTES"_s, &data.pending, installmentColumns(true) },
        { u"X"_s, u"RECEBIMENTOS NO CAIXA"_s, &data.cash,
            { { u"LANÇAMENTO", u"id", 16, Qt::AlignRight }, { u"PARCELA", u"parcela", 12, Qt::AlignHCenter },
                { u"VENCIMENTO", u"vencimento", 18, Qt::AlignHCenter },
                { u"PAGAMENTO", u"pagamento", 18, Qt::AlignHCenter },
                { u"VALOR", u"valor", 18, Qt::AlignRight, u"R$#,##0.00" }, { u"MOEDA", u"moeda", 16 },
                { u"COBRADOR", u"cobrador", 40 } } },
        { u"A"_s, u"TAXAS DE ADESÃO"_s, &data.fees,
            { { u"DATA", u"data", 18, Qt::AlignHCenter },
                { u"VALOR", u"valor", 18, Qt::AlignRight, u"R$#,##0.00" },
                { u"VENDEDOR", u"vendedor", 60 } } },
        { u"L"_s, u"REGISTROS DO LOG DE ATIVIDADES"_s, &data.log,
            { { u"DATA", u"data", 16, Qt::AlignHCenter }, { u"HORA", u"hora", 12, Qt::AlignHCenter },
                { u"USUÁRIO", u"login", 30 }, { u"AÇÃO", u"acao", 122, {}, u"", true } } },
    };
    for (const Section& s : sections)
        addSectionBands(layout, s);
    // The page footer is built here: a rule and the issue date and time, whose {date} and {time}
    // are placeholders in the text.
    Band& footer = layout.addBand(BandKind::PageFooter, 7.0, u"pageFooter"_s);
    footer.line(QPointF(0, 1.5), QPointF(w, 1.5), 0.3);
    footer.systemText(QRectF(0, 2, w / 2, 5), u"Emitido em {date} às {time}"_s, TextStyle().size(7.5));
    // The merged rows come from the same sections vector as the bands, so the tags and cell
    // positions agree.
    ReportDocument document(std::move(layout), sectionRows(sections));
    document.setPrintedAt(printedAt);
    return document;
}

} // namespace zova
