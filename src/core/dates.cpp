/*
 * Converts dates between the dd/MM/yyyy screen form, the yyyy-MM-dd server form and QDate, giving
 * an invalid date for anything unreadable.
 */
#include "core/dates.h"

using namespace Qt::StringLiterals;

namespace zova {

QString dateText(const QDate& date)
{
    // An invalid date shows as the empty input mask rather than as an empty string.
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : kEmptyDateMask.toString();
}

bool isBlankDateText(QStringView text)
{
    // Only spaces, slashes and underscores count as blank, so an empty text is blank too.
    for (QChar c : text) {
        if (c != u' ' && c != u'/' && c != u'_')
            return false;
    }
    return true;
}

QDate parseDateText(QStringView text)
{
    text = text.trimmed();
    // Exactly dd/MM/yyyy after trimming, so a one-digit day or month is refused. "31/02/2024"
    // passes this check but gives an invalid QDate below.
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return {};
    bool okDay = false;
    bool okMonth = false;
    bool okYear = false;
    const int day = text.mid(0, 2).toInt(&okDay);
    const int month = text.mid(3, 2).toInt(&okMonth);
    const int year = text.mid(6, 4).toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return {};
    return QDate(year, month, day); // invalid when impossible
}

QString sqlDate(const QDate& date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QDate fromSqlDate(QStringView text)
{
    // Ten characters are enough to index positions 0 to 9 below; anything after them, such as a
    // time, is ignored.
    if (text.size() < 10 || text.startsWith(u"0000"))
        return {};
    // The server's own form read digit by digit: a listing reads hundreds of thousands of dates,
    // and Qt's format parser takes microseconds each. Anything else goes to the parser.
    int parts[3] = { 0, 0, 0 };
    const int widths[3] = { 4, 2, 2 };
    qsizetype at = 0;
    bool digits = true;
    for (int p = 0; p < 3 && digits; ++p, ++at) {
        for (int d = 0; d < widths[p] && digits; ++d, ++at) {
            const char16_t c = text[at].unicode();
            digits = c >= u'0' && c <= u'9';
            parts[p] = parts[p] * 10 + (c - u'0');
        }
        // After the year and the month, the next character must be a dash, which the outer ++at
        // then steps over. "2024-05-07" yields 2024, 5, 7.
        digits = digits && (p == 2 || text[at] == u'-');
    }
    return digits ? QDate(parts[0], parts[1], parts[2])
                  : QDate::fromString(text.left(10).toString(), u"yyyy-MM-dd"_s);
}

bool isLegacyZeroDate(const QDate& date)
{
    return date == QDate(1899, 12, 30);
}

QString timeText(const QTime& time)
{
    return time.toString(u"hh:mm:ss"_s);
}

} // namespace zova
