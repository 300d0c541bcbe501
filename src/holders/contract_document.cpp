#include "holders/contract_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <zip.h>

namespace zova {

namespace {

constexpr const char* kDocumentPart = "word/document.xml";

// The text pieces (w:t) of one paragraph, in reading order, without those of paragraphs nested
// in it (text boxes), which are paragraphs of their own.
std::vector<pugi::xml_node> paragraphTexts(pugi::xml_node paragraph)
{
    std::vector<pugi::xml_node> out;
    struct Walker : pugi::xml_tree_walker {
        pugi::xml_node root;
        std::vector<pugi::xml_node>* out;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element && std::strcmp(node.name(), "w:t") == 0) {
                pugi::xml_node p = node.parent();
                while (p && std::strcmp(p.name(), "w:p") != 0)
                    p = p.parent();
                if (p == root)
                    out->push_back(node);
            }
            return true;
        }
    } walker;
    walker.root = paragraph;
    walker.out = &out;
    paragraph.traverse(walker);
    return out;
}

QString textOf(pugi::xml_node t)
{
    return QString::fromUtf8(t.text().get());
}

// XML 1.0 has no place for most control characters; a value carrying one would make the
// document unreadable.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            out += c;
    }
    return out;
}

void setText(pugi::xml_node t, const QString& text)
{
    t.text().set(text.toUtf8().constData());
    // Blanks at either end would otherwise be dropped by the word processor.
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

// Puts `value` in text piece `t` between `before` and `after`; each "\n" becomes a line break
// inside the same run, so every line keeps the run's formatting.
void writeValue(pugi::xml_node t, const QString& before, const QString& value, const QString& after)
{
    const QStringList lines = value.split(u'\n');
    setText(t, before + lines.first() + (lines.size() == 1 ? after : QString()));
    pugi::xml_node last = t;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        pugi::xml_node br = t.parent().insert_child_after("w:br", last);
        pugi::xml_node next = t.parent().insert_child_after("w:t", br);
        setText(next, lines[i] + (i == lines.size() - 1 ? after : QString()));
        last = next;
    }
}

// Replaces every occurrence of `tag` in one paragraph; the search goes on after each value, so
// a value holding the tag's own text is left as it is.
void replaceInParagraph(pugi::xml_node paragraph, const QString& tag, const QString& value)
{
    qsizetype from = 0;
    for (;;) {
        const std::vector<pugi::xml_node> pieces = paragraphTexts(paragraph);
        QString joined;
        std::vector<qsizetype> starts;
        for (pugi::xml_node t : pieces) {
            starts.push_back(joined.size());
            joined += textOf(t);
        }
        const qsizetype at = joined.indexOf(tag, from);
        if (at < 0)
            return;
        const qsizetype end = at + tag.size();
        auto pieceOf = [&](qsizetype pos) {
            size_t i = 0;
            while (i + 1 < pieces.size() && starts[i + 1] <= pos)
                ++i;
            return i;
        };
        const size_t first = pieceOf(at);
        const size_t last = pieceOf(end - 1);
        const QString firstText = textOf(pieces[first]);
        const QString lastText = textOf(pieces[last]);
        const QString before = firstText.left(at - starts[first]);
        const QString after = lastText.mid(end - starts[last]);
        for (size_t i = first + 1; i < last; ++i)
            setText(pieces[i], QString());
        if (last != first)
            setText(pieces[last], after);
        writeValue(pieces[first], before, value, last == first ? after : QString());
        from = at + value.size() - value.count(u'\n'); // line breaks are no text pieces
    }
}

struct ZipCloser {
    zip_t* archive;
    ~ZipCloser()
    {
        if (archive)
            zip_discard(archive);
    }
};

QByteArray readEntry(zip_t* archive, const char* name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ContractError("template has no document part");
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        throw ContractError("document part cannot be opened");
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        throw ContractError("document part cannot be read");
    return data;
}

void writeArchive(const QString& path, const ContractFill& fill)
{
    int error = 0;
    // libzip takes UTF-8 names on every system (on Windows it opens them through the wide API, so
    // the ANSI code page's bytes would miss accented folders such as C:\Usuários).
    ZipCloser zip { zip_open(path.toUtf8().constData(), 0, &error) };
    if (!zip.archive)
        throw ContractError("template is not a .docx archive");
    const QByteArray xml = fillDocumentXml(readEntry(zip.archive, kDocumentPart), fill);
    // libzip reads the buffer when the archive is closed and frees it afterwards.
    void* copy = std::malloc(static_cast<size_t>(xml.size()));
    if (!copy)
        throw ContractError("out of memory");
    std::memcpy(copy, xml.constData(), static_cast<size_t>(xml.size()));
    zip_source_t* source = zip_source_buffer(zip.archive, copy, static_cast<zip_uint64_t>(xml.size()), 1);
    if (!source) {
        std::free(copy);
        throw ContractError("document part cannot be replaced");
    }
    const zip_int64_t index = zip_name_locate(zip.archive, kDocumentPart, 0);
    if (index < 0 || zip_file_replace(zip.archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        zip_source_free(source);
        throw ContractError("document part cannot be replaced");
    }
    if (zip_close(zip.archive) != 0)
        throw ContractError(zip_strerror(zip.archive));
    zip.archive = nullptr;
}

} // namespace

QByteArray fillDocumentXml(const QByteArray& xml, const ContractFill& fill)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.constData(), static_cast<size_t>(xml.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw ContractError(std::string("document part is not valid XML: ") + parsed.description());
    const pugi::xpath_node_set paragraphs = doc.select_nodes("//w:p");
    for (const ContractTag& t : fill) {
        const QString value = xmlSafe(t.value);
        for (const pugi::xpath_node& p : paragraphs)
            replaceInParagraph(p.node(), t.tag, value);
    }
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override
        {
            out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        }
    } writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

void fillContractTemplate(const QString& templatePath, const QString& outputPath, const ContractFill& fill)
{
    const QFileInfo target(outputPath);
    if (!QDir().mkpath(target.absolutePath()))
        throw ContractError("folder cannot be created");
    // Hidden beside the contract, so the rename stays on one file system.
    const QString part = target.absolutePath() + u"/." + target.fileName() + u".parcial";
    QFile::remove(part);
    if (!QFile::copy(templatePath, part))
        throw ContractError("template cannot be copied");
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner);
    try {
        writeArchive(part, fill);
        std::error_code ec;
        // Replaces an earlier contract of the same name in one step.
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
            std::filesystem::path(outputPath.toStdU16String()), ec);
        if (ec)
            throw ContractError("contract cannot be saved: " + ec.message());
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

} // namespace zova
