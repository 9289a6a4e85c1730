#pragma once

#include <QByteArray>

// PNG's framing: a file is the signature, then chunks of length, type, data
// and a CRC over type and data.
inline const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// One whole chunk; `type` is four letters.
QByteArray pngChunk(const char* type, const QByteArray& data);

// The CRC that closes a chunk of this type and data.
quint32 pngChunkCrc(const QByteArray& typeAndData);

// The keyword of the text chunk that carries the scene.
inline constexpr char kSceneKeyword[] = "ondula-scene";

// An uncompressed iTXt chunk holding `text` (UTF-8) under kSceneKeyword.
QByteArray sceneTextChunk(const QByteArray& text);
