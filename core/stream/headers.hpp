#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tivra::stream {

// One request header as received: the library strips leading blanks of a value and keeps
// trailing ones.
struct Header {
  std::string name;
  std::string value;
};
using Headers = std::vector<Header>;

bool equals_ignoring_case(std::string_view a, std::string_view b);

// Whether the request names this server as its host: exactly one Host header whose value
// (trailing blanks aside) is "127.0.0.1:48765". A page of another site whose name was made
// to resolve to the loopback address sends its own name and is refused.
bool host_is_ours(const Headers& headers);

}  // namespace tivra::stream
