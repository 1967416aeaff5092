/*
 * Runs the main window's logic and reaches the screen only through MainView. The constructor links
 * the tab objects to each other with callbacks that capture this. FormCreate and FormShow fill the
 * pages, reporting progress to the splash. FinishFirstShow runs after a settling delay: it selects
 * the stored tab, closes the splash and shows the notices held back during start-up. Posted
 * commands are drained on the UI thread and passed to the tab that owns each code. Viewer events
 * are routed by viewer. The housekeeping tick reschedules itself until the close query sets
 * Closing.
 */
#include "app/core/app_core.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text_util.h"
#include "content/built_in_content.h"
#include "practice/user_settings.h"

namespace kelwise {

namespace {

// Layout keys of the init store.
constexpr std::string_view kArchiveScrollKey = "ChordsY";
// The groups viewer is never restored or saved narrower than kMinGroupsWidth; a stored 120 comes
// back as 300.
constexpr std::string_view kGroupsWidthKey = "GroupsW";
constexpr int kMinGroupsWidth = 300;

}  // namespace

// Members are built in declaration order. The lambdas passed here capture this and run only when
// called, so they may reach members built after the object that holds them, such as dispatcher_ or
// drill_.
AppCore::AppCore(AppContext& context, MainView& view)
    : context_(context),
      view_(view),
      later_(context.platform.scheduler),
      guitar_(context.log, context.platform.clock),
      help_(context.platform.dialogs),
      variables_(context, [&view] { return view.VisibleTabCount(); }),
      course_(context, view, variables_, state_,
              {[this](ViewerId id, std::string_view link) { return HHotSpotClick(id, link); },
               [this](ViewerId, std::string_view name, std::string& picture) {
                   return HImageRequest(name, picture);
               }}),
      images_(context, ImgColl, {&course_.Engine(), &help_.Engine()}),
      audition_(context, view, guitar_, state_),
      keyNotes_(context),
      hundred_(context, view, help_, state_, busy_),
      archive_(context, view, help_, state_),
      finder_(context, view, help_),
      newGroup_(context.groups, context.commands, context.platform.clock,
                [&context] {
                    // The settings are read from the current user on each call, so a profile
                    // switch changes the diagrams the dialog draws.
                    const TDAXUser& user = context.CurrentUser();
                    return DiagramSettings::FromProfile(
                        Get(user, setting::kVerticalChords), Get(user, setting::kFretboardView),
                        NotationFromListPosition(Get(user, setting::kNotation)));
                }),
      dispatcher_(*this, state_),
      hearing_(context.listener, context.profiles, context.platform.clock),
      autosave_(
          context.profiles, context.platform.clock,
          [this](const std::string& text) { ShowNotice(text); }, !context.dataFolderWritable) {
    // The busy cursor's state is mirrored to the view on every change.
    busy_.SetHook([this](bool busy) { view_.SetBusy(busy); });
    LoadBuiltIn(ImgColl, "ImgColl");
    LoadBuiltIn(FileColl, "FileColl");
    images_.OnDrawingFailed = [this] { DrawingFailed(); };
    context_.groups.SetPictures(images_.PicturesForGroups());
    // These are made in the body, after every member object exists, because their constructors
    // take dispatcher_, patternControls_ and each other. drill_ comes first because the other
    // three take it.
    drill_ = std::make_unique<DrillRunner>(context, view, guitar_, state_, busy_, hundred_,
                                           archive_, dispatcher_, patternControls_);
    patternTest_ = std::make_unique<PatternTest>(context, view, *drill_, patternControls_);
    setup_ = std::make_unique<SetupTab>(context, view, guitar_, course_, archive_, hundred_,
                                        finder_, *drill_);
    progressions_ = std::make_unique<ProgressionsTab>(context, view, *drill_);
    // An applied profile refreshes the drill runner, the progressions tab, the hearing setup and
    // the shown chord notation, in that order.
    setup_->OnProfileApplied = [this] {
        drill_->ApplyProfile();
        progressions_->Start();
        hearing_.ApplyProfile();
        ShowChordNotation();
    };
    setup_->OnConcertPitchChanged = [this] {
        ShowChordNotation();
        hearing_.ApplyProfile();
    };
    setup_->OnProfileChanged = [this] { ProfileChanged(); };
    archive_.StopAll = [this] { StopAll(); };
    archive_.ClearFretboard = [this] { guitar_.ClearAllMarks(); };
    archive_.OnUserChordsChanged = [this] { finder_.Rebuild(); };
    audition_.DrillRunning = [this] { return drill_->Running(); };
}

AppCore::~AppCore() = default;

// --- the window's sequences

void AppCore::FormCreate() {
    SplashScreen& splash = context_.platform.splash;
    view_.SetCaption(kApplicationTitle);
    splash.Progress("Initialization...");
    view_.SetFretboardVisible(!Get(context_.CurrentUser(), setting::kHideFretboard));
    view_.SetDrillPanelVisible(false);

    splash.Progress("Loading patterns...");
    setup_->FillLists();
    hearing_.FillDevices();
    patternTest_->Startup();
    // The working chord starts empty with its fret at 1 before the archive buttons are updated.
    archive_.WorkingChord = TDAXChord();
    archive_.WorkingChord.Fret = 1;
    archive_.UpdateButtons();
    view_.RestorePlacement();

    splash.Progress("Loading chords...");
    archive_.RebuildArchivePage();
    hundred_.Rebuild();
    course_.Refresh();

    // Creates the user file on a first run, and puts restored progress in place of a damaged
    // file.
    autosave_.SaveNow();
    // The stored width is floored at kMinGroupsWidth, and that minimum is also the default when
    // nothing was stored.
    view_.Viewer(ViewerId::Hundred)
        .SetWidth(std::max(kMinGroupsWidth,
                           context_.initStore.InitReadInt(kGroupsWidthKey, kMinGroupsWidth)));
    // Starts the housekeeping chain. While StartingUp is true, each tick only schedules the next
    // one.
    LRTTimer();
}

void AppCore::FormShow() {
    SplashScreen& splash = context_.platform.splash;
    archive_.LeaveEditMode();
    splash.Progress("Loading exercises...");
    setup_->ApplyProfile();
    view_.Viewer(ViewerId::Archive)
        .SetScrollPos(context_.initStore.InitReadInt(kArchiveScrollKey, 0));
    drill_->StopAll();
    course_.Show();
    view_.Viewer(ViewerId::PatternHelp).LoadHtml(help_.Page(kPatternHelpPage));
    finder_.Rebuild();
    archive_.ShowHelp();
    // From the next tick on, the housekeeping work runs.
    state_.StartingUp = false;
    // FinishFirstShow runs kSettleMs later. Until then ShowNotice keeps collecting messages in
    // pendingNotices_.
    later_.After(kSettleMs, [this] { FinishFirstShow(); });
}

void AppCore::FinishFirstShow() {
    guitar_.SetHover(true);
    view_.ArrangeTabs();
    const int stored = Get(context_.CurrentUser(), setting::kActiveTab);
    // A stored tab outside the visible range falls back to the first tab; for example, 5 with four
    // visible tabs gives 0.
    view_.SelectTab(stored >= 0 && stored < view_.VisibleTabCount() ? stored : 0);
    view_.SetCaption(WindowCaption(context_));
    // CloseSplash goes through the command queue, and its handler closes the splash
    // kSplashCloseDelay later still.
    PostCommand(CommandCode::CloseSplash, 0);
    firstShowDone_ = true;
    // A moved-from vector is valid but unspecified, hence the clear. Start-up notices are shown
    // before those queued by ShowNotice.
    std::vector<std::string> notices = std::move(context_.startupNotices);
    context_.startupNotices.clear();
    notices.insert(notices.end(), pendingNotices_.begin(), pendingNotices_.end());
    pendingNotices_.clear();
    for (const std::string& notice : notices) {
        context_.platform.dialogs.ShowMessage(notice);
    }
}

void AppCore::ShowNotice(const std::string& text) {
    if (!firstShowDone_) {
        pendingNotices_.push_back(text);
        return;
    }
    context_.platform.dialogs.ShowMessage(text);
}

bool AppCore::FormCloseQuery() {
    // The generation is set to -1 before the MIDI output is reset. The closing test checks both
    // the value and that no Note On follows.
    state_.ChordPlayGeneration = -1;
    hearing_.SetActive(false);
    drill_->Close();
    // A chord still sounding would have been released by its pending release.
    context_.midiOut.ResetMidiOut();
    // Closing makes LRTTimer return at once without scheduling another tick, so no housekeeping
    // stays pending.
    state_.Closing = true;
    return true;
}

void AppCore::FormDestroy() {
    InitStore& init = context_.initStore;
    // These layout values go into the init store, which AppContext::Shutdown writes with
    // InitClose.
    init.InitWriteInt(kArchiveScrollKey, view_.Viewer(ViewerId::Archive).ScrollPos());
    init.InitWriteInt(kGroupsWidthKey,
                      std::max(view_.Viewer(ViewerId::Hundred).Width(), kMinGroupsWidth));
    state_.ChordPlayGeneration = -1;
    setup_->SaveSettings(false);
    view_.SavePlacement();
}

// --- commands

int AppCore::DrainCommands() {
    // Drain hands each queued command to HandleCommand, in posting order. The returned count is
    // how many ran.
    const int ran = context_.commands.Drain(
        [this](CommandCode code, int argument) { HandleCommand(code, argument); });
    // Only a window that stopped draining for minutes fills the queue; the count says how much
    // of the display went missing.
    if (const std::size_t lost = context_.commands.TakeLost()) {
        // The number of lost commands is logged as the error's number.
        context_.log.LogError(static_cast<int>(lost), "CommandQueue full");
    }
    return ran;
}

void AppCore::HandleCommand(CommandCode code, int argument) {
    using enum CommandCode;
    switch (code) {
        case OpenArchiveChord:
            // While the new group dialog is shown, an archive chord link adds the chord to the
            // dialog instead of opening it. An index for which Get gives null is ignored.
            if (newGroup_.Shown()) {
                if (const TDAXChord* chord = context_.archive.Get(argument)) {
                    newGroup_.TakeArchiveChord(*chord);
                }
            } else {
                archive_.OpenChord(argument);
            }
            break;
        case ReapplyProfile:
        case MidiDeviceButton:
            setup_->HandleCommand(code, argument);
            break;
        case RunEnded:
        case ClearDrillMarks:
        case StepChanged:
        case CountInClick:
        case LaunchPendingDrill:
        case BeatPosition:
        case RefreshHover:
        case RepeatDrill:
        case RestorePointer:
        case StartPlayback:
        case TempoPoint:
            drill_->HandleCommand(code, argument);
            break;
        case PlayWorkingChord:
            audition_.AuditionChord(archive_.WorkingChord, true);
            break;
        case PlayArchiveChord:
            // The course's chord lists show their shapes in C; the chord sounds where it is drawn.
            if (const TDAXChord* chord = context_.archive.Get(argument)) {
                // The fret is changed on a copy, so the stored archive chord keeps its own fret.
                TDAXChord copy = *chord;
                copy.Fret = PositionInC(copy);
                audition_.AuditionChord(copy, true);
            }
            break;
        case ResetMidiOut:
            context_.midiOut.ResetMidiOut();
            break;
        case GroupAdded:
            StopAll();
            view_.SelectTab(kTab100);
            hundred_.Rebuild();
            view_.Viewer(ViewerId::Hundred).ScrollToEnd();
            break;
        case CloseSplash:
            // The splash closes kSplashCloseDelay after this command runs, not after it was
            // posted.
            later_.After(kSplashCloseDelay, [this] { context_.platform.splash.Close(); });
            break;
        case SaveUserGroups:
            context_.groups.SaveUserGroups(context_.CurrentUser());
            break;
        case DelayedRelease:
            audition_.DelayedRelease(argument);
            break;
        case MidiSendError:
            // A failed Note On of the playback thread; the number says which failure.
            context_.platform.dialogs.ShowMessage(std::to_string(argument));
            break;
        case ShowArchiveSkills:
            archive_.SetSkillPictures(true);
            break;
        case HideArchiveSkills:
            archive_.SetSkillPictures(false);
            break;
        // These codes fall through to default and change nothing; the tests post them and expect
        // an unchanged page.
        case StudyAdded:
        case StudyChanged:
            // They refresh a view no tab shows.
        case SelectOwnDrill:
            // No page lists the profile's own drills.
        default:
            // Anything else is no command.
            break;
    }
}

void AppCore::PostCommand(CommandCode code, int argument) {
    context_.commands.PostCommand(code, argument);
}

// --- viewers

void AppCore::ViewerResized(ViewerId viewer) {
    if (viewer == ViewerId::Hundred) {
        hundred_.ViewerResized();
    }
}

bool AppCore::ViewerLinkClick(ViewerId viewer, std::string_view link) {
    // Course viewers go to the course engine only once it is attached. Before that, they take the
    // general routing below.
    if (CourseTab::IsCourseViewer(viewer) && course_.Attached()) {
        return course_.LinkClick(viewer, link);
    }
    if (viewer == ViewerId::Map) {
        return hundred_.HMapHotSpotClick(link);
    }
    // Only links with the alternative prefix go to the progressions tab. That viewer's other links
    // go to HHotSpotClick.
    if (viewer == ViewerId::Progressions && link.starts_with(ProgressionsTab::kAlternativeLink)) {
        return progressions_->LinkClick(link);
    }
    return HHotSpotClick(viewer, link);
}

bool AppCore::ViewerControlClick(ViewerId viewer, std::string_view script) {
    if (CourseTab::IsCourseViewer(viewer) && course_.Attached()) {
        return course_.ControlClick(viewer, script);
    }
    // Outside an attached course, a control's script is handled as if it were a link.
    return ViewerLinkClick(viewer, script);
}

bool AppCore::ViewerImageRequest(ViewerId viewer, std::string_view name, std::string& picture) {
    if (CourseTab::IsCourseViewer(viewer) && course_.Attached()) {
        return course_.ImageRequest(viewer, name, picture);
    }
    return HImageRequest(name, picture);
}

void AppCore::ViewerImageClick(ViewerId viewer, std::string_view alt, bool rightButton) {
    // HFindImageClick: a right-click on a position plays it (its alt text is a link).
    if (viewer == ViewerId::Find && rightButton) {
        HHotSpotClick(viewer, alt);
    }
    // HArchiveImageClick: the menu of one of the user's own chords.
    if (viewer == ViewerId::Archive) {
        archive_.HArchiveImageClick(alt, rightButton);
    }
}

bool AppCore::HHotSpotClick(ViewerId viewer, std::string_view name) {
    return dispatcher_.HHotSpotClick(viewer, name);
}

bool AppCore::HImageRequest(std::string_view name, std::string& picture) {
    return images_.HImageRequest(name, picture);
}

void AppCore::DrawingFailed() {
    // Shown once the page is laid out, once for every burst of failures.
    if (imageErrorPending_) {
        return;
    }
    // The flag is cleared when the message is shown, so a failure after that schedules a new
    // message.
    imageErrorPending_ = true;
    later_.After(0, [this] {
        imageErrorPending_ = false;
        context_.platform.dialogs.ShowMessage("Image error");
    });
}

// --- tabs and keys

void AppCore::PCChanging() {
    drill_->StopAll();
    drill_->CloseRatingPage(false);
    guitar_.ClearAllMarks();
}

void AppCore::PCChange(int position) {
    // The position is stored in the profile, so the next run opens on the same tab.
    Set(context_.CurrentUser(), setting::kActiveTab, position);
}

void AppCore::TabChangedByUser(int position) {
    // The view has already changed tabs here, so only the steps around the change run.
    PCChanging();
    PCChange(position);
}

void AppCore::StepTab(bool backward) {
    const int count = view_.VisibleTabCount();
    // With no visible tab there is nothing to step. Modulo wraps: with four tabs, forward from 3
    // gives 0 and backward from 0 gives 3.
    if (count <= 0) {
        return;
    }
    ShowTab(Modulo(view_.ActiveTab() + (backward ? -1 : 1), count));
}

void AppCore::ShowTab(int position) {
    // Drills are stopped and marks cleared before the tab changes, and the new position is stored
    // after.
    PCChanging();
    view_.SelectTab(position);
    PCChange(position);
}

void AppCore::ShowChordNotation() {
    view_.ShowArchiveChord(archive_.WorkingChord);
    finder_.ShowChord();
}

bool AppCore::FormKeyDown(DrillRunner::Key key) {
    return drill_->KeyDown(key);
}

void AppCore::LRTTimer() {
    // tickRunning_ stops a nested call from running the work twice. Returning on Closing ends the
    // chain, because no next tick is scheduled.
    if (tickRunning_ || state_.Closing) {
        return;
    }
    tickRunning_ = true;
    if (!state_.StartingUp) {
        guitar_.HideHoverAfter(kHoverTimeoutMs);
        drill_->Housekeeping();
        patternTest_->Housekeeping();
        if (newGroup_.Shown()) {
            newGroup_.BlinkCaption();
        }
        setup_->Housekeeping();
        hearing_.Housekeeping();
        autosave_.Tick();
    }
    tickRunning_ = false;
    // The next tick is scheduled after this one's work, so the interval counts from its end.
    later_.After(kHousekeepingMs, [this] { LRTTimer(); });
}

// --- what the links and the groups ask for

void AppCore::StopAll() {
    drill_->StopAll();
}

void AppCore::RebuildHundredPage() {
    hundred_.RequestRebuild();
}

void AppCore::OpenNewGroupDialog() {
    newGroup_.OpenForNew(NewGroupDialog::kNewGroup);
    ShowTab(kTabArchive);
}

void AppCore::ProfileChanged() {
    // An unfinished archive edit and an open new group dialog are cancelled, so they do not carry
    // over to the new profile's user.
    if (archive_.Editing) {
        archive_.btnChordCancelClick();
    }
    if (newGroup_.Shown()) {
        newGroup_.btnCancelClick();
    }
}

void AppCore::ShowParamChord(std::string_view text, bool play) {
    // The finder selects the chord first, then the audition shows it and plays it when play is
    // true.
    finder_.SelectFrom(text);
    audition_.ShowParamChord(text, play);
}

void AppCore::OpenAddress(std::string_view address) {
    if (!context_.platform.desktop.OpenAddress(address)) {
        // A failed open tells the user which address could not be opened.
        context_.platform.dialogs.ShowMessage("Cannot open " + std::string(address));
    }
}

void AppCore::PrintArchive() {
    view_.PrintViewer(ViewerId::Archive);
}

void AppCore::LaunchDrill(int kind, std::string_view text, bool ratingOnly, bool listForm) {
    drill_->LaunchDrill(kind, text, ratingOnly, listForm);
}

void AppCore::LaunchProgression(std::string_view link, bool ratingOnly) {
    drill_->LaunchProgression(link, ratingOnly);
}

void AppCore::SetDrillDisplay(int choice) {
    drill_->SetShowChoice(choice);
}

void AppCore::Evaluate(std::string_view rating) {
    drill_->Evaluate(rating);
    // A rating is the work of a whole drill: on the disk before anything else can happen.
    autosave_.SaveNow();
}

void AppCore::StartMixer() {
    // The qualified name calls the free function from app_context.cpp, not this member.
    kelwise::StartMixer(context_.platform);
}

void AppCore::GroupLink(std::string_view link) {
    hundred_.GroupLink(link, *this);
}

void AppCore::SetFinderKey(int keyCode) {
    finder_.SetKey(keyCode);
}

void AppCore::SetFinderType(std::string_view type) {
    finder_.SetType(type);
}

void AppCore::ShowFinderHelp() {
    // The finder's help is shown by clearing its selection.
    finder_.ClearSelection();
}

bool AppCore::CtrlDown() const {
    return context_.platform.keys.CtrlDown();
}

void AppCore::ShowError(std::string_view text) {
    context_.platform.dialogs.ShowMessage(text);
}

}  // namespace kelwise
