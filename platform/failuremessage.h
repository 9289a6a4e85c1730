#pragma once

#include <QString>

#include <exception>

namespace ondula::platform {

// The words the user reads for a failure caught where it must go no
// further: at a paint, a shortcut's handler, the event loop; as
// exceptionReason words it.
QString failureMessage(std::exception_ptr failure);

} // namespace ondula::platform
