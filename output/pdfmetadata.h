#pragma once

#include <QByteArray>

namespace ondula::output {

// Gives a finished PDF document metadata (`xmp`, an XMP packet) by
// appending an incremental update: the packet as an uncompressed
// /Metadata stream, so that any reader finds it, a new version of the
// catalog pointing at it, and a cross-reference section and trailer that
// lead back to the file's own. The bytes before are left as they were.
// False, `pdf` unchanged, when the file does not end in a classic
// cross-reference table and trailer naming its catalog.
bool appendPdfMetadata(QByteArray& pdf, const QByteArray& xmp);

} // namespace ondula::output
