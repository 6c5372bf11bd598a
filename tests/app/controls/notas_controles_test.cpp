// Control notes: a saved note moves its control's expiry date and notes
// flag, removes only its own control's notice when the new date lies beyond
// the margin, and is one unit of work; deleting clears the flag.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/notas_controles.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Checks the note editor on the vehicles' side, which is the one it serves when no side is passed.
// SetUp gives each of two vehicles a control close enough to expiry to have a notice, so a test
// can tell a change to the noted control from a change to its neighbour. Guardar runs the whole
// adding sequence and hands back the new note's code, which the editing and deleting editors then
// take.
class NotasControlesTest : public ControlesTest {
 protected:
  void SetUp() override {
    ControlesTest::SetUp();
    // The day is fixed before the controls are added because their notices depend on it: 20 and 25
    // June are 10 and 15 days away, which gives the two notices asserted below.
    hoy_ = QDate(2025, 6, 10);
    common::TRespuestasSimuladas r;
    ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
    ASSERT_TRUE(Anadir(b_, seguro_, QDate(2024, 6, 25), QDate(2025, 6, 25)));
    ASSERT_EQ(Contar("CaducaControles"), 2);
  }
  // Returns the new note's code, or 0 when the save fails. The checks here are EXPECT because a
  // fatal ASSERT can only be used in a function returning void.
  int Guardar(const QDate& nueva, const std::function<void(std::string_view)>& paso = {}) {
    TEditorNota ed(ctx(), TModoNota::Anadir, a_, itv_);
    EXPECT_TRUE(ed.Mostrar());
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.NuevaFecha = nueva;
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Notas = "PEDIR CITA";
    EXPECT_TRUE(ed.PuedeAceptar());
    ed.TrasPaso = paso;
    return ed.Aceptar() ? ed.Nota() : 0;
  }
};

TEST_F(NotasControlesTest, FarDateMovesTheControlAndRemovesOnlyItsNotice) {
  common::TRespuestasSimuladas respuestas;
  const int n = Guardar(QDate(2025, 9, 1));
  ASSERT_NE(n, 0);
  const int c = Control(a_, itv_);
  EXPECT_EQ(Valor("DatosControles", c, "CADUCIDAD"), Dia(2025, 9, 1));
  // From 10 June to 1 September there are 20 + 31 + 31 + 1 = 83 days.
  EXPECT_EQ(Textos("DatosControles", "DIAS_FALTAN", "Where Codigo = " + std::to_string(c)),
            std::vector<std::string>{"Faltan 83 días"});
  EXPECT_EQ(Textos("DatosControles", "HAY_NOTAS", "Where Codigo = " + std::to_string(c)),
            std::vector<std::string>{"SI"});
  EXPECT_TRUE(Avisos(a_, itv_).empty());
  EXPECT_EQ(Avisos(b_, seguro_).size(), 1u);
  EXPECT_EQ(Valor("NotasControles", n, "FECHA_CADUCA"), Dia(2025, 6, 20));
  EXPECT_EQ(Textos("NotasControles", "S_MATRICULA"), std::vector<std::string>{"1234-ABC"});
}

TEST_F(NotasControlesTest, NearDateKeepsTheNoticeWithTheNewDate) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_NE(Guardar(QDate(2025, 7, 1)), 0);
  EXPECT_EQ(Avisos(a_, itv_), std::vector<std::string>{"Faltan 21 días"});
  EXPECT_EQ(Avisos(a_, itv_, "HAY_NOTAS"), std::vector<std::string>{"SI"});
  EXPECT_EQ(Avisos(a_, itv_, "CADUCIDAD"), std::vector<std::string>{"2025-07-01"});
}

TEST_F(NotasControlesTest, FailureAfterTheNoteLeavesNothing) {
  common::TRespuestasSimuladas respuestas;
  // The exception never reaches the test: Aceptar turns it into a message and a false result,
  // which Guardar reports as 0.
  EXPECT_EQ(Guardar(QDate(2025, 9, 1), [](std::string_view) { throw std::runtime_error("fallo"); }), 0);
  EXPECT_EQ(Contar("NotasControles"), 0);
  EXPECT_EQ(Valor("DatosControles", Control(a_, itv_), "CADUCIDAD"), Dia(2025, 6, 20));
  EXPECT_EQ(Avisos(a_, itv_).size(), 1u);
  ASSERT_FALSE(respuestas.Mostrados().empty());
}

TEST_F(NotasControlesTest, EditAndDeleteOfANote) {
  common::TRespuestasSimuladas respuestas;
  const int n = Guardar(QDate(2025, 7, 1));
  {
    TEditorNota ed(ctx(), TModoNota::Editar, a_, itv_, n);
    ASSERT_TRUE(ed.Mostrar());
    EXPECT_EQ(ed.NuevaFecha, QDate(2025, 7, 1));
    // Only the date changes; the text Mostrar loaded with the note is enough for Aceptar. The save
    // moves the control again and must not add a second note.
    ed.NuevaFecha = QDate(2025, 7, 5);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Valor("DatosControles", Control(a_, itv_), "CADUCIDAD"), Dia(2025, 7, 5));
  EXPECT_EQ(Contar("NotasControles"), 1);
  TEditorNota ed(ctx(), TModoNota::Eliminar, a_, itv_, n);
  ASSERT_TRUE(ed.Mostrar());
  // Queued answers are button positions: 0 is Sí, here accepting the deletion that Aceptar asks
  // about.
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("NotasControles"), 0);
  EXPECT_EQ(Textos("DatosControles", "HAY_NOTAS", "Where Matricula = " + std::to_string(a_)),
            std::vector<std::string>{""});
  // The control keeps the date its note gave it.
  EXPECT_EQ(Valor("DatosControles", Control(a_, itv_), "CADUCIDAD"), Dia(2025, 7, 5));
  EXPECT_EQ(Avisos(b_, seguro_).size(), 1u);
}

}  // namespace
}  // namespace controles::testing
