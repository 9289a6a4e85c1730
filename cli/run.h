#pragma once

#include "job.h"

namespace ondula::cli {

// Draws and writes what the job asks for, with a progress bar on a
// terminal's stderr. True on success; false after a failure while writing,
// with the message (naming the file) in `error` and no partial file left.
// Each family alone in a file of its own is written one file after the
// other; a failure keeps the first file when the second fails.
bool runJob(const Job& job, QString& error);

} // namespace ondula::cli
