// The breakdowns page: the filter a new workstation starts with, the
// state, group and date criteria, saved settings, the order, the current
// breakdown's groups and amounts, the actions and the refusals before the
// editor opens.
#include <gtest/gtest.h>

#include <QFile>

#include "app/breakdowns/pagina_averias.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

// Drives the breakdowns page without a window and reads the result from its rows and from the page
// state, where it leaves label texts and enabled actions. Breakdowns are inserted straight into
// the table, so a page that is already showing needs a refresh to see them. Filter and order are
// saved in Config.ini, which is why some tests build a second page on the same path and expect it
// to continue where the first stopped. Messages are caught by the simulated answers, which must
// exist before a refusal is provoked.
class PaginaAveriasTest : public AveriasTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Keeps the order of the page's rows, so comparing the result checks sorting as well as
  // filtering.
  std::vector<int> Codigos(const TPaginaAverias& p) const {
    std::vector<int> r;
    for (const TFilaAveria& f : p.Filas()) r.push_back(f.Codigo);
    return r;
  }
  // Writes a row with a fixed TOTAL_REP of 10, which makes the page's total easy to predict: two
  // breakdowns give 20,00. Further columns are added through extra.
  int Averia(const QDate& entrada, int estado, TFila extra = {}) {
    TFila fila = {{"MATRICULA", v_}, {"FECHAINICIO", calc::DiaMotor(entrada)}, {"ESTADO_AVER", estado},
                  {"TOTAL_REP", 10.0}};
    fila.insert(fila.end(), extra.begin(), extra.end());
    return Insertar("Averias", fila);
  }
  app::lists::TPageState estado_pagina_;
};

// With nothing saved yet the page starts with state 0, so the closed breakdown is hidden and the
// total is 10 until the filter is removed.
TEST_F(PaginaAveriasTest, ANewWorkstationShowsTheBreakdownsInTheWorkshop) {
  common::TRespuestasSimuladas respuestas;
  const int abierta = Averia(QDate(2026, 3, 1), 0);
  const int cerrada = Averia(QDate(2026, 2, 1), 1, {{"FECHAFIN", Dia(2026, 2, 3)}});
  TPaginaAverias p(ctx(), estado_pagina_, Ini());
  p.Mostrar(v_);
  EXPECT_EQ(estado().PantallaActual, kPaginaAverias);
  EXPECT_EQ(p.Filtro().Estado, 0);
  EXPECT_EQ(Codigos(p), std::vector<int>{abierta});
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroAverVehi"));
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEditar"));
  EXPECT_EQ(estado_pagina_.Texto("PnlNumReg"), "1");
  EXPECT_TRUE(estado_pagina_.Texto("LblImporteTotal").startsWith("Total Averías: 10"));

  p.QuitarFiltro();
  EXPECT_EQ(Codigos(p), (std::vector<int>{abierta, cerrada}));
  // The total label ends with two blanks.
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QString::fromUtf8("Total Averías: 20,00  "));
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroAverVehi"));
  // The default passed here is 0, so reading -1 proves that removing the filter wrote the key.
  // Without it a new page would fall back to showing open breakdowns only.
  EXPECT_EQ(platform::TIniFile(Ini()).ReadInteger("AveriasVehi", "EstadoAveria", 0), -1);
  // The next showing keeps the removed filter.
  TPaginaAverias otra(ctx(), estado_pagina_, Ini());
  otra.Mostrar(v_);
  EXPECT_EQ(otra.Filas().size(), 2u);
}

TEST_F(PaginaAveriasTest, CriteriaOrderAndCurrentBreakdown) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();  // 01/03, MOTOR, open, 749,98
  const int febrero = Averia(QDate(2026, 2, 1), 1, {{"GRUPO_AVERIAS", frenos_}, {"KILOMETROS", 200000}});
  const int enero = Averia(QDate(2026, 1, 1), 1, {{"TALLER", taller_}});
  // Another vehicle's group row of MOTOR under enero's number.
  Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", enero}, {"MATRICULA", v_ + 40}, {"GRUPO_AVERIA", motor_}});
  TPaginaAverias p(ctx(), estado_pagina_, Ini());
  p.Mostrar(v_);
  // Omitted dates stay null and set no limit, and 0 for workshop or group means any.
  const auto filtro = [](int estado, int taller, int grupo, QDate desde = {}, QDate hasta = {}) {
    TFiltroAverias f;
    f.Estado = estado;
    f.Taller = taller;
    f.Grupo = grupo;
    f.Desde = desde;
    f.Hasta = hasta;
    return f;
  };
  struct TCaso {
    const char* nombre;
    TFiltroAverias filtro;
    std::vector<int> codigos;
  };
  // States 2 and -1 both let open and closed breakdowns through. In the dates case the range from
  // 2 January to 1 March drops enero, one day too early, and keeps b, which entered on the last
  // day.
  const std::vector<TCaso> casos = {
      {"reparadas", filtro(1, 0, 0), {febrero, enero}},
      {"todas", filtro(2, 0, 0), {b, febrero, enero}},
      {"taller", filtro(-1, taller_, 0), {b, enero}},
      {"grupo por filas del vehiculo", filtro(-1, 0, motor_), {b}},
      {"grupo por campo", filtro(-1, 0, frenos_), {febrero}},
      {"fechas", filtro(-1, 0, 0, QDate(2026, 1, 2), QDate(2026, 3, 1)), {b, febrero}},
  };
  for (const TCaso& caso : casos) {
    p.AplicarFiltro(caso.filtro);
    // Until a title is clicked the page lists by code, so the expected codes are put in that order
    // too.
    std::vector<int> esperados = caso.codigos;
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Codigos(p), esperados) << caso.nombre;
  }
  p.QuitarFiltro();
  p.ClicTitulo("FECHAINICIO");
  EXPECT_EQ(Codigos(p), (std::vector<int>{enero, febrero, b}));
  // febrero has 200000 km, the highest value, so it must come last in ascending order.
  p.ClicTitulo("KILOMETROS");
  EXPECT_EQ(Codigos(p).back(), febrero);
  p.ClicTitulo("FACTURA");  // no order of its own
  EXPECT_EQ(p.Orden(), "Orden_Km");
  TPaginaAverias otra(ctx(), estado_pagina_, Ini());
  otra.Mostrar(v_);
  EXPECT_EQ(otra.Orden(), "Orden_Km");

  // The current breakdown: its groups (this vehicle's), its amounts.
  otra.MostrarDatos(b);
  EXPECT_EQ(otra.Grupos(), QStringList{"MOTOR"});
  EXPECT_FALSE(estado_pagina_.Texto("LblTotalMob").isEmpty());
  EXPECT_EQ(estado_pagina_.Texto("LblImporteRep"), common::FormatearImporte(749.98));
  // The only group row under enero's number belongs to another vehicle, so the list must be empty.
  otra.MostrarDatos(enero);
  EXPECT_TRUE(otra.Grupos().isEmpty());
}

TEST_F(PaginaAveriasTest, PanelNotesPageAndTheRefusalsBeforeTheEditor) {
  TPaginaAverias p(ctx(), estado_pagina_, Ini());
  p.Mostrar(v_);
  // Height 320 is remembered for the ordinary pages, while page 5 has a fixed 200. The 400 set
  // there is dropped, so page 1 comes back with 320. A height of 100 is raised to the minimum of
  // 275.
  p.MoverPanel(320);
  p.CambiarPagina(5);
  EXPECT_EQ(p.AlturaPanel(), 200);
  p.MoverPanel(400);  // not saved on the amounts page
  p.CambiarPagina(1);
  EXPECT_EQ(p.AlturaPanel(), 320);
  p.MoverPanel(100);
  EXPECT_EQ(p.AlturaPanel(), 275);

  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(p.PuedeAnadir());
  // The vehicle has no breakdowns, so editing and deleting are refused with a message each. Adding
  // needs no current row and showed none, hence the count of 1 after the first refusal.
  EXPECT_FALSE(p.PuedeEditar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al editar Averia.");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Averias está vacía.");
  EXPECT_FALSE(p.PuedeEliminar());
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, "Error al eliminar Averia.");
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEditar"));
  EXPECT_TRUE(estado_pagina_.Texto("LblImporteTotal").isEmpty());
  estado().Derechos.fCrear = false;
  EXPECT_FALSE(p.PuedeAnadir());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.contains("No tiene suficientes derechos"));

  // A scanned document that is gone.
  Averia(QDate(2026, 3, 1), 0, {{"ANVERSO", carpeta_ + "/no_existe.pdf"}});
  p.Refrescar();
  // The action is enabled because the row has a path, without looking at the disk. The missing
  // file is noticed only on opening, which gives an empty path and a message.
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionDocEscaneadoA"));
  EXPECT_TRUE(p.DocumentoEscaneado(true).isEmpty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No encuentro el fichero");
}

}  // namespace
}  // namespace averias::testing
