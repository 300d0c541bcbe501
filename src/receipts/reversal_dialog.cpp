/*
 * Asks the operator about reversing one paid installment, runs reverseInstallment and logs the
 * reversal; returns true only after the reversal is stored.
 */
#include "receipts/reversal_dialog.h"

#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

bool Estornar(Session& session, const Installment& i)
{
    Dialogs& dialogs = session.dialogs();
    const QString n = QString::number(i.parcela);
    // Uses the caller's copy of the status; reverseOnce checks it again under the lock.
    if (!i.isPaid()) {
        dialogs.warning(u"Atenção"_s, u"Não é possível estornar parcela em aberto."_s);
        return false;
    }
    if (!dialogs.question(
            u"Confirmação"_s, u"Deseja realmente efetuar o estorno da parcela "_s + n + u"?\r\r"_s))
        return false;
    try {
        reverseInstallment(session.db(), i.holderId, i.parcela);
    } catch (const ReceiptRefused& e) {
        dialogs.error(u"Erro"_s, e.text());
        return false;
    }
    session.GravaLog(u"ESTORNOU PARCELA "_s + n + u" - TITULAR "_s + i.titular);
    return true;
}

} // namespace zova
