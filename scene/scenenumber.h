#pragma once

namespace ondula::scene {

// A float as JSON holds it: the double nearest to the float's shortest
// decimal, so that files show 0.1 rather than 0.10000000149011612. Where
// that double would round to another float (a decimal lying almost on the
// midpoint between two floats), the float's own value, which always reads
// back exactly.
double jsonNumberOf(float value);

} // namespace ondula::scene
