// Read before every file of the browser build. Its C library's <math.h> defines HUGE (an old
// Unix name) as a macro, which a plain C++ name of the game would otherwise meet.
#pragma once
#ifdef __cplusplus
#include <cmath>
#endif
#undef HUGE
