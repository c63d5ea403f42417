#pragma once
#include "core/media/export_engine.hpp"

namespace tivra::media {

// Cuts every clip that takes part into a piece of its own, encoded; joins the pieces,
// encoding once more; and for the notes burns them into the joined video in a third run.
// It can make every export, so it is the engine every other one falls back to.
PlanOutcome plan_cut_join(const ExportInputs& inputs);

}  // namespace tivra::media
