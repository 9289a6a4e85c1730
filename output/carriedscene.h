#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace ondula::output {

// The largest file read whole to find the scene it carries, by the window
// and the command line alike; a larger one is refused unread, before its
// bytes take the memory and the time.
inline constexpr qint64 kMaxSceneFileBytes = qint64(512) << 20;

// The scene text that a file written by writePicture carries, or
// std::nullopt when the bytes are no such file or carry none: PNG an
// uncompressed iTXt chunk with the keyword "ondula-scene", TIFF the first
// directory's ImageDescription, JPEG COM segments and a GIF comment
// extension marked kSceneCommentMark (scenecomment.h), SVG, PDF (its XMP
// packet) and WebP (its XMP chunk) an <ondula:scene> element; a GIF counts
// only when whole, up to its trailer, a WebP only as long as its header
// says. A scene file (.ondula) is the scene itself and is not read here.
// The text is returned as stored, unchecked: it is for the scene reader to
// judge. The bytes are outside input: any bytes at all are read without a
// crash and in time proportional to their length.
std::optional<QByteArray> readCarriedScene(const QByteArray& fileBytes);

} // namespace ondula::output
