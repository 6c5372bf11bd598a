// Index trees: inserts and removals checked against an ordered map, page
// splits at their boundaries, merging and balancing, root growth and
// collapse, logical record numbers, and damaged trees.
#include "engine/core/storage/index_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/text/keys.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine {
namespace {

using storage_testing::ErrorCodeOf;
using storage_testing::FakeTableContext;
using Bytes = std::vector<std::uint8_t>;

// The index file as the trees see it: pages held in memory by number, a free
// chain, a root page, and a count of pins not yet given back.
class MemoryPageStore : public TPageStore {
 public:
  // The context is held by reference and must outlive the store, while the index description is
  // copied.
  MemoryPageStore(const TTableContext& context, std::uint8_t slot, const TEngineIndexDesc& desc)
      : context_(context), slot_(slot), desc_(desc) {}

  // Each successful call takes one use of the page and one pin, which the caller gives back
  // through ReleasePage. Page 0 and unknown numbers go to Fail, and the lines after it rely on
  // Fail not returning, because they dereference the iterator.
  TPage* GetPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor*) override {
    if (slot != slot_) throw std::logic_error("page of another index asked");
    auto it = pages_.find(page_no);
    if (page_no == 0 || it == pages_.end()) context_.Fail(ENGINE_INDEXCORRUPT);
    it->second->AddUse();
    ++pins_;
    return it->second.get();
  }
  // A freed page is reused before a new number is handed out. The page comes back already pinned
  // and marked modified, so the caller owes one ReleasePage just as after GetPage.
  TPage* AllocatePage(std::uint8_t slot, TFileCursor*) override {
    if (slot != slot_) throw std::logic_error("page of another index asked");
    TPage* page;
    if (free_head_ != 0) {
      page = pages_.at(free_head_).get();
      if (!page->Free()) throw std::logic_error("free chain holds a page in use");
      // The chain link sits in the page's own NextPage, so it has to be read before Clear.
      free_head_ = page->NextPage();
      page->Clear();
    } else {
      auto fresh = std::make_unique<TPage>();
      fresh->SetIndex(slot_, desc_, &context_);
      // Numbers are given out without gaps from 1, so the pages are 1 to PageCount(). The flush
      // loop of the moved-keys test counts on that.
      fresh->SetPageNo(next_page_);
      page = fresh.get();
      pages_[next_page_++] = std::move(fresh);
    }
    page->SetModified(true);
    page->AddUse();
    ++pins_;
    ++allocations_;
    return page;
  }
  // Frees a page its caller still has pinned; the pin is not given back here, so ReleasePage is
  // still due. The page must be out of the sibling chain first, since NextPage is about to carry
  // the free chain and would overwrite a live link.
  void FreePage(TPage* page) override {
    if (page->UseCount() <= 0) throw std::logic_error("freeing a page not in use");
    if (page->PrevPage() != 0 || page->NextPage() != 0) throw std::logic_error("freeing a linked page");
    page->SetNextPage(free_head_);
    page->SetFree(true);
    free_head_ = page->PageNo();
    ++frees_;
  }
  // A null page is accepted and changes nothing. Releasing a page whose use count is already zero
  // throws, so an unpaired release shows up at once and not as a wrong total later.
  void ReleasePage(TPage* page) override {
    if (page == nullptr) return;
    if (page->UseCount() <= 0) throw std::logic_error("page released more often than taken");
    page->ReleaseUse();
    --pins_;
  }
  std::uint32_t GetRootPage(std::uint8_t) const override { return root_; }
  void SetRootPage(std::uint8_t, std::uint32_t page_no) override { root_ = page_no; }
  const TTableContext& Context() const override { return context_; }

  // Looks at a page without pinning it and returns null for an unknown number. Freed pages stay in
  // the map, so a pointer from here can still be read after the page is freed, but RoundTripAll
  // replaces the objects and leaves older pointers dangling.
  TPage* Peek(std::uint32_t page_no) const {
    auto it = pages_.find(page_no);
    return it == pages_.end() ? nullptr : it->second.get();
  }
  std::uint32_t Root() const { return root_; }
  int Pins() const { return pins_; }
  int Allocations() const { return allocations_; }
  int Frees() const { return frees_; }
  std::uint32_t FreeHead() const { return free_head_; }
  std::size_t PageCount() const { return pages_.size(); }
  std::uint8_t Slot() const { return slot_; }
  const TEngineIndexDesc& Desc() const { return desc_; }

  // Every page goes through its bytes: stored, loaded into a new page object
  // that must hold the same, stored again byte for byte.
  void RoundTripAll() {
    // Covers the pages on the free chain too. It expects no page to be pinned, because each page
    // object is swapped for its reloaded copy and a use held on the old object would be lost.
    for (auto& [no, page] : pages_) {
      Bytes raw(kIndexPageSize);
      page->StoreTo(raw.data());
      auto copy = std::make_unique<TPage>();
      copy->SetIndex(slot_, desc_, &context_);
      copy->SetPageNo(no);
      copy->LoadFrom(raw.data());
      // The free flag is copied by hand from the old page, so the comparison does not depend on
      // the stored bytes giving it back.
      copy->SetFree(page->Free());
      copy->SetModified(false);
      Require(copy->PageType() == page->PageType() && copy->PrevPage() == page->PrevPage() &&
                  copy->NextPage() == page->NextPage() && copy->UsedBytes() == page->UsedBytes(),
              "page header changed on the way through its bytes");
      // Free pages are compared by header and raw bytes only; their entries mean nothing while
      // they are on the chain.
      if (!page->Free()) {
        Require(copy->EntryCount() == page->EntryCount(), "entry count changed through bytes");
        for (int i = 1; i <= page->EntryCount(); ++i) {
          Require(std::memcmp(copy->GetKey(i), page->GetKey(i), desc_.KeySize) == 0 &&
                      copy->GetPointer(i) == page->GetPointer(i) && copy->GetCount(i) == page->GetCount(i) &&
                      copy->GetLead(i) == page->GetLead(i) && copy->GetTrail(i) == page->GetTrail(i),
                  "entry changed through bytes");
        }
      }
      Bytes again(kIndexPageSize);
      copy->StoreTo(again.data());
      Require(again == raw, "page bytes differ after a reload");
      // From here on the tree runs on the reloaded page, so anything the bytes fail to carry would
      // also upset later operations.
      page = std::move(copy);
    }
  }

  // Throws std::runtime_error, which RunOracle catches and reports with the operation count. The
  // std::logic_error thrown on misuse of the store is not derived from it and passes that catch.
  static void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
  }

 private:
  const TTableContext& context_;
  std::uint8_t slot_;
  TEngineIndexDesc desc_;
  std::map<std::uint32_t, std::unique_ptr<TPage>> pages_;
  std::uint32_t next_page_ = 1;
  // Zero ends the free chain, stands for a missing root and marks the end of sibling links, which
  // works because no page is ever numbered 0.
  std::uint32_t free_head_ = 0;
  std::uint32_t root_ = 0;
  // Total over all pages, so one comparison with zero shows whether an operation left any page
  // pinned.
  int pins_ = 0;
  int allocations_ = 0;
  int frees_ = 0;
};

// Uses the same direction flag as the tree's cursor, so walking the map gives the keys in leaf
// order for descending indexes as well.
struct KeyLess {
  std::uint16_t ks;
  bool descending;
  bool operator()(const Bytes& a, const Bytes& b) const {
    return CompareBytes(a.data(), b.data(), ks, descending) < 0;
  }
};
using Oracle = std::map<Bytes, std::uint32_t, KeyLess>;

// Checks a whole tree against the oracle; throws std::runtime_error naming
// the first broken rule.
class TreeChecker {
 public:
  // Keeps references only, and gathers its findings in members while checking. One checker
  // therefore serves one Check: on a tree that is not empty a second call would fail with "page
  // reached twice", so a changed tree needs a new checker.
  TreeChecker(MemoryPageStore& store, const Oracle& oracle, const TTreeCursor& cursor)
      : store_(store), oracle_(oracle), cursor_(cursor), ks_(store.Desc().KeySize) {}

  // Subtree must run first, since it fills the level lists and the set of reached pages that the
  // three later checks read. The tests call Height and Level only after this has passed.
  void Check() {
    using R = MemoryPageStore;
    R::Require(store_.Pins() == 0, "pins left after an operation");
    // With no keys nothing has been reached, so the free chain check then demands that every page
    // of the store is on the chain.
    if (oracle_.empty()) {
      R::Require(store_.Root() == 0, "empty index keeps a root page");
      CheckFreeChain();
      return;
    }
    R::Require(store_.Root() != 0, "index without a root page");
    Bytes first;
    const std::int64_t total = Subtree(store_.Root(), 0, first);
    R::Require(total == static_cast<std::int64_t>(oracle_.size()), "leaf entries differ from the key count");
    TPage* root = store_.Peek(store_.Root());
    if (root->HasCounts()) R::Require(root->SumCounts() == total, "root count differs from the key count");
    R::Require(root->PrevPage() == 0 && root->NextPage() == 0, "root page with neighbours");
    // A root left with a single child should have been replaced by that child, so one entry here
    // means a collapse was missed.
    if (root->PageType() == ptRoot) R::Require(root->EntryCount() >= 2, "root with children holds one entry");
    CheckLevels();
    CheckLeafWalks();
    CheckFreeChain();
  }

  // The leftmost leaf (descending through entry 1).
  std::uint32_t LeftmostLeaf() const { return levels_.back().front(); }
  int Height() const { return static_cast<int>(levels_.size()); }
  // Depth 0 is the root and Height() - 1 the leaves; the pages of a level are listed in key order.
  const std::vector<std::uint32_t>& Level(int depth) const {
    return levels_[static_cast<std::size_t>(depth)];
  }

 private:
  // Returns the number of leaf entries at or below the page and hands back the page's first key
  // for the parent to compare. Children are visited from entry 1 upwards, which is what puts each
  // list in levels_ into left-to-right order.
  std::int64_t Subtree(std::uint32_t page_no, std::size_t depth, Bytes& first) {
    using R = MemoryPageStore;
    TPage* page = store_.Peek(page_no);
    R::Require(page != nullptr, "pointer to a page that does not exist");
    R::Require(!page->Free(), "tree reaches a free page");
    R::Require(page->UseCount() == 0, "page left pinned");
    // Also stops the recursion: a pointer back to a page already visited fails here instead of
    // looping.
    R::Require(reachable_.insert(page_no).second, "page reached twice");
    const std::uint8_t type = page->PageType();
    if (depth == 0)
      R::Require(type == ptRoot || type == ptRootLeaf, "root of a wrong type");
    else
      R::Require(type == ptInner || type == ptLeaf, "page below the root of a wrong type");
    if (levels_.size() <= depth) levels_.resize(depth + 1);
    levels_[depth].push_back(page_no);
    R::Require(page->EntryCount() >= 1, "empty page in the tree");
    // The comparison is strict, so two equal keys side by side are refused as well as keys in the
    // wrong order.
    for (int i = 2; i <= page->EntryCount(); ++i)
      R::Require(cursor_.CompareKeys(page->GetKey(i - 1), page->GetKey(i), ks_) < 0, "entries out of order");
    first.assign(page->GetKey(1), page->GetKey(1) + ks_);
    if (!page->IsCompressedLeaf()) {
      R::Require(page->EntryCount() <= page->Capacity(), "page above its capacity");
      R::Require(page->UsedBytes() == 0, "uncompressed page with used bytes");
      // The root is exempt from the lower limit. The division rounds down: a capacity of 314 asks
      // for 157 entries, a capacity of 7 for 3.
      if (depth > 0) R::Require(page->EntryCount() >= page->Capacity() / 2, "page below half its capacity");
    } else {
      // A compressed leaf is limited by bytes and not by entries, and it has no lower limit beyond
      // the one entry required above.
      R::Require(page->UsedBytes() <= kIndexPageEntryArea, "compressed leaf above 4083 bytes");
      TPage copy;
      // Recompress works on a copy, so the page in the store is untouched. Its result is compared
      // with the sizes, leads and trails that inserts and removals have kept up step by step.
      copy.Assign(*page);
      copy.Recompress();
      R::Require(copy.UsedBytes() == page->UsedBytes(), "UsedBytes not kept up to date");
      for (int i = 1; i <= page->EntryCount(); ++i)
        R::Require(copy.GetLead(i) == page->GetLead(i) && copy.GetTrail(i) == page->GetTrail(i),
                   "lead or trail not kept up to date");
    }
    if (page->IsLeaf()) {
      // The first leaf reached sets the depth that all later leaves must share; -1 means none has
      // been seen yet.
      if (leaf_depth_ < 0) leaf_depth_ = static_cast<int>(depth);
      R::Require(leaf_depth_ == static_cast<int>(depth), "leaves on different levels");
      return page->EntryCount();
    }
    std::int64_t total = 0;
    for (int i = 1; i <= page->EntryCount(); ++i) {
      Bytes child_first;
      const std::int64_t below = Subtree(page->GetPointer(i), depth + 1, child_first);
      // The whole key must be equal, not merely a lower bound, so removing or inserting the first
      // key of a page has to be carried into its parents.
      R::Require(std::memcmp(page->GetKey(i), child_first.data(), ks_) == 0,
                 "inner key differs from the first key below");
      if (page->HasCounts())
        R::Require(page->GetCount(i) == below, "subtree count differs from the entries below");
      else
        R::Require(page->GetCount(i) == 0, "count on an index without counts");
      // The sum is built from what was actually found below, never from stored counts, so a wrong
      // count cannot hide itself further up.
      total += below;
    }
    return total;
  }

  // Each level is treated as one chain, so the links must also cross from the last child of one
  // parent to the first child of the next.
  void CheckLevels() {
    using R = MemoryPageStore;
    for (const auto& level : levels_) {
      for (std::size_t i = 0; i < level.size(); ++i) {
        TPage* page = store_.Peek(level[i]);
        R::Require(page->PrevPage() == (i == 0 ? 0 : level[i - 1]), "PrevPage link broken");
        R::Require(page->NextPage() == (i + 1 == level.size() ? 0 : level[i + 1]), "NextPage link broken");
      }
    }
  }

  // The leaves in order through the sibling links, both ways.
  void CheckLeafWalks() {
    using R = MemoryPageStore;
    // The map iterator advances with each leaf entry, and the end test comes before it is
    // dereferenced, so surplus entries give a message and not undefined behaviour.
    auto expected = oracle_.begin();
    std::uint32_t no = levels_.back().front();
    std::uint32_t last = 0;
    while (no != 0) {
      TPage* page = store_.Peek(no);
      for (int i = 1; i <= page->EntryCount(); ++i, ++expected) {
        R::Require(expected != oracle_.end(), "more leaf entries than keys");
        R::Require(std::memcmp(page->GetKey(i), expected->first.data(), ks_) == 0, "forward walk: wrong key");
        R::Require(page->GetPointer(i) == expected->second, "forward walk: wrong record number");
      }
      // The last leaf of the forward walk is where the backward walk starts.
      last = no;
      no = page->NextPage();
    }
    R::Require(expected == oracle_.end(), "fewer leaf entries than keys");
    auto back = oracle_.rbegin();
    no = last;
    while (no != 0) {
      TPage* page = store_.Peek(no);
      // Only keys are compared on the way back; the record numbers were already matched going
      // forward.
      for (int i = page->EntryCount(); i >= 1; --i, ++back) {
        R::Require(back != oracle_.rend(), "backward walk: too many entries");
        R::Require(std::memcmp(page->GetKey(i), back->first.data(), ks_) == 0, "backward walk: wrong key");
      }
      no = page->PrevPage();
    }
    R::Require(back == oracle_.rend(), "backward walk: too few entries");
  }

  // Every page is either in the tree or on the free chain.
  void CheckFreeChain() {
    using R = MemoryPageStore;
    // A number that cannot be inserted a second time reveals a loop in the chain, which would
    // otherwise never end.
    std::set<std::uint32_t> free;
    for (std::uint32_t no = store_.FreeHead(); no != 0;) {
      TPage* page = store_.Peek(no);
      R::Require(page != nullptr && page->Free(), "free chain through a page in use");
      R::Require(free.insert(no).second && reachable_.count(no) == 0, "free chain loops or reaches the tree");
      no = page->NextPage();
    }
    // The two sets were just shown not to overlap, so equal totals mean that each page is in
    // exactly one of them.
    R::Require(free.size() + reachable_.size() == store_.PageCount(),
               "pages lost: neither in the tree nor free");
  }

  MemoryPageStore& store_;
  const Oracle& oracle_;
  const TTreeCursor& cursor_;
  std::uint16_t ks_;
  std::set<std::uint32_t> reachable_;
  std::vector<std::vector<std::uint32_t>> levels_;
  int leaf_depth_ = -1;
};

// The fields without a default must be set before use. no_counts comes last, so the brace lists
// further down can leave it out and get an index with counts.
struct TreeConfig {
  std::string name;
  std::uint8_t slot = 1;
  // The full key length, including the 4 bytes of record id when the index is not unique.
  std::uint16_t key_size;
  bool unique;
  std::uint8_t compression;
  bool descending;
  bool no_counts = false;
};

TEngineIndexDesc DescOf(const TreeConfig& config) {
  TEngineIndexDesc d{};
  d.KeySize = config.key_size;
  d.Unique = config.unique ? 1 : 0;
  d.Compression = config.compression;
  d.Descending = config.descending ? 1 : 0;
  d.NoKeyCounts = config.no_counts ? 1 : 0;
  return d;
}

// Keys of a config: a key part that often shares a long lead with others
// and often ends in zeros, then (non-unique) the record id.
class KeyMaker {
 public:
  // kp_ is the part of the key filled with text. A non-unique key of 44 bytes has 40 of them, and
  // the last 4 hold the record id; a unique key uses its whole length.
  KeyMaker(const TreeConfig& config, std::uint32_t seed)
      : ks_(config.key_size),
        kp_(config.unique ? config.key_size : config.key_size - 4),
        unique_(config.unique),
        rng_(seed) {
    // Short keys need a wider alphabet to be many and distinct.
    alphabet_ = kp_ <= 8 ? 40 : 4;
    // Four stems made only of 'a' and 'b' are shared by all keys of the run, so that neighbours in
    // the tree often agree over a long lead.
    for (int i = 0; i < 4; ++i) {
      Bytes stem(kp_);
      for (auto& b : stem) b = static_cast<std::uint8_t>('a' + rng_() % 2);
      stems_.push_back(stem);
    }
  }
  // A key is a piece of a stem, then random bytes, then zeros. With a 40-byte part, length 12 and
  // shared 9, bytes 0 to 8 come from the stem, 9 to 11 are random and 12 to 39 stay zero. Unique
  // keys can repeat, so callers look them up first.
  Bytes Make() {
    Bytes key(ks_, 0);
    const std::size_t length = Pick(kp_);
    const Bytes& stem = stems_[rng_() % stems_.size()];
    const std::size_t shared = Pick(length);
    for (std::size_t i = 0; i < length; ++i)
      key[i] =
          i < shared ? stem[i] : static_cast<std::uint8_t>(rng_() % 4 == 0 ? 0 : 'a' + rng_() % alphabet_);
    // The running record id makes each non-unique key different even when the text part repeats.
    if (!unique_) EncodeInt32Key(++record_id_, &key[kp_]);
    return key;
  }
  // RunOracle draws from this same generator, so one seed fixes both the keys and the choice of
  // operations. An extra draw anywhere changes the rest of the run.
  std::mt19937& Rng() { return rng_; }

 private:
  // Lengths favour the short end and the whole range alike.
  std::size_t Pick(std::size_t limit) {
    // One call in four gives 0 to 3 cut to the limit, one in four gives the limit itself, and the
    // other two are spread evenly over 0 to the limit. The + 1 also keeps the remainder defined
    // for a limit of 0.
    switch (rng_() % 4) {
      case 0:
        return std::min<std::size_t>(limit, rng_() % 4);
      case 1:
        return limit;
      default:
        return rng_() % (limit + 1);
    }
  }
  std::uint16_t ks_;
  std::uint16_t kp_;
  bool unique_;
  std::mt19937 rng_;
  std::vector<Bytes> stems_;
  std::int32_t record_id_ = 0;
  unsigned alphabet_ = 4;
};

// Unset, zero, negative and non-numeric values all mean 100 percent, since atoi gives 0 for text
// that is no number.
int OperationScale() {
  const char* text = std::getenv("INDEX_TREE_OPS_PERCENT");
  if (text == nullptr) return 100;
  const int percent = std::atoi(text);
  return percent > 0 ? percent : 100;
}

class IndexTreeTest : public ::testing::Test {
 protected:
  // The stores refer to this context; as a fixture member it outlives those created inside a test.
  FakeTableContext table_;
};

// One config: random inserts and removals in waves that grow the tree and
// drain it again, checked against the oracle every 1000 operations and at
// the end of every wave. Returns the operations done.
long RunOracle(const TreeConfig& config, long operations, FakeTableContext& table, std::uint32_t seed) {
  SCOPED_TRACE(config.name);
  const TEngineIndexDesc desc = DescOf(config);
  MemoryPageStore store(table, config.slot, desc);
  TByteTreeCursor cursor(config.descending);
  Oracle oracle(KeyLess{config.key_size, config.descending});
  // Holds the same keys as the oracle in no particular order, so that a random one can be picked
  // by index without walking the map.
  std::vector<Bytes> present;
  KeyMaker maker(config, seed);
  std::mt19937& rng = maker.Rng();
  std::uint32_t next_record = 1;
  // Small keys need more entries to grow several levels.
  const std::size_t peak = config.key_size <= 12 ? 6000 : config.key_size <= 70 ? 4000 : 1500;
  long done = 0;
  int drains = 0;
  int max_height = 0;
  bool growing = true;
  // The size at which growth turns into draining, drawn anew for each wave. A peak of 6000 gives
  // 3000 to 8999 keys.
  std::size_t target = peak / 2 + rng() % peak;
  // Checks the structure first, then reloads the pages, then probes, so the seeks already run on
  // pages that came from bytes. The probes use the shared generator and are part of the seeded
  // sequence.
  auto check = [&] {
    TreeChecker checker(store, oracle, cursor);
    checker.Check();
    if (!oracle.empty()) max_height = std::max(max_height, checker.Height());
    store.RoundTripAll();
    // Logical record numbers of a few keys.
    if (!oracle.empty() && config.slot != kTextIndexSlot && !config.no_counts) {
      for (int probe = 0; probe < 5; ++probe) {
        const std::size_t index = rng() % oracle.size();
        // An index below oracle.size() is valid here because both containers hold the same number
        // of keys.
        const Bytes& key = present[index];
        const TTreeSeek seek = TreeSeek(store, cursor, config.slot, key.data(), false);
        MemoryPageStore::Require(seek.walk == TTreeWalk::kDone && seek.found, "seek missed a key");
        // The number of smaller keys in the map is the expected logical record number, counted
        // from 0. Finding it takes a walk over the map, one reason to keep the probes few.
        const auto position = std::distance(oracle.begin(), oracle.find(key));
        MemoryPageStore::Require(seek.before == position, "logical record number differs");
        MemoryPageStore::Require(store.Peek(seek.page)->GetPointer(seek.entry) == oracle.at(key),
                                 "seek found another record");
      }
    }
  };
  try {
    // Once the requested operations are done the loop goes on with removals until the tree is
    // empty, so the count returned can exceed the request.
    while (done < operations || !oracle.empty()) {
      const bool finishing = done >= operations;
      if (finishing) growing = false;
      // Growing waves insert 7 times in 10, draining ones 3 in 10, and the final phase not at all.
      // An empty tree must insert, because the other branch takes a remainder by present.size().
      const bool insert = !finishing && (oracle.empty() || (growing ? rng() % 10 < 7 : rng() % 10 < 3));
      if (insert) {
        // A key not in the tree yet (short keys repeat now and then).
        Bytes key = maker.Make();
        for (int attempt = 0; attempt < 100 && oracle.count(key) != 0; ++attempt) key = maker.Make();
        // Gives up after 100 repeats and tries another turn, without counting an operation.
        if (oracle.count(key) != 0) continue;
        const std::uint32_t record = next_record++;
        const TTreeWalk walk = TreeInsertKey(store, cursor, config.slot, key.data(), record);
        MemoryPageStore::Require(walk == TTreeWalk::kDone, "insert did not complete");
        oracle.emplace(key, record);
        present.push_back(key);
      } else {
        const std::size_t index = rng() % present.size();
        const Bytes key = present[index];
        // Now and then a key that is not there: nothing may change.
        if (rng() % 50 == 0) {
          // For a non-unique index the fresh record id makes this key new. A short unique key may
          // happen to be in the tree, and the probe is then skipped.
          Bytes absent = maker.Make();
          if (oracle.count(absent) == 0) {
            // Both counters only ever grow, so an unchanged sum means that neither moved.
            const int before = store.Allocations() + store.Frees();
            MemoryPageStore::Require(
                TreeRemoveKey(store, cursor, config.slot, absent.data()) == TTreeWalk::kAbsent,
                "absent key reported removed");
            MemoryPageStore::Require(before == store.Allocations() + store.Frees(),
                                     "absent key changed pages");
          }
        }
        MemoryPageStore::Require(TreeRemoveKey(store, cursor, config.slot, key.data()) == TTreeWalk::kDone,
                                 "present key not removed");
        oracle.erase(key);
        // Fills the gap with the last key and shortens the list, which costs the same wherever the
        // key stood.
        present[index] = present.back();
        present.pop_back();
      }
      ++done;
      MemoryPageStore::Require(store.Pins() == 0, "pins left after an operation");
      if (growing && oracle.size() >= target) growing = false;
      if (!growing && oracle.empty()) {
        // Drained: the root collapsed all the way.
        MemoryPageStore::Require(store.Root() == 0, "drained index keeps a root");
        ++drains;
        growing = true;
        target = peak / 2 + rng() % peak;
        // Checking the empty state confirms that every page used by the wave has gone back to the
        // free chain.
        check();
      }
      if (done % 1000 == 0) check();
    }
    check();
  } catch (const std::runtime_error& e) {
    // The name and operation count, with the fixed seed, are enough to reach the same failure
    // again.
    ADD_FAILURE() << config.name << ": " << e.what() << " after " << done << " operations";
  }
  EXPECT_GE(drains, 1) << config.name;
  if (std::getenv("INDEX_TREE_VERBOSE") != nullptr)
    std::printf("%s: %ld operations, height %d, %d drains, %d pages\n", config.name.c_str(), done, max_height,
                drains, static_cast<int>(store.PageCount()));
  // Long keys (7 a page) grow deep trees; short ones at least two levels.
  EXPECT_GE(max_height, config.key_size >= 500 ? 4 : 2) << config.name << ": trees stayed shallow";
  return done;
}

TEST_F(IndexTreeTest, RandomOperationsMatchAnOrderedMap) {
  std::vector<TreeConfig> configs;
  const std::uint8_t compressions[] = {icNone, icDupByte, icTrailByte, icFull};
  // The direction flips with each config. Six configs per compression bring the flag back to where
  // it began, so each compression sees each key part in both directions: the 6-byte part ascending
  // when unique and descending when not.
  bool descending = false;
  for (std::uint8_t compression : compressions) {
    for (bool unique : {true, false}) {
      // Short, middling and the longest keys (522 bytes of fields, plus the
      // record id for a non-unique index).
      for (std::uint16_t part : {std::uint16_t(6), std::uint16_t(40), std::uint16_t(522)}) {
        TreeConfig c;
        c.key_size = static_cast<std::uint16_t>(unique ? part : part + 4);
        c.unique = unique;
        c.compression = compression;
        c.descending = descending;
        descending = !descending;
        // Counts are switched off for two combinations of length and compression, each unique and
        // non-unique, which makes four configs. RunOracle skips the record number probes for them.
        c.no_counts = (part == 40 && compression == icDupByte) || (part == 522 && compression == icTrailByte);
        c.name = "ks" + std::to_string(c.key_size) + (unique ? "-unique" : "-nonunique") + "-comp" +
                 std::to_string(compression) + (c.descending ? "-desc" : "-asc") +
                 (c.no_counts ? "-nocounts" : "");
        configs.push_back(c);
      }
    }
  }
  // The text index: key size 68, FULL, no counts on its inner pages.
  configs.push_back(
      TreeConfig{"text-index", static_cast<std::uint8_t>(kTextIndexSlot), 68, false, icFull, false});
  const long total = 200000L * OperationScale() / 100;
  // Rounded up so that the shares add up to at least the total: 200000 over 25 configs gives 8000
  // each.
  const long each = (total + static_cast<long>(configs.size()) - 1) / static_cast<long>(configs.size());
  long done = 0;
  std::uint32_t seed = 1000;
  // Each config gets its own seed by position, so adding one in the middle changes the runs after
  // it.
  for (const TreeConfig& config : configs) done += RunOracle(config, each, table_, seed++);
  EXPECT_GE(done, total);
}

// --- Boundaries named by the tree's rules

TreeConfig Plain(std::uint16_t ks, std::uint8_t compression = icNone) {
  // A unique, ascending index in slot 1 with counts kept, as no_counts stays at its default.
  return TreeConfig{"plain", 1, ks, true, compression, false};
}

// The number takes the first 4 bytes and zeros fill the rest, so ks must be at least 4.
Bytes IntKey(std::int32_t value, std::uint16_t ks) {
  Bytes key(ks, 0);
  EncodeInt32Key(value, key.data());
  return key;
}

TEST_F(IndexTreeTest, LeafOfKeySizeNineSplitsAt315) {
  const TreeConfig config = Plain(9);
  MemoryPageStore store(table_, 1, DescOf(config));
  TByteTreeCursor cursor;
  for (int i = 1; i <= 314; ++i)
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, IntKey(i, 9).data(), i), TTreeWalk::kDone);
  TPage* root = store.Peek(store.Root());
  EXPECT_EQ(root->PageType(), ptRootLeaf);
  EXPECT_EQ(root->EntryCount(), 314);
  ASSERT_EQ(TreeInsertKey(store, cursor, 1, IntKey(315, 9).data(), 315), TTreeWalk::kDone);
  // The root is looked up again because the split may have put it on another page.
  root = store.Peek(store.Root());
  ASSERT_EQ(root->PageType(), ptRoot);
  ASSERT_EQ(root->EntryCount(), 2);
  // These pointers stay usable through the removals below, since the store keeps its page objects
  // until a round trip.
  TPage* left = store.Peek(root->GetPointer(1));
  TPage* right = store.Peek(root->GetPointer(2));
  EXPECT_EQ(left->PageType(), ptLeaf);
  EXPECT_EQ(right->PageType(), ptLeaf);
  EXPECT_EQ(left->EntryCount(), 158);
  EXPECT_EQ(right->EntryCount(), 157);
  EXPECT_EQ(left->NextPage(), right->PageNo());
  EXPECT_EQ(right->PrevPage(), left->PageNo());
  EXPECT_EQ(left->PrevPage(), 0u);
  EXPECT_EQ(right->NextPage(), 0u);
  EXPECT_EQ(root->GetCount(1), 158);
  EXPECT_EQ(root->GetCount(2), 157);
  // Keys 1 to 158 stay left, and 159 to 315 go right.
  EXPECT_EQ(DecodeInt32Key(root->GetKey(2)), 159);

  // 156 + 158 = the capacity: balanced, not merged.
  ASSERT_EQ(TreeRemoveKey(store, cursor, 1, IntKey(315, 9).data()), TTreeWalk::kDone);
  // Removing 315 left the right leaf at 156, one under half of 314. The left leaf gave up its last
  // key, so no page was freed, each now holds 157, and the separator in the root went down from
  // 159 to 158.
  EXPECT_EQ(store.Frees(), 0);
  EXPECT_EQ(left->EntryCount(), 157);
  EXPECT_EQ(right->EntryCount(), 157);
  EXPECT_EQ(DecodeInt32Key(root->GetKey(2)), 158);
  EXPECT_EQ(root->GetCount(1), 157);
  EXPECT_EQ(root->GetCount(2), 157);
  // One fewer: merged, and the root collapses onto the remaining leaf.
  ASSERT_EQ(TreeRemoveKey(store, cursor, 1, IntKey(1, 9).data()), TTreeWalk::kDone);
  // (The left leaf is the first child: it merges into its right neighbour.)
  EXPECT_EQ(store.Frees(), 2);
  // Removing key 1 left 156 and 157 entries, 313 together and so under the capacity. Both the
  // emptied leaf and the old root are on the free chain now.
  EXPECT_TRUE(left->Free());
  EXPECT_TRUE(root->Free());
  EXPECT_EQ(store.Root(), right->PageNo());
  // The surviving leaf has to change its type from ptLeaf when it takes over as the root.
  EXPECT_EQ(right->PageType(), ptRootLeaf);
  EXPECT_EQ(right->EntryCount(), 313);
  EXPECT_EQ(right->PrevPage(), 0u);
  EXPECT_EQ(right->NextPage(), 0u);
  EXPECT_EQ(DecodeInt32Key(right->GetKey(1)), 2);
}

// A key below every key changes the first key of every inner entry on the
// leftmost path.
TEST_F(IndexTreeTest, SmallestKeyTravelsUpTheLeftmostPath) {
  const TreeConfig config = Plain(kMaxKeySize);  // 7 entries a page
  MemoryPageStore store(table_, 1, DescOf(config));
  TByteTreeCursor cursor;
  Oracle oracle(KeyLess{kMaxKeySize, false});
  // At 7 entries a page, 400 keys need at least 58 leaves, 9 pages above them, then 2, then the
  // root, so four levels are reached even with full pages.
  for (int i = 1000; i < 1400; ++i) {
    const Bytes key = IntKey(i, kMaxKeySize);
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, key.data(), i), TTreeWalk::kDone);
    oracle.emplace(key, i);
  }
  TreeChecker before(store, oracle, cursor);
  ASSERT_NO_THROW(before.Check());
  ASSERT_GE(before.Height(), 4);
  const Bytes smallest = IntKey(5, kMaxKeySize);
  ASSERT_EQ(TreeInsertKey(store, cursor, 1, smallest.data(), 5), TTreeWalk::kDone);
  oracle.emplace(smallest, 5);
  TreeChecker after(store, oracle, cursor);
  ASSERT_NO_THROW(after.Check());
  // Follows entry 1 from the root to the leaf; the new key must be first on each page passed.
  for (std::uint32_t no = store.Root();;) {
    TPage* page = store.Peek(no);
    EXPECT_EQ(DecodeInt32Key(page->GetKey(1)), 5);
    if (page->IsLeaf()) break;
    no = page->GetPointer(1);
  }
  const TTreeSeek seek = TreeSeek(store, cursor, 1, IntKey(1200, kMaxKeySize).data(), false);
  EXPECT_TRUE(seek.found);
  EXPECT_EQ(seek.before, 201);  // 5 and 1000..1199 lie before it
  // With the last argument true, a key that is missing leads to the next one in order: 700 lands
  // on 1000, with only key 5 before it.
  const TTreeSeek near = TreeSeek(store, cursor, 1, IntKey(700, kMaxKeySize).data(), true);
  EXPECT_FALSE(near.found);
  EXPECT_EQ(DecodeInt32Key(store.Peek(near.page)->GetKey(near.entry)), 1000);
  EXPECT_EQ(near.before, 1);
}

// Keys moved (removed, another inserted) as a record update moves them: an
// upper page whose counts come back to the stored ones is left unchanged,
// and a page left unchanged must hold the bytes last stored, which alone
// the file has (every changed page is stored after each move, as a flush).
TEST_F(IndexTreeTest, MovedKeysLeaveUnchangedPagesAsStored) {
  const std::uint16_t ks = 100;  // 39 entries a leaf, 37 an inner page
  const TreeConfig config = Plain(ks);
  MemoryPageStore store(table_, 1, DescOf(config));
  TByteTreeCursor cursor;
  Oracle oracle(KeyLess{ks, false});
  std::mt19937 rng(11);
  std::vector<std::int32_t> values;
  // Even values leave the odd ones free, so a near move from an even value starts with room for
  // its neighbour.
  for (std::int32_t i = 1; i <= 3000; ++i) values.push_back(2 * i);
  std::shuffle(values.begin(), values.end(), rng);
  for (const std::int32_t v : values) {
    const Bytes key = IntKey(v, ks);
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, key.data(), static_cast<std::uint32_t>(v)), TTreeWalk::kDone);
    oracle.emplace(key, v);
  }
  // Stands for the index file: the bytes of each page as they were last stored.
  std::map<std::uint32_t, Bytes> file;
  // Every page changed goes to the file; every other one must equal it.
  const auto flush = [&](int& upper_written) {
    for (std::uint32_t no = 1; no <= store.PageCount(); ++no) {
      TPage* page = store.Peek(no);
      // The counting relies on StoreTo leaving the page unmodified, so that only pages touched
      // since the last flush come through here.
      if (page->Modified()) {
        if (page->IsInner()) ++upper_written;
        Bytes& stored = file[no];
        stored.assign(kIndexPageSize, 0);
        page->StoreTo(stored.data());
        continue;
      }
      Bytes now(kIndexPageSize, 0);
      page->SerializeTo(now.data());
      // A page never stored has an empty entry in the map, which cannot equal a full page, so a
      // new page lacking its mark is caught as well.
      MemoryPageStore::Require(now == file[no], "a page changed without being marked modified");
    }
  };
  int ignored = 0;
  // Stores all pages of the freshly built tree as the starting point; these writes belong to no
  // move and are not counted.
  flush(ignored);
  TreeChecker built(store, oracle, cursor);
  ASSERT_NO_THROW(built.Check());
  // 3000 keys at 39 a leaf need at least 77 leaves, and 37 entries an inner page cannot put those
  // under a single root, so three levels are certain.
  ASSERT_GE(built.Height(), 3);
  // Near moves (to the next value: the same leaf mostly) and far ones.
  int near_moves = 0;
  int near_upper_written = 0;
  int far_upper_written = 0;
  for (int move = 0; move < 3000; ++move) {
    const bool near = move % 2 == 0;
    auto from = oracle.begin();
    std::advance(from, static_cast<long>(rng() % oracle.size()));
    const std::int32_t old_value = DecodeInt32Key(from->first.data());
    // Far moves pick from 0 to 11999, twice the range of the first keys, so the removal and the
    // insertion mostly fall in different leaves and alter counts on separate paths.
    const std::int32_t new_value = near ? old_value + 1 : static_cast<std::int32_t>(rng() % 12000);
    const Bytes new_key = IntKey(new_value, ks);
    // A value already present is skipped before anything is removed, and near_moves does not count
    // it.
    if (oracle.count(new_key) != 0) continue;
    // Copied because the map entry behind the iterator is erased before the move is finished.
    const Bytes old_key = from->first;
    ASSERT_EQ(TreeRemoveKey(store, cursor, 1, old_key.data()), TTreeWalk::kDone);
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, new_key.data(), static_cast<std::uint32_t>(new_value)),
              TTreeWalk::kDone);
    oracle.erase(old_key);
    oracle.emplace(new_key, new_value);
    try {
      // Runs only after both halves of the move: a count lowered by the removal and raised again
      // by the insertion is then back at its stored value.
      flush(near ? near_upper_written : far_upper_written);
    } catch (const std::exception& e) {
      FAIL() << e.what() << " after move " << move << " of " << old_value << " to " << new_value;
    }
    if (near) ++near_moves;
    if (move % 500 == 0) {
      TreeChecker checker(store, oracle, cursor);
      ASSERT_NO_THROW(checker.Check()) << "after move " << move;
    }
  }
  TreeChecker after(store, oracle, cursor);
  ASSERT_NO_THROW(after.Check());
  // A near move changes an upper page only when the leaf's first key or the
  // tree's shape changes; most leave every upper page as stored.
  EXPECT_LT(near_upper_written, near_moves / 4);
  // Far moves have to reach more upper pages, which also shows that the counter really records
  // such writes.
  EXPECT_GT(far_upper_written, near_upper_written);
}

// A compressed leaf splits when its bytes pass 4083, whatever its count; a
// half-empty one stays; an emptied one is unlinked and freed.
TEST_F(IndexTreeTest, CompressedLeavesSplitBySizeAndGoWhenEmpty) {
  const std::uint16_t ks = 60;
  const TreeConfig config = Plain(ks, icFull);
  MemoryPageStore store(table_, 1, DescOf(config));
  TByteTreeCursor cursor;
  std::mt19937 rng(5);
  Oracle oracle(KeyLess{ks, false});
  int splits_seen = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes key(ks, 0);
    EncodeInt32Key(static_cast<std::int32_t>(rng() % 100000), key.data());
    // Between 4 and 59 bytes are filled, so each key ends in at least one zero. The filler is 1 to
    // 200 and never zero, which varies how much each entry can be shortened at its end.
    const std::size_t length = 4 + rng() % (ks - 4);
    for (std::size_t j = 4; j < length; ++j) key[j] = static_cast<std::uint8_t>(1 + rng() % 200);
    if (oracle.count(key) != 0) continue;
    // Where the key goes and whether that leaf will pass 4083 bytes.
    const TTreeSeek seek = TreeSeek(store, cursor, 1, key.data(), false);
    // An empty tree has no leaf to predict for: seek.page is then 0 and both this test and the
    // comparison below are skipped.
    bool expect_split = false;
    int leaf_count = 0;
    if (seek.page != 0) {
      TPage* leaf = store.Peek(seek.page);
      TPage copy;
      // The insert is tried on a copy that may run past the entry area, so the real leaf stays as
      // it was and the size after the insert can be read off.
      copy.Assign(*leaf);
      const int after = copy.FindInsertPosition(cursor, key.data());
      copy.InsertAt(key.data(), after);
      expect_split = copy.UsedBytes() > kIndexPageEntryArea;
      leaf_count = leaf->EntryCount();
    }
    const int pages_before = store.Allocations();
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, key.data(), static_cast<std::uint32_t>(i + 1)),
              TTreeWalk::kDone);
    oracle.emplace(key, i + 1);
    if (seek.page != 0) {
      // A split needs a new page and a plain insert needs none, so a rise in allocations must
      // agree with the prediction.
      EXPECT_EQ(store.Allocations() > pages_before, expect_split) << "leaf of " << leaf_count;
    }
    if (expect_split) ++splits_seen;
  }
  EXPECT_GT(splits_seen, 10);
  TreeChecker checker(store, oracle, cursor);
  ASSERT_NO_THROW(checker.Check());
  // Empty one leaf in the middle down to a single entry: nothing moves.
  const std::vector<std::uint32_t> leaves = checker.Level(checker.Height() - 1);
  // Three leaves are needed so that the second has a neighbour on both sides.
  ASSERT_GE(leaves.size(), 3u);
  TPage* victim = store.Peek(leaves[1]);
  // The keys are copied out first, because each removal changes the entries of the page they are
  // read from.
  std::vector<Bytes> keys;
  for (int i = 1; i <= victim->EntryCount(); ++i)
    keys.emplace_back(victim->GetKey(i), victim->GetKey(i) + ks);
  // Stops before the last key. Taking the keys from the front changes the leaf's first key each
  // time, which the parents must follow.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    ASSERT_EQ(TreeRemoveKey(store, cursor, 1, keys[i].data()), TTreeWalk::kDone);
    oracle.erase(keys[i]);
  }
  EXPECT_EQ(victim->EntryCount(), 1);
  EXPECT_FALSE(victim->Free());
  // Still zero for the whole test, so neither the inserts nor the shrinking leaf gave up a page.
  EXPECT_EQ(store.Frees(), 0);
  ASSERT_EQ(TreeRemoveKey(store, cursor, 1, keys.back().data()), TTreeWalk::kDone);
  oracle.erase(keys.back());
  EXPECT_TRUE(victim->Free());
  EXPECT_EQ(store.Peek(leaves[0])->NextPage(), leaves[2]);
  EXPECT_EQ(store.Peek(leaves[2])->PrevPage(), leaves[0]);
  // A new checker confirms that the parent lost its entry and that the counts above went down with
  // the removed keys.
  TreeChecker again(store, oracle, cursor);
  EXPECT_NO_THROW(again.Check());
}

TEST_F(IndexTreeTest, RootLeafComesAndGoes) {
  for (std::uint8_t compression : {icNone, icFull}) {
    MemoryPageStore store(table_, 1, DescOf(Plain(8, compression)));
    TByteTreeCursor cursor;
    // An empty tree has no next entry to offer, so even a seek that asks for one returns page 0.
    EXPECT_EQ(TreeSeek(store, cursor, 1, IntKey(1, 8).data(), true).page, 0u);
    EXPECT_EQ(TreeRemoveKey(store, cursor, 1, IntKey(1, 8).data()), TTreeWalk::kAbsent);
    ASSERT_EQ(TreeInsertKey(store, cursor, 1, IntKey(1, 8).data(), 42), TTreeWalk::kDone);
    TPage* root = store.Peek(store.Root());
    EXPECT_EQ(root->PageType(), ptRootLeaf);
    EXPECT_EQ(root->GetPointer(1), 42u);
    // This time a leaf exists and has to be searched; the one key in it must survive.
    EXPECT_EQ(TreeRemoveKey(store, cursor, 1, IntKey(2, 8).data()), TTreeWalk::kAbsent);
    ASSERT_EQ(TreeRemoveKey(store, cursor, 1, IntKey(1, 8).data()), TTreeWalk::kDone);
    EXPECT_EQ(store.Root(), 0u);
    EXPECT_TRUE(root->Free());
    EXPECT_EQ(store.Pins(), 0);
  }
}

// --- Damaged trees

TEST_F(IndexTreeTest, DamagedTreesRaiseIndexCorrupt) {
  const TreeConfig config = Plain(4);
  const TEngineIndexDesc desc = DescOf(config);
  TByteTreeCursor cursor;
  const Bytes key = IntKey(7, 4);
  {
    // A chain of inner pages deeper than 64 levels.
    MemoryPageStore store(table_, 1, desc);
    std::vector<TPage*> chain;
    for (int i = 0; i < 70; ++i) {
      TPage* page = store.AllocatePage(1, nullptr);
      page->SetPageType(i == 0 ? ptRoot : ptInner);
      // Key 0 lies below the searched key 7, so each page sends the search on through its only
      // entry.
      page->InsertAt(IntKey(0, 4).data(), 0);
      page->SetCount(1, 1);
      chain.push_back(page);
    }
    for (int i = 0; i + 1 < 70; ++i) chain[i]->SetPointer(1, chain[i + 1]->PageNo());
    // The pins from AllocatePage are returned before the test, so any left afterwards come from
    // the failing calls.
    for (TPage* page : chain) store.ReleasePage(page);
    store.SetRootPage(1, chain[0]->PageNo());
    EXPECT_EQ(ErrorCodeOf([&] { TreeInsertKey(store, cursor, 1, key.data(), 1); }), ENGINE_INDEXCORRUPT);
    EXPECT_EQ(ErrorCodeOf([&] { TreeSeek(store, cursor, 1, key.data(), false); }), ENGINE_INDEXCORRUPT);
    // The error is raised partway down, and the pages pinned until then must still have been given
    // back.
    EXPECT_EQ(store.Pins(), 0);
    EXPECT_EQ(chain[0]->GetCount(1), 1);  // nothing changed on the way
  }
  {
    // A root whose child is a root again, and a child pointer to page 0.
    MemoryPageStore store(table_, 1, desc);
    TPage* root = store.AllocatePage(1, nullptr);
    root->SetPageType(ptRoot);
    root->InsertAt(IntKey(0, 4).data(), 0);
    // Key 7 falls between 0 and 100 and so follows entry 1, which leads back to the root page, a
    // type not allowed below the root.
    root->SetPointer(1, root->PageNo());
    root->InsertAt(IntKey(100, 4).data(), 1);
    root->SetPointer(2, 0);
    store.ReleasePage(root);
    store.SetRootPage(1, root->PageNo());
    EXPECT_EQ(ErrorCodeOf([&] { TreeInsertKey(store, cursor, 1, key.data(), 1); }), ENGINE_INDEXCORRUPT);
    // Key 200 takes entry 2 instead, whose pointer 0 is refused by GetPage.
    const Bytes high = IntKey(200, 4);
    EXPECT_EQ(ErrorCodeOf([&] { TreeRemoveKey(store, cursor, 1, high.data()); }), ENGINE_INDEXCORRUPT);
    EXPECT_EQ(store.Pins(), 0);
  }
  {
    // A subtree count that says nothing lies below a key being removed.
    MemoryPageStore store(table_, 1, desc);
    for (int i = 0; i < 1200; ++i) TreeInsertKey(store, cursor, 1, IntKey(i, 4).data(), i + 1);
    TPage* root = store.Peek(store.Root());
    ASSERT_EQ(root->PageType(), ptRoot);
    // Key 3 is really in the first subtree, so the stored count contradicts a removal that would
    // lower it.
    root->SetCount(1, 0);
    EXPECT_EQ(ErrorCodeOf([&] { TreeRemoveKey(store, cursor, 1, IntKey(3, 4).data()); }),
              ENGINE_INDEXCORRUPT);
    EXPECT_EQ(store.Pins(), 0);
    // A broken sibling link where a merge needs the neighbour.
    root->SetCount(1, static_cast<std::int32_t>(store.Peek(root->GetPointer(1))->SumCounts()));
    // The first count has been put back, so from here the sibling link is the only damage.
    TPage* second = store.Peek(root->GetPointer(2));
    // A previous page of 0 claims that this leaf is the leftmost, while the root still lists
    // another before it.
    second->SetPrevPage(0);
    TEngineErrorCode code = 0;
    // Removing from the highest key down shrinks the pages from the right until the damaged
    // neighbour is needed. The loop ends at the first error; if none came, the code would stay 0
    // and fail the check below.
    for (int i = 1199; i >= 0 && code == 0; --i)
      code = ErrorCodeOf([&] { TreeRemoveKey(store, cursor, 1, IntKey(i, 4).data()); });
    EXPECT_EQ(code, ENGINE_INDEXCORRUPT);
  }
}

}  // namespace
}  // namespace engine
