#pragma once
// A user profile. All settings and progress of one user are variables of a TDAXUser (see
// user_settings.h for the settings and skill_records.h for the progress records); the profile
// also keeps a few small lists of its own: the short list of chord groups, the own drills, the
// double-time switch of each groove slot and the micro document.
//
// The user file holds a tree of profiles: the root is the built-in profile "ADMIN", every further
// profile is one of its children (see user_profiles.h). UI thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/micro_doc.h"
#include "storage/item_tree.h"

namespace kelwise {

class TDAXUser : public TDataItem {
  public:
    TDAXUser();
    ~TDAXUser() override;

    std::string_view ClassName() const override { return "TDAXUser"; }
    std::unique_ptr<TItem> CreateInstance() const override;
    // Knows "TDAXUser" besides the base classes.
    std::unique_ptr<TItem> CreateItemOfClass(std::string_view className) const override;
    void Clear() override;

    std::string ProfileName() const;
    // Makes the stored tuning six notes within 33..72, none below the string under it; anything
    // else becomes standard tuning.
    void NormaliseTuning();
    // The settings of a new profile (the setup page applies them once).
    void ApplyDefaults();

    // The short list: group keys, one a line; a profile without one starts with the line "NIL".
    const std::vector<std::string>& ShortList() const;
    bool InShortList(std::string_view key) const;
    void SetInShortList(std::string_view key, bool on);

    // Own drills: drill texts in "Drill#" 0 .. count - 1; "I#" 11 is the current one.
    int DrillCount() const;
    std::string GetDrill(int n) const;
    void SetDrill(int n, std::string_view text);
    // Appends; returns the new drill's position.
    int AddDrill(std::string_view text);
    // Moves the following drills down; out of range does nothing.
    void DeleteDrill(int n);
    void DeleteCurrentDrill();
    void SetCurrentDrill(std::string_view text);

    // Double time of a groove slot, true unless switched off.
    bool DoubleTime(int slot) const;
    void SetDoubleTime(int slot, bool on);
    // Groove text of a slot.
    std::string PatternText(int slot) const;
    void SetPatternText(int slot, std::string_view text);

    // The micro document, parsed from "MicroData" by LoadMicroDoc and stored back by SaveMicroDoc.
    // A text that did not parse completely is not replaced by what was read of it until the
    // document is changed.
    TMSXMLNode& MicroDoc() { return *microDoc_; }
    void LoadMicroDoc();
    void SaveMicroDoc();

  private:
    void StoreShortList();

    mutable std::optional<std::vector<std::string>> shortListCache_;
    std::unique_ptr<TMSXMLNode> microDoc_;
    bool microDocLoaded_ = false;
    bool microDocComplete_ = false;
};

// For every MIDI device position, a block with a button whose click text is "MIDIDEVICE_" and the
// position; the profile's stored device ("I#" 2) is highlighted.
std::string MidiDeviceButtonsHtml(const TDataItem& profile,
                                  const std::vector<std::string>& deviceNames);

}  // namespace kelwise
