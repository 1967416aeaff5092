#pragma once
// TDAXChords: the chord archive. It holds the built-in chords and the user's own chords in one
// reading order (type, then where the root lies, then the shape), grouped into families, some
// flagged as "the 100 chords". The archive page, the finder, the groups and the course pages
// read it; the archive editor adds and deletes user chords.
//
// The user's chords are stored in the profile as one text, a record a line. The archive does not
// know the profile: LoadUserChords takes that text, and whenever the archive itself removes a
// user chord (Delete, duplicate removal) it hands the rewritten text to the user-text sink.
//
// Used on the UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chords/chord_record.h"

namespace kelwise {

class ErrorLog;

// What the archive page needs from outside the archive.
struct ListPageContext {
    // The profile's chord display setting.
    bool verticalDiagrams = false;
    // The keys of the last drill launched from a link; the chord with this fret string is
    // highlighted.
    std::string drillChordKeys;
    // The picture name of a chord's small diagram on the archive page.
    std::function<std::string(const TDAXChord&)> diagramName;
    // The user's skill level for a skill key; used when the page shows skills.
    std::function<int(const std::string& key)> skillLevel;
};

class TDAXChords final : public ChordOwner {
  public:
    using UserTextSink = std::function<void(const std::string& userText)>;

    // The page text that replaces an archive page that could not be built.
    static constexpr std::string_view kPageError = "Error 108";

    explicit TDAXChords(ErrorLog* log = nullptr);
    ~TDAXChords() override;
    TDAXChords(const TDAXChords&) = delete;
    TDAXChords& operator=(const TDAXChords&) = delete;

    void SetUserTextSink(UserTextSink sink) { userTextSink_ = std::move(sink); }

    int Count() const { return static_cast<int>(items_.size()); }
    TDAXChord* Get(int index);
    const TDAXChord* Get(int index) const;

    // Appends a chord read from `text` when the text holds "NAME=" in any letter case; nothing
    // is re-sorted.
    void AddText(std::string_view text, bool builtIn);
    void Clear();
    // Removes the chord at `index` (ignored when out of range). Removing a user chord hands the
    // rewritten user text to the sink.
    void Delete(int index);

    void LoadBuiltIns();
    // Replaces the user chords by the records of `text` (one a line) and finishes the archive.
    void LoadUserChords(std::string_view text);
    void Finish();

    // Every user chord's record followed by CR LF, in archive order.
    std::string UserText() const;

    void SortArchive();
    void RemoveDuplicates();
    void RenumberFamilies();

    void AssignMissingFamilies();
    int NextFamily() const;
    void SortByFamily();

    int HundredCount() const;
    void RefreshHundredFamilies();
    const std::vector<int>& HundredFamilies() const { return hundredFamilies_; }
    bool HasHundredFamily(int family) const override;
    int IndexOf(const TDAXChord& chord) const override;

    // Moves every chord of the listed types (names separated by ", ") to the lowest position at
    // which it sounds in `key` and keeps in Matches() those that fit between the frets low and
    // high, by position and then in archive order.
    void FindForKey(std::string_view typeNames, int key, int low, int high);
    const std::vector<TDAXChord*>& Matches() const { return matches_; }
    // The record of the first position in `key` (frets 0..15) with the spelling `sharp`, or
    // empty.
    std::string FirstMatchText(std::string_view typeNames, int key, bool sharp);

    // The distinct type names in archive order.
    std::vector<std::string> TypeNames() const;

    // The HTML of the archive's chord list. With `groupMode` only the "100 chords" are listed,
    // first those that `onChord` leaves unmarked, then those it marks (GroupMark 8).
    std::string ListPage(bool skills, bool groupMode,
                         const std::function<void(TDAXChord&)>& onChord,
                         const ListPageContext& context);

  private:
    bool RemoveAt(int index);  // true when a user chord was removed
    void StoreUserText();
    std::string ListEntry(int index, bool skills, const std::string& attributes,
                          const ListPageContext& context, std::string_view opener,
                          std::string_view closer) const;

    ErrorLog* log_;
    UserTextSink userTextSink_;
    std::vector<std::unique_ptr<TDAXChord>> items_;
    std::vector<TDAXChord*> matches_;
    std::vector<int> hundredFamilies_;
};

}  // namespace kelwise
