#pragma once
#include "core/media/export_engine.hpp"

namespace tivra::media {

// The fast export: each clip's whole groups of pictures are copied from its source untouched,
// and only the pictures between a cut and the nearest key frame are encoded, to the source's
// own profile and picture format; the sound of every clip is cut and encoded in one run, and
// one last run joins the pieces. It makes only exports at the source's size with nothing
// burned in, of H.264 sources of one shape; for any other it declines (the next engine
// makes it).
PlanOutcome plan_fast_cut(const ExportInputs& inputs);

}  // namespace tivra::media
