#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/media/export_engine.hpp"
#include "core/media/export_plan.hpp"

// How much room an export asks for on the output's disk before it starts.
namespace tivra::media {

// The bytes the finished video is expected to take: each clip's share of its source at the
// source's own rate (its bytes over its length), grown with the picture's area when the
// quality enlarges it. A source whose length is not known counts at a camera's rate (20 Mbit/s)
// for as long as the clip, but never more than its whole file; one that cannot be read adds
// nothing.
double expected_video_bytes(const std::vector<ExportClip>& clips, const ExportSources& sources,
                            const Quality& quality);

// The most the finished video can be expected to take without probing the sources: each clip
// counts its whole source file. None when the quality may enlarge the picture of a source
// (by how much only the source can tell).
std::optional<double> most_video_bytes(const std::vector<ExportClip>& clips,
                                       const ExportSources& sources, const Quality& quality);

// The free bytes to ask for when an engine's files take `bytes_on_disk` at most: a tenth more,
// and room for the containers' own headers.
std::uintmax_t bytes_to_ask(double bytes_on_disk);

// "812 kB", "3.4 MB", "27 MB", "1.2 GB" (powers of 1000, as file managers show sizes).
std::string size_text(std::uintmax_t bytes);

// The refusal when the output's folder has too little room.
std::string not_enough_space_text(const std::string& folder, std::uintmax_t needed,
                                  std::uintmax_t free);

}  // namespace tivra::media
