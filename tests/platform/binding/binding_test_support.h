// What the tests of bound controls and grids share: small in-memory
// datasets, keys typed with their text, focus moves, recorded errors.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/memory_dataset.h"
#include "platform/binding/binding_errors.h"

namespace binding_test {

using engine::TFieldType;

// Vehicles: CODIGO, MATRICULA (10), MARCA (20), KM, ACTIVO, EMPRESA (a
// company code), NOTAS (memo), FOTO (picture).
inline void DefineVehicles(engine::TMemoryDataSet& ds) {
  ds.SetName("Matriculas");
  ds.FieldDefs().Add("CODIGO", TFieldType::ftAutoInc);
  ds.FieldDefs().Add("MATRICULA", TFieldType::ftString, 10);
  ds.FieldDefs().Add("MARCA", TFieldType::ftString, 20);
  ds.FieldDefs().Add("KM", TFieldType::ftInteger);
  ds.FieldDefs().Add("ACTIVO", TFieldType::ftBoolean);
  ds.FieldDefs().Add("EMPRESA", TFieldType::ftInteger);
  ds.FieldDefs().Add("NOTAS", TFieldType::ftMemo);
  ds.FieldDefs().Add("FOTO", TFieldType::ftGraphic);
}

// `rows` vehicles "M0000".."Mnnnn" (codes 1..rows), KM = 100 * code.
inline void FillVehicles(engine::TMemoryDataSet& ds, int rows) {
  for (int i = 0; i < rows; ++i) {
    char matricula[16];
    std::snprintf(matricula, sizeof matricula, "M%04d", i);
    ds.AppendRecord({0, matricula, i % 2 == 0 ? "Renault" : "Iveco", 100 * (i + 1), i % 3 == 0, 1 + i % 3});
  }
  ds.First();
}

// Companies: CODIGO, NOMBRE; three rows, one with a non-ASCII name.
inline void FillCompanies(engine::TMemoryDataSet& ds) {
  ds.SetName("Empresas");
  ds.FieldDefs().Add("CODIGO", TFieldType::ftInteger);
  ds.FieldDefs().Add("NOMBRE", TFieldType::ftString, 30);
  ds.Open();
  ds.AppendRecord({1, "Transportes Norte"});
  ds.AppendRecord({2, "A\xF1o Nuevo S.L."});  // "Año" in Windows-1252
  ds.AppendRecord({3, "Grupo Sur"});
  ds.First();
}

// Sends one key press/release per character, each carrying its text, as a
// keyboard does (QTest::keyClicks cannot type non-ASCII text).
inline void Type(QWidget* w, const QString& keys) {
  for (QChar c : keys) {
    const int code = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &press);
}

inline void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A shown, active window for the controls under test, with a plain edit to
// move the focus to.
struct Window {
  QWidget widget;
  QVBoxLayout* layout = new QVBoxLayout(&widget);
  QLineEdit* elsewhere = new QLineEdit(&widget);

  Window() { layout->addWidget(elsewhere); }
  template <class W>
  W* Add(W* control) {
    layout->addWidget(control);
    return control;
  }
  void Show() {
    widget.show();
    widget.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
  }
  void Enter(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    Settle();
  }
  void Leave() {
    elsewhere->setFocus(Qt::TabFocusReason);
    Settle();
  }
};

// Records the errors controls report instead of showing them.
struct RecordedErrors {
  QStringList messages;
  platform::binding::TScopedBindingErrorHandler handler{[this](const QString& m) { messages << m; }};
};

}  // namespace binding_test
