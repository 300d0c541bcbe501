#include "layouts/listing_layout.h"
#include "layouts/overdue_layouts.h"
#include "layouts/pdf_probe.h"
#include "layouts/report_document.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

const QString kCollector = u"SEBASTIÃO BENEDITO DE ALMEIDA GUIMARÃES"_s;
const QString kHolder = u"FRANCISCO DAS CHAGAS DE OLIVEIRA PEREIRA"_s;

// Holders with three overdue installments each, the longest names of an office, the first
// holder's telephones typed, the others' left as the empty masks the registration saves.
ResultSet overdueRows(int holders)
{
    using K = ResultSet::Kind;
    ResultSet rows({ { u"id"_s, K::Integer }, { u"contrato"_s, K::Text }, { u"titular"_s, K::Text },
        { u"endereco"_s, K::Text }, { u"numero"_s, K::Text }, { u"bairro"_s, K::Text },
        { u"cidade"_s, K::Text }, { u"codrota"_s, K::Text }, { u"telefone"_s, K::Text },
        { u"celular"_s, K::Text }, { u"cobrador"_s, K::Text }, { u"parcela_boleto"_s, K::Integer },
        { u"valor_parcela_boleto"_s, K::Decimal }, { u"vencimento_parcela_boleto"_s, K::Date } });
    for (int h = 1; h <= holders; ++h) {
        const bool phones = h == 1;
        for (int p = 1; p <= 3; ++p) {
            rows.appendRow(QStringList { QString::number(10000 + h), u"2024/01/%1"_s.arg(10000 + h),
                kHolder + u' ' + QString::number(h), u"AVENIDA DR. JOSÉ DE ALMEIDA"_s, u"1234"_s,
                u"CONJUNTO HABITACIONAL ESPERANÇA"_s, u"SANTO ANTÔNIO DA PLATINA"_s, u"ROTA 12"_s,
                phones ? u"(43)3534-1234"_s : u"(  )    -    "_s,
                phones ? u"(43)99999-1234"_s : u"(  )     -    "_s, kCollector, QString::number(p),
                u"40.00"_s, QDate(2024, p, 10).toString(Qt::ISODate) });
        }
    }
    return rows;
}

} // namespace

// The printed overdue report: names whole where the page has room, nothing printed for an empty
// telephone, and the grand total once, after the last holder.
TEST(OverdueLayout, NamesWholeEmptyPhonesBlankAndOneGrandTotalAtTheEnd)
{
    ReportLayout layout = installmentsByHolderLayout(false, u"TOTAL A RECEBER:"_s);
    layout.setText(kTotalElement, u"R$ 1.200,00"_s);
    ReportDocument doc(std::move(layout), overdueRows(10));
    PdfFolder folder;
    const QStringList pages = test::writeAndRead(doc, folder);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(u'\n');
    EXPECT_EQ(all.count(kCollector), 10) << all.toStdString();
    EXPECT_EQ(all.count(kHolder), 10);
    EXPECT_FALSE(all.contains(u'…'));
    EXPECT_TRUE(all.contains(u"(43)3534-1234"_s));
    EXPECT_TRUE(all.contains(u"(43)99999-1234"_s));
    EXPECT_FALSE(all.contains(QRegularExpression(u"\\(\\s*\\)"_s))) << all.toStdString();
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].count(u"TOTAL A RECEBER:"_s), i == pages.size() - 1 ? 1 : 0) << i;
    EXPECT_TRUE(pages.last().contains(QRegularExpression(u"TOTAL A RECEBER: +R\\$ 1\\.200,00"_s)));
    // The captions as the report names them.
    for (const QString& caption : { u"ENDEREÇO"_s, u"Nº"_s, u"BAIRRO"_s, u"CÓDIGO DE ROTA"_s })
        EXPECT_TRUE(all.contains(caption)) << caption.toStdString();
    EXPECT_FALSE(all.contains(QRegularExpression(u"(ENDEREÇO|Nº|BAIRRO|ROTA):"_s)));
}
