#pragma once

#include "fileformat.h"

#include <QSize>
#include <QString>

#include <optional>

struct statvfs;

namespace ondula::cli {

// The bytes a file of `pixels` takes in `format` where the format stores its
// pixels uncompressed, so that its size is known before drawing; nullopt
// for the formats that compress.
std::optional<qint64> uncompressedFileBytes(output::FileFormat format, QSize pixels);

// What an unprivileged writer may still put on the filesystem `status`
// describes.
qint64 availableBytes(const struct statvfs& status);

// The free bytes of the filesystem that holds `folder`; nullopt when the
// system does not say.
std::optional<qint64> freeBytesIn(const QString& folder);

// Why `needed` bytes do not fit in `available`, both sizes in the user's
// words; empty when they fit.
QString spaceShortfall(qint64 needed, qint64 available);

} // namespace ondula::cli
