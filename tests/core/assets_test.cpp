/*
 * Tests the embedded-asset serving rules against a small table built in a fixture. Each text is
 * Brotli-compressed at set-up and listed as an EmbeddedAsset that points into the fixture's own
 * strings. choose_key is checked case by case for how a request path maps to a key, including the
 * fallback to /index.html. serve_asset is checked for decompressed bodies, content types and the
 * policy header, which appears on HTML answers only. The last test pins the whole policy text.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/csp.hpp"
#include "core/assets/serve.hpp"

namespace tivra::assets {
namespace {

// A small table compressed at test time, shaped like the built UI.
class AssetTable : public ::testing::Test {
 protected:
  // Entries are made only after every add, because table_ holds raw pointers into keys_ and
  // packed_, and pushing onto those vectors could move their strings.
  void SetUp() override {
    add("/index.html", "<!doctype html><title>start</title>");
    add("/assets/index-abc.js", "console.log(1)");
    add("/assets/logo-1.jpg", "JPEG");
    add("/docs/index.html", "<p>docs</p>");
    add("/about.html", "<p>about</p>");
    add("/a b.svg", "<svg/>");
    add("/data.bin", "bin");
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      table_.push_back({keys_[i].c_str(), reinterpret_cast<const unsigned char*>(packed_[i].data()),
                        packed_[i].size()});
    }
  }
  void add(std::string key, const std::string& text) {
    // The buffer is the encoder's worst-case size plus slack, cut afterwards to the compressed
    // size.
    std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 64, '\0');
    std::size_t size = out.size();
    // If compression fails, ASSERT_TRUE returns from add before the key is stored, so that asset
    // is left out of the table.
    ASSERT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const uint8_t*>(text.data()), &size,
                                      reinterpret_cast<uint8_t*>(out.data())));
    out.resize(size);
    keys_.push_back(std::move(key));
    packed_.push_back(std::move(out));
  }
  std::vector<std::string> keys_, packed_;
  std::vector<EmbeddedAsset> table_;
};

TEST_F(AssetTable, ChoosesKeysByTheServingRule) {
  struct Case {
    const char* request;
    const char* key;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/assets/index-abc.js/", "/assets/index-abc.js"},  // one trailing slash dropped
      {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/a%20b.svg", "/a b.svg"},
      {"/projects/42/playback", "/index.html"},  // client-side route
      {"/assets/missing.js", "/index.html"},
      {"/assets/index-abc.js//", "/index.html"},  // only one slash is dropped
  };
  // The request is printed on failure so the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(choose_key(table_, c.request), c.key) << c.request;
}

TEST_F(AssetTable, ServesDecompressedBodiesWithTypesAndPolicyOnHtmlOnly) {
  const std::string csp = app::content_security_policy("http://ipc.localhost");
  // "/" and "/index.html" must give the same decompressed bytes.
  auto root = serve_asset(table_, "/", csp);
  auto index = serve_asset(table_, "/index.html", csp);
  EXPECT_EQ(root.body, "<!doctype html><title>start</title>");
  EXPECT_EQ(root.body, index.body);
  EXPECT_EQ(root.content_type, "text/html");
  // An HTML answer carries exactly one header, the policy, while the script answer below must
  // carry none.
  ASSERT_EQ(root.headers.size(), 1u);
  EXPECT_EQ(root.headers[0].first, "Content-Security-Policy");
  EXPECT_EQ(root.headers[0].second, csp);

  auto js = serve_asset(table_, "/assets/index-abc.js", csp);
  EXPECT_EQ(js.body, "console.log(1)");
  EXPECT_EQ(js.content_type, "text/javascript");
  EXPECT_TRUE(js.headers.empty());
  EXPECT_EQ(serve_asset(table_, "/assets/logo-1.jpg", csp).content_type, "image/jpeg");
  // The %20 in the request is decoded before the lookup, so the key with a space is found.
  EXPECT_EQ(serve_asset(table_, "/a%20b.svg", csp).content_type, "image/svg+xml");
  // An extension with no known type falls back to application/octet-stream.
  EXPECT_EQ(serve_asset(table_, "/data.bin", csp).content_type, "application/octet-stream");
}

// The whole string is compared, so any change to the policy text fails this test.
TEST(ContentSecurityPolicy, MatchesThePolicyByteForByte) {
  EXPECT_EQ(app::content_security_policy("http://ipc.localhost"),
            "default-src 'self' 'unsafe-inline' 'unsafe-eval' ipc: http://ipc.localhost "
            "http://127.0.0.1:* ws://127.0.0.1:*; "
            "media-src 'self' 'unsafe-inline' http://127.0.0.1:* asset:; "
            "connect-src 'self' 'unsafe-inline' ipc: http://ipc.localhost http://127.0.0.1:* "
            "ws://127.0.0.1:*; "
            "script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
            "style-src 'self' 'unsafe-inline';");
}

}  // namespace
}  // namespace tivra::assets
