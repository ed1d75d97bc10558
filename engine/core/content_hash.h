#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace eng {

// 64-bit FNV-1a: the key of what is cached from content (navigation meshes, prepared clips) and
// the checksum of the cache files. Not cryptographic; it only has to notice changed content and
// damaged files.
class ContentHasher {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    void Text(std::string_view text) { Bytes(text.data(), text.size()); }
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Value(const T& value) { Bytes(&value, sizeof(T)); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace eng
