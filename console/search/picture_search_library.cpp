/*
 * Binds a row of picture-address functions from a shared library at run time and returns their
 * texts as owned strings. load() fills the handle and the table, pictureAddress() calls one entry,
 * and missingText() reads the same two, so its answer means something only after load() was tried.
 * The table points into the library, which therefore stays open until the destructor.
 */
#include "console/search/picture_search_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/text936.h"
#include "common/work_folder.h"

namespace console {
namespace {

// 取图片地址 in code page 936.
constexpr const char* kAddressExportStem = "\xC8\xA1\xCD\xBC\xC6\xAC\xB5\xD8\xD6\xB7";

}  // namespace

PictureSearchLibrary::PictureSearchLibrary(std::string path)
    : path_(path.empty() ? (common::runningProgramFolder() / "Vendra.so").string() : std::move(path)) {}

PictureSearchLibrary::~PictureSearchLibrary() {
    if (handle_) ::dlclose(handle_);
}

std::string PictureSearchLibrary::exportName(int n) { return kAddressExportStem + std::to_string(n); }

bool PictureSearchLibrary::load() {
    if (!handle_) {
        handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) return false;
        // The table is indexed by n itself, so entries 0 and 1 stay null.
        for (int n = kFirst; n <= kLast; ++n)
            exports_[n] = reinterpret_cast<AddressExport>(::dlsym(handle_, exportName(n).c_str()));
    }
    // A library that opened without some export keeps its handle and is not searched again: later
    // calls return false from the same table.
    for (int n = kFirst; n <= kLast; ++n)
        if (!exports_[n]) return false;
    return true;
}

std::string PictureSearchLibrary::pictureAddress(int n, std::uint32_t window) {
    if (n < kFirst || n > kLast || !handle_ || !exports_[n]) return {};
    const char* text = exports_[n](window);
    return text ? std::string(text) : std::string();
}

std::string PictureSearchLibrary::missingText() const {
    const std::string file = std::filesystem::path(path_).filename().string();
    if (!handle_) return "错误：找不到图片搜索库" + file + "！~";
    std::string names;
    for (int n = kFirst; n <= kLast; ++n)
        if (!exports_[n]) names += (names.empty() ? "" : "、") + common::cp936ToUtf8(exportName(n));
    if (names.empty()) return {};
    return "错误：" + file + "缺少" + names + "！~";
}

}  // namespace console
