#include "reports/anonymisation.h"

#include "core/cpf.h"
#include "core/dates.h"
#include "db/transaction.h"
#include "db/turns.h"
#include "reports/personal_data.h"
#include "reports/sql_text.h"
#include "ui/session.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// The stored forms of empty masked fields, as the registration windows save them.
const QString kEmptyPhone = u"(  )     -    "_s;
const QString kEmptyCep = u"  .   -   "_s;

// Stands for "no date" inside GREATEST, which gives NULL when any of its values is NULL.
const QString kNoDate = u"'1000-01-01'"_s;

// The latest date among a table's columns for the holder, or kNoDate.
QString latestOf(const QString& table, const QString& holderColumn, const QStringList& columns)
{
    QStringList dates;
    for (const QString& c : columns)
        dates << u"coalesce("_s + c + u", "_s + kNoDate + u')';
    const QString latest = columns.size() == 1 ? dates.first() : u"greatest("_s + dates.join(u", "_s) + u')';
    return u"coalesce((select max("_s + latest + u") from "_s + table + u" where "_s + holderColumn
        + u" = c.id), "_s + kNoDate + u')';
}

QString nothingOpenIn(const QString& table)
{
    return u"not exists (select 1 from "_s + table
        + u" o where o.id_cliente = c.id and (o.status_parcela_boleto is null or "
          u"o.status_parcela_boleto <> ?))"_s;
}

void rewriteLog(Connection& conn, qint64 id, const QString& titular, const QString& anonymous)
{
    // A name another holder also bears cannot tell whose entry it is: those entries stay.
    const bool shared = !titular.isEmpty()
        && conn.query(
                   u"select id from clientes where trim(titular) = ? collate utf8mb4_bin and id <> ? limit 1",
                   { titular, id })
                .rowCount()
            > 0;
    const ResultSet entries = holderLogEntries(conn, id, titular, !shared);
    for (int r = 0; r < entries.rowCount(); ++r) {
        const QString acao = entries.text(r, u"acao");
        const QString changed = anonymiseLogText(acao, shared ? QString() : titular, anonymous);
        if (changed != acao)
            conn.exec(
                u"update log set acao = ? where codigo = ?", { changed, entries.integer(r, u"codigo") });
    }
}

} // namespace

void composeFormerHoldersQuery(SqlText& sql, const QDate& today, int years, qint64 onlyId)
{
    const QString due = u"vencimento_parcela_boleto"_s, paid = u"pgto_parcela_boleto"_s;
    const QString activity = u"cast(greatest(coalesce(c.datacontrato, "_s + kNoDate + u"), "_s
        + latestOf(u"boleto"_s, u"id_cliente"_s, { due, paid }) + u", "_s
        + latestOf(u"boleto_fechado"_s, u"id_cliente"_s, { due, paid }) + u", "_s
        + latestOf(u"boleto_atrasado"_s, u"id_cliente"_s, { due, paid }) + u", "_s
        + latestOf(u"caixa"_s, u"cod_titular"_s, { u"vencimento"_s, u"pagamento"_s }) + u", "_s
        + latestOf(u"adesao"_s, u"id_cliente"_s, { u"data"_s }) + u", "_s
        + latestOf(u"historico"_s, u"id_cliente"_s, { u"data"_s }) + u") as date)"_s;
    sql.add(QString(u"select c.id, c.titular, c.cidade, c.uf, c.datacontrato, "_s + activity
        + u" as UltimaAtividade from clientes c"_s));
    sql.condition(u"c.status = ?", { u"INATIVO"_s });
    sql.condition(u"(c.titular is null or c.titular <> concat('TITULAR ANONIMIZADO ', c.id))");
    sql.condition(nothingOpenIn(u"boleto"_s), { u"PAGO"_s });
    sql.condition(nothingOpenIn(u"boleto_atrasado"_s), { u"PAGO"_s });
    if (onlyId)
        sql.condition(u"c.id = ?", { onlyId });
    // In HAVING the last activity is worked out only for the holders the filters above let
    // through. As a condition on a derived table the server merged it into WHERE and worked it
    // out for every inactive holder first: 4.5 s instead of 0.6 s at 100,000 holders.
    // More than `years` years: the last activity falls before the same day that many years ago.
    sql.add(QString(u" having UltimaAtividade > "_s + kNoDate + u" and UltimaAtividade < ?"_s),
        { today.addYears(-years) });
    sql.add(u" order by c.id");
}

QString anonymisedHolderName(qint64 id)
{
    return u"TITULAR ANONIMIZADO "_s + QString::number(id);
}

QString anonymisedDependentName(qint64 id)
{
    return u"DEPENDENTE ANONIMIZADO "_s + QString::number(id);
}

QString anonymiseLogText(const QString& acao, const QString& titular, const QString& anonymous)
{
    QString text = acao.trimmed();
    // The holder's name closes the text after one of these.
    const QString name = titular.trimmed();
    if (!name.isEmpty()) {
        for (const QString& before : { u"TITULAR "_s, u"TITULAR: "_s, u"CLIENTE "_s }) {
            if (text.endsWith(before + name)) {
                text = text.left(text.size() - name.size()) + anonymous;
                break;
            }
        }
    }
    static const QRegularExpression dependent(u"^(CADASTROU|ALTEROU|EXCLUIU) DEPENDENTE: .* DO TITULAR "_s);
    if (const QRegularExpressionMatch m = dependent.match(text); m.hasMatch())
        text = m.captured(1) + u" DEPENDENTE: DEPENDENTE ANONIMIZADO DO TITULAR "_s
            + text.mid(m.capturedEnd());
    const QString note = u"CADASTROU HISTÓRICO "_s;
    if (const qsizetype holder = text.lastIndexOf(u" - TITULAR "_s); text.startsWith(note) && holder > 0)
        text = note + u"ANONIMIZADO"_s + text.mid(holder);
    return text == acao.trimmed() ? acao : text;
}

bool anonymiseHolder(Session& session, qint64 id, const QDate& today, int years)
{
    Connection& conn = session.db();
    Transaction transaction(conn);
    takeTurn(conn, holderTurn(id));
    // Another workstation may have reactivated the holder or received something meanwhile.
    conn.query(u"select id from clientes where id = ? for update", { id });
    SqlText check(conn);
    composeFormerHoldersQuery(check, today, years, id);
    const ResultSet still = conn.query(check.text());
    if (still.isEmpty())
        return false;
    const QString titular = still.text(0, u"titular").trimmed();
    const QString anonymous = anonymisedHolderName(id);
    conn.exec(u"update clientes set titular = ?, nascimento = null, rg = null, cpf = ?, endereco = '', "
              u"numero = '', bairro = '', cep = ?, telefone = ?, celular = ?, religiao = '' where id = ?",
        { anonymous, kEmptyCpfMask.toString(), kEmptyCep, kEmptyPhone, kEmptyPhone, id });
    conn.exec(u"update dependentes set nome = concat('DEPENDENTE ANONIMIZADO ', id), cpf = ?, rg = null, "
              u"nascimento = ? where id_cliente = ?",
        { kEmptyCpfMask.toString(), kEmptyDateMask.toString(), id });
    conn.exec(u"update historico set historico = ? where id_cliente = ?", { u"HISTÓRICO ANONIMIZADO"_s, id });
    conn.exec(u"update caixa set titular = ? where cod_titular = ?", { anonymous, id });
    conn.exec(u"update temporaria set titular = ? where id = ?", { anonymous, id });
    rewriteLog(conn, id, titular, anonymous);
    session.writeLog(anonymisedLogText(id));
    transaction.commit();
    return true;
}

QString anonymisedLogText(qint64 id)
{
    return u"ANONIMIZOU DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO "_s + QString::number(id);
}

QString anonymisationRunLogText(int done, int listed, int years)
{
    return u"ANONIMIZOU EX-TITULARES (LGPD): "_s + QString::number(done) + u" DE "_s + QString::number(listed)
        + u", INATIVOS HÁ MAIS DE "_s + QString::number(years) + u" ANOS"_s;
}

} // namespace zova
