// The notes of the machines' controls: a note moves its control's expiry
// and recomputes that control's notice only; a note needs a text; a save is
// one unit of work; deleting the last note of a control clears its flag.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/notas_controles.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

using NotasControlesEquiTest = ControlesEquiTest;

// Drives the note editor on the machines' side and checks what each save or deletion leaves in the
// notes, the controls and the notices. Each test adds its controls first, opens an editor with
// Mostrar, fills in the date and text, then calls Aceptar. The code read from Nota after a
// successful save is what the later queries and deletions use. The expected day counts fit a
// current day of 10 June 2025, from which 1 July is 21 days away.
TEST_F(NotasControlesEquiTest, ANoteMovesTheControlAndWritesItsOwnNotice) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirSeguro(e1_));
  ASSERT_TRUE(AnadirOca(e2_));
  const int seguro = ControlEqui(e1_, seguro_);
  ASSERT_TRUE(AvisosEqui(e1_, seguro_).empty());

  TEditorNota nota(LadoEquipos(), ctx(), TModoNota::Anadir, e1_, seguro_);
  ASSERT_TRUE(nota.Mostrar());
  EXPECT_EQ(nota.Titulo(), "Añadir Notas Controles de Equipos");
  nota.NuevaFecha = QDate(2025, 7, 1);
  EXPECT_FALSE(nota.PuedeAceptar());
  // Blanks count as no text. Aceptar refuses on its own too, so a caller that skips PuedeAceptar
  // still cannot save such a note.
  nota.Notas = "   ";
  EXPECT_FALSE(nota.PuedeAceptar());
  EXPECT_FALSE(nota.Aceptar());
  EXPECT_EQ(Contar("NotasControlesEqui"), 0);

  // A failure after the note is posted leaves nothing behind.
  nota.Notas = "PRÓRROGA DE LA ASEGURADORA";
  nota.TrasPaso = [](std::string_view) { throw std::runtime_error("corte de red"); };
  EXPECT_FALSE(nota.Aceptar());
  EXPECT_EQ(Contar("NotasControlesEqui"), 0);
  EXPECT_EQ(Valor("DatosControlesEqui", seguro, "CADUCIDAD"), Dia(2025, 8, 20));

  // Left in place, the hook would throw again on the retry. The same editor is reused, so a failed
  // save has to keep the date and text already entered.
  nota.TrasPaso = nullptr;
  ASSERT_TRUE(nota.Aceptar());
  ASSERT_GT(nota.Nota(), 0);
  EXPECT_EQ(Textos("NotasControlesEqui", "MATRI_EQUI", "Where Codigo = " + std::to_string(nota.Nota())),
            std::vector<std::string>{"E-0001"});
  // The note stores the expiry it replaced, 20 August, while the control takes the new one.
  EXPECT_EQ(Valor("NotasControlesEqui", nota.Nota(), "FECHA_CADUCA"), Dia(2025, 8, 20));
  EXPECT_EQ(Valor("DatosControlesEqui", seguro, "CADUCIDAD"), Dia(2025, 7, 1));
  // CADUCADO is True with 21 days still to go: it marks a control inside the notice margin, not
  // one past its date.
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO", DondeEqui(e1_, seguro_)), std::vector<std::string>{"True"});
  EXPECT_EQ(Textos("DatosControlesEqui", "DIAS_FALTAN", DondeEqui(e1_, seguro_)),
            std::vector<std::string>{"Faltan 21 días"});
  EXPECT_EQ(Textos("DatosControlesEqui", "HAY_NOTAS", DondeEqui(e1_, seguro_)), std::vector<std::string>{"SI"});
  EXPECT_EQ(AvisosEqui(e1_, seguro_), std::vector<std::string>{"Faltan 21 días"});
  EXPECT_EQ(AvisosEqui(e1_, seguro_, "HAY_NOTAS"), std::vector<std::string>{"SI"});
  EXPECT_EQ(AvisosEqui(e2_, oca_), std::vector<std::string>{"Faltan 25 días"});
  EXPECT_EQ(Contar("NotasControles"), 0);
}

TEST_F(NotasControlesEquiTest, ANoteBeyondTheMarginTakesTheNoticeAwayAndDeletingTheLastClearsTheFlag) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  int notas[2] = {};
  for (int i = 0; i < 2; ++i) {
    TEditorNota nota(LadoEquipos(), ctx(), TModoNota::Anadir, e1_, oca_);
    nota.Mostrar();
    nota.NuevaFecha = QDate(2025, 12, 1);
    nota.Notas = "ESPERAR AL TALLER";
    ASSERT_TRUE(nota.Aceptar());
    notas[i] = nota.Nota();
  }
  EXPECT_NE(notas[0], notas[1]);
  // 1 December is 174 days after 10 June, outside the margin, so the notice table ends up empty.
  EXPECT_EQ(Contar("CaducaControlesEqui"), 0);
  EXPECT_EQ(Textos("DatosControlesEqui", "CADUCADO"), std::vector<std::string>{"False"});

  for (int i = 0; i < 2; ++i) {
    respuestas.EnCola({0});
    TEditorNota borrar(LadoEquipos(), ctx(), TModoNota::Eliminar, e1_, oca_, notas[i]);
    ASSERT_TRUE(borrar.Mostrar());
    ASSERT_TRUE(borrar.Aceptar());
    // After the first pass one note remains and the flag stays SI; the second pass removes the
    // last one and empties it.
    EXPECT_EQ(Textos("DatosControlesEqui", "HAY_NOTAS"), std::vector<std::string>{i == 0 ? "SI" : ""});
  }
  // The control keeps the date its notes gave it.
  EXPECT_EQ(Valor("DatosControlesEqui", ControlEqui(e1_, oca_), "CADUCIDAD"), Dia(2025, 12, 1));
}

}  // namespace
}  // namespace controles::testing
