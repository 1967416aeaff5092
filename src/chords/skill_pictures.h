#pragma once
// The small pictures of the user's skill levels: the strip of three squares beside an archive
// chord ("SKL:" followed by the levels of finger training, reading and ear-training) and the
// skill icons of the drill links ("ChordSkill" followed by a level 0..5).

#include <optional>
#include <string_view>

#include <QImage>

namespace kelwise {

inline constexpr std::string_view kSkillStripPrefix = "SKL:";
inline constexpr std::string_view kSkillIconPrefix = "ChordSkill";
inline constexpr int kSkillIconSize = 11;

// The strip is as tall as a labelled small diagram in the orientation the program started
// with, so that it lines up with the diagrams beside it. 16 bits per pixel.
QImage DrawSkillStrip(std::string_view name, bool verticalDiagrams, int scale = 1);

// The icon of a level 0..5.
QImage DrawSkillIcon(int level, int scale = 1);
// The level of a "ChordSkill" name, when it names one of the six icons.
std::optional<int> SkillIconLevel(std::string_view name);

}  // namespace kelwise
