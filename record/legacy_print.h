// The 128-bit print that records written before SHA-256 carry for their
// files and end lines. It is no proof of sameness against a chosen input:
// its collisions can be computed directly. It is kept only to judge files
// against records written with it; nothing new is printed with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace record {

class LegacyHasher {
public:
    static constexpr std::size_t kSize = 16;

    LegacyHasher();
    void add(const unsigned char* p, std::size_t n);
    // The print as its 32 hex digits read: the high half first, each half
    // most significant byte first.
    void finish(unsigned char (&out)[kSize]) const;

private:
    void mixStripe(const unsigned char* p);

    std::uint64_t lane_[4];
    unsigned char stripe_[32] = {};
    std::size_t pending_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace record
