/*
 * Rethrows the captured failure to learn its type. Standard exceptions are worded by
 * exceptionReason; anything else gets one fixed text.
 */
#include "failuremessage.h"

#include "systemreason.h"

namespace ondula::platform {

QString failureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return output::exceptionReason(e);
    } catch (...) {
        return QStringLiteral("不明なエラーが発生しました");
    }
}

} // namespace ondula::platform
