/*
 * Builds two test routes over a shared OfferedFiles, each lambda holding its own copy of the
 * pointer. One checks a POST body for a "paths" array of strings and offers those paths. The other
 * takes whatever is pending and discards it.
 */
#include "devserver/offered_files_routes.hpp"

#include <vector>

#include "core/support/json.hpp"

namespace tivra::devserver {

std::map<std::string, DevRoute> offered_files_test_routes(
    std::shared_ptr<bridge::OfferedFiles> files) {
  auto json_response = [](const Json& body, int status = 200) {
    return DevResponse{status, "application/json", body.dump()};
  };
  return {
      {"/__test/offered-files",
       [=](const DevRequest& request) {
         const Json body = Json::parse(request.body, nullptr, false);
         if (request.method != "POST" || !body.is_object() || !body.contains("paths") ||
             !body["paths"].is_array()) {
           return json_response({{"error", R"(expected POST {"paths": [...]})"}}, 400);
         }
         std::vector<std::string> paths;
         for (const auto& path : body["paths"]) {
           // One non-string entry refuses the whole request before anything is offered.
           if (!path.is_string()) return json_response({{"error", "paths are texts"}}, 400);
           paths.push_back(path.get<std::string>());
         }
         files->offer(paths);
         return json_response({{"offered", paths.size()}});
       }},
      {"/__test/offered-files/reset",
       [=](const DevRequest&) {
         // Answers the same for any method and body.
         files->take();
         return json_response({{"reset", true}});
       }},
  };
}

}  // namespace tivra::devserver
