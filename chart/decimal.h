#pragma once
// Exact decimal numbers for chart note times, lanes and hold lengths.
//
// A value is sign × coefficient ÷ 10^scale, with a 96-bit unsigned coefficient and a scale of
// 0 to 28: the same range and rounding rules as the decimals chart tools have always written,
// so a time like 1234.5678901234567890123456 keeps every digit through a load and a save.
// Trailing zeros are part of the value's text ("1.50" stays "1.50") but not of its
// magnitude: 1.5 == 1.50.

#include <compare>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Gloamreel {

// Text that is not a decimal number.
class DecimalFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Division by a zero decimal.
class DecimalDivideByZero : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Values beyond ±79228162514264337593543950335 (or a conversion beyond the target type)
// raise std::overflow_error.

class Decimal {
 public:
  static constexpr int MaxScale = 28;

  enum class ParseStatus { Ok, BadFormat, OutOfRange };

  constexpr Decimal() noexcept = default;

  template <std::integral T>
    requires(!std::same_as<T, bool>)
  constexpr Decimal(T value) noexcept {  // NOLINT: integers convert implicitly, as in arithmetic
    if constexpr (std::is_signed_v<T>) {
      neg_ = value < 0;
      lo_ = neg_ ? (0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)))
                 : static_cast<std::uint64_t>(value);
    } else {
      lo_ = static_cast<std::uint64_t>(value);
    }
  }

  // Coefficient = high32 × 2^64 + low64. Throws std::out_of_range for a scale beyond 28.
  static Decimal FromParts(std::uint64_t low64, std::uint32_t high32, bool negative, int scale);

  // A float as a decimal of its 7 significant digits (a double: 15), trailing zeros dropped:
  // 0.1f is 0.1, not 0.100000001490116. A value whose 7th (15th) digit lies beyond the 28th
  // place is rounded once, at the 28th place. NaN, infinities and magnitudes of 2^96 or more
  // (before any rounding) throw std::overflow_error.
  static Decimal FromFloat(float value);
  static Decimal FromDouble(double value);

  // Reads a number in JSON form: optional '-', digits, optional fraction, optional exponent.
  // Digits beyond what 96 bits and 28 places hold are rounded half to even; a magnitude of
  // 2^96 or more is out of range. `alternativePoint` is accepted as well as '.' for the
  // decimal point (some C libraries hand back number text in the locale's form).
  static ParseStatus TryParse(std::string_view text, Decimal& out,
                              char alternativePoint = '.') noexcept;
  // As TryParse, throwing DecimalFormatError or std::overflow_error.
  static Decimal Parse(std::string_view text);

  // Point-separated digits in every locale, trailing zeros kept: "-12.50", "0.0001", "7".
  std::string ToString() const;
  void AppendTo(std::string& out) const;

  int Scale() const noexcept { return scale_; }
  bool IsNegative() const noexcept { return neg_; }
  bool IsZero() const noexcept { return lo_ == 0 && hi_ == 0; }
  std::uint64_t Low64() const noexcept { return lo_; }
  std::uint32_t High32() const noexcept { return hi_; }

  // Nearest float / double to the exact value (ties to even).
  double ToDouble() const;
  float ToFloat() const;

  // Fraction cut off towards zero.
  Decimal Truncate() const;
  // Fraction cut off towards zero; std::overflow_error when the result does not fit.
  std::int64_t TruncateToInt64() const;
  std::int32_t TruncateToInt32() const;
  // Nearest whole number, halves away from zero; std::overflow_error when it does not fit.
  std::int64_t RoundToInt64() const;

  friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    const int c = Compare(a, b);
    return c < 0 ? std::weak_ordering::less
                 : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
  }
  static int Compare(const Decimal& a, const Decimal& b) noexcept;

  Decimal operator-() const noexcept {
    Decimal r = *this;
    r.neg_ = !neg_ && !IsZero();
    return r;
  }
  // Exact when the result fits; otherwise rounded half to even to the places that fit.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // The exact quotient rounded half to even to as many places (at most 28) as fit in 96 bits.
  // An exact quotient keeps the natural scale (10.00 / 2 = 5.00); a rounded one loses its
  // trailing zeros (1 / 4 = 0.25). Throws DecimalDivideByZero.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

 private:
  friend struct DecimalAccess;
  std::uint64_t lo_ = 0;
  std::uint32_t hi_ = 0;
  std::uint8_t scale_ = 0;
  bool neg_ = false;  // never set on zero
};

}  // namespace Gloamreel
