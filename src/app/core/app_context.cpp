/*
 * Builds the objects the program keeps for its whole run and runs its start-up. The members are
 * built in the order the header declares them. The body then refreshes the MIDI device list, sets
 * up the beat clock, checks the data folder, loads the profiles, the chord archive and the groups,
 * and collects notices for the window to show later. Shutdown stops playback before it writes the
 * profiles, the init store and the error log, and it runs at most once. The destructor calls it,
 * so this data is written even when no caller did.
 */
#include "app/core/app_context.h"

#include "app/core/autosave.h"
#include "app/core/data_notices.h"
#include "content/built_in_content.h"
#include "practice/user_settings.h"
#include "storage/safe_file.h"

namespace kelwise {

// Members are built in declaration order, not in the order written here. Each constructor that
// takes log, commands, beatClock, woodFiles or the pattern store is given an object declared above
// it, so that object is already built.
AppContext::AppContext(AppPlatform& p)
    : platform(p),
      files{p.dataFolder},
      midiOut(p.midiDriver, midiDevices, log),
      beatClock(&commands),
      playback(beatClock, &commands, random, p.playbackTiming),
      initStore(files.InitFile(), &p.dialogs),
      profiles(files.UserFile(), log, p.dialogs, p.clock),
      archive(&log),
      groups(&log),
      patternStore(profiles),
      grooveGrid(beatClock),
      patterns(beatClock, playback, &midiOut, patternStore, grooveGrid, p.clock),
      woods(woodFiles) {
    // The MIDI device list, once.
    midiDevices.Refresh(p.midiDriver);
    // The beat clock's defaults: one bar of four beats of four sub-beats, the test sequence.
    beatClock.SetMetre(1, 4, 4);
    beatClock.LoadTestSequence();
    if (p.showSplash) {
        p.splash.Show();
    }
    CheckDataFolder();
    profiles.LoadUsers();
    // An empty text means the load needs no notice. Any other text waits in startupNotices until
    // the window is shown.
    const std::string loaded =
        ProgressLoadNotice(profiles.LastLoad(), files.UserFile(), profiles.KeepDamagedFileAside());
    if (!loaded.empty()) {
        startupNotices.push_back(loaded);
    }
    TDAXUser& user = profiles.CurrentUser();

    archive.LoadBuiltIns();
    archive.LoadUserChords(Get(user, setting::kUserChords));
    // The sink looks up the current user each time it writes. Chords edited after a profile switch
    // therefore go to the profile in use then, not to the one loaded here.
    archive.SetUserTextSink([this](const std::string& text) {
        Set(profiles.CurrentUser(), setting::kUserChords, text);
    });
    // Made only now because the diagram orientation comes from the loaded profile's setting.
    pictures = std::make_unique<ChordPictures>(Get(user, setting::kVerticalChords));

    groups.LoadForProfile(user);
    // The current drill starts empty; its definitions come with each drill link.
    drill.Reset();

    // A missing woods collection is logged, and start-up goes on without it.
    if (!LoadBuiltIn(woodFiles, "FbdColl")) {
        log.LogError(49, "FbdColl");
    }
}

AppContext::~AppContext() {
    Shutdown();
}

void AppContext::CheckDataFolder() {
    // The data folder holds the init store, the user file and the error log.
    int error = 0;
    // Short-circuit: when the folder cannot be made, the write test is skipped and the code filled
    // in by EnsureDataFolder goes into the notice.
    if (!EnsureDataFolder(files.folder, log, &error) || !FolderWritable(files.folder, error)) {
        dataFolderWritable = false;
        startupNotices.push_back(FolderNotWritableNotice(files.folder, error));
    }
    const std::pair<std::filesystem::path, const char*> layoutFiles[] = {
        {files.InitFile(), "saves the window's layout as it closes"},
        {files.ErrorLogFile(), "writes its error log as it closes"},
    };
    // A link or other special file at one of these paths is only reported and left in place. The
    // paired text says when the program would replace it.
    for (const auto& [file, replacedWhen] : layoutFiles) {
        const FileKind kind = KindOfFile(file);
        if (kind == FileKind::kLink || kind == FileKind::kOther) {
            log.LogError(0, "Not a regular file: " + file.filename().string());
            startupNotices.push_back(NotARegularFileNotice(file, replacedWhen));
        }
    }
}

void AppContext::Shutdown() {
    // The flag makes a second call do nothing, such as the destructor's call after an explicit
    // Shutdown.
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The playback thread is stopped and waited for before the profiles, the init store and the
    // log are written.
    playback.StopPlayback();
    playback.WaitForRunEnd();
    SaveAtExit(profiles, platform.dialogs);
    initStore.InitClose();
    log.WriteLog(files.ErrorLogFile().string());
}

std::string WindowCaption(AppContext& context) {
    std::string caption(kApplicationTitle);
    // When the list is empty, as on the tests' first start in an empty folder, the caption is the
    // bare title.
    if (!context.profiles.ListUsers(false).empty()) {
        caption += " - " + Get(context.CurrentUser(), setting::kProfileName);
    }
    return caption;
}

void StartMixer(AppPlatform& platform) {
    std::string advice;
    // On failure the desktop fills advice with the reason, and it is shown as it is.
    if (!platform.desktop.StartMixer(advice)) {
        platform.dialogs.ShowMessage(advice);
    }
}

}  // namespace kelwise
