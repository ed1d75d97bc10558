#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

// 64-bit FNV-1a: the cache key of a navigation mesh and the checksum of its cache file. Not
// cryptographic; it only has to notice changed content and damaged files.
class NavHasher {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Value(const T& value) { Bytes(&value, sizeof(T)); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace eng
