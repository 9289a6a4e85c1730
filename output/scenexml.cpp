#include "scenexml.h"

#include <QString>
#include <QXmlStreamReader>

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
