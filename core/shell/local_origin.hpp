#pragma once
#include <optional>
#include <string_view>

#include "core/assets/serve.hpp"

// The application's own origin as every shell serves it: the embedded pages under
// "tivra://app/", each HTML page with the content security policy.
namespace tivra::shell {

// Whether `url` is a page of the application's own origin: it starts with "tivra://app/".
// The only pages allowed to call the core or to be navigated to.
bool is_own_page(std::string_view url);

// The answer to the web view's request for `url`, whose path is `path`: the embedded asset,
// or nothing for a URL outside the application's origin (not served).
std::optional<assets::AssetAnswer> local_origin_answer(std::string_view url, std::string_view path);

}  // namespace tivra::shell
