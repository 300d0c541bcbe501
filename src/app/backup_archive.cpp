/*
 * Writes and reads the office's backups. A backup is a database dump streamed from the dump tool
 * straight into a ZIP archive with one entry, deflated and, when a password is set, encrypted with
 * AES-256. dumpDatabaseToArchive starts the tool and feeds its output through DumpSource into
 * writeArchive. It then reads the written .parcial file back with isCompleteBackup before renaming
 * it over the target. openBackup gives a plain QFile for a file that is not a ZIP archive, or a
 * ZipEntryDevice that owns the archive and entry handles. backupReadFailed and isCompleteBackup
 * inspect such devices. Errors met while opening pass through failToOpen, which turns libzip's
 * password codes into BackupPasswordError.
 */
#include "app/backup_archive.h"

#include "core/path_ini.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// What stops an archive from being opened, in the operator's words.
[[noreturn]] void failToOpen(const QString& path, int code, const QString& detail)
{
    if (code == ZIP_ER_NOPASSWD)
        throw BackupPasswordError(u"O backup é protegido por senha, e o Path.ini desta estação não tem a "
                                  u"senha dos backups (chave Senha da seção [Backup])"_s);
    if (code == ZIP_ER_WRONGPASSWD)
        throw BackupPasswordError(u"A senha dos backups desta estação (chave Senha da seção [Backup] do "
                                  u"Path.ini) não é a senha com que este backup foi feito"_s);
    if (code == ZIP_ER_ENCRNOTSUPP)
        throw DumpError(u"Esta instalação do sistema não sabe abrir backups criptografados com AES-256"_s);
    throw DumpError(u"O arquivo de backup "_s + native(path) + u" não pôde ser aberto: "_s + detail);
}

// One entry of an archive read as a stream. libzip checks the entry's checksum (or, for AES, its
// authentication code) when the end is read: until zip_fread has said so, the device is not at
// its end.
class ZipEntryDevice : public QIODevice {
public:
    // The device takes ownership of both handles and is already open for reading when the
    // constructor returns.
    ZipEntryDevice(zip_t* archive, zip_file_t* file, qint64 size)
        : m_archive(archive)
        , m_file(file)
        , m_size(size)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override
    {
        // The entry is closed before the archive it belongs to is discarded. The archive was
        // opened read-only, so discarding it writes nothing.
        zip_fclose(m_file);
        zip_discard(m_archive);
    }

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_size; }
    qint64 bytesAvailable() const override
    {
        // Until zip_fread has returned 0, at least one byte is reported. Example: with m_size 1000
        // and m_read 1000 but m_end still false, this reports the buffered bytes plus 1. atEnd()
        // stays false, so the next read reaches readData, where the checksum or authentication
        // code is checked.
        return QIODevice::bytesAvailable() + (m_end ? 0 : std::max<qint64>(1, m_size - m_read));
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // QIODevice asks for nothing when its buffer ran empty: that is no end.
        if (m_end || maxSize == 0)
            return 0;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
        // A negative count is libzip's error, such as a bad checksum found at the end. The device
        // stays failed, and later reads return 0.
        if (n < 0) {
            setErrorString(QString::fromUtf8(zip_file_strerror(m_file)));
            m_end = true;
            m_failed = true;
            return -1;
        }
        if (n == 0)
            m_end = true;
        m_read += n;
        return n;
    }
    // The device is read-only, so every write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

public:
    bool failed() const { return m_failed; }

private:
    zip_t* m_archive;
    zip_file_t* m_file;
    qint64 m_size;
    qint64 m_read = 0;
    bool m_end = false;
    bool m_failed = false;
};

// The dump tool's output as a libzip source: read while the archive is being written.
struct DumpSource {
    QProcess* process = nullptr;
    QByteArray tail;
    zip_error_t error {};
    bool failed = false; // the tool did not end well or its output lacks the completion line

    // Blocks until the tool has output or has stopped, then hands libzip at most 1 MiB (1 << 20
    // bytes) per call. keepTail keeps the end of the stream for the completion check. When no
    // output is left, the tool's exit and that tail decide between a clean end (0) and a read
    // error (-1), which makes zip_close fail.
    zip_int64_t read(char* data, zip_uint64_t length)
    {
        // waitForReadyRead without a timeout returns false only when the tool stopped or failed,
        // so the loop cannot spin.
        while (process->bytesAvailable() == 0 && process->state() != QProcess::NotRunning) {
            if (!process->waitForReadyRead(-1))
                break;
        }
        const qint64 n = process->read(data, qint64(std::min<zip_uint64_t>(length, 1 << 20)));
        if (n > 0) {
            tail = keepTail(tail, data, n);
            return n;
        }
        process->waitForFinished(-1);
        if (!endedWell(*process) || !endsWithCompletionLine(tail)) {
            failed = true;
            zip_error_set(&error, ZIP_ER_READ, 0);
            return -1;
        }
        return 0;
    }

    static zip_int64_t callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* self = static_cast<DumpSource*>(user);
        switch (command) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_READ:
            return self->read(static_cast<char*>(data), length);
        case ZIP_SOURCE_STAT: {
            // The size is known only at the end: libzip then writes the entry as ZIP64.
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->mtime = QDateTime::currentSecsSinceEpoch();
            st->valid |= ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            // Hands libzip the error that read() recorded, so zip_close can report it.
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Writes the archive; raises DumpError (the dump tool's own message when it was the one failing).
void writeArchive(const QString& path, const QString& entryName, const QString& password, DumpSource& dump,
    const std::function<QString()>& toolFailure)
{
    int code = 0;
    // ZIP_TRUNCATE overwrites any archive already at the path.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString detail = zipErrorText(&error);
        zip_error_fini(&error);
        throw DumpError(u"Não foi possível criar "_s + native(path) + u": "_s + detail);
    }
    // When the tool was the one that failed, its message replaces libzip's generic read error.
    // zip_discard frees the archive without writing it.
    const auto fail = [&](const QString& why) {
        const QString text = dump.failed ? toolFailure() : why;
        zip_discard(archive);
        throw DumpError(text);
    };
    zip_source_t* source = zip_source_function(archive, &DumpSource::callback, &dump);
    if (!source)
        fail(QString::fromUtf8(zip_strerror(archive)));
    const zip_int64_t index = zip_file_add(archive, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive did not take the source when adding the entry failed, so the source is freed
        // here.
        zip_source_free(source);
        fail(QString::fromUtf8(zip_strerror(archive)));
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
        fail(QString::fromUtf8(zip_strerror(archive)));
    // Encryption is applied only with a non-empty password; an empty one gives an archive that is
    // compressed but not encrypted.
    if (!password.isEmpty()
        && zip_file_set_encryption(
               archive, zip_uint64_t(index), ZIP_EM_AES_256, password.toUtf8().constData())
            != 0)
        fail(QString::fromUtf8(zip_strerror(archive)));
    // zip_close is where the entry is compressed and written: it pulls the whole dump through
    // DumpSource::read, so a tool failure shows up here.
    if (zip_close(archive) != 0)
        fail(u"Não foi possível gravar "_s + native(path) + u": "_s
            + QString::fromUtf8(zip_strerror(archive)));
}

} // namespace

QString backupPassword(const PathIni& ini)
{
    return ini.value(u"Backup"_s, u"Senha"_s);
}

bool isBackupArchive(const QString& path)
{
    QFile file(path);
    // A file shorter than four bytes, or one that cannot be opened, counts as no archive.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

std::unique_ptr<QIODevice> openBackup(const QString& path, const QString& password)
{
    // A file that is not an archive is read as a plain dump, and the password is not used.
    if (!isBackupArchive(path)) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            throw DumpError(u"Não foi possível ler "_s + native(path) + u"."_s);
        return file;
    }
    int code = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString detail = zipErrorText(&error);
        zip_error_fini(&error);
        failToOpen(path, code, detail);
    }
    zip_stat_t st;
    // A backup has exactly one entry, and its size must be known so that size() can report it.
    if (zip_get_num_entries(archive, 0) != 1 || zip_stat_index(archive, 0, 0, &st) != 0
        || !(st.valid & ZIP_STAT_SIZE)) {
        zip_discard(archive);
        throw DumpError(u"O arquivo "_s + native(path) + u" não é um backup do sistema"_s);
    }
    const QByteArray secret = password.toUtf8();
    zip_file_t* file
        = zip_fopen_index_encrypted(archive, 0, 0, secret.isEmpty() ? nullptr : secret.constData());
    if (!file) {
        zip_error_t* error = zip_get_error(archive);
        // The code and text are read before zip_discard frees the archive and the error it holds.
        const int failure = zip_error_code_zip(error);
        const QString detail = zipErrorText(error);
        zip_discard(archive);
        failToOpen(path, failure, detail);
    }
    return std::make_unique<ZipEntryDevice>(archive, file, qint64(st.size));
}

bool backupReadFailed(const QIODevice& device)
{
    // Archive entries report their own failure flag, and files report their file error; any other
    // device counts as not failed.
    const auto* entry = dynamic_cast<const ZipEntryDevice*>(&device);
    if (entry)
        return entry->failed();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError;
}

bool isCompleteBackup(const QString& path, const QString& password)
{
    if (!isBackupArchive(path))
        return isCompleteDump(path);
    std::unique_ptr<QIODevice> dump;
    try {
        dump = openBackup(path, password);
    } catch (const BackupPasswordError&) {
        // A password problem is passed on so the operator learns why; any other opening failure
        // just means the backup is not complete.
        throw;
    } catch (const DumpError&) {
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    QByteArray tail;
    qint64 n = 0;
    while ((n = dump->read(buffer.data(), buffer.size())) > 0)
        tail = keepTail(tail, buffer.constData(), n);
    // All four checks are needed. n < 0 is a read error, and atEnd() holds only once zip_fread has
    // returned 0, which is when the checksum has been checked.
    return n >= 0 && !backupReadFailed(*dump) && dump->atEnd() && endsWithCompletionLine(tail);
}

void dumpDatabaseToArchive(const ConnectionParams& params, const QString& file, const QString& entryName,
    const QString& password, const QString& programFolder, const QString& optionFolder)
{
    // AES support is checked before the tool is started, so nothing is dumped that could not be
    // encrypted.
    if (!password.isEmpty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        throw DumpError(u"Esta instalação do sistema não sabe criptografar backups com AES-256"_s);
    const QString program = dumpProgram(programFolder);
    if (program.isEmpty())
        throw DumpError(u"Programa mariadb-dump (mysqldump) não encontrado."_s);
    const QString partial = file + u".parcial"_s;
    // Any partial file left from an earlier run is removed first.
    QFile::remove(partial);
    QProcess process;
    DumpSource dump;
    dump.process = &process;
    zip_error_init(&dump.error);
    // Runs on every exit, thrown ones included. It kills the tool if it is still running, as when
    // writeArchive fails before reading it all.
    const struct Cleanup {
        DumpSource& d;
        QProcess& p;
        ~Cleanup()
        {
            zip_error_fini(&d.error);
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(-1);
            }
        }
    } cleanup { dump, process };
    {
        const ClientOptionFile options(params, optionFolder);
        process.start(program, QStringList { options.argument() } + dumpArguments(params.database, {}));
        if (!process.waitForStarted(-1))
            throw DumpError(toolMessage(process, params, program));
        // If the tool ended well, its output lacked the completion line; otherwise the tool's own
        // message is used.
        writeArchive(partial, entryName, password, dump, [&] {
            return endedWell(process) ? u"A saída do "_s + QFileInfo(program).fileName()
                    + u" terminou sem a linha de conclusão do backup"_s
                                      : toolMessage(process, params, program);
        });
    }
    // Opened again as a restore would: the whole dump is there, and the password opens it.
    bool complete = false;
    try {
        // Any DumpError here, BackupPasswordError included, counts as unreadable.
        complete = isCompleteBackup(partial, password);
    } catch (const DumpError&) {
    }
    if (!complete) {
        QFile::remove(partial);
        throw DumpError(u"O backup gravado em "_s + native(partial) + u" não pôde ser lido de volta"_s);
    }
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw DumpError(u"Não foi possível gravar "_s + native(file) + u"."_s);
    }
}

} // namespace zova
