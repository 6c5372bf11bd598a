// Fuels of a vehicle: the proposed and unique orders, the journal of added
// and changed lines (none for an editor left without Accept), the own-fuel
// and preferred-tank rules, and the deletion cascades.
#include <gtest/gtest.h>

#include "app/vehicles/combus_vehi.h"
#include "tests/app/vehicles/lineas_fixture.h"

namespace vehicles::testing {
namespace {

using warehouse::TModoEdicion;

// Checks the rules for a vehicle's fuel lines by storing rows directly or through the editor, then
// reading back the tables, the journal and the open vehicle. The editors share one session and one
// open vehicle, so what one accepts is seen by the next and is undone when the session is
// cancelled. The deletion function takes no session: it asks for confirmation through the
// simulated dialogs, so an answer has to be queued before each call, and what it deletes stays
// deleted after a cancel.
class CombusVehiTest : public LineasTest {
 protected:
  // The codes returned by the inserts are kept because the tests refer to fuels and the tank by
  // code.
  void SetUp() override {
    LineasTest::SetUp();
    gasoleo_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLEO"}});
    gasolina_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLINA"}});
    adblue_ = Insertar("Combustibles", {{"COMBUSTIBLE", "ADBLUE"}});
    glp_ = Insertar("Combustibles", {{"COMBUSTIBLE", "GLP"}});
    deposito_ = Insertar("DepoCombus", {{"DEPOSITO", "NAVE 1"}});
  }
  // A stored line of a vehicle.
  int Linea(int vehiculo, int orden, int combus, const char* nombre) {
    // Bypasses the editor, so the line starts with no journal row. S_MATRICULA is "X" rather than
    // the real plate, which shows that the deletion's question takes the plate from the line.
    return Insertar("CombusVehi", {{"MATRICULA", vehiculo}, {"ORDEN_COMBUS", orden}, {"COD_COMBUS", combus},
                                   {"COMBUSTIBLE", nombre}, {"S_MATRICULA", "X"},
                                   {"COMBUS_PROPIO", false}});
  }
  // The editor adding fuel `combus` at the proposed order (or `orden`).
  bool Anadir(int combus, int orden = 0) {
    // The result of ElegirCombustible is ignored, so a refused fuel or order shows up only as a
    // false from Aceptar. Each call builds a new editor, which works out its proposal from the
    // lines stored by then.
    TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
    if (orden != 0) ed.FijarOrden(orden);
    ed.ElegirCombustible(combus);
    return ed.Aceptar();
  }

  int gasoleo_ = 0, gasolina_ = 0, adblue_ = 0, glp_ = 0, deposito_ = 0;
};

TEST_F(CombusVehiTest, ProposesTheLowestFreeOrderAndRefusesATakenOneOrAFourth) {
  struct Caso {
    std::vector<int> ordenes;
    int propuesto;
  };
  for (const Caso& caso : std::vector<Caso>{{{}, 1}, {{1}, 2}, {{1, 3}, 2}, {{2, 3}, 1}, {{1, 2, 3}, 4}}) {
    // A new vehicle for each case, so that lines of earlier cases do not count.
    const int v = Insertar("Matriculas", {{"MATRICULA", "P"}});
    // Adding the order to the code gives each line of the vehicle a different fuel code.
    for (int orden : caso.ordenes) Linea(v, orden, gasoleo_ + orden, "F");
    EXPECT_EQ(OrdenPropuesto(ctx(), v), caso.propuesto);
  }

  common::TRespuestasSimuladas r;
  ASSERT_TRUE(Anadir(gasoleo_));
  ASSERT_TRUE(Anadir(gasolina_));
  EXPECT_FALSE(Anadir(adblue_, 1));  // order 1 is taken
  ASSERT_TRUE(Anadir(adblue_));
  EXPECT_FALSE(Anadir(glp_));  // proposed 4
  EXPECT_FALSE(Anadir(glp_, 5));
  // One message for each refusal, in order: adblue at the taken order 1, then glp at the proposed
  // 4 and at 5.
  EXPECT_EQ(Dialogos(r), (QStringList{"Este valor ya existe", "Los valores permitidos son 1, 2 y 3",
                                    "Los valores permitidos son 1, 2 y 3"}));
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo()), 3);

  // Order 2 of three deleted: 2 is proposed again, and taken once only.
  const int segunda = Primero("CombusVehi", DeVehiculo() + " and Orden_Combus = 2");
  // Answer 0 confirms the deletion question; answer 1 declines it, as the cascade test below
  // shows.
  r.EnCola({0});
  ASSERT_TRUE(EliminarCombusVehi(ctx(), segunda, TAlcanceBorradoCombus::VehiculoSeleccionado));
  // Opened only to read its proposal and never accepted, so order 2 is still free for the Anadir
  // that follows.
  TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
  EXPECT_EQ(ed.Datos().orden, 2);
  ASSERT_TRUE(Anadir(glp_));
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo()), 3);
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo() + " and Orden_Combus = 2"), 1);
}

TEST_F(CombusVehiTest, AFuelTheVehicleHasIsRefusedOnChoiceAndOnAccept) {
  common::TRespuestasSimuladas r;
  ASSERT_TRUE(Anadir(gasoleo_));
  TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
  // The refusal comes at the choice itself: the call returns false and the fuel code stays 0, so
  // there is nothing to accept.
  EXPECT_FALSE(ed.ElegirCombustible(gasoleo_));
  EXPECT_EQ(ed.Datos().cod_combus, 0);
  EXPECT_FALSE(ed.PuedeAceptar());
  // A single dialog, from the choice; asking PuedeAceptar shows none.
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].texto, "El combustible GASOLEO ya está asignado a este vehículo");
  EXPECT_EQ(r.Mostrados()[0].titulo, "Atención");
}

TEST_F(CombusVehiTest, AddedAndChangedLinesAreJournalledAndCancelRestoresThem) {
  const int antigua = Linea(vehiculo_, 1, gasoleo_, "GASOLEO");
  common::TRespuestasSimuladas r;
  ASSERT_TRUE(Anadir(gasolina_));
  const int nueva = Primero("CombusVehi", DeVehiculo() + " and Cod_Combus = " + std::to_string(gasolina_));
  EXPECT_EQ(Accion("CombusVehi", nueva), "A");
  EXPECT_EQ(Valor("CombusVehi", nueva, "S_MATRICULA").String(), "1234-BCD");
  EXPECT_EQ(Valor("CombusVehi", nueva, "ORDEN_COMBUS").Integer(), 2);

  {  // An edit left without Accept journals nothing.
    TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, antigua);
    ed.FijarPropio(true);
    // The change was ready to be accepted, so the unchanged journal count below is due to leaving
    // the editor, not to an empty edit. The one row there belongs to the added gasolina line.
    EXPECT_TRUE(ed.PuedeAceptar());
  }
  EXPECT_EQ(Diario("AuxCombusVehi"), 1);

  // Fuel 1 switched to own, with a tank: the vehicle's flag follows.
  TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, antigua);
  // A freshly opened edit has no change to accept.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.FijarPropio(true);
  ed.ElegirDeposito(deposito_);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(Valor("CombusVehi", antigua, "COMBUS_PROPIO").Boolean());
  EXPECT_EQ(Accion("CombusVehi", antigua), "M");
  // The array counts from 0, so the line with order 1 fills position 0. The same holds for the
  // own-fuel flags below.
  EXPECT_EQ(abierto_.depo_pref[0], (TDepositoPreferente{deposito_, "NAVE 1"}));
  EXPECT_EQ(CombusPropioVehiculo(ctx(), vehiculo_), (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(Diario("AuxCombusVehi", " Where Accion = 'M'"), 1);
  // The journal row holds the line as it was before the edit, hence false here while the stored
  // line already says true.
  EXPECT_FALSE(Primera("AuxCombusVehi", "COMBUS_PROPIO", " Where Accion = 'M'", calc::TBase::Local).Boolean());

  // Not own again: the tank goes from the line and from the vehicle.
  TEdicionCombusVehi otra(ctx(), *sesion_, abierto_, TModoEdicion::Editar, antigua);
  // Clearing the own flag is enough to drop the tank; no tank call is made.
  otra.FijarPropio(false);
  ASSERT_TRUE(otra.Aceptar());
  EXPECT_TRUE(EsNulo("CombusVehi", antigua, "DEPO_PREF"));
  EXPECT_EQ(abierto_.depo_pref[0], TDepositoPreferente{});

  // Cancel goes back past both accepted edits to the line as first stored: the added gasolina line
  // goes, the old one loses its flag and its mark, and the journal is emptied.
  sesion_->Cancelar();
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo()), 1);
  EXPECT_FALSE(Valor("CombusVehi", antigua, "COMBUS_PROPIO").Boolean());
  EXPECT_EQ(Accion("CombusVehi", antigua), "");
  EXPECT_EQ(Diario("AuxCombusVehi"), 0);
}

TEST_F(CombusVehiTest, DeletingAFuelTakesItsRecordsAlongEachVehicleAtItsOwnOrder) {
  const int otro = Insertar("Matriculas", {{"MATRICULA", "9999-ZZZ"}});
  const int mia = Linea(vehiculo_, 1, gasoleo_, "GASOLEO");
  Linea(otro, 2, gasoleo_, "GASOLEO");
  Linea(otro, 1, gasolina_, "GASOLINA");
  // Refuellings: (vehicle, position, fuel at that position).
  const auto repostaje = [&](const char* tabla, int v, int k, int combus) {
    // The position is part of the field names: k = 2 fills ORDEN_COMBUS2 and COMBUSTIBLE2.
    const std::string n = std::to_string(k);
    return Insertar(tabla, {{"MATRICULA", v}, {"ORDEN_COMBUS" + n, k}, {"COMBUSTIBLE" + n, combus}});
  };
  // Gasoleo is fuel 1 of the open vehicle and fuel 2 of the other, so in each table only one row
  // per vehicle sits at the matching position.
  for (const char* tabla : {"Combustible", "CombusRuta"}) {
    repostaje(tabla, vehiculo_, 1, gasoleo_);
    repostaje(tabla, vehiculo_, 2, gasoleo_);  // not its order: kept by the vehicle's deletion
    repostaje(tabla, otro, 2, gasoleo_);
    repostaje(tabla, otro, 1, gasoleo_);  // not its order: kept by both
  }
  // Issues carry no position, so they are matched by vehicle and fuel alone.
  Insertar("SaleCombus", {{"MATRICULA", vehiculo_}, {"COMBUSTIBLE", gasoleo_}});
  Insertar("SaleCombus", {{"MATRICULA", otro}, {"COMBUSTIBLE", gasoleo_}});
  Insertar("SaleCombus", {{"MATRICULA", otro}, {"COMBUSTIBLE", gasolina_}});

  common::TRespuestasSimuladas r;
  // Declining returns false and leaves all four refuellings in place.
  r.EnCola({1});
  EXPECT_FALSE(EliminarCombusVehi(ctx(), mia, TAlcanceBorradoCombus::VehiculoSeleccionado));
  EXPECT_EQ(Contar("Combustible"), 4);
  r.EnCola({0});
  ASSERT_TRUE(EliminarCombusVehi(ctx(), mia, TAlcanceBorradoCombus::VehiculoSeleccionado));
  EXPECT_EQ(r.Mostrados().back().texto,
            "Al eliminar el combustible GASOLEO, asignado al vehículo X, se eliminarán los registros de la tabla de "
            "Combustible, de la tabla de Salidas de Combustible, etc.\r¿Desea continuar?");
  for (const char* tabla : {"Combustible", "CombusRuta"}) {
    EXPECT_EQ(Contar(tabla, DeVehiculo()), 1) << tabla;
    EXPECT_EQ(Contar(tabla, DeVehiculo(otro)), 2) << tabla;
  }
  // One of three issues and one of three lines are gone, both of the selected vehicle.
  EXPECT_EQ(Contar("SaleCombus"), 2);
  EXPECT_EQ(Contar("CombusVehi"), 2);

  // Every vehicle: the other's GASOLEO at its order 2 goes, position 1 stays.
  const int suya = Primero("CombusVehi", " Where Cod_Combus = " + std::to_string(gasoleo_));
  r.EnCola({0});
  ASSERT_TRUE(EliminarCombusVehi(ctx(), suya, TAlcanceBorradoCombus::TodosLosVehiculos));
  for (const char* tabla : {"Combustible", "CombusRuta"}) {
    EXPECT_EQ(Contar(tabla, DeVehiculo(otro)), 1) << tabla;
    EXPECT_EQ(Contar(tabla, DeVehiculo(otro) + " and Orden_Combus1 = 1"), 1) << tabla;
  }
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Combustible = " + std::to_string(gasolina_)), 1);
  EXPECT_EQ(Contar("CombusVehi"), 1);
}

TEST_F(CombusVehiTest, AFailingCascadeLeavesEveryTableAsItWas) {
  const int otro = Insertar("Matriculas", {{"MATRICULA", "9999-ZZZ"}});
  const int mia = Linea(vehiculo_, 1, gasoleo_, "GASOLEO");
  const int suya = Linea(otro, 2, gasoleo_, "GASOLEO");
  Insertar("Combustible", {{"MATRICULA", vehiculo_}, {"ORDEN_COMBUS1", 1}, {"COMBUSTIBLE1", gasoleo_}});
  Insertar("SaleCombus", {{"MATRICULA", vehiculo_}, {"COMBUSTIBLE", gasoleo_}});
  // Another workstation holds the other vehicle's line, the last row the
  // cascade deletes.
  calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "CombusVehi");
  ASSERT_TRUE(bloqueo->Locate("CODIGO", suya));
  bloqueo->Edit();
  common::TRespuestasSimuladas r;
  r.EnCola({0});
  // The error reaches the caller after earlier rows of the cascade were already deleted, so the
  // counts below show that those deletions were undone too.
  EXPECT_THROW(EliminarCombusVehi(ctx(), mia, TAlcanceBorradoCombus::TodosLosVehiculos), engine::EDatabaseError);
  bloqueo->Cancel();
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("CombusVehi"), 2);
}

TEST_F(CombusVehiTest, ATrailerStatesWhetherItUsesTheFuel) {
  EXPECT_EQ(TEdicionCombusVehi(ctx(), *sesion_, abierto_, TModoEdicion::Anadir).TextoTipoVehiculo(), "CAMION");
  abierto_.remolque = true;
  TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
  EXPECT_EQ(ed.TextoTipoVehiculo(), "REMOLQUE");
  // A trailer's line needs either a fuel or the statement that it uses none; with neither it
  // cannot be accepted.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.FijarUsa(false);
  EXPECT_TRUE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_FALSE(Valor("CombusVehi", ed.Linea(), "COMBUS_REMOLQUE").Boolean());
  TEdicionCombusVehi usa(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
  // Choosing a fuel is enough to mark the trailer as using it, without a call to FijarUsa.
  usa.ElegirCombustible(gasoleo_);
  ASSERT_TRUE(usa.Aceptar());
  EXPECT_TRUE(Valor("CombusVehi", usa.Linea(), "COMBUS_REMOLQUE").Boolean());
  // The line saying that no fuel is used still occupies order 1, so this one gets 2.
  EXPECT_EQ(Valor("CombusVehi", usa.Linea(), "ORDEN_COMBUS").Integer(), 2);
}

TEST_F(CombusVehiTest, ADeletedFuelStaysDeletedAfterCancel) {
  const int linea = Linea(vehiculo_, 1, gasoleo_, "GASOLEO");
  TEdicionCombusVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, linea);
  // The accepted edit leaves a journal row for the line before it is deleted; Cancel must not
  // bring the line back from that row.
  ed.FijarPropio(true);
  ASSERT_TRUE(ed.Aceptar());
  common::TRespuestasSimuladas r;
  r.EnCola({0});
  ASSERT_TRUE(EliminarCombusVehi(ctx(), linea, TAlcanceBorradoCombus::VehiculoSeleccionado));
  sesion_->Cancelar();
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo()), 0);
}

}  // namespace
}  // namespace vehicles::testing
