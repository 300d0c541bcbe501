/*
 * Seeds the test database with holders who have personal data in each table the export reads, and
 * reads that data back as text. person, dependent, note, cash and fee each insert one row from the
 * given keys and fill the other columns with fixed values. logEntry appends an activity-log entry
 * under the next free code. logTexts and rowsOf return the log and a holder's rows as strings, so
 * a test can compare them before and after an action.
 */
#pragma once

#include "reports/installment_fixture.h"

namespace zova::test {

using namespace Qt::StringLiterals;

// Holders with every kind of personal data: registry, dependents, notes, cash-book entries,
// enrolment fees and activity-log entries (installments through InstallmentRows).
class PersonalDataRows : public InstallmentRows {
protected:
    void person(
        qint64 id, const QString& name, const QString& cpf, const char16_t* status, const QDate& contract)
    {
        // The contract code is the contract's year and month followed by the id padded to five
        // digits, so id 1 with contract 2015-03-02 gives "2015/03/00001". Every holder is born on
        // 1950-03-09 and lives at "RUA DE " plus their name, so the address in a report can be
        // traced back to its holder.
        conn().exec(u"insert into clientes (id, contrato, titular, vendedor, cobrador, nascimento, sexo, rg, "
                    u"cpf, estadocivil, endereco, numero, telefone, celular, bairro, cidade, cep, uf, "
                    u"pagamento, datacontrato, vencimento, valorparcela, status, tipo, utilizou, religiao, "
                    u"seguro) values (?, ?, ?, 'MARTA', 'PEDRO', ?, 'FEMININO', ?, ?, 'CASADO(A)', ?, '77', "
                    u"'(19)99876-5432', '(19)3541-1234', 'JARDIM ELDORADO', 'ARARAS', '13.600-000', 'SP', "
                    u"'PLANO OURO', ?, '10', 35.00, ?, 'NOVO', 'NÃO', 'CATÓLICA', 1)",
            { id, QStringLiteral("%1/%2").arg(contract.toString(u"yyyy/MM"_s)).arg(id, 5, 10, QChar(u'0')),
                name, QDate(1950, 3, 9), QString(u"RG-"_s + QString::number(id)), cpf,
                QString(u"RUA DE "_s + name), contract, QString::fromUtf16(status) });
    }
    void dependent(qint64 id, qint64 holder, const QString& name, const QString& cpf)
    {
        conn().exec(u"insert into dependentes values (?, ?, ?, 'MASCULINO', 'FILHO(A)', '21/04/1980', ?, "
                    u"'RGD', null, 'ATIVO')",
            { id, holder, name, cpf });
    }
    void note(qint64 holder, int id, const QString& text, const QDate& day)
    {
        conn().exec(u"insert into historico values (?, ?, ?, ?)", { id, holder, text, day });
    }
    void cash(qint64 id, qint64 holder, const QString& name, int parcela, const char16_t* value,
        const QDate& due, const QDate& paid)
    {
        // The result of Money::fromSql is dereferenced without a check, so value must be an amount
        // it parses, such as "35.00".
        conn().exec(u"insert into caixa values (?, ?, ?, ?, 'PEDRO', ?, ?, ?, 'À VISTA')",
            { id, holder, name, parcela, *Money::fromSql(QString::fromUtf16(value)), due, paid });
    }
    void fee(qint64 id, qint64 holder, const char16_t* value, const QDate& day)
    {
        // Same rule for value as in cash: it must parse as money.
        conn().exec(u"insert into adesao values (?, ?, 'MARTA', ?, ?)",
            { id, holder, *Money::fromSql(QString::fromUtf16(value)), day });
    }
    void logEntry(const QString& acao, const QDate& day = QDate(2024, 5, 1))
    {
        // The next code is the highest one plus one, or 1 on an empty log because of coalesce, so
        // ordering by codigo in logTexts gives the entries in the order they were added.
        const qint64 next = conn().query(u"select coalesce(max(codigo), 0) + 1 from log"_s).integer(0, 0);
        conn().exec(u"insert into log values (?, 'MARIA', ?, ?, '10:00:00')", { next, acao, day });
    }

    QStringList logTexts()
    {
        const ResultSet rs = conn().query(u"select acao from log order by codigo"_s);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }

    // Every row of the tables that hold a holder's data, as text: what must not change.
    QStringList rowsOf(qint64 holder)
    {
        // Each table is paired with the column that holds the holder's id. clientes keys on id
        // itself and caixa on cod_titular, and every other table uses id_cliente.
        const std::pair<const char16_t*, const char16_t*> tables[] = { { u"clientes", u"id" },
            { u"dependentes", u"id_cliente" }, { u"historico", u"id_cliente" }, { u"boleto", u"id_cliente" },
            { u"boleto_fechado", u"id_cliente" }, { u"boleto_atrasado", u"id_cliente" },
            { u"caixa", u"cod_titular" }, { u"adesao", u"id_cliente" } };
        QStringList out;
        for (const auto& [table, column] : tables) {
            // Only the number holder is joined into the SQL; table and column names come from the
            // fixed list above.
            const ResultSet rs = conn().query(u"select * from "_s + QString::fromUtf16(table) + u" where "_s
                + QString::fromUtf16(column) + u" = "_s + QString::number(holder));
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < rs.columnCount(); ++c)
                    cells << (rs.isNull(r, c) ? u"NULL"_s : rs.text(r, c));
                out << QString::fromUtf16(table) + u": "_s + cells.join(u'|');
            }
        }
        return out;
    }
};

} // namespace zova::test
