// Doubles and floats made decimals as .NET's System.Decimal makes them: DecimalOfBinary.cs is
// compiled with mono's C# compiler at test time and converts the same bit patterns. The cases
// are the edges: the range limit of 2^96 (checked on the value, before the 15- or 7-digit
// rounding), and values so small that their last kept digit falls past the 28th place (rounded
// once there, not first to 15 or 7 digits and then again).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/decimal.h"
#include "tests/chart/chart_test_util.h"

namespace {

using Gloamreel::Decimal;

struct Case {
  bool isFloat;
  std::uint64_t bits;
  const char* expected;  // "overflow" for a value out of range
};

// Bit patterns, so both sides convert exactly the same binary value.
const Case kCases[] = {
    {false, 0x45F0000000000000, "overflow"},  // 2^96 as a double
    {false, 0xC5F0000000000000, "overflow"},  // -2^96
    {true, 0x6F800000, "overflow"},           // 2^96 as a float
    {true, 0xEF800000, "overflow"},           // -2^96
    {false, 0x45EFFFFFFFFFFFFF, "79228162514264300000000000000"},  // the double below 2^96
    {true, 0x6F7FFFFF, "79228160000000000000000000000"},           // the float below 2^96
    // Tiny doubles: 15 digits would reach past the 28th place.
    {false, 0xBCFF27632DEEFAE5, "-0.0000000000000069175458934297"},
    {false, 0x3CE1ADFAE4BD0FAF, "0.0000000000000019628309623369"},
    {false, 0x3A1303C73EFD0676, "0.0000000000000000000000000001"},  // 6e-29
    {false, 0x39E95A5EFEA6B347, "0"},                               // 1e-29
    // Tiny floats: 7 digits would reach past the 28th place.
    {true, 0x1AC34579, "0.0000000000000000000000807623"},
    {true, 0x197206AA, "0.0000000000000000000000125125"},
    {true, 0x113E25C8, "0.0000000000000000000000000001"},  // 1.5e-28f, just under 1.5e-28
    // Ordinary values.
    {false, 0x3FB999999999999A, "0.1"},
    {true, 0x3DCCCCCD, "0.1"},
    {false, 0x3FD5555555555555, "0.333333333333333"},
};

std::string Ours(const Case& c) {
  try {
    const Decimal d = c.isFloat ? Decimal::FromFloat(std::bit_cast<float>(static_cast<std::uint32_t>(c.bits)))
                                : Decimal::FromDouble(std::bit_cast<double>(c.bits));
    return d.ToString();
  } catch (const std::overflow_error&) {
    return "overflow";
  }
}

std::string Line(const Case& c) {
  char buf[40];
  std::snprintf(buf, sizeof buf, c.isFloat ? "f %08llx" : "d %016llx", static_cast<unsigned long long>(c.bits));
  return buf;
}

TEST(DecimalOfBinary, RangeAndTinyValuesConvertAsExpected) {
  for (const Case& c : kCases) EXPECT_EQ(Ours(c), c.expected) << Line(c);
}

TEST(DecimalOfBinary, DotNetConvertsTheSameValuesTheSameWay) {
  if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "mono's mcs and mono are not installed (Debian packages mono-mcs, mono-runtime): "
                    "the conversions are not compared with .NET's";
  }
  chart_test::ScratchDir dir;
  const std::string exe = dir.File("DecimalOfBinary.exe");
  const std::string source = std::string(GLOAMREEL_FIXTURES) + "/decimal/DecimalOfBinary.cs";
  ASSERT_EQ(std::system(("mcs -nologo -out:'" + exe + "' '" + source + "' >/dev/null 2>&1").c_str()), 0);

  std::string input;
  for (const Case& c : kCases) input += Line(c) + "\n";
  chart_test::WriteAll(dir.File("in.txt"), input);
  ASSERT_EQ(std::system(("mono '" + exe + "' <'" + dir.File("in.txt") + "' >'" + dir.File("out.txt") + "'").c_str()), 0);
  const std::string out = chart_test::ReadAll(dir.File("out.txt"));

  std::size_t at = 0;
  for (const Case& c : kCases) {
    const std::size_t end = out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "no answer from .NET for " << Line(c);
    EXPECT_EQ(Ours(c), out.substr(at, end - at)) << Line(c);
    at = end + 1;
  }
}

}  // namespace
