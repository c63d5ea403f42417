#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/bridge/offered_files.hpp"
#include "devserver/http_front.hpp"

namespace tivra::devserver {

// Test routes that stand in for "tivra FILE..." and a second start handing files over:
//   POST /__test/offered-files {"paths": [...]}   offers the paths to the page
//   POST /__test/offered-files/reset {}           drops what no page took
std::map<std::string, DevRoute> offered_files_test_routes(
    std::shared_ptr<bridge::OfferedFiles> files);

}  // namespace tivra::devserver
