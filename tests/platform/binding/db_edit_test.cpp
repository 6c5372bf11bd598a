/*
 * Follows text through a line edit bound to one dataset field: a keystroke puts the dataset in
 * edit state, leaving the control or calling Post writes the text to the field, and Post stores
 * the row. Other tests cover text that is refused, controls that may not write, masks, and numbers
 * shown formatted but edited plain. Focus drives much of this, so the fixture needs a shown,
 * active window with a second edit to move to.
 */
#include "platform/binding/db_edit.h"

#include "platform/binding/edit_mask.h"
#include "tests/platform/binding/binding_test_support.h"

using namespace binding_test;
using platform::binding::TDBEdit;

namespace {

// edit is created by an initializer that uses window, so window must be declared above it. ds and
// source stand above both and therefore outlive the bound control.
class DBEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineVehicles(ds);
    ds.Open();
    FillVehicles(ds, 3);
    source.SetDataSet(&ds);
    edit->SetDataSource(&source);
    edit->SetDataField("MARCA");
    window.Show();
  }
  // Reads the field and not the control, which lets a test see whether typed text has been written
  // yet.
  std::string Marca() const { return ds.FieldByName("MARCA").AsString(); }

  engine::TMemoryDataSet ds;
  engine::TDataSource source;
  Window window;
  TDBEdit* edit = window.Add(new TDBEdit);
  RecordedErrors errors;
};

TEST_F(DBEditTest, TypingEntersEditStateLeavingWritesAndPostStores) {
  EXPECT_EQ(edit->text(), "Renault");
  window.Enter(edit);
  edit->selectAll();
  // Focus and selection alone must not start an edit.
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsBrowse);
  Type(edit, QStringLiteral("c"));
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsEdit) << "the first keystroke starts the edit";
  EXPECT_EQ(Marca(), "Renault") << "nothing is written before the control is left";
  Type(edit, QStringLiteral("amión"));
  window.Leave();
  EXPECT_EQ(Marca(), "cami\xF3n") << "leaving writes the value, in Windows-1252";
  ds.Post();
  ds.Next();
  EXPECT_EQ(edit->text(), "Iveco");
  ds.Prior();
  EXPECT_EQ(edit->text(), QStringLiteral("camión"));
  EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

TEST_F(DBEditTest, PostWritesWhatIsStillInTheControl) {
  window.Enter(edit);
  edit->selectAll();
  Type(edit, QStringLiteral("Año"));
  // No loss of focus has written the text, so Post has to collect it from the control before
  // storing the row.
  ds.Post();  // the edit still has the focus
  EXPECT_EQ(Marca(), "A\xF1o");
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsBrowse);
}

TEST_F(DBEditTest, CaretStaysWhereTheFirstKeystrokeWent) {
  window.Enter(edit);
  edit->setCursorPosition(0);
  // This keystroke also starts the edit. If that reset the text or the caret, the X would be lost
  // or land elsewhere than in front of "Renault".
  Type(edit, QStringLiteral("X"));
  EXPECT_EQ(edit->text(), "XRenault");
}

TEST_F(DBEditTest, ShowsButDoesNotWriteWhenTheDataSetCannotEdit) {
  struct Case { const char* what; bool autoEdit; bool readOnly; };
  const Case cases[] = {{"data source without AutoEdit", false, false}, {"read-only control", true, true}};
  for (const Case& c : cases) {
    source.AutoEdit = c.autoEdit;
    edit->SetDataReadOnly(c.readOnly);
    window.Enter(edit);
    Type(edit, QStringLiteral("zz"));
    // Backspace changes the text without typing any, so it has to be held back as well as the
    // letters.
    Key(edit, Qt::Key_Backspace);
    window.Leave();
    EXPECT_EQ(ds.State(), engine::TDataSetState::dsBrowse) << c.what;
    EXPECT_EQ(Marca(), "Renault") << c.what;
    EXPECT_EQ(edit->text(), "Renault") << c.what;
    source.AutoEdit = true;
    edit->SetDataReadOnly(false);
  }
}

TEST_F(DBEditTest, RefusedValuesAreReportedAndTheFieldKeepsItsValue) {
  struct Case { const char* field; QString typed; const char* inMessage; };
  const Case cases[] = {
      {"KM", QStringLiteral("12a"), "not a valid integer"},
      {"MARCA", QStringLiteral("Łódź"), "U+0141"},  // no Windows-1252 form
  };
  for (const Case& c : cases) {
    errors.messages.clear();
    edit->SetDataField(c.field);
    const std::string before = ds.FieldByName(c.field).AsString();
    window.Enter(edit);
    edit->selectAll();
    Type(edit, c.typed);
    window.Leave();
    ASSERT_EQ(errors.messages.size(), 1) << c.field;
    EXPECT_TRUE(errors.messages[0].contains(QString::fromLatin1(c.inMessage))) << errors.messages[0].toStdString();
    EXPECT_EQ(ds.FieldByName(c.field).AsString(), before) << c.field;
    // Leave() moved the focus to the other edit, so finding it here means the refusal brought it
    // back.
    EXPECT_TRUE(edit->hasFocus()) << "the focus comes back to the refused value";
    EXPECT_EQ(edit->text(), c.typed);
    Key(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QString::fromLatin1(before.c_str())) << "Escape drops the typed text";
    // Ends any edit still open, so the next case starts from the stored row.
    ds.Cancel();
  }
}

// The limit of 10 is the declared size of MATRICULA. Emptying the edit stores NULL, not an empty
// string.
TEST_F(DBEditTest, StringFieldLimitsTheLengthAndEmptyTextClears) {
  edit->SetDataField("MATRICULA");
  EXPECT_EQ(edit->maxLength(), 10);
  window.Enter(edit);
  edit->selectAll();
  Key(edit, Qt::Key_Delete);
  window.Leave();
  EXPECT_TRUE(ds.FieldByName("MATRICULA").IsNull());
}

TEST(EditMask, ClassicMasksBecomeQtMasks) {
  struct Case { const char* classic; const char* qt; bool saveLiterals; };
  // The parts of a classic mask are the mask, 1 or 0 for saving literals, and the blank character.
  // Digits swap roles: classic 0 is a required digit, which Qt writes as 9, and classic 9 an
  // optional one, which Qt writes as 0. So "!99/99/0000" turns into "00/00/9999", with the leading
  // "!" dropped, and L becomes A.
  const Case cases[] = {
      {"!99/99/0000;1;_", "00/00/9999;_", true},
      {"0000-LLL;0; ", "9999-AAA; ", false},
      {">LL-0000;1;_", ">AA-9999;_", true},
      {"\\9D0;1;*", "\\9\\D9;*", true},  // literals that Qt reads as mask characters
      {"", "", true},
  };
  for (const Case& c : cases) {
    const auto mask = platform::binding::ConvertEditMask(QString::fromLatin1(c.classic));
    EXPECT_EQ(mask.inputMask, QString::fromLatin1(c.qt)) << c.classic;
    EXPECT_EQ(mask.saveLiterals, c.saveLiterals) << c.classic;
  }
}

// The same seven characters are typed in both cases and the dash is on screen in both; the middle
// part of the mask decides whether it is stored.
TEST_F(DBEditTest, MaskedEditStoresWithOrWithoutLiterals) {
  struct Case { const char* mask; QString typed; const char* stored; };
  const Case cases[] = {{"0000-LLL;1;_", QStringLiteral("1234ABC"), "1234-ABC"},
                        {"0000-LLL;0;_", QStringLiteral("1234ABC"), "1234ABC"}};
  edit->SetDataField("MATRICULA");
  for (const Case& c : cases) {
    edit->SetEditMask(QString::fromLatin1(c.mask));
    window.Enter(edit);
    // Masked input fills the position at the caret and moves on, so typing has to begin at the
    // first one.
    edit->setCursorPosition(0);
    Type(edit, c.typed);
    window.Leave();
    EXPECT_EQ(ds.FieldByName("MATRICULA").AsString(), c.stored) << c.mask;
    EXPECT_EQ(edit->displayText(), QStringLiteral("1234-ABC")) << c.mask;
    ds.Cancel();
  }
}

TEST_F(DBEditTest, FormattedNumbersAreEditedAsPlainNumbers) {
  ds.FieldByName("KM").SetDisplayFormat("#,##0 km");
  edit->SetDataField("KM");
  EXPECT_EQ(edit->text(), QString::fromStdString(ds.FieldByName("KM").DisplayText()));
  EXPECT_TRUE(edit->text().endsWith(" km"));
  window.Enter(edit);
  EXPECT_EQ(edit->text(), "100") << "the edit text while focused";
  // Puts the caret behind "100" without selecting it, so the typed 0 makes 1000 instead of
  // replacing the number.
  edit->end(false);
  Type(edit, QStringLiteral("0"));
  window.Leave();
  EXPECT_EQ(ds.FieldByName("KM").AsInteger(), 1000);
  EXPECT_TRUE(edit->text().endsWith(" km"));
  EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

}  // namespace
