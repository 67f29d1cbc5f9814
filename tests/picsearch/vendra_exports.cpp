/*
 * Loads Vendra.so at run time and looks up its exports as function pointers for the tests to call.
 */
#include "tests/picsearch/vendra_exports.h"

#include <dlfcn.h>

namespace vendratest {

bool Vendra::load(std::string& why) {
    handle = dlopen(ZORVEX_BIN_DIR "/Vendra.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = dlerror();
        return false;
    }
    for (int n = 1; n <= 10; ++n) {
        address[n] = reinterpret_cast<AddressExport>(dlsym(handle, (kAddressName + std::to_string(n)).c_str()));
        if (!address[n]) why = "no export for picture address " + std::to_string(n);
    }
    data = reinterpret_cast<DataExport>(dlsym(handle, kDataName.c_str()));
    pageOpen = reinterpret_cast<PageOpenExport>(dlsym(handle, kPageOpenName.c_str()));
    if (!data) why = "no picture data export";
    if (!pageOpen) why = "no page test export";
    // The text alone decides success, so the caller must pass it in empty. After a missing export
    // the library stays loaded until unload.
    return why.empty();
}

// Resets every pointer too, since they are invalid once the library is gone.
void Vendra::unload() {
    if (handle) dlclose(handle);
    *this = Vendra{};
}

}  // namespace vendratest
