/*
 * Pins down the arithmetic of Decimal, a signed coefficient below 2^96 with 0 to 28 decimal
 * places. Most tests are tables that parse text, apply one operation and compare the printed
 * result, because ToString shows the scale and == does not: 1.5 equals 1.50 but prints
 * differently. Results that need too many digits are rounded, and values past the limit must throw
 * std::overflow_error. The rounding rule depends on the operation, so the tables include ties for
 * each.
 */
#include "chart/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Gloamreel::Decimal;
using Gloamreel::DecimalDivideByZero;
using Gloamreel::DecimalFormatError;

namespace {

Decimal D(const char* s) { return Decimal::Parse(s); }

// The scale is part of what must survive: 1.50 and 0.000 keep their zeros. Each text is already in
// the form ToString prints, so input and expectation are the same string.
TEST(Decimal, DigitsSurviveAReadAndAWrite) {
  for (const char* text : {
           "1234.5678901234567890123456",
           "0.0000000000000000000000000001",
           "1.50",
           "0",
           "0.000",
           "-12.5",
           "100",
           "18446744073709551616",            // 2^64, past any 64-bit integer
           "79228162514264337593543950335",   // the largest coefficient
           "-79228162514264337593543950335",
           "7.9228162514264337593543950335",  // the same digits at 28 places
           "-0.0000000000000000000000000001",
       }) {
    EXPECT_EQ(D(text).ToString(), text);
  }
}

TEST(Decimal, ParsingNormalisesExponentsAndRoundsExcessDigitsHalfToEven) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The exponent only moves the scale: 100e-2 is the digits 100 at two places, 1.00, and 1.50e1 is
  // 150 at one place, 15.0. A scale above 28 is cut to 28 with rounding, so even 0.0e-40 prints 28
  // zeros. A scale below zero is multiplied out, as in 1e3. In the last row, 30 digits are too
  // many for the coefficient, so the final zero goes and four places remain.
  for (const Case& c : std::vector<Case>{
           {"-0", "0"},
           {"-0.00", "0.00"},
           {"1e3", "1000"},
           {"1E+2", "100"},
           {"1.5e-3", "0.0015"},
           {"100e-2", "1.00"},
           {"1.50e1", "15.0"},
           {"0e5", "0"},
           {"0.0e-40", "0.0000000000000000000000000000"},
           {"1e-28", "0.0000000000000000000000000001"},
           {"5e-29", "0.0000000000000000000000000000"},   // tie, rounds to the even 0
           {"5.1e-29", "0.0000000000000000000000000001"},
           {"1.5e-28", "0.0000000000000000000000000002"}, // tie, rounds to the even 2
           {"2.5e-28", "0.0000000000000000000000000002"},
           {"1e-40", "0.0000000000000000000000000000"},
           {"0.12345678901234567890123456789012", "0.1234567890123456789012345679"},
           {"79228162514264337593543950335.4", "79228162514264337593543950335"},
           // 30 digits: the 29 kept round up into 2^96 and lose one more place
           {"7922816251426433759354395033.55", "7922816251426433759354395034"},
           {"123456789012345678901234567890e-5", "1234567890123456789012345.6789"},
       }) {
    EXPECT_EQ(D(c.in).ToString(), c.out) << c.in;
  }
}

TEST(Decimal, RejectsTextThatIsNotANumberOrDoesNotFit) {
  // The accepted form is strict, close to a JSON number: digits are needed on both sides of the
  // point and after the e, and a leading plus, blanks and hex are refused.
  for (const char* bad : {"", "-", "1.", ".5", "1e", "1e+", "abc", "1.2.3", "+1", " 1", "1 ", "0x10"}) {
    Decimal d;
    EXPECT_EQ(Decimal::TryParse(bad, d), Decimal::ParseStatus::BadFormat) << '"' << bad << '"';
    EXPECT_THROW(Decimal::Parse(bad), DecimalFormatError) << '"' << bad << '"';
  }
  // The half in ...335.5 is a tie on an odd digit, so it rounds up to 2^96 and no longer fits. An
  // exponent of twelve digits is well-formed text and must be reported as out of range, not as a
  // bad format.
  for (const char* big : {"79228162514264337593543950336", "79228162514264337593543950335.5", "1e29",
                          "-1e29", "8e28", "1e999999999999"}) {
    Decimal d;
    EXPECT_EQ(Decimal::TryParse(big, d), Decimal::ParseStatus::OutOfRange) << big;
    EXPECT_THROW(Decimal::Parse(big), std::overflow_error) << big;
  }
}

// The third argument replaces the point for that call only. Without it the comma is refused, and
// ToString prints a point in either case.
TEST(Decimal, AcceptsAnAlternativeDecimalPointWhenAsked) {
  Decimal d;
  ASSERT_EQ(Decimal::TryParse("1,25", d, ','), Decimal::ParseStatus::Ok);
  EXPECT_EQ(d.ToString(), "1.25");
  EXPECT_EQ(Decimal::TryParse("1,25", d), Decimal::ParseStatus::BadFormat);
}

TEST(Decimal, DividesLikeTheChartToolsDecimal) {
  struct Case {
    const char* a;
    const char* b;
    const char* q;
  };
  // The natural scale of a quotient is the dividend's scale minus the divisor's: 10.00 / 2 has 2 -
  // 0 = 2 places and gives 5.00, and 2.50 / 0.5 has 2 - 1 = 1 and gives 5.0. When that is not
  // enough for the exact result, places are added, as in 10 / 4 = 2.5. A quotient that never ends
  // stops at 28 places or at the last digit that fits the coefficient.
  for (const Case& c : std::vector<Case>{
           {"1", "3", "0.3333333333333333333333333333"},
           {"2", "3", "0.6666666666666666666666666667"},
           {"10", "4", "2.5"},
           {"1", "4", "0.25"},          // rounded results drop trailing zeros
           {"10.00", "2", "5.00"},      // exact results keep the natural scale
           {"2.50", "0.5", "5.0"},
           {"1", "0.1", "10"},          // a negative natural scale comes back to zero
           {"10", "3", "3.3333333333333333333333333333"},   // 29 digits fit below 2^96
           {"100", "3", "33.333333333333333333333333333"},  // 30 would not
           {"1", "7", "0.1428571428571428571428571429"},
           {"-7", "2", "-3.5"},
           {"7", "-0.25", "-28"},
           {"12345.5", "2.5", "4938.2"},
           {"0", "5", "0"},
           {"0.00", "5", "0.00"},
           {"0.0000000000000000000000000001", "2", "0"},  // tie at the last place: even
           {"0.0000000000000000000000000003", "2", "0.0000000000000000000000000002"},
           {"79228162514264337593543950335", "1", "79228162514264337593543950335"},
           {"79228162514264337593543950335", "10", "7922816251426433759354395033.5"},
       }) {
    EXPECT_EQ((D(c.a) / D(c.b)).ToString(), c.q) << c.a << " / " << c.b;
  }
  // A zero divisor is recognised at whatever scale it is written, and has its own exception type,
  // apart from overflow.
  EXPECT_THROW(D("5") / D("0.000"), DecimalDivideByZero);
  EXPECT_THROW(D("79228162514264337593543950335") / D("0.1"), std::overflow_error);
}

TEST(Decimal, AddsSubtractsAndMultipliesExactlyOrRoundsHalfToEven) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* r;
  };
  // Sums and differences take the larger scale of the two operands, so 1.0 - 1.0 is 0.0; products
  // add the scales, so 1.5 * 2.25 has three places. Unlike division, a rounded result keeps its
  // trailing zeros. 10 plus fifteen units of the 28th place would need 30 digits, so one place
  // goes: 1.5 units of the 27th place is a tie and becomes the even 2.
  for (const Case& c : std::vector<Case>{
           {"0.1", '+', "0.25", "0.35"},
           {"1.0", '-', "1.0", "0.0"},
           {"-1.5", '+', "0.25", "-1.25"},
           {"0.25", '-', "1", "-0.75"},
           {"12345.678", '+', "125", "12470.678"},
           {"1.5", '*', "2.25", "3.375"},
           {"-3", '*', "0.5", "-1.5"},
           {"125", '*', "3", "375"},
           {"0.0000000000000000000000000001", '*', "0.5", "0.0000000000000000000000000000"},
           {"0.0000000000000000000000000003", '*', "0.5", "0.0000000000000000000000000002"},
           {"79228162514264337593543950335", '+', "0.4", "79228162514264337593543950335"},
           {"1", '+', "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
           {"10", '+', "0.0000000000000000000000000005", "10.000000000000000000000000000"},
           {"10", '+', "0.0000000000000000000000000015", "10.000000000000000000000000002"},
       }) {
    const Decimal a = D(c.a), b = D(c.b);
    const Decimal r = c.op == '+' ? a + b : (c.op == '-' ? a - b : a * b);
    EXPECT_EQ(r.ToString(), c.r) << c.a << ' ' << c.op << ' ' << c.b;
  }
  const Decimal max = D("79228162514264337593543950335");
  EXPECT_THROW(max + Decimal(1), std::overflow_error);
  EXPECT_THROW(max + D("0.5"), std::overflow_error);  // rounds up past the limit
  EXPECT_THROW(max * Decimal(2), std::overflow_error);
  // The range is symmetric, so going below the negative limit fails just as going above the
  // positive one does.
  EXPECT_THROW(-max - Decimal(1), std::overflow_error);
}

TEST(Decimal, ComparesByValueWhateverTheScale) {
  EXPECT_EQ(D("1.5"), D("1.50"));
  EXPECT_EQ(D("-0"), D("0.000"));
  EXPECT_EQ(D("5"), Decimal(5));
  // Comparison uses the whole value and drops no fraction.
  EXPECT_NE(D("5.7"), Decimal(5));
  // The unsorted list mixes signs, scales and both extremes. An ordering by coefficient alone
  // would fail, since 0.25 stores 25 and 0.1 stores 1 at different scales.
  std::vector<Decimal> v = {D("0.25"), D("-1"), D("79228162514264337593543950335"), D("-2"),
                            D("0.1"), D("0"), D("0.0000000000000000000000000001"),
                            D("-79228162514264337593543950335")};
  std::sort(v.begin(), v.end());
  std::vector<std::string> texts;
  for (const auto& d : v) texts.push_back(d.ToString());
  EXPECT_EQ(texts, (std::vector<std::string>{"-79228162514264337593543950335", "-2", "-1", "0",
                                             "0.0000000000000000000000000001", "0.1", "0.25",
                                             "79228162514264337593543950335"}));
}

TEST(Decimal, CutsOrRoundsToWholeNumbers) {
  EXPECT_EQ(D("5.7").TruncateToInt32(), 5);
  EXPECT_EQ(D("-5.7").TruncateToInt32(), -5);
  EXPECT_EQ(D("5.7").Truncate().ToString(), "5");
  // The fraction is dropped before the range check, so 2147483647.9 fits and only the next whole
  // number, 2147483648, is refused. The same holds at the negative end.
  EXPECT_EQ(D("2147483647.9").TruncateToInt32(), 2147483647);
  EXPECT_EQ(D("-2147483648.9").TruncateToInt32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(D("2147483648").TruncateToInt32(), std::overflow_error);
  EXPECT_THROW(D("-2147483649").TruncateToInt32(), std::overflow_error);
  // The lowest 64-bit value has a magnitude one above the highest, so the limit depends on the
  // sign.
  EXPECT_EQ(D("-9223372036854775808").TruncateToInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(D("9223372036854775808").TruncateToInt64(), std::overflow_error);

  struct Case {
    const char* in;
    std::int64_t out;
  };
  // RoundToInt64 takes halves away from zero, unlike the half-to-even rounding of the arithmetic:
  // 2.5 gives 3, not 2, and -2.5 gives -3.
  for (const Case& c : std::vector<Case>{{"2.5", 3}, {"-2.5", -3}, {"2.4999", 2}, {"-2.4999", -2},
                                         {"150.5", 151}, {"0.5", 1}, {"0.4", 0}, {"7", 7}}) {
    EXPECT_EQ(D(c.in).RoundToInt64(), c.out) << c.in;
  }
  // Here the range check has to come after rounding: the half lifts the value to
  // 9223372036854775808, one past the 64-bit maximum.
  EXPECT_THROW(D("9223372036854775807.5").RoundToInt64(), std::overflow_error);
}

TEST(Decimal, ConvertsToTheNearestFloatAndDouble) {
  // The compiler turns each literal into the nearest double, so exact equality demands a correctly
  // rounded conversion, not just a close one.
  EXPECT_EQ(D("0.1").ToDouble(), 0.1);
  EXPECT_EQ(D("-1234.5678901234567890123456").ToDouble(), -1234.5678901234567890123456);
  EXPECT_EQ(D("79228162514264337593543950335").ToDouble(), 79228162514264337593543950335.0);
  EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
  EXPECT_EQ(D("0.1").ToFloat(), 0.1f);
  EXPECT_EQ(D("400").ToFloat(), 400.0f);
  EXPECT_EQ(D("-3.2").ToFloat(), -3.2f);
  // Just above halfway between 1 and the next float: going through double would land on the
  // halfway point and round down to 1.
  EXPECT_EQ(D("1.0000000596046447753906250001").ToFloat(), std::nextafter(1.0f, 2.0f));
}

TEST(Decimal, TakesFloatsAtTheirSignificantDigits) {
  struct Case {
    float in;
    const char* out;
  };
  // A float is taken at 7 significant digits, not at its exact binary value: 1234567.8f becomes
  // 1234568 and 0.1f becomes plain 0.1. A value under half a unit of the 28th place, such as
  // 1e-30f, becomes 0.
  for (const Case& c : std::vector<Case>{{0.1f, "0.1"}, {2.5f, "2.5"}, {-100.0f, "-100"}, {1e10f, "10000000000"},
                                         {1234567.8f, "1234568"}, {0.3333333f, "0.3333333"}, {0.0f, "0"},
                                         {1.5e-28f, "0.0000000000000000000000000001"} /* 1.49999994e-28: rounded once */, {1e-30f, "0"},
                                         {7.5f, "7.5"}}) {
    EXPECT_EQ(Decimal::FromFloat(c.in).ToString(), c.out) << c.in;
  }
  EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
  // Doubles keep 15 significant digits, so 123456789.123456789 below has nine before the point and
  // six after it.
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
  EXPECT_EQ(Decimal::FromDouble(123456789.123456789).ToString(), "123456789.123457");
  EXPECT_EQ(Decimal::FromDouble(-2e20).ToString(), "-200000000000000000000");
  // NaN and infinity have no decimal value and are reported with the same exception as a number
  // that is too large.
  EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::quiet_NaN()), std::overflow_error);
  EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::infinity()), std::overflow_error);
  EXPECT_THROW(Decimal::FromFloat(1e30f), std::overflow_error);
  EXPECT_THROW(Decimal::FromDouble(-8e28), std::overflow_error);
  // The note placement divides a chart time by a float setting.
  EXPECT_EQ((D("1000") / Decimal::FromFloat(0.45f)).ToString(), "2222.2222222222222222222222222");
}

TEST(Decimal, BuildsFromIntegersAndParts) {
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  // The first argument is the low 64 bits of the coefficient and the second counts units of 2^64,
  // so (0, 1) is 18446744073709551616. The last is the scale: 15 at one place, negative, is -1.5.
  EXPECT_EQ(Decimal::FromParts(15, 0, true, 1).ToString(), "-1.5");
  EXPECT_EQ(Decimal::FromParts(0, 1, false, 0).ToString(), "18446744073709551616");
  // A scale above 28 is a bad argument, not an overflow, so the exception type differs.
  EXPECT_THROW(Decimal::FromParts(1, 0, false, 29), std::out_of_range);
}

}  // namespace
