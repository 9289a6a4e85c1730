#pragma once

#include <QString>

#include <exception>

namespace ondula::platform {

// The words the user reads for a failure caught where it must go no
// further: at a paint, a shortcut's handler, the event loop. An exception's
// own text where it has one; out of memory and anything else in Japanese.
QString failureMessage(std::exception_ptr failure);

} // namespace ondula::platform
