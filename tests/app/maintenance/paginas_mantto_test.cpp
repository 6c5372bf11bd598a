// The maintenance module's pages: the maintenance page (filter, order,
// totals, actions, delete all), the next-maintenance view (red rows,
// deletions, the report's staged rows), pending maintenance and the
// intervals page.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include <QTemporaryDir>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/maintenance/mantto_pendiente.h"
#include "app/maintenance/pagina_intervalos.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "app/maintenance/prox_mantto_vista.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/dataset.h"
#include "platform/ini_file.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

// Checks the maintenance pages against a test database and a settings file of their own. Each test
// inserts vehicles, plans and records, opens a page or view, and drives it with clicks, filters
// and deletions. Results are read from the page's rows, its TPageState texts and enabled actions,
// the tables and the settings file. Pages share nothing but that file and the state, so a second
// page on the same path shows what was really saved. Dialogs are answered and recorded by
// TRespuestasSimuladas, whose answers are queued before the call that asks.
class PaginasTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    // Set for each test, though only the delete-all test looks at a StockRep quantity.
    estado().Config.Almacen_Repu = true;
    v_ = Vehiculo("1234-ABC", 0, 100000, 0, {{"S_MARCA", "PEGASO"}, {"S_MODELO", "TRONER"}});
    aceite_ = TareaCatalogo("ACEITE");
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
  }
  // Opens the file anew on each call, so it sees what a page has written. The "?" default tells a
  // key never written from one written empty: FechaDel reads "" once a filter is removed, while an
  // order not yet saved reads "?".
  QString Ini(const QString& seccion, const QString& clave) const {
    return platform::TIniFile(ini_).ReadString(seccion, clave, "?");
  }
  int v_ = 0, aceite_ = 0;
  QString ini_;
};

TEST_F(PaginasTest, MaintenancePageFiltersSortsAndTotals) {
  const int otro_taller = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  const int r1 = Registro(v_, QDate(2026, 1, 5), 100100, 0, {});
  const int r2 = Registro(v_, QDate(2026, 2, 5), 100200, 0, {});
  // Raised to 100300 so that r1 passes r2's 100200 km. Date order and kilometre order then
  // disagree, and the sort check further down can tell them apart.
  Cambiar("Mantenimiento", r1, {{"TOTAL_MANTTO", 100.5}, {"KILOMETROS", 100300}});
  Cambiar("Mantenimiento", r2, {{"TOTAL_MANTTO", 1000.0}, {"TALLER", otro_taller}});
  app::lists::TPageState estado_pagina;
  TPaginaMantenimiento p(ctx(), estado_pagina, ini_);
  p.Mostrar(v_);
  EXPECT_EQ(estado().PantallaActual, 15);
  ASSERT_EQ(p.Filas().size(), 2u);
  EXPECT_EQ(p.Actual(), r2);  // the newest
  EXPECT_EQ(estado_pagina.Texto("PnlNumRegMantto"), "2");
  // 100.50 + 1000.00, written with a point for thousands and a comma for decimals.
  EXPECT_EQ(estado_pagina.Texto("LblTotalMantto"), "Total Mantto.: 1.100,50");
  EXPECT_TRUE(estado_pagina.Texto("PnlInfo").startsWith(" Mantenimiento - "));
  EXPECT_TRUE(estado_pagina.Texto("PnlInfo").contains("PEGASO TRONER")) << estado_pagina.Texto("PnlInfo").toStdString();
  EXPECT_EQ(estado_pagina.HintRejilla("GridManttoVehi"), "DOBLE CLICK para Editar Registro");
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionEliminarFiltroMantto"));
  // "Total" changes no order; "Kilómetros" does, and is kept.
  p.ClicTitulo("TOTAL_MANTTO");
  // Still "?": the click wrote no order at all, not even the current one again.
  EXPECT_EQ(Ini("ManttoVehi", "OrdenIndice"), "?");
  p.ClicTitulo("KILOMETROS");
  EXPECT_EQ(Ini("ManttoVehi", "OrdenIndice"), "Orden_Km");
  // Each accepted click saves two indexes, a plain one and this one, whose prefix follows
  // Empre_Activa: Matri_ here, Empre_ once the flag is set below.
  EXPECT_EQ(Ini("ManttoVehi", "OrdenIndiceEmpre"), "Matri_Km");
  // Ascending by kilometres: r2 at 100200 comes before r1 at 100300.
  EXPECT_EQ(p.Filas().front().Codigo, r2);
  estado().Config.Empre_Activa = true;
  p.ClicTitulo("FECHA");
  EXPECT_EQ(Ini("ManttoVehi", "OrdenIndiceEmpre"), "Empre_Fecha");
  // A date-from filter, then a workshop one; removing writes the defaults.
  p.AplicarFiltro({0, QDate(2026, 2, 1), {}});
  ASSERT_EQ(p.Filas().size(), 1u);
  EXPECT_EQ(p.Filas()[0].Codigo, r2);
  EXPECT_EQ(Ini("ManttoVehi", "FechaDel"), "01/02/2026");
  EXPECT_TRUE(estado_pagina.HintRejilla("GridManttoVehi").contains("Filtro aplicado:"));
  EXPECT_TRUE(estado_pagina.AccionHabilitada("BtnEliminaFiltro"));
  // A workshop no record uses empties the list. The total then goes blank instead of showing a
  // zero amount, and editing is disabled.
  p.AplicarFiltro({Insertar("Talleres", {{"TALLER", "SIN TRABAJOS"}}), {}, {}});
  EXPECT_TRUE(p.Filas().empty());
  EXPECT_EQ(estado_pagina.Texto("LblTotalMantto"), "");
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionEditar"));
  // Removing the filter overwrites the saved keys with "0" and "" instead of leaving the old
  // values, which the next page opened would read back.
  p.QuitarFiltro();
  EXPECT_EQ(Ini("ManttoVehi", "Taller"), "0");
  EXPECT_EQ(Ini("ManttoVehi", "FechaDel"), "");
  EXPECT_EQ(p.Filas().size(), 2u);
  // The page and panel sizes: the amounts page shrinks the panel and keeps its height.
  p.MoverDetalle(400);
  p.CambiarPagina(3);
  EXPECT_EQ(p.AlturaDetalle(), 275);
  p.MoverDetalle(300);
  EXPECT_EQ(Ini("ManttoVehi", "PnlBdAux"), "400");
  p.CambiarPagina(0);
  EXPECT_EQ(p.AlturaDetalle(), 400);
  EXPECT_EQ(Ini("ManttoVehi", "Pagina"), "0");
  // The tasks panel's width and the other tasks' height are kept.
  p.MoverTareas(380);
  p.MoverOtrasTareas(260);
  EXPECT_EQ(Ini("ManttoVehi", "PnlBdTareas"), "380");
  EXPECT_EQ(Ini("ManttoVehi", "GridOtrasTareas"), "260");
  // Showing the page again reads the saved order, filter and sizes.
  TPaginaMantenimiento otra(ctx(), estado_pagina, ini_);
  otra.Mostrar(v_);
  // The last title clicked was FECHA, so the date order replaced the kilometre one in the file.
  EXPECT_EQ(otra.Orden().Indice, "Orden_Fecha");
  EXPECT_EQ(otra.AnchoTareas(), 380);
  EXPECT_EQ(otra.AlturaOtrasTareas(), 260);
}

TEST_F(PaginasTest, AmountsOfTheCurrentRecordAndActionsByRightsAndRecords) {
  app::lists::TPageState estado_pagina;
  TPaginaMantenimiento p(ctx(), estado_pagina, ini_);
  p.Mostrar(v_);
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionAnadir"));
  // With no records listed, adding is the one action of these three left enabled.
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionPasaMantoHisto"));
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al editar Mantenimiento.");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Mantenimiento está vacía.");
  // The right is checked when PuedeAnadir is called, and a refusal shows a message. It is given
  // back before the editor is used below.
  estado().Derechos.fCrear = false;
  EXPECT_FALSE(p.PuedeAnadir());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Atención");
  estado().Derechos.fCrear = true;
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.ElegirTaller(taller_);
  // 3 hours at 20 make 60; less 10 % is 54; plus 21 % is the 65,34 expected below.
  ManoObra(ed, 3, 20, 10, 21);
  ed.Datos.Observaciones = "Revisar frenos en la próxima visita";
  ASSERT_TRUE(ed.Aceptar());
  // Accepting in the editor does not touch the page: the new record's notes appear only after
  // Refrescar.
  EXPECT_EQ(estado_pagina.Texto("MemoNotas"), "");
  p.Refrescar();
  EXPECT_EQ(estado_pagina.Texto("MemoNotas"), "Revisar frenos en la próxima visita");
  // The lines' amounts are read when the amounts page shows.
  EXPECT_EQ(estado_pagina.Texto("LblTotalMob"), "");
  p.CambiarPagina(kPaginaImportes);
  EXPECT_EQ(estado_pagina.Texto("LblHorasMob"), "3,00");
  EXPECT_EQ(estado_pagina.Texto("LblTotalMob"), "65,34");
  // The record has labour but no parts, so the parts total stays blank while the overall total
  // equals the labour one.
  EXPECT_EQ(estado_pagina.Texto("LblTotalMat"), "");
  EXPECT_EQ(estado_pagina.Texto("LblImporteTotal"), "65,34");
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionPasaMantoHisto"));
  // The action needs more than a current record: with the vehicle filter's Estado at 3 the next
  // refresh turns it off.
  estado().FiltroVehiculos.Estado = 3;
  p.Refrescar();
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionPasaMantoHisto"));
}

// The tasks panel follows the current record; find searches the records
// listed (standing on the current one) and makes the row found current;
// find next waits for a first find and goes with an empty list.
TEST_F(PaginasTest, TasksOfTheCurrentRecordAndFindInTheListedRecords) {
  const int frenos = TareaCatalogo("FRENOS");
  Plan(v_, aceite_, {10000, 0, 0, 0});
  Plan(v_, frenos, {20000, 0, 0, 0});
  // Only r1 carries tasks. The page opens on r2, the newest, so both task panels start empty and
  // fill when r1 becomes current.
  const int r1 = Registro(v_, QDate(2026, 1, 5), 100100, 0, {aceite_, frenos});
  const int r2 = Registro(v_, QDate(2026, 2, 5), 100200, 0, {});
  Insertar("OtrasTarManttoReali", {{"COD_MANTTO", r1}, {"MATRICULA", v_}, {"S_TAREA", "LAVADO CABINA"}});
  // A task of another vehicle under the same record code is not shown.
  const int otro = Vehiculo("9999-ZZZ", 0, 1000);
  Insertar("OtrasTarManttoReali", {{"COD_MANTTO", r1}, {"MATRICULA", otro}, {"S_TAREA", "AJENA"}});
  Cambiar("Mantenimiento", r1, {{"FACTURA", "F-100"}});
  Cambiar("Mantenimiento", r2, {{"FACTURA", "F-200"}});
  app::lists::TPageState estado_pagina;
  TPaginaMantenimiento p(ctx(), estado_pagina, ini_);
  p.Mostrar(v_);
  ASSERT_EQ(p.Actual(), r2);
  EXPECT_TRUE(p.Tareas().isEmpty());
  EXPECT_TRUE(p.OtrasTareas().isEmpty());
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionBuscarMantto"));
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionBuscarSiguienteMantto"));
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionDocEscaneadoA"));
  p.MostrarDatos(r1);
  EXPECT_EQ(p.Tareas(), (QStringList{"ACEITE", "FRENOS"}));
  EXPECT_EQ(p.OtrasTareas(), QStringList{"LAVADO CABINA"});

  // The search gets the listed records on the current one; a miss keeps it.
  p.MostrarDatos(r2);
  // Builds a search for one invoice number. It notes the record the dataset stands on when handed
  // over, then scans from the first row and returns true with the cursor on the match, which is
  // how the page learns which row was found.
  auto buscar_factura = [](const std::string& factura, int& desde) {
    // The invoice is captured by value because the outer parameter is gone by the time the page
    // runs the search; desde is the test's own variable and outlives it.
    return [&desde, factura](engine::TDataSet& t) {
      desde = calc::Entero(t.FieldByName("CODIGO"));
      for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName("FACTURA").AsString() == factura) return true;
      }
      return false;
    };
  };
  int desde = 0;
  EXPECT_FALSE(p.Buscar(buscar_factura("F-999", desde)));
  // The dataset arrived standing on the current record. The failed scan ran to the end of it, yet
  // the page's current record does not move.
  EXPECT_EQ(desde, r2);
  EXPECT_EQ(p.Actual(), r2);
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionBuscarSiguienteMantto"));
  // r1 is reached although the search began on r2, since the callback goes back to the first row
  // by itself.
  EXPECT_TRUE(p.Buscar(buscar_factura("F-100", desde)));
  EXPECT_EQ(p.Actual(), r1);
  EXPECT_EQ(p.Tareas(), (QStringList{"ACEITE", "FRENOS"}));
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionBuscarSiguienteMantto"));

  // A filter that lists nothing: no search, the no-records message, and
  // neither find action enabled.
  p.AplicarFiltro({0, QDate(2030, 1, 1), {}});
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionBuscarMantto"));
  EXPECT_FALSE(estado_pagina.AccionHabilitada("AccionBuscarSiguienteMantto"));
  EXPECT_TRUE(p.Tareas().isEmpty());
  common::TRespuestasSimuladas respuestas;
  bool llamado = false;
  // The callback sets the flag and returns true, so a page that ran it on an empty list would fail
  // both this check and the next.
  EXPECT_FALSE(p.Buscar([&llamado](engine::TDataSet&) { return llamado = true; }));
  EXPECT_FALSE(llamado);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajeNoHayRegistros());
}

TEST_F(PaginasTest, DeleteAllDeletesEachRecordOfTheViewWithItsLines) {
  const int a = Insertar("StockRep", {{"ARTICULO", "FILTRO"}, {"CANTIDAD", 10.0}});
  Plan(v_, aceite_, {10000, 0, 0, 0});
  // Dated before the filter's 1 February, so it must survive, along with its done task.
  const int viejo = Registro(v_, QDate(2026, 1, 5), 100000, 0, {aceite_});
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.Datos.Fecha = QDate(2026, 2, 5);
  ed.ElegirTaller(taller_);
  Pieza(ed, a, 2, 5, 0);
  ASSERT_TRUE(ed.AnadirTarea(aceite_));
  ASSERT_TRUE(ed.Aceptar());
  // Tied to the new record by COD_MANTTO, to check that its other tasks are deleted with it.
  Insertar("OtrasTarManttoReali", {{"MATRICULA", v_}, {"TAREA", 1}, {"COD_MANTTO", ed.Registro()}});
  app::lists::TPageState estado_pagina;
  TPaginaMantenimiento p(ctx(), estado_pagina, ini_);
  p.Mostrar(v_);
  p.AplicarFiltro({0, QDate(2026, 2, 1), {}});
  ASSERT_EQ(p.Filas().size(), 1u);
  common::TRespuestasSimuladas respuestas;
  // One answer for the one question EliminarTodos asks; 0 accepts it.
  respuestas.EnCola({0});
  ASSERT_TRUE(p.EliminarTodos());
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea eliminar TODOS los registros de esta vista?");
  EXPECT_EQ(Contar("Mantenimiento"), 1);  // the one outside the filter stays
  EXPECT_EQ(Contar("RepuMantto"), 0);
  EXPECT_EQ(Contar("OtrasTarManttoReali"), 0);
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 1);
  // The deleted record used 2 units, and the stock ends at the 10 it began with.
  EXPECT_EQ(Num("StockRep", a, "CANTIDAD"), 10);
  // The next maintenance of this task points back to the older record, now the latest one that did
  // it.
  EXPECT_EQ(NumDonde("ProxMantto", "COD_MANTTO", v_, aceite_), viejo);
  EXPECT_EQ(estado_pagina.Texto("PnlNumRegMantto"), "0");
}

TEST_F(PaginasTest, NextMaintenanceViewRedRowsAndDeletions) {
  struct Caso {
    int km_vehiculo, km_prox;
    QDate fecha_prox;
    bool rojo;
  };
  estado().Config.KmAntelacion = 1000;
  estado().Config.DiasAntelacion = 10;
  const QDate hoy = ctx().Hoy();
  // With margins of 1000 km and 10 days: 100000 - 99200 leaves 800, red; 100000 - 98900 leaves
  // 1100, not red. No target at all is never red. Three days late is red, 11 days ahead is not,
  // and exactly 10 is, so the limit is inclusive.
  const Caso casos[] = {{99200, 100000, {}, true},  {98900, 100000, {}, false}, {0, 0, {}, false},
                        {0, 0, hoy.addDays(-3), true}, {0, 0, hoy.addDays(11), false}, {0, 0, hoy.addDays(10), true}};
  for (const Caso& c : casos) {
    // The third and sixth arguments stay at 0 in each case, so only kilometres and date decide the
    // colour.
    EXPECT_EQ(ProxManttoEnRojo(estado().Config, c.km_prox, 0, c.fecha_prox, c.km_vehiculo, 0, hoy), c.rojo)
        << c.km_vehiculo << " " << c.km_prox << " " << c.fecha_prox.toString().toStdString();
  }
  Cambiar("Matriculas", v_, {{"KILOMETROS", 99200}, {"COD_UNIDAD", "U-7"}});
  const int uno = Insertar("ProxMantto", {{"MATRICULA", v_}, {"COD_TAREA", 1}, {"TAREA", "ACEITE"},
                                          {"KMPROXMANTTO", 100000}});
  // This row has a date and no kilometre target, so its missing kilometres must come back as no
  // value, not as 0.
  const int dos = Insertar("ProxMantto", {{"MATRICULA", v_}, {"COD_TAREA", 2}, {"TAREA", "FILTROS"},
                                          {"FECHAPROXMANTTO", calc::DiaMotor(hoy.addDays(-4))}});
  // Notice rows of the same vehicle: they must stay while it has any next maintenance left and go
  // with the last one.
  Insertar("QMantto", {{"COD_MATRI", v_}});
  Insertar("QManttoPdte", {{"MATRICULA", v_}, {"TAREA", 1}});
  TVerProxMantto vista(ctx(), v_, ini_);
  vista.Mostrar();
  EXPECT_EQ(vista.Titulo(), "Próximo Mantenimiento PEGASO TRONER, 1234-ABC / U-7 ");
  ASSERT_EQ(vista.Filas().size(), 2u);
  EXPECT_EQ(vista.Filas()[0].Falta.km, 800);
  EXPECT_TRUE(vista.Filas()[0].Rojo);
  EXPECT_FALSE(vista.Filas()[1].Falta.km.has_value());
  EXPECT_EQ(vista.Filas()[1].Falta.dias, -4);
  EXPECT_TRUE(vista.Filas()[1].Rojo);
  vista.ClicTitulo("FECHAPROXMANTTO");
  EXPECT_EQ(Ini("VerProxManttoVehi", "OrdenIndice"), "Orden_Fecha");
  common::TRespuestasSimuladas respuestas;
  // One answer for each deletion that follows; the second question is therefore at index 1 of the
  // messages.
  respuestas.EnCola({0, 0});
  ASSERT_TRUE(vista.EliminarSeleccionados({uno}));
  // The row dos remains, so the vehicle's notices are kept and Borrados stays false until
  // EliminarTodos empties the list.
  EXPECT_FALSE(vista.Borrados());
  EXPECT_EQ(Contar("QMantto"), 1);
  ASSERT_TRUE(vista.EliminarTodos());
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "¿Desea eliminar todos los  registros?");
  EXPECT_TRUE(vista.Borrados());
  EXPECT_EQ(Contar("ProxMantto", Donde("Codigo", dos)), 0);
  EXPECT_EQ(Contar("QMantto"), 0);
  EXPECT_EQ(Contar("QManttoPdte"), 0);
  // On an empty list the view refuses with a message before asking, so no answer is queued for it.
  EXPECT_FALSE(vista.EliminarTodos());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Próximo Mantenimiento está vacía.");
}

TEST_F(PaginasTest, NextMaintenanceReportStagesOneOrAllVehiclesWithTheirEquipment) {
  const int otro = Vehiculo("5678-DEF", 0, 5000, 0, {{"S_EMPRESA", "SUR"}});
  Plan(v_, aceite_, {15000, 0, 0, 0});
  Plan(otro, aceite_, {10000, 0, 0, 0});
  // Mounted on otro through MATRI_VEHI, with one task of its own to appear in the report under
  // that vehicle.
  const int equipo = Insertar("Equipos1", {{"MATRI_VEHI", otro}, {"COD_EQUIPO", "GRUA"}, {"S_EMPRESA", "SUR"}});
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", equipo}, {"TAREA", 9}, {"S_TAREA", "ENGRASE"}});
  EXPECT_EQ(PrepararInformeProxMantto(ctx(), true, v_, false), 1);
  EXPECT_EQ(Textos("ListaProxMantto", "S_MATRICULA", "", calc::TBase::Local), std::vector<std::string>{"1234-ABC"});
  // For all vehicles with equipment: one row for each of the two vehicles and one for the
  // equipment's ENGRASE.
  EXPECT_EQ(PrepararInformeProxMantto(ctx(), false, v_, true), 3);
  EXPECT_EQ(Contar("ListaProxMantto", "Where Orden = 2 and Tarea = 'ENGRASE'", calc::TBase::Local), 1);
  // The row of otro: its 5000 km plus the 10000 km interval give 15000. The other vehicle starts
  // at 100000 km, so its row cannot match.
  EXPECT_EQ(Contar("ListaProxMantto", "Where KmProxMantto = 15000 and Kilometros = 5000", calc::TBase::Local), 1);
  // The report's pages: one per company, its footer and vehicle lines.
  const platform::report::PreparedReport informe = InformeProxMantto(ctx(), "Orden_Tarea");
  ASSERT_EQ(informe.PageCount(), 2);
  QStringList textos;
  // The last page is the one for company SUR, with otro and its equipment.
  for (const auto& item : informe.pages.back().items) textos << informe.ItemText(item);
  EXPECT_TRUE(textos.contains("Pág. 2")) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.contains("Empresa: SUR")) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.contains("ENGRASE")) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.contains("Km:  5.000")) << textos.join("|").toStdString();
  TFiltroListaProxMantto criterios;
  EXPECT_FALSE(criterios.AceptarHabilitado());
  criterios.VehiSele = 1;
  EXPECT_TRUE(criterios.AceptarHabilitado());
}

// The next-maintenance report stages under "Generando Informe", each step
// of the walk moving the bar; with nothing staged the window is closed
// before "No hay datos para listar".
TEST_F(PaginasTest, NextMaintenanceReportShowsItsStagingProgress) {
  Plan(v_, aceite_, {15000, 0, 0, 0});
  int pasos = 0;
  // A first run only counts the steps, so the expected log below needs no fixed number. Its
  // arguments must match those of the print that follows.
  PrepararInformeProxMantto(ctx(), false, v_, false, [&pasos] { ++pasos; });
  ASSERT_GT(pasos, 0);
  TProgresoGrabado progreso;
  // Messages go into the same log as the progress window's steps, which is what lets the order
  // between the two be checked.
  common::TRespuestasSimuladas respuestas(progreso.Mensajes());
  EXPECT_TRUE(ImprimirProxMantto(ctx(), false, v_, false, "Orden_Tarea", &progreso).has_value());
  EXPECT_EQ(progreso.Pasos(),
            (std::vector<std::string>{"abrir Informe", "pasos " + std::to_string(pasos), "cerrar"}));

  const int sin_plan = Vehiculo("0000-XXX", 0, 0);
  TProgresoGrabado nada;
  common::TRespuestasSimuladas mensajes(nada.Mensajes());
  EXPECT_FALSE(ImprimirProxMantto(ctx(), true, sin_plan, false, "", &nada).has_value());
  // Guards the end() - 2 below and keeps the opening step apart from the last two entries.
  ASSERT_GE(nada.Pasos().size(), 3u);
  EXPECT_EQ(nada.Pasos().front(), "abrir Informe");
  EXPECT_EQ(std::vector<std::string>(nada.Pasos().end() - 2, nada.Pasos().end()),
            (std::vector<std::string>{"cerrar", "mensaje: No hay datos para listar"}));
}

TEST_F(PaginasTest, PendingMaintenanceDeletesNoticeRowsOnly) {
  const int otro = Vehiculo("5678-DEF", 0, 5000, 0, {{"EMPRESA", 2}});
  Plan(v_, aceite_, {500, 0, 0, 0});
  Plan(otro, aceite_, {500, 0, 0, 0});
  // Both plans fall due in 500 km, inside this margin, so both vehicles get a notice. It must be
  // set before the calculation.
  estado().Config.KmAntelacion = 1000;
  // Vehicle 0 runs the calculation for the whole fleet, as the two notices counted next show.
  calc::CalcularProxManttoVehiculo(ctx(), 0, false, {});
  ASSERT_EQ(Contar("QMantto"), 2);
  // Set before the window opens: both vehicles have notices, but only the one of company 2 is
  // listed.
  estado().FiltroVehiculos.Empresa = 2;
  TManttoPendiente p(ctx(), ini_);
  p.Mostrar();
  ASSERT_EQ(p.Vehiculos().size(), 1u);
  EXPECT_EQ(p.Vehiculos()[0].Vehiculo, otro);
  ASSERT_EQ(p.Tareas().size(), 1u);
  EXPECT_EQ(p.Tareas()[0].Estado, "Faltan 500 Km");
  ASSERT_TRUE(p.PrepararParteTaller());
  EXPECT_EQ(Textos("ListaMantto", "S_MATRICULA", "", calc::TBase::Local), std::vector<std::string>{"5678-DEF"});
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ASSERT_TRUE(p.EliminarTareaSeleccionada(p.Tareas()[0].Codigo));
  EXPECT_EQ(p.Vehiculos().size(), 1u);  // the vehicle stays until the next rebuild
  EXPECT_FALSE(p.EliminarRegistroSeleccionado());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Mantenimiento Pendiente está vacía.");
  respuestas.EnCola({0});
  ASSERT_TRUE(p.EliminarTodosRegistros());  // every company's rows
  EXPECT_EQ(Contar("QMantto"), 0);
  EXPECT_EQ(Contar("QManttoPdte"), 0);
  // Only the two notice tables are emptied; each vehicle keeps its next maintenance row.
  EXPECT_EQ(Contar("ProxMantto"), 2);
  // The order is saved even though the list is now empty.
  p.ClicTitulo("S_EMPRESA");
  EXPECT_EQ(Ini("ManttoPdteVehi", "OrdenIndice"), "Orden_Empre");
}

// The notice action: the maintenance page comes up first only from another
// page; the window runs as page 59; the code of before comes back, also
// when the window fails.
TEST_F(PaginasTest, PendingNoticeBringsTheMaintenancePageUpFirst) {
  // 15 is the code the maintenance page sets when shown, so it is the one case where the page must
  // not be brought up again.
  const struct {
    std::uint8_t antes;
    bool traida;
  } casos[] = {{19, true}, {72, true}, {0, true}, {15, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.antes));
    estado().PantallaActual = c.antes;
    std::vector<std::string> pasos;
    // The callbacks log the page code they see: the first still finds the old one, the second must
    // find 59.
    AvisoManttoPendiente(
        estado(),
        [&] {
          pasos.push_back("pagina " + std::to_string(estado().PantallaActual));
          estado().PantallaActual = kPaginaMantto;  // what showing the page does
        },
        [&] { pasos.push_back("ventana " + std::to_string(estado().PantallaActual)); });
    std::vector<std::string> esperados;
    if (c.traida) esperados.push_back("pagina " + std::to_string(c.antes));
    esperados.push_back("ventana 59");
    EXPECT_EQ(pasos, esperados);
    // The code restored is the one in force after the page came up: starting from 19 it ends as
    // the maintenance page's, not as 19.
    EXPECT_EQ(estado().PantallaActual, c.traida ? kPaginaMantto : c.antes);
  }
  estado().PantallaActual = kPaginaMantto;
  // The page callback is left empty because the maintenance page is already the current one; only
  // the window runs, and its exception must pass through after the code is restored.
  EXPECT_THROW(AvisoManttoPendiente(estado(), {}, [] { throw std::runtime_error("falla"); }), std::runtime_error);
  EXPECT_EQ(estado().PantallaActual, kPaginaMantto);
}

TEST_F(PaginasTest, PendingMaintenanceWindowKeepsItsSizeWithinItsLimits) {
  TManttoPendiente p(ctx(), ini_);
  TManttoPendiente::TDisposicion d = p.Disposicion();  // nothing saved: the limits
  EXPECT_EQ(std::tuple(d.Ancho, d.Alto, d.AnchoPanel), std::tuple(823, 517, 320));
  p.GuardarTamano(1000, 400);
  p.GuardarAnchoPanel(640);
  d = p.Disposicion();
  // Width 1000 is kept; height 400 is below the minimum and becomes 517; the panel's 640 is cut to
  // its maximum of 500.
  EXPECT_EQ(std::tuple(d.Ancho, d.Alto, d.AnchoPanel), std::tuple(1000, 517, 500));
}

TEST_F(PaginasTest, IntervalsPageListsOrdersAndPrints) {
  app::lists::TPageState estado_pagina;
  TPaginaIntervalos p(ctx(), estado_pagina, ini_);
  p.Mostrar(v_);
  EXPECT_EQ(estado().PantallaActual, 72);
  // The height with nothing saved; it only happens to equal the page code checked above.
  EXPECT_EQ(p.AlturaObservaciones(), 72);
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Intervalos de Mantenimiento está vacía.");
  EXPECT_FALSE(p.PuedeEliminar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Intervalos de Mantenimientoestá vacía.");
  // An empty list blocks editing, deleting and printing, but not adding.
  EXPECT_TRUE(p.PuedeAnadir());
  EXPECT_FALSE(p.PrepararInforme(true));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay Intervalos para listar");
  const int filtros = TareaCatalogo("FILTROS");
  Plan(v_, aceite_, {15000, 0, 12, 0});
  Plan(v_, filtros, {5000, 0, 0, 0});
  // The plans were inserted after the page was shown, so it must be refreshed to list them.
  p.Refrescar();
  EXPECT_EQ(estado_pagina.Texto("PnlNumReg"), "2");
  EXPECT_TRUE(estado_pagina.Texto("PnlInfo").startsWith(" Intervalos de Mnatenimiento - "));
  p.ClicTitulo("INTERVALOKM");
  // FILTROS at 5000 km comes before ACEITE at 15000, the reverse of both name and insertion order,
  // so only a kilometre sort gives this.
  EXPECT_EQ(p.Filas().front().STarea, "FILTROS");
  EXPECT_EQ(Ini("IntervalosManttoVehi", "OrdenIndice"), "Orden_Km");
  EXPECT_EQ(Ini("IntervalosManttoVehi", "OrdenIndiceEmpre"), "Matri_Km");
  // Reopened, the page keeps the order.
  TPaginaIntervalos otra(ctx(), estado_pagina, ini_);
  otra.Mostrar(v_);
  EXPECT_EQ(otra.Filas().front().STarea, "FILTROS");
  // Printing before any title click orders by company and task with a company filter.
  TPaginaIntervalos nueva(ctx(), estado_pagina, QString::fromStdString(carpeta_) + "/Otro.ini");
  nueva.Mostrar(v_);
  // With Empresa at 0 the report index comes out as Matri_Tarea.
  estado().FiltroVehiculos.Empresa = 0;
  ASSERT_TRUE(nueva.PrepararInforme(true));
  EXPECT_EQ(nueva.Orden().IndiceInforme, "Matri_Tarea");
  EXPECT_EQ(Contar("ListaIntervalos", "", calc::TBase::Local), 2);
  const platform::report::PreparedReport informe = nueva.Informe();
  ASSERT_EQ(informe.PageCount(), 1);
  QStringList textos;
  for (const auto& item : informe.pages.front().items) textos << informe.ItemText(item);
  EXPECT_TRUE(textos.contains("ACEITE")) << textos.join("|").toStdString();
  // Either way of writing the interval passes, with or without the thousands point.
  EXPECT_TRUE(textos.contains("15.000") || textos.contains("15000")) << textos.join("|").toStdString();
}

}  // namespace
}  // namespace mantto::testing
