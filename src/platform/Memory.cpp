// The compiler may turn record copies and clears into calls to these, even
// with no C library to provide them. Built without link-time optimisation
// and without loop-to-call rewriting (see CMakeLists.txt), so they are still
// there when the code generator asks for them late, and do not call themselves.
#include <cstddef>

extern "C" void* memset(void* target, int value, std::size_t count) {
    auto* byte = static_cast<unsigned char*>(target);
    while (count-- != 0) *byte++ = static_cast<unsigned char>(value);
    return target;
}

extern "C" void* memcpy(void* target, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    while (count-- != 0) *to++ = *from++;
    return target;
}
