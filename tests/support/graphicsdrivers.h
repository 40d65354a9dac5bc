#pragma once

#include <dlfcn.h>
#include <initializer_list>

namespace zktest {

// Mesa's drivers are unloaded at exit before LeakSanitizer reports what they keep for the whole
// process; once unloaded they cannot be named in the suppressions. Tests that render through real
// OpenGL under Xvfb keep them mapped.
inline void keepGraphicsDriversLoaded()
{
    static const bool done = [] {
        for (const char *library :
             { "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
            dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        return true;
    }();
    (void)done;
}

} // namespace zktest
