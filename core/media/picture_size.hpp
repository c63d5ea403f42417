#pragma once

namespace tivra::media {

// A picture's size in pixels, as shown (turned pictures already turned).
struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

}  // namespace tivra::media
