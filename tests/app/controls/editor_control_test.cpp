// The control editor: money and days left on add, one control per type,
// the expiry notice after add and edit, renewal to history as one unit of
// work, deletion, and the type change carrying its notice and notes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/avisos_controles.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Drives TEditorControl over the fixture's tables through its whole cycle: open with Mostrar,
// change Datos or pick a type, Aceptar, then read back the rows it left. The mode given to the
// constructor chooses between adding, editing, renewing and deleting. Each test sets hoy_ before
// it opens an editor, because the days text and the notice rows in CaducaControles are counted
// from that date. TRespuestasSimuladas takes the place of the message boxes, handing out queued
// answers and recording the texts shown, so it has to exist before an editor can ask or warn.
class EditorControlTest : public ControlesTest {};

TEST_F(EditorControlTest, AddStoresMoneyAndDaysLeftAndRefusesASecondOfTheType) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  TEditorControl ed(ctx(), TModoControl::Anadir, a_);
  ASSERT_TRUE(ed.Mostrar());
  // Nothing is chosen yet, so the form must not be acceptable; line by line the fields below bring
  // it to the point where it is.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.ElegirTipo(itv_);
  ed.ElegirEmpresa(taller_);
  ed.Datos.importe = 100;
  ed.Datos.emisiones = 20;
  ed.Datos.descuento = 10;
  ed.ElegirImpuesto(iva21_);
  ed.Datos.tasa_trafico = 5;
  ed.Datos.consorcio = 2.5;
  ed.Datos.renovacion = QDate(2025, 3, 1);
  ed.Datos.caducidad = QDate(2026, 3, 1);
  ASSERT_TRUE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.Aceptar());
  const int c = Control(a_, itv_);
  // The base is 100 + 20 - 10 = 110 and the tax 21 % of it, 23.10. The 5 and the 2.5 join only
  // after the tax: 110 + 23.10 + 5 + 2.5 = 140.60, where taxing them too would give 142.175.
  EXPECT_NEAR(Num("DatosControles", c, "BASE_IMPONIBLE"), 110, 1e-9);
  EXPECT_NEAR(Num("DatosControles", c, "IMPUESTOS"), 23.10, 1e-9);
  EXPECT_NEAR(Num("DatosControles", c, "TOTAL"), 140.60, 1e-9);
  EXPECT_NEAR(Num("DatosControles", c, "I_TIPO_IMPUESTO"), 21, 1e-9);
  // From 10 June 2025 to 1 March 2026 there are 264 days; being that far from expiry is also why
  // no notice row is expected below.
  EXPECT_EQ(Textos("DatosControles", "DIAS_FALTAN"), std::vector<std::string>{"Faltan 264 días"});
  EXPECT_EQ(Textos("DatosControles", "S_EMPRE_MATRI"), std::vector<std::string>{"TRANSPORTES SUR"});
  EXPECT_EQ(Contar("CaducaControles"), 0);

  // A vehicle holds one control per type, so a second ITV is refused whatever its dates. Exactly
  // one recorded message also proves that the first, valid add was silent.
  EXPECT_FALSE(Anadir(a_, itv_, QDate(2025, 3, 1), QDate(2026, 3, 1), 50));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Control seleccionado existe para este Vehículo");
  EXPECT_EQ(Contar("DatosControles"), 1);
}

TEST_F(EditorControlTest, NoticeFollowsTheMarginOnAddAndEdit) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 3, 1);
  // The two expiries sit on either side of the margin: 31 March is 30 days away and gets a notice,
  // 1 April is 31 days away and gets none.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 3, 31), QDate(2025, 3, 31)));
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2024, 4, 1), QDate(2025, 4, 1)));
  EXPECT_EQ(Avisos(a_, itv_), std::vector<std::string>{"Faltan 30 días"});
  EXPECT_TRUE(Avisos(a_, seguro_).empty());

  {
    TEditorControl ed(ctx(), TModoControl::Editar, a_, itv_);
    ASSERT_TRUE(ed.Mostrar());
    // An edit that has changed nothing yet cannot be accepted; moving the expiry is what makes it
    // acceptable.
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos.caducidad = QDate(2025, 2, 28);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Textos("DatosControles", "CADUCADO", "Where Tipo_Control = " + std::to_string(itv_)),
            std::vector<std::string>{"True"});
  // The existing notice is rewritten, not joined by a second one: the list holds a single text, in
  // the singular for one day.
  EXPECT_EQ(Avisos(a_, itv_), std::vector<std::string>{"Hace 1 día"});

  // Clearing the expiry of the control without a notice: expired, renewable,
  // still no notice row.
  {
    TEditorControl ed(ctx(), TModoControl::Editar, a_, seguro_);
    ASSERT_TRUE(ed.Mostrar());
    ed.Datos.caducidad = QDate();
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Textos("DatosControles", "CADUCADO", "Where Tipo_Control = " + std::to_string(seguro_)),
            std::vector<std::string>{"True"});
  // A null date counts as within the term for renewal, which is what lets a control without an
  // expiry be renewed.
  EXPECT_TRUE(DentroPlazo(ctx(), QDate()));
  EXPECT_TRUE(Avisos(a_, seguro_).empty());
}

TEST_F(EditorControlTest, EditOutOfTheMarginRemovesNoticeNotesAndFlag) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 3, 1);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 3, 20), QDate(2025, 3, 20)));
  Nota(a_, itv_, QDate(2025, 3, 25));
  // The flag is filled in beforehand so that finding it empty at the end shows that the edit
  // cleared it.
  Cambiar("DatosControles", Control(a_, itv_), {{"HAY_NOTAS", "SI"}});
  TEditorControl ed(ctx(), TModoControl::Editar, a_, itv_);
  ASSERT_TRUE(ed.Mostrar());
  // The expiry goes from 19 days ahead, inside the margin, to 184 days ahead, outside it. Leaving
  // the margin ends the notice, and the notes go with it.
  ed.Datos.caducidad = QDate(2025, 9, 1);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(Avisos(a_, itv_).empty());
  EXPECT_EQ(Contar("NotasControles"), 0);
  EXPECT_EQ(Textos("DatosControles", "HAY_NOTAS"), std::vector<std::string>{""});
}

TEST_F(EditorControlTest, TypeChangeCarriesNoticeAndNotesAndRefusesATakenType) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 3, 1);
  // An expired control: its notice and notes stay, under the new type.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 2, 20), QDate(2025, 2, 20)));
  Nota(a_, itv_, QDate(2025, 2, 20));
  const int vieja = Insertar("Controles", {{"CONTROL", "TACOGRAFO"}});
  // The vehicle now owns a second control, of the type the first one will try to take. Its expiry
  // is over a year away, so it adds no notice and the count of one further down belongs to the
  // expired control alone.
  ASSERT_TRUE(Anadir(a_, vieja, QDate(2024, 3, 10), QDate(2026, 3, 10)));
  {
    TEditorControl ed(ctx(), TModoControl::Editar, a_, itv_);
    ASSERT_TRUE(ed.Mostrar());
    ed.ElegirTipo(vieja);
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(respuestas.Mostrados().back().texto, "El Control seleccionado existe para este Vehículo");
  }
  TEditorControl ed(ctx(), TModoControl::Editar, a_, itv_);
  ASSERT_TRUE(ed.Mostrar());
  ed.ElegirTipo(seguro_);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Control(a_, itv_), 0);
  EXPECT_NE(Control(a_, seguro_), 0);
  EXPECT_EQ(Avisos(a_, seguro_, "S_TIPO_CONTROL"), std::vector<std::string>{"SEGURO"});
  // One row in all means the notice was moved to the new type; a copy left under the old type
  // would make two.
  EXPECT_EQ(Contar("CaducaControles"), 1);
  EXPECT_TRUE(Avisos(a_, itv_).empty());
  // The note carries the type's name as well as its code, and both have to follow the change.
  EXPECT_EQ(Textos("NotasControles", "S_CONTROL", "Where Control = " + std::to_string(seguro_)),
            std::vector<std::string>{"SEGURO"});
}

TEST_F(EditorControlTest, RenewalSendsThePeriodNotesAndVehicleToHistory) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 120, iva21_));
  const int c = Control(a_, itv_);
  EXPECT_NEAR(Num("DatosControles", c, "TOTAL"), 145.20, 1e-9);
  Nota(a_, itv_, QDate(2025, 6, 30));
  Cambiar("DatosControles", c, {{"HAY_NOTAS", "SI"}});
  ASSERT_EQ(Avisos(a_, itv_).size(), 1u);

  // Runs one renewal, with a hook that the editor calls with the name of each step it has passed.
  // The checks inside are EXPECT because ASSERT returns without a value and would not compile in a
  // lambda that returns a bool. Opening in renewal mode starts the new period at the old expiry,
  // with no expiry and no amount but the same tax type.
  auto renovar = [&](const std::function<void(std::string_view)>& paso) {
    TEditorControl ed(ctx(), TModoControl::Renovar, a_, itv_);
    EXPECT_TRUE(ed.Mostrar());
    EXPECT_EQ(ed.Datos.renovacion, QDate(2025, 6, 30));
    EXPECT_FALSE(ed.Datos.caducidad.isValid());
    EXPECT_EQ(ed.Datos.importe, 0);
    EXPECT_EQ(ed.Datos.tipo_impuesto, iva21_);
    ed.Datos.caducidad = QDate(2026, 6, 30);
    ed.Datos.importe = 150;
    ed.TrasPaso = paso;
    return ed.Aceptar();
  };
  // A failure after the history copy leaves everything as it was.
  EXPECT_FALSE(renovar([](std::string_view p) {
    if (p == "historico") throw std::runtime_error("fallo");
  }));
  EXPECT_EQ(Contar("HistoControles"), 0);
  EXPECT_EQ(Contar("HistoNotasControles"), 0);
  EXPECT_EQ(Contar("HistoMatriculas"), 0);
  EXPECT_EQ(Contar("NotasControles"), 1);
  EXPECT_EQ(Avisos(a_, itv_).size(), 1u);
  EXPECT_NEAR(Num("DatosControles", c, "TOTAL"), 145.20, 1e-9);

  // An empty hook is valid. The same renewal now succeeds, which also shows that the failed
  // attempt left nothing behind to block it.
  ASSERT_TRUE(renovar({}));
  ASSERT_EQ(Contar("HistoControles"), 1);
  const auto histo = Textos("HistoControles", "CODIGO");
  const int h = std::stoi(histo.front());
  EXPECT_EQ(Valor("HistoControles", h, "CADUCIDAD"), Dia(2025, 6, 30));
  EXPECT_EQ(Valor("HistoControles", h, "RENOVACION"), Dia(2024, 6, 30));
  EXPECT_NEAR(Num("HistoControles", h, "TOTAL"), 145.20, 1e-9);
  EXPECT_TRUE(EsNulo("HistoControles", h, "ANIO"));
  EXPECT_EQ(Contar("HistoNotasControles"), 1);
  EXPECT_EQ(Contar("HistoMatriculas", "Where Cod_Matri = " + std::to_string(a_)), 1);
  EXPECT_EQ(Contar("NotasControles"), 0);
  EXPECT_EQ(Contar("CaducaControles"), 0);
  // The live row keeps its code: renewal archives a copy of the old period and updates the row in
  // place. The old total, 120 plus 21 %, stays in history as 145.20, and the new one is 150 plus
  // 21 %, 181.50.
  EXPECT_EQ(Control(a_, itv_), c);
  EXPECT_NEAR(Num("DatosControles", c, "TOTAL"), 181.50, 1e-9);
  EXPECT_EQ(Textos("DatosControles", "HAY_NOTAS"), std::vector<std::string>{""});
}

TEST_F(EditorControlTest, RenewalExpiringTodayKeepsANoticeAndWritesNoHistory) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 120, iva21_));
  TEditorControl ed(ctx(), TModoControl::Renovar, a_, itv_);
  ASSERT_TRUE(ed.Mostrar());
  // The new period ends on the very day of the renewal, so it is due at once: the notice stays
  // with the text for zero days, and the old period is not archived.
  ed.Datos.caducidad = hoy_;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(ed.Renovado());
  EXPECT_EQ(Avisos(a_, itv_), std::vector<std::string>{"Hoy"});
  EXPECT_EQ(Contar("HistoControles"), 0);
}

TEST_F(EditorControlTest, DeleteAsksAndRemovesControlNoticeAndNotesButKeepsHistory) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  // The same type on another vehicle, also inside the margin. Its notice must survive, so a
  // deletion that matched the type alone would fail here.
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  Nota(a_, itv_, QDate(2025, 6, 20));
  Insertar("HistoControles", {{"MATRICULA", a_}, {"TIPO_CONTROL", itv_}});
  {
    // Answers are queued as button positions and used up when the question appears, so they must
    // be in the queue before Aceptar. Position 1 declines and leaves the control; position 0, used
    // further down, confirms.
    respuestas.EnCola({1});
    TEditorControl ed(ctx(), TModoControl::Eliminar, a_, itv_);
    ASSERT_TRUE(ed.Mostrar());
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro actual?");
    EXPECT_NE(Control(a_, itv_), 0);
  }
  TEditorControl ed(ctx(), TModoControl::Eliminar, a_, itv_);
  ASSERT_TRUE(ed.Mostrar());
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Control(a_, itv_), 0);
  EXPECT_TRUE(Avisos(a_, itv_).empty());
  EXPECT_EQ(Avisos(b_, itv_).size(), 1u);
  EXPECT_EQ(Contar("NotasControles"), 0);
  EXPECT_EQ(Contar("HistoControles"), 1);
}

}  // namespace
}  // namespace controles::testing
