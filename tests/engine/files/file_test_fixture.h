// Shared fixture of the file-layer tests: a started support library and a
// private temporary folder removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/test_support.h"
#include "engine/base/errors.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine::testing {

// Each test gets its own folder and library start. A derived fixture that overrides SetUp must
// call this one first, because Path() needs dir_ to be set.
class FileLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/filelayer_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    InitializeSupportLibrary();
  }
  void TearDown() override {
    FinalizeSupportLibrary();
    std::error_code ec;
    // The error code overload reports a failed removal in ec, which is not checked, so leftovers
    // do not fail a test.
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void WriteDiskFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // A missing file also gives an empty string; OnDisk() tells the two apart.
  std::string ReadDiskFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool OnDisk(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  std::string dir_;
};

}  // namespace engine::testing
