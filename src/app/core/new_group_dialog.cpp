/*
 * Keeps the chord group dialog's logic apart from its window. Archive chords clicked while the
 * dialog is shown go into a working copy, and the dialog's links reorder, delete or shift them.
 * Each change rebuilds the HTML page in full, reloads it into the view and refits the window
 * height. Nothing reaches the group list until OK, which closes the window, copies the working
 * group in as an added group or back into the edited study, and posts the matching commands.
 * Without a view, the state and page are still kept.
 */
#include "app/core/new_group_dialog.h"

#include <algorithm>
#include <optional>

#include "base/platform.h"
#include "chords/diagram_names.h"
#include "practice/chord_groups.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Headers that OK stamps on a new group or a new study.
constexpr std::string_view kAddedGroupHeader = "AddG##";
constexpr std::string_view kAddedStudyHeader = "AddS##";
// Offsets stay within 0..kMaxOffset: the links clamp to it and OffsetLine drops the arrow link
// that would leave it.
constexpr int kMaxOffset = 4;
// The window grows this much beyond the page's missing height.
constexpr int kHeightSlack = 5;

// The chord index of a link: at most two characters after the first ":".
std::optional<int> LinkIndex(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // The text before ":" is not checked here; HHotSpotClick matches the prefix afterwards.
    return ParseInt(name.substr(colon + 1, 2));
}

// Builds one line per study chord. For example, index 0 at offset 0 gives "&lt;&lt; Fret+0 <a
// href=RIGHT:0>&gt;&gt;</a> (offset) <br>": at either end of the range the arrow is plain text,
// not a link.
std::string OffsetLine(int index, int offset) {
    const std::string i = std::to_string(index);
    std::string line = offset <= 0 ? "&lt;&lt; " : "<a href=LEFT:" + i + ">&lt;&lt;</a> ";
    line += "Fret+" + std::to_string(offset) + " ";
    line += offset >= kMaxOffset ? "&gt;&gt; " : "<a href=RIGHT:" + i + ">&gt;&gt;</a> ";
    return line + "(offset) <br>";
}

}  // namespace

NewGroupDialog::NewGroupDialog(TGroups& groups, CommandSink& commands, const Clock& clock,
                               std::function<DiagramSettings()> diagrams)
    : groups_(groups), commands_(commands), clock_(clock), diagrams_(std::move(diagrams)) {}

// Forgets every learned height and seeds the empty-group slot with the designed height, so
// removing every chord restores the designed size.
void NewGroupDialog::Attach(NewGroupView* view, int designedHeight) {
    view_ = view;
    heightByCount_.fill(0);
    heightByCount_[0] = designedHeight;
}

int NewGroupDialog::Limit() const {
    // Clamping keeps an out-of-range mode from indexing past kLimit.
    return kLimit[static_cast<std::size_t>(std::clamp(mode_, 0, 2))];
}

// The hints follow the count: the archive hint shows only below the limit, the own-chords hint
// only when empty, and the OK hint from two chords on. A chord table follows only when there is at
// least one chord.
std::string NewGroupDialog::DialogPage(const TGroup& group, int mode, const TGroups& groups,
                                       const DiagramSettings& diagrams) {
    const int count = group.Count();
    const int limit = kLimit[static_cast<std::size_t>(std::clamp(mode, 0, 2))];
    std::string page;
    if (count < limit) {
        page += "<li>Click on archive chords  to add them here.</P>";
    }
    page += "<li>Minimum 2 chords, max " + std::to_string(limit) + ".</p> ";
    if (count == 0) {
        page +=
            "<li>To use your own chords, first create them in the archive page and then add them "
            "to a new group here.</p>";
    }
    if (count > 1) {
        page += "<li>Click on [OK] to save this new group,  or [Cancel] to quit.</p>";
    }
    if (count == 0) {
        return page;
    }
    page += "<b><p><table>";
    for (int i = 0; i < count; ++i) {
        const TDAXChord& chord = *group.Get(i);
        const std::string index = std::to_string(i);
        page += "<tr><td><img src=" + PlainDiagramName(chord, diagrams) + " transp></td>" +
                "<td valign=top>";
        // Only new groups check each chord's fret string against all loaded groups.
        if (mode == kNewGroup) {
            page += groups.KeyInGroups(chord.FretString())
                        ? "<b><font color=red>Already listed!</font></b><br>"
                        : "Not listed<br>";
        }
        // The first chord gets no MOVE UP and the last no MOVE DOWN, so a single chord has
        // neither.
        if (i > 0) {
            page += "<a href=UP:" + index + ">MOVE UP</a><br>";
        }
        if (i < count - 1) {
            page += "<a href=DN:" + index + ">MOVE DOWN</a><br>";
        }
        // Only the two study modes show the offset line.
        if (mode != kNewGroup) {
            page += OffsetLine(i, chord.Offset);
        }
        page += "<a href=DEL:" + index + ">DELETE</a></td></tr>";
    }
    return page + "</table>";
}

void NewGroupDialog::RebuildDialogPage() {
    // An empty diagram callback falls back to default settings; page_ is kept even without a view.
    page_ = DialogPage(workingGroup_, mode_, groups_, diagrams_ ? diagrams_() : DiagramSettings());
    if (view_ != nullptr) {
        view_->LoadDialogPage(page_);
        FitHeight();
    }
    // The rebuild gives OK the focus only while shown, so the rebuild inside OpenFor*, which comes
    // before Show, leaves the focus to Show.
    okEnabled_ = workingGroup_.Count() >= kMinChords;
    if (view_ != nullptr) {
        view_->SetOkEnabled(okEnabled_, okEnabled_ && shown_);
    }
}

void NewGroupDialog::FitHeight() {
    // Each chord count gets one height, learned the first time that count is shown.
    const auto slot =
        static_cast<std::size_t>(std::clamp(workingGroup_.Count(), 0, kHeightSlots - 1));
    // Zero marks an unlearned slot, and counts above ten share the last slot. For example, with a
    // designed height of 182 and one chord whose page misses 40, 227 is stored and restored for
    // every later one-chord page.
    if (heightByCount_[slot] == 0) {
        const int missing = view_->MissingPageHeight();
        if (missing > 0) {
            view_->SetWindowHeight(view_->WindowHeight() + missing + kHeightSlack);
        }
        // Recorded even when nothing was missing, so the current height becomes that count's
        // height.
        heightByCount_[slot] = view_->WindowHeight();
    } else {
        view_->SetWindowHeight(heightByCount_[slot]);
    }
}

void NewGroupDialog::SetCaption(std::string_view caption) {
    // Kept so that BlinkCaption changes the caption only when the phase changes.
    caption_ = std::string(caption);
    if (view_ != nullptr) {
        view_->SetDialogCaption(caption_);
    }
}

void NewGroupDialog::Show() {
    shown_ = true;
    if (view_ != nullptr) {
        view_->ShowDialog();
        // Showing gives OK the focus whenever it is enabled, for example on editing a study that
        // already has two chords.
        view_->SetOkEnabled(okEnabled_, okEnabled_);
    }
}

void NewGroupDialog::Close() {
    shown_ = false;
    if (view_ != nullptr) {
        view_->CloseDialog();
    }
}

void NewGroupDialog::OpenForNew(int mode) {
    // Any mode other than kNewStudy, including kEditStudy, opens a new group.
    mode_ = mode == kNewStudy ? kNewStudy : kNewGroup;
    targetGroup_ = nullptr;
    workingGroup_.ClearChords();
    // The caption starts empty and blinks until the first chord arrives.
    blinking_ = true;
    SetCaption("");
    RebuildDialogPage();
    Show();
}

void NewGroupDialog::OpenForEdit(TGroup& group) {
    mode_ = kEditStudy;
    targetGroup_ = &group;
    // The chords are copied through their text, so edits touch only the working copy until OK
    // writes them back through targetGroup_.
    workingGroup_.FromText(group.ToText());
    workingGroup_.Number = group.Number;
    workingGroup_.Header = group.Header;
    // An edited study has chords from the start, so its caption stays empty and does not blink.
    blinking_ = false;
    SetCaption("");
    RebuildDialogPage();
    Show();
}

void NewGroupDialog::TakeArchiveChord(const TDAXChord& chord) {
    // Only new groups drop a chord whose fret string is already in the working group; studies may
    // repeat a chord.
    if (mode_ == kNewGroup) {
        const std::string frets = chord.FretString();
        for (int i = 0; i < workingGroup_.Count(); ++i) {
            if (workingGroup_.Get(i)->FretString() == frets) {
                return;
            }
        }
    }
    // At the limit the chord is dropped silently, without a rebuild.
    if (workingGroup_.Count() < Limit()) {
        workingGroup_.AddChordText(chord.ToText());
        RebuildDialogPage();
    }
    // The first chord stops the blinking for good and fixes the caption at kCaption.
    if (blinking_) {
        blinking_ = false;
        SetCaption(kCaption);
    }
}

void NewGroupDialog::BlinkCaption() {
    if (!shown_ || !blinking_) {
        return;
    }
    // Odd phases of kBlinkMs are lit: tick 750 gives phase 1, which is lit, and tick 1000 gives
    // phase 2, which is dark.
    const bool lit = (clock_.TickMs() / kBlinkMs) % 2 == 1;
    if (lit && caption_.empty()) {
        SetCaption(kCaption);
    } else if (!lit && !caption_.empty()) {
        SetCaption("");
    }
}

bool NewGroupDialog::HHotSpotClick(std::string_view name) {
    const std::optional<int> index = LinkIndex(name);
    // A name without an index changes nothing and triggers no rebuild.
    if (!index) {
        return true;
    }
    const int i = *index;
    // Fetched before any change; only the offset links use it, and only when Get returns a chord.
    TDAXChord* chord = workingGroup_.Get(i);
    // Prefixes are matched case-sensitively, so "del:0" falls to the last branch and triggers no
    // rebuild.
    if (name.starts_with("DEL:")) {
        workingGroup_.DeleteChord(i);
    } else if (name.starts_with("UP:")) {
        workingGroup_.Swap(i, i - 1);
    } else if (name.starts_with("DN:")) {
        workingGroup_.Swap(i, i + 1);
    } else if (name.starts_with("LEFT:") && chord != nullptr) {
        chord->Offset = std::max(0, chord->Offset - 1);
    } else if (name.starts_with("RIGHT:") && chord != nullptr) {
        chord->Offset = std::min(kMaxOffset, chord->Offset + 1);
    } else {
        return true;
    }
    RebuildDialogPage();
    return true;
}

void NewGroupDialog::btnAddClick() {
    // With fewer than two chords, OK posts nothing and the dialog stays open.
    if (workingGroup_.Count() < kMinChords) {
        return;
    }
    Close();
    switch (mode_) {
        case kNewGroup:
            workingGroup_.Header = std::string(kAddedGroupHeader);
            // The working chords stay in place after storing until the next OpenFor* clears or
            // replaces them.
            groups_.CopyGroup(workingGroup_);
            commands_.PostCommand(CommandCode::GroupAdded, 0);
            break;
        case kNewStudy:
            workingGroup_.Header = std::string(kAddedStudyHeader);
            groups_.CopyGroup(workingGroup_);
            commands_.PostCommand(CommandCode::StudyAdded, 0);
            break;
        default:
            // The study may have gone from the list while the dialog was open.
            if (targetGroup_ != nullptr && groups_.IndexOf(targetGroup_) >= 0) {
                // The study keeps its own header; only its chords are replaced.
                const std::string header = targetGroup_->Header;
                targetGroup_->FromText(workingGroup_.ToText());
                targetGroup_->Header = header;
            }
            // Posted even when the study has gone from the list.
            commands_.PostCommand(CommandCode::StudyChanged, 0);
            break;
    }
    // Each OK that passes the minimum ends with this save request, after the mode's own command.
    commands_.PostCommand(CommandCode::SaveUserGroups, 0);
}

void NewGroupDialog::btnCancelClick() {
    // Unlike closing by the border button, Cancel empties the working group.
    workingGroup_.ClearChords();
    Close();
}

}  // namespace kelwise
