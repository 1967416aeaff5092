#pragma once
// A file system for tests of saving: the real disk, except that one operation fails, as a full
// disk or a kill would make it fail. Header only; never part of a library.

#include <filesystem>
#include <string_view>
#include <vector>

#include "storage/safe_file.h"

namespace kelwise {

// The real disk, except that operation number `failAt` fails. With `kill` set, that operation is
// cut short the way a killed process would leave it (half of a file written) and every later
// operation fails without touching the disk, as nothing runs after a kill.
class FaultyFiles : public FileOps {
  public:
    FaultyFiles(int failAt, bool kill) : failAt_(failAt), kill_(kill) {}

    bool WriteNew(const std::filesystem::path& path, std::string_view bytes,
                  FileAccess access) override {
        if (!Proceed()) {
            if (kill_ && !wasDead_) {
                real_.WriteNew(path, bytes.substr(0, bytes.size() / 2), access);
            }
            return false;
        }
        return real_.WriteNew(path, bytes, access);
    }
    bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Proceed() && real_.LinkOrCopy(from, to);
    }
    bool Copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Proceed() && real_.Copy(from, to);
    }
    bool IsRegularFile(const std::filesystem::path& path) override {
        return Proceed() && real_.IsRegularFile(path);
    }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Proceed()) {
            renamedInto_.push_back(to);
            return real_.Rename(from, to);
        }
        return false;
    }
    bool Remove(const std::filesystem::path& path) override {
        return Proceed() && real_.Remove(path);
    }
    bool Exists(const std::filesystem::path& path) override {
        return Proceed() && real_.Exists(path);
    }
    void SyncFolder(const std::filesystem::path& folder) override {
        if (Proceed()) {
            real_.SyncFolder(folder);
        }
    }

    int Steps() const { return step_; }
    const std::vector<std::filesystem::path>& RenamedInto() const { return renamedInto_; }

  private:
    bool Proceed() {
        wasDead_ = dead_;
        if (dead_) {
            return false;
        }
        if (step_++ == failAt_) {
            dead_ = kill_;
            return false;
        }
        return true;
    }

    int failAt_;
    bool kill_;
    int step_ = 0;
    bool dead_ = false;
    bool wasDead_ = false;
    PosixFileOps real_;
    std::vector<std::filesystem::path> renamedInto_;
};

}  // namespace kelwise
