/*
 * Checks the activity log report by its PDF text. logRows builds a ResultSet of log entries.
 * activityLogReport turns those rows, a title, a caption, the printing user and a print time into
 * a ReportDocument. test::writeAndRead writes that document into a temporary PdfFolder and returns
 * the extracted text of each page. The tests cover the header and footer on every page, the order
 * of entries, an empty period, and actions long enough to wrap over many lines and pages.
 */
#include "layouts/activity_log_report.h"
#include "layouts/pdf_probe.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;
using zova::test::PdfFolder;

namespace {

// Appends rows from code count down to 1, so the report must keep the given order. Odd codes get
// MARIA and even codes get JOÃO. The time is 08:0X:00 with X = i % 10. With count 0 the loop never
// runs and only the five columns remain.
ResultSet logRows(int count)
{
    using K = ResultSet::Kind;
    // Dates and times go in as ISO text such as "2024-05-14", and the tests expect them printed as
    // 14/05/2024.
    ResultSet rows({ { u"codigo"_s, K::Integer }, { u"login"_s, K::Text }, { u"acao"_s, K::Text },
        { u"data"_s, K::Date }, { u"hora"_s, K::Time } });
    for (int i = count; i >= 1; --i) {
        rows.appendRow(QStringList { QString::number(i), i % 2 ? u"MARIA"_s : u"JOÃO"_s,
            u"RECEBEU PARCELA "_s + QString::number(i) + u" - TITULAR JOSÉ D'ÁVILA"_s, u"2024-05-14"_s,
            u"08:0"_s + QString::number(i % 10) + u":00"_s });
    }
    return rows;
}

// An action of numbered words (W0001 W0002 ...), so what prints can be checked word by word.
QString numberedWords(int count)
{
    // Zero-pads each number to four digits, so count 3 gives "W0001 W0002 W0003" and count 2500
    // ends with W2500.
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << u"W"_s + QString::number(i).rightJustified(4, u'0');
    return words.join(u' ');
}

// This title is expected on every page of every test in this file.
const QString kTitle = u"RELATÓRIO - LOG DE AÇÕES - ATIVIDADES DO USUÁRIO DE: 01/05/2024 A 15/05/2024"_s;

} // namespace

TEST(ActivityLogReport, ListsEveryEntryInOrderUnderItsCaptionsWithTheFooter)
{
    // The user is passed with spaces around it, yet the page must read "Impresso por: MARIA", so
    // the spaces do not reach the print.
    const ReportDocument doc = activityLogReport(logRows(90), kTitle, u"FUNERÁRIA PAZ - LOG DE AÇÕES"_s,
        u"  MARIA  "_s, QDateTime(QDate(2024, 5, 15), QTime(17, 45, 3)));
    PdfFolder folder;
    const QStringList pages = test::writeAndRead(doc, folder, u"log.pdf"_s);
    // Ninety entries are expected to fill exactly two pages.
    ASSERT_EQ(pages.size(), 2);
    const QString all = pages.join(u'\n');
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(kTitle));
        // Column text is spread across the line in the extracted page, so the patterns allow one
        // or more spaces between captions and values.
        EXPECT_TRUE(page.contains(QRegularExpression(u"USUÁRIO +AÇÃO +DATA +HORA"_s)));
        EXPECT_TRUE(page.contains(u"FUNERÁRIA PAZ - LOG DE AÇÕES"_s));
        EXPECT_TRUE(page.contains(u"Impresso por: MARIA"_s));
        EXPECT_TRUE(page.contains(u"15/05/2024 17:45:03"_s));
    }
    EXPECT_TRUE(pages[1].contains(u"Página 2 de 2"_s));
    // Entry 89 is odd, so it belongs to MARIA, and 89 % 10 = 9 gives the time 08:09:00.
    EXPECT_TRUE(all.contains(
        QRegularExpression(u"MARIA +RECEBEU PARCELA 89 - TITULAR JOSÉ D'ÁVILA +14/05/2024 +08:09:00"_s)));
    // The trailing space keeps "PARCELA 1 " from matching PARCELA 10 to 19. Codes 90 and 89 are
    // appended first, so they must print first.
    EXPECT_LT(all.indexOf(u"PARCELA 90 "_s), all.indexOf(u"PARCELA 89 "_s));
    EXPECT_LT(all.indexOf(u"PARCELA 2 "_s), all.indexOf(u"PARCELA 1 "_s));
    // Each of the 90 entries must print exactly once, even where the page breaks.
    EXPECT_EQ(all.count(u"RECEBEU PARCELA"_s), 90);
}

TEST(ActivityLogReport, AnEmptyPeriodPrintsAPageWithoutEntries)
{
    // A null QDateTime is given for the print time, and only the user is checked in the footer.
    const ReportDocument doc
        = activityLogReport(logRows(0), kTitle, u"FUNERÁRIA PAZ - LOG DE AÇÕES"_s, u"PADRÃO"_s, QDateTime());
    PdfFolder folder;
    const QStringList pages = test::writeAndRead(doc, folder, u"empty.pdf"_s);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(kTitle));
    EXPECT_TRUE(pages[0].contains(u"Impresso por: PADRÃO"_s));
    EXPECT_FALSE(pages[0].contains(u"RECEBEU"_s));
}

// Long history notes reach the log whole, so the printed log shows every word of them: the row
// grows, the entries after it move down, and a row longer than a page goes on over the next.
TEST(ActivityLogReport, PrintsLongActionsWholeOnAsManyLinesAndPagesAsTheyNeed)
{
    // 120 words wrap to a few lines. 2500 words run longer than a page, hence the demand at 91 for
    // at least four pages.
    for (const int words : { 120, 2500 }) {
        SCOPED_TRACE(words);
        ResultSet rows = logRows(6);
        // logRows(6) holds rows 6 down to 1, so the long entry 7 follows row 1, and rows 8 to 70
        // come after it.
        rows.appendRow(QStringList { u"7"_s, u"MARIA"_s, u"CADASTROU HISTÓRICO "_s + numberedWords(words),
            u"2024-05-14"_s, u"09:00:00"_s });
        for (int i = 8; i <= 70; ++i)
            rows.appendRow(QStringList { QString::number(i), u"JOÃO"_s,
                u"RECEBEU PARCELA "_s + QString::number(i), u"2024-05-14"_s, u"10:00:00"_s });
        const ReportDocument doc = activityLogReport(
            rows, kTitle, u"LOG"_s, u"MARIA"_s, QDateTime(QDate(2024, 5, 15), QTime(17, 45, 3)));
        PdfFolder folder;
        const QStringList pages = test::writeAndRead(doc, folder, u"long.pdf"_s);
        ASSERT_GE(pages.size(), words > 1000 ? 4 : 2);

        QStringList printed;
        const QRegularExpression word(u"W\\d{4}"_s);
        for (const QString& page : pages) {
            EXPECT_TRUE(page.contains(kTitle));
            EXPECT_TRUE(page.contains(u"Impresso por: MARIA"_s));
            for (const QString& line : page.split(u'\n')) {
                // No entry prints over the lines of another.
                if (line.contains(u"RECEBEU"_s)) {
                    // A RECEBEU line that also holds a W word would mean the long action printed
                    // over another entry's line.
                    EXPECT_FALSE(line.contains(word)) << line.toStdString();
                }
                for (const auto& m : word.globalMatch(line))
                    printed << m.captured();
            }
        }
        // The words found, joined in print order, must equal the whole action. That proves no word
        // was lost, repeated or reordered across lines and pages.
        EXPECT_EQ(printed.join(u' '), numberedWords(words));
        const QString all = pages.join(u'\n');
        // Row 1 is the last row before the long one, so its entry must print before W0001.
        EXPECT_LT(all.indexOf(u"RECEBEU PARCELA 1 "_s), all.indexOf(u"W0001"_s));
        // The last word, W120 or W2500, must come before entry 8.
        EXPECT_LT(all.lastIndexOf(u"W"_s + QString::number(words)), all.indexOf(u"RECEBEU PARCELA 8 "_s));
        EXPECT_TRUE(all.contains(u"RECEBEU PARCELA 70 "_s));
    }
}
