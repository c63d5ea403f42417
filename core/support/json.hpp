#pragma once
#include <nlohmann/json.hpp>

namespace tivra {

// The core's JSON value. Key order is visible to the page (rows keep their column order), so
// objects keep the order in which their keys were written.
using Json = nlohmann::ordered_json;

}  // namespace tivra
