// engsh pages [--encrypted] FILE.IDX [INDEX]: walks the pages of one index of
// an index file, the primary index unless INDEX names another (a slot number
// 0..32 or an index name, "Sys Deleted" and "Sys Text" included). From the
// root down, in key order, one line per page:
//   Page N: Type=T Level=L Entries=C Prev=P Next=Q [Counts=a,b,...]
// Level 1 is the root; Counts are the subtree key counts of an inner page's
// entries (inner pages of indexes that keep them). Then the slot's free chain
// and its data pages, when it has any. The file is opened shared and only
// read; an encrypted table's index file needs --encrypted.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/storage/index_file.h"
#include "engine/files/string_warnings.h"
#include "engine/files/support.h"
#include "tools/engsh/engsh.h"
#include "tools/engsh/shell_table.h"

namespace engsh {
namespace {


// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string Numbers(const std::vector<std::uint32_t>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
  return text;
}
GARVENTO_STRING_RESTRICT_ON

// The slot named by a number or an index name; -1 when there is none.
// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
int ResolveSlot(const engine::TIndexFile& file, const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    const long slot = std::strtol(text.c_str(), nullptr, 10);
    return slot >= 0 && slot < static_cast<long>(engine::kIndexSlotCount) ? static_cast<int>(slot) : -1;
  }
  int slot = file.FindIndexSlot(text);
  if (slot >= 0) return slot;
  for (std::size_t s : {engine::kRecordIdIndexSlot, engine::kTextIndexSlot}) {
    if (engine::GetShortString(file.Header().Slots[s].Name) == text) return static_cast<int>(s);
  }
  return -1;
}
GARVENTO_STRING_RESTRICT_ON

class TPageWalk {
 public:
  TPageWalk(engine::TIndexFile& file, std::uint8_t slot)
      : file_(file), slot_(slot), next_(file.GetNextPage(slot)) {}

  // (Its counts text trips the compiler's false -Wrestrict, string_warnings.h.)
  GARVENTO_STRING_RESTRICT_OFF
  void Walk(std::uint32_t page_no, int level) {
    // A page met twice or a tree deeper than any the engine builds is damage.
    if (level > engine::kMaxTreeDepth || !Visit(page_no)) file_.Context().Fail(engine::ENGINE_INDEXCORRUPT);
    std::vector<std::uint32_t> children;
    {
      engine::TPagePin page(file_, file_.GetPage(slot_, page_no, nullptr));
      std::printf("Page %u: Type=%u Level=%d Entries=%d Prev=%u Next=%u", page_no, page->PageType(), level,
                  page->EntryCount(), page->PrevPage(), page->NextPage());
      if (page->IsInner()) {
        std::string counts;
        for (int e = 1; e <= page->EntryCount(); ++e) {
          children.push_back(page->GetPointer(e));
          if (page->HasCounts()) counts += (e > 1 ? "," : "") + std::to_string(page->GetCount(e));
        }
        if (page->HasCounts()) std::printf(" Counts=%s", counts.c_str());
      }
      std::printf("\n");
    }
    for (std::uint32_t child : children) Walk(child, level + 1);
  }
  GARVENTO_STRING_RESTRICT_ON

  std::vector<std::uint32_t> DataPages(std::uint32_t first) {
    std::vector<std::uint32_t> pages;
    for (std::uint32_t page_no = first; page_no != 0;) {
      if (!Visit(page_no)) file_.Context().Fail(engine::ENGINE_INDEXCORRUPT);
      pages.push_back(page_no);
      engine::TPagePin page(file_, file_.GetPage(slot_, page_no, nullptr));
      page_no = page->NextPage();
    }
    return pages;
  }

 private:
  // False for a page past the file or one met before.
  bool Visit(std::uint32_t page_no) {
    return static_cast<std::int64_t>(page_no) < next_ && seen_.insert(page_no).second;
  }

  engine::TIndexFile& file_;
  std::uint8_t slot_;
  std::int64_t next_;
  std::set<std::uint32_t> seen_;
};

int Run(const Args& args) {
  bool encrypted = false;
  Args rest;
  for (const std::string& arg : args) {
    if (arg == "--encrypted") {
      encrypted = true;
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.empty() || rest.size() > 2) return Usage("pages");
  TShellSupportLibrary library;
  const std::string path = ToEngine(rest[0]);
  TShellTable table(path, encrypted);
  engine::TIndexFile file(table);
  file.SetFileName(path);
  file.Open();

  const int slot = rest.size() == 2 ? ResolveSlot(file, ToEngine(rest[1])) : 0;
  if (slot < 0) {
    std::fprintf(stderr, "engsh: no index %s\n", rest[1].c_str());
    return 2;
  }
  const auto s = static_cast<std::uint8_t>(slot);
  std::printf("Index %d: %s\n", slot, FromEngine(engine::GetShortString(file.Header().Slots[slot].Name)).c_str());
  TPageWalk walk(file, s);
  const std::uint32_t root = file.GetRootPage(s);
  if (root == 0) {
    std::printf("No pages\n");
  } else {
    walk.Walk(root, 1);
  }
  std::printf("Free: %s\n", Numbers(file.FreeChain(s, nullptr)).c_str());
  const std::int32_t data_root = file.GetDataRootPage(s);
  if (data_root != 0) std::printf("Data: %s\n", Numbers(walk.DataPages(static_cast<std::uint32_t>(data_root))).c_str());
  file.Close();
  return 0;
}

}  // namespace
ENGSH_COMMAND("pages", "pages [--encrypted] FILE.IDX [INDEX]",
              "prints each page of one index tree, root first: \"Page N: Type=T Level=L Entries=C ...\"", Run);
}  // namespace engsh
