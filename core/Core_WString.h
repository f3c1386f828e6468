#pragma once

#include "core/Core_ContainerAllocator.h"

#include <string>

namespace Core {

// The engine's 16-bit string (UTF-16 code units, whatever the size of wchar_t),
// with its buffers in the pool allocator.
class WString : public std::basic_string<char16_t, std::char_traits<char16_t>, ContainerAllocator<char16_t>> {
public:
    using Base = std::basic_string<char16_t, std::char_traits<char16_t>, ContainerAllocator<char16_t>>;
    using Base::Base;
    WString() = default;
    WString(const Base& text) : Base(text) {}
};

} // namespace Core
