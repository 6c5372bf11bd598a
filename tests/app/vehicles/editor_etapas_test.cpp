// The vehicle editor's staged lines: what the tabs write and journal (as the
// line editors do), committed by Accept or undone by Cancel, with a second
// workstation editing another vehicle meanwhile.
#include <gtest/gtest.h>

#include "app/vehicles/dotacion.h"
#include "app/vehicles/repu_matri.h"
#include "common/mensajes.h"
#include "tests/app/vehicles/editor_fixture.h"

namespace vehicles::testing {
namespace {

using calc::TAccionLinea;
using calc::TBase;
using common::TRespuestasSimuladas;

// Checks how lines staged in the vehicle editor are kept or undone. The helpers stand in for the
// tabs: they write each line straight into its main table, marked in ACCION, and note it in the
// journals of the editor's Etapas(), which live in the local database. Aceptar then makes the
// lines final and clears the marks, while Cancelar, or destroying the editor, uses the journals to
// restore what was there. Several tests open a second editor from another workstation's context,
// whose staged lines must not be touched. The order of noting and writing matters: a change or
// deletion is journalled before the row is altered.
class EtapasVehiculoTest : public EditorVehiculoTest {
 protected:
  // A tab adds a line of the open vehicle and journals it.
  int Anadir(TEditorVehiculo& ed, const std::string& tabla, calc::testing::TFila fila) {
    // Staged lines already carry the code the editor expects for its vehicle. The row list is
    // passed by value, so these additions stay out of the caller's copy.
    fila.push_back({"MATRICULA", ed.Codigo()});
    fila.push_back({"ACCION", "A"});
    const int linea = Insertar(tabla, fila);
    // An added line is journalled after the insert, since its code exists only then. Undoing it
    // means deleting that row, so no earlier values are needed.
    ed.Etapas().AnotarLinea(tabla, linea, TAccionLinea::Anadir);
    return linea;
  }
  // A tab journals a line, then changes it.
  void Modificar(TEditorVehiculo& ed, const std::string& tabla, int linea, calc::testing::TFila cambios) {
    // Must come before the change: the journal has to take the row with its old values, which are
    // what Cancel puts back.
    ed.Etapas().AnotarLinea(tabla, linea, TAccionLinea::Modificar);
    cambios.push_back({"ACCION", "M"});
    cambios.push_back({"MODIFICADO", true});
    Cambiar(tabla, linea, cambios);
  }
  void Eliminar(TEditorVehiculo& ed, const std::string& tabla, int linea) {
    if (tabla == "RepuMatri") {
      // The parts tab asks, journals and deletes.
      TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      ASSERT_TRUE(EliminarRepuMatri(ctx(), linea));
      return;
    }
    // Journalled while the row still exists; after the deletion there would be nothing left to
    // copy.
    ed.Etapas().AnotarLinea(tabla, linea, TAccionLinea::Eliminar);
    Borrar(tabla, linea);
  }
  // A date field of every selected row (engine day numbers).
  std::vector<double> Fechas(const std::string& tabla, const std::string& condicion, const char* campo) {
    calc::TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbFechas from " + tabla + " " + condicion});
    engine::TEngineQuery& r = q.Abrir();
    std::vector<double> fechas;
    for (r.First(); !r.Eof(); r.Next()) fechas.push_back(calc::Numero(r.FieldByName(campo)));
    return fechas;
  }
  // Adds up the rows of all the editor's journals in the local database. Zero means that nothing
  // is left to undo.
  int Journals() {
    int filas = 0;
    for (const std::string& diario : DiariosEditorVehiculo()) filas += Contar(diario, "", TBase::Local);
    return filas;
  }
};

// Opening writes nothing to the main database: the lines without a vehicle
// are the daily update's (app/shell/lineas_sin_vehiculo.h).
TEST_F(EtapasVehiculoTest, OpeningEmptiesTheJournalsAndLeavesTheMainDatabase) {
  // Remains of an earlier session for some other vehicle, one row in each of three journals.
  // Opening an editor must clear them, or a later Cancel could act on lines that are not its own.
  Insertar("AuxCombusVehi", {{"MATRICULA", 5}}, TBase::Local);
  Insertar("AuxDotacion", {{"MATRICULA", 5}}, TBase::Local);
  Insertar("AuxRepuMatri", {{"MATRICULA", 5}}, TBase::Local);
  // Lines with vehicle code 0 belong to no vehicle. They are put in to show that opening an editor
  // does not clean them up.
  Insertar("ConductorVehi", {{"MATRICULA", 0}, {"COD_CONDUCTOR", 1}});
  Insertar("CombusVehi", {{"MATRICULA", 0}, {"ORDEN_COMBUS", 1}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  EXPECT_EQ(Journals(), 0);
  EXPECT_EQ(Contar("ConductorVehi"), 1);
  EXPECT_EQ(Contar("CombusVehi"), 1);
}

TEST_F(EtapasVehiculoTest, TwoWorkstationsAddingAVehicleEachKeepTheirOwnDriverLines) {
  const int conductor1 = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  const int conductor2 = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}});
  TEditorVehiculo uno(ctx(), TModoVehiculo::Anadir);
  TEditorVehiculo dos(ctx2(), TModoVehiculo::Anadir);
  // Both expect the same code for their vehicle.
  ASSERT_EQ(uno.Codigo(), dos.Codigo());
  const int l1 = Anadir(uno, "ConductorVehi", {{"COD_CONDUCTOR", conductor1}, {"CONDUCTOR", "ANA"}});
  // The other's driver tab journals straight into the line session.
  const int l2 = [&] {
    const int linea = Insertar("ConductorVehi", {{"MATRICULA", dos.Codigo()}, {"COD_CONDUCTOR", conductor2},
                                                 {"CONDUCTOR", "LUIS"}, {"ACCION", "A"}});
    dos.Etapas().Sesion().AnotarLinea(LineasConductorVehi(), linea, TAccionLinea::Anadir);
    return linea;
  }();
  Requeridos(uno, "1111-AAA");
  Requeridos(dos, "2222-BBB");
  // Both staged lines hold the same vehicle code here, so an Accept that took its lines by that
  // code alone would also take the other workstation's.
  ASSERT_TRUE(uno.Aceptar());
  // The first Accept got the expected code; the other's line, of that code
  // too, is still staged.
  EXPECT_EQ(Textos("ConductorVehi", "ACCION", "Where Codigo = " + std::to_string(l2)), std::vector<std::string>{"A"});
  ASSERT_TRUE(dos.Aceptar());
  // The expected code is already taken, so the second editor gets another one on Accept. Its
  // staged line must move to the new code, as the check on l2 confirms.
  EXPECT_NE(uno.Codigo(), dos.Codigo());
  EXPECT_EQ(Num("ConductorVehi", l1, "MATRICULA"), uno.Codigo());
  EXPECT_EQ(Num("ConductorVehi", l2, "MATRICULA"), dos.Codigo());
  EXPECT_EQ(Textos("Matriculas", "MATRICULA", "Where Codigo = " + std::to_string(dos.Codigo())),
            std::vector<std::string>{"2222-BBB"});
  // Both marks are empty: each line was made final by its own editor's Accept.
  EXPECT_EQ(Textos("ConductorVehi", "ACCION"), (std::vector<std::string>{"", ""}));
}

TEST_F(EtapasVehiculoTest, CancelAsksOnlyWhenSomethingChangedAndEscapeAlwaysAsks) {
  const int v = Vehiculo("1234-BCD");
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 1; });  // No
  {
    // Nothing has been touched, so Cancel closes without a dialog, even though the simulated
    // answer would have been No.
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    EXPECT_TRUE(ed.Cancelar());
    EXPECT_TRUE(respuestas.Mostrados().empty());
  }
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    // Escape asks although nothing changed, and the answer No keeps the editor open for the steps
    // that follow.
    EXPECT_FALSE(ed.Escape());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Cerrar diálogo");
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cerrar el diálogo sin guardar los cambios?");
    // A deleted part alone is a change to ask about.
    const int filtro = Insertar("RepuMatri", {{"MATRICULA", v}, {"ARTICULO", "FILTRO"}});
    Eliminar(ed, "RepuMatri", filtro);
    EXPECT_FALSE(ed.Cancelar());
    // One from Escape and one from Cancel. The question about deleting the part went to the
    // helper's own simulator.
    EXPECT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(Contar("RepuMatri"), 0);
  }
  // Closed without an answer: the part is back all the same.
  EXPECT_EQ(Textos("RepuMatri", "ARTICULO"), std::vector<std::string>{"FILTRO"});
}

TEST_F(EtapasVehiculoTest, CancelAfterFuelAddedDriverChangedAndDriverAndPartDeleted) {
  const int v = Vehiculo("1234-BCD");
  const int otro = Vehiculo("9999-ZZZ");
  const int fuel1 = Insertar("CombusVehi", {{"MATRICULA", v}, {"ORDEN_COMBUS", 1}, {"COMBUSTIBLE", "GASOIL"}});
  const int ana = Insertar("ConductorVehi", {{"MATRICULA", v}, {"COD_CONDUCTOR", 1}, {"CONDUCTOR", "ANA"}});
  const int luis = Insertar("ConductorVehi", {{"MATRICULA", v}, {"COD_CONDUCTOR", 2}, {"CONDUCTOR", "LUIS"}});
  const int filtro = Insertar("RepuMatri", {{"MATRICULA", v}, {"COD_ARTICULO", 8}, {"ARTICULO", "FILTRO"}});
  TEditorVehiculo ajeno(ctx2(), TModoVehiculo::Editar, otro);
  const int suyo = Insertar("ConductorVehi", {{"MATRICULA", otro}, {"COD_CONDUCTOR", 4}, {"ACCION", "A"}});
  // Staged from the other workstation before the first editor opens, so neither that opening nor
  // its Cancel may clear it.
  ajeno.Etapas().AnotarLinea("ConductorVehi", suyo, TAccionLinea::Anadir);

  TRespuestasSimuladas respuestas;
  // The answers are used in order: the first Cancel gets 1 and stays open, the second gets 0 and
  // undoes the lines.
  respuestas.EnCola({1, 0});  // No, then Sí
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    Anadir(ed, "CombusVehi", {{"ORDEN_COMBUS", 2}, {"COMBUSTIBLE", "ADBLUE"}});
    Modificar(ed, "ConductorVehi", ana, {{"COD_CONDUCTOR", 3}, {"CONDUCTOR", "EVA"}});
    Eliminar(ed, "ConductorVehi", luis);
    Eliminar(ed, "RepuMatri", filtro);
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_FALSE(ed.Cancelar());
    // Refusing to cancel leaves the staged lines alone: GASOIL and the added ADBLUE are both still
    // there.
    EXPECT_EQ(Contar("CombusVehi", De(v)), 2);
    EXPECT_TRUE(ed.Cancelar());
  }
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_EQ(Textos("CombusVehi", "COMBUSTIBLE", De(v)), std::vector<std::string>{"GASOIL"});
  EXPECT_EQ(Num("CombusVehi", fuel1, "ORDEN_COMBUS"), 1);
  // ANA had been changed to EVA and LUIS deleted. Both are back with their old names, in the
  // original order and without marks.
  EXPECT_EQ(Textos("ConductorVehi", "CONDUCTOR", De(v)), (std::vector<std::string>{"ANA", "LUIS"}));
  EXPECT_EQ(Textos("ConductorVehi", "ACCION", De(v)), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Textos("RepuMatri", "ARTICULO", De(v)), std::vector<std::string>{"FILTRO"});
  // The other workstation still has a journalled line, so the zero also shows that its journal is
  // kept apart from this one.
  EXPECT_EQ(Journals(), 0);
  // The other workstation's staged line is still there, still staged.
  EXPECT_EQ(Textos("ConductorVehi", "ACCION", De(otro)), std::vector<std::string>{"A"});
}

TEST_F(EtapasVehiculoTest, OwnFuelFlagsComeFromTheFuelLines) {
  struct Caso {
    std::vector<std::pair<int, bool>> lineas;  // order, own tank
    bool p1, p2, p3;
  };
  // The line's order picks the flag: order 1 sets COMBUS_PROPIO, 2 sets COMBUS_PROPIO2 and 3 sets
  // COMBUS_PROPIO3. In the second case order 3 has a line without its own tank, so only the second
  // flag is true. With no lines all three are false.
  for (const Caso& c : {Caso{{{1, true}}, true, false, false}, Caso{{{2, true}, {3, false}}, false, true, false},
                        Caso{{}, false, false, false}}) {
    // The vehicle starts with all three flags true, so each expected false must really be written
    // by Accept. The number of lines ends the plate, giving a different one for each case: 1, 2
    // and 0.
    const int v = Vehiculo("1234-BC" + std::to_string(c.lineas.size()),
                           {{"COMBUS_PROPIO", true}, {"COMBUS_PROPIO2", true}, {"COMBUS_PROPIO3", true}});
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    for (const auto& [orden, propio] : c.lineas) {
      Anadir(ed, "CombusVehi", {{"ORDEN_COMBUS", orden}, {"COMBUS_PROPIO", propio}});
    }
    ed.Datos().km_inicio = 1;
    ASSERT_TRUE(ed.Aceptar());
    EXPECT_EQ(Valor("Matriculas", v, "COMBUS_PROPIO").Boolean(), c.p1);
    EXPECT_EQ(Valor("Matriculas", v, "COMBUS_PROPIO2").Boolean(), c.p2);
    EXPECT_EQ(Valor("Matriculas", v, "COMBUS_PROPIO3").Boolean(), c.p3);
  }
}

TEST_F(EtapasVehiculoTest, ARenewalIsArchivedOnceOnAcceptAndNotAtAllOnCancel) {
  // The tool editor's renewal: the line journalled as "R" with the old
  // tools' leaving date and reason, then the line with its new date. A
  // line modified before (an "M" copy first) is renewed too.
  for (int forma = 0; forma < 2; ++forma) {
    SCOPED_TRACE(forma);
    // The first round's vehicle stays in the database, so the second needs its own plate, and its
    // own code for the queries on De(v).
    const int v = Vehiculo(forma == 0 ? "1234-BCD" : "1234-BCE");
    const std::string gatos = De(v) + " and S_Herramienta = 'GATO'";
    const int gato = Insertar("Dotacion", {{"MATRICULA", v}, {"S_HERRAMIENTA", "GATO"}, {"FECHA_ALTA", Dia(2024, 1, 10)},
                                           {"CANTIDAD", 1.0}, {"ESTADO", "T"}});
    // The same renewal is run in two editors, first cancelled and then accepted, so the two
    // outcomes differ only in how the editor closes.
    auto renovar = [&](TEditorVehiculo& ed) {
      if (forma == 1) Modificar(ed, "Dotacion", gato, {{"NOTAS", "REVISADO"}});
      // Works on the editor's own line session, which is what lets the editor's Cancel undo the
      // renewal and its Accept archive it.
      TRenovacionDotacion renovacion(ctx(), ed.Etapas().Sesion(), gato);
      renovacion.fecha = QDate(2026, 3, 16);
      renovacion.motivo = "DESGASTE";
      ASSERT_TRUE(renovacion.Aceptar());
    };
    // Taken before the renewal because the second round already finds the row archived by the
    // first.
    const int historia = Contar("HistoDotacion");
    {
      TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
      TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
      renovar(ed);
      EXPECT_TRUE(ed.AceptarHabilitado());
      ASSERT_TRUE(ed.Cancelar());
    }
    EXPECT_EQ(Contar("HistoDotacion"), historia);
    // The line is back in place, as it was.
    EXPECT_EQ(Contar("Dotacion", gatos + " and Codigo = " + std::to_string(gato)), 1);
    EXPECT_EQ(Fechas("Dotacion", gatos, "FECHA_ALTA"), std::vector<double>{Dia(2024, 1, 10).Float()});
    EXPECT_EQ(Textos("Dotacion", "MOTIVO_BAJA", gatos), std::vector<std::string>{""});
    {
      TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
      renovar(ed);
      ASSERT_TRUE(ed.Aceptar());
    }
    // Exactly one row in both forms: the earlier "M" copy of the second form must not be archived
    // along with the "R" one.
    ASSERT_EQ(Contar("HistoDotacion", De(v)), 1);
    EXPECT_EQ(Textos("HistoDotacion", "MOTIVO_BAJA", De(v)), std::vector<std::string>{"DESGASTE"});
    EXPECT_EQ(Fechas("HistoDotacion", De(v), "FECHA_ALTA"), std::vector<double>{Dia(2024, 1, 10).Float()});
    // The renewal date is used twice: 16 March 2026 ends the old tools in the history and starts
    // the new ones in the live line, while the history keeps the old start of 10 January 2024.
    EXPECT_EQ(Fechas("HistoDotacion", De(v), "FECHA_BAJA"), std::vector<double>{Dia(2026, 3, 16).Float()});
    EXPECT_EQ(Fechas("Dotacion", gatos, "FECHA_ALTA"), std::vector<double>{Dia(2026, 3, 16).Float()});
    EXPECT_EQ(Contar("Dotacion", gatos + " and Accion = 'R'"), 0);
    EXPECT_EQ(Journals(), 0);
  }
}

TEST_F(EtapasVehiculoTest, AWarehouseToolLineIssuesItsStockOnAccept) {
  estado().Config.Almacen_Repu = true;
  const int llave = Insertar("StockRep", {{"ARTICULO", "LLAVE"}, {"CANTIDAD", 10.0}, {"PRECIO", 4.0}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  const int linea = Anadir(ed, "Dotacion", {{"HERRAMIENTA", llave}, {"S_HERRAMIENTA", "LLAVE"}, {"CANTIDAD", 3.0},
                                            {"PRECIO", 4.0}, {"DESCONT_ALMA", true}, {"FECHA_ALTA", Dia(2026, 3, 16)}});
  Requeridos(ed, "5678-XYZ");
  ASSERT_TRUE(ed.Aceptar());
  // 10 in stock less the 3 of the line. The stock moves on Accept, together with one issue row.
  EXPECT_DOUBLE_EQ(Num("StockRep", llave, "CANTIDAD"), 7.0);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Articulo = " + std::to_string(llave)), 1);
  // Ties the issue to its origin: the staged line's code and the vehicle's code, read after Accept
  // because only then is it final.
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Dotacion = " + std::to_string(linea) + " and Matri_Vehi = " +
                                    std::to_string(ed.Codigo())),
            1);
  // The line was staged without the plate text; Accept fills it in from the vehicle.
  EXPECT_EQ(Textos("Dotacion", "S_MATRICULA"), std::vector<std::string>{"5678-XYZ"});
}

TEST_F(EtapasVehiculoTest, ARefusedStockRollsTheWholeAcceptBackAndUndoesTheLines) {
  estado().Config.Almacen_Repu = true;
  // Less than the 3 the line asks for, so the issue is refused during Accept.
  const int llave = Insertar("StockRep", {{"ARTICULO", "LLAVE"}, {"CANTIDAD", 2.0}});
  const int v = Vehiculo("1234-BCD");
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  Anadir(ed, "Dotacion", {{"HERRAMIENTA", llave}, {"CANTIDAD", 3.0}, {"DESCONT_ALMA", true}});
  // A line that has nothing to do with the stock, there to show that the failure undoes it as
  // well.
  Anadir(ed, "ConductorVehi", {{"COD_CONDUCTOR", 1}});
  // The new plate and the trailer setting are changes that Accept would save with the vehicle. The
  // empty HistoMatriculas and Remolques tables below show that no trace of them stays.
  ed.Datos().matricula = "1234-BCE";
  ed.Datos().remolque = true;
  // A refused stock comes out as an exception, not as a false result, so callers have to catch it.
  EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  EXPECT_EQ(Textos("Matriculas", "MATRICULA", "Where Codigo = " + std::to_string(v)),
            std::vector<std::string>{"1234-BCD"});
  EXPECT_EQ(Contar("Remolques"), 0);
  EXPECT_EQ(Contar("HistoMatriculas"), 0);
  // The staged lines were written before Accept began, so rolling back its transaction would not
  // remove them. They are gone because the journals were undone too, which also leaves those
  // empty.
  EXPECT_EQ(Contar("Dotacion"), 0);
  EXPECT_EQ(Contar("ConductorVehi"), 0);
  EXPECT_DOUBLE_EQ(Num("StockRep", llave, "CANTIDAD"), 2.0);
  EXPECT_EQ(Journals(), 0);
  // The row is free again.
  TEditorVehiculo otra(ctx2(), TModoVehiculo::Editar, v);
}

}  // namespace
}  // namespace vehicles::testing
