/*
 * Reads and runs the invariant checks of the checks SQL file, installs the witness triggers, and
 * compares workstation journals with the witnesses those triggers kept. invariantStatements cuts
 * the file between two comment headings into semicolon-terminated statements. runInvariantChecks
 * reads that list once per process and keeps the first row of each statement that returns a name
 * and a count. installWitnesses has to run before the workstations write. checkJournals counts,
 * per witness mark, the testemunha rows the triggers left and judges each journal line against
 * that count.
 */
#include "consistency.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova::reliability {

QStringList invariantStatements(const QString& checksFile)
{
    QFile file(checksFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + checksFile.toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    // The section runs from the invariants heading up to, but not including, the figures heading.
    // If either heading is missing, or the figures heading comes first, the function throws.
    const qsizetype begin = text.indexOf(u"\n-- Invariants"_s);
    const qsizetype end = text.indexOf(u"\n-- Figures worth a look"_s);
    if (begin < 0 || end < begin)
        throw std::runtime_error("no invariant section in " + checksFile.toStdString());
    QStringList statements;
    QString current;
    for (const QString& line : text.mid(begin, end - begin).split(u'\n')) {
        // Comment-only lines are dropped, including the section heading itself. A comment that
        // trails code on the same line stays part of the statement.
        if (line.trimmed().startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        // A statement ends at a line whose trimmed text ends in ';', and the semicolon is chopped
        // off. For example, "select 'x',\n count(*) from t;" becomes "select 'x',\n count(*) from
        // t". Text after the last ';' of the section is discarded.
        if (line.trimmed().endsWith(u';')) {
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    return statements;
}

std::vector<CheckOutcome> runInvariantChecks(Connection& conn)
{
    // The file is read and split on the first call only. If that initialisation throws, it is
    // attempted again on the next call.
    static const QStringList statements = invariantStatements(QStringLiteral(ZOVA_CHECKS_SQL));
    std::vector<CheckOutcome> out;
    for (const QString& sql : statements) {
        const ResultSet rs = conn.query(sql);
        // A check is read as its name in the first column and its problem count in the second,
        // both from the first row. Results with fewer columns or no rows give no outcome.
        if (rs.columnCount() < 2 || rs.isEmpty())
            continue; // a SET
        // A NULL count, as SUM gives over no rows, counts as zero problems.
        out.push_back({ rs.text(0, 0), rs.isNull(0, 1) ? 0 : rs.integer(0, 1) });
    }
    return out;
}

void installWitnesses(Connection& conn)
{
    conn.exec(u"create table if not exists testemunha (id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
              u"marca VARCHAR(40) NOT NULL, tabela VARCHAR(20) NOT NULL, KEY testemunha_marca (marca)) "
              u"ENGINE=InnoDB"_s);
    // Each pair names a table and the text column whose value may carry a witness.
    const std::pair<const char*, const char*> witnessed[] = { { "caixa", "titular" },
        { "clientes", "endereco" }, { "dependentes", "nome" }, { "historico", "historico" } };
    for (const auto& [table, column] : witnessed) {
        const QString t = QString::fromLatin1(table);
        const QString c = u"new."_s + QString::fromLatin1(column);
        // The trigger is dropped first, so running this again replaces it instead of failing on an
        // existing trigger.
        conn.exec(u"drop trigger if exists testemunha_"_s + t);
        // For an inserted row whose column contains "#E", the trigger stores the trimmed text
        // after the last '#' as the mark, along with the table name. For example, "Rua A #E1A5"
        // stores mark "E1A5".
        conn.exec(u"create trigger testemunha_"_s + t + u" after insert on "_s + t
            + u" for each row insert into testemunha (marca, tabela) select trim(substring_index("_s + c
            + u", '#', -1)), '"_s + t + u"' from dual where "_s + c + u" like '%#E%'"_s);
    }
}

JournalCheck checkJournals(Connection& conn, const QStringList& files)
{
    QHash<QString, qint64> held;
    // Holds how many rows each mark left, summed across all four witnessed tables.
    const ResultSet rs = conn.query(u"select marca, count(*) from testemunha group by marca"_s);
    for (int r = 0; r < rs.rowCount(); ++r)
        held.insert(rs.text(r, 0), rs.integer(r, 1));
    JournalCheck out;
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + name.toStdString());
        while (!file.atEnd()) {
            // A journal line is expected to be three fields: the outcome, a label, and the witness
            // mark or "-". simplified() collapses runs of whitespace, so extra spaces do not
            // change the count.
            const QStringList f = QString::fromUtf8(file.readLine()).simplified().split(u' ');
            if (f.size() != 3)
                continue; // the line a kill cut short
            const QString& told = f[0];
            (told == u"done"_s             ? out.done
                    : told == u"refused"_s ? out.refused
                    : told == u"unknown"_s ? out.unknown
                                           : out.failed)++;
            // "-" marks an action that wrote no witness. It is counted by outcome but cannot be
            // checked.
            if (f[2] == u"-"_s) {
                ++out.unwitnessed;
                continue;
            }
            // A mark missing from the table counts as held 0 times.
            const qint64 n = held.value(f[2]);
            // "done" must be held exactly once, and "unknown" at most once, since either outcome
            // is possible. "refused", "failed" and any other word must leave nothing. For example,
            // "unknown" held 2 times and "failed" held once are both lies.
            const bool lie = told == u"unknown"_s ? n > 1 : told == u"done"_s ? n != 1 : n != 0;
            if (!lie)
                continue;
            ++out.lies;
            // Only the first ten lies become examples, while lies counts all of them.
            if (out.examples.size() < 10)
                out.examples << told + u' ' + f[1] + u' ' + f[2] + u": held "_s + QString::number(n)
                        + u" times"_s;
        }
    }
    return out;
}

} // namespace zova::reliability
