/*
 * Provides the database side of the holder window: list queries for its grid and pick lists,
 * loading one holder into a HolderRecord, and saving it. Inserts and updates each run in their own
 * transaction under retryOnConflict. They take the CPF lock first and then throw
 * DuplicateHolderCpf when another holder already has the CPF. An insert takes the next id and
 * derives the contract number from it; an update writes only the columns that differ between the
 * loaded and the edited record. Deletion returns the reason instead when dependents or current
 * installments refer to the holder.
 */
#include "holders/holder_operations.h"

#include "core/cpf.h"
#include "db/db_error.h"
#include "db/numbers.h"
#include "db/retry.h"
#include "db/transaction.h"
#include "db/turns.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Trims every value of column 0, keeping the query's row order.
QStringList firstColumn(const ResultSet& rs)
{
    QStringList out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, 0).trimmed();
    return out;
}

// Saves that test a CPF take turns, so the test and the write see the same rows; the named lock
// covers one server, the CPF's turn a cluster's nodes too.
void lockCpfChecks(Connection& conn, const QString& cpf)
{
    // The lock name includes the database name, so offices on different databases do not wait on
    // each other. The lock is taken even for a blank CPF.
    conn.lockUntilTransactionEnd(u"zova:"_s + conn.params().database + u":clientes:cpf"_s);
    takeCpfTurn(conn, u"clientes"_s, cpf);
}

// exceptId 0 is what an insert passes, so any holder with the CPF counts. An update passes its own
// id so that it does not collide with itself.
void refuseDuplicate(Connection& conn, const QString& cpf, qint64 exceptId)
{
    if (auto owner = findHolderCpfOwner(conn, cpf, exceptId))
        throw DuplicateHolderCpf(std::move(*owner));
}

// The values an insert writes after `datacontrato`, in the order of its column list.
std::vector<SqlValue> commonValues(const HolderRecord& h)
{
    // There are 22 values. With the 6 that insertHolderOnce puts first they match the 28 columns
    // and placeholders of the insert, so a new column has to be added in all three places in the
    // same position.
    return { h.nascimento, h.sexo, h.cpf, h.estadocivil, h.endereco, h.numero, h.telefone, h.celular,
        h.bairro, h.cidade, h.cep, h.uf, h.plano, h.pagamento, h.vencimento, h.valorparcela, h.status, h.tipo,
        h.utilizou, h.carne, h.religiao, h.seguro };
}

} // namespace

QString planItemText(const QString& name, qint64 id)
{
    // The name is trimmed, so name "  OURO " with id 3 gives "OURO[3]".
    return name.trimmed() + u'[' + QString::number(id) + u']';
}

PlanChoice splitPlanText(const QString& text)
{
    // Examples: "OURO[3]" gives name "OURO" and id 3, and "OURO[ 7 ]" gives id 7 after trimming.
    // "OURO[3" gives name "OURO" and id 0, and "OURO" with no "[" leaves both the name and the id
    // at their defaults.
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    PlanChoice choice;
    if (open < 0)
        return choice;
    choice.name = text.left(open);
    if (close > open)
        choice.id = text.mid(open + 1, close - open - 1).trimmed().toLongLong();
    return choice;
}

QString contractNumber(const QDate& datacontrato, qint64 id)
{
    // Id 42 becomes "00042" after the contract date's year and two-digit month.
    return datacontrato.toString(u"yyyy/MM/"_s) + QString::number(id).rightJustified(5, u'0');
}

ResultSet loadHolderRows(Connection& conn)
{
    return conn.query(u"select id, contrato, titular, cpf from clientes order by id desc"_s);
}

std::optional<HolderRecord> loadHolder(Connection& conn, qint64 id)
{
    // Each field is read from row 0 by column name. Columns that HolderRecord lacks are not read.
    const ResultSet rs = conn.query(u"select * from clientes where id = ?"_s, { id });
    if (rs.isEmpty())
        return std::nullopt;
    HolderRecord h;
    h.id = rs.integer(0, u"id");
    h.contrato = rs.text(0, u"contrato");
    h.titular = rs.text(0, u"titular");
    h.vendedor = rs.text(0, u"vendedor");
    h.cobrador = rs.text(0, u"cobrador");
    h.nascimento = rs.date(0, u"nascimento");
    h.sexo = rs.text(0, u"sexo");
    h.cpf = rs.text(0, u"cpf");
    h.estadocivil = rs.text(0, u"estadocivil");
    h.endereco = rs.text(0, u"endereco");
    h.numero = rs.text(0, u"numero");
    h.telefone = rs.text(0, u"telefone");
    h.celular = rs.text(0, u"celular");
    h.bairro = rs.text(0, u"bairro");
    h.cidade = rs.text(0, u"cidade");
    h.cep = rs.text(0, u"cep");
    h.uf = rs.text(0, u"uf");
    h.plano = rs.text(0, u"plano");
    h.pagamento = rs.text(0, u"pagamento");
    h.datacontrato = rs.date(0, u"datacontrato");
    h.vencimento = rs.text(0, u"vencimento");
    h.valorparcela = rs.money(0, u"valorparcela");
    h.status = rs.text(0, u"status");
    h.tipo = rs.text(0, u"tipo");
    h.utilizou = rs.text(0, u"utilizou");
    h.carne = rs.integer(0, u"carne");
    h.religiao = rs.text(0, u"religiao");
    h.seguro = rs.integer(0, u"seguro");
    return h;
}

QStringList sellerNames(Connection& conn)
{
    return firstColumn(conn.query(u"select nome from vendedores order by nome asc"_s));
}

QStringList collectorNames(Connection& conn)
{
    return firstColumn(conn.query(u"select nome from cobradores order by nome asc"_s));
}

QStringList planItems(Connection& conn)
{
    const ResultSet rs = conn.query(u"select id, nome_plano from planos order by nome_plano asc"_s);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << planItemText(rs.text(r, u"nome_plano"), rs.integer(r, u"id"));
    return out;
}

QStringList holderCities(Connection& conn)
{
    return firstColumn(
        conn.query(u"select distinct cidade from clientes where cidade <> '' order by cidade"_s));
}

QStringList holderReligions(Connection& conn)
{
    return firstColumn(
        conn.query(u"select distinct religiao from clientes where religiao <> '' order by religiao"_s));
}

std::optional<Money> planValue(Connection& conn, qint64 planId)
{
    const ResultSet rs = conn.query(u"select valor_plano from planos where id = ?"_s, { planId });
    if (rs.isEmpty())
        return std::nullopt;
    return rs.money(0, 0);
}

bool hasCurrentInstallments(Connection& conn, qint64 holderId)
{
    // limit 1 makes this a test for existence only.
    return !conn.query(u"select id_cliente from boleto where id_cliente = ? limit 1"_s, { holderId })
                .isEmpty();
}

std::optional<HolderCpfOwner> findHolderCpfOwner(Connection& conn, const QString& cpf, qint64 exceptId)
{
    // The blank mask and blank text return before any query is made. Otherwise the match is on the
    // exact stored text.
    if (cpf == kEmptyCpfMask || cpf.trimmed().isEmpty())
        return std::nullopt;
    const ResultSet rs
        = conn.query(u"select id, titular, cpf from clientes where cpf = ? and id <> ? order by id limit 1"_s,
            { cpf, exceptId });
    if (rs.isEmpty())
        return std::nullopt;
    return HolderCpfOwner { rs.integer(0, u"id"), rs.text(0, u"titular"), rs.text(0, u"cpf") };
}

namespace {

StoredHolder insertHolderOnce(Connection& conn, const HolderRecord& holder)
{
    // The lock comes before the duplicate check, and both come before the write, so another save
    // of the same CPF cannot pass its check in between.
    Transaction tx(conn);
    lockCpfChecks(conn, holder.cpf);
    refuseDuplicate(conn, holder.cpf, 0);
    StoredHolder stored;
    // The contract number is built inside the callback from the id it receives, so the stored
    // contrato always agrees with the stored id.
    stored.id = insertWithNextNumber(conn, { u"clientes"_s, u"id"_s }, [&](qint64 id) {
        stored.contrato = contractNumber(holder.datacontrato, id);
        std::vector<SqlValue> values { id, stored.contrato, holder.titular.trimmed(), holder.vendedor,
            holder.cobrador, holder.datacontrato };
        const std::vector<SqlValue> rest = commonValues(holder);
        values.insert(values.end(), rest.begin(), rest.end());
        conn.exec(
            u"insert into clientes (id, contrato, titular, vendedor, cobrador, datacontrato, nascimento, "
            u"sexo, cpf, estadocivil, endereco, numero, telefone, celular, bairro, cidade, cep, uf, plano, "
            u"pagamento, vencimento, valorparcela, status, tipo, utilizou, carne, religiao, seguro) values "
            u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            values);
    });
    // Committed only when the lock, the check and the insert have all returned.
    tx.commit();
    return stored;
}

} // namespace

StoredHolder insertHolder(Connection& conn, const HolderRecord& holder)
{
    // Each call of the lambda runs the whole of insertHolderOnce: a new transaction, the lock, the
    // check and the next number.
    return retryOnConflict(conn, [&] { return insertHolderOnce(conn, holder); });
}

namespace {

// The assignments of an update: only the columns whose value changed.
class ChangedColumns {
public:
    // Columns are appended in call order, and each value is appended in the same order. For
    // example, if only titular and cpf differ, the SQL is "titular = ?, cpf = ?" and the values
    // are the new titular and cpf.
    template <class T> void add(const char16_t* column, const T& before, const T& after)
    {
        if (before == after)
            return;
        m_sql += (m_sql.isEmpty() ? u""_s : u", "_s) + QString::fromUtf16(column) + u" = ?"_s;
        m_values.emplace_back(after);
    }
    bool isEmpty() const { return m_sql.isEmpty(); }
    // Appends the id as the last value to match the trailing "where id = ?". The example above
    // then becomes "update clientes set titular = ?, cpf = ? where id = ?".
    void exec(Connection& conn, qint64 id)
    {
        m_values.emplace_back(id);
        const QString sql = u"update clientes set "_s + m_sql + u" where id = ?"_s;
        conn.exec(sql, m_values);
    }

private:
    QString m_sql;
    std::vector<SqlValue> m_values;
};

// b is the record as loaded and a is the record as edited. The id is never compared, because it
// selects the row.
ChangedColumns changedColumns(const HolderRecord& b, const HolderRecord& a)
{
    ChangedColumns c;
    c.add(u"contrato", b.contrato, a.contrato);
    c.add(u"titular", b.titular, a.titular);
    c.add(u"vendedor", b.vendedor, a.vendedor);
    c.add(u"cobrador", b.cobrador, a.cobrador);
    c.add(u"datacontrato", b.datacontrato, a.datacontrato);
    c.add(u"nascimento", b.nascimento, a.nascimento);
    c.add(u"sexo", b.sexo, a.sexo);
    c.add(u"cpf", b.cpf, a.cpf);
    c.add(u"estadocivil", b.estadocivil, a.estadocivil);
    c.add(u"endereco", b.endereco, a.endereco);
    c.add(u"numero", b.numero, a.numero);
    c.add(u"telefone", b.telefone, a.telefone);
    c.add(u"celular", b.celular, a.celular);
    c.add(u"bairro", b.bairro, a.bairro);
    c.add(u"cidade", b.cidade, a.cidade);
    c.add(u"cep", b.cep, a.cep);
    c.add(u"uf", b.uf, a.uf);
    c.add(u"plano", b.plano, a.plano);
    c.add(u"pagamento", b.pagamento, a.pagamento);
    c.add(u"vencimento", b.vencimento, a.vencimento);
    c.add(u"valorparcela", b.valorparcela, a.valorparcela);
    c.add(u"status", b.status, a.status);
    c.add(u"tipo", b.tipo, a.tipo);
    c.add(u"utilizou", b.utilizou, a.utilizou);
    c.add(u"carne", b.carne, a.carne);
    c.add(u"religiao", b.religiao, a.religiao);
    c.add(u"seguro", b.seguro, a.seguro);
    return c;
}

} // namespace

void updateHolder(Connection& conn, const HolderRecord& before, const HolderRecord& after)
{
    // before and after are the same on every attempt, so each attempt computes the same set of
    // changed columns.
    retryOnConflict(conn, [&] {
        Transaction tx(conn);
        // The lock uses the new CPF, the one the duplicate check at 703 tests.
        lockCpfChecks(conn, after.cpf);
        // Another workstation may have deleted it; saying "saved" then would be false.
        if (conn.query(u"select id from clientes where id = ? for update"_s, { after.id }).isEmpty())
            throw DbError(0, u"Titular %1 não encontrado"_s.arg(after.id));
        // Passing after.id keeps the holder's own unchanged CPF from counting as a duplicate.
        refuseDuplicate(conn, after.cpf, after.id);
        ChangedColumns changed = changedColumns(before, after);
        // When nothing changed, no update is sent, but the transaction still commits.
        if (!changed.isEmpty())
            changed.exec(conn, after.id);
        tx.commit();
    });
}

HolderInUse deleteHolder(Connection& conn, qint64 id)
{
    Transaction tx(conn);
    // Read under lock so a dependent or booklet saved meanwhile elsewhere is seen.
    if (!conn.query(u"select id_cliente from dependentes where id_cliente = ? limit 1 lock in share mode"_s,
                 { id })
             .isEmpty())
        return HolderInUse::Dependents;
    // Dependents are tested first, so a holder with both dependents and installments is reported
    // as Dependents.
    if (!conn.query(
                 u"select id_cliente from boleto where id_cliente = ? limit 1 lock in share mode"_s, { id })
             .isEmpty())
        return HolderInUse::Installments;
    // The delete is reached only when neither query found a row.
    conn.exec(u"delete from clientes where id = ?"_s, { id });
    tx.commit();
    return HolderInUse::No;
}

} // namespace zova
