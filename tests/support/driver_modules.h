#pragma once

#include <dlfcn.h>
#include <link.h>

namespace test {

// The GL driver (Mesa's, or a vendor's) keeps caches in its own globals and is unloaded when the
// last window closes; LeakSanitizer, checking at exit, then counts those caches as leaks of an
// unknown module. Marking every library loaded so far as never-unload keeps them reachable. Our
// own allocations are unaffected: a leak of ours is still reported. Call with a context open.
inline void KeepLoadedLibrariesResident() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace test
