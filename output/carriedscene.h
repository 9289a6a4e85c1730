#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ondula::output {

// The largest file read whole to find the scene it carries, by the window
// and the command line alike; a larger one is refused unread, before its
// bytes take the memory and the time.
inline constexpr qint64 kMaxSceneFileBytes = qint64(512) << 20;

// What a file says of the scene it carries: the scene's text, none (a whole
// picture without one, or bytes of no picture format read here), or a
// damaged picture, cut short or with a part pointing past its end, that
// may have lost it.
enum class Carried { Scene, None, Damaged };

struct CarriedReading {
    Carried found = Carried::None;
    QByteArray text; // the scene text as stored, when found is Scene
    bool operator==(const CarriedReading&) const = default;
};

// The scene text that a file written by writePicture carries: PNG an
// uncompressed iTXt chunk with the keyword "ondula-scene", TIFF the first
// directory's ImageDescription, JPEG COM segments and a GIF comment
// extension marked kSceneCommentMark (scenecomment.h), SVG, PDF (its XMP
// packet) and WebP (its XMP chunk) an <ondula:scene> element, EPS its
// header's scene comment (dscscene.h); a GIF counts
// only when whole, up to its trailer, a WebP only as long as its header
// says. A PNG, TIFF or JPEG cut short after its scene still gives it. A
// picture is damaged when it ends before its end (PNG's IEND, JPEG's EOI,
// GIF's trailer, PDF's and EPS's %%EOF, WebP's RIFF length) or a length or offset
// points past its end; an SVG is read as XML and is never called damaged.
// A scene file (.ondula) is the scene itself and is not read here.
// The text is returned as stored, unchecked: it is for the scene reader to
// judge. The bytes are outside input: any bytes at all are read without a
// crash and in time proportional to their length.
CarriedReading readCarriedScene(const QByteArray& fileBytes);

} // namespace ondula::output
