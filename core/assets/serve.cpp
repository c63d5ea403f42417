/*
 * Answers a request path from the embedded asset table. It chooses a key, looks it up,
 * Brotli-decompresses the bytes, sets the content type from the key's ending, and adds the policy
 * header to HTML. A key that cannot be found or decoded gives a 500 plain-text answer.
 */
#include "core/assets/serve.hpp"

#include <brotli/decode.h>

#include <algorithm>

#include "core/support/percent.hpp"

namespace tivra::assets {
namespace {
// Linear scan with exact, case-sensitive key matching; the first match wins.
const EmbeddedAsset* find(std::span<const EmbeddedAsset> table, std::string_view key) {
  for (const auto& a : table) {
    if (key == a.key) return &a;
  }
  return nullptr;
}
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

std::string content_type_for(std::string_view key) {
  struct Entry {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr Entry kTypes[] = {
      {".html", "text/html"},   {".js", "text/javascript"}, {".mjs", "text/javascript"},
      {".css", "text/css"},     {".svg", "image/svg+xml"},  {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},  {".png", "image/png"},      {".json", "application/json"},
      {".ico", "image/x-icon"}, {".woff2", "font/woff2"},
  };
  // The key is lowercased so that "/A.PNG" still maps to image/png.
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The first matching suffix in table order wins. An unknown ending gives
  // application/octet-stream.
  for (const auto& e : kTypes) {
    if (ends_with(lower, e.ext)) return std::string(e.type);
  }
  return "application/octet-stream";
}

std::string choose_key(std::span<const EmbeddedAsset> table, std::string_view request_path) {
  std::string_view raw = request_path;
  // One trailing slash is removed before decoding, so "/" becomes empty and maps to "/index.html".
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (path.empty()) return "/index.html";
  // "/clips" tries "/clips", then "/clips.html", then "/clips/index.html". Any path that matches
  // none of them is answered with "/index.html".
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (find(table, candidate)) return candidate;
  }
  return "/index.html";
}

bool brotli_decompress(std::span<const unsigned char> in, std::string& out) {
  out.clear();
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return false;
  std::size_t avail_in = in.size();
  const std::uint8_t* next_in = in.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // Each round decodes into a 64 KiB stack buffer and appends what was written. The loop stops on
  // success, on an error, or on a need for more input when the data is cut short; only success
  // answers true.
  char buf[64 * 1024];
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t avail_out = sizeof buf;
    auto* next_out = reinterpret_cast<std::uint8_t*>(buf);
    result =
        BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(buf, sizeof buf - avail_out);
  }
  BrotliDecoderDestroyInstance(state);
  return result == BROTLI_DECODER_RESULT_SUCCESS;
}

AssetAnswer serve_asset(std::span<const EmbeddedAsset> table, std::string_view request_path,
                        std::string_view content_security_policy) {
  AssetAnswer answer;
  answer.key = choose_key(table, request_path);
  const EmbeddedAsset* asset = find(table, answer.key);
  // A failed decode leaves a partial body, which the error text then replaces.
  if (!asset || !brotli_decompress({asset->data, asset->size}, answer.body)) {
    answer.status = 500;
    answer.content_type = "text/plain";
    answer.body = "Asset not available";
    return answer;
  }
  answer.content_type = content_type_for(answer.key);
  // Only HTML answers carry the content security policy header.
  if (ends_with(answer.key, ".html")) {
    answer.headers.emplace_back("Content-Security-Policy", std::string(content_security_policy));
  }
  return answer;
}

}  // namespace tivra::assets
