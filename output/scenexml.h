#pragma once

#include <QByteArray>

#include <optional>

namespace ondula::output {

// The scene as an XML element of its own namespace, for the files that
// carry XML: an SVG's <metadata> and a PDF's XMP packet.
QByteArray sceneElement(const QByteArray& scene);

// The text of the first scene element in the XML `document`, or
// std::nullopt when there is none or the XML is broken before it.
std::optional<QByteArray> sceneInXml(const QByteArray& document);

// The scene element (none for an empty scene) in an XMP packet, for the
// files whose metadata is XMP: a PDF's document metadata and a WebP's XMP
// chunk; with `pixelsPerInch`, the picture's resolution too, in the TIFF
// schema's words, for a format that has no field of its own for it.
QByteArray xmpPacket(const QByteArray& scene, std::optional<double> pixelsPerInch = std::nullopt);

} // namespace ondula::output
