// The rule that picks an embedded page asset for a requested path: whatever is asked, the
// answer is an asset of the table (or the start page), served whole with its type.
#include <brotli/encode.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/serve.hpp"
#include "fuzz/check.hpp"

namespace {

// Holds each body, its Brotli-compressed bytes, and table entries that point into those bytes, all
// in the same key order.
struct Table {
  std::map<std::string, std::string> bodies;
  std::vector<std::vector<unsigned char>> compressed;
  std::vector<tivra::assets::EmbeddedAsset> assets;
};

const Table& table() {
  // Built once and kept static, because each entry holds raw pointers into the map's keys and into
  // compressed.
  static const Table t = [] {
    Table t;
    t.bodies = {{"/index.html", "<!doctype html><title>start</title>"},
                {"/assets/app.js", "console.log(1)"},
                {"/assets/style.css", "body{}"},
                {"/favicon.ico", std::string("\0\1\2", 3)},
                {"/videos.html", "<p>videos</p>"},
                {"/projects/index.html", "<p>projects</p>"}};
    for (const auto& [key, body] : t.bodies) {
      // The buffer is sized at the encoder's bound plus slack, then cut to the size the encoder
      // reports.
      std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(body.size()) + 16);
      std::size_t out_size = out.size();
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            body.size(), reinterpret_cast<const std::uint8_t*>(body.data()),
                            &out_size, out.data());
      out.resize(out_size);
      t.compressed.push_back(std::move(out));
    }
    std::size_t i = 0;
    // Pointers are taken only after compressed is fully filled, so no later growth can move them;
    // compressed[i] matches this map order.
    for (const auto& entry : t.bodies) {
      t.assets.push_back({entry.first.c_str(), t.compressed[i].data(), t.compressed[i].size()});
      ++i;
    }
    return t;
  }();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra::assets;
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const Table& t = table();
  const std::string key = choose_key(t.assets, path);
  FUZZ_CHECK(t.bodies.count(key) == 1);
  const AssetAnswer answer = serve_asset(t.assets, path, "default-src 'self'");
  FUZZ_CHECK(answer.status == 200);
  FUZZ_CHECK(answer.key == key);
  FUZZ_CHECK(answer.body == t.bodies.at(key));
  FUZZ_CHECK(answer.content_type == content_type_for(key));
  // Runs on the raw path only to exercise it with any bytes; its result is not checked.
  content_type_for(path);
  return 0;
}
