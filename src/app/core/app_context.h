#pragma once
// The objects the program keeps for its whole run, created in the start-up order and freed in
// reverse: the error log and the command queue that everything reports to, the MIDI device list
// and output, the beat clock and the playback thread, (the splash window), the init store, the
// user profiles, the chord archive and its pictures, the chord groups, the current drill and the
// pattern manager. Code receives what it needs of them by reference.
//
// Construction is the module start-up; Shutdown is the module shutdown (the profiles, the init
// store and the error log are written there). UI thread only, except where a member says
// otherwise (the command queue, the beat clock, the error log).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/collection_woods.h"
#include "app/core/command_queue.h"
#include "app/core/main_view.h"
#include "app/core/profile_patterns.h"
#include "base/platform.h"
#include "chords/chord_archive.h"
#include "chords/chord_pictures.h"
#include "content/file_coll.h"
#include "playback/beat_clock.h"
#include "playback/midi_devices.h"
#include "playback/pattern_manager.h"
#include "playback/playback.h"
#include "playback/random_source.h"
#include "practice/chord_groups.h"
#include "practice/drill.h"
#include "practice/user_profiles.h"
#include "storage/data_folder.h"
#include "storage/error_log.h"
#include "storage/init_store.h"

namespace kelwise {

class KeyState;

// What the program stands on: the desktop's services, or the fakes of a test.
struct AppPlatform {
    std::filesystem::path dataFolder;
    Scheduler& scheduler;
    Clock& clock;
    KeyState& keys;
    Dialogs& dialogs;
    MidiDriver& midiDriver;
    DesktopActions& desktop;
    SplashScreen& splash;
    // False when the command line asked for no splash window.
    bool showSplash = true;
    // The clock the playback thread plays by; null: the monotonic clock.
    PlaybackTiming* playbackTiming = nullptr;
};

class AppContext {
  public:
    // Runs the module start-up. Needs the Qt application object (pictures draw text).
    explicit AppContext(AppPlatform& platform);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Module shutdown: stops the playback thread, stores the profile selection and writes the
    // user file (asking whether to try again when that fails), writes the init store and the
    // error log. Runs once; the destructor runs it when nobody did.
    void Shutdown();

    AppPlatform& platform;
    const DataFiles files;
    ErrorLog log;
    CommandQueue commands;

    TMidiDevices midiDevices;
    MidiOutput midiOut;
    BeatClock beatClock;
    SeededRandom random;
    Playback playback;

    InitStore initStore;
    UserProfiles profiles;
    TDAXChords archive;
    // The chord library's drawing resources; made once the profile says how diagrams stand.
    std::unique_ptr<ChordPictures> pictures;
    TGroups groups;
    TDAXDrill drill;
    ProfilePatternStore patternStore;
    GrooveGridModel grooveGrid;
    TPatternManager patterns;

    // The fretboard woods ("FbdColl").
    TFileColl woodFiles;
    CollectionWoods woods;

    // What the user must hear of the data folder from the start-up (a damaged progress file, a
    // folder that cannot be written ...), shown once the window is there.
    std::vector<std::string> startupNotices;
    // False when the data folder could not be written at start-up (and the user was told).
    bool dataFolderWritable = true;

    TDAXUser& CurrentUser() { return profiles.CurrentUser(); }

  private:
    void CheckDataFolder();

    bool shutDown_ = false;
};

// The application title, and the window caption without a profile name.
inline constexpr std::string_view kApplicationTitle = "Kelwise";

// The title, with " - " and the current profile's name once there are profiles.
std::string WindowCaption(AppContext& context);

// Opens the desktop's volume control, or says why it cannot.
void StartMixer(AppPlatform& platform);

}  // namespace kelwise
