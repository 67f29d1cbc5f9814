#pragma once
// Vendra.so bound at run time, as the console uses it: loaded by its file name from the
// console's own folder, and the nine address exports 取图片地址2 … 取图片地址10 looked up by
// their code page 936 names. No link-time dependency: a missing library or export only leaves
// its results empty.
#include <cstdint>
#include <string>
#include <vector>

namespace console {

class PictureSearchLibrary {
public:
    // path: the library file; an empty path means Vendra.so in the running program's folder.
    explicit PictureSearchLibrary(std::string path = {});
    ~PictureSearchLibrary();
    PictureSearchLibrary(const PictureSearchLibrary&) = delete;
    PictureSearchLibrary& operator=(const PictureSearchLibrary&) = delete;

    static constexpr int kFirst = 2;
    static constexpr int kLast = 10;

    // Loads the library and binds the exports unless that was done; a library that was
    // missing is looked for again on the next call. True when all nine exports are bound.
    bool load();

    // The text of 取图片地址n for the browser window, copied at once; empty for a null result,
    // a missing export or a missing library.
    std::string pictureAddress(int n, std::uint32_t window);

    // What is missing, as the console's message line says it; empty when nothing is.
    std::string missingText() const;

    // The export name of 取图片地址n in code page 936 bytes.
    static std::string exportName(int n);

private:
    using AddressExport = char* (*)(std::uint32_t window);

    std::string path_;
    void* handle_ = nullptr;
    AddressExport exports_[kLast + 1] = {};
};

}  // namespace console
