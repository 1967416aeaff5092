#pragma once
// TGroups: the chord groups of the "100 chords" course. At start-up the list holds the eight
// beginners' groups, the fifty built-in pairs, and then the groups and studies the user added,
// read back from the profile in the order they were saved. The list numbers the chords, builds
// the "100 Chords" and Beginners pages, answers the pictures those pages ask for and acts on the
// links they emit.
//
// A group's identity in the page links is a number given when the group joins the list, never
// reused during the run; a link naming any other number does nothing.
//
// UI thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chords/diagram_settings.h"
#include "practice/chord_group.h"
#include "practice/group_pictures.h"

namespace kelwise {

class BusyCursor;
class Clock;
class Dialogs;
class ErrorLog;
class TDataItem;
class TDAXChords;
class TDAXUser;

// What a group page shows besides the groups.
struct GroupPageContext {
    // The profile whose short list and skill levels the page shows.
    const TDAXUser& user;
    const Clock& clock;
    // The chord keys of the last drill launched from a link: the chord or group with this key is
    // highlighted.
    std::string drillChordKeys;
    // The key of the drill in progress (its kind digit and chord keys); its link is underlined.
    std::string runningDrillKey;
    // How chord diagrams are named; upright diagrams get a slightly taller brace.
    DiagramSettings diagrams;
    // Shown above the short-list on the "100 Chords" page (the "Today" section).
    std::string topSection = {};
};

// The viewer a page goes to. It keeps its scroll position when it is given a new text.
class GroupPageViewer {
  public:
    virtual ~GroupPageViewer() = default;
    virtual void LoadKeepingScroll(std::string_view html) = 0;
};

// What the page's links ask of the main window.
class GroupLinkHost {
  public:
    virtual ~GroupLinkHost() = default;
    // Stops any drill, pattern test and sound.
    virtual void StopAll() = 0;
    virtual void RebuildHundredPage() = 0;
    // Opens the new group dialog for an additional group.
    virtual void OpenNewGroupDialog() = 0;
};

struct GroupLinkContext {
    TDAXUser& user;  // the current profile: its short list changes
    Dialogs& dialogs;
    BusyCursor& busy;
    GroupLinkHost& host;
};

class TGroups {
  public:
    // The three group-drill links of the first beginners' group: finger training, reading and
    // ear-training.
    using BeginnerLinks = std::array<std::string, 3>;

    explicit TGroups(ErrorLog* log = nullptr);
    ~TGroups();
    TGroups(const TGroups&) = delete;
    TGroups& operator=(const TGroups&) = delete;

    // Replaces all groups by the beginners' groups followed by the groups of `text`.
    void LoadText(std::string_view text);
    // The built-in groups, then the profile's added groups and studies.
    void LoadForProfile(const TDataItem& profile);
    // Appends the profile's added groups ("S#" 7) and studies ("S#" 6) in their saved order.
    // Groups of any other kind in those texts are not the user's and are left out (logged).
    void LoadUserGroups(const TDataItem& profile);
    // Stores the written form of the added groups as "S#" 7 and of the added studies as "S#" 6.
    void SaveUserGroups(TDataItem& profile) const;

    int Count() const { return static_cast<int>(groups_.size()); }
    TGroup* Get(int index);
    const TGroup* Get(int index) const;
    int IndexOf(const TGroup* group) const;
    // The group with this link identity, or none.
    TGroup* FindById(std::uint64_t id);
    // Destroys the group; a group not in the list is ignored.
    void Remove(const TGroup* group);
    // A new group with that header and the chords of `text`, appended and selected.
    TGroup* AddGroup(std::string_view header, std::string_view text);
    // Appends and selects a copy made through the group's written form.
    TGroup* CopyGroup(const TGroup& group);

    // Some group holds this chord of the "100 chords" (same type name, root and shape).
    bool Contains(const TDAXChord& chord) const;
    // Some chord of some group has this fret string.
    bool KeyInGroups(std::string_view fretString) const;
    // For the archive list: marks a chord held by a group (GroupMark 8).
    void MarkIfGrouped(TDAXChord& chord) const;
    // Numbers the chords of every group but the beginners' ones; a chord met before gets the
    // same number and counts as a repeat.
    void NumberChords();
    // Deletes from every group each chord that is not one of the archive's "100 chords".
    void PruneToHundred(const TDAXChords& archive);
    // "1. comment" for each group (numbered from 1) with a comment, or every group with `all`.
    std::string CommentList(bool all) const;

    // The "100 Chords" page, or the Beginners page with `beginners`.
    std::string Page(bool beginners, const GroupPageContext& context);
    // Hands the page to the viewer when it differs from the one it was given last; true when it
    // did.
    bool ShowPage(GroupPageViewer& viewer, bool beginners, const GroupPageContext& context);
    const std::string& LastPage(bool beginners) const { return lastPage_[beginners ? 1 : 0]; }
    const BeginnerLinks& BeginnerDrillLinks() const { return beginnerLinks_; }

    // The picture for a "CHORD?", "SKL:" or "ChordSkill" name; false for any other name or when
    // there is no picture.
    bool ImageFor(std::string_view name, std::string& picture) const;
    void SetPictures(GroupPictures pictures) { pictures_ = std::move(pictures); }

    // Acts on a link of the "100 Chords" page; false for a link that is not the groups'.
    bool HandleLink(std::string_view link, GroupLinkContext& context);

    int Selected = -1;

  private:
    TGroup& Append(std::unique_ptr<TGroup> group);
    void AppendText(std::string_view text, bool (*keep)(const TGroup&));
    std::string HundredPage(const GroupPageContext& context);
    std::string BeginnersPage(const GroupPageContext& context);
    void ChangeShortList(std::string_view id, bool on, GroupLinkContext& context);
    void DeleteAddedGroup(std::string_view id, GroupLinkContext& context);

    ErrorLog* log_;
    std::vector<std::unique_ptr<TGroup>> groups_;
    std::uint64_t nextId_ = 1;
    std::array<std::string, 2> lastPage_;
    BeginnerLinks beginnerLinks_;
    GroupPictures pictures_;
};

}  // namespace kelwise
