#pragma once

#include <array>
#include <cstdint>

namespace engine {

// n mod d for any 32-bit n and a 32-bit divisor d fixed in advance, by two multiplications: with
// c = ceil(2^64 / d), n mod d = ((c * n mod 2^64) * d) / 2^64 exactly (Lemire, Kaser and Kurz,
// "Faster remainder by direct computation", 2019). For d = 1, c wraps to 0 and so does the result.
class FastRemainder {
 public:
  // The divisor 1.
  FastRemainder() = default;
  // d must be at least 1.
  explicit FastRemainder(std::uint32_t d) : divisor_(d), factor_(~std::uint64_t{0} / d + 1) {}

  std::uint32_t divisor() const { return divisor_; }

  // n mod divisor().
  std::uint32_t Of(std::uint32_t n) const {
    const std::uint64_t fraction = factor_ * n;
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint32_t>((static_cast<Wide>(fraction) * divisor_) >> 64);
#else
    // The top word of the 96-bit product fraction * divisor, from two 64-bit products: the sum
    // below stays under 2^64, as the high half is at most (2^32 - 1)^2.
    const std::uint64_t low = (fraction & 0xffffffffu) * divisor_;
    const std::uint64_t high = (fraction >> 32) * divisor_ + (low >> 32);
    return static_cast<std::uint32_t>(high >> 32);
#endif
  }

  // The entry for d of a small table kept by the caller, remade when it held another divisor: a
  // range drawn again and again (a table's total) pays its division once.
  template <std::size_t N>
  static const FastRemainder& Cached(std::array<FastRemainder, N>& table, std::uint32_t d) {
    static_assert((N & (N - 1)) == 0, "a power of two");
    FastRemainder& entry = table[d & (N - 1)];
    if (entry.divisor_ != d) entry = FastRemainder(d);
    return entry;
  }

 private:
  std::uint32_t divisor_ = 1;
  std::uint64_t factor_ = 0;
};

}  // namespace engine
