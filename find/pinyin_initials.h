// The letters that a Chinese character's pinyin readings begin with, so
// that a player can find 冰雪王国 by typing "bxwg". The table behind it is
// generated (tools/make_pinyin_initials.py) and covers GB2312's 6,763
// characters; it is constant data, so asking costs nothing at start-up.
#pragma once

#include <cstdint>

namespace find {

// The initials of the GBK character lead, trail as a set of bits, bit 0
// for 'a' up to bit 25 for 'z'; a character with several readings has the
// initial of each. 0 for a character outside GB2312's Chinese characters
// or without a reading.
uint32_t pinyinInitials(unsigned char lead, unsigned char trail);

}  // namespace find
