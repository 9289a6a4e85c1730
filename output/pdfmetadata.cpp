#include "pdfmetadata.h"

#include <QByteArrayView>

#include <optional>

namespace ondula::output {

namespace {

// The decimal number that begins `text`, skipping white space first.
std::optional<qint64> numberAt(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    qsizetype end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 18)
        ++end;
    if (end == at)
        return std::nullopt;
    return text.sliced(at, end - at).toLongLong();
}

// `dictionary` without its entry `key` (a key holding a number), if any.
QByteArray withoutEntry(QByteArray dictionary, QByteArrayView key)
{
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return dictionary;
    qsizetype end = at + key.size();
    while (end < dictionary.size() && (dictionary[end] == ' ' || (dictionary[end] >= '0' && dictionary[end] <= '9')))
        ++end;
    return dictionary.remove(at, end - at);
}

// An entry of a cross-reference table: ten digits of offset, five of
// generation and its kind, twenty bytes with the line end.
QByteArray xrefEntry(qint64 offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; }

struct Tail {
    qint64 xref;         // where the last cross-reference table begins
    QByteArray trailer;  // its trailer dictionary's inside, between << and >>
    qint64 size;         // the trailer's /Size: the next free object number
    qint64 root;         // the catalog's object number
    qint64 catalogAt;    // where the catalog object begins
};

// The last cross-reference table and trailer, and the catalog it names.
std::optional<Tail> tailOf(QByteArrayView pdf)
{
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const std::optional<qint64> xref = startxref < 0 ? std::nullopt : numberAt(pdf, startxref + 9);
    if (!xref || *xref >= startxref || !pdf.sliced(*xref).startsWith("xref"))
        return std::nullopt;
    const qsizetype open = pdf.indexOf("trailer", *xref);
    const qsizetype begin = open < 0 ? -1 : pdf.indexOf("<<", open);
    const qsizetype end = begin < 0 ? -1 : pdf.lastIndexOf(">>", startxref);
    if (end <= begin)
        return std::nullopt;
    const QByteArray trailer = pdf.sliced(begin + 2, end - begin - 2).toByteArray();
    const qsizetype sizeKey = trailer.indexOf("/Size"), rootKey = trailer.indexOf("/Root");
    const std::optional<qint64> size = sizeKey < 0 ? std::nullopt : numberAt(trailer, sizeKey + 5);
    const std::optional<qint64> root = rootKey < 0 ? std::nullopt : numberAt(trailer, rootKey + 5);
    if (!size || !root || *root <= 0 || *root >= *size)
        return std::nullopt;
    // The table's first subsection starts at object 0 and holds the catalog.
    const qsizetype subsection = pdf.indexOf('\n', *xref) + 1;
    const qsizetype entries = subsection > 0 ? pdf.indexOf('\n', subsection) + 1 : 0;
    const std::optional<qint64> first = entries > 0 ? numberAt(pdf, subsection) : std::nullopt;
    const std::optional<qint64> count = first ? numberAt(pdf, pdf.indexOf(' ', subsection)) : std::nullopt;
    if (first != 0 || !count || *count <= *root)
        return std::nullopt;
    const std::optional<qint64> catalogAt = numberAt(pdf, entries + 20 * *root);
    if (!catalogAt || *catalogAt >= *xref)
        return std::nullopt;
    return Tail{*xref, trailer, *size, *root, *catalogAt};
}

} // namespace

bool appendPdfMetadata(QByteArray& pdf, const QByteArray& xmp)
{
    const std::optional<Tail> tail = tailOf(pdf);
    if (!tail)
        return false;
    const QByteArray root = QByteArray::number(tail->root) + " 0 obj";
    const QByteArrayView catalogObject = QByteArrayView(pdf).sliced(tail->catalogAt);
    const qsizetype endobj = catalogObject.indexOf("endobj");
    const qsizetype dictionaryEnd = endobj < 0 ? -1 : catalogObject.first(endobj).lastIndexOf(">>");
    if (!catalogObject.startsWith(root) || dictionaryEnd < 0 || catalogObject.first(endobj).contains("/Metadata"))
        return false;
    const qint64 metadata = tail->size;
    const QByteArray catalog = catalogObject.first(dictionaryEnd).toByteArray() + "   /Metadata "
                               + QByteArray::number(metadata) + " 0 R\n>>\nendobj\n";

    QByteArray update = "\n";
    const qint64 catalogAt = pdf.size() + update.size();
    update += catalog;
    const qint64 metadataAt = pdf.size() + update.size();
    update += QByteArray::number(metadata) + " 0 obj\n<< /Type /Metadata\n   /Subtype /XML\n   /Length "
              + QByteArray::number(xmp.size()) + "\n>>\nstream\n" + xmp + "\nendstream\nendobj\n";
    const qint64 xrefAt = pdf.size() + update.size();
    // The catalog keeps its number; the metadata is the next one free.
    update += "xref\n" + QByteArray::number(tail->root) + " 1\n" + xrefEntry(catalogAt) + QByteArray::number(metadata)
              + " 1\n" + xrefEntry(metadataAt);
    const QByteArray others = withoutEntry(withoutEntry(tail->trailer, "/Size"), "/Prev");
    update += "trailer\n<< /Size " + QByteArray::number(metadata + 1) + others + "   /Prev " + QByteArray::number(tail->xref) + "\n>>\nstartxref\n"
              + QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

} // namespace ondula::output
