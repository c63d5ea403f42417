#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/assets/asset_table.hpp"

namespace tivra::assets {

struct AssetAnswer {
  int status = 200;
  std::string key;                                           // the table key that was chosen
  std::string content_type;                                  // bare MIME type
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Security-Policy on HTML
  std::string body;                                          // decompressed bytes
};

// The content type for a key, by its extension; "application/octet-stream" for others.
std::string content_type_for(std::string_view key);

// Chooses the key for a requested path: drop one trailing "/", percent-decode, empty ->
// "/index.html", then the path, path + ".html", path + "/index.html", then "/index.html".
std::string choose_key(std::span<const EmbeddedAsset> table, std::string_view request_path);

// Serves a request path from the table. HTML answers carry the given policy.
// Answers 500 only when the table lacks "/index.html" or an entry fails to decompress.
AssetAnswer serve_asset(std::span<const EmbeddedAsset> table, std::string_view request_path,
                        std::string_view content_security_policy);

// Decompresses one Brotli buffer; false when it is corrupt.
bool brotli_decompress(std::span<const unsigned char> in, std::string& out);

}  // namespace tivra::assets
