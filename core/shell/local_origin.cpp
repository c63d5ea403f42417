/*
 * Decides which URLs are the app's own pages and answers them from the embedded assets.
 */
#include "core/shell/local_origin.hpp"

#include <string>

#include "core/app/csp.hpp"
#include "core/app/identity.hpp"

namespace tivra::shell {

bool is_own_page(std::string_view url) {
  // Requiring '/' right after the origin refuses URLs that merely share its prefix, and the bare
  // origin too, which local_origin_answer admits separately.
  return url.size() > app::kOrigin.size() && url.starts_with(app::kOrigin) &&
         url[app::kOrigin.size()] == '/';
}

std::optional<assets::AssetAnswer> local_origin_answer(std::string_view url,
                                                       std::string_view path) {
  if (!is_own_page(url) && url != app::kOrigin) return std::nullopt;
  static const std::string csp = app::content_security_policy(app::kCallEndpoint);
  return assets::serve_asset(assets::embedded_assets(), path.empty() ? "/" : path, csp);
}

}  // namespace tivra::shell
