#include "scenexml.h"

#include <QString>
#include <QXmlStreamReader>

namespace ondula::output {

namespace {

constexpr char kNamespace[] = "urn:x-ondula:scene";

} // namespace

QByteArray sceneElement(const QByteArray& scene)
{
    return QByteArray("<ondula:scene xmlns:ondula=\"") + kNamespace + "\">"
           + QString::fromUtf8(scene).toHtmlEscaped().toUtf8() + "</ondula:scene>";
}

std::optional<QByteArray> sceneInXml(const QByteArray& document)
{
    // The reader stops at the end, or at the first fault.
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"scene" && xml.namespaceUri() == QLatin1String(kNamespace)) {
            const QString text = xml.readElementText();
            return xml.hasError() ? std::nullopt : std::optional(text.toUtf8());
        }
    }
    return std::nullopt;
}

QByteArray xmpPacket(const QByteArray& scene)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\">"
           + sceneElement(scene) + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"r\"?>";
}

} // namespace ondula::output
