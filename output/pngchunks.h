#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ondula::output {

// PNG's framing: a file is the signature, then chunks of length, type, data
// and a CRC over type and data.
inline const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The CRC that closes a chunk of this type (four letters) and data.
quint32 pngChunkCrc(QByteArrayView type, QByteArrayView data);

// The keyword of the text chunk that carries the scene.
inline constexpr char kSceneKeyword[] = "ondula-scene";

// The data of a pHYs chunk: pixels per metre across and down, unit metre.
QByteArray physicalSizeData(double pixelsPerInch);

// The data of an uncompressed iTXt chunk holding `text` (UTF-8) under
// kSceneKeyword.
QByteArray sceneTextData(const QByteArray& text);

} // namespace ondula::output
