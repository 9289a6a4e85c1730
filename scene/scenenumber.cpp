/*
 * Picks the double that a float is written to JSON as.
 */
#include "scenenumber.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace ondula::scene {

double jsonNumberOf(float value)
{
    char text[32];
    // The last byte stays free for the terminating null.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    const double decimal = std::strtod(text, nullptr);
    return static_cast<float>(decimal) == value ? decimal : value;
}

} // namespace ondula::scene
