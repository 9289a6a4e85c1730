/*
 * Wraps a scene's text in an XML element of its own namespace, finds that element again in an XML
 * document, and builds an XMP packet that carries it. sceneElement escapes the scene into
 * character data, so sceneInXml, which matches by namespace URI and local name, gets the same text
 * back. xmpPacket puts sceneElement's output into its one rdf:Description, after the TIFF
 * resolution properties when a resolution is given.
 */
#include "scenexml.h"

#include <QString>
#include <QXmlStreamReader>

#include <cmath>

namespace ondula::output {

namespace {

constexpr char kNamespace[] = "urn:x-ondula:scene";
// Ten-thousandths of a dot per inch: finer than any printer places a dot.
constexpr long long kRationalDenominator = 10000;

} // namespace

QByteArray sceneElement(const QByteArray& scene)
{
    // Escaping turns <, >, & and quotes into entities, so any scene text stays character data, and
    // the reader's readElementText undoes it.
    return QByteArray("<ondula:scene xmlns:ondula=\"") + kNamespace + "\">"
           + QString::fromUtf8(scene).toHtmlEscaped().toUtf8() + "</ondula:scene>";
}

std::optional<QByteArray> sceneInXml(const QByteArray& document)
{
    // The reader stops at the end, or at the first fault.
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        // The match is on the namespace URI, so the element is found whatever prefix a document
        // binds to it.
        if (xml.isStartElement() && xml.name() == u"scene" && xml.namespaceUri() == QLatin1String(kNamespace)) {
            const QString text = xml.readElementText();
            // readElementText fails on a child element as well as on broken XML, and either gives
            // std::nullopt.
            return xml.hasError() ? std::nullopt : std::optional(text.toUtf8());
        }
    }
    return std::nullopt;
}

QByteArray xmpPacket(const QByteArray& scene, std::optional<double> pixelsPerInch)
{
    // The start tag is left open so that one branch can add the tiff namespace before closing it,
    // and the other closes it bare.
    QByteArray description = "<rdf:Description rdf:about=\"\"";
    // At 300 dpi, llround(300 × 10000) gives "3000000/10000"; at 96.5 dpi, "965000/10000".
    if (pixelsPerInch) {
        // XMP writes a rational as "numerator/denominator"; unit 2 is the inch.
        const QByteArray rational = QByteArray::number(std::llround(*pixelsPerInch * kRationalDenominator)) + '/'
                                    + QByteArray::number(kRationalDenominator);
        description += " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\">"
                       "<tiff:XResolution>" + rational + "</tiff:XResolution>"
                       "<tiff:YResolution>" + rational + "</tiff:YResolution>"
                       "<tiff:ResolutionUnit>2</tiff:ResolutionUnit>";
    } else {
        description += '>';
    }
    // An empty scene adds no element, so the packet then holds the resolution alone or an empty
    // description.
    if (!scene.isEmpty())
        description += sceneElement(scene);
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           + description + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>";
}

} // namespace ondula::output
