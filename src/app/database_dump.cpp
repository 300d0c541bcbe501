/*
 * Runs the MariaDB/MySQL client programs to dump one database to a file and to feed a dump back
 * into one. Connection settings reach each program through a ClientOptionFile that exists only
 * while that process runs, and toolMessage masks the password in any error text. A dump counts as
 * complete only when it ends with the tool's "-- Dump completed" line. keepTail keeps the last 512
 * bytes of a stream and endsWithCompletionLine inspects them, both for files on disk and for a
 * restore being streamed. dumpDatabase writes to a ".parcial" file renamed only once complete, and
 * checkRestorableDump rejects backups that create or switch databases.
 */
#include "app/database_dump.h"

#include "app/backup_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Option-file values in double quotes, with the escapes the client programs read back.
QString quoted(QString value)
{
    value.replace(u'\\', u"\\\\"_s)
        .replace(u'"', u"\\\""_s)
        .replace(u'\n', u"\\n"_s)
        .replace(u'\r', u"\\r"_s);
    return u'"' + value + u'"';
}

// Two passes: every name is tried in the program folder before any is searched on PATH, so a
// mysqldump beside the program wins over a mariadb-dump installed system-wide.
QString findProgram(const QStringList& names, const QString& programFolder)
{
    for (const QString& name : names) {
        if (!programFolder.isEmpty()) {
            const QString beside = QStandardPaths::findExecutable(name, { programFolder });
            if (!beside.isEmpty())
                return beside;
        }
    }
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QString toolMessage(QProcess& process, const ConnectionParams& params, const QString& program)
{
    // The password is replaced in the tool's own text, so no branch below can return it.
    QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!params.password.isEmpty())
        text.replace(params.password, u"***"_s);
    const QString name = QFileInfo(program).fileName();
    // Cases in order: the program never started, it crashed or was killed, it ended with a code
    // but wrote nothing, or its own stderr text.
    if (process.error() == QProcess::FailedToStart)
        return u"Não foi possível executar "_s + name + u"."_s;
    if (process.exitStatus() != QProcess::NormalExit)
        return name + u" foi interrompido."_s + (text.isEmpty() ? QString() : u" "_s + text);
    if (text.isEmpty())
        return name + u" terminou com o código "_s + QString::number(process.exitCode()) + u"."_s;
    return text;
}

bool endedWell(const QProcess& process)
{
    // A crash leaves exitCode without meaning, so the normal exit is checked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// QTemporaryFile replaces XXXXXX with a unique suffix and deletes the file when m_file is
// destroyed.
ClientOptionFile::ClientOptionFile(const ConnectionParams& params, const QString& folder)
    : m_file((folder.isEmpty() ? QDir::tempPath() : folder) + u"/zova-cliente-XXXXXX.cnf"_s)
{
    // QTemporaryFile creates the file for its owner only; said again in case of a loose umask.
    if (!m_file.open())
        throw DumpError(u"Não foi possível criar o arquivo de opções: "_s + m_file.errorString());
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString text
        = u"[client]\nuser="_s + quoted(params.user) + u"\npassword="_s + quoted(params.password) + u'\n';
    // Host, port and socket are written only when set, so the client's own defaults apply
    // otherwise; port 0 counts as unset.
    if (!params.host.isEmpty())
        text += u"host="_s + quoted(params.host) + u'\n';
    if (params.port)
        text += u"port="_s + QString::number(params.port) + u'\n';
    if (!params.socket.isEmpty())
        text += u"socket="_s + quoted(params.socket) + u'\n';
    // The dump and the restore travel as the workstation's own connection does.
    if (params.tls) {
        text += u"ssl\n"_s;
        if (!params.tlsCaFile.isEmpty())
            text += u"ssl-ca="_s + quoted(QDir::toNativeSeparators(params.tlsCaFile)) + u'\n';
        // Server verification is written out either way rather than left to the client's default.
        text += params.tlsVerifyServer ? u"ssl-verify-server-cert\n"_s : u"skip-ssl-verify-server-cert\n"_s;
    }
    m_file.write(text.toUtf8());
    // flush reports a failed write; close ends writing, while the file stays on disk until m_file
    // is destroyed.
    if (!m_file.flush())
        throw DumpError(u"Não foi possível gravar o arquivo de opções: "_s + m_file.errorString());
    m_file.close();
}

QString ClientOptionFile::argument() const
{
    // Native separators matter on Windows, where the client reads this path.
    return u"--defaults-extra-file="_s + QDir::toNativeSeparators(path());
}

ConnectionParams currentParams(Connection& db)
{
    ConnectionParams p = db.params();
    // Asks the server only when the settings carry no database name; text(0, 0) is the single
    // value that select database() returns.
    if (p.database.isEmpty())
        p.database = db.query(u"select database()"_s).text(0, 0);
    return p;
}

QString dumpProgram(const QString& programFolder)
{
    // Within each folder the mariadb name is tried before the mysql one.
    return findProgram({ u"mariadb-dump"_s, u"mysqldump"_s }, programFolder);
}

QString clientProgram(const QString& programFolder)
{
    return findProgram({ u"mariadb"_s, u"mysql"_s }, programFolder);
}

QStringList dumpArguments(const QString& database, const QString& resultFile)
{
    // The database name is appended last, after every option.
    QStringList args { u"--single-transaction"_s, u"--routines"_s, u"--triggers"_s,
        u"--default-character-set=utf8mb4"_s };
    if (!resultFile.isEmpty())
        args << u"--result-file="_s + QDir::toNativeSeparators(resultFile);
    return args << database;
}

bool endsWithCompletionLine(const QByteArray& tail)
{
    // Trailing whitespace is trimmed so a final newline does not leave an empty last line. With no
    // newline, lastIndexOf gives -1, lineStart becomes 0 and the whole text is the last line.
    const QByteArray end = tail.trimmed();
    const qsizetype lineStart = end.lastIndexOf('\n') + 1;
    return end.mid(lineStart).startsWith("-- Dump completed");
}

QByteArray keepTail(const QByteArray& tail, const char* data, qint64 n)
{
    // A block of 512 bytes or more supplies the whole tail by itself. Otherwise old tail and block
    // are joined and cut back; a 500-byte tail plus 100 new bytes makes 600, of which the last 512
    // remain.
    constexpr qint64 kTail = 512;
    if (n >= kTail)
        return QByteArray(data + n - kTail, kTail);
    QByteArray out = tail;
    out.append(data, n);
    return out.right(kTail);
}

bool isCompleteDump(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 tail = 512;
    // Files up to 512 bytes are read whole, larger ones from 512 bytes before the end, the same
    // span keepTail keeps.
    if (file.size() > tail)
        file.seek(file.size() - tail);
    return endsWithCompletionLine(file.readAll());
}

void checkRestorableDump(const QString& path, const QString& password)
{
    // Opened through the same reader restoreDatabase uses, so an encrypted archive is checked as
    // the text the client would receive.
    const std::unique_ptr<QIODevice> file = openBackup(path, password);
    // USE, CREATE DATABASE and the client commands that switch databases, at a line's start.
    static const QRegularExpression other(
        u"^\\s*(use\\s|create\\s+(database|schema)\\b|\\\\[ur]\\b|connect\\b)"_s,
        QRegularExpression::CaseInsensitiveOption);
    // lineStart says whether the next part begins a line. Continuation parts of a long row are
    // never matched, so row data that happens to read like USE is not taken for a command.
    bool lineStart = true;
    QByteArray tail;
    char line[4096];
    // Long lines (rows of data) come in parts.
    while (!file->atEnd()) {
        // readLine stops after a newline or when the buffer is full, so a part either ends with
        // '\n' or is a piece of a longer line.
        const qint64 n = file->readLine(line, sizeof line);
        if (n < 0)
            break;
        // fromRawData does not copy: part is valid only until the next readLine, and keepTail
        // copies what it keeps.
        const QByteArray part = QByteArray::fromRawData(line, n);
        if (lineStart && other.match(QString::fromUtf8(part)).hasMatch())
            throw DumpError(
                u"O arquivo de backup cria ou usa outra base de dados e não pode ser restaurado"_s);
        lineStart = part.endsWith('\n');
        tail = keepTail(tail, part.constData(), part.size());
    }
    // The backup is rejected if the reader reports a failure, stopped before the end, or the kept
    // tail lacks the completion line.
    if (backupReadFailed(*file) || !file->atEnd() || !endsWithCompletionLine(tail))
        throw DumpError(u"O arquivo de backup está incompleto"_s);
}

void dumpDatabase(const ConnectionParams& params, const QString& file, const QString& programFolder,
    const QString& optionFolder)
{
    // The program is looked up before any file is touched, so a missing tool leaves `file` and any
    // earlier files as they were.
    const QString program = dumpProgram(programFolder);
    if (program.isEmpty())
        throw DumpError(u"Programa mariadb-dump (mysqldump) não encontrado."_s);
    // A .parcial file left by an earlier cut dump is removed so the completeness check cannot read
    // that file's end.
    const QString partial = file + u".parcial"_s;
    QFile::remove(partial);
    QProcess process;
    {
        const ClientOptionFile options(params, optionFolder);
        process.start(program, QStringList { options.argument() } + dumpArguments(params.database, partial));
        // -1 means no timeout, however long the dump takes.
        process.waitForFinished(-1);
    }
    if (!endedWell(process) || !isCompleteDump(partial)) {
        QFile::remove(partial);
        throw DumpError(toolMessage(process, params, program));
    }
    // QFile::rename does not replace an existing file, so the old dump is removed first; between
    // these two steps only the .parcial file holds a dump.
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw DumpError(u"Não foi possível gravar "_s + QDir::toNativeSeparators(file) + u"."_s);
    }
}

namespace {
// The client's error line without the statement it echoes before it; what an older client
// says of the line a newer mariadb-dump writes first, in words.
QString explainedClientError(QString text, const QString& program)
{
    // Searched from the end, so the last ERROR line wins; with none, the whole text is kept.
    const QStringList lines = text.split(u'\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(u"ERROR"_s)) {
            text = line->trimmed();
            break;
        }
    }
    // In C++ source, the pattern is the text Unknown command '\-' with a single backslash.
    if (!text.contains(u"Unknown command '\\-'"_s))
        return text;
    return u"O programa "_s + QDir::toNativeSeparators(program)
        + u" é mais antigo que o backup: os backups gerados pelo mariadb-dump do MariaDB 10.5.25, 10.6.18, "
          u"10.11.8, 11.0.6, 11.1.5, 11.2.4, 11.4.2 ou mais novo começam por uma linha que só o programa "
          u"mariadb dessas versões (ou mais novo) aceita. Coloque ao lado do sistema o programa mariadb que "
          u"acompanha o servidor de banco de dados e restaure de novo. Detalhe: "_s
        + text;
}
} // namespace

void restoreDatabase(const ConnectionParams& params, const QString& file, const RestoreProgress& progress,
    const QString& programFolder, const QString& optionFolder, const QString& password)
{
    // An archive is read once, here: its end is checked as it goes in.
    const bool archive = isBackupArchive(file);
    if (!archive && !isCompleteDump(file))
        throw DumpError(u"O arquivo de backup está incompleto"_s);
    const QString program = clientProgram(programFolder);
    if (program.isEmpty())
        throw DumpError(u"Programa mariadb (mysql) não encontrado."_s);
    const std::unique_ptr<QIODevice> input = openBackup(file, password);
    // total is the opened device's size and goes to progress as the second value.
    const qint64 total = input->size();
    QProcess process;
    {
        const ClientOptionFile options(params, optionFolder);
        process.start(program,
            { options.argument(), u"--default-character-set=utf8mb4"_s, u"--batch"_s, params.database });
        // A client that cannot start is reported before any progress call or data is sent.
        if (!process.waitForStarted(-1))
            throw DumpError(toolMessage(process, params, program));
        qint64 done = 0;
        if (progress)
            progress(0, total);
        // One 1 MiB (1 << 20 bytes) buffer is reused for every read.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        QByteArray tail;
        // The loop also ends when the client exits early, for example on an SQL error, leaving the
        // rest unread; the exit status then decides the message.
        while (process.state() == QProcess::Running && !input->atEnd()) {
            const qint64 n = input->read(chunk.data(), chunk.size());
            if (n < 0) {
                process.kill();
                process.waitForFinished(-1);
                throw DumpError(
                    u"O arquivo de backup não pôde ser lido até o fim: "_s + input->errorString());
            }
            process.write(chunk.constData(), n);
            tail = keepTail(tail, chunk.constData(), n);
            // Waits until each chunk has reached the client, so at most one chunk is held at a
            // time; a false return (client gone) ends the wait.
            while (process.bytesToWrite() > 0 && process.waitForBytesWritten(-1)) { }
            done += n;
            if (progress)
                progress(done, total);
        }
        // Closing the write channel gives the client end of input, so it can finish and exit.
        process.closeWriteChannel();
        process.waitForFinished(-1);
        // The truncation check applies only when the client ended well; a failed client is
        // reported below with its own message.
        if (endedWell(process) && archive && (!input->atEnd() || !endsWithCompletionLine(tail)))
            throw DumpError(u"O arquivo de backup está incompleto"_s);
    }
    // The client's error is cut to its ERROR line and, for the older-client case, explained in
    // words.
    if (!endedWell(process))
        throw DumpError(explainedClientError(toolMessage(process, params, program), program));
}

} // namespace zova
