// Loading and saving a user file of 5 profiles holding 5,000 (and 25,000) skill records, in
// memory and through the disk, and looking records up in a large profile.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "practice/dax_user.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"
#include "storage/item_file_store.h"
#include "storage/safe_file.h"
#include "testing/manual_scheduler.h"
#include "testing/scratch_folder.h"

namespace {

using namespace kelwise;

constexpr int kProfiles = 5;

std::string RecordKey(int n) {
    return std::to_string(n % 3 + 1) + "x" + std::to_string(100000 + n);
}

// A root with kProfiles profiles sharing `records` skill records between them, each with its date,
// half of them rated 3 (with a review date and count) and every fourth with its own tempo.
void FillProfiles(TDAXUser& root, int records) {
    ManualScheduler clock(46000.0);
    root.ApplyDefaults();
    for (int p = 0; p < kProfiles; ++p) {
        auto* user = static_cast<TDAXUser*>(root.AddItem(std::make_unique<TDAXUser>()));
        Set(*user, setting::kProfileName, "Player " + std::to_string(p));
        user->ApplyDefaults();
        Set(*user, setting::kUserChords, std::string(2000, 'c'));
        user->AddDrill("Title=Own drill;DrillType=1;MM=90;");
        for (int r = 0; r < records / kProfiles; ++r) {
            const std::string key = RecordKey(r);
            SetSkill(*user, key, r % 2 == 0 ? 3 : r % 3, clock);
            if (r % 4 == 0) {
                SetItemTempo(*user, key, 60 + r % 100);
            }
        }
    }
}

const std::string& UserFile(int records) {
    static std::map<int, std::string> files;
    auto found = files.find(records);
    if (found == files.end()) {
        TDAXUser root;
        FillProfiles(root, records);
        found = files.emplace(records, root.SaveToStream()).first;
    }
    return found->second;
}

void BM_LoadUserFile(benchmark::State& state) {
    const std::string& bytes = UserFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ErrorLog log;
        TDAXUser root;
        if (root.LoadFromStream(bytes, log) != LoadStatus::kLoaded) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(root.ItemCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadUserFile)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_SaveUserFile(benchmark::State& state) {
    ErrorLog log;
    TDAXUser root;
    root.LoadFromStream(UserFile(static_cast<int>(state.range(0))), log);
    for (auto _ : state) {
        benchmark::DoNotOptimize(root.SaveToStream());
    }
}
BENCHMARK(BM_SaveUserFile)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// Through the disk: the atomic save (temporary file, flush to disk, backup link, rename) and the
// load of the saved file.
void BM_SaveUserFileToDisk(benchmark::State& state) {
    ErrorLog log;
    TDAXUser root;
    root.LoadFromStream(UserFile(static_cast<int>(state.range(0))), log);
    const ScratchFolder folder("kelwise_bench");
    for (auto _ : state) {
        if (!root.SaveToFile(folder / "KEL_User.dat", log)) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveUserFileToDisk)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_LoadUserFileFromDisk(benchmark::State& state) {
    const ScratchFolder folder("kelwise_bench");
    const auto file = folder / "KEL_User.dat";
    SaveFileAtomically(file, UserFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        ErrorLog log;
        TDAXUser root;
        if (root.LoadFromFile(file, log) != LoadStatus::kLoaded) {
            state.SkipWithError("load failed");
        }
    }
}
BENCHMARK(BM_LoadUserFileFromDisk)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// What the program does every few seconds to save as the user goes: the profiles saved to bytes
// and checked against what the file holds, which writes nothing when nothing changed.
void BM_SaveAsYouGoCheckUnchanged(benchmark::State& state) {
    ErrorLog log;
    const ScratchFolder folder("kelwise_bench");
    SaveFileAtomically(folder / "KEL_User.dat", UserFile(static_cast<int>(state.range(0))));
    ItemFileStore store(folder / "KEL_User.dat", log);
    TDAXUser root;
    store.Load(root);
    for (auto _ : state) {
        if (!store.Save(root).unchanged) {
            state.SkipWithError("written");
        }
    }
}
BENCHMARK(BM_SaveAsYouGoCheckUnchanged)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// A rating saved: the file with its backup and checksums, flushed to the disk.
void BM_SaveARatingToDisk(benchmark::State& state) {
    ErrorLog log;
    const ScratchFolder folder("kelwise_bench");
    SaveFileAtomically(folder / "KEL_User.dat", UserFile(static_cast<int>(state.range(0))));
    ItemFileStore store(folder / "KEL_User.dat", log);
    TDAXUser root;
    store.Load(root);
    ManualScheduler clock(46000.0);
    int level = 0;
    for (auto _ : state) {
        SetSkill(root, "rated", ++level % 4 + 1, clock);
        if (!store.Save(root).ok) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveARatingToDisk)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// The start-up's load: the file read strictly and checked against its checksum, the backup's
// checksum checked too.
void BM_LoadCheckedUserFileFromDisk(benchmark::State& state) {
    ErrorLog log;
    const ScratchFolder folder("kelwise_bench");
    {
        ItemFileStore store(folder / "KEL_User.dat", log);
        TDAXUser root;
        root.LoadFromStream(UserFile(static_cast<int>(state.range(0))), log);
        store.Save(root);
        Set(root, setting::kDefaultTempo, 100);
        store.Save(root);
    }
    for (auto _ : state) {
        ItemFileStore store(folder / "KEL_User.dat", log);
        TDAXUser root;
        if (store.Load(root).from != LoadedFrom::kFile) {
            state.SkipWithError("load failed");
        }
    }
}
BENCHMARK(BM_LoadCheckedUserFileFromDisk)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

// One skill lookup (level and due state) in a profile holding range(0) records.
void BM_GetSkill(benchmark::State& state) {
    ErrorLog log;
    TDAXUser root;
    root.LoadFromStream(UserFile(static_cast<int>(state.range(0)) * kProfiles), log);
    const auto& profile = *static_cast<const TDataItem*>(root.Item(0));
    ManualScheduler clock(46010.0);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetSkill(profile, RecordKey(n++ % static_cast<int>(state.range(0))), clock));
    }
}
BENCHMARK(BM_GetSkill)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
