#pragma once

#include "core/pix.h"
#include "layouts/report_document.h"

#include <QImage>
#include <optional>

namespace zova {

enum class StubKind { Installment, EnrolmentFee };

// What changes from one stub print to another. The rows carry the columns Contrato, id,
// Parcela, Vencimento, PlanoPg, Valor, Titular, Cidade, UF and barcode (names in any case).
struct StubOptions {
    StubKind kind = StubKind::Installment;
    QString parcelaFormat = QStringLiteral("0000");
    QString tradeName; // printed in the artwork's header
    QString subtitle;
    // With a receiver, the payment part carries a PIX QR code for the stub's amount.
    std::optional<PixReceiver> pix;
};

// Booklet page: A4 portrait, 12 mm side margins, four 72.5 mm stubs, each a counterfoil and a
// payment part over our drawn artwork, the fields at their fixed millimetre positions and the
// Code 128 of `barcode`. Enrolment-fee stubs print "ADESÃO" instead of the installment number
// and "PARCELA ÚNICA DE ADESÃO" instead of the bars.
ReportLayout stubLayout(const StubOptions& options);

// The rows with two more columns: "pix", the BR Code of each stub's amount, and "pix_texto",
// the same text broken into printable lines under "PIX copia e cola". A row whose "Status" is
// "PAGO" gets no code, only "PARCELA PAGA".
ResultSet withPixColumns(const ResultSet& rows, const PixReceiver& receiver, StubKind kind);

ReportDocument stubDocument(const ResultSet& rows, const StubOptions& options);

// One page of four stubs showing only the artwork picture, for filling by hand.
ReportDocument blankStubDocument(const QImage& artwork);

} // namespace zova
