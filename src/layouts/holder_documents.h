#pragma once

#include "db/result_set.h"
#include "layouts/report_document.h"

#include <QDateTime>
#include <QStringList>

namespace zova {

// The office's name printed on cards and envelopes.
struct OfficeArt {
    QString tradeName;
    QString subtitle;
};

// The registration sheet: the holder block from the first row of `sheet` (the holder left-joined
// to its dependents, one row per dependent), the dependents when there are any, then the history
// notes (historico, data). Printing date and time at the foot of every page.
ReportDocument registrationSheetReport(
    const ResultSet& sheet, const ResultSet& history, const QString& title, const QDateTime& printedAt);

// The membership card as the holder window shows the holder.
struct CardHolder {
    QString titular;
    QString contrato;
    QString cpf;
    QString plano;
    QStringList dependentes; // names, in the grid's order
};
// Point size of the holder's name on the card: long names print smaller.
double cardNamePointSize(const QString& titular);
ReportDocument membershipCardReport(const CardHolder& holder, const OfficeArt& art);

// The envelopes, from the holder row (titular, contrato, endereco, numero, bairro, cidade, uf, cep).
enum class EnvelopeKind {
    Long, // 11.5 x 23 cm, the text turned to run along the envelope
    HalfA4, // the upper half of an A4 sheet
};
ReportDocument envelopeReport(const ResultSet& holder, EnvelopeKind kind, const OfficeArt& art);

} // namespace zova
