/*
 * Checks which paths readRegularFile reads and which names staysInsideFolder accepts. The read
 * test builds a scratch folder with a small file, a 2048-byte file, a subfolder and a named pipe,
 * then reads them under a 1024-byte limit and compares the result, the text and the exact error
 * line. The name test works on bare strings and creates no files.
 */
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace nw {
namespace {

namespace fs = std::filesystem;

TEST(FileRead, OnlyRegularFilesWithinTheLimitAreRead) {
  const fs::path dir = fs::path(NW_BINARY_DIR) / "file_read_test";
  // mkfifo fails when its path already exists, so a pipe left by an earlier run has to go first.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  { std::ofstream(dir / "small.txt") << "hello"; }
  { std::ofstream(dir / "big.txt") << std::string(2048, 'x'); }
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string d = dir.string() + "/";
  const struct {
    std::string path;
    std::string error;  // empty when the read succeeds
  } kCases[] = {
      {d + "small.txt", ""},
      {d + "missing.txt", d + "missing.txt: cannot be read"},
      {d + "folder", d + "folder: is a directory, not a file"},
      {fifo, fifo + ": is not a regular file"},  // a pipe with no writer would block an ordinary read
      {"/dev/zero", "/dev/zero: is not a regular file"},  // and this one never ends
      {d + "big.txt", d + "big.txt: is larger than 1 KB"},
      {d + std::string("small.txt\0.wav", 14),
       d + std::string("small.txt\0.wav", 14) + ": the name holds a NUL character"},
  };
  // Both strings start empty for each case, so a successful read must also leave the error empty.
  for (const auto& c : kCases) {
    std::string text, error;
    EXPECT_EQ(readRegularFile(c.path, 1024, text, error), c.error.empty()) << c.path;
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(text, "hello");
    }
  }
  std::string text, error;
  EXPECT_FALSE(readRegularFile(d + "folder", 1024, text, error, "scenes/x.json"));
  EXPECT_EQ(error, "scenes/x.json: is a directory, not a file") << "the label names the file in the line";
}

TEST(FileRead, NamesStayInsideTheirFolder) {
  for (const char* good : {"monster", "doors/iron", "step_1", "a.b"})
    EXPECT_TRUE(staysInsideFolder(good)) << good;
  // The length 3 keeps the NUL inside the string; without it the text would end after the a.
  for (const std::string& bad :
       {std::string(""), std::string("../x"), std::string("a/../../x"), std::string("/etc/passwd"),
        std::string("a//b"), std::string("a/"), std::string("."), std::string("a\\..\\b"),
        std::string("a\0b", 3), std::string(300, 'a')})
    EXPECT_FALSE(staysInsideFolder(bad)) << bad;
}

}  // namespace
}  // namespace nw
