// engsh put-blob DIR TABLE [--index NAME] KEY... FIELD FILE
// engsh get-blob DIR TABLE [--index NAME] KEY... FIELD FILE
// The bytes of a file into, or out of, a Blob field of the first record
// whose leading key fields equal the KEY values. FILE "-" is standard input
// or output. The bytes travel as they are (a Memo's text is not converted).
// put-blob of an empty file makes the field NULL. Exit code 1 when no record
// has the key or the file cannot be read or written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const {
    if (file != stdin && file != stdout) std::fclose(file);
  }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& data) {
  TFilePtr file(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::uint8_t chunk[65536];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) data.insert(data.end(), chunk, chunk + count);
  return std::ferror(file.get()) == 0;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  TFilePtr file(path == "-" ? stdout : std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
  const bool flushed = std::fflush(file.get()) == 0;
  if (file.get() == stdout) return written && flushed;
  std::FILE* raw = file.release();
  return std::fclose(raw) == 0 && written && flushed;
}

int BlobCommand(const Args& args, bool put) {
  const char* name = put ? "put-blob" : "get-blob";
  if (args.size() < 5) throw EUsageError("DIR, TABLE, KEY values, FIELD and FILE wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {}, {});
  if (options.rest.size() < 3) throw EUsageError("KEY values, FIELD and FILE wanted");
  const std::vector<std::string> keys(options.rest.begin(), options.rest.end() - 2);
  const std::string& field_name = options.rest[options.rest.size() - 2];
  const std::string& path = options.rest.back();

  TRecordShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  const engine::TEngineFieldDesc& field = shell.Field(field_name);
  if (field.DataType != engine::dtBlob) throw EUsageError(field_name + " is not a blob field");
  std::vector<std::uint8_t> data;
  if (put && !ReadFile(path, data)) {
    std::fprintf(stderr, "engsh %s: cannot read %s: %s\n", name, path.c_str(), std::strerror(errno));
    return 1;
  }
  shell.UseIndex(options.index);
  shell.RangeOnKey(keys);
  const std::vector<std::int32_t> records = CollectRecords(cursor, 1);
  std::vector<std::uint8_t> record = shell.NewBuffer();
  if (records.empty() || !GoToRecord(cursor, records.front()) || !ReadCurrent(cursor, record.data(), put)) {
    std::fprintf(stderr, "engsh %s: no record with that key\n", name);
    return 1;
  }
  TBlobRelease release(cursor);
  if (!put) {
    if (!WriteFile(path, shell.ReadBlob(field, record.data()))) {
      std::fprintf(stderr, "engsh %s: cannot write %s: %s\n", name, path.c_str(), std::strerror(errno));
      return 1;
    }
    return 0;
  }
  try {
    shell.WriteBlob(field, record.data(), data);
  } catch (...) {
    cursor.CancelRecord();
    throw;
  }
  cursor.ModifyRecord(record.data(), true, false);
  shell.Close();
  std::printf("stored %zu bytes\n", data.size());
  return 0;
}

int RunPut(const Args& args) {
  return RunRecordCommand("put-blob", args, [](const Args& a) { return BlobCommand(a, true); });
}
int RunGet(const Args& args) {
  return RunRecordCommand("get-blob", args, [](const Args& a) { return BlobCommand(a, false); });
}

}  // namespace
ENGSH_COMMAND("put-blob", "put-blob DIR TABLE [--index NAME] KEY... FIELD FILE",
              "stores the bytes of FILE (- standard input) in the field of the record with the key", RunPut);
ENGSH_COMMAND("get-blob", "get-blob DIR TABLE [--index NAME] KEY... FIELD FILE",
              "writes the field's bytes of the record with the key to FILE (- standard output)", RunGet);
}  // namespace engsh
