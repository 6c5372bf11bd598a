// The machine editor's session: the row and the staged fuels saved in one
// transaction, or neither; a session left open puts its fuels back.
#include <stdexcept>

#include "app/equipment/ficha_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Exercises one editing session over a machine that has a fuel line and a refuelling, with a
// second machine whose plate is taken. The session joins Editor(), which holds the row's data in
// memory, and Combustibles(), whose changes to fuel lines reach CombusUsaEqui at once while
// AuxCombusUsaEqui serves the session locally. Aceptar makes both parts final together. Cancelar,
// or the end of the session's life without a successful Aceptar, undoes the fuel changes. The
// refuellings of a deleted fuel go only when Aceptar succeeds.
class FichaEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    equipo_ = Maquina("E-0001", "0", 100);
    // This machine is never edited; it exists so that its plate counts as repeated.
    Maquina("E-0002", "0", 100);
    const int gasoleo = Catalogo("Combustibles", "COMBUSTIBLE", "GASOLEO");
    uso_ = Insertar("CombusUsaEqui", {{"COD_EQUI", engine::TValue(equipo_)},
                                      {"COD_COMBUS", engine::TValue(gasoleo)},
                                      {"ORDEN_COMBUS", engine::TValue(1)}});
    // The refuelling uses order 1, the order of the fuel line above. That link is why accepting
    // the deletion of the line also removes this row.
    repostaje_ = Insertar("CombusEqui", {{"COD_EQUIPO", engine::TValue(equipo_)},
                                         {"ORDEN_COMBUS1", engine::TValue(1)},
                                         {"CANTIDAD1", engine::TValue(30.0)}});
  }
  int Existe(const std::string& tabla, int codigo) { return Contar(tabla, " Where Codigo = " + Cod(codigo)); }
  int equipo_ = 0, uso_ = 0, repostaje_ = 0;
};

TEST_F(FichaEquipoTest, UnFalloAlAceptarNoGrabaNiLaFichaNiLosCombustiblesYSalirLosDevuelve) {
  {
    TFichaEquipo ficha(ctx(), equipo_);
    // The notes start as null, so finding null after the failure proves that the row was not
    // written.
    ficha.Editor().Datos().Notas = "nueva";
    ficha.Combustibles()->Eliminar(uso_);
    // The hook runs inside Aceptar, so throwing from it simulates a failure when part of the work
    // is already done. The exception must reach the caller and nothing may stay saved.
    ficha.Combustibles()->TrasLimpiar = [] { throw std::runtime_error("fallo simulado"); };
    EXPECT_THROW(ficha.Aceptar(), std::runtime_error);
    EXPECT_TRUE(EsNulo("Equipos1", equipo_, "NOTAS"));
    EXPECT_EQ(Existe("CombusEqui", repostaje_), 1);
  }
  // The deleted fuel is back (under a new code).
  EXPECT_EQ(Contar("CombusUsaEqui", " Where Cod_Equi = " + Cod(equipo_)), 1);
  // The local table must be left empty as well, or its rows would outlive the session.
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
}

TEST_F(FichaEquipoTest, MatriculaRepetidaNoGrabaYAceptarGrabaFichaYCombustibles) {
  // The message waits for the user with no transaction open.
  bool en_transaccion = true;
  // This function runs at the moment the message is shown, which makes it the place to ask whether
  // a transaction is open. A message waiting for the user inside one could hold the database for
  // as long as the user takes.
  common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado&) {
    en_transaccion = calc::BaseDatos(ctx()).InTransaction();
    return 0;
  });
  TFichaEquipo ficha(ctx(), equipo_);
  ficha.Combustibles()->Eliminar(uso_);
  ficha.Editor().Datos().Matricula = "E-0002";
  // A refused plate returns false without throwing and leaves the session usable: the same object
  // accepts below once the plate changes to E-0003, with the fuel deletion still pending.
  EXPECT_FALSE(ficha.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La Matrícula ya existe"));
  EXPECT_FALSE(en_transaccion);
  // Eliminar was called before the refused Aceptar, yet the refuelling is still there.
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 1);
  ficha.Editor().Datos().Matricula = "E-0003";
  EXPECT_TRUE(ficha.Aceptar());
  EXPECT_EQ(Valor("Equipos1", equipo_, "MATRI_EQUI").String(), "E-0003");
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 0);
  EXPECT_EQ(Existe("CombusUsaEqui", uso_), 0);
}

TEST_F(FichaEquipoTest, AnadirConMarcaDeUnModeloLoEligeYGrabaEnServicioConFechaDeCreacion) {
  const int tipo = Catalogo("TiposEqui", "EQUIPO", "GRUPO");
  const int himoinsa = Catalogo("MarcasEqui", "MARCA", "HIMOINSA");
  const int toyota = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
  // HIMOINSA gets one model and TOYOTA two, the two cases ElegirMarca tells apart: a single model
  // is chosen by itself, several are left to the user.
  const int hyw = Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string("HYW-20"))},
                                           {"CODMARCA", engine::TValue(himoinsa)}});
  for (const char* m : {"8FBE", "7FBMF"})
    Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string(m))}, {"CODMARCA", engine::TValue(toyota)}});
  common::TRespuestasSimuladas respuestas;
  TFichaEquipo ficha(ctx());
  ASSERT_NE(ficha.Combustibles(), nullptr);  // a new machine's fuels are staged too
  // With no brand chosen the list offers all the models, 1 + 2 = 3; with TOYOTA it narrows to 2.
  EXPECT_EQ(ficha.Modelos().size(), 3u);
  ficha.ElegirMarca(toyota);
  EXPECT_EQ(ficha.Modelos().size(), 2u);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, 0);  // several: none chosen
  // It works the other way too: choosing a model replaces the brand, here TOYOTA, with the model's
  // own.
  ficha.ElegirModelo(hyw);
  EXPECT_EQ(ficha.Editor().Datos().Marca.Texto, QStringLiteral("HIMOINSA"));
  // Brand 0 means none, and the model cannot stay without its brand.
  ficha.ElegirMarca(0);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, 0);
  ficha.ElegirMarca(himoinsa);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Texto, QStringLiteral("HYW-20"));
  // Another brand with several models does not keep HIMOINSA's model;
  // the same brand again keeps the one chosen.
  ficha.ElegirMarca(toyota);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, 0);
  ficha.ElegirModelo(ficha.Modelos().back().Codigo);
  const int elegido = ficha.Editor().Datos().Modelo.Codigo;
  ficha.ElegirMarca(toyota);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, elegido);
  // Back to the brand with one model, so the row saved at the end carries HYW-20.
  ficha.ElegirMarca(himoinsa);
  ficha.Editor().Elegir(TCatalogoEquipo::Tipo, tipo);
  ficha.Editor().Datos().Matricula = "E-0001";
  EXPECT_FALSE(ficha.Aceptar());
  // Only the fixture's two machines: the refused plate added no row.
  EXPECT_EQ(Contar("Equipos1"), 2);
  ficha.Editor().Datos().Matricula = "e-0001";  // the box would upper-case it; the rule compares exactly
  ASSERT_TRUE(ficha.Aceptar());
  const int nuevo = ficha.Editor().Equipo();
  EXPECT_EQ(Valor("Equipos1", nuevo, "ESTADO_EQUI").String(), "0");
  // The column holds the engine's day number, so the expected date is converted before comparing.
  EXPECT_DOUBLE_EQ(Num("Equipos1", nuevo, "FECHA_CREAREG"), calc::DiaMotor(QDate(2024, 1, 10)));
  // The row stores the model's text beside its code, so the text is checked as well.
  EXPECT_EQ(Valor("Equipos1", nuevo, "S_MODELO_EQUI").String(), "HYW-20");
}

// A new machine: the type, brand and model every add needs.
class FichaEquipoNuevoTest : public FichaEquipoTest {
 protected:
  void SetUp() override {
    FichaEquipoTest::SetUp();
    tipo_ = Catalogo("TiposEqui", "EQUIPO", "CARRETILLA");
    marca_ = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
    // The brand has this one model, so ElegirMarca in Rellenar also fills in the model.
    modelo_ = Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string("8FBE"))},
                                       {"CODMARCA", engine::TValue(marca_)}});
    adblue_ = Catalogo("Combustibles", "COMBUSTIBLE", "ADBLUE");
  }
  // Fills a new machine up to the point where Aceptar can succeed. It uses the type and brand
  // inserted by SetUp, and the plate must not belong to another machine.
  void Rellenar(TFichaEquipo& ficha, const char* matricula) {
    ficha.Editor().Elegir(TCatalogoEquipo::Tipo, tipo_);
    ficha.ElegirMarca(marca_);
    ficha.Editor().Datos().Matricula = matricula;
    ficha.Editor().Datos().UsaCombus = true;
  }
  // Counts the lines in the shared table, including those of a session not yet accepted.
  int Combustibles(int equipo) { return Contar("CombusUsaEqui", " Where Cod_Equi = " + Cod(equipo)); }
  int tipo_ = 0, marca_ = 0, modelo_ = 0, adblue_ = 0;
};

TEST_F(FichaEquipoNuevoTest, LosCombustiblesDeUnEquipoNuevoSiguenAlCodigoQueRecibe) {
  TFichaEquipo ficha(ctx());
  Rellenar(ficha, "E-0100");
  // A new machine has no row yet, so its fuel lines are staged under a code set aside for it. That
  // code is provisional, as the rest of the test shows.
  const int reservado = ficha.Combustibles()->Equipo();
  EXPECT_EQ(ficha.Combustibles()->OrdenPropuesto(), 1);
  // Returns the code of the new line, which stays the same through Aceptar and serves to find it
  // afterwards.
  const int linea = ficha.Combustibles()->Anadir(adblue_, false);
  ASSERT_GT(linea, 0);
  EXPECT_EQ(ficha.Combustibles()->OrdenPropuesto(), 2);
  // Another workstation adds a machine meanwhile: it gets the reserved code.
  const int otro = Insertar("Equipos1", {{"MATRI_EQUI", engine::TValue(std::string("E-0200"))}});
  // Confirms that the clash really happened; without it the checks below would prove nothing.
  ASSERT_EQ(otro, reservado);
  ASSERT_TRUE(ficha.Aceptar());
  const int nuevo = ficha.Editor().Equipo();
  EXPECT_NE(nuevo, reservado);
  // The machine that took the reserved code must not inherit the lines staged under it.
  EXPECT_EQ(Combustibles(otro), 0);
  EXPECT_EQ(Combustibles(nuevo), 1);
  // The same line now points to the code the machine received: it was moved and not inserted
  // again.
  EXPECT_EQ(Valor("CombusUsaEqui", linea, "COD_EQUI").Integer(), nuevo);
  // The line also carries copies of the plate and the type's name, which must match the row just
  // saved.
  EXPECT_EQ(Valor("CombusUsaEqui", linea, "S_MATRI_EQUI").String(), "E-0100");
  EXPECT_EQ(Valor("CombusUsaEqui", linea, "S_EQUIPO").String(), "CARRETILLA");
  // No line may keep the mark 'A' in Accion once the session has been accepted.
  EXPECT_EQ(Contar("CombusUsaEqui", " Where Accion = 'A'"), 0);
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
}

TEST_F(FichaEquipoNuevoTest, CancelarOFallarUnAltaNoDejaCombustiblesYReintentarAnadeUnaVez) {
  {
    TFichaEquipo ficha(ctx());
    Rellenar(ficha, "E-0100");
    ficha.Combustibles()->Anadir(adblue_, true);
    const int reservado = ficha.Combustibles()->Equipo();
    EXPECT_EQ(Combustibles(reservado), 1);
    ficha.Cancelar();
    // Cancelar itself removes the line; the check comes before the session is destroyed.
    EXPECT_EQ(Combustibles(reservado), 0);
  }
  // Taken after the cancelled session, so it is the base for both counts below.
  const int antes = Contar("Equipos1");
  TFichaEquipo ficha(ctx());
  Rellenar(ficha, "E-0100");
  const int linea = ficha.Combustibles()->Anadir(adblue_, true);
  Insertar("Equipos1", {{"MATRI_EQUI", engine::TValue(std::string("E-0200"))}});  // the reserved code taken
  ficha.Combustibles()->TrasLimpiar = [] { throw std::runtime_error("fallo simulado"); };
  EXPECT_THROW(ficha.Aceptar(), std::runtime_error);
  EXPECT_EQ(Contar("Equipos1"), antes + 1);  // only the other workstation's
  // The session must still be adding after the failure, otherwise the retry would update a row
  // that was never saved.
  EXPECT_TRUE(ficha.Editor().Anadiendo());
  // Removes the simulated failure so that the second attempt can finish.
  ficha.Combustibles()->TrasLimpiar = nullptr;
  ASSERT_TRUE(ficha.Aceptar());
  // The other workstation's machine plus this one. A row left behind by the failed attempt would
  // make it antes + 3.
  EXPECT_EQ(Contar("Equipos1"), antes + 2);
  EXPECT_EQ(Valor("CombusUsaEqui", linea, "COD_EQUI").Integer(), ficha.Editor().Equipo());
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
}

}  // namespace
}  // namespace equipos::testing
