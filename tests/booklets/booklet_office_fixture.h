#pragma once

#include "support/session_test.h"

#include <QDate>

namespace zova::test {

using namespace Qt::StringLiterals;

// A logged-in operator's session over an office with plans, holders, dependents and booklets
// built row by row. "Today" is 17/05/2024.
class BookletOfficeTest : public SessionTest {
protected:
    void plan(qint64 id, const QString& valor, const QString& reajuste, const QString& depExtra,
        const QString& seguro)
    {
        conn().exec(u"insert into planos values (?, ?, '', ?, ?, ?, ?)"_s,
            { id, QString(u"PLANO "_s + QString::number(id)), valor, sqlOrNull(reajuste), sqlOrNull(depExtra),
                sqlOrNull(seguro) });
    }

    // An active holder; `ultimaparcela` and `ultimovencimento` empty unless given.
    void holder(qint64 id, const QString& valorparcela = u"35.00"_s, qint64 planId = 1,
        const QString& vencimento = u"10"_s, std::optional<int> ultimaparcela = {},
        const QString& ultimovencimento = {})
    {
        conn().exec(u"insert into clientes (id, contrato, titular, cidade, uf, pagamento, vencimento, "
                    "valorparcela, status, carne, seguro, ultimaparcela, ultimovencimento) values (?, ?, ?, "
                    "'IBAITI', 'PR', ?, ?, ?, 'ATIVO', 1, ?, ?, ?)"_s,
            { id, QString(u"2024/01/"_s + QString::number(id).rightJustified(5, u'0')), holderName(id),
                QString(u"PLANO "_s + QString::number(planId)), vencimento, valorparcela, planId,
                ultimaparcela ? SqlValue(*ultimaparcela) : SqlValue(nullptr),
                ultimovencimento.isEmpty() ? SqlValue(nullptr) : SqlValue(ultimovencimento) });
    }
    static QString holderName(qint64 id) { return u"TITULAR "_s + QString::number(id); }

    void dependent(qint64 id, qint64 holderId, const QString& grau, const QString& status = u"ATIVO"_s)
    {
        conn().exec(u"insert into dependentes values (?, ?, 'DEP', 'FEMININO', ?, '', '', NULL, NULL, ?)"_s,
            { id, holderId, grau, status });
    }

    // Installments first..last of the current booklet, due monthly from `firstDue`; the first
    // `paid` of them paid on their due date.
    void booklet(qint64 holderId, int first, int last, const QDate& firstDue, int paid = 0,
        const QString& valor = u"40.00"_s)
    {
        for (int n = first; n <= last; ++n) {
            const int k = n - first;
            const QDate due = firstDue.addMonths(k);
            const bool isPaid = k < paid;
            conn().exec(u"insert into boleto values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                { k + 1, holderId, n, valor, due, isPaid ? u"PAGO"_s : u"PENDENTE"_s,
                    isPaid ? SqlValue(due) : SqlValue(nullptr),
                    QString(QString::number(holderId).rightJustified(6, u'0')
                        + QString::number(n).rightJustified(4, u'0')),
                    isPaid ? SqlValue(u"DINHEIRO"_s) : SqlValue(nullptr) });
        }
    }

    qint64 count(const QString& sql, qint64 holderId = 1)
    {
        return conn().query(sql, { holderId }).integer(0, 0);
    }

    // One table's rows of a holder as "parcela:status" in number order, to compare whole.
    QStringList rows(const QString& table, qint64 holderId = 1)
    {
        const ResultSet rs = conn().query(QString(u"select parcela_boleto, status_parcela_boleto from "_s
                                              + table + u" where id_cliente = ? order by parcela_boleto"_s),
            { holderId });
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + u':' + rs.text(r, 1);
        return out;
    }

    // Every row of the tables a booklet lives in, plus the holder's counters: what a failed
    // operation must leave exactly as it found.
    QString snapshot(qint64 holderId = 1)
    {
        QString out;
        for (const QString& sql :
            { u"select * from boleto where id_cliente = ? order by parcela_boleto"_s,
                u"select * from boleto_atrasado where id_cliente = ? order by parcela_boleto"_s,
                u"select * from boleto_fechado where id_cliente = ? order by parcela_boleto"_s,
                u"select ultimaparcela, ultimovencimento, carne, valorparcela from clientes where id = ?"_s }) {
            const ResultSet rs = conn().query(sql, { holderId });
            for (int r = 0; r < rs.rowCount(); ++r) {
                for (int c = 0; c < rs.columnCount(); ++c)
                    out += (rs.isNull(r, c) ? u"NULL"_s : rs.text(r, c)) + u'|';
                out += u'\n';
            }
            out += u"--\n"_s;
        }
        return out;
    }

    // A statement of the given kind ("insert", "update", "delete") on `table` fails with "falha
    // simulada" while the guard lives; with a condition on NEW/OLD, only for the rows it holds.
    struct FailingStatements {
        Connection& conn;
        QString name;
        ~FailingStatements() { conn.exec(u"drop trigger if exists "_s + name); }
    };
    FailingStatements failOn(const QString& event, const QString& table, const QString& condition = u"true"_s)
    {
        const QString name = u"falha_"_s + event + u'_' + table;
        conn().exec(u"create trigger "_s + name + u" before "_s + event + u" on "_s + table
            + u" for each row begin if "_s + condition
            + u" then signal sqlstate '45000' set message_text = 'falha simulada'; end if; end"_s);
        return { conn(), name };
    }

private:
    static SqlValue sqlOrNull(const QString& v) { return v.isNull() ? SqlValue(nullptr) : SqlValue(v); }
};

} // namespace zova::test
