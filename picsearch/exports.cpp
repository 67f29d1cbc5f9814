// The library's twelve exports, bound by callers under their code page 936 names, with the
// result slots that own what they return, and the library's load and unload steps.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "picsearch/capture/page_capture.h"
#include "picsearch/page_reader.h"
#include "picsearch/page_open_check.h"
#include "platform/backend.h"

// 取图片地址, 取图片数据, 网页是否打开完毕 as code page 936 bytes.
#define VENDRA_ADDRESS "\xC8\xA1\xCD\xBC\xC6\xAC\xB5\xD8\xD6\xB7"
#define VENDRA_DATA "\xC8\xA1\xCD\xBC\xC6\xAC\xCA\xFD\xBE\xDD"
#define VENDRA_PAGE_OPEN "\xCD\xF8\xD2\xB3\xCA\xC7\xB7\xF1\xB4\xF2\xBF\xAA\xCD\xEA\xB1\xCF"
#define VENDRA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Everything the library keeps between calls: the page reader, its own clipboard owner window
// and the result slots. A slot's content lives until the next call of its export or the unload.
picsearch::PageReader* reader = nullptr;
picsearch::PageCapture* capture = nullptr;
char* textSlots[10] = {};
std::uint8_t* pictureBlock = nullptr;
bool backendOpenedHere = false;

__attribute__((constructor)) void attachLibrary() {
    // The caller's program has normally opened the desktop already; a bare loader gets X11.
    if (platform::activeBackend() == platform::BackendKind::Closed) {
        try {
            platform::openBackend(platform::BackendKind::X11);
            backendOpenedHere = true;
        } catch (...) {
            // Without a desktop every export answers null or 0.
        }
    }
    reader = new picsearch::PageReader;
    capture = new picsearch::PageCapture;
}

__attribute__((destructor)) void detachLibrary() {
    delete reader;
    reader = nullptr;
    delete capture;
    capture = nullptr;
    if (backendOpenedHere && platform::activeBackend() == platform::BackendKind::X11) platform::closeBackend();
    backendOpenedHere = false;
    for (char*& slot : textSlots) {
        delete[] slot;
        slot = nullptr;
    }
    delete[] pictureBlock;
    pictureBlock = nullptr;
}

char* pictureAddress(std::uint32_t window, int n) {
    std::optional<std::string> address;
    try {
        if (reader) address = reader->GetPictureAddress(window, n);
    } catch (...) {
        address.reset();
    }
    char*& slot = textSlots[n - 1];
    delete[] slot;
    slot = nullptr;
    if (!address) return nullptr;
    slot = new (std::nothrow) char[address->size() + 1];
    if (slot) std::memcpy(slot, address->c_str(), address->size() + 1);
    return slot;
}

void putInt32(std::uint8_t* at, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

VENDRA_EXPORT char* pictureAddress1(std::uint32_t window) __asm__(VENDRA_ADDRESS "1");
VENDRA_EXPORT char* pictureAddress2(std::uint32_t window) __asm__(VENDRA_ADDRESS "2");
VENDRA_EXPORT char* pictureAddress3(std::uint32_t window) __asm__(VENDRA_ADDRESS "3");
VENDRA_EXPORT char* pictureAddress4(std::uint32_t window) __asm__(VENDRA_ADDRESS "4");
VENDRA_EXPORT char* pictureAddress5(std::uint32_t window) __asm__(VENDRA_ADDRESS "5");
VENDRA_EXPORT char* pictureAddress6(std::uint32_t window) __asm__(VENDRA_ADDRESS "6");
VENDRA_EXPORT char* pictureAddress7(std::uint32_t window) __asm__(VENDRA_ADDRESS "7");
VENDRA_EXPORT char* pictureAddress8(std::uint32_t window) __asm__(VENDRA_ADDRESS "8");
VENDRA_EXPORT char* pictureAddress9(std::uint32_t window) __asm__(VENDRA_ADDRESS "9");
VENDRA_EXPORT char* pictureAddress10(std::uint32_t window) __asm__(VENDRA_ADDRESS "10");
VENDRA_EXPORT std::uint8_t* pictureData(std::uint32_t window, const char* address) __asm__(VENDRA_DATA);
VENDRA_EXPORT std::int32_t pageIsOpen(const char* text) __asm__(VENDRA_PAGE_OPEN);

char* pictureAddress1(std::uint32_t window) { return pictureAddress(window, 1); }
char* pictureAddress2(std::uint32_t window) { return pictureAddress(window, 2); }
char* pictureAddress3(std::uint32_t window) { return pictureAddress(window, 3); }
char* pictureAddress4(std::uint32_t window) { return pictureAddress(window, 4); }
char* pictureAddress5(std::uint32_t window) { return pictureAddress(window, 5); }
char* pictureAddress6(std::uint32_t window) { return pictureAddress(window, 6); }
char* pictureAddress7(std::uint32_t window) { return pictureAddress(window, 7); }
char* pictureAddress8(std::uint32_t window) { return pictureAddress(window, 8); }
char* pictureAddress9(std::uint32_t window) { return pictureAddress(window, 9); }
char* pictureAddress10(std::uint32_t window) { return pictureAddress(window, 10); }

std::uint8_t* pictureData(std::uint32_t window, const char* address) {
    picsearch::Bytes bytes;
    try {
        std::string copy = address ? address : "";
        if (capture) bytes = capture->CapturePagePicture(window, copy);
    } catch (...) {
        bytes.clear();
    }
    delete[] pictureBlock;
    pictureBlock = nullptr;
    // The block carries 1 and the byte count, as 32-bit little-endian values, before the bytes.
    if (bytes.empty() || bytes.size() > 0x7FFFFFF0u) return nullptr;
    pictureBlock = new (std::nothrow) std::uint8_t[bytes.size() + 8];
    if (!pictureBlock) return nullptr;
    putInt32(pictureBlock, 1);
    putInt32(pictureBlock + 4, static_cast<std::int32_t>(bytes.size()));
    std::memcpy(pictureBlock + 8, bytes.data(), bytes.size());
    return pictureBlock + 8;
}

std::int32_t pageIsOpen(const char* text) {
    try {
        std::string copy = text ? text : "";
        return picsearch::PageIsOpen(copy);
    } catch (...) {
        return 0;
    }
}
