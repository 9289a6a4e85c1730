/*
 * Formats a span of seconds as an h:mm:ss clock.
 */
#include "clocktime.h"

#include <algorithm>
#include <cmath>

namespace ondula::cli {

QString clockTime(double seconds)
{
    // Negative spans become 0 and fractions round up, so 59.2 gives 60 and prints 0:01:00.
    const auto s = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ondula::cli
