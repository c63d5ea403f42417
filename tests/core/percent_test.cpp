#include <gtest/gtest.h>

#include "core/stream/stream_url.hpp"
#include "core/support/number_text.hpp"
#include "core/support/percent.hpp"

namespace tivra {
namespace {

TEST(PercentCoding, EncodesEveryByteButUnreservedOnes) {
  EXPECT_EQ(percent_encode("C:\\Maç 1.mp4"), "C%3A%5CMa%C3%A7%201.mp4");
  EXPECT_EQ(percent_encode("aZ09-._~/+&%#"), "aZ09-._~%2F%2B%26%25%23");
  EXPECT_EQ(stream::stream_url("/v/a b.mp4"), "http://127.0.0.1:48765/video?path=%2Fv%2Fa%20b.mp4");
}

TEST(PercentCoding, RoundTripsAwkwardPaths) {
  for (const char* path : {"/home/ana/Maç 1.mp4", "/tmp/a b/&%+#?.mov", "/x/%41%zz/ü😀.mkv", ""}) {
    EXPECT_EQ(percent_decode(percent_encode(path)), path);
  }
}

TEST(PercentCoding, DecodesLeniently) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%ZZ", "%ZZ"}, {"%4", "%4"}, {"%", "%"}, {"a+b", "a+b"}, {"%2f%2F", "//"}, {"%%41", "%A"},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.in), c.out) << c.in;
  EXPECT_FALSE(is_valid_utf8(percent_decode("%FF")));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // surrogate
  EXPECT_TRUE(is_valid_utf8("Maç 😀"));
}

TEST(NumberText, ShortestRoundTripWithoutExponent) {
  EXPECT_EQ(shortest_decimal(12), "12");
  EXPECT_EQ(shortest_decimal(12.5), "12.5");
  EXPECT_EQ(shortest_decimal(2.2 + 1e-15), "2.200000000000001");
  EXPECT_EQ(shortest_decimal(1e-7), "0.0000001");
  EXPECT_EQ(shortest_decimal(1e21), "1000000000000000000000");
}

}  // namespace
}  // namespace tivra
