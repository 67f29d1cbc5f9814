#pragma once
// The test's side of the fake picture-search library: its path and its control exports.
#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace consoletest {

inline std::string fakeLibraryPath(bool withoutFive = false) {
    return std::string(ZORVEX_BIN_DIR) + (withoutFive ? "/fake_vendra_partial.so" : "/fake_vendra.so");
}

// The same loaded copy the console binds (dlopen gives the loaded library again).
struct FakeVendra {
    explicit FakeVendra(bool withoutFive = false) : handle(::dlopen(fakeLibraryPath(withoutFive).c_str(), RTLD_NOW)) {
        if (!handle) return;
        set = reinterpret_cast<void (*)(int, const char*)>(::dlsym(handle, "fakeVendraSetAddress"));
        lastWindow = reinterpret_cast<std::uint32_t (*)()>(::dlsym(handle, "fakeVendraLastWindow"));
        calls = reinterpret_cast<int (*)()>(::dlsym(handle, "fakeVendraCalls"));
    }
    ~FakeVendra() {
        if (handle) ::dlclose(handle);
    }
    FakeVendra(const FakeVendra&) = delete;
    FakeVendra& operator=(const FakeVendra&) = delete;

    void* handle = nullptr;
    void (*set)(int n, const char* address) = nullptr;
    std::uint32_t (*lastWindow)() = nullptr;
    int (*calls)() = nullptr;
};

}  // namespace consoletest
