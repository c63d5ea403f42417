#pragma once
#include <cstddef>
#include <span>

namespace tivra::assets {

// One asset of the web UI: its absolute path from the site root and its Brotli-compressed bytes.
struct EmbeddedAsset {
  const char* key;
  const unsigned char* data;
  std::size_t size;
};

// The table generated from the built UI at build time.
std::span<const EmbeddedAsset> embedded_assets();

}  // namespace tivra::assets
