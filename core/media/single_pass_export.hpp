#pragma once
#include "core/media/export_engine.hpp"

namespace tivra::media {

// The export in one FFmpeg run: every clip is cut, joined, given the notes and encoded at once
// (a larger export in parts of a bounded number of clips, joined with the picture copied). It
// needs the sources read by ffprobe: a clip whose source is missing or unreadable fails before
// anything is encoded, and without ffprobe it declines (the export then cuts and joins).
PlanOutcome plan_single_pass(const ExportInputs& inputs);

}  // namespace tivra::media
