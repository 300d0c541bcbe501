#include "app/backup_list.h"

#include "db/connection.h"
#include "db/transaction.h"
#include "net/ftp_client.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zova {

QString backupSizeText(qint64 bytes)
{
    const QString digits = QString::number(bytes);
    if (digits.size() == 6)
        return digits.left(3) + u',' + digits.mid(3, 2) + u" KB"_s;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(double(bytes) / 1024.0, 'f', 2) + u" KB"_s;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(u".."_s))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void refillBackups(Connection& db, const QList<FtpEntry>& entries)
{
    Transaction tx(db);
    try {
        db.exec(u"delete from backups"_s);
    } catch (const DbError& e) {
        throw BackupsTableError(true, e.message());
    }
    try {
        for (const FtpEntry& e : entries) {
            // An upload still under way or cut off is no backup; a name that is not plain is
            // none of ours and would reach past the download folder.
            if (e.isDir || isPartialUpload(e.name) || !isPlainFileName(e.name))
                continue;
            db.exec(u"insert into backups values (?, ?, ?)"_s,
                { e.name, backupSizeText(e.size), e.modified.toLocalTime().date() });
        }
    } catch (const DbError& e) {
        throw BackupsTableError(false, e.message());
    }
    tx.commit();
}

ResultSet loadBackups(Connection& db)
{
    // Names end in "-hhmm.zip" (or "-hhmm.sql" before backups were compressed): the time orders
    // the backups of one day.
    return db.query(u"select * from backups order by DataBKP desc, right(NomeBKP, 8) desc, NomeBKP desc"_s);
}

QString backupDateText(const QString& fileName)
{
    static const QRegularExpression form(
        u"-(\\d{6})-(\\d{4})\\.(sql|zip)$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(fileName);
    if (!m.hasMatch())
        return {};
    const QDate date = QDate::fromString(m.captured(1), u"ddMMyy"_s).addYears(100);
    const QTime time = QTime::fromString(m.captured(2), u"HHmm"_s);
    if (!date.isValid() || !time.isValid())
        return {};
    return date.toString(u"dd/MM/yyyy"_s) + u' ' + time.toString(u"HH:mm"_s);
}

} // namespace zova
