#pragma once
// A base for an object that holds something there is one of (a process, a socket, a folder, an
// X error handler): a copy would let it go twice, so such an object is neither copied nor moved.
namespace common {

class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

}  // namespace common
