// The line lists of the maintenance record editor's pages: what each grid
// shows of the open record's lines, the totals, the checks before a line
// dialog opens, and a parts line written through the material-line editor
// that the record's Accept then issues from the warehouse.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/catalogues/lista_personal.h"
#include "app/maintenance/lineas_mantto.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/purchasing/linea_material.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

// Exercises the line lists of a maintenance record, from stored rows to the texts of the grid, the
// page's totals and the state of its buttons. A TListaLineasMantto is built on an open
// TEditorMantenimiento, or on a vehicle and record code, and Refrescar fills both its rows and the
// TPageState that the tests read. Lines added through PiezaEditor belong to the editor's session,
// so they touch the stock at its Accept and vanish at its Cancel. The fixture supplies the
// vehicle, a 21 % tax and an article with 10 units in stock.
class LineasManttoTest : public ManttoTest {
 protected:
  // The base SetUp has to come first, since it grants the rights that the list actions ask for.
  // The stock of 10 and the price of 12.5 are the figures later checks count from.
  void SetUp() override {
    ManttoTest::SetUp();
    estado().Config.Almacen_Repu = true;
    v_ = Vehiculo("1234-ABC", 0, 1000);
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    a_ = Insertar("StockRep", {{"ARTICULO", "FILTRO A"}, {"CANTIDAD", 10.0}, {"PRECIO", 12.5}, {"REFERENCIA", "F-1"}});
    // This is not the workstation's own settings file, which lies under CarpetaPrograma; the
    // personnel filter is read from that one through RutaConfigIni.
    ini_ = QString::fromStdString(carpeta_ + "/Config.ini");
  }
  // A parts line added through the material-line editor, as the parts
  // list's add action does.
  int PiezaEditor(TEditorMantenimiento& ed, bool almacen, double cantidad, double precio) {
    // The line editor works in the record's own edit session, which ties the new line to the
    // record's later Accept or Cancel.
    purchasing::TEdicionLineaMaterial linea(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuMantto"),
                                            purchasing::TModoEdicion::Anadir, 0, PadreRepuMantto(ctx(), ed));
    if (almacen) {
      EXPECT_TRUE(linea.ElegirArticulo(a_));
    } else {
      // A line outside the warehouse has no article behind it, just a typed name.
      linea.Datos().nombre = "TORNILLO";
    }
    // Set after the article is chosen, so the caller's quantity and price are the ones in force
    // when the line is accepted.
    linea.Datos().almacen = almacen;
    linea.Datos().cantidad = warehouse::Moneda(cantidad);
    linea.Datos().precio = warehouse::Moneda(precio);
    linea.Datos().tipo_impuesto = iva_;
    EXPECT_TRUE(linea.Aceptar());
    // Tells the record editor that its lines have changed, as the fixture's own line helpers do
    // after each write.
    ed.LineaCambiada();
    return linea.Linea();
  }
  int v_ = 0, iva_ = 0, a_ = 0;
  QString ini_;
};

TEST_F(LineasManttoTest, PartsLineFromTheWarehouseIsListedAndIssuedAtAccept) {
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.Datos.Fecha = QDate(2026, 3, 2);
  ed.ElegirTaller(taller_);
  const int linea = PiezaEditor(ed, true, 4, 12.5);
  PiezaEditor(ed, false, 0, 0);
  app::lists::TPageState pagina;
  TListaLineasMantto lista(ctx(), ed, TTipoLineasMantto::Materiales, pagina, ini_);
  lista.Refrescar();
  // Stops the test here if a line is missing, because the checks below index both rows.
  ASSERT_EQ(lista.Filas().size(), 2u);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "2");
  const QStringList& f = lista.Filas()[0].Textos;
  EXPECT_EQ(lista.Filas()[0].Codigo, linea);
  // Fecha, Referencia, Material, ..., Cantidad, Precio, Importe, % Dcto.,
  // Descuento, Base Imponible, % Aplicado, Impuestos, Total.
  EXPECT_EQ(f[0], "02/03/2026");
  EXPECT_EQ(f[1], "F-1");
  EXPECT_EQ(f[2], "FILTRO A");
  EXPECT_EQ(f[5], "4,00");
  // 4 x 12.50 = 50.00, with no discount, so the base is 50.00 too; 21 % of it is 10.50 and the
  // total 60.50.
  EXPECT_EQ(f[7], "50,00");
  // Without a discount the percentage is shown empty, not as 0,00.
  EXPECT_EQ(f[8], "");
  EXPECT_EQ(f[10], "50,00");
  EXPECT_EQ(f[11], "21,00");
  EXPECT_EQ(f[12], "10,50");
  EXPECT_EQ(f[13], "60,50");
  // Quantity 0 and price 0: the computed values stay empty.
  const QStringList& vacia = lista.Filas()[1].Textos;
  EXPECT_EQ(vacia[2], "TORNILLO");
  EXPECT_EQ(vacia[9], "");
  EXPECT_EQ(vacia[10], "");
  EXPECT_EQ(vacia[13], "");

  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);  // nothing issued before Accept
  ASSERT_TRUE(ed.Aceptar());
  // Accept issues the 4 units, 10 - 4 = 6, with a single SalidaRep row: the typed line takes
  // nothing from the warehouse.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 6);
  EXPECT_EQ(Contar("SalidaRep"), 1);
  EXPECT_NEAR(Num("Mantenimiento", ed.Registro(), "TOTAL_MANTTO"), 60.5, 1e-9);
  // Once accepted, no row keeps a staging flag and no journal row is left behind.
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(LineasManttoTest, PartsLinesOfACancelledRecordAreUndone) {
  // The record is accepted first and then reopened in mode 2, so the Cancel has to undo the line
  // while the record itself stays.
  const int r = Registro(v_, QDate(2026, 3, 2), 1000, 0, {});
  {
    TEditorMantenimiento ed(ctx(), 2, v_, r);
    ed.Mostrar();
    PiezaEditor(ed, true, 3, 12.5);
    common::TRespuestasSimuladas respuestas;
    // Answer 0 confirms the question that Cancel asks when there are changes to lose.
    respuestas.EnCola({0});
    ASSERT_TRUE(ed.Cancelar());
  }
  EXPECT_EQ(Contar("RepuMantto"), 0);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(LineasManttoTest, ActionsAskForTheRightAndForALine) {
  struct Caso {
    // When derechos is true, adding needs the user's right; external work can be added without it.
    TTipoLineasMantto tipo;
    bool derechos;
    const char *editar, *eliminar, *vacia;
  };
  const Caso casos[] = {
      {TTipoLineasMantto::ManoObra, true, "Error al editar Horas Trabajadas.", "Error al eliminar Horas Trabajadas.",
       "La base de datos de Horas Trabajadas está vacía."},
      {TTipoLineasMantto::Materiales, true, "Error al editar Materiales.", "Error al eliminar Materiales.",
       "La base de datos de Materiales está vacía."},
      {TTipoLineasMantto::TrabajoExterno, false, "Error al editar Trabajos Externos.",
       "Error al eliminar Trabajos Externos.", "La base de datos de Trabajos Externos está vacía."},
  };
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(DescripcionLineas(c.tipo).tabla);
    app::lists::TPageState pagina;
    TListaLineasMantto lista(ctx(), ed, c.tipo, pagina, ini_);
    lista.Refrescar();
    {
      // Each block has its own simulated answers, so the message counts start from zero.
      common::TRespuestasSimuladas respuestas;
      // The user holds every right here, so the refusal comes from the empty list.
      EXPECT_FALSE(lista.PuedeEditar());
      EXPECT_FALSE(lista.PuedeEliminar());
      ASSERT_EQ(respuestas.Mostrados().size(), 2u);
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8(c.editar));
      EXPECT_EQ(respuestas.Mostrados()[1].titulo, QString::fromUtf8(c.eliminar));
      EXPECT_EQ(respuestas.Mostrados()[1].texto, QString::fromUtf8(c.vacia));
    }
    estado().Derechos = {};
    {
      common::TRespuestasSimuladas respuestas;
      // With no rights, a checked list refuses and shows one message, while an unchecked one
      // allows the add in silence.
      EXPECT_EQ(lista.PuedeAnadir(), !c.derechos);
      EXPECT_EQ(respuestas.Mostrados().size(), c.derechos ? 1u : 0u);
    }
    // Restores the rights for the next list; without them its refusals would no longer be about
    // the empty list.
    estado().Derechos = {true, true, true};
  }
}

// The labour list's filter buttons narrow the persons offered as operators
// through the saved personnel filter; a cancelled dialog changes nothing,
// "Eliminar Filtro" offers every state, and a delete-mode list has neither.
TEST_F(LineasManttoTest, LabourFilterButtonsNarrowTheOperatorsOffered) {
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  const int sur = Insertar("Empresas", {{"EMPRESA", "SUR"}});
  const int luis = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"EMPRESA", norte}, {"ESTADO_PERSONA", "0"}});
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"EMPRESA", sur}, {"ESTADO_PERSONA", "0"}});
  // Shares the company NORTE with LUIS but has another state, so it shows whether a filter by
  // company still applies the state.
  const int baja = Insertar("Conductores", {{"CONDUCTOR", "PEPE"}, {"EMPRESA", norte}, {"ESTADO_PERSONA", "1"}});
  // Sorts the codes, so the comparisons below depend on who is offered and not on the order; the
  // expected lists follow the order of insertion.
  auto ofrecidos = [this] {
    std::vector<int> codigos;
    for (const auto& [codigo, nombre] : OperariosOfrecidos(ctx())) codigos.push_back(codigo);
    std::sort(codigos.begin(), codigos.end());
    return codigos;
  };
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  app::lists::TPageState pagina;
  TListaLineasMantto lista(ctx(), ed, TTipoLineasMantto::ManoObra, pagina, ini_);
  lista.Refrescar();
  EXPECT_TRUE(pagina.AccionHabilitada("BtnFiltro"));
  EXPECT_FALSE(pagina.AccionHabilitada("BtnEliminafiltro"));  // a first start: the active ones, no filter
  EXPECT_EQ(ofrecidos(), (std::vector<int>{luis, ana}));

  int dialogos = 0;
  // The callback stands in for the user at the filter dialog. Its changes count because it calls
  // Aceptar.
  lista.FiltrarOperarios([&](catalogos::TFiltroConductores& f) {
    ++dialogos;
    f.ElegirEmpresa(norte);
    f.Aceptar();
  });
  EXPECT_EQ(dialogos, 1);
  // An accepted filter is kept in two places, in the running state and in the workstation's
  // settings file, and both must agree.
  EXPECT_EQ(estado().CriteriosPersonal.Empresa, norte);
  EXPECT_EQ(catalogos::LeerCriteriosPersonal(estado().RutaConfigIni()).Empresa, norte);
  EXPECT_TRUE(pagina.AccionHabilitada("BtnEliminafiltro"));
  // PEPE is in NORTE too but stays out, since choosing a company doesn't drop the limit to active
  // persons.
  EXPECT_EQ(ofrecidos(), (std::vector<int>{luis}));

  // The company is changed but Aceptar is not called, so neither the file nor the operators
  // offered may move.
  lista.FiltrarOperarios([&](catalogos::TFiltroConductores& f) { f.ElegirEmpresa(sur); });  // cancelled
  EXPECT_EQ(catalogos::LeerCriteriosPersonal(estado().RutaConfigIni()).Empresa, norte);
  EXPECT_EQ(ofrecidos(), (std::vector<int>{luis}));

  lista.EliminarFiltroOperarios();
  EXPECT_FALSE(pagina.AccionHabilitada("BtnEliminafiltro"));
  // Estado -1 stands for every state, which is why PEPE now appears as well.
  EXPECT_EQ(estado().CriteriosPersonal.Estado, -1);
  EXPECT_EQ(ofrecidos(), (std::vector<int>{luis, ana, baja}));

  // The other lists have no filter buttons; a delete-mode labour list has
  // them disabled.
  app::lists::TPageState piezas;
  TListaLineasMantto materiales(ctx(), ed, TTipoLineasMantto::Materiales, piezas, ini_);
  materiales.Refrescar();
  // The button doesn't exist on this page, which is a different result from one that is there but
  // disabled, as checked below.
  EXPECT_FALSE(piezas.TieneAccion("BtnFiltro"));
  const int r = Registro(v_, QDate(2026, 3, 2), 1000, 0, {});
  TEditorMantenimiento borrar(ctx(), 3, v_, r);
  borrar.Mostrar();
  app::lists::TPageState solo;
  TListaLineasMantto lectura(ctx(), borrar, TTipoLineasMantto::ManoObra, solo, ini_);
  lectura.Refrescar();
  EXPECT_FALSE(solo.AccionHabilitada("BtnFiltro"));
  EXPECT_FALSE(solo.AccionHabilitada("BtnEliminafiltro"));
}

TEST_F(LineasManttoTest, LabourTotalsKeepToThePagesDatesAndShowInDeleteMode) {
  const int r = Registro(v_, QDate(2026, 3, 2), 1000, 0, {});
  // One line lies inside the page's dates, 1 February to 31 March, and one after them. The totals
  // must count the first alone: 2 hours at 10.00 make 20.00, where both lines would give 7 hours
  // and 70.00.
  for (const auto& [fecha, horas] : {std::pair{QDate(2026, 3, 1), 2.0}, std::pair{QDate(2026, 4, 1), 5.0}}) {
    Insertar("HorasRepMantto", {{"MATRICULA", v_}, {"COD_MANTTO", r}, {"FECHA", calc::DiaMotor(fecha)},
                                {"HORAS_TRABAJO", horas}, {"PRECIO_HORA", 10.0}, {"IMPORTE", horas * 10},
                                {"TOTAL", horas * 10}});
  }
  TEditorMantenimiento ed(ctx(), 3, v_, r);
  ed.Mostrar();
  app::lists::TPageState pagina;
  TListaLineasMantto lista(ctx(), ed, TTipoLineasMantto::ManoObra, pagina, ini_, QDate(2026, 2, 1),
                           QDate(2026, 3, 31));
  lista.Refrescar();
  EXPECT_EQ(lista.Filas().size(), 2u);  // the grid keeps every line
  EXPECT_EQ(pagina.Texto("LblTotalHoras"), "2,00");
  EXPECT_EQ(pagina.Texto("LblTotal"), "20,00");
  // The editor is in delete mode (3), so the lines are shown but can't be changed.
  EXPECT_FALSE(lista.AccionesHabilitadas());
  EXPECT_FALSE(pagina.AccionHabilitada("AccionAnadir"));
}

TEST_F(LineasManttoTest, NotesHeightIsKeptWithinItsLimits) {
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  app::lists::TPageState pagina;
  TListaLineasMantto lista(ctx(), ed, TTipoLineasMantto::Materiales, pagina, ini_);
  EXPECT_EQ(lista.AlturaNotas(), 74);  // nothing saved
  lista.MoverNotas(120);
  EXPECT_EQ(lista.AlturaNotas(), 120);
  // A height above the limit is cut to 150 rather than refused, so the earlier 120 is replaced.
  lista.MoverNotas(400);
  EXPECT_EQ(lista.AlturaNotas(), 150);
}

TEST_F(LineasManttoTest, MaterialDialogPageCodeIsRestored) {
  estado().PantallaActual = 15;
  {
    // The object holds the page code for as long as it lives: the constructor sets it and the
    // destructor puts back the earlier 15. The inner block is there to end that life before the
    // next check.
    TPantallaMaterial pantalla(estado(), true);
    EXPECT_EQ(estado().PantallaActual, kPaginaMaterialMantto);
  }
  EXPECT_EQ(estado().PantallaActual, 15);
  {
    TPantallaMaterial pantalla(estado(), false);  // delete: the code stays
    EXPECT_EQ(estado().PantallaActual, 15);
  }
}

// The line navigator's moves: where each button goes, -1 when it is off.
TEST(NavegadorLineas, EachButtonMovesOnlyWhereItCanGo) {
  using M = TMovimientoLinea;
  // Rows count from 0. With row 1 of 3 current, first and previous both lead to 0, and next and
  // last both lead to 2.
  const struct {
    int actual, filas;
    int primero, anterior, siguiente, ultimo;
  } casos[] = {
      {-1, 0, -1, -1, -1, -1},  // no rows: all off
      {0, 1, -1, -1, -1, -1},   // one row: nowhere to go
      {0, 3, -1, -1, 1, 2},     // on the first row
      {1, 3, 0, 0, 2, 2},       // in the middle
      {2, 3, 0, 1, -1, -1},     // on the last row
      {-1, 3, 0, -1, 0, 2},     // no current row: before the first
      {7, 3, 0, -1, 0, 2},      // a stale row out of range counts as none
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.actual) + "/" + std::to_string(c.filas));
    // The expected value is the target row, so a single number covers both where the button goes
    // and whether it is enabled.
    EXPECT_EQ(FilaNavegador(M::Primero, c.actual, c.filas), c.primero);
    EXPECT_EQ(FilaNavegador(M::Anterior, c.actual, c.filas), c.anterior);
    EXPECT_EQ(FilaNavegador(M::Siguiente, c.actual, c.filas), c.siguiente);
    EXPECT_EQ(FilaNavegador(M::Ultimo, c.actual, c.filas), c.ultimo);
  }
}

TEST_F(LineasManttoTest, APartsLineStoredWithoutItsListTextShowsThePartAsTyped) {
  const int registro = Registro(v_, QDate(2026, 2, 1), 1000, 0, {});
  // This line has no ARTI_REPU, so its REPUESTOS is shown; the next has both, and ARTI_REPU wins
  // over the X.
  Insertar("RepuMantto", {{"MATRICULA", v_}, {"COD_MANTTO", registro}, {"REPUESTOS", "CORREA"}, {"CANTIDAD", 1.0}});
  Insertar("RepuMantto",
           {{"MATRICULA", v_}, {"COD_MANTTO", registro}, {"REPUESTOS", "X"}, {"ARTI_REPU", "FILTRO A"}});
  app::lists::TPageState pagina;
  // Built from the vehicle and record codes, with no editor open.
  TListaLineasMantto lista(ctx(), v_, registro, TTipoLineasMantto::Materiales, pagina, ini_);
  lista.Refrescar();
  ASSERT_EQ(lista.Filas().size(), 2u);
  QStringList materiales;
  for (const auto& f : lista.Filas()) materiales << f.Textos[2];
  // Sorted because the order of the two lines is not what is being checked.
  materiales.sort();
  EXPECT_EQ(materiales, QStringList({"CORREA", "FILTRO A"}));
}

// A list shown reads each discount and tax rate once for all its lines; the
// next showing reads them again, so a rate another workstation changed in
// between shows there.
TEST_F(LineasManttoTest, RatesShowOnEveryLineAndFollowACatalogueChangedElsewhere) {
  const int registro = Registro(v_, QDate(2026, 2, 1), 1000, 0, {});
  const int dto = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
  // Both lines use the same discount and tax codes, and no amounts are stored with them, so the
  // figures shown must come from the rates.
  for (const char* pieza : {"CORREA", "FILTRO"}) {
    Insertar("RepuMantto", {{"MATRICULA", v_}, {"COD_MANTTO", registro}, {"REPUESTOS", pieza}, {"CANTIDAD", 2.0},
                            {"PRECIO", 10.0}, {"TIPO_DESCUENTO", dto}, {"TIPO_IMPUESTO", iva_}});
  }
  app::lists::TPageState pagina;
  TListaLineasMantto lista(ctx(), v_, registro, TTipoLineasMantto::Materiales, pagina, ini_);
  // % Dcto., Descuento, Base Imponible, % Aplicado and Total.
  const auto importes = [&] {
    std::vector<QStringList> filas;
    for (const auto& f : lista.Filas()) filas.push_back({f.Textos[8], f.Textos[9], f.Textos[10], f.Textos[11], f.Textos[13]});
    return filas;
  };
  lista.Refrescar();
  // 2 x 10.00 = 20.00, less 10 % leaves 18.00, and 21 % tax (3.78) makes 21.78. At 10 % tax the
  // same base gives 19.80.
  const QStringList con21 = {"10,00", "2,00", "18,00", "21,00", "21,78"};
  EXPECT_EQ(importes(), (std::vector<QStringList>{con21, con21}));
  // The change goes through the second workstation's context, not through the one the list uses.
  calc::TConsulta cambio(ctx2(), calc::TBase::Principal,
                         {"Update Impuestos Set IMPUESTOS = 10 Where Codigo = " + std::to_string(iva_)});
  cambio.Ejecutar();
  lista.Refrescar();
  const QStringList con10 = {"10,00", "2,00", "18,00", "10,00", "19,80"};
  EXPECT_EQ(importes(), (std::vector<QStringList>{con10, con10}));
}

}  // namespace
}  // namespace mantto::testing
