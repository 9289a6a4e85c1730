#pragma once

#include "bandpool.h"

// The threads every test program renders with, as the window owns its own.
inline ondula::render::BandPool& testPool()
{
    static ondula::render::BandPool pool;
    return pool;
}
