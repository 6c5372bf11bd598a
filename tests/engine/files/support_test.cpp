/*
 * Exercises the support routines of the file layer: path and extension text, growing buffers,
 * small value helpers, machine facts and unique file names. The text and value tests compare
 * results with fixed expectations, while the machine tests accept a range where the answer depends
 * on the host. The unique-name tests use a fixture directory, dir_, and go through disk and memory
 * files separately. They rely on the support library being started, because memory files live from
 * its start to its stop.
 */
#include "engine/files/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

struct PathCase {
  // A plain function pointer lets one table drive several routines that share this signature.
  std::string (*routine)(std::string_view);
  const char* input;
  const char* expected;
};

TEST(SupportPaths, DelimiterRoutines) {
  // Outer blanks are trimmed before the delimiter work, and a text that is empty after trimming
  // stays empty instead of turning into "/". The "One" routines remove a single delimiter, so "
  // /a/b// " keeps one of its two.
  const PathCase cases[] = {
      {IncludeTrailingBackslash, "  /data  ", "/data/"},
      {IncludeTrailingBackslash, "/data/", "/data/"},
      {IncludeTrailingBackslash, "", ""},
      {IncludeTrailingBackslash, "   ", ""},
      {StripOneTrailingBackslash, " /a/b// ", "/a/b/"},
      {StripOneLeadingBackslash, "//a/b", "/a/b"},
      {StripTrailingBackslashes, "/a/b///", "/a/b"},
      {StripLeadingBackslashes, "///a/b/", "a/b/"},
      {StripBackslashes, "//a/b//", "a/b"},
      {StripBackslashes, "///", ""},
      {NormalizePathDelimiters, "C:\\datos\\Maestro", "C:/datos/Maestro"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(c.routine(c.input), c.expected) << c.input;
  EXPECT_EQ(PathDelimiterText(), "/");
  EXPECT_EQ(AltPathDelimiterText(), "\\");
  EXPECT_EQ(DriveDelimiterText(), ":");
  EXPECT_EQ(ExtensionDelimiterText(), ".");
}

TEST(SupportPaths, QualifiedPaths) {
  // An empty path and a drive prefix without a slash both count as qualified.
  EXPECT_TRUE(IsQualifiedPath(""));
  EXPECT_TRUE(IsQualifiedPath("/datos"));
  EXPECT_TRUE(IsQualifiedPath("C:tabla"));
  EXPECT_FALSE(IsQualifiedPath("tabla.DAT"));
}

TEST(SupportPaths, Extensions) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  // The extension compares without regard to case, and an empty one means whatever follows the
  // last dot of the file name. A dot in a directory name does not count, so "/my.dir/table" stays
  // whole.
  const Case removals[] = {
      {"/my.dir/table", "", "/my.dir/table"},
      {"table.DAT", ".dat", "table"},
      {"table.DAT", ".IDX", "table.DAT"},
      {"table.DAT", "", "table"},
      {"a.b.c", "", "a.b"},
  };
  for (const Case& c : removals) EXPECT_EQ(RemoveFileExt(c.name, c.ext), c.expected) << c.name;
  EXPECT_EQ(ChangeOrAddFileExt("table", ".DAT", ".DBK"), "table.DBK");
  EXPECT_EQ(ChangeOrAddFileExt(" table.dat ", ".DAT", ".DBK"), "table.DBK");
  // An extension other than the old one is treated as part of the name: .DBK is added after .IDX
  // instead of replacing it.
  EXPECT_EQ(ChangeOrAddFileExt("table.IDX", ".DAT", ".DBK"), "table.IDX.DBK");
  EXPECT_EQ(ChangeOrAddFileExt("/d.x/table", ".DAT", ".DBK"), "/d.x/table.DBK");
  EXPECT_EQ(ExtractFileNameNoExt("/datos/Matriculas.DAT", ".dat"), "Matriculas");
  EXPECT_EQ(ExtractFileNameNoExt("C:Matriculas.DAT", ""), "Matriculas");
  EXPECT_EQ(ExtractFileNameNoExt("/datos/Matriculas.DAT", ".IDX"), "Matriculas.DAT");
}

TEST(SupportBuffers, ResizeRoundsUpNeverShrinksAndReleases) {
  TEngineBuffer buffer;
  // The size goes up to the next multiple of the block: 5000 needs two blocks of 4096, so 8192
  // zeroed bytes.
  ResizeBuffer(5000, 4096, buffer);
  ASSERT_EQ(buffer.size(), 8192u);
  EXPECT_EQ(buffer, TEngineBuffer(8192, 0));
  buffer[0] = 7;
  ResizeBuffer(100, 4096, buffer);
  EXPECT_EQ(buffer.size(), 8192u);
  ResizeBuffer(9000, 4096, buffer);
  EXPECT_EQ(buffer.size(), 12288u);
  EXPECT_EQ(buffer[0], 7);  // contents kept
  EXPECT_EQ(buffer[10000], 0);
  ResizeBuffer(0, 4096, buffer);
  EXPECT_TRUE(buffer.empty());
  ResizeBuffer(3, 1, buffer);
  EXPECT_EQ(buffer.size(), 3u);
  // Rounding this size up to a multiple of 4096 would pass the 64-bit signed range. The call must
  // fail before it touches the buffer, which keeps its 3 bytes.
  EXPECT_EQ(ErrorCodeOf([&] { ResizeBuffer(MaxInt64() - 5, 4096, buffer); }), ENGINE_OSENOMEM);
  EXPECT_EQ(buffer.size(), 3u);
  FreeMemAndNil(buffer);
  EXPECT_TRUE(buffer.empty());
}

TEST(SupportValues, LimitsClassesAndVersions) {
  EXPECT_EQ(NegateInt(5), -5);
  // The smallest integer has no positive counterpart, so it comes back unchanged.
  EXPECT_EQ(NegateInt(MinInt()), MinInt());
  EXPECT_LT(MinFloat(), 0.0L);
  EXPECT_EQ(MaxByte(), 255);
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    // The upper half of the byte range counts as letters except 255, which is neither a start nor
    // a following character.
    const bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
    EXPECT_EQ(IsIdentStartChar(b), letter) << c;
    EXPECT_EQ(IsIdentChar(b), letter || (c >= '0' && c <= '9')) << c;
  }
  EXPECT_TRUE(IsNameSpecialChar('!'));
  EXPECT_TRUE(IsNameSpecialChar('$'));
  EXPECT_TRUE(IsNameSpecialChar('@'));
  EXPECT_FALSE(IsNameSpecialChar('#'));
  const char* versions[] = {"1.00", "1.02", "1.04", "1.08", "2.00", "3.00"};
  for (int v = 0; v < 6; ++v) EXPECT_EQ(TableVersionText(static_cast<std::uint8_t>(v)), versions[v]);
  EXPECT_EQ(TableVersionText(6), "");
  EXPECT_EQ(TableVersionText(255), "");
}

TEST(SupportMachine, FactsOfThisMachine) {
  EXPECT_LE(GetComputerNameText().size(), 15u);
  EXPECT_FALSE(GetComputerNameText().empty());
  EXPECT_GE(GetOSVersionValue(), 30000);  // any kernel from 3.0 on
  EXPECT_EQ(GetOSPlatformId(), kPlatformNT);
  EXPECT_EQ(GetCurrentDirText(), std::filesystem::current_path().string());
  EXPECT_EQ(GetTempDirText().back(), '/');
  const std::uint32_t before = GetTickCountValue();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Unsigned subtraction still gives the elapsed count if the counter wraps between the readings.
  // The bound is one below the 5 slept, to allow for a coarse tick.
  EXPECT_GE(GetTickCountValue() - before, 4u);
  InitializeSupportLibrary();
  EXPECT_FALSE(IsWindows95());
  FinalizeSupportLibrary();
}

class UniqueNameTest : public FileLayerTest {};

TEST_F(UniqueNameTest, SkipsTakenCandidatesAndReservesTheName) {
  // The name comes back with its file already created; that is what makes the next call move on to
  // the following number.
  const std::string first = MakeUniqueFileName(dir_, ".TMP", false);
  EXPECT_TRUE(OnDisk(first.substr(dir_.size() + 1)));
  const std::string second = MakeUniqueFileName(dir_ + "/", ".TMP", false);
  const std::string third = MakeUniqueFileName(dir_, ".TMP", false);
  const std::string stem = dir_ + "/" + std::to_string(GetCurrentProcessIdValue()) + "_";
  EXPECT_EQ(first, stem + "0.TMP");
  EXPECT_EQ(second, stem + "1.TMP");
  EXPECT_EQ(third, stem + "2.TMP");
  // A candidate taken under another case counts as taken.
  std::filesystem::remove(third);
  // Number 2 was just freed, but the lower-case ".tmp" takes it again, so the next name must be
  // number 3.
  WriteDiskFile(std::to_string(GetCurrentProcessIdValue()) + "_2.tmp", "");
  EXPECT_EQ(MakeUniqueFileName(dir_, ".TMP", false), stem + "3.TMP");

  const std::string m0 = MakeUniqueFileName("mem", ".TMP", true);
  EXPECT_TRUE(FileExistsEx(m0, true));
  EXPECT_FALSE(FileExistsEx(m0, false));
  EXPECT_NE(MakeUniqueFileName("mem", ".TMP", true), m0);
  EXPECT_EQ(ErrorCodeOf([&] { MakeUniqueFileName(dir_ + "/falta", ".TMP", false); }), ENGINE_OSENOENT);
}

TEST_F(UniqueNameTest, ConcurrentCallersNeverShareAName) {
  constexpr int kThreads = 4;
  constexpr int kEach = 25;
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Each thread appends to its own vector, and the outer one was sized before the threads
        // started, so the results need no lock.
        got[t].push_back(MakeUniqueFileName(dir_, ".TMP", false));
        got[t].push_back(MakeUniqueFileName(dir_, ".TMP", true));
      }
    });
  }
  for (auto& th : threads) th.join();
  std::set<std::string> disk, memory;
  for (const auto& names : got) {
    // The two kinds were pushed in turn: even positions hold disk names, odd ones memory names.
    // They go to separate sets because a disk name and a memory name may be equal.
    for (std::size_t i = 0; i < names.size(); ++i) (i % 2 == 0 ? disk : memory).insert(names[i]);
  }
  // A set drops duplicates, so a size of 4 * 25 = 100 proves that no name was handed out twice.
  EXPECT_EQ(disk.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(memory.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(UniqueNameTest, StartIsIdempotentAndStopDropsMemoryFiles) {
  const std::string name = MakeUniqueFileName("", ".TMP", true);
  InitializeSupportLibrary();  // already started: keeps everything
  EXPECT_TRUE(FileExistsEx(name, true));
  std::vector<std::string> list;
  ListFiles(list, "*.TMP", true, true);
  EXPECT_EQ(list, std::vector<std::string>{name});
  FinalizeSupportLibrary();
  EXPECT_FALSE(SupportLibraryStarted());
  InitializeSupportLibrary();
  EXPECT_FALSE(FileExistsEx(name, true));
}

}  // namespace
}  // namespace engine::testing
