#pragma once
// Vendra.so as a caller binds it: dlopen, and the twelve exports looked up by their
// code page 936 name bytes.
#include <cstdint>
#include <string>

namespace vendratest {

using AddressExport = char* (*)(std::uint32_t window);
using DataExport = std::uint8_t* (*)(std::uint32_t window, const char* address);
using PageOpenExport = std::int32_t (*)(const char* text);

inline const std::string kAddressName = "\xC8\xA1\xCD\xBC\xC6\xAC\xB5\xD8\xD6\xB7";  // 取图片地址
inline const std::string kDataName = "\xC8\xA1\xCD\xBC\xC6\xAC\xCA\xFD\xBE\xDD";     // 取图片数据
inline const std::string kPageOpenName =
    "\xCD\xF8\xD2\xB3\xCA\xC7\xB7\xF1\xB4\xF2\xBF\xAA\xCD\xEA\xB1\xCF";  // 网页是否打开完毕

struct Vendra {
    void* handle = nullptr;
    AddressExport address[11] = {};  // [1] .. [10]
    DataExport data = nullptr;
    PageOpenExport pageOpen = nullptr;

    // Loads build/bin/Vendra.so and binds every export; false (with the reason) when any fails.
    bool load(std::string& why);
    void unload();
};

}  // namespace vendratest
