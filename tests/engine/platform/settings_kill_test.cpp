/*
 * Tests that a killed process loses no write that had returned. A forked child writes to the store
 * without pause and reports each finished number through a pipe; the parent waits for the first
 * report, sleeps a random time, kills the child, and compares the store with the last report. The
 * rounds share one file, so a child also has to continue from what a killed one left.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/settings_store.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 6;
// An upper bound, so a child whose parent has gone still ends. Reaching it under the parent counts
// as a failure, since the child was not killed.
constexpr int kMaxWritesPerChild = 5'000'000;

/// The writing child: continues the counter it finds, and after each write returned reports its number.
[[noreturn]] void writeUntilKilled(const std::string& file, int reportFd) {
  SettingsStore::OpenResult r = SettingsStore::open(file);
  // _exit leaves without the exit handlers and stream flushing inherited from the test process.
  // The different codes show in the wait status which step failed.
  if (!r.store || !r.movedAsideTo.empty()) _exit(3);
  SettingsStore& store = *r.store;
  const int start = store.getInt("counter", -1) + 1;
  for (int i = start; i < start + kMaxWritesPerChild; ++i) {
    // The order carries the check: the string goes before the counter, so a counter of i means k0
    // to ki are all stored.
    if (!store.setString("k" + std::to_string(i), "v" + std::to_string(i))) _exit(4);
    if (!store.setInt("counter", i)) _exit(4);
    if (!store.setFloat("half", static_cast<float>(i) * 0.5f)) _exit(4);
    // Folding the journal now and then lets a kill land inside a checkpoint too.
    if (i % 97 == 0 && !store.save()) _exit(4);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
  }
  _exit(0);
}

struct Reports {
  int first = -1;  // the first report read, -1 when none came
  int last = -1;   // the last one
};

/// Reads 4-byte reports until the pipe closes (or, with `stopAfterSome`, until the first chunk arrived).
Reports drainReports(int fd, bool stopAfterSome) {
  Reports r;
  unsigned char buf[4096];
  size_t carry = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Gives up after 10 seconds of silence, so a stuck child cannot hang the test.
    if (poll(&p, 1, 10'000) <= 0) break;
    ssize_t n = read(fd, buf + carry, sizeof buf - carry);
    if (n <= 0) break;
    size_t have = carry + static_cast<size_t>(n);
    // A read may end in the middle of a number. With 10 bytes, whole is 8, the last report is
    // taken from bytes 4 to 7, and the 2 left over move to the front to be completed by the next
    // read.
    size_t whole = have - have % sizeof(int);
    if (whole > 0) {
      if (r.first < 0) std::memcpy(&r.first, buf, sizeof(int));
      std::memcpy(&r.last, buf + whole - sizeof(int), sizeof(int));
    }
    carry = have - whole;
    std::memmove(buf, buf + whole, carry);
    if (stopAfterSome && r.last >= 0) break;
  }
  return r;
}

TEST(SettingsStoreKill, AKilledWriterLosesNoReturnedWriteAndLeavesAReadableStore) {
  std::string pattern = (fs::temp_directory_path() / "nw-settings-kill-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs a buffer it may change.
  const fs::path dir = mkdtemp(pattern.data());
  const std::string file = (dir / "settings.db").string();
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(0, 60);

  int expectedNext = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writeUntilKilled(file, fds[1]);
    }
    // The parent has to give up its copy of the write end, or the pipe would not report its end
    // after the kill and the second drain would run into the timeout.
    close(fds[1]);
    const Reports early = drainReports(fds[0], true);
    ASSERT_GE(early.first, 0) << "the writer reported nothing";
    EXPECT_EQ(early.first, expectedNext) << "the writer did not continue where the last one was killed";
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(pid, SIGKILL);
    // Reports sent before the kill are still in the pipe. If none are left, the last one from the
    // early read stands.
    const Reports later = drainReports(fds[0], false);
    close(fds[0]);
    int last = later.last >= 0 ? later.last : early.last;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself: " << status;

    SettingsStore::OpenResult r = SettingsStore::open(file);
    ASSERT_NE(r.store, nullptr);
    EXPECT_TRUE(r.movedAsideTo.empty()) << "a killed store was taken for a corrupt one";
    SettingsStore& store = *r.store;
    // The kill may land after a write returned but before its report: one more write can be there.
    int counter = store.getInt("counter", -1);
    EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last report " << last;
    for (int j = 0; j <= last; ++j)
      ASSERT_EQ(store.getString("k" + std::to_string(j)), "v" + std::to_string(j));
    float half = store.getFloat("half", -1.0f);
    // half is written after the counter. With a last report of 10 it is 5.0, or 5.5 if the counter
    // had already reached 11.
    EXPECT_TRUE(half == static_cast<float>(last) * 0.5f ||
                (counter > last && half == static_cast<float>(counter) * 0.5f))
        << "half " << half;
    // Strings 0 to last make last + 1 entries, and counter and half add two.
    EXPECT_GE(store.entries().size(), static_cast<size_t>(last) + 3);
    expectedNext = counter + 1;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace nw
