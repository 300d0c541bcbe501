#pragma once

#include "core/money.h"
#include "db/connection.h"
#include "receipts/today_receipts.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace zova {

// Forms of payment the cash book records, whatever the operator chose for the installment.
inline constexpr QStringView kMoedaParcela = u"À VISTA";
inline constexpr QStringView kMoedaAdesao = u"DINHEIRO";

// One row of `caixa`. `parcela` 0 is an enrolment fee; `cobrador` then holds the seller.
struct CashEntry {
    qint64 holderId = 0;
    QString titular;
    int parcela = 0;
    QString cobrador;
    Money valor;
    QDate vencimento;
    QDate pagamento;
    QString moeda = kMoedaParcela.toString();
};

// A refusal or failure of the cash book, with the text the operator is shown.
class CashBookError : public std::runtime_error {
public:
    explicit CashBookError(QString text)
        : std::runtime_error(text.toStdString())
        , m_text(std::move(text))
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// "Cobrador não localizado. ..." — the refusal for a holder without collector.
QString missingCollectorText();

// The holder's collector, read before anything of a receipt is written. Throws CashBookError
// with missingCollectorText() when it is empty.
QString cobradorDoTitular(Connection& conn, qint64 holderId);

// The one insert into `caixa`: the next entry number (1 for an empty table) is allocated so that
// two workstations never share it, inside the caller's transaction when there is one (a
// rollback there takes the entry back too). Returns the entry number. DbError is thrown as is;
// callers word it with cashWriteErrorText().
qint64 GravaCaixa(Connection& conn, const CashEntry& entry);

// Deletes the entry of one installment (holder, number and due date, so the same number of an
// earlier booklet stays). Returns how many rows went.
quint64 ExcluiCaixa(Connection& conn, qint64 holderId, int parcela, const QDate& vencimento);

// Deletes every enrolment-fee entry (number 0) of the holder, whatever its date.
quint64 excluiCaixaAdesao(Connection& conn, qint64 holderId);

// "Não foi possível gravar as informações. Erro: " / "Não foi possível excluir as informações. Erro: "
QString cashWriteErrorText(const QString& dbMessage);
QString cashDeleteErrorText(const QString& dbMessage);

} // namespace zova
