#pragma once

#include <QString>

namespace ondula::cli {

// A span of time as h:mm:ss, whole seconds rounded up, so that a job of
// many hours reads as hours: the time left, as both programs' progress
// shows it.
QString clockTime(double seconds);

} // namespace ondula::cli
