#pragma once

#include <QString>

#include <exception>

namespace ondula::output {

// The operating system's reason for a failed call (an errno value) in the
// user's words; a value without words of its own is named by its number.
// The system's own text is English, or whatever its locale says.
QString systemReason(int errorNumber);

// The user's words for an exception caught where a failure becomes a
// message: out of memory, and a system call's failure (a thread that cannot
// be started) by its reason rather than the library's English text; any
// other exception by its own text.
QString exceptionReason(const std::exception& failure);

} // namespace ondula::output
