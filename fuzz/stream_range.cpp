// The Range headers against a file size: whatever the headers hold, an answer either covers a
// part inside the file or is refused, and the status says whether any Range header came.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/stream/byte_range.hpp"
#include "core/stream/headers.hpp"
#include "fuzz/check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra::stream;
  FuzzedDataProvider in(data, size);
  // Small sizes, where every edge is near, as often as sizes anywhere in 64 bits.
  const std::uint64_t file_size = in.ConsumeBool()
                                      ? in.ConsumeIntegralInRange<std::uint64_t>(0, 2000)
                                      : in.ConsumeIntegral<std::uint64_t>();
  Headers headers;
  bool any_range = false;
  const int count = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < count; ++i) {
    Header header;
    header.name = in.ConsumeBool()
                      ? std::string(in.PickValueInArray({"Range", "range", "RANGE", "Host"}))
                      : in.ConsumeRandomLengthString(12);
    header.value = in.ConsumeRandomLengthString(80);
    any_range = any_range || equals_ignoring_case(header.name, "Range");
    headers.push_back(std::move(header));
  }

  const ByteRange range = resolve_range(file_size, headers);
  FUZZ_CHECK(range.status == (any_range ? 206u : 200u));
  if (file_size == 0) FUZZ_CHECK(!range.satisfiable);
  if (range.satisfiable) {
    FUZZ_CHECK(range.start <= range.end);
    FUZZ_CHECK(range.end < file_size);
    FUZZ_CHECK(range.length() >= 1 && range.length() <= file_size);
  }
  if (!any_range && file_size > 0) {
    FUZZ_CHECK(range.satisfiable && range.start == 0 && range.end == file_size - 1);
  }
  host_is_ours(headers);

  // A number reads back from its decimal text, with or without a "+".
  const std::uint64_t n = in.ConsumeIntegral<std::uint64_t>();
  FUZZ_CHECK(read_range_number(std::to_string(n)) == n);
  FUZZ_CHECK(read_range_number("+" + std::to_string(n)) == n);
  const std::string text = in.ConsumeRemainingBytesAsString();
  if (const auto value = read_range_number(text)) {
    const std::string digits = text.starts_with('+') ? text.substr(1) : text;
    FUZZ_CHECK(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos);
  }
  return 0;
}
