/*
 * Tests InstanceLock. A second lock on the same folder conflicts even within one process and
 * reports the holder's process id. A lock on another folder is separate, and a lock is free again
 * once its holder is destroyed or killed. The second test forks a child that holds the lock, waits
 * on a pipe until the child has it, kills the child and takes the lock over.
 */
#include "storage/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItGoes) {
    const ScratchFolder folder("kelwise_lock");
    {
        InstanceLock first(folder.Path());
        ASSERT_EQ(first.Acquire(), InstanceLock::Outcome::kAcquired);
        InstanceLock second(folder.Path());
        EXPECT_EQ(second.Acquire(), InstanceLock::Outcome::kHeldByOther);
        // The first lock wrote this process's id into the lock file.
        EXPECT_EQ(second.HolderPid(), ::getpid());
        // Another folder is another lock.
        const ScratchFolder other("kelwise_lock");
        EXPECT_EQ(InstanceLock(other.Path()).Acquire(), InstanceLock::Outcome::kAcquired);
    }
    // The destructors above closed their descriptors, which dropped the lock.
    EXPECT_EQ(InstanceLock(folder.Path()).Acquire(), InstanceLock::Outcome::kAcquired);
    // The folder does not exist, so the lock file cannot be created.
    EXPECT_EQ(InstanceLock(folder / "missing").Acquire(), InstanceLock::Outcome::kUnavailable);
}

TEST(InstanceLock, TheLockOfAKilledProgramIsTakenOver) {
    const ScratchFolder folder("kelwise_lock");
    int ready[2];
    // The child writes one byte here once it has tried the lock; the parent's read blocks until
    // then.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock(folder.Path());
        const char byte = lock.Acquire() == InstanceLock::Outcome::kAcquired ? 1 : 0;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    InstanceLock mine(folder.Path());
    EXPECT_EQ(mine.Acquire(), InstanceLock::Outcome::kHeldByOther);
    EXPECT_EQ(mine.HolderPid(), child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The same object retries on its open descriptor; the system dropped the child's lock when the
    // child was killed.
    EXPECT_EQ(mine.Acquire(), InstanceLock::Outcome::kAcquired);
    std::string pid;
    std::ifstream(mine.File()) >> pid;
    // The taker truncated the file and wrote its own id.
    EXPECT_EQ(pid, std::to_string(::getpid()));
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace kelwise
