#include "layouts/pdf_probe.h"
#include "layouts/stub_layout.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

ResultSet stubColumns()
{
    using K = ResultSet::Kind;
    return ResultSet({ { u"id"_s, K::Integer }, { u"Contrato"_s, K::Text }, { u"Parcela"_s, K::Integer },
        { u"barcode"_s, K::Text }, { u"Vencimento"_s, K::Date }, { u"Titular"_s, K::Text },
        { u"PlanoPg"_s, K::Text }, { u"Valor"_s, K::Decimal }, { u"Cidade"_s, K::Text }, { u"UF"_s, K::Text } });
}

// Holder 57's installments first..last, R$ 40,50 (the last one R$ 41,75), due on the 10th.
ResultSet installmentRows(int first, int last)
{
    ResultSet rows = stubColumns();
    for (int n = first; n <= last; ++n) {
        const QDate due = QDate(2024, 1, 10).addMonths(n - 1);
        rows.appendRow(QStringList { u"57"_s, u"2024/01/00057"_s, QString::number(n),
            u"000057"_s + QString::number(n).rightJustified(4, u'0'), due.toString(u"yyyy-MM-dd"_s),
            u"JOSÉ DA SILVA ARAÚJO"_s, u"PLANO FAMÍLIA OURO"_s, n == last ? u"41.75"_s : u"40.50"_s,
            u"RIBEIRÃO PRETO"_s, u"SP"_s });
    }
    return rows;
}

StubOptions options(StubKind kind = StubKind::Installment, const QString& parcelaFormat = u"0000"_s)
{
    StubOptions o;
    o.kind = kind;
    o.parcelaFormat = parcelaFormat;
    o.tradeName = u"FUNERÁRIA BOA ESPERANÇA"_s;
    o.subtitle = u"ASSISTÊNCIA FUNERAL FAMILIAR"_s;
    return o;
}

const PixReceiver kReceiver { u"12345678000199"_s, u"FUNERARIA BOA ESPERANCA"_s, u"RIBEIRAO PRETO"_s };

} // namespace

TEST(StubLayout, Render)
{
    StubOptions o = options();
    o.pix = kReceiver;
    PdfFolder folder;
    const QString path = folder.path(u"carne.pdf"_s);
    ASSERT_TRUE(stubDocument(installmentRows(1, 12), o).writePdf(path));
    stubDocument(installmentRows(1, 12), options()).writePdf(folder.path(u"nopix.pdf"_s));
    StubOptions fee = options(StubKind::EnrolmentFee);
    stubDocument(installmentRows(1, 2), fee).writePdf(folder.path(u"fee.pdf"_s));
}
