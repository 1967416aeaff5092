#pragma once
// The settings of a user profile, by name. Every setting is a variable of the profile: numbered
// ones ("I#" n integers, "B#" n Booleans, "S#" n texts) and a few named ones. Code reads and
// writes them through these names, never by spelling out the variable:
//
//     const int tempo = Get(profile, setting::kDefaultTempo);
//     Set(profile, setting::kVerticalChords, true);
//
// A missing variable reads as 0, false or an empty text; ranges and defaults are applied where
// a setting is used.

#include <string>
#include <string_view>

#include "chords/diagram_settings.h"
#include "storage/item_tree.h"

namespace kelwise {

struct IntSetting {
    std::string_view name;
};
struct BoolSetting {
    std::string_view name;
};
struct TextSetting {
    std::string_view name;
};

inline int Get(const TDataItem& profile, IntSetting setting) {
    return profile.GetInt(setting.name, 0);
}
inline void Set(TDataItem& profile, IntSetting setting, int value) {
    profile.SetInt(setting.name, value);
}
inline bool Get(const TDataItem& profile, BoolSetting setting) {
    return profile.GetBool(setting.name, false);
}
inline void Set(TDataItem& profile, BoolSetting setting, bool value) {
    profile.SetBool(setting.name, value);
}
inline std::string Get(const TDataItem& profile, TextSetting setting) {
    return profile.GetString(setting.name, "");
}
inline void Set(TDataItem& profile, TextSetting setting, std::string_view value) {
    profile.SetString(setting.name, value);
}

namespace setting {

// Integers.
inline constexpr IntSetting kFretboardView{"I#0"};    // 0 above, 1 front, 2 left-handed above,
                                                      // 3 left-handed front
inline constexpr IntSetting kFretboardWood{"I#1"};    // 0 maple, 1 rosewood, 2 mahogany, 3 ebony
inline constexpr IntSetting kMidiDevice{"I#2"};       // position in the MIDI device list
inline constexpr IntSetting kInstrument{"I#3"};       // program of notes and chords, 24..30
inline constexpr IntSetting kBeatSound{"I#4"};        // drill beat drum: note = value + 35
inline constexpr IntSetting kStoredTempo{"I#5"};      // written by the defaults, read by nothing
inline constexpr IntSetting kStoredLevel{"I#6"};      // written by the defaults, read by nothing
inline constexpr IntSetting kSelectedProfile{"I#7"};  // on the root: 0 the root, k the k-th profile
inline constexpr IntSetting kNoteStyle{"I#8"};        // fretboard notes choice, stored only
inline constexpr IntSetting kCurrentDrill{"I#11"};    // position among the own drills
inline constexpr IntSetting kMaxFret{"I#12"};         // highest fret drills place chords at
inline constexpr IntSetting kNotation{"I#13"};        // list position of the notation choice
inline constexpr IntSetting kDefaultTempo{"I#14"};    // beats per minute (playback/tempo.h)
inline constexpr IntSetting kCoursePage{"I#15"};      // current course page
inline constexpr IntSetting kActiveTab{"I#16"};       // position of the active tab page
inline constexpr IntSetting kFinderKey{"I#17"};       // finder key code
inline constexpr IntSetting kGrooveSlot{"I#19"};      // selected groove slot (metre)
inline constexpr IntSetting kDrillShow{"I#21"};       // the drill's "Show" choice
inline constexpr IntSetting kDiagramLabels{"I#22"};  // marker labels: 0 fingers, 1 notes, 2 degrees
inline constexpr IntSetting kTransposition{"Tuning"};  // semitones, -5..+5
inline constexpr IntSetting kGrooveActivePage{"GrooveActivePage"};
inline constexpr IntSetting kDrillCount{"DrillCount"};  // number of own drills

// Booleans.
inline constexpr BoolSetting kStoredFlag{"B#0"};  // written by the defaults, read by nothing
inline constexpr BoolSetting kDefaultsApplied{"B#1"};
inline constexpr BoolSetting kVerticalChords{"B#2"};  // chord diagrams drawn upright
inline constexpr BoolSetting kArchiveSkills{"B#5"};   // skill pictures on the archive page
inline constexpr BoolSetting kHideFretboard{"B#6"};   // fretboard panel hidden over the tab pages
inline constexpr BoolSetting kDoubleQuestion{"B#7"};
inline constexpr BoolSetting kDoubleAnswer{"B#8"};
inline constexpr BoolSetting kNylonStrings{"B#9"};
inline constexpr BoolSetting kVariableTempo{"B#13"};
inline constexpr BoolSetting kRotateTempo{"B#14"};
// Named variables that older versions ignore.
inline constexpr BoolSetting kListen{"Listen"};            // drills hear the guitar
inline constexpr BoolSetting kFollowTempo{"FollowTempo"};  // a listening drill's tempo follows

// Texts.
inline constexpr TextSetting kTuningNotes{"S#0"};  // six notes, lowest string first
inline constexpr TextSetting kProfileName{"S#1"};
inline constexpr TextSetting kTuningAccidentals{"S#2"};  // "s" or "f" per string
inline constexpr TextSetting kStudyGroups{"S#6"};
inline constexpr TextSetting kUserGroups{"S#7"};
inline constexpr TextSetting kUserChords{"S#8"};  // chord records, one a line
inline constexpr TextSetting kFinderChordType{"S#9"};
inline constexpr TextSetting kVoicingSequences{"S#11"};  // XML text
inline constexpr TextSetting kMicroData{"MicroData"};    // XML text of the micro document
inline constexpr TextSetting kShortList{"ShortList"};    // group keys, one a line
// The audio input to listen to: a device name, empty for the default input, "none" for none.
inline constexpr TextSetting kInputDevice{"InputDevice"};
// The measured delay of each input device, one a line: milliseconds, a tab, the device name.
inline constexpr TextSetting kInputOffsets{"InputOffsets"};

}  // namespace setting

// The diagram orientation and the notation the profile chose.
DiagramSettings DiagramSettingsFromProfile(const TDataItem& profile);

// Variables kept per groove slot or per own drill.
std::string PatternVariable(int slot);     // "Ptn#" slot: groove text of the slot
std::string DoubleTimeVariable(int slot);  // "DT" slot: double time, default true
std::string DrillVariable(int n);          // "Drill#" n: own drill n

}  // namespace kelwise
