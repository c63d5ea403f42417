#pragma once
#include <string>

namespace tivra {

// The shortest decimal text that reads back as the same double, without exponent and
// without a fractional part when whole: 12, 12.5, 2.200000000000001.
std::string shortest_decimal(double value);

}  // namespace tivra
