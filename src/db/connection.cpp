#include "db/connection.h"

#include "core/dates.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <chrono>
#include <errmsg.h>
#include <mysql.h>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// No ONLY_FULL_GROUP_BY: listings select columns outside GROUP BY. Strict, so a bad value
// is an error instead of a silently truncated or zeroed one.
constexpr const char* kSessionSetup[] = {
    "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'",
    "SET NAMES utf8mb4 COLLATE utf8mb4_general_ci",
};

constexpr unsigned kNoSuchTable = 1146;
constexpr unsigned kTableAccessDenied = 1142;

ResultSet::Kind kindOf(enum_field_types t)
{
    switch (t) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return ResultSet::Kind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return ResultSet::Kind::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return ResultSet::Kind::Real;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return ResultSet::Kind::Date;
    case MYSQL_TYPE_TIME:
        return ResultSet::Kind::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return ResultSet::Kind::DateTime;
    default:
        return ResultSet::Kind::Text;
    }
}

bool isConnectionLost(unsigned code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_SERVER_LOST_EXTENDED;
}

// The client library words a refused or lost connection in English; the operator reads what
// happened and what to do, and the library's text stays as the detail.
DbError clientError(unsigned code, const QString& text)
{
    switch (code) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
        return DbError(code,
            u"Sem conexão com o servidor de banco de dados. Verifique a rede e tente novamente. Detalhe: "_s
                + text);
    case CR_SSL_CONNECTION_ERROR:
        return DbError(code,
            u"A conexão criptografada (TLS) com o servidor de banco de dados não pôde ser feita: o servidor "
            u"não a oferece ou o seu certificado não foi aceito (confira as chaves TLS, CertificadoCA e "
            u"VerificarServidor da seção [Conexao] do Path.ini). Detalhe: "_s
                + text);
    default:
        return DbError(code, text);
    }
}
} // namespace

QString isolationLevelFor(const QString& logBin, const QString& binlogFormat)
{
    const bool logging = logBin.compare(u"ON"_s, Qt::CaseInsensitive) == 0 || logBin == u"1"_s;
    if (logging && binlogFormat.compare(u"STATEMENT"_s, Qt::CaseInsensitive) == 0)
        return u"REPEATABLE READ"_s;
    return u"READ COMMITTED"_s;
}

bool isClusterNode(const QString& wsrepOn)
{
    return wsrepOn.compare(u"ON"_s, Qt::CaseInsensitive) == 0 || wsrepOn == u"1"_s;
}

QString likeEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

Connection::Connection()
    : m_key(QString::number(QRandomGenerator::system()->generate64(), 16))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionParams& params)
{
    close();
    m_params = params;
    MYSQL* my = mysql_init(nullptr);
    if (!my)
        throw DbError(CR_OUT_OF_MEMORY, u"out of memory"_s);
    mysql_options(my, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned timeout = params.connectTimeoutSeconds;
    mysql_options(my, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const QByteArray ca = QDir::toNativeSeparators(params.tlsCaFile).toUtf8();
    if (params.tls) {
        my_bool enforce = 1;
        my_bool verify = params.tlsVerifyServer ? 1 : 0;
        mysql_options(my, MYSQL_OPT_SSL_ENFORCE, &enforce);
        mysql_options(my, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        if (!ca.isEmpty())
            mysql_options(my, MYSQL_OPT_SSL_CA, ca.constData());
    }
    const QByteArray host = params.host.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray database = params.database.toUtf8();
    const QByteArray socket = params.socket.toUtf8();
    if (!mysql_real_connect(my, host.isEmpty() ? nullptr : host.constData(), user.constData(),
            password.constData(), database.isEmpty() ? nullptr : database.constData(), params.port,
            socket.isEmpty() ? nullptr : socket.constData(), 0)) {
        DbError error = clientError(mysql_errno(my), QString::fromUtf8(mysql_error(my)));
        mysql_close(my);
        throw error;
    }
    m_mysql = my;
    m_depth = 0;
    m_wrote = false;
    setUpSession();
    if (m_sessionHook) {
        try {
            m_sessionHook(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::setUpSession()
{
    for (const char* setup : kSessionSetup)
        run(QString::fromLatin1(setup));
    const ResultSet rows
        = query(u"show variables where variable_name in ('wsrep_on', 'log_bin', 'binlog_format')"_s);
    QHash<QString, QString> variables;
    for (int r = 0; r < rows.rowCount(); ++r)
        variables.insert(rows.text(r, 0).toLower(), rows.text(r, 1));
    run(u"SET SESSION TRANSACTION ISOLATION LEVEL "_s
        + isolationLevelFor(variables.value(u"log_bin"_s), variables.value(u"binlog_format"_s)));
    // On a cluster node a read would otherwise see only what this node has applied so far: a
    // receipt committed on another node could still look unpaid here. Causal reads wait for it.
    if (isClusterNode(variables.value(u"wsrep_on"_s)))
        run(u"SET SESSION wsrep_sync_wait = 1"_s);
    // A lock named after the session lets a later session of this connection find it on the
    // server (IS_USED_LOCK gives its id) when its link dropped without the server noticing.
    query(u"select get_lock(?, 0)"_s, { sessionLockName(++m_session) });
}

QString Connection::sessionLockName(int number) const
{
    return u"zova:conexao:"_s + m_key + u':' + QString::number(number);
}

void Connection::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
        // Over at the server now; an earlier one whose link dropped may not be.
        if (m_sessionsEnded == m_session - 1)
            m_sessionsEnded = m_session;
    }
    m_depth = 0;
    m_namedLocks.clear();
}

void Connection::fail()
{
    throw clientError(mysql_errno(m_mysql), QString::fromUtf8(mysql_error(m_mysql)));
}

void Connection::reconnect()
{
    // The dead handle stays until a new one is up: while the server is still down the connection
    // remains open, so the next statement tries again instead of failing for good.
    MYSQL* dead = std::exchange(m_mysql, nullptr);
    const ConnectionParams params = m_params;
    const int previous = m_session;
    try {
        open(params);
    } catch (...) {
        if (m_mysql)
            mysql_close(dead);
        else
            m_mysql = dead;
        throw;
    }
    mysql_close(dead);
    for (int n = m_sessionsEnded + 1; n <= previous; ++n)
        endSession(n);
    m_sessionsEnded = previous;
}

// A link can drop without the server noticing (a cable pulled, a router gone): the session lives
// on there, holding its transaction's row locks and its named locks until a timeout hours away.
// It is ended at once. Its lock tells it apart from any other session, also after a restart of the
// server has given its id to someone else.
void Connection::endSession(int number)
{
    const ResultSet holder = query(u"select is_used_lock(?)"_s, { sessionLockName(number) });
    if (holder.isEmpty() || holder.isNull(0, 0))
        return;
    try {
        exec(u"kill connection ?"_s, { holder.integer(0, 0) });
    } catch (const DbError&) {
        // Ended meanwhile, or not ours to end (another account): its locks then wait for the
        // server's own timeout, as they did before.
    }
}

void Connection::run(const QString& sql)
{
    if (!m_mysql)
        throw clientError(CR_SERVER_GONE_ERROR, u"MySQL server has gone away"_s);
    const QByteArray bytes = sql.toUtf8();
    ++m_statements;
    if (mysql_real_query(m_mysql, bytes.constData(), static_cast<unsigned long>(bytes.size())) == 0)
        return;
    // A connection dropped by the server between uses is reopened once, but never inside a
    // transaction: the server already rolled it back and the rest must not run on its own.
    if (isConnectionLost(mysql_errno(m_mysql)) && m_depth == 0) {
        reconnect();
        ++m_statements;
        if (mysql_real_query(m_mysql, bytes.constData(), static_cast<unsigned long>(bytes.size())) == 0)
            return;
    }
    fail();
}

namespace {
ResultSet emptyResultOf(MYSQL_RES* res)
{
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    std::vector<ResultSet::Column> columns;
    columns.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        columns.push_back({ QString::fromUtf8(fields[i].name), kindOf(fields[i].type) });
    return ResultSet(std::move(columns));
}
} // namespace

ResultSet Connection::query(const QString& sql)
{
    run(sql);
    MYSQL_RES* res = mysql_store_result(m_mysql);
    if (!res) {
        if (mysql_field_count(m_mysql) != 0)
            fail();
        return {};
    }
    ResultSet rs = emptyResultOf(res);
    while (MYSQL_ROW row = mysql_fetch_row(res))
        rs.appendRawRow(row, mysql_fetch_lengths(res));
    mysql_free_result(res);
    return rs;
}

void Connection::stream(const QString& sql, const std::function<void(ResultSet)>& header,
    const std::function<void(ResultSet)>& rows, StreamBatches batches)
{
    run(sql);
    MYSQL_RES* res = mysql_use_result(m_mysql);
    if (!res) {
        if (mysql_field_count(m_mysql) != 0)
            fail();
        header(ResultSet());
        return;
    }
    const ResultSet empty = emptyResultOf(res);
    header(empty);
    ResultSet batch = empty;
    int limit = batches.firstRows;
    QElapsedTimer since;
    since.start();
    auto handOn = [&] {
        rows(std::exchange(batch, empty));
        limit = batches.rows;
        since.restart();
    };
    try {
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            batch.appendRawRow(row, mysql_fetch_lengths(res));
            if (batch.rowCount() >= limit || since.elapsed() >= batches.ms)
                handOn();
        }
    } catch (...) {
        mysql_free_result(res); // reads what is left of the result
        throw;
    }
    // A row read that ends early (KILL QUERY, a dropped link, an error computing a row) ends the
    // loop as the last row does; only the error number tells them apart.
    const unsigned code = mysql_errno(m_mysql);
    const QString text = QString::fromUtf8(mysql_error(m_mysql));
    mysql_free_result(res);
    if (code != 0)
        throw clientError(code, text);
    if (batch.rowCount() > 0)
        handOn();
}

quint64 Connection::sessionId() const
{
    return m_mysql ? mysql_thread_id(m_mysql) : 0;
}

quint64 Connection::exec(const QString& sql)
{
    if (m_depth > 0)
        m_wrote = true;
    run(sql);
    if (MYSQL_RES* res = mysql_store_result(m_mysql))
        mysql_free_result(res);
    const my_ulonglong affected = mysql_affected_rows(m_mysql);
    return affected == static_cast<my_ulonglong>(-1) ? 0 : affected;
}

QString Connection::escape(const QString& text) const
{
    const QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    unsigned long len = 0;
    if (m_mysql) {
        len = mysql_real_escape_string(
            m_mysql, out.data(), in.constData(), static_cast<unsigned long>(in.size()));
    } else {
        len = mysql_escape_string(out.data(), in.constData(), static_cast<unsigned long>(in.size()));
    }
    out.truncate(static_cast<qsizetype>(len));
    return QString::fromUtf8(out);
}

namespace {
struct Renderer {
    const Connection& conn;
    QString operator()(std::monostate) const { return u"NULL"_s; }
    QString operator()(qint64 v) const { return QString::number(v); }
    QString operator()(const QString& v) const { return u'\'' + conn.escape(v) + u'\''; }
    QString operator()(Money v) const { return v.toSql(); }
    QString operator()(const QDate& v) const { return v.isValid() ? u'\'' + sqlDate(v) + u'\'' : u"NULL"_s; }
    QString operator()(const QTime& v) const { return v.isValid() ? u'\'' + timeText(v) + u'\'' : u"NULL"_s; }
    QString operator()(const SqlName& v) const
    {
        for (QChar c : v.name) {
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
                throw std::invalid_argument("bad SQL name: " + v.name.toStdString());
        }
        return v.name;
    }
};
} // namespace

QString Connection::compose(QStringView pattern, std::span<const SqlValue> values) const
{
    QString out;
    out.reserve(pattern.size() + 16 * static_cast<qsizetype>(values.size()));
    auto next = values.begin();
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            if (next == values.end())
                throw std::invalid_argument(
                    "more placeholders than values in: " + pattern.toString().toStdString());
            out += std::visit(Renderer { *this }, next->variant());
            ++next;
        } else {
            out += c;
        }
    }
    if (next != values.end())
        throw std::invalid_argument("more values than placeholders in: " + pattern.toString().toStdString());
    return out;
}

void Connection::begin()
{
    if (m_depth == 0) {
        run(u"START TRANSACTION"_s);
        m_rollbackOnly = false;
        m_wrote = false;
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth == 0)
        throw std::logic_error("commit without begin");
    if (m_depth == 1 && m_rollbackOnly) {
        rollback();
        throw DbError(0, u"transação desfeita por uma falha anterior"_s);
    }
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    const bool wrote = m_wrote;
    std::optional<qint64> mark;
    if (wrote) {
        try {
            const qint64 token = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
            if (writeCommitMark(token))
                mark = token;
        } catch (...) {
            rollback();
            throw;
        }
    }
    // Sent once, on this session only: sent again on a new session it would commit nothing and
    // report success for work the server undid.
    ++m_statements;
    const bool committed = m_mysql && mysql_real_query(m_mysql, "COMMIT", 6) == 0;
    m_depth = 0;
    m_wrote = false;
    if (committed) {
        releaseNamedLocks();
        return;
    }
    const unsigned code = m_mysql ? mysql_errno(m_mysql) : CR_SERVER_GONE_ERROR;
    const QString detail
        = m_mysql ? QString::fromUtf8(mysql_error(m_mysql)) : u"MySQL server has gone away"_s;
    if (m_mysql && !isConnectionLost(code)) {
        // Refused by the server (on a cluster, another node's write came first): the transaction
        // is undone and the session, with its named locks, goes on.
        mysql_real_query(m_mysql, "ROLLBACK", 8);
        releaseNamedLocks();
        throw DbError(code, detail);
    }
    // The named locks end with the lost session (ended by the next reconnect if the server
    // still keeps it).
    m_namedLocks.clear();
    if (!wrote)
        return; // nothing was at stake
    readBackLostCommit(mark, code, detail);
}

// The mark: this connection's row of `gravacao` set to a number drawn for this transaction.
// False on a database that has no such table yet (started by an older installation) or an
// account not allowed to write it: the transaction then commits as it always did.
bool Connection::writeCommitMark(qint64 mark)
{
    try {
        exec(u"insert into gravacao (conexao, marca, dia) values (?, ?, ?) "
             u"on duplicate key update marca = values(marca), dia = values(dia)"_s,
            { m_key, mark, QDate::currentDate() });
        return true;
    } catch (const DbError& e) {
        if (e.code() == kNoSuchTable || e.code() == kTableAccessDenied)
            return false;
        throw;
    }
}

// The server may have applied the COMMIT before the link dropped, or not. A new session waits for
// the old one to end (its lock on the mark's row) and reads the mark back.
void Connection::readBackLostCommit(const std::optional<qint64>& mark, unsigned code, const QString& detail)
{
    auto told = [&](CommitLostError::Outcome outcome) {
        (outcome == CommitLostError::Outcome::NotApplied ? m_lostCommits.notApplied
                                                         : m_lostCommits.unknown)++;
        return CommitLostError(outcome, code, detail);
    };
    if (!mark)
        throw told(CommitLostError::Outcome::Unknown);
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            reconnect();
            const ResultSet rs
                = query(u"select marca from gravacao where conexao = ? for update"_s, { m_key });
            if (!rs.isEmpty() && rs.integer(0, 0) == *mark) {
                ++m_lostCommits.applied;
                return;
            }
            throw told(CommitLostError::Outcome::NotApplied);
        } catch (const CommitLostError&) {
            throw;
        } catch (const DbError&) {
            if (attempt == kAttempts)
                throw told(CommitLostError::Outcome::Unknown);
        }
        // A server starting again after a crash answers within a few seconds.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

void Connection::lockUntilTransactionEnd(const QString& name)
{
    if (m_depth == 0)
        throw std::logic_error("named lock outside a transaction");
    if (m_namedLocks.contains(name))
        return;
    const ResultSet rs = query(u"select get_lock(?, 30)"_s, { name });
    if (rs.isEmpty() || rs.integer(0, 0) != 1)
        throw DbError(0, u"Tempo esgotado aguardando outra estação: "_s + name);
    m_namedLocks << name;
}

void Connection::releaseNamedLocks()
{
    const QStringList names = std::exchange(m_namedLocks, {});
    if (names.isEmpty())
        return;
    std::vector<SqlValue> values(names.begin(), names.end());
    QStringList calls;
    for (qsizetype i = 0; i < names.size(); ++i)
        calls << u"release_lock(?)"_s;
    try {
        exec(QString(u"do "_s + calls.join(u", "_s)), values);
    } catch (const DbError&) {
        // a lost connection released them already
    }
}

void Connection::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0) {
        m_rollbackOnly = false;
        m_wrote = false;
        // Never sent again on a new session: the server undoes a lost session's work itself.
        if (m_mysql)
            mysql_real_query(m_mysql, "ROLLBACK", 8);
        releaseNamedLocks();
    } else {
        m_rollbackOnly = true; // an inner failure dooms the whole transaction
    }
}

} // namespace zova
