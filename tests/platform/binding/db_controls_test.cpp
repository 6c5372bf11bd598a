// Memo, check box, radio group, combo box, picture, label, navigator, and
// report rows read from a dataset.
#include <QBuffer>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <utility>
#include <vector>

#include "platform/binding/dataset_rows.h"
#include "platform/binding/db_check_box.h"
#include "platform/binding/db_combo_box.h"
#include "platform/binding/db_image.h"
#include "platform/binding/db_memo.h"
#include "platform/binding/db_navigator.h"
#include "platform/binding/db_radio_group.h"
#include "platform/binding/db_text.h"
#include "tests/platform/binding/binding_test_support.h"

using namespace binding_test;
using namespace platform::binding;

namespace {

// Three vehicles in memory, joined to the controls by one data source. Members are destroyed in
// reverse order: the error handler first, then the window with its controls, then the source and
// last the dataset. Keep that order when adding members, so that controls never outlive what they
// are bound to.
class DBControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineVehicles(ds);
    // Added before Open, like the other fields. FillVehicles gives six values per row, CODIGO to
    // EMPRESA, so NOTAS, FOTO and ESTADO start as NULL, which several tests count on.
    ds.FieldDefs().Add("ESTADO", TFieldType::ftString, 1);
    ds.Open();
    FillVehicles(ds, 3);
    source.SetDataSet(&ds);
  }
  // The window's layout gives the control a parent that deletes it, which is why tests pass a
  // plain new.
  template <class W>
  W* Bound(W* control, const char* field) {
    control->SetDataSource(&source);
    control->SetDataField(field);
    return window.Add(control);
  }
  // Refers to the current row, so the same call gives another value after the dataset moves.
  engine::TField& F(const char* name) { return ds.FieldByName(name); }

  engine::TMemoryDataSet ds;
  engine::TDataSource source;
  Window window;
  RecordedErrors errors;
};

// The field holds Windows-1252 bytes with CR LF, the widget Unicode text with a bare line feed.
// Going to the next row and back checks the conversion in both directions, with a NULL memo shown
// as empty in between.
TEST_F(DBControlsTest, MemoKeepsLineBreaksAsCrLfAndNonAsciiText) {
  auto* memo = Bound(new TDBMemo, "NOTAS");
  window.Show();
  window.Enter(memo);
  Type(memo, QStringLiteral("Año"));
  Key(memo, Qt::Key_Return);
  Type(memo, QStringLiteral("camión"));
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsEdit);
  // The field is read after the focus has left but before Post: leaving writes the value, Post
  // then stores the row.
  window.Leave();
  EXPECT_EQ(F("NOTAS").AsString(), "A\xF1o\r\ncami\xF3n");
  ds.Post();
  ds.Next();
  EXPECT_EQ(memo->toPlainText(), QString());
  ds.Prior();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Año\ncamión"));
}

TEST_F(DBControlsTest, CheckBoxWritesBooleansOrTheGivenTexts) {
  auto* activo = Bound(new TDBCheckBox, "ACTIVO");
  auto* estado = Bound(new TDBCheckBox, "ESTADO");
  estado->SetValueChecked("S");
  estado->SetValueUnchecked("N");
  window.Show();
  EXPECT_TRUE(activo->isChecked());  // row 0: ACTIVO true
  EXPECT_FALSE(estado->isChecked());  // NULL shows unchecked
  // A click writes at once, without a change of focus. ACTIVO goes from true to false, and ESTADO,
  // NULL and so shown unchecked, becomes "S".
  activo->click();
  estado->click();
  EXPECT_FALSE(F("ACTIVO").AsBoolean());
  EXPECT_EQ(F("ESTADO").AsString(), "S");
  ds.Post();
  // Post has ended the edit, and without AutoEdit a click cannot start a new one, so the box must
  // return to the field's value.
  source.AutoEdit = false;
  activo->click();
  EXPECT_FALSE(activo->isChecked()) << "springs back when nothing may be written";
  EXPECT_FALSE(F("ACTIVO").AsBoolean());
}

// Captions and stored values are paired by position: button 1, "Averiado", writes "A".
TEST_F(DBControlsTest, RadioGroupWritesTheValueOfTheButton) {
  auto* group = Bound(new TDBRadioGroup, "ESTADO");
  group->SetItems({QStringLiteral("Disponible"), QStringLiteral("Averiado"), QStringLiteral("Baja")});
  group->SetValues({"D", "A", "B"});
  window.Show();
  EXPECT_EQ(group->ItemIndex(), -1);
  // The test relies on findChildren listing the buttons in the order of the items.
  auto buttons = group->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  buttons[1]->click();
  EXPECT_EQ(F("ESTADO").AsString(), "A");
  EXPECT_EQ(group->Value(), "A");
  ds.Post();
  ds.Next();
  EXPECT_EQ(group->ItemIndex(), -1) << "a row without a listed value checks nothing";
  ds.Prior();
  EXPECT_EQ(group->ItemIndex(), 1);
}

TEST_F(DBControlsTest, ComboBoxWritesTheChoiceAndEditableText) {
  auto* combo = Bound(new TDBComboBox, "MARCA");
  combo->SetItems({"Iveco", "Renault", QStringLiteral("Señor")});
  window.Show();
  EXPECT_EQ(combo->currentText(), "Renault");
  // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it by
  // hand. The value is written without the focus moving.
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  EXPECT_EQ(F("MARCA").AsString(), "Se\xF1or");
  ds.Post();

  // Must come before lineEdit() is used, which is null while a combo box is not editable. Free
  // text takes the other path: typing starts the edit and leaving writes it, even though "Año" is
  // not in the list.
  combo->SetEditableText(true);
  window.Enter(combo);
  combo->lineEdit()->selectAll();
  Type(combo->lineEdit(), QStringLiteral("Año"));
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsEdit);
  window.Leave();
  EXPECT_EQ(F("MARCA").AsString(), "A\xF1o");
}

TEST_F(DBControlsTest, ImageShowsJpegAndStoresPictures) {
  auto* image = Bound(new TDBImage, "FOTO");
  window.Show();
  EXPECT_TRUE(image->Picture().isNull());
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(image->LoadPicture(picture));
  // JPEG is lossy, so the test compares the two opening bytes, FF D8, and the size rather than
  // pixels.
  const std::string bytes = F("FOTO").AsString();
  ASSERT_GE(bytes.size(), 2u);
  // The cast matters where char is signed: there the byte FF would compare as -1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << "stored as JPEG";
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  EXPECT_EQ(image->Picture().size(), QSize(40, 20));

  // A JPEG file goes in unchanged; bytes that are no picture show nothing.
  QTemporaryDir dir;
  const QString path = dir.filePath("foto.jpg");
  ASSERT_TRUE(picture.save(path, "JPG"));
  ASSERT_TRUE(image->LoadFromFile(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QByteArray::fromStdString(F("FOTO").AsString()), file.readAll());
  F("FOTO").SetAsString("not a picture");
  EXPECT_TRUE(image->Picture().isNull());
  EXPECT_FALSE(image->LoadFromFile(dir.filePath("missing.jpg")));
  // One message in the whole test: the missing file is reported, the undecodable bytes in the
  // field are not.
  EXPECT_EQ(errors.messages.size(), 1);
  ASSERT_TRUE(image->ClearPicture());
  EXPECT_TRUE(F("FOTO").IsNull());
}

TEST_F(DBControlsTest, LabelShowsTheDisplayText) {
  auto* label = Bound(new TDBText, "MARCA");
  // A decoy: the label must show the field's value, "Renault", and not this column title.
  F("MARCA").SetDisplayLabel("Marca");
  EXPECT_EQ(label->text(), "Renault");
  ds.Next();
  EXPECT_EQ(label->text(), "Iveco");
  ds.Close();
  EXPECT_EQ(label->text(), QString());
}

TEST_F(DBControlsTest, NavigatorMovesAndEnablesOnlyWhereItCanGo) {
  auto* nav = window.Add(new TDBNavigator);
  nav->SetDataSource(&source);
  using B = TDBNavigator::TButton;
  // Reads the buttons anew at each call, in the order First, Prior, Next, Last.
  auto enabled = [&] {
    return std::vector<bool>{nav->Button(B::First)->isEnabled(), nav->Button(B::Prior)->isEnabled(),
                             nav->Button(B::Next)->isEnabled(), nav->Button(B::Last)->isEnabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true})) << "on the first row";
  nav->Button(B::Next)->click();
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
  // Last must turn the forward buttons off at once, without a further Next to discover the end.
  nav->Button(B::Last)->click();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
  nav->Button(B::Prior)->click();
  nav->Button(B::First)->click();
  EXPECT_EQ(ds.RecNo(), 1);
  // Open without rows and closed are separate states, and neither leaves anywhere to go.
  ds.EmptyDataSet();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
  ds.Close();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(DBControlsTest, ReportRowsAreReadWithoutMovingTheDataSet) {
  ds.Next();
  int scrolls = 0;
  // Set after ds.Next(), so that move is not counted. Reading the rows must leave the count at 0
  // and the dataset on record 2.
  ds.AfterScroll = [&](engine::TDataSet&) { ++scrolls; };
  ds.Edit();
  ds.FieldByName("MARCA").SetAsString("A\xF1o");
  ds.Post();
  TDataSetRows rows(ds);
  QStringList marcas;
  // The field is called MARCA, so names are matched without regard to case. The second row shows
  // the value just posted.
  for (rows.First(); !rows.Eof(); rows.Next()) marcas << rows.Text("marca");
  EXPECT_EQ(marcas, (QStringList{"Renault", QStringLiteral("Año"), "Renault"}));
  rows.First();
  // KM of the first row is 100 * (0 + 1), delivered as a 64-bit integer.
  EXPECT_EQ(rows.Value("KM"), QVariant::fromValue(qlonglong{100}));
  EXPECT_EQ(rows.Value("ACTIVO"), QVariant(true));
  // NULL and an unknown field name both give an invalid QVariant; FieldNames() is the way to tell
  // them apart.
  EXPECT_FALSE(rows.Value("NOTAS").isValid()) << "NULL";
  EXPECT_FALSE(rows.Value("NO_SUCH_FIELD").isValid());
  EXPECT_TRUE(rows.FieldNames().contains("MATRICULA"));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(scrolls, 0);
}

// A date field gives a QDate, while a date-time field keeps its time of day to the second.
TEST(DataSetRowsValues, DatesBecomeQtDates) {
  engine::TMemoryDataSet ds;
  ds.FieldDefs().Add("FECHA", TFieldType::ftDate);
  ds.FieldDefs().Add("MOMENTO", TFieldType::ftDateTime);
  ds.Open();
  ds.AppendRecord({engine::EncodeDateTime(2024, 2, 29), engine::EncodeDateTime(1999, 12, 31, 13, 45, 30)});
  TDataSetRows rows(ds);
  rows.First();
  EXPECT_EQ(rows.Value("FECHA"), QVariant(QDate(2024, 2, 29)));
  EXPECT_EQ(rows.Value("MOMENTO").toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(13, 45, 30)));
}

// A date field reads as its day whether it holds a whole day, a day before
// the calendar's base or a day with a time part.
TEST(DataSetRowsValues, ADateFieldIsItsDayWhateverItHolds) {
  engine::TMemoryDataSet ds;
  ds.FieldDefs().Add("FECHA", TFieldType::ftDate);
  ds.Open();
  // Each stored number is paired with the day it must read as. The one at 23:30 lies nearer to the
  // next midnight, so rounding would give 1 March; the time part has to be cut off instead.
  const std::vector<std::pair<double, QDate>> cases = {
      {engine::EncodeDateTime(2026, 3, 29), QDate(2026, 3, 29)},
      {engine::EncodeDateTime(1850, 3, 1), QDate(1850, 3, 1)},
      {engine::EncodeDateTime(2024, 2, 29, 23, 30, 0), QDate(2024, 2, 29)},
      {engine::EncodeDateTime(1899, 12, 30), QDate(1899, 12, 30)},
  };
  for (const auto& c : cases) ds.AppendRecord({c.first});
  TDataSetRows rows(ds);
  rows.First();
  for (const auto& c : cases) {
    // Stops the test if the reader ends early, since rows are matched to cases by position.
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(rows.Value("FECHA"), QVariant(c.second)) << c.second.toString(Qt::ISODate).toStdString();
    rows.Next();
  }
}

}  // namespace
