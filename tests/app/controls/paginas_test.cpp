// The controls and readings pages: the vehicle's controls within the
// criteria with their total and the renewal allowed within the notice
// period; criteria kept in Config.ini; readings in chain order with totals;
// the refusals before an editor opens.
#include <gtest/gtest.h>

#include <functional>

#include "app/controls/pagina_controles.h"
#include "app/controls/pagina_lecturas.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class PaginasTest : public ControlesTest {
 protected:
  // Pages built on this path within one test share their saved state: what the first writes on
  // filtering or sorting is what the second finds when it opens.
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
};

TEST_F(PaginasTest, ControlsOfTheVehicleWithTotalCriteriaAndRenewal) {
  common::TRespuestasSimuladas respuestas;
  // Today is fixed because renewal depends on the days left: the ITV expires on 30 June, 20 days
  // away, and the insurance on 1 January 2026, more than six months away.
  hoy_ = QDate(2025, 6, 10);
  // With 21 % tax the 1000 becomes 1.210,00, and the insurance's 659,67 brings the total to
  // 1.869,67. The control of 5 added below for the other vehicle must stay out of both the total
  // and the count.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 1000, iva21_));
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2025, 1, 1), QDate(2026, 1, 1), 659.67));
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 5));
  TPaginaControles p(ctx(), Ini());
  p.Mostrar(a_);
  ASSERT_EQ(p.Filas().size(), 2u);
  EXPECT_EQ(p.Total(), "Importe Total: 1.869,67 ");
  EXPECT_EQ(p.NumReg(), "2");
  EXPECT_TRUE(p.Info().startsWith(" Controles - 1234-ABC"));
  // Sorting by expiry puts the ITV in row 0 and the insurance in row 1. The renewal checks below
  // go by row position, so they need this click first.
  p.ClicTitulo("CADUCIDAD");
  EXPECT_EQ(p.Filas().front().STipo, "ITV");
  EXPECT_TRUE(p.PuedeRenovar(0));
  EXPECT_FALSE(p.PuedeRenovar(1));
  p.Tipo = seguro_;
  p.Filtrar();
  ASSERT_EQ(p.Filas().size(), 1u);
  EXPECT_EQ(p.HintRejilla(), "Filtro aplicado:\nControl: SEGURO");
  // A new page reads the saved criteria and order.
  TPaginaControles otra(ctx(), Ini());
  otra.Mostrar(a_);
  EXPECT_EQ(otra.Tipo, seguro_);
  EXPECT_EQ(otra.Indice(), "Orden_Caduca");
  otra.QuitarFiltro();
  EXPECT_EQ(otra.Filas().size(), 2u);
  // A vehicle without controls: nothing to edit, "0,00".
  otra.Mostrar(Vehiculo("9999-ZZZ", 1, "X"));
  // The comparison is exact: an empty list's total has no space after the figure, while the total
  // with rows above ends in one.
  EXPECT_EQ(otra.Total(), "Importe Total: 0,00");
  EXPECT_FALSE(otra.PuedeEditar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Datos de Controles está vacía.");
  estado().Derechos.fCrear = false;
  EXPECT_FALSE(otra.PuedeAnadir());
}

TEST_F(PaginasTest, ReadingsInChainOrderWithTotalsAndNoneForATrailer) {
  common::TRespuestasSimuladas respuestas;
  // The later reading is inserted first, so insertion order would give r2, r1. Both the date and
  // the kilometres (r1 ends at 1400, where r2 starts) put r1 first, so the test does not tell
  // which of the two the page sorts by.
  const int r2 = Insertar("Kilometros", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 2, 1)}, {"KM_ANTERIOR", 1400},
                                         {"KM_ACTUAL", 1900}, {"RECORRIDO", 500}});
  const int r1 = Insertar("Kilometros", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 1)}, {"KM_ANTERIOR", 1000},
                                         {"KM_ACTUAL", 1400}, {"RECORRIDO", 400}});
  // The trailer row hangs from r1 through COD_KM. Its 400 km stay out of the vehicle's total,
  // which is 400 + 500 = 900.
  Insertar("KmRemolques", {{"COD_KM", r1}, {"KM_INICIO", 10}, {"KM_FIN", 410}, {"RECORRIDO", 400}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 1)}, {"HORAS_TRABAJO", 7.5}});
  TPaginaLecturas p(ctx());
  p.Mostrar(a_);
  ASSERT_EQ(p.Km().size(), 2u);
  EXPECT_EQ(p.Km()[0].Codigo, r1);
  EXPECT_EQ(p.Km()[1].Codigo, r2);
  EXPECT_EQ(p.TotalRecorrido(), 900);
  EXPECT_EQ(p.Remolques(r1).size(), 1u);
  EXPECT_TRUE(p.Remolques(r2).empty());
  EXPECT_DOUBLE_EQ(p.TotalHoras(), 7.5);
  EXPECT_TRUE(p.PuedeAnadir());
  Cambiar("Matriculas", b_, {{"REMOLQUE", true}});
  p.Mostrar(b_);
  EXPECT_FALSE(p.PuedeAnadir());
}

// The refusals before a reading's editor opens, each with its caption, text
// and kind: an empty list, then a trailer's kilometres; hours have no
// trailer check.
TEST_F(PaginasTest, ReadingRefusalsSayWhyAndHoursAreNotTrailerBound) {
  common::TRespuestasSimuladas respuestas;
  TPaginaLecturas p(ctx());
  p.Mostrar(a_);
  struct TCaso {
    // The call is held back so that comprobar can count the messages before it runs. Its bool
    // argument chooses the list: false for kilometres, true for hours.
    std::function<bool()> accion;
    const char* titulo;
    const char* texto;
    common::TipoMensaje tipo;
  };
  const TCaso vacio[] = {
      {[&] { return p.PuedeEditar(false); }, "Error al editar Actualizar Kilómetros.",
       "La base de datos de Actualizar Kilómetros está vacía.", common::TipoMensaje::Error},
      {[&] { return p.PuedeEliminar(false); }, "Error al eliminar Actualizar Kilómetros.",
       "La base de datos de Actualizar Kilómetros está vacía.", common::TipoMensaje::Error},
      {[&] { return p.PuedeEditar(true); }, "Error al editar Horas de Trabajo.",
       "La base de datos de Horas de Trabajo está vacía.", common::TipoMensaje::Error},
      {[&] { return p.PuedeEliminar(true); }, "Error al eliminar Horas de Trabajo.",
       "La base de datos de Horas de Trabajo está vacía.", common::TipoMensaje::Error}};
  // An ASSERT in a lambda leaves only the lambda, so the loop still tries the remaining cases. It
  // also guards back(), which would otherwise read an older message or an empty list.
  const auto comprobar = [&respuestas](const TCaso& c) {
    const std::size_t antes = respuestas.Mostrados().size();
    EXPECT_FALSE(c.accion()) << c.texto;
    ASSERT_EQ(respuestas.Mostrados().size(), antes + 1) << c.texto;
    EXPECT_EQ(respuestas.Mostrados().back().titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(respuestas.Mostrados().back().texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(respuestas.Mostrados().back().tipo, c.tipo);
  };
  for (const TCaso& c : vacio) comprobar(c);
  // A trailer with readings: its kilometres are refused by name, its hours
  // are not.
  Cambiar("Matriculas", b_, {{"REMOLQUE", true}});
  // With one row of each kind in place, the refusals below cannot come from an empty list.
  Insertar("Kilometros", {{"MATRICULA", b_}, {"FECHA", Dia(2025, 1, 1)}, {"KM_ANTERIOR", 0}, {"KM_ACTUAL", 100}});
  Insertar("HorasTrab", {{"MATRICULA", b_}, {"FECHA", Dia(2025, 1, 1)}, {"HORAS_TRABAJO", 2.0}});
  p.Mostrar(b_);
  // The lambdas hold the page by reference, so they act on the vehicle it shows now, the trailer.
  const TCaso remolque[] = {
      {[&] { return p.PuedeAnadir(false); }, "Atención", "No está permitido Añadir recorridos a remolques",
       common::TipoMensaje::Error},
      {[&] { return p.PuedeEditar(false); }, "Atención", "No está permitido Editar recorridos de remolques",
       common::TipoMensaje::Error},
      {[&] { return p.PuedeEliminar(false); }, "Atención", "No está permitido Eliminar recorridos de remolques",
       common::TipoMensaje::Error}};
  for (const TCaso& c : remolque) comprobar(c);
  // Allowed actions must also be silent, hence the count taken before the three calls.
  const std::size_t antes = respuestas.Mostrados().size();
  EXPECT_TRUE(p.PuedeAnadir(true));
  EXPECT_TRUE(p.PuedeEditar(true));
  EXPECT_TRUE(p.PuedeEliminar(true));
  EXPECT_EQ(respuestas.Mostrados().size(), antes);
}

}  // namespace
}  // namespace controles::testing
