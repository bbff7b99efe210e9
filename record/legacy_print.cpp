/*
 * Computes the legacy 128-bit print a piece at a time. add mixes each full 32-byte stripe into
 * four 64-bit lanes and buffers a partial stripe until the next call. finish folds the lanes, the
 * buffered tail and the byte count into two halves and writes both big-endian. finish changes
 * nothing, so more bytes can be added after it.
 */
#include "record/legacy_print.h"

#include <cstring>

namespace record {

namespace {

// Every constant and step below must stay as it is: a changed one would
// judge every file of an older record as changed since its load.
constexpr std::uint64_t kLane[4] = {0xdac3efe348a2bd73ull, 0xe0e5f6954939c2d3ull, 0xe1c96209866039c9ull,
                                    0x97a28bc3784fc64full};
constexpr std::uint64_t kFold = 0xf6895e9ac7e1c535ull;
constexpr std::uint64_t kFinalA = 0xe1215abadf4d8ce9ull;
constexpr std::uint64_t kFinalB = 0xdbfcf84c97ec3467ull;
constexpr std::uint64_t kSeed = 0x854635f01ea408b5ull;

// Every caller passes r from 17 to 41, so neither shift is by 0 or 64.
std::uint64_t rotl(std::uint64_t x, unsigned r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t avalanche(std::uint64_t x, std::uint64_t multiplier)
{
    x ^= x >> 31;
    x *= multiplier;
    x ^= x >> 29;
    x *= kFold;
    x ^= x >> 32;
    return x;
}

// memcpy reads a word at any alignment, in the machine's byte order.
std::uint64_t wordAt(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void putBigEndian(std::uint64_t v, unsigned char* out)
{
    // With i = 0 the shift is 56, so out[0] gets the most significant byte.
    for (unsigned i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (56 - 8 * i));
}

}  // namespace

LegacyHasher::LegacyHasher()
{
    for (unsigned i = 0; i < 4; ++i) lane_[i] = kSeed * (i + 1);
}

void LegacyHasher::add(const unsigned char* p, std::size_t n)
{
    // Counts pending bytes too, so finish's length includes the tail.
    total_ += n;
    if (pending_) {
        // With pending_ = 20 and n = 5, five bytes are buffered and the call returns. With n = 40,
        // twelve bytes complete the stripe and 28 are buffered.
        const std::size_t take = n < 32 - pending_ ? n : 32 - pending_;
        std::memcpy(stripe_ + pending_, p, take);
        pending_ += take;
        p += take;
        n -= take;
        if (pending_ < 32) return;
        mixStripe(stripe_);
        pending_ = 0;
    }
    for (; n >= 32; p += 32, n -= 32) mixStripe(p);
    std::memcpy(stripe_, p, n);
    pending_ = n;
}

void LegacyHasher::finish(unsigned char (&out)[kSize]) const
{
    // The tail is zero-padded, so the length in a and b separates "ab" from "ab\0".
    std::uint64_t tail[4] = {};
    std::memcpy(tail, stripe_, pending_);
    std::uint64_t a = total_ * kFold, b = ~total_ * kFinalA;
    for (unsigned i = 0; i < 4; ++i) {
        const std::uint64_t v = rotl(lane_[i] ^ (tail[i] * kLane[(i + 1) & 3]), 17 + 8 * i) * kFold;
        a = rotl(a ^ v, 23) * kFinalA;
        b = rotl(b + v, 41) * kFinalB;
    }
    // The a side fills out[0..7] and the b side fills out[8..15].
    putBigEndian(avalanche(a ^ (b >> 7), kFinalB), out);
    putBigEndian(avalanche(b ^ (a >> 11), kFinalA), out + 8);
}

void LegacyHasher::mixStripe(const unsigned char* p)
{
    for (unsigned i = 0; i < 4; ++i) lane_[i] = rotl(lane_[i] ^ (wordAt(p + 8 * i) * kLane[i]), 29) * kFold;
}

}  // namespace record
