// A bare host of Vendra.so: a program that loads the library without opening the desktop itself
// (it links nothing of ours), optionally asks 网页是否打开完毕, optionally unloads the library,
// and returns from main, so that the library's unload and the process's exit run as they would
// in a caller.
//
//   vendra_host LIBRARY call|none exit|unload
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vendra_host LIBRARY call|none exit|unload\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    if (std::strcmp(argv[2], "call") == 0) {
        // 网页是否打开完毕 as code page 936 bytes.
        using PageOpen = std::int32_t (*)(const char*);
        auto pageOpen = reinterpret_cast<PageOpen>(
            dlsym(library, "\xCD\xF8\xD2\xB3\xCA\xC7\xB7\xF1\xB4\xF2\xBF\xAA\xCD\xEA\xB1\xCF"));
        if (!pageOpen) return 4;
        std::printf("%d\n", static_cast<int>(pageOpen("about:blank")));
    }
    if (std::strcmp(argv[3], "unload") == 0 && dlclose(library) != 0) return 5;
    return 0;
}
