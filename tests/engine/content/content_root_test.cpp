/*
 * Checks which path ContentRoot::locate() returns when a file exists in the source folder, in the
 * generated folder, in both or in neither. The two folders are static settings, so the test sets
 * them before its lookups.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_root.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

TEST(ContentRoot, GeneratedFilesWinOverTheSourceFolderAndAbsolutePathsStay) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path base = fs::temp_directory_path() / ("nw-content-" + std::to_string(::getpid()));
  fs::create_directories(base / "src" / "scenes");
  fs::create_directories(base / "gen" / "scenes");
  std::ofstream(base / "src" / "scenes" / "a.json") << "{}";
  std::ofstream(base / "src" / "scenes" / "b.json") << "{}";
  // b.json exists in both folders, so its returned path reveals which one is searched first.
  std::ofstream(base / "gen" / "scenes" / "b.json") << "{}";
  ContentRoot::set((base / "src").string());
  ContentRoot::setGenerated((base / "gen").string());
  EXPECT_EQ(ContentRoot::locate("scenes/a.json"), (base / "src" / "scenes" / "a.json").string());
  EXPECT_EQ(ContentRoot::locate("scenes/b.json"), (base / "gen" / "scenes" / "b.json").string());
  EXPECT_EQ(ContentRoot::locate("scenes/none.json"), (base / "src" / "scenes" / "none.json").string())
      << "a missing file names its place in the source folder";
  EXPECT_EQ(ContentRoot::locate("/etc/hostname"), "/etc/hostname");
  ContentRoot::setGenerated("");
  EXPECT_EQ(ContentRoot::locate("scenes/b.json"), (base / "src" / "scenes" / "b.json").string());
  ContentRoot::set("");
  fs::remove_all(base);
}

}  // namespace
}  // namespace nw
