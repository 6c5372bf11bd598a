// The tyre history page: archived vehicles and their jobs within the page's
// criteria, the current job's lines and amounts, the settings it keeps,
// and its deletions (one job, the vehicle's within the criteria, all within
// a filter chosen then) with their refusals.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/tyres/historico_ruedas.h"
#include "app/tyres/historico_ruedas_pagina.h"
#include "platform/ini_file.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

class PaginaHistoRuedasTest : public RuedasTest {
 protected:
  // Moves every job of `vehiculo` to history.
  void Archivar(int vehiculo) {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    TCriteriosHisto c;
    c.Seleccion = 0;
    PasarRuedasHistorico(ctx(), vehiculo, c);
  }
  app::lists::TPageState estado_pagina_{"FormHistoRuedas"};
};

TEST_F(PaginaHistoRuedasTest, ListsArchivedJobsWithinTheCriteriaAndKeepsThem) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "Juego nuevo", true);
  Trabajo(v_, QDate(2025, 3, 10), 55000, {}, "");
  const int w = Vehiculo("5678-XYZ", 1000);
  Trabajo(w, QDate(2025, 1, 1), 900, {}, "");
  Archivar(v_);
  Archivar(w);
  ASSERT_EQ(Contar("HistoRuedas"), 3);
  ctx().estado->PantallaActual = 18;
  {
    TPaginaHistoRuedas pagina(ctx(), estado_pagina_, estado().RutaConfigIni());
    pagina.Mostrar();
    EXPECT_EQ(ctx().estado->PantallaActual, kPaginaHistoRuedas);
    ASSERT_EQ(pagina.Vehiculos().size(), 2u);
    EXPECT_EQ(pagina.Vehiculos().front().Matricula, "1234-BCD");
    ASSERT_EQ(pagina.Registros().size(), 2u);
    EXPECT_EQ(estado_pagina_.Texto("LblTotal"), "Total Ruedas: 65,34");
    // The first job (by date) is current: its use, positions and line.
    const TRegistroHistoRueda* r = pagina.RegistroActual();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CodRueda, a);
    EXPECT_EQ(r->KmRueda, 40000);  // no replacement: KILOMETROS - 0
    EXPECT_TRUE(r->Montadas[0] && r->Montadas[1]);
    ASSERT_EQ(pagina.Lineas().ManoObra.size(), 1u);
    EXPECT_EQ(pagina.Lineas().ManoObra.front()[2], "2,00");
    EXPECT_EQ(pagina.Lineas().ManoObra.front()[10], "65,34");
    EXPECT_EQ(estado_pagina_.Texto("LblTotalMob"), "65,34");
    EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEliminarFiltro"));

    TFiltroRuedas f;
    f.Hasta = QDate(2024, 12, 31);
    pagina.AplicarFiltro(f);
    EXPECT_EQ(pagina.Registros().size(), 1u);
    EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEliminarFiltro"));
    pagina.ElegirVehiculo(w);
    EXPECT_TRUE(pagina.Registros().empty());
    EXPECT_EQ(estado_pagina_.Texto("LblTotal"), "Total Ruedas: 0,00");
  }
  EXPECT_EQ(ctx().estado->PantallaActual, 18);
  // The criteria were kept: a new page opens with them.
  {
    const platform::TIniFile ini(estado().RutaConfigIni());
    EXPECT_EQ(ini.ReadString("HistoRuedas", "FechaAl", ""), "31/12/2024");
  }
  TPaginaHistoRuedas otra(ctx(), estado_pagina_, estado().RutaConfigIni());
  otra.Mostrar();
  EXPECT_EQ(otra.Registros().size(), 1u);
  otra.QuitarFiltro();
  EXPECT_EQ(otra.Registros().size(), 2u);
  const platform::TIniFile ini(estado().RutaConfigIni());
  EXPECT_EQ(ini.ReadString("HistoRuedas", "Empresa", "x"), "0");
  EXPECT_EQ(ini.ReadString("HistoRuedas", "FechaAl", "x"), "");
}

TEST_F(PaginaHistoRuedasTest, DeletionsTakeTheJobsLinesAndRespectTheCriteria) {
  common::TRespuestasSimuladas respuestas;
  const int taller = Insertar("Talleres", {{"TALLER", "NEUMATICOS PEREZ"}});
  Trabajo(v_, QDate(2024, 5, 10), 40000, {}, "", true);
  const int b = Trabajo(v_, QDate(2025, 3, 10), 55000, {}, "", true);
  Cambiar("Ruedas", b, {{"TALLER", taller}});
  const int w = Vehiculo("5678-XYZ", 1000);
  Trabajo(w, QDate(2025, 1, 1), 900, {}, "", true);
  Archivar(v_);
  Archivar(w);
  ASSERT_EQ(Contar("HistoHorRepRuedas"), 3);
  TPaginaHistoRuedas pagina(ctx(), estado_pagina_, estado().RutaConfigIni());
  pagina.Mostrar();

  // The vehicle's jobs of the workshop only, with their lines.
  TFiltroRuedas f;
  f.Taller = taller;
  pagina.AplicarFiltro(f);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.EliminarVehiculo(), 1);
  EXPECT_EQ(Contar("HistoRuedas"), 2);
  EXPECT_EQ(Contar("HistoHorRepRuedas", Donde("Cod_Neu", b)), 0);

  // One job: No keeps it; Sí deletes it with its line.
  pagina.QuitarFiltro();
  ASSERT_EQ(pagina.Registros().size(), 1u);
  respuestas.EnCola({1});
  EXPECT_EQ(pagina.EliminarUno(), 0);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.EliminarUno(), 1);
  EXPECT_EQ(Contar("HistoRuedas"), 1);
  EXPECT_EQ(Contar("HistoHorRepRuedas"), 1);
  // Now empty for this vehicle.
  EXPECT_EQ(pagina.EliminarUno(), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Neumáticos está vacía.");

  // All: a cancelled filter deletes nothing; an accepted one every vehicle's.
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.EliminarTodos([](TFiltroRuedas&) { return false; }), 0);
  EXPECT_EQ(Contar("HistoRuedas"), 1);
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.EliminarTodos([](TFiltroRuedas& c) {
    c = {};
    return true;
  }),
            1);
  EXPECT_EQ(Contar("HistoRuedas"), 0);
  EXPECT_EQ(Contar("HistoHorRepRuedas"), 0);
  EXPECT_EQ(pagina.EliminarTodos([](TFiltroRuedas&) { return true; }), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Ruedas está vacía.");
}

// A deletion that fails part-way keeps what it did: the jobs deleted
// before the failure are counted, the others stay whole, and the failure
// is shown.
TEST_F(PaginaHistoRuedasTest, ADeletionThatFailsPartWayCountsTheJobsItDeleted) {
  common::TRespuestasSimuladas respuestas;
  Trabajo(v_, QDate(2024, 5, 10), 40000, {}, "", true);
  Trabajo(v_, QDate(2025, 3, 10), 55000, {}, "", true);
  const int w = Vehiculo("5678-XYZ", 1000);
  Trabajo(w, QDate(2025, 1, 1), 900, {}, "", true);
  Archivar(v_);
  Archivar(w);
  ASSERT_EQ(Contar("HistoRuedas"), 3);
  TPaginaHistoRuedas pagina(ctx(), estado_pagina_, estado().RutaConfigIni());
  pagina.Mostrar();
  int vistos = 0;
  pagina.TrasBorrar = [&](int) {
    if (++vistos == 1) throw std::runtime_error("disco lleno");
  };
  const struct {
    const char* caso;
    std::function<int()> eliminar;
  } casos[] = {
      {"the vehicle's jobs", [&] { return pagina.EliminarVehiculo(); }},
      {"every vehicle's jobs", [&] { return pagina.EliminarTodos([](TFiltroRuedas& c) { c = {}; return true; }); }},
  };
  int quedan = 3;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    vistos = 0;
    const std::size_t mostrados = respuestas.Mostrados().size();
    respuestas.EnCola({0});
    EXPECT_EQ(c.eliminar(), 1);
    EXPECT_EQ(Contar("HistoRuedas"), --quedan);
    ASSERT_EQ(respuestas.Mostrados().size(), mostrados + 2);  // the question, then the failure
    EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith(QStringLiteral("Error al ELIMINAR registro.")))
        << respuestas.Mostrados().back().texto.toStdString();
  }
  // The lines of the jobs left are whole.
  EXPECT_EQ(Contar("HistoHorRepRuedas"), quedan);
}

}  // namespace
}  // namespace ruedas::testing
