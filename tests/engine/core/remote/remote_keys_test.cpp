// Index selection, finds, ranges, bookmarks and index changes through the
// database server: each search runs on a remote cursor and on a local cursor
// of the same table, and both must end on the same record with the same
// answer and position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using namespace cursor_testing;

// Runs the same calls on a remote cursor and on a local cursor over one VEHICULOS table of 60
// records and compares the outcomes. The fixture builds the table before it opens the local
// cursor; the tests open the remote one. StandOf captures where a cursor ended, and Codes captures
// the order of a whole view. Codes moves the cursor, so a stand that matters is taken before it.
// The two cursors share the table files but not their selections, so index, range and position are
// set on both before a comparison.
constexpr std::int32_t kVehicles = 60;

// Where a cursor stands, comparable between a local and a remote cursor.
struct TStand {
  // The answer of the search that led here, handed in by the caller; the other members are read
  // from the cursor.
  bool found = false;
  std::int32_t codigo = 0;
  std::int32_t record_number = 0;
  bool bof = false;
  bool eof = false;
  bool operator==(const TStand&) const = default;
};

// Lets a failed EXPECT_EQ print both stands member by member.
std::ostream& operator<<(std::ostream& out, const TStand& s) {
  return out << "{found " << s.found << ", CODIGO " << s.codigo << ", number " << s.record_number << ", bof "
             << s.bof << ", eof " << s.eof << "}";
}

TStand StandOf(TDataCursor& cursor, bool found) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  // A nonzero result means there is no current record; CODIGO is then reported as 0 instead of
  // being read from the buffer.
  const bool on_record = cursor.GetCurrentRecord(record.data()) == 0;
  return {found, on_record ? IntOf(cursor, record.data(), kCodigo) : 0, cursor.GetRecordNumber(), cursor.Bof(),
          cursor.Eof()};
}

class RemoteKeysTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    MakeVehicles(kVehicles);
    local_cursor_ = OpenLocal("VEHICULOS");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the cursor goes before the base class takes down what
    // it was opened on.
    local_cursor_.reset();
    RemoteFixture::TearDown();
  }

  // A VEHICULOS search record.
  static std::vector<std::uint8_t> Search(TDataCursor& cursor, std::int32_t codigo, const std::string& marca,
                                          std::int32_t km) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    PutString(cursor, record, kMarca, marca);
    PutInt(cursor, record, kKm, km);
    return record;
  }

  // CODIGO of every record of the view, first to last.
  static std::vector<std::int32_t> Codes(TDataCursor& cursor) {
    // Leaves the cursor where the scan ends, so callers lose their position. With a range active,
    // the beginning is that of the range.
    cursor.SetToBegin();
    return Scan(cursor, true).values;
  }

  std::unique_ptr<TDataCursor> local_cursor_;
};

TEST_F(RemoteKeysTest, FindsEndWhereLocalFindsEnd) {
  // One search. A field_count of 0 compares the whole key and 1 only its first field: "M3" with
  // count 1 matches on MARCA alone, and the KM of 0 plays no part.
  struct TCase {
    const char* index;
    std::int32_t codigo;
    const char* marca;
    std::int32_t km;
    std::int32_t field_count;
    bool nearest;
    std::uint8_t partial;
  };
  const TCase cases[] = {
      {"", 17, "", 0, 0, false, 0},          // unique, whole key
      {"", 999, "", 0, 0, true, 0},          // above every key: the last record
      {"", 999, "", 0, 0, false, 0},         // not found: the cursor stays
      {"", 0, "", 0, 0, true, 0},            // below every key
      {"IMARCAKM", 0, "M3", 0, 1, false, 0}, // first field of two
      {"IMARCAKM", 0, "M5", 123, 0, true, 0},
      {"IMARCAKM", 0, "Mx", 0, 0, false, 1}, // one character of the first field
      {"IKM", 0, "", 259, 0, false, 0},      // non-unique: the first of equal keys
      {"IKM", 0, "", 260, 0, true, 0},
      {"IKMDESC", 0, "", 500, 0, true, 0},
  };
  TDataCursor& remote = OpenRemote("VEHICULOS");
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " CODIGO " + std::to_string(c.codigo) + " MARCA " + c.marca + " KM " +
                 std::to_string(c.km));
    // Filled in loop order: the local stand at 0, the remote one at 1.
    TStand stands[2];
    int i = 0;
    for (TDataCursor* cursor : {local_cursor_.get(), &remote}) {
      cursor->SetIndexName(c.index);
      // A common starting point, because a search that finds nothing leaves the cursor where it
      // was. Without it the stand would depend on the previous case.
      cursor->SetToRecordNumber(5);
      std::vector<std::uint8_t> search = Search(*cursor, c.codigo, c.marca, c.km);
      std::vector<std::uint8_t> out = NewRecord(*cursor);
      const bool found = cursor->FindKey(false, search.data(), c.field_count, c.nearest, c.partial, out.data());
      stands[i] = StandOf(*cursor, found);
      // The record handed back is the one the cursor stands on.
      if (!(cursor->Bof() && cursor->Eof())) {
        // Holds for failed searches too: looking for exactly 999 must hand back the record the
        // cursor stayed on. It is skipped only when both ends are reported at once, as in a view
        // without records.
        EXPECT_EQ(IntOf(*cursor, out.data(), kCodigo), stands[i].codigo);
      }
      ++i;
    }
    EXPECT_EQ(stands[1], stands[0]);
  }
}

TEST_F(RemoteKeysTest, RangesGiveTheLocalView) {
  // One range, with its bounds in index order: on IKMDESC the start is the higher value, 700 down
  // to 200. For an open bound the value is not passed and shows only in the trace.
  struct TCase {
    const char* index;
    const char* start_marca;
    std::int32_t start_km;
    const char* end_marca;
    std::int32_t end_km;
    std::int32_t fields;
    bool open_start;
    bool open_end;
  };
  const TCase cases[] = {
      {"IKM", "", 100, "", 400, 0, false, false},
      {"IKMDESC", "", 700, "", 200, 0, false, false},
      {"IMARCAKM", "M2", 0, "M4", 0, 1, false, false},
      {"IMARCAKM", "M2", 300, "M2", 900, 0, false, false},
      {"IKM", "", 0, "", 500, 0, true, false},
      {"IKM", "", 500, "", 0, 0, false, true},
      {"IKM", "", 261, "", 262, 0, false, false},  // between two keys: empty
  };
  TDataCursor& remote = OpenRemote("VEHICULOS");
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.start_marca + std::to_string(c.start_km) + ".." + c.end_marca +
                 std::to_string(c.end_km));
    std::vector<std::int32_t> codes[2];
    std::int32_t counts[2] = {};
    int i = 0;
    for (TDataCursor* cursor : {local_cursor_.get(), &remote}) {
      cursor->SetIndexName(c.index);
      std::vector<std::uint8_t> start = Search(*cursor, 0, c.start_marca, c.start_km);
      std::vector<std::uint8_t> end = Search(*cursor, 0, c.end_marca, c.end_km);
      // A null bound leaves that side open. With one field, "M2" to "M4" limits MARCA only; with 0
      // the whole key counts, so "M2" 300 to "M2" 900 also limits KM.
      cursor->SetRange(false, c.open_start ? nullptr : start.data(), c.fields, c.open_end ? nullptr : end.data(),
                       c.fields);
      EXPECT_TRUE(cursor->RangeActive());
      counts[i] = cursor->GetRecordCount();
      codes[i] = Codes(*cursor);
      ++i;
    }
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(codes[1], codes[0]);
    // The count and the scan are obtained separately, so agreement with the local cursor alone
    // would not show that the remote count fits the records it delivers.
    EXPECT_EQ(static_cast<std::int32_t>(codes[1].size()), counts[1]);

    // Both ranges are dropped before the next case, and the remote count must return to all 60
    // records.
    remote.ResetRange();
    EXPECT_FALSE(remote.RangeActive());
    EXPECT_EQ(remote.GetRecordCount(), kVehicles);
    local_cursor_->ResetRange();
  }
}

TEST_F(RemoteKeysTest, IndexSelectionKeepsTheRecordAndRefusesUnknownNames) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetToRecordNumber(10);
  const TStand before = StandOf(remote, true);
  // Lower case on purpose: the name is matched without regard to case, and IndexName gives back
  // the table's own spelling.
  remote.SetIndexName("ikm");
  EXPECT_EQ(remote.IndexName(), "IKM");
  // EXPECT_EQ takes its arguments by reference, which cannot bind to a packed member, hence the
  // local variable. Definition 2 is that of IKM.
  const std::uint16_t key_size = local_cursor_->GetIndexDef(2).KeySize;  // a packed field: copied
  EXPECT_EQ(remote.KeySize(), key_size);
  // Only CODIGO is compared, since the same record can have another number in the new order.
  EXPECT_EQ(StandOf(remote, true).codigo, before.codigo);
  local_cursor_->SetIndexName("IKM");
  EXPECT_EQ(Codes(remote), Codes(*local_cursor_));

  EXPECT_EQ(ErrorCodeOf([&] { remote.SetIndexName("NOEXISTE"); }), ENGINE_INVALIDINDEXNAME);
  // The refused name leaves the earlier selection in force.
  EXPECT_EQ(remote.IndexName(), "IKM");
  remote.SetIndexNumber(0);
  EXPECT_EQ(remote.IndexNumber(), 0);
  EXPECT_EQ(Codes(remote).front(), 1);
  // Physical order has no name: it is selected by number.
  remote.SetIndexNumber(kPhysicalOrderIndex);
  local_cursor_->SetIndexNumber(kPhysicalOrderIndex);
  EXPECT_TRUE(remote.IsPhysicalOrder());
  EXPECT_EQ(remote.GetBookmarkSize(), 4);
  EXPECT_EQ(Codes(remote), Codes(*local_cursor_));
  // The table has three secondary indexes, so 9 names none of them.
  EXPECT_EQ(ErrorCodeOf([&] { remote.SetIndexNumber(9); }), ENGINE_INVALIDINDEXNAME);
}

TEST_F(RemoteKeysTest, BookmarksComeBackAndLandAfterADeletedRecord) {
  // Both notice the other's writes at every read.
  Remote().SetStrictChangeDetection(true);
  local_->SetStrictChangeDetection(true);
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetIndexName("IKM");
  local_cursor_->SetIndexName("IKM");
  remote.SetToRecordNumber(20);
  const std::vector<std::uint8_t> bookmark = remote.GetBookmark();
  // SetToBookmark receives a bare pointer, so the buffer must have the length the cursor expects.
  // That length goes with the selected index; in physical order it is 4.
  ASSERT_EQ(bookmark.size(), remote.GetBookmarkSize());
  const TStand marked = StandOf(remote, true);
  // Moves away first, so that the return to the marked record is the work of the bookmark.
  remote.SetToBegin();
  EXPECT_TRUE(remote.SetToBookmark(bookmark.data()));
  EXPECT_EQ(StandOf(remote, true), marked);

  // The marked record goes: the bookmark lands where a local cursor lands.
  local_cursor_->SetToRecordNumber(20);
  // Same index and same record give the same bytes, which is what allows one bookmark to be used
  // on both cursors below.
  ASSERT_EQ(local_cursor_->GetBookmark(), bookmark);
  std::vector<std::uint8_t> record = NewRecord(*local_cursor_);
  // The delete is given the record as it is stored now, so it is read first.
  ASSERT_EQ(local_cursor_->GetCurrentRecord(record.data()), 0);
  local_cursor_->DeleteRecord(record.data());
  remote.SetToBegin();
  local_cursor_->SetToBegin();
  const bool remote_found = remote.SetToBookmark(bookmark.data());
  const bool local_found = local_cursor_->SetToBookmark(bookmark.data());
  EXPECT_FALSE(remote_found);
  // Although the answer is false, the cursor has been positioned, and that landing place is
  // compared as well.
  EXPECT_EQ(StandOf(remote, remote_found), StandOf(*local_cursor_, local_found));
}

TEST_F(RemoteKeysTest, IndexesAddedAndRemovedOverTheServer) {
  // The table is about to be opened exclusively, so the fixture's own cursor on it must be closed
  // first.
  local_cursor_.reset();
  auto remote = std::make_unique<TDataCursor>(RemoteDatabase());
  remote->SetTableName("VEHICULOS");
  // Has to be set before Open, so the cursor is built here step by step.
  remote->SetExclusive(true);
  remote->Open();
  const std::uint16_t marca[] = {kMarca};
  remote->AddIndex(MakeIndexDesc("IMARCA", marca));
  // Three secondary indexes plus the new one; the primary index is not in the count.
  EXPECT_EQ(remote->GetIndexCount(), 4);
  EXPECT_TRUE(remote->IndexExists("IMARCA"));
  EXPECT_EQ(ErrorCodeOf([&] { remote->AddIndex(MakeIndexDesc("imarca", marca)); }), ENGINE_INDEXEXISTS);
  remote->SetIndexName("IMARCA");
  std::vector<std::string> marcas;
  std::vector<std::uint8_t> record = NewRecord(*remote);
  remote->SetToBegin();
  while (remote->GetNextRecord(record.data()) == 0) marcas.push_back(StringOf(*remote, record.data(), kMarca));
  // An index added to a filled table must cover the records already there, all 60 of them.
  EXPECT_EQ(marcas.size(), static_cast<std::size_t>(kVehicles));
  EXPECT_TRUE(std::is_sorted(marcas.begin(), marcas.end()));

  remote->DeleteIndex("IKM");
  EXPECT_EQ(remote->GetIndexCount(), 3);
  EXPECT_FALSE(remote->IndexExists("IKM"));
  // IMARCA was selected when IKM was deleted; the deletion puts the cursor back on index 0.
  EXPECT_EQ(remote->IndexNumber(), 0);
  EXPECT_EQ(ErrorCodeOf([&] { remote->SetIndexName("IKM"); }), ENGINE_INVALIDINDEXNAME);
  remote->SetIndexName("IMARCA");
  // Numbers close up after a deletion: IMARCA was 4 and moves to 3 once IKM, number 2, is gone. A
  // number kept from before may therefore mean another index.
  EXPECT_EQ(remote->IndexNumber(), 3);
  // Ends the exclusive use, without which the local open below could not succeed.
  remote.reset();

  // The files say the same.
  auto local = OpenLocal("VEHICULOS");
  ASSERT_EQ(local->GetIndexCount(), 3);
  const char* const names[] = {"IMARCAKM", "IKMDESC", "IMARCA"};
  // Secondary indexes count from 1 and the array from 0, hence n - 1.
  for (std::uint8_t n = 1; n <= 3; ++n) EXPECT_EQ(GetShortString(local->GetIndexDef(n).Name), names[n - 1]);
}

}  // namespace
}  // namespace engine::remote_testing
