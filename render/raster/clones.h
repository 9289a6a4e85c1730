#pragma once

// An engine's entry point, compiled once per x86-64 level and picked at run
// time by the processor it runs on, where the build asks for it (x86-64
// targets by default); elsewhere the same source as one plain function for
// the target's own instruction set. Either way the pixels are the same: no
// multiply is fused with an add on any of them.
#ifdef ONDULA_ENGINE_CLONES
#define ENGINE_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define ENGINE_CLONES
#endif
