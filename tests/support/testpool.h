#pragma once

#include "bandpool.h"

// The threads every test program renders with, as the window owns its own.
inline BandPool& testPool()
{
    static BandPool pool;
    return pool;
}
