// Control types (rename reaching every copy of the name, delete taking the
// type's controls of every vehicle with their notices, notes and history in
// one transaction) and deletions in the controls history (shared notes go
// with the last row of their vehicle and type).
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/historico_controles.h"
#include "app/controls/tipos_control.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class TiposHistoricoTest : public ControlesTest {
 protected:
  // ITV controls of both vehicles with a notice, a note and history each.
  void Poblar() {
    // Ten days before the expiry of 20 June, so each control added here also gets its row in
    // CaducaControles. Poblar leaves 12 rows by the count of Filas: five for the ITV of each
    // vehicle, plus the insurance control and its notice.
    hoy_ = QDate(2025, 6, 10);
    for (int v : {a_, b_}) {
      // A failed ASSERT here ends Poblar only; the calling test goes on with the tables half
      // filled.
      ASSERT_TRUE(Anadir(v, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
      Nota(v, itv_, QDate(2025, 6, 30));
      Insertar("HistoControles", {{"MATRICULA", v}, {"TIPO_CONTROL", itv_}, {"S_TIPO_CONTROL", "ITV"}});
      NotaHisto(v, itv_, "ITV");
    }
    ASSERT_TRUE(Anadir(a_, seguro_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  }
  int NotaHisto(int vehiculo, int tipo, const std::string& nombre = "ITV") {
    // The note carries the vehicle and the type but no code of a history row, so the notes are
    // shared by every history row of that pair.
    return Insertar("HistoNotasControles", {{"MATRICULA", vehiculo}, {"CONTROL", tipo}, {"S_CONTROL", nombre},
                                            {"NUEVA_FECHA", Dia(2024, 1, 1)}, {"NOTAS", "REVISADO"}});
  }
  int Filas() {
    int n = 0;
    // Controles, the table of the types themselves, is left out of the sum, so the tests check the
    // type's own row separately.
    for (const char* t : {"DatosControles", "CaducaControles", "NotasControles", "HistoControles",
                          "HistoNotasControles"}) {
      n += Contar(t);
    }
    return n;
  }
};

TEST_F(TiposHistoricoTest, AddAndRenameReachEveryCopyOfTheName) {
  common::TRespuestasSimuladas respuestas;
  {
    TEditorTipoControl ed(ctx(), TModoTipo::Anadir);
    ASSERT_TRUE(ed.Mostrar());
    EXPECT_FALSE(ed.PuedeAceptar());
    // The name is typed in lower case and must be stored in capitals, the accented letter
    // included.
    ed.Nombre = "tacógrafo";
    ASSERT_TRUE(ed.Aceptar());
    EXPECT_EQ(Textos("Controles", "CONTROL", "Where Codigo = " + std::to_string(ed.Tipo())),
              std::vector<std::string>{"TACÓGRAFO"});
  }
  Poblar();
  TEditorTipoControl ed(ctx(), TModoTipo::Editar, itv_);
  ASSERT_TRUE(ed.Mostrar());
  // The same name in other case is no change, since names are kept in capitals, so there is
  // nothing to accept yet.
  ed.Nombre = "itv";
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Nombre = "INSPECCION";
  ASSERT_TRUE(ed.Aceptar());
  // Two in each table means one per vehicle; the insurance rows keep their own name. The copy sits
  // in S_Tipo_Control in the controls, notices and history, but in S_Control in both notes tables.
  EXPECT_EQ(Contar("DatosControles", "Where S_Tipo_Control = 'INSPECCION'"), 2);
  EXPECT_EQ(Contar("CaducaControles", "Where S_Tipo_Control = 'INSPECCION'"), 2);
  EXPECT_EQ(Contar("HistoControles", "Where S_Tipo_Control = 'INSPECCION'"), 2);
  EXPECT_EQ(Contar("HistoNotasControles", "Where S_Control = 'INSPECCION'"), 2);
  EXPECT_EQ(Contar("NotasControles", "Where S_Control = 'INSPECCION'"), 2);
}

// Closing a type's editor: Cancel asks only after a change of the name;
// Escape asks unless the edit shows what it is compared with (the name at
// opening when renaming, nothing when adding or deleting).
TEST_F(TiposHistoricoTest, CancelAndEscapeAskOnlyWhatTheirRuleSays) {
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    TModoTipo modo;
    const char* nombre;  // typed; null: as opened
    bool cancelar_pregunta, escape_pregunta;
  };
  // Deleting is the one mode where the two exits differ: the editor opens showing ITV, which is no
  // change for Cancel but is text on screen for Escape. Typing "itv" over ITV counts as unchanged
  // for both.
  const TCaso casos[] = {{TModoTipo::Anadir, nullptr, false, false},   {TModoTipo::Anadir, "taco", true, true},
                         {TModoTipo::Editar, nullptr, false, false},   {TModoTipo::Editar, "itv", false, false},
                         {TModoTipo::Editar, "OTRO", true, true},      {TModoTipo::Eliminar, nullptr, false, true}};
  for (const TCaso& c : casos) {
    TEditorTipoControl ed(ctx(), c.modo, c.modo == TModoTipo::Anadir ? 0 : itv_);
    ASSERT_TRUE(ed.Mostrar());
    if (c.nombre) ed.Nombre = c.nombre;
    // Cancel and then Escape run on the same editor, so neither may alter what the other compares.
    for (const bool escape : {false, true}) {
      const std::size_t antes = respuestas.Mostrados().size();
      // Asked, the answer is the default one: No.
      const bool pregunta = escape ? c.escape_pregunta : c.cancelar_pregunta;
      // The return value tells whether the editor may close: true when nothing was asked, false
      // when the question was answered No.
      EXPECT_EQ(escape ? ed.Escapar() : ed.Cancelar(), !pregunta) << static_cast<int>(c.modo) << escape;
      ASSERT_EQ(respuestas.Mostrados().size(), antes + (pregunta ? 1 : 0)) << static_cast<int>(c.modo) << escape;
      if (pregunta) {
        EXPECT_EQ(respuestas.Mostrados().back().texto, escape
                                                           ? "¿Desea cerrar el diálogo sin guardar los cambios?"
                                                           : "¿Desea cancelar las modificaciones realizadas?");
      }
    }
  }
}

TEST_F(TiposHistoricoTest, DeletingATypeTakesEverythingOfItOrNothing) {
  common::TRespuestasSimuladas respuestas;
  Poblar();
  const int antes = Filas();
  {
    TEditorTipoControl ed(ctx(), TModoTipo::Eliminar, itv_);
    ASSERT_TRUE(ed.Mostrar());
    // The hook receives a table name and throws at HistoControles, so the deletion breaks off
    // before it is complete. Aceptar must then return false instead of letting the exception out.
    ed.TrasPaso = [](std::string_view t) {
      if (t == "HistoControles") throw std::runtime_error("fallo");
    };
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(respuestas.Mostrados().front().texto, "¿Desea ELIMINAR el registro ITV?");
  }
  // All 12 rows must still be there: whatever had been deleted before the failure is rolled back,
  // and so is the type's own row, checked next.
  EXPECT_EQ(Filas(), antes);
  EXPECT_EQ(Contar("Controles", "Where Codigo = " + std::to_string(itv_)), 1);
  // A new editor without the hook repeats the deletion, which also shows that the failed attempt
  // left nothing that blocks a second one.
  TEditorTipoControl ed(ctx(), TModoTipo::Eliminar, itv_);
  ASSERT_TRUE(ed.Mostrar());
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Filas(), 2);  // the insurance control and its notice
  EXPECT_EQ(Control(a_, seguro_) != 0, true);
  EXPECT_EQ(Contar("Controles", "Where Codigo = " + std::to_string(itv_)), 0);
}

TEST_F(TiposHistoricoTest, HistoryNotesGoWithTheLastRowOfTheirVehicleAndType) {
  const int h1 = Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", itv_}, {"RENOVACION", Dia(2023, 1, 1)}});
  const int h2 = Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", itv_}, {"RENOVACION", Dia(2024, 1, 1)}});
  Insertar("HistoControles", {{"MATRICULA", b_}, {"TIPO_CONTROL", itv_}, {"RENOVACION", Dia(2024, 1, 1)}});
  // Both notes belong to the pair of vehicle and type, not to h1 or h2. Deleting h1 keeps them
  // because h2 still needs them; deleting h2 takes both, and only the other vehicle's note is
  // left.
  for (int i = 0; i < 2; ++i) NotaHisto(a_, itv_);
  NotaHisto(b_, itv_);
  EXPECT_TRUE(BorrarHistoControl(ctx(), h1));
  EXPECT_EQ(Contar("HistoNotasControles", "Where Matricula = " + std::to_string(a_)), 2);
  EXPECT_TRUE(BorrarHistoControl(ctx(), h2));
  EXPECT_EQ(Contar("HistoNotasControles", "Where Matricula = " + std::to_string(a_)), 0);
  EXPECT_EQ(Contar("HistoNotasControles"), 1);
  // A code that no longer exists gives false and no exception.
  EXPECT_FALSE(BorrarHistoControl(ctx(), h2));
}

TEST_F(TiposHistoricoTest, VehicleHistoryDeletionByCriteria) {
  Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", itv_}, {"RENOVACION", Dia(2023, 1, 1)}});
  Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", itv_}, {"RENOVACION", Dia(2024, 1, 1)}});
  Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", seguro_}, {"RENOVACION", Dia(2023, 1, 1)}});
  NotaHisto(a_, itv_);
  NotaHisto(a_, seguro_);
  // Type 0 stands for every type and the null date leaves the start open. The two rows of 1
  // January 2023 go, one per type, and the result counts controls, not notes. The ITV keeps its
  // row of 2024 and so its note; the insurance loses its only row and its note with it.
  EXPECT_EQ(BorrarHistoControles(ctx(), a_, 0, QDate(), QDate(2023, 12, 31)), 2);
  EXPECT_EQ(Contar("HistoControles"), 1);
  EXPECT_EQ(Textos("HistoNotasControles", "CONTROL"), std::vector<std::string>{std::to_string(itv_)});
}

}  // namespace
}  // namespace controles::testing
