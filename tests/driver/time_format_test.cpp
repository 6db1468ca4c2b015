// The program time as the trace and the scripts write it, and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/scripted_input.h"

namespace {

TEST(TimeFormat, MillisecondsWithTwoDecimalsReadBackAsWritten) {
  // Each of these is a multiple of 10 microseconds, so two decimals of a millisecond hold it
  // exactly: 123'456'780 is 123456.78. A time such as 5 could not make the round trip.
  const std::int64_t times[] = {0, 10, 90, 100, 1'000, 1'230, 123'456'780, driver::LatestTime};
  for (const std::int64_t micros : times) {
    const std::string text = driver::FormatTime(micros);
    EXPECT_EQ(driver::ParseMilliseconds(text), micros) << text;
  }
  EXPECT_EQ(driver::FormatTime(1'230), "1.23");
  EXPECT_EQ(driver::FormatTime(5), "0.00") << "a time between two hundredths is written as the first";
}

TEST(TimeFormat, WholeOrOneOrTwoDecimalsAndNothingElse) {
  const struct {
    std::string_view text;
    // An empty optional means the text is refused. The limit is tried on both sides: 1000000000000
    // is taken and one more is not, while twenty nines exceed what 64 bits hold. A sign is refused
    // even on zero, as in -0.
    std::optional<std::int64_t> micros;
  } cases[] = {
      {"1200", 1'200'000},       {"1200.5", 1'200'500},   {"1200.05", 1'200'050},  {"0.1", 100},
      {"007", 7'000},            {"1000000000000", driver::LatestTime},
      {"1000000000001", {}},     {"", {}},                {".5", {}},              {"5.", {}},
      {"5.123", {}},             {"-0", {}},              {"-5", {}},              {"+5", {}},
      {"5.-1", {}},              {"5 ", {}},              {" 5", {}},              {"0x10", {}},
      {"1e3", {}},               {"5.a", {}},             {"99999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(driver::ParseMilliseconds(c.text), c.micros) << '"' << c.text << '"';
}

}  // namespace
