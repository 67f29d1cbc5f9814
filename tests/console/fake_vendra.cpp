// A stand-in for Vendra.so with the nine address exports under their code page 936 names. The
// test sets each answer through fakeVendraSetAddress and reads which window the console named.
// Built once whole and once without 取图片地址5 (FAKE_VENDRA_WITHOUT_FIVE).
#include <cstdint>
#include <string>

#define ADDRESS_STEM "\xC8\xA1\xCD\xBC\xC6\xAC\xB5\xD8\xD6\xB7"  // 取图片地址
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string answers[11];
bool isNull[11] = {true, true, true, true, true, true, true, true, true, true, true};
std::uint32_t lastWindow = 0;
int calls = 0;

char* answer(int n, std::uint32_t window) {
    lastWindow = window;
    ++calls;
    return isNull[n] ? nullptr : answers[n].data();
}
}  // namespace

// nullptr makes the export answer null.
FAKE_EXPORT void fakeVendraSetAddress(int n, const char* address) {
    if (n < 1 || n > 10) return;
    isNull[n] = address == nullptr;
    answers[n] = address ? address : "";
}
FAKE_EXPORT std::uint32_t fakeVendraLastWindow() { return lastWindow; }
FAKE_EXPORT int fakeVendraCalls() { return calls; }

#define ADDRESS_EXPORT(n)                                                                  \
    FAKE_EXPORT char* address##n(std::uint32_t window) __asm__(ADDRESS_STEM #n);           \
    char* address##n(std::uint32_t window) { return answer(n, window); }

ADDRESS_EXPORT(1)
ADDRESS_EXPORT(2)
ADDRESS_EXPORT(3)
ADDRESS_EXPORT(4)
#ifndef FAKE_VENDRA_WITHOUT_FIVE
ADDRESS_EXPORT(5)
#endif
ADDRESS_EXPORT(6)
ADDRESS_EXPORT(7)
ADDRESS_EXPORT(8)
ADDRESS_EXPORT(9)
ADDRESS_EXPORT(10)
