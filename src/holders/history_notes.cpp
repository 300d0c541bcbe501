/*
 * Reads, adds and deletes a holder's notes in table historico, where each note is identified by
 * id_cliente together with its own id. insertNoteLogged wraps insertNote and the activity-log
 * entry in one transaction run under retryOnConflict.
 */
#include "holders/history_notes.h"

#include "db/numbers.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

ResultSet loadNotes(Connection& conn, qint64 holderId)
{
    return conn.query(
        u"select id, data, historico from historico where id_cliente = ? order by id"_s, { holderId });
}

qint64 insertNote(Connection& conn, qint64 holderId, const QString& text, const QDate& date)
{
    // Normalised before storing, so "  abc " is stored as "ABC". The log line at 186 applies the
    // same trimming and upper-casing.
    const QString stored = text.trimmed().toUpper();
    return insertWithNextNumber(
        conn, { u"historico"_s, u"id"_s, u"id_cliente"_s, holderId }, [&](qint64 number) {
            conn.exec(u"insert into historico (id, id_cliente, historico, data) values (?, ?, ?, ?)"_s,
                { number, holderId, stored, date });
        });
}

qint64 insertNoteLogged(
    Session& session, qint64 holderId, const QString& holderName, const QString& text, const QDate& date)
{
    return retryOnConflict(session.db(), [&] {
        Transaction tx(session.db());
        const qint64 number = insertNote(session.db(), holderId, text, date);
        session.writeLog(
            u"CADASTROU HISTÓRICO "_s + text.trimmed().toUpper() + u" - TITULAR "_s + holderName);
        tx.commit();
        return number;
    });
}

void deleteNote(Connection& conn, qint64 holderId, qint64 number)
{
    conn.exec(u"delete from historico where id_cliente = ? and id = ?"_s, { holderId, number });
}

} // namespace zova
