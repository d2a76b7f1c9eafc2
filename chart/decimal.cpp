/*
 * Implements a decimal number held as a 96-bit whole coefficient, a scale of 0 to 28 places and a
 * sign; the value is the coefficient divided by ten to the scale. Addition, subtraction and
 * multiplication work exactly in 256 bits and then pass through Reduce, which rounds once to fit.
 * Division and text parsing round for themselves by the same half-to-even rule. Conversions to and
 * from binary floating point go through decimal text, apart from small whole numbers.
 */
#include "chart/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace Gloamreel {
namespace {

// __extension__ keeps pedantic builds from warning about this non-standard type.
__extension__ typedef unsigned __int128 u128;

constexpr u128 kLimit = static_cast<u128>(1) << 96;  // first coefficient that does not fit

constexpr u128 Pow10(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

struct Pow10Table {
  // Powers 0 to 38; ten to the 38th is the largest that fits in 128 bits.
  u128 v[39];
  constexpr Pow10Table() : v{} {
    for (int i = 0; i < 39; ++i) v[i] = Pow10(i);
  }
};
constexpr Pow10Table kPow10;

// A small unsigned integer wide enough for a product of two coefficients (< 2^192) or a
// coefficient aligned to another's scale (< 2^96 × 10^28 < 2^190).
struct U256 {
  // Least significant word first.
  std::uint64_t w[4] = {0, 0, 0, 0};

  static U256 From(u128 v) {
    U256 r;
    r.w[0] = static_cast<std::uint64_t>(v);
    r.w[1] = static_cast<std::uint64_t>(v >> 64);
    return r;
  }
  // A carry out of the top word is lost, so callers must keep the product below 2^256.
  void MulSmall(std::uint64_t m) {
    u128 carry = 0;
    for (auto& x : w) {
      const u128 t = static_cast<u128>(x) * m + carry;
      x = static_cast<std::uint64_t>(t);
      carry = t >> 64;
    }
  }
  void MulPow10(int n) {
    // Ten to the 19th is the largest power of ten that fits in 64 bits, so a shift by 28 places is
    // done as 19 and then 9.
    while (n >= 19) {
      MulSmall(10000000000000000000ull);
      n -= 19;
    }
    if (n > 0) MulSmall(static_cast<std::uint64_t>(kPow10.v[n]));
  }
  // Returns the remainder.
  std::uint64_t DivSmall(std::uint64_t d) {
    u128 rem = 0;
    // Works from the top word down. The remainder stays below d, so each quotient word fits in 64
    // bits; d must not be zero.
    for (int i = 3; i >= 0; --i) {
      const u128 cur = (rem << 64) | w[i];
      w[i] = static_cast<std::uint64_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<std::uint64_t>(rem);
  }
  void AddSmall(std::uint64_t v) {
    for (auto& x : w) {
      const std::uint64_t old = x;
      x += v;
      // A sum smaller than the old word means it wrapped, and a 1 is carried into the next word;
      // otherwise the higher words are unaffected.
      if (x >= old) return;
      v = 1;
    }
  }
  void Add(const U256& b) {
    unsigned carry = 0;
    for (int i = 0; i < 4; ++i) {
      const u128 t = static_cast<u128>(w[i]) + b.w[i] + carry;
      w[i] = static_cast<std::uint64_t>(t);
      carry = static_cast<unsigned>(t >> 64);
    }
  }
  void Sub(const U256& b) {  // requires *this >= b
    unsigned borrow = 0;
    for (int i = 0; i < 4; ++i) {
      const u128 t = static_cast<u128>(w[i]) - b.w[i] - borrow;
      w[i] = static_cast<std::uint64_t>(t);
      // A negative difference wraps around in 128 bits and sets bit 64, which serves as the
      // borrow.
      borrow = static_cast<unsigned>((t >> 64) & 1);
    }
  }
  int Cmp(const U256& b) const {
    for (int i = 3; i >= 0; --i)
      if (w[i] != b.w[i]) return w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
  bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
  u128 Low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
};

U256 Mul128(u128 a, u128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  U256 r;
  const u128 p00 = static_cast<u128>(a0) * b0;
  const u128 p01 = static_cast<u128>(a0) * b1;
  const u128 p10 = static_cast<u128>(a1) * b0;
  const u128 p11 = static_cast<u128>(a1) * b1;
  r.w[0] = static_cast<std::uint64_t>(p00);
  // Adds three values below 2^64, so it cannot overflow 128 bits; what exceeds the word moves on
  // into high.
  u128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  r.w[1] = static_cast<std::uint64_t>(mid);
  u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<std::uint64_t>(p11);
  r.w[2] = static_cast<std::uint64_t>(high);
  r.w[3] = static_cast<std::uint64_t>((high >> 64) + (p11 >> 64));
  return r;
}

[[noreturn]] void ThrowOverflow() {
  throw std::overflow_error("Value was either too large or too small for a Decimal.");
}

// Number of decimal digits written into buf (no terminator); buf needs 40 chars.
int WriteDigits(u128 v, char* buf) {
  char tmp[40];
  int n = 0;
  if (v == 0) tmp[n++] = '0';
  while (v != 0) {
    // Peel 19 digits at a time so most of the work is 64-bit.
    std::uint64_t chunk = static_cast<std::uint64_t>(v % 10000000000000000000ull);
    v /= 10000000000000000000ull;
    // Zeros inside a chunk must be written while higher digits remain. For 10^19 + 5 the first
    // chunk is 5 and is padded to 19 digits, then the second adds the leading 1.
    for (int i = 0; i < 19 && (chunk != 0 || v != 0); ++i) {
      tmp[n++] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
  return n;
}

}  // namespace

// Internal builder shared by the arithmetic below.
struct DecimalAccess {
  static Decimal Make(u128 coef, int scale, bool neg) {
    Decimal d;
    d.lo_ = static_cast<std::uint64_t>(coef);
    d.hi_ = static_cast<std::uint32_t>(coef >> 64);
    d.scale_ = static_cast<std::uint8_t>(scale);
    // Zero never keeps a minus sign, and Compare relies on that. The coefficient must be below
    // 2^96, since higher bits are cut off here.
    d.neg_ = neg && coef != 0;
    return d;
  }
  static u128 Coef(const Decimal& d) { return (static_cast<u128>(d.hi_) << 64) | d.lo_; }

  // Brings an exact result r × 10^-scale into range: at most 28 places and 96 bits,
  // rounding half to even over every dropped digit.
  static Decimal Reduce(U256 r, int scale, bool neg) {
    // last is the digit dropped most recently and sticky tells whether any digit dropped before it
    // was non-zero; together they separate an exact half from slightly more. At 29 places,
    // coefficient 25 becomes 2 and 35 becomes 4, while 251 at 30 places becomes 3.
    unsigned last = 0;
    bool sticky = false;
    auto dropOne = [&] {
      sticky = sticky || last != 0;
      last = static_cast<unsigned>(r.DivSmall(10));
      --scale;
    };
    while (scale > Decimal::MaxScale) dropOne();
    while (!r.Fits96()) {
      // With no decimal places left, dropping a digit would change the magnitude, so the value is
      // out of range.
      if (scale == 0) ThrowOverflow();
      dropOne();
    }
    if (last > 5 || (last == 5 && (sticky || (r.w[0] & 1) != 0))) {
      r.AddSmall(1);
      if (!r.Fits96()) {  // rounded up to exactly 2^96
        if (scale == 0) ThrowOverflow();
        const auto rem = r.DivSmall(10);  // 2^96 ends in 6: round up
        if (rem >= 5) r.AddSmall(1);
        --scale;
      }
    }
    return Make(r.Low128(), scale, neg);
  }

  // |a| compared with |b|.
  static int CompareMagnitude(const Decimal& a, const Decimal& b) {
    u128 ca = Coef(a), cb = Coef(b);
    int sa = a.scale_, sb = b.scale_;
    // With equal scales the coefficients compare directly. Otherwise the one with fewer places is
    // scaled up first: 1.5 against 1.50 becomes 150 against 150, which is equal.
    if (sa == sb) return ca == cb ? 0 : (ca < cb ? -1 : 1);
    if (sa < sb) {
      U256 x = U256::From(ca);
      x.MulPow10(sb - sa);
      return x.Cmp(U256::From(cb));
    }
    U256 y = U256::From(cb);
    y.MulPow10(sa - sb);
    return U256::From(ca).Cmp(y);
  }

  static Decimal AddSigned(const Decimal& a, bool bNeg, const Decimal& b) {
    // Both are brought to the larger scale without loss. b's sign comes separately so that
    // subtraction can flip it without changing b. For 1.5 and -2.25 the coefficients are 150 and
    // 225; the smaller is taken from the larger, whose sign wins, giving -0.75.
    const int scale = std::max(a.scale_, b.scale_);
    U256 x = U256::From(Coef(a));
    x.MulPow10(scale - a.scale_);
    U256 y = U256::From(Coef(b));
    y.MulPow10(scale - b.scale_);
    if (a.neg_ == bNeg) {
      x.Add(y);
      return Reduce(x, scale, a.neg_);
    }
    if (x.Cmp(y) >= 0) {
      x.Sub(y);
      return Reduce(x, scale, a.neg_);
    }
    y.Sub(x);
    return Reduce(y, scale, bNeg);
  }

  static Decimal Divide(const Decimal& a, const Decimal& b) {
    const u128 c2 = Coef(b);
    if (c2 == 0) throw DecimalDivideByZero("Attempted to divide by zero.");
    const u128 c1 = Coef(a);
    const bool neg = a.neg_ != b.neg_;
    int scale = static_cast<int>(a.scale_) - static_cast<int>(b.scale_);
    // The whole quotient comes first. For 1 / 8 that is 0, remainder 1; the loop then appends nine
    // digits for 125000000 at scale 9, and the zeros are stripped at the end to leave 0.125.
    u128 q = c1 / c2;
    u128 r = c1 % c2;
    bool inexact = false;
    // Long division: append quotient digits (up to nine at a time) while the remainder is
    // not zero and both the 28-place and the 96-bit limits allow, and always far enough to
    // reach a scale of zero.
    while (scale < 0 || (r != 0 && scale < Decimal::MaxScale)) {
      if (r != 0) inexact = true;
      int k = scale < 0 ? std::min(9, -scale) : std::min(9, Decimal::MaxScale - scale);
      bool appended = false;
      // Tries the largest step first and shrinks it as the quotient nears 96 bits, so that no
      // digit that would fit is given up.
      for (; k > 0; --k) {
        const u128 head = q * kPow10.v[k];  // q < 2^96, so this stays below 2^126
        if (head >= kLimit) continue;
        const u128 t = r * kPow10.v[k];  // r < c2 < 2^96
        const u128 nq = head + t / c2;
        if (nq >= kLimit) continue;
        q = nq;
        r = t % c2;
        scale += k;
        appended = true;
        break;
      }
      if (!appended) {
        // The quotient still stands for a multiple of ten that cannot be written out in 96 bits.
        // With a scale of zero or more, the digits found so far are simply rounded.
        if (scale < 0) ThrowOverflow();
        break;
      }
    }
    if (r != 0) {
      inexact = true;
      // The remainder is below 2^96, so doubling it cannot overflow. Comparing it with the divisor
      // tells below, at or above one half.
      const u128 twice = r << 1;
      if (twice > c2 || (twice == c2 && (q & 1) != 0)) {
        ++q;
        if (q == kLimit) {
          if (scale == 0) ThrowOverflow();
          q = q / 10 + 1;  // 2^96 = ...336: the dropped 6 rounds up
          --scale;
        }
      }
    }
    // Zeros are stripped only if the first whole division left a remainder. An exact one keeps its
    // places: 4.0 / 2 is 2.0.
    if (inexact) {
      while (scale > 0 && q % 10 == 0) {
        q /= 10;
        --scale;
      }
    }
    return Make(q, scale, neg);
  }

  static Decimal::ParseStatus Parse(std::string_view s, Decimal& out, char alt) {
    using PS = Decimal::ParseStatus;
    // Accepts an optional minus, digits, an optional point with digits after it and an optional
    // exponent, and nothing else: no leading plus and no spaces. out is written only when the
    // result is Ok.
    std::size_t i = 0;
    const std::size_t n = s.size();
    bool neg = false;
    if (i < n && s[i] == '-') {
      neg = true;
      ++i;
    }
    constexpr int kKept = 31;  // significant digits kept; the rest only matter as "non-zero"
    char sig[kKept];
    std::int64_t totalSig = 0;
    bool stickyBeyond = false;
    std::int64_t fracDigits = 0;
    auto take = [&](char c) {
      // Leading zeros are not significant, but the fraction loop still counts their places: 0.05
      // ends up as the digit 5 with two fraction digits.
      if (totalSig == 0 && c == '0') return;
      if (totalSig < kKept)
        sig[totalSig] = c;
      else if (c != '0')
        stickyBeyond = true;
      // Digits beyond the kept ones are counted too, because the size of the number depends on
      // them.
      ++totalSig;
    };
    const std::size_t intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') take(s[i++]);
    if (i == intStart) return PS::BadFormat;
    if (i < n && (s[i] == '.' || s[i] == alt)) {
      ++i;
      const std::size_t fracStart = i;
      while (i < n && s[i] >= '0' && s[i] <= '9') {
        take(s[i++]);
        ++fracDigits;
      }
      if (i == fracStart) return PS::BadFormat;
    }
    std::int64_t exp = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      bool expNeg = false;
      if (i < n && (s[i] == '+' || s[i] == '-')) expNeg = s[i++] == '-';
      const std::size_t expStart = i;
      while (i < n && s[i] >= '0' && s[i] <= '9') {
        // Stops growing past a billion, which is far out of range already, so a very long exponent
        // cannot overflow.
        if (exp < 1000000000) exp = exp * 10 + (s[i] - '0');
        ++i;
      }
      if (i == expStart) return PS::BadFormat;
      if (expNeg) exp = -exp;
    }
    if (i != n) return PS::BadFormat;

    // The value is (significant digits) × 10^-sc.
    std::int64_t sc = fracDigits - exp;
    if (totalSig == 0) {
      // Zero keeps its written places up to 28, so 0.00 has scale 2, and it is accepted with any
      // exponent.
      out = Make(0, static_cast<int>(std::clamp<std::int64_t>(sc, 0, Decimal::MaxScale)), false);
      return PS::Ok;
    }
    auto prefix = [&](std::int64_t count) {
      u128 v = 0;
      for (std::int64_t j = 0; j < count; ++j) v = v * 10 + static_cast<unsigned>(sig[j] - '0');
      return v;
    };
    if (sc < 0) {  // a whole number with implied trailing zeros
      // totalSig - sc is the number of digits written out in full. The largest coefficient has 29,
      // and this limit also keeps the table index in range. 12e3 has sc -3 and becomes 12 × 1000.
      if (totalSig - sc > 29) return PS::OutOfRange;
      const u128 v = prefix(totalSig) * kPow10.v[-sc];
      if (v >= kLimit) return PS::OutOfRange;
      out = Make(v, 0, neg);
      return PS::Ok;
    }
    std::int64_t keep = totalSig;
    std::int64_t scale = sc;
    if (scale > Decimal::MaxScale) {
      // Digits beyond the 28th place are dropped. keep can fall to zero or below for tiny values:
      // 6e-29 keeps no digit, but its 6 rounds up to 1 at the 28th place.
      keep -= scale - Decimal::MaxScale;
      scale = Decimal::MaxScale;
    }
    if (keep > 29) {
      scale -= keep - 29;
      keep = 29;
    }
    if (scale < 0) return PS::OutOfRange;
    u128 v = keep > 0 ? prefix(keep) : 0;
    if (v >= kLimit) {
      if (scale == 0) return PS::OutOfRange;
      // Some 29-digit numbers exceed 96 bits, but any 28-digit number fits, so giving up one digit
      // is enough.
      --keep;
      --scale;
      v = prefix(keep);
    }
    if (keep >= 0) {
      // Rounding looks once at the original digits, so the cuts above do not add up rounding
      // errors. With keep below zero the first digit lies beyond the rounding place, and the
      // result stays zero.
      const unsigned roundDigit = keep < totalSig ? static_cast<unsigned>(sig[keep] - '0') : 0;
      bool sticky = stickyBeyond;
      for (std::int64_t j = keep + 1; j < std::min<std::int64_t>(totalSig, kKept) && !sticky; ++j)
        sticky = sig[j] != '0';
      if (roundDigit > 5 || (roundDigit == 5 && (sticky || (v & 1) != 0))) {
        ++v;
        if (v == kLimit) {
          if (scale == 0) return PS::OutOfRange;
          v = v / 10 + 1;
          --scale;
        }
      }
    }
    out = Make(v, static_cast<int>(scale), neg);
    return PS::Ok;
  }
};

Decimal Decimal::FromParts(std::uint64_t low64, std::uint32_t high32, bool negative, int scale) {
  // Any 96-bit coefficient is valid, so only the scale needs a check.
  if (scale < 0 || scale > MaxScale) throw std::out_of_range("Decimal scale must be 0 to 28.");
  return DecimalAccess::Make((static_cast<u128>(high32) << 64) | low64, scale, negative);
}

namespace {

// `digits` significant digits of a binary floating-point value, correctly rounded, and never
// more places than a decimal holds: a value so small that its last kept digit would lie beyond
// the 28th place is rounded once, at the 28th place, from its exact binary value.
template <typename F>
Decimal FromBinary(F value, int digits) {
  if (!(value == value) || value - value != 0) ThrowOverflow();  // NaN or infinite
  // The range is the value's own: rounding 2^96 to `digits` digits would pull it under the limit.
  if (std::fabs(static_cast<double>(value)) >= 0x1p96) ThrowOverflow();
  char buf[96];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  // "d.ddde-XX": the last significant digit sits at place (XX + digits - 1).
  const char* e = std::find(buf, r.ptr, 'e');
  int exponent = 0;
  // from_chars does not accept a plus sign, so the pointer steps over one.
  std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
  // For 1.234567e-25 with 7 digits, the last digit is at place 31. Formatting again from the
  // binary value avoids rounding twice.
  if (-exponent + digits - 1 > Decimal::MaxScale)
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, Decimal::MaxScale);
  Decimal d;
  if (Decimal::TryParse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), d) !=
      Decimal::ParseStatus::Ok)
    ThrowOverflow();
  // Drop the zeros that only pad out the digit count.
  u128 c = DecimalAccess::Coef(d);
  int scale = d.Scale();
  while (scale > 0 && c % 10 == 0) {
    c /= 10;
    --scale;
  }
  return DecimalAccess::Make(c, scale, d.IsNegative());
}

}  // namespace

// Seven digits turn 0.1f into exactly 0.1 instead of exposing its binary error.
Decimal Decimal::FromFloat(float value) { return FromBinary(value, 7); }
Decimal Decimal::FromDouble(double value) { return FromBinary(value, 15); }

Decimal::ParseStatus Decimal::TryParse(std::string_view text, Decimal& out,
                                       char alternativePoint) noexcept {
  return DecimalAccess::Parse(text, out, alternativePoint);
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal d;
  switch (TryParse(text, d)) {
    case ParseStatus::Ok:
      return d;
    case ParseStatus::OutOfRange:
      throw std::overflow_error("Number " + std::string(text) + " is out of range for a decimal.");
    case ParseStatus::BadFormat:
      break;
  }
  throw DecimalFormatError("\"" + std::string(text) + "\" is not a decimal number.");
}

void Decimal::AppendTo(std::string& out) const {
  char digits[40];
  const int n = WriteDigits(DecimalAccess::Coef(*this), digits);
  if (neg_) out.push_back('-');
  if (scale_ == 0) {
    out.append(digits, static_cast<std::size_t>(n));
  } else if (n <= scale_) {
    // A coefficient of 5 at scale 2 needs one filler zero to give 0.05. Trailing zeros are kept,
    // so 150 at scale 2 is written as 1.50.
    out.append("0.");
    out.append(static_cast<std::size_t>(scale_ - n), '0');
    out.append(digits, static_cast<std::size_t>(n));
  } else {
    out.append(digits, static_cast<std::size_t>(n - scale_));
    out.push_back('.');
    out.append(digits + (n - scale_), static_cast<std::size_t>(scale_));
  }
}

std::string Decimal::ToString() const {
  std::string s;
  AppendTo(s);
  return s;
}

// The shortest exact text goes through the C++ library's correctly rounded reader, which
// ignores the locale.
double Decimal::ToDouble() const {
  // Whole numbers below 2^53 are exact in a double and need no detour through text.
  if (scale_ == 0 && hi_ == 0 && lo_ < (1ull << 53)) return neg_ ? -double(lo_) : double(lo_);
  const std::string s = ToString();
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

float Decimal::ToFloat() const {
  if (scale_ == 0 && hi_ == 0 && lo_ < (1ull << 24)) return neg_ ? -float(lo_) : float(lo_);
  const std::string s = ToString();
  float v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

Decimal Decimal::Truncate() const {
  // Dividing the magnitude cuts toward zero: -2.7 gives -2, and -0.5 gives a zero without a sign.
  const u128 q = DecimalAccess::Coef(*this) / kPow10.v[scale_];
  return DecimalAccess::Make(q, 0, neg_);
}

std::int64_t Decimal::TruncateToInt64() const {
  const u128 q = DecimalAccess::Coef(*this) / kPow10.v[scale_];
  // The negative side reaches one further. The negation below is done unsigned because 2^63 itself
  // does not fit in a signed 64-bit integer.
  const u128 lim = neg_ ? (static_cast<u128>(1) << 63) : ((static_cast<u128>(1) << 63) - 1);
  if (q > lim) throw std::overflow_error("Value was either too large or too small for an Int64.");
  return neg_ ? static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(q))
              : static_cast<std::int64_t>(q);
}

std::int32_t Decimal::TruncateToInt32() const {
  const u128 q = DecimalAccess::Coef(*this) / kPow10.v[scale_];
  const u128 lim = neg_ ? (static_cast<u128>(1) << 31) : ((static_cast<u128>(1) << 31) - 1);
  if (q > lim) throw std::overflow_error("Value was either too large or too small for an Int32.");
  return neg_ ? static_cast<std::int32_t>(-static_cast<std::int64_t>(q))
              : static_cast<std::int32_t>(q);
}

std::int64_t Decimal::RoundToInt64() const {
  const u128 c = DecimalAccess::Coef(*this);
  const u128 p = kPow10.v[scale_];
  u128 q = c / p;
  // Halves go away from zero here, unlike the half-to-even rounding of the arithmetic, because
  // only the magnitude is rounded: 2.5 gives 3 and -2.5 gives -3.
  if ((c % p) * 2 >= p) ++q;
  const u128 lim = neg_ ? (static_cast<u128>(1) << 63) : ((static_cast<u128>(1) << 63) - 1);
  if (q > lim) throw std::overflow_error("Value was either too large or too small for an Int64.");
  return neg_ ? static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(q))
              : static_cast<std::int64_t>(q);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
  if (a.neg_ != b.neg_) return a.neg_ ? -1 : 1;  // zero is never negative
  const int m = DecimalAccess::CompareMagnitude(a, b);
  // Between two negatives the larger magnitude is the smaller value.
  return a.neg_ ? -m : m;
}

Decimal operator+(const Decimal& a, const Decimal& b) { return DecimalAccess::AddSigned(a, b.neg_, b); }
Decimal operator-(const Decimal& a, const Decimal& b) {
  // Subtracts by adding b with its sign flipped; a zero b stays unsigned.
  return DecimalAccess::AddSigned(a, !b.neg_ && !b.IsZero(), b);
}
Decimal operator*(const Decimal& a, const Decimal& b) {
  // The scales add up to at most 56, and Reduce brings the product back to 28. 1.5 × 0.2 is 30 at
  // scale 2, so it keeps its zero as 0.30.
  return DecimalAccess::Reduce(Mul128(DecimalAccess::Coef(a), DecimalAccess::Coef(b)),
                               a.scale_ + b.scale_, a.neg_ != b.neg_);
}
Decimal operator/(const Decimal& a, const Decimal& b) { return DecimalAccess::Divide(a, b); }

}  // namespace Gloamreel
