// The equipment breakdown editor: Accept as one transaction (totals, state
// and the machine's state, hours, stock, commit), the exit date check, the
// machine's own group rows beside a vehicle breakdown of the same code,
// Escape, delete and the line lists' rules.
#include <gtest/gtest.h>

#include "app/equipment/edicion_averias_equi.h"
#include "app/equipment/lineas_averias_equi.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/kit/linea_trabajo_externo.h"
#include "app/purchasing/linea_material.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

using calc::TBase;

// Drives the equipment breakdown editor against a test database with one machine, one warehouse
// article, one tax and three breakdown groups, then reads the tables back to check what was
// stored. Ejemplo fills a whole breakdown through the editor and its line dialogs and returns its
// code, and several tests reopen that record to edit, close or delete it. Lines and groups reach
// the tables as soon as their own dialog accepts them, so the editor must then either confirm them
// in Aceptar or take them out again in Cancelar or Escape. Dialog answers are queued beforehand in
// TRespuestasSimuladas, which also keeps the messages shown.
class EdicionAveriasEquiTest : public EquiposTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs. New breakdowns take this day as their entry date, so the
    // exit dates and workshop days expected below are counted from it.
    hoy_ = QDate(2025, 6, 10);
    EquiposTest::SetUp();
    // The error log path is set through a static call, not on this object, so TearDown has to
    // clear it or it would still point into this test's folder afterwards.
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado().Config.Almacen_Repu = true;
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    a_ = Insertar("StockRep", {{"ARTICULO", "FILTRO A"}, {"CANTIDAD", 10.0}, {"PRECIO", 12.5}});
    // State "0" and 1250 hours are the starting point: a new breakdown proposes those hours, and
    // an open breakdown turns the state into "1".
    e_ = Maquina("E-0100", "0", 1250);
    Cambiar("Equipos1", e_, {{"COD_EQUIPO", "E-0100"}});
    hidraulica_ = Catalogo("GrupoAverias", "GRUPO", "HIDRÁULICA");
    motor_ = Catalogo("GrupoAverias", "GRUPO", "MOTOR");
    frenos_ = Catalogo("GrupoAverias", "GRUPO", "FRENOS");
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    EquiposTest::TearDown();
  }
  static const kit::TDescripcionLineas& DescAver(TTipoLineasAveriaEqui tipo) {
    return DescripcionLineasAveriaEqui(tipo);
  }
  // Builds the filter as plain text from an integer code; callers append further conditions to the
  // returned string.
  static std::string DondeAver(const std::string& campo, int valor) {
    return "Where " + campo + " = " + std::to_string(valor);
  }

  // The breakdown of the example: entry 2025-06-10, 1.260 h, HIDRÁULICA,
  // labour 2 h x 30,00 (21 %), 2 of A (21 %), external work typed 80,00
  // (21 %).
  int Ejemplo(const QDate& salida = {}) {
    // The second argument is the mode: 1 adds, 2 edits and 3 deletes. Modes 2 and 3 also take the
    // code of the breakdown as the last argument.
    TEditorAveriaEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    EXPECT_EQ(ed.Datos.Horas, 1250);
    // Ten hours above the machine's 1250, so the test can tell that Accept carried the new reading
    // over to the machine.
    ed.Datos.Horas = 1260;
    ed.Datos.FechaFin = salida;
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AnadirGrupo(hidraulica_));
    {
      // The line dialog works on the open editor `ed`, so its scope ends before the editor is
      // accepted.
      kit::TLineaManoObra l(ctx(), ed, DescAver(TTipoLineasAveriaEqui::ManoObra), 1);
      l.Mostrar();
      l.Horas = 2;
      l.Precio = 30;
      // Stands for leaving the hours or price field, which works out the amount: 2 x 30 = 60.
      l.SalirHorasPrecio();
      // The code of the tax row, not the percentage; the 21 % is found through it.
      l.TipoImpuesto = iva_;
      EXPECT_TRUE(l.Aceptar());
    }
    {
      // The material editor receives only ed.Edicion() and the parent keys, not the editor itself,
      // unlike the labour and external work dialogs.
      purchasing::TEdicionLineaMaterial linea(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuAveriasEqui"),
                                              purchasing::TModoEdicion::Anadir, 0,
                                              {kit::ClavesPadre(ed), kit::FechaLineaNueva(ctx(), ed)});
      EXPECT_TRUE(linea.ElegirArticulo(a_));
      linea.Datos().almacen = true;
      linea.Datos().cantidad = warehouse::Moneda(2.0);
      linea.Datos().precio = warehouse::Moneda(12.5);
      linea.Datos().tipo_impuesto = iva_;
      EXPECT_TRUE(linea.Aceptar());
      // The editor has to be told by hand that a part line was added, because the material editor
      // holds no reference to it.
      ed.LineaCambiada();
    }
    {
      kit::TLineaTrabajoExterno l(ctx(), ed, DescAver(TTipoLineasAveriaEqui::TrabajoExterno), 1);
      l.Mostrar();
      l.ImporteMob = 80;
      l.TipoImpuMob = iva_;
      // "Aceptar" waits for the exit date (kept empty here, as before).
      EXPECT_FALSE(l.AceptarHabilitado());
      l.FechaFin = l.FechaIni;
      EXPECT_TRUE(l.AceptarHabilitado());
      // The missing exit date only holds back AceptarHabilitado: Aceptar called directly still
      // stores the line with the date empty.
      l.FechaFin = QDate();
      EXPECT_TRUE(l.Aceptar());
    }
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_TRUE(ed.Aceptar());
    // The code is read after Aceptar because a new breakdown can be given another code at that
    // moment, when a second workstation had reserved the same one.
    return ed.Averia();
  }
  // Relies on the machine existing: at(0) throws when the query returns no row.
  std::string EstadoMaquina() { return Textos("Equipos1", "ESTADO_EQUI", DondeAver("Codigo", e_)).at(0); }

  int taller_ = 0, iva_ = 0, a_ = 0, e_ = 0, hidraulica_ = 0, motor_ = 0, frenos_ = 0;
};

TEST_F(EdicionAveriasEquiTest, AcceptSavesTotalsStateHoursAndStock) {
  // Created before Ejemplo so that every dialog raised while filling and accepting the breakdown
  // is captured and can fail the test at the end.
  common::TRespuestasSimuladas respuestas;
  const int r = Ejemplo();
  // Labour 60.00 plus 21 % (12.60) gives 72.60, parts 25.00 plus 5.25 give 30.25, and external
  // work 80.00 plus 16.80 gives 96.80. Together they make 199.65.
  EXPECT_NEAR(Num("AveriasEqui", r, "TOTAL_MOB"), 72.60, 1e-9);
  EXPECT_NEAR(Num("AveriasEqui", r, "TOTAL_MAT"), 30.25, 1e-9);
  EXPECT_NEAR(Num("AveriasEqui", r, "TOT_MOB_REP_EXT"), 96.80, 1e-9);
  EXPECT_EQ(Num("AveriasEqui", r, "TOT_MAT_REP_EXT"), 0);
  EXPECT_NEAR(Num("AveriasEqui", r, "TOTAL_REP"), 199.65, 1e-9);
  // "T" is stored while there is no exit date and "R" once there is one.
  EXPECT_EQ(Textos("AveriasEqui", "ESTADO", DondeAver("Codigo", r)), std::vector<std::string>{"T"});
  EXPECT_EQ(Textos("AveriasEqui", "S_MATRI_EQUI", DondeAver("Codigo", r)), std::vector<std::string>{"E-0100"});
  EXPECT_EQ(EstadoMaquina(), "1");
  EXPECT_EQ(Num("Equipos1", e_, "HORAS_TRABAJO"), 1260);
  // Ten units in stock less the two on the part line, with one issue row to account for them.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", DondeAver("Cod_Aver_Equi", r)), 1);
  EXPECT_EQ(Contar("GrupoAveriaRealizada", DondeAver("Cod_Averia", r)), 1);
  // A staged group row carries the mark 'A'; Accept must clear it, or the row would still look
  // pending.
  EXPECT_EQ(Contar("GrupoAveriaRealizada", DondeAver("Cod_Averia", r) + " and Accion = 'A'"), 0);
  // The local journals hold what Cancel would need to undo, so after a commit they must be empty.
  for (const char* t : {"AuxHorRepAverEqui", "AuxRepuAverEqui", "AuxRepExternaEqui", "AuxGrupoAverReali"}) {
    EXPECT_EQ(Contar(t, "", TBase::Local), 0) << t;
  }
  for (const auto& m : respuestas.Mostrados()) ADD_FAILURE() << m.texto.toStdString();
}

TEST_F(EdicionAveriasEquiTest, TwoWorkstationsAddingForOneMachineTotalOnlyTheirOwnLines) {
  // Both hold the same reserved code and the same machine: the lines the
  // other workstation has staged meanwhile are not part of this breakdown.
  common::TRespuestasSimuladas respuestas;
  estado2().Derechos = {true, true, true};
  TEditorAveriaEqui a(ctx(), 1, e_);
  TEditorAveriaEqui b(ctx2(), 1, e_);
  a.Mostrar();
  b.Mostrar();
  // Reserving does not use up the code, so both editors start with the same one; this clash is
  // what the rest of the test depends on.
  ASSERT_EQ(a.Averia(), b.Averia());
  // The context is a parameter because each line must be written through the workstation that owns
  // its editor.
  const auto mano_obra = [this](TEditorAveriaEqui& ed, const calc::CalcContext& c, double horas) {
    ed.ElegirTaller(taller_);
    kit::TLineaManoObra l(c, ed, DescAver(TTipoLineasAveriaEqui::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = 10;
    l.SalirHorasPrecio();
    EXPECT_TRUE(l.Aceptar());
  };
  mano_obra(a, ctx(), 1);
  mano_obra(b, ctx2(), 2);
  {
    kit::TLineaTrabajoExterno l(ctx(), a, DescAver(TTipoLineasAveriaEqui::TrabajoExterno), 1);
    l.Mostrar();
    l.ImporteMob = 80;
    EXPECT_TRUE(l.Aceptar());
  }
  // `b` accepts first with 2 x 10 = 20 and no tax. The 10 of labour and 80 of external work staged
  // by `a` under the same code must not enter its totals.
  ASSERT_TRUE(b.Aceptar());
  EXPECT_EQ(Num("AveriasEqui", b.Averia(), "TOTAL_MOB"), 20);
  EXPECT_EQ(Num("AveriasEqui", b.Averia(), "TOT_MOB_REP_EXT"), 0);
  EXPECT_EQ(Num("AveriasEqui", b.Averia(), "TOTAL_REP"), 20);
  ASSERT_TRUE(a.Aceptar());
  // The codes were equal before and differ now, so a row can only be looked up by the code read
  // after Aceptar.
  EXPECT_NE(a.Averia(), b.Averia());
  EXPECT_EQ(Num("AveriasEqui", a.Averia(), "TOTAL_MOB"), 10);
  EXPECT_EQ(Num("AveriasEqui", a.Averia(), "TOT_MOB_REP_EXT"), 80);
  EXPECT_EQ(Num("AveriasEqui", a.Averia(), "TOTAL_REP"), 90);
}

TEST_F(EdicionAveriasEquiTest, ExitDateClosesTheBreakdownAndAnEarlierOneIsRefused) {
  const int r = Ejemplo();
  common::TRespuestasSimuladas respuestas;
  struct {
    QDate salida;
    bool acepta;
    const char* estado;
    const char* maquina;
    double dias;  // the workshop days stored (the earlier exit is refused)
  } const casos[] = {{QDate(2025, 6, 8), false, "T", "1", 0},
                     {QDate(2025, 6, 13), true, "R", "0", 3},
                     {QDate(2025, 6, 10), true, "R", "0", 1}};
  // The cases run on one record and their order matters: the refused date comes first, while
  // FECHAFIN is still null. From the entry on the 10th, the 13th gives 3 days, and leaving on the
  // 10th itself counts as 1 day, not 0.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.salida.toString().toStdString());
    TEditorAveriaEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    ed.Datos.FechaFin = c.salida;
    // Accept is enabled even for the date that is too early; the comparison with the entry date is
    // made inside Aceptar.
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_EQ(ed.Aceptar(), c.acepta);
    if (!c.acepta) {
      EXPECT_EQ(respuestas.Mostrados().back().texto, "Fecha de Salida menor que Fecha de Entrada");
      EXPECT_TRUE(EsNulo("AveriasEqui", r, "FECHAFIN"));
    }
    EXPECT_EQ(Textos("AveriasEqui", "ESTADO", DondeAver("Codigo", r)), std::vector<std::string>{c.estado});
    EXPECT_EQ(EstadoMaquina(), c.maquina);
    if (c.acepta) {
      EXPECT_EQ(Num("AveriasEqui", r, "DIAS_TALLER"), c.dias);
    }
  }
  // A machine "Baja" stays so whatever its breakdowns do.
  Cambiar("Equipos1", e_, {{"ESTADO_EQUI", "2"}});
  TEditorAveriaEqui ed(ctx(), 2, e_, r);
  ed.Mostrar();
  // Clearing the exit date reopens the breakdown, which would put a machine in state "0" back to
  // "1"; state "2" has to win over that.
  ed.Datos.FechaFin = {};
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(EstadoMaquina(), "2");
}

TEST_F(EdicionAveriasEquiTest, MachineStateRule) {
  struct {
    const char* actual;
    bool abierta, otras;
    const char* nuevo;
  } const casos[] = {{"0", true, false, "1"}, {"1", false, false, "0"}, {"1", false, true, "1"},
                     {"2", true, false, "2"}, {"2", false, false, "2"}, {"0", false, false, "0"}};
  // State "2" is kept whatever the flags say. In the other cases the machine is "1" while this
  // breakdown or another one is open, so closing one of two leaves "1", and it is "0" when none
  // is.
  for (const auto& c : casos) EXPECT_EQ(EstadoEquipoTrasAveria(c.actual, c.abierta, c.otras), c.nuevo);
}

TEST_F(EdicionAveriasEquiTest, GroupsAreTheMachinesOwnAndDeleteReturnsTheStock) {
  // A vehicle breakdown whose code the machine's next breakdown will take.
  const int r_esperado = calc::ReservarCodigo(ctx(), "AveriasEqui");
  const int vehiculo_grupo = Insertar("GrupoAveriaRealizada", {{"MATRICULA", 7},
                                                               {"GRUPO_AVERIA", motor_},
                                                               {"S_GRUPO_AVERIA", "MOTOR"},
                                                               {"COD_AVERIA", r_esperado},
                                                               {"ACCION", " "}});
  const int r = Ejemplo();
  // Without equal codes the vehicle's row would not collide with the machine's, and the checks
  // below would prove nothing.
  ASSERT_EQ(r, r_esperado);
  common::TRespuestasSimuladas respuestas;
  {
    TEditorAveriaEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    // Two rows carry this breakdown code, but the one with a MATRICULA belongs to the vehicle and
    // is left out.
    EXPECT_EQ(ed.Grupos().size(), 1u);
    // The vehicle's row already has MOTOR under the same code, and the group is still accepted
    // here: duplicates are looked for among the machine's own groups. The second attempt is a real
    // duplicate.
    EXPECT_TRUE(ed.AnadirGrupo(motor_));
    EXPECT_FALSE(ed.AnadirGrupo(motor_));
    EXPECT_EQ(respuestas.Mostrados().back().texto, "El Grupo de Avería ya existe");
    EXPECT_TRUE(ed.AnadirGrupo(frenos_));
    // Answers are button positions: 0 is Yes and 1 is No.
    respuestas.EnCola({0});  // Sí
    EXPECT_TRUE(ed.Escape());
    EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea cerrar el diálogo sin guardar los cambios?");
  }
  EXPECT_EQ(Contar("GrupoAveriaRealizada", DondeAver("Cod_Averia", r)), 2);  // HIDRÁULICA and the vehicle's
  EXPECT_EQ(Contar("AuxGrupoAverReali", "", TBase::Local), 0);
  TEditorAveriaEqui ed(ctx(), 3, e_, r);
  ed.Mostrar();
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  // Deleting returns the two units issued, 8 + 2 = 10, and removes the issue with the breakdown.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("SalidaRep"), 0);
  EXPECT_EQ(Contar("AveriasEqui"), 0);
  for (const char* t : {"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"}) EXPECT_EQ(Contar(t), 0) << t;
  // The row left is the vehicle's, although it shares the deleted breakdown's code.
  EXPECT_EQ(Contar("GrupoAveriaRealizada"), 1);
  EXPECT_EQ(Num("GrupoAveriaRealizada", vehiculo_grupo, "MATRICULA"), 7);
  EXPECT_EQ(EstadoMaquina(), "0");  // no open breakdown left
}

TEST_F(EdicionAveriasEquiTest, FailureInsideAcceptOrDeleteChangesNothing) {
  TEditorAveriaEqui ed(ctx(), 1, e_);
  ed.Mostrar();
  ASSERT_TRUE(ed.AnadirGrupo(hidraulica_));
  for (const char* paso : {"registro", "stock", "horas", "avisos"}) {
    SCOPED_TRACE(paso);
    // TrasPaso is called with the name of each step, and throwing there simulates a failure at
    // that point. The names must match those the editor uses: with an unknown one nothing would
    // throw and Accept would succeed.
    ed.TrasPaso = [paso](const std::string& p) {
      if (p == paso) throw std::runtime_error("falla");
    };
    common::TRespuestasSimuladas respuestas;
    // The same editor is tried once per step, so a failed Accept must also leave it usable for the
    // next attempt.
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_TRUE(respuestas.Mostrados().at(0).texto.startsWith("Error al AÑADIR registro."));
    EXPECT_EQ(Contar("AveriasEqui"), 0);
    EXPECT_EQ(EstadoMaquina(), "0");
  }
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  // The group staged before the failures is still there, and Cancelar is what removes it.
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(Contar("GrupoAveriaRealizada"), 0);

  const int r = Ejemplo();
  for (const char* paso : {"stock", "registro", "estado"}) {
    // Called directly, the delete lets the exception out, whereas the editor's Aceptar catches it
    // and shows a message.
    EXPECT_THROW(BorrarAveriaEqui(ctx(), r,
                                  [paso](const std::string& p) {
                                    if (p == paso) throw std::runtime_error("falla");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(Contar("AveriasEqui"), 1);
    EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
    EXPECT_EQ(EstadoMaquina(), "1");
  }
}

// A new breakdown can be accepted with its entry date alone (no
// workshop); a service cleared is saved as 0 with no name, the chosen
// document with its whole path. Editing, the parts' warranty or the
// order date alone is a change.
TEST_F(EdicionAveriasEquiTest, EntryDateAloneAcceptsAClearedServiceIsSavedEmptyAndWarrantyOrOrderDateIsAChange) {
  const int grua = Catalogo("Servicios", "SERVICIO", "GRUA");
  const QString documento = QString::fromStdString(carpeta_ + "/documentos/averias/parte 7.pdf");
  int averia = 0;
  {
    TEditorAveriaEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    ASSERT_TRUE(ed.Datos.FechaInicio.isValid());
    EXPECT_EQ(ed.Datos.Taller, 0);
    EXPECT_TRUE(ed.AceptarHabilitado());
    ed.ElegirServicio(grua);
    EXPECT_EQ(ed.Datos.SServicio, "GRUA");
    ed.QuitarServicio();
    ed.Datos.Anverso = documento;
    // No parts lines: the parts list's total is empty, not "0,00".
    app::lists::TPageState pagina;
    TListaRepuestosAverEqui repuestos(ctx(), ed, pagina, QString::fromStdString(carpeta_ + "/Config.ini"));
    repuestos.Refrescar();
    // Tells a label written as empty from one that was never written, since both could read as "".
    EXPECT_TRUE(pagina.TieneTexto("LblTotalMateriales"));
    EXPECT_EQ(pagina.Texto("LblTotalMateriales"), "");
    ASSERT_TRUE(ed.Aceptar());
    averia = ed.Averia();
  }
  EXPECT_EQ(Num("AveriasEqui", averia, "SERVICIO"), 0);
  EXPECT_EQ(Textos("AveriasEqui", "S_SERVICIO", DondeAver("Codigo", averia)), std::vector<std::string>{""});
  EXPECT_EQ(Textos("AveriasEqui", "ANVERSO", DondeAver("Codigo", averia)),
            std::vector<std::string>{documento.toStdString()});
  // The warehouse in use but no part lines: no issue, no stock moved.
  EXPECT_EQ(Contar("SalidaRep"), 0);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  // Each date gets its own editor, dropped without accepting, so the second round starts from the
  // unchanged record and one field alone has to enable Accept.
  for (QDate averias::TDatosAveria::*fecha : {&averias::TDatosAveria::GarantiaMat, &averias::TDatosAveria::FechaPedido}) {
    TEditorAveriaEqui ed(ctx(), 2, e_, averia);
    ed.Mostrar();
    EXPECT_FALSE(ed.AceptarHabilitado());
    ed.Datos.*fecha = QDate(2025, 9, 1);
    EXPECT_TRUE(ed.AceptarHabilitado());
  }
}

// A breakdown opened to be deleted lists the lines of each kind with the
// labour totals, every action of its lists disabled.
TEST_F(EdicionAveriasEquiTest, ABreakdownBeingDeletedListsItsLinesWithEveryActionOff) {
  const int averia = Ejemplo();
  TEditorAveriaEqui ed(ctx(), 3, e_, averia);
  ed.Mostrar();
  app::lists::TPageState pagina;
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  for (const TTipoLineasAveriaEqui tipo :
       {TTipoLineasAveriaEqui::ManoObra, TTipoLineasAveriaEqui::Materiales, TTipoLineasAveriaEqui::TrabajoExterno}) {
    SCOPED_TRACE(static_cast<int>(tipo));
    // Mode 3 in the editor is what switches the actions off; the list itself is built as for any
    // other mode.
    kit::TListaLineas lista(ctx(), ed, DescAver(tipo), pagina, ini);
    lista.Refrescar();
    EXPECT_EQ(lista.Filas().size(), 1u);
    EXPECT_FALSE(lista.AccionesHabilitadas());
    for (const char* accion : {"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionOcultarColumnas"}) {
      EXPECT_FALSE(pagina.AccionHabilitada(accion)) << accion;
    }
    if (tipo == TTipoLineasAveriaEqui::ManoObra) {
      EXPECT_EQ(pagina.Texto("LblTotalHoras"), "2,00");
      EXPECT_EQ(pagina.Texto("LblTotal"), "72,60");
    }
  }
  // The parts list's own total: 2 x 12,50 at 21 %.
  TListaRepuestosAverEqui repuestos(ctx(), ed, pagina, ini);
  repuestos.Refrescar();
  EXPECT_FALSE(repuestos.AccionesHabilitadas());
  EXPECT_EQ(pagina.Texto("LblTotalMateriales"), "30,25");
}

TEST_F(EdicionAveriasEquiTest, BreakdownLabourLineNeedsOnlyItsDateAndStoresTheAmountItsMoneyIsOn) {
  TEditorAveriaEqui ed(ctx(), 1, e_);
  ed.Mostrar();
  kit::TLineaManoObra l(ctx(), ed, DescAver(TTipoLineasAveriaEqui::ManoObra), 1);
  l.Mostrar();
  EXPECT_TRUE(l.AceptarHabilitado());  // the date alone
  l.Horas = 2.5;
  l.Precio = 20;
  l.SalirHorasPrecio();
  l.Importe = 60;  // typed over hours x price
  l.TipoImpuesto = 0;
  ASSERT_TRUE(l.Aceptar());
  // Hours x price win over the typed amount, and the line stores the amount
  // its money is on.
  EXPECT_EQ(Num("HorRepAverEqui", l.Linea(), "IMPORTE"), 50);
  EXPECT_EQ(Num("HorRepAverEqui", l.Linea(), "TOTAL"), 50);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(Contar("HorRepAverEqui"), 0);
}

}  // namespace
}  // namespace equipos::testing
