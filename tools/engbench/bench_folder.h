// The folder one engbench run works in: the --dir given (kept afterwards),
// or a fresh folder of the run's own under the system's temporary folder
// ("engbench-XXXXXX", made with mkdtemp and removed when the run ends), so
// runs started at once never delete each other's files.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engbench {

// Writes what is dirty and asks the system to forget the file's cached pages
// (the cold runs of both sides).
inline void DropFileCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& given) : path_(given) {
    if (!path_.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "engbench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder for the run in " + pattern);
    path_ = name.data();
    own_ = true;
  }
  ~TBenchFolder() {
    if (!own_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool own_ = false;
};

}  // namespace engbench
