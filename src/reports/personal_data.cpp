/*
 * Gathers what the office holds about one holder and exports it. findHolders turns typed text into
 * a code, CPF or name search. loadPersonalData runs one query per table for the holder's code and
 * then holderLogEntries. personalDataJson maps each ResultSet through rowsJson into a single
 * indented JSON document. writePersonalDataZip packs that document with zipInMemory and writes the
 * bytes only once the archive is complete. The two log-text helpers end in "TITULAR CÓDIGO " +
 * code, which holderLogEntries matches, so their entries appear in that holder's own log later.
 */
#include "reports/personal_data.h"

#include "db/connection.h"
#include "reports/sql_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Keeps only the digit characters, in order: "123.456.789-09" gives "12345678909".
QString digitsOf(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

// One JSON object per row, keyed by column name. Only integer columns become JSON numbers;
// everything else stays text, so money values never pass through a floating-point number.
QJsonArray rowsJson(const ResultSet& rows)
{
    QJsonArray out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QJsonObject row;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QString name = rows.columnName(c);
            if (rows.isNull(r, c))
                row.insert(name, QJsonValue::Null);
            else if (rows.column(c).kind == ResultSet::Kind::Integer)
                row.insert(name, rows.integer(r, c));
            else // money, dates and texts exactly as stored
                row.insert(name, rows.text(r, c));
        }
        out.append(row);
    }
    return out;
}

// libzip's archive, discarded unless closed.
struct Archive {
    zip_t* zip = nullptr;
    // zip_discard drops an unclosed archive without writing it. zipInMemory sets `zip` to null
    // after a successful zip_close, so a closed archive is not touched here.
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

QString zipError(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// The archive built in memory, so nothing half-written ever lies under the chosen name.
QByteArray zipInMemory(const QByteArray& json, const char* entryName, QString& failure)
{
    // Receives the error from libzip calls that fail before an archive exists to ask.
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable in-memory source that the archive is written into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        failure = zipError(&error);
        return {};
    }
    // ZIP_TRUNCATE starts the archive empty. When opening fails, the archive does not own the
    // buffer, so the buffer is freed here.
    Archive archive { zip_open_from_source(buffer, ZIP_TRUNCATE, &error) };
    if (!archive.zip) {
        failure = zipError(&error);
        zip_source_free(buffer);
        return {};
    }
    // The extra reference keeps the buffer alive past zip_close. Every later return path releases
    // that reference with zip_source_free.
    zip_source_keep(buffer); // read back after the archive is closed
    // With a last argument of 0, libzip does not take ownership of json's bytes. They stay valid
    // as the caller's argument until zip_close reads them.
    zip_source_t* entry
        = zip_source_buffer(archive.zip, json.constData(), static_cast<zip_uint64_t>(json.size()), 0);
    // A failed entry source is given index -1, so it takes the same failure path as a failed add.
    const zip_int64_t index = entry ? zip_file_add(archive.zip, entryName, entry, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(entry);
        failure = QString::fromUtf8(zip_strerror(archive.zip));
        zip_source_free(buffer);
        return {};
    }
    // Deflate at level 9. Setting it before zip_close matters because the data is only compressed
    // when the archive is closed.
    zip_set_file_compression(archive.zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    // zip_close writes the whole archive into the buffer. On failure the archive stays open, and
    // the Archive destructor discards it.
    if (zip_close(archive.zip) != 0) {
        failure = QString::fromUtf8(zip_strerror(archive.zip));
        zip_source_free(buffer);
        return {};
    }
    // Already closed, so the destructor must not discard it.
    archive.zip = nullptr;
    QByteArray bytes;
    // Reads back the kept buffer: seek to the end to learn its size, rewind, then read it all in
    // one call. A short read clears bytes.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<qsizetype>(size));
            if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size)
                bytes.clear();
        }
        zip_source_close(buffer);
    }
    // Empty bytes means failure, whether the open, the size or the read went wrong. An empty
    // archive counts as a failure too.
    if (bytes.isEmpty())
        failure = QString::fromUtf8(zip_error_strerror(zip_source_error(buffer)));
    zip_source_free(buffer);
    return bytes;
}

} // namespace

// Picks one of three searches. "123.456.789-09" or "12345678909" has 11 digits and fits cpfForm,
// so it is compared in masked form against cpf; an 11-digit code is therefore looked up as a CPF.
// "4521" is all digits and is looked up as code 4521. Anything else is a name fragment. Blank text
// reaches the name branch as like '%%' and lists names up to the limit.
ResultSet findHolders(Connection& conn, const QString& typed)
{
    const QString text = typed.trimmed();
    SqlText sql(conn);
    sql.add(u"select id, titular, cpf, status, cidade, uf from clientes");
    // Dots and dash are each optional, but the digit groups are fixed, so "123456789-09" also
    // matches.
    static const QRegularExpression cpfForm(u"^\\d{3}\\.?\\d{3}\\.?\\d{3}-?\\d{2}$"_s);
    const QString digits = digitsOf(text);
    if (digits.size() == 11 && cpfForm.match(text).hasMatch()) {
        const QString masked
            = digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.right(2);
        sql.condition(u"cpf = ?", { masked });
    } else if (!text.isEmpty() && digits == text) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        // Digits too long for qint64 fail the conversion and search for -1 instead of throwing.
        sql.condition(u"id = ?", { ok ? id : qint64(-1) });
    } else {
        sql.condition(u"titular like ?", { QString(u'%' + likeEscape(text) + u'%') });
    }
    // The limit applies after ordering, so the result is the first 200 holders by name.
    sql.add(u" order by titular, id limit 200");
    return conn.query(sql.text());
}

// Code 45 passes the first stage for any text containing "45", such as "1452". The second stage
// keeps only endings such as "TITULAR CÓDIGO 45", which "TITULAR CÓDIGO 145" does not match. The
// code is only digits, so it needs no like-escaping.
ResultSet holderLogEntries(Connection& conn, qint64 id, const QString& titular, bool byName)
{
    const QString code = QString::number(id);
    const QString name = byName ? titular.trimmed() : QString();
    SqlText sql(conn);
    // A plain "contains" first, which the server runs much faster than the exact endings below
    // and which lets through every text they take (about 4 times faster over 200,000 entries).
    sql.add(u"select codigo, login, acao, data, hora from log where (acao like ?",
        { QString(u'%' + code + u'%') });
    // The name is empty when byName is false or the holder has no name; then only the code-based
    // endings can match.
    if (!name.isEmpty())
        sql.add(u" or acao like ?", { QString(u'%' + likeEscape(name) + u'%') });
    // Then byte-exact: the server's text comparison ignores accents, and "JOSE" is not "JOSÉ".
    sql.add(u") and (rtrim(acao) like ? collate utf8mb4_bin or rtrim(acao) like ? collate utf8mb4_bin",
        { QString(u"%DEPENDENTE: % DO TITULAR "_s + code), QString(u"%TITULAR CÓDIGO "_s + code) });
    if (!name.isEmpty()) {
        const QString escaped = likeEscape(name);
        // Each prefix gives one ending pattern, e.g. "%TITULAR: " + the escaped name, compared
        // after rtrim drops trailing spaces.
        for (const QString& before : { u"TITULAR "_s, u"TITULAR: "_s, u"CLIENTE "_s })
            sql.add(u" or rtrim(acao) like ? collate utf8mb4_bin", { QString(u'%' + before + escaped) });
    }
    sql.add(u") order by codigo");
    return conn.query(sql.text());
}

// Every query is bound to the same code. An unknown code leaves holder empty but still runs the
// other queries, so callers check holder. The three installment tables share one statement,
// differing only in table name. delivered records only whether a carne_entregue row exists.
PersonalData loadPersonalData(Connection& conn, qint64 id)
{
    PersonalData d;
    d.holder = conn.query(u"select * from clientes where id = ?", { id });
    d.dependents = conn.query(u"select * from dependentes where id_cliente = ? order by id", { id });
    d.notes = conn.query(u"select * from historico where id_cliente = ? order by data, id", { id });
    const QString installments = u"select * from %1 where id_cliente = ? order by parcela_boleto, "
                                 u"vencimento_parcela_boleto"_s;
    d.current = conn.query(installments.arg(u"boleto"_s), { id });
    d.closed = conn.query(installments.arg(u"boleto_fechado"_s), { id });
    d.pending = conn.query(installments.arg(u"boleto_atrasado"_s), { id });
    d.cash = conn.query(u"select * from caixa where cod_titular = ? order by pagamento, id", { id });
    d.fees = conn.query(u"select * from adesao where id_cliente = ? order by data, id", { id });
    d.delivered
        = !conn.query(u"select id_cliente from carne_entregue where id_cliente = ?", { id }).isEmpty();
    // Without a holder row the name is empty, and the log search falls back to code only.
    const QString titular = d.holder.isEmpty() ? QString() : d.holder.text(0, u"titular");
    d.log = holderLogEntries(conn, id, titular);
    return d;
}

// The clientes key holds the single holder object, or null when none was found. The other keys
// hold arrays, empty when there are no rows.
QByteArray personalDataJson(const PersonalData& data, const QDateTime& generatedAt)
{
    QJsonObject root;
    root.insert(u"gerado_em"_s, generatedAt.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s));
    const QJsonArray holder = rowsJson(data.holder);
    root.insert(u"clientes"_s, holder.isEmpty() ? QJsonValue(QJsonValue::Null) : holder.first());
    root.insert(u"dependentes"_s, rowsJson(data.dependents));
    root.insert(u"historico"_s, rowsJson(data.notes));
    root.insert(u"boleto"_s, rowsJson(data.current));
    root.insert(u"boleto_fechado"_s, rowsJson(data.closed));
    root.insert(u"boleto_atrasado"_s, rowsJson(data.pending));
    root.insert(u"caixa"_s, rowsJson(data.cash));
    root.insert(u"adesao"_s, rowsJson(data.fees));
    root.insert(u"carne_entregue"_s, data.delivered);
    root.insert(u"log"_s, rowsJson(data.log));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns empty on success. A compression failure without a libzip message gets a fixed text.
// QSaveFile replaces the target only on commit, so a failed open, a short write or a failed commit
// leaves the old file in place.
QString writePersonalDataZip(const PersonalData& data, const QDateTime& generatedAt, const QString& path)
{
    QString failure;
    const QByteArray bytes = zipInMemory(personalDataJson(data, generatedAt), "dados_titular.json", failure);
    if (bytes.isEmpty())
        return failure.isEmpty() ? u"falha ao compactar os dados"_s : failure;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QString personalDataFileName(qint64 id)
{
    // Pads to six digits but never cuts: 123 gives "DadosTitular_000123.zip", 1234567 gives
    // "DadosTitular_1234567.zip".
    return u"DadosTitular_"_s + QString::number(id).rightJustified(6, u'0') + u".zip"_s;
}

QString reportLogText(qint64 id)
{
    return u"GEROU RELATÓRIO DE DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO "_s + QString::number(id);
}

QString exportLogText(qint64 id)
{
    return u"EXPORTOU ARQUIVO DE DADOS PESSOAIS (LGPD) - TITULAR CÓDIGO "_s + QString::number(id);
}

} // namespace zova
