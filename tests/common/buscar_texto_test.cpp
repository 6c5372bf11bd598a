/*
 * Checks the text search dialog against a small in-memory table whose rows hide the word "camión"
 * in different kinds of field and letter cases. The simulated modal answers the dialog in the
 * user's place, the search moves the table, and the tests then read the current row, the captions
 * seen and the number of moves. A new search asks for the text, while a repeat reuses the last one
 * and goes on from the row where the table stands, so the order of the calls within a test
 * matters.
 */
#include "common/buscar_texto.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/mensajes.h"
#include "engine/sql/datasets/memory_dataset.h"

using namespace common;
using engine::TFieldType;

namespace {

// The table and the form are made afresh for each test, so no test inherits a last searched text
// from another.
class BuscarTextoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tabla.FieldDefs().Add("CODIGO", TFieldType::ftInteger);
    tabla.FieldDefs().Add("MATRICULA", TFieldType::ftString, 10);
    tabla.FieldDefs().Add("MARCA", TFieldType::ftString, 20);
    tabla.FieldDefs().Add("OBSERVACIONES", TFieldType::ftMemo);
    tabla.FieldDefs().Add("FOTO", TFieldType::ftGraphic);
    tabla.Open();
    // The word is in the picture field here, where it must not be found. The accented letters are
    // single bytes: F3 is the small ó and D3, in the rows below, the capital one.
    tabla.AppendRecord({1, "1234-ABC", "Renault", "", "cami\xF3n"});
    tabla.AppendRecord({2, "5678-DEF", "Iveco", "Cami\xD3N grande"});
    tabla.AppendRecord({3, "9012-GHI", "Volvo", ""});
    tabla.AppendRecord({4, "3456-JKL", "CAMI\xD3N", ""});
    tabla.First();
    // Installed after First(), so that moves made while filling the table are not counted.
    tabla.AfterScroll = [this](engine::TDataSet&) { ++desplazamientos; };
  }
  int Codigo() const { return tabla.FieldByName("CODIGO").AsInteger(); }
  // Answers the dialog with `texto` and Aceptar.
  TModalesSimulados::Responder Escribe(const QString& texto) {
    return [this, texto](tFormBase& f) {
      titulos << f.windowTitle();
      form.EditTexto()->setText(texto);
      return static_cast<int>(QDialog::Accepted);
    };
  }

  engine::TMemoryDataSet tabla;
  TFormBuscarTexto form;
  QStringList titulos;
  int desplazamientos = 0;
};

TEST_F(BuscarTextoTest, NewSearchAsksAndRepeatGoesOnFromTheCurrentRow) {
  TRespuestasSimuladas mensajes;
  {
    TModalesSimulados modal(Escribe(QStringLiteral("camión")));
    EXPECT_TRUE(form.Buscar(tabla, TFormBuscarTexto::kNuevaBusqueda, QStringLiteral("Matriculas")));
  }
  EXPECT_EQ(titulos, QStringList{QStringLiteral("Buscar en matriculas")});
  // The search starts on row 1, whose only match is in FOTO, and stops at row 2, where
  // OBSERVACIONES holds the word in capitals.
  EXPECT_EQ(Codigo(), 2) << "letter case ignored, memo searched, pictures never";
  EXPECT_EQ(desplazamientos, 1) << "rows are read without moving; the row found is one move";
  {
    TModalesSimulados modal([](tFormBase&) -> int { ADD_FAILURE() << "a repeat does not ask"; return 0; });
    EXPECT_TRUE(form.Buscar(tabla, TFormBuscarTexto::kRepetirBusqueda, QStringLiteral("Matriculas")));
    // The repeat starts after row 2, passes row 3 and finds MARCA in row 4.
    EXPECT_EQ(Codigo(), 4);
    // Row 4 is the last one. The search does not go round to the top, or it would find row 2
    // again.
    EXPECT_FALSE(form.Buscar(tabla, TFormBuscarTexto::kRepetirBusqueda, QStringLiteral("Matriculas")));
  }
  EXPECT_EQ(Codigo(), 4) << "nothing found leaves the row";
  ASSERT_EQ(mensajes.Mostrados().size(), 1u);
  EXPECT_EQ(mensajes.Mostrados()[0].titulo, QStringLiteral("Buscar en matriculas"));
  EXPECT_EQ(mensajes.Mostrados()[0].texto, QStringLiteral("No se ha encontrado el texto \"camión\""));
  EXPECT_EQ(form.UltimoTexto(), QStringLiteral("camión"));
}

TEST_F(BuscarTextoTest, ExcludedFieldsAreSkipped) {
  std::vector<std::string> preguntados;
  form.SetCampoExcluido([&](const engine::TDataSet& t, const std::string& campo) {
    EXPECT_EQ(&t, &tabla);
    preguntados.push_back(campo);
    return campo == "OBSERVACIONES";
  });
  TModalesSimulados modal(Escribe(QStringLiteral("CAMIÓN")));
  EXPECT_TRUE(form.Buscar(tabla, 0, QStringLiteral("Vehículos")));
  // Row 2 matches only in the excluded memo, so the search carries on to row 4.
  EXPECT_EQ(Codigo(), 4);
  // One question per field for the whole search, though several rows are read, and none about
  // FOTO.
  EXPECT_EQ(preguntados, (std::vector<std::string>{"CODIGO", "MATRICULA", "MARCA", "OBSERVACIONES"}));
}

TEST_F(BuscarTextoTest, CancelOrEmptyTextSearchesNothing) {
  tabla.Last();
  // Last() has just fired AfterScroll, so the count starts again here.
  desplazamientos = 0;
  // First the dialog is cancelled, then it is accepted with an empty text; both must leave the
  // table where it was.
  for (const bool aceptar : {false, true}) {
    TModalesSimulados modal([&](tFormBase&) {
      form.EditTexto()->clear();
      return aceptar ? static_cast<int>(QDialog::Accepted) : static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(form.Buscar(tabla, 0, "Matriculas"));
  }
  EXPECT_EQ(Codigo(), 4);
  EXPECT_EQ(desplazamientos, 0);
}

TEST_F(BuscarTextoTest, RepeatBeforeAnySearchAsks) {
  TModalesSimulados modal(Escribe(QStringLiteral("volvo")));
  // With no earlier text to repeat, the search falls back to asking, as the single caption
  // recorded shows.
  EXPECT_TRUE(form.Buscar(tabla, TFormBuscarTexto::kRepetirBusqueda, "Matriculas"));
  EXPECT_EQ(titulos.size(), 1);
  EXPECT_EQ(Codigo(), 3);
}

}  // namespace
