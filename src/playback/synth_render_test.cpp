#include "playback/synth_render.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(SynthRender, Placeholder) {}

}  // namespace
}  // namespace kelwise
