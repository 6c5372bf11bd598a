// Deleting a machine with all its live rows, and an archived machine with
// its history, each in one transaction.
#include <stdexcept>

#include "app/calc/historico.h"
#include "app/equipment/borrar_equipo.h"
#include "schema/schema.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Checks that a deletion takes the chosen machine's rows and no one else's, and that it is undone
// as a whole when a step fails. SetUp walks TablasEquipo, the same list the tests check against,
// and gives two machines a row in each table, so the second machine shows any delete that reaches
// too far. Failures are simulated by throwing from the progress callback at a chosen step. Filas
// then counts what is left per table and machine.
class BorrarEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    equipo_ = Maquina("E1", "0", 100);
    otro_ = Maquina("E2", "0", 50);
    // One row of each table for the machine and one for another machine.
    for (const TTablaEquipo& t : TablasEquipo()) {
      // t.clave is the column that holds the machine's code, which differs between tables.
      Insertar(t.tabla, {{t.clave, engine::TValue(equipo_)}});
      Insertar(t.tabla, {{t.clave, engine::TValue(otro_)}});
    }
    articulo_ = Insertar("StockRep", {{"CANTIDAD", engine::TValue(8.0)}});
    // Turns the machine's SalidaRep row into an issue of 2 units of the article. Primera needs
    // that row to exist, so this has to follow the loop.
    Cambiar("SalidaRep", Primera("SalidaRep", "EQUIPO", equipo_),
            {{"COD_ARTICULO", engine::TValue(articulo_)}, {"CANTIDAD", engine::TValue(2.0)}});
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(equipo_)}, {"MATRI_EQUI", engine::TValue("E1")}});
  }
  // Returns the code of the first matching row. The result is read without testing for an empty
  // one, so call it only where a row is known to exist.
  int Primera(const std::string& tabla, const std::string& clave, int valor) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo From " + tabla + " Where " + clave + " = " + std::to_string(valor)});
    return calc::Entero(q.Abrir().Fields(0));
  }
  int Filas(const std::string& tabla, const std::string& clave, int valor) {
    return Contar(tabla, " Where " + clave + " = " + std::to_string(valor));
  }
  int equipo_ = 0, otro_ = 0, articulo_ = 0;
};

TEST_F(BorrarEquipoTest, CadaTablaTieneSuClaveEnElEsquema) {
  for (const TTablaEquipo& t : TablasEquipo()) {
    // ASSERT, not EXPECT: def is dereferenced on the next line, so a missing table has to end the
    // test here.
    const schema::TTableDef* def = schema::FindTable(schema::TDatabaseKind::Main, t.tabla);
    ASSERT_NE(def, nullptr) << t.tabla;
    EXPECT_NE(def->FindField(t.clave), nullptr) << t.tabla << "." << t.clave;
  }
}

TEST_F(BorrarEquipoTest, BorraTodasSusFilasVivasYNadaMas) {
  int ultimo = 0, total = 0;
  // The callback also checks the progress numbering: steps start at 1, rise by one, and the last
  // equals the announced total.
  BorrarEquipo(ctx(), equipo_, [&](int paso, int pasos) {
    EXPECT_EQ(paso, ultimo + 1);
    ultimo = paso;
    total = pasos;
  });
  EXPECT_EQ(ultimo, total);
  for (const TTablaEquipo& t : TablasEquipo()) {
    EXPECT_EQ(Filas(t.tabla, t.clave, equipo_), 0) << t.tabla;
    EXPECT_EQ(Filas(t.tabla, t.clave, otro_), 1) << t.tabla;
  }
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 0);
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(otro_)), 1);
  // The archive stays and no stock comes back for the parts issued.
  EXPECT_EQ(Filas("HistoEquipos", "COD_EQUI", equipo_), 1);
  // Stock was 8 with 2 issued; giving the parts back would make it 10.
  EXPECT_DOUBLE_EQ(Num("StockRep", articulo_, "CANTIDAD"), 8.0);
}

TEST_F(BorrarEquipoTest, UnFalloAMitadNoBorraNada) {
  // One step for each table in the list plus one for the machine's own Equipos1 row.
  const int pasos = static_cast<int>(TablasEquipo().size()) + 1;
  // Fails at the first, a middle and the last step. The rounds share the same machine without
  // seeding it again, so each one also depends on the previous rollback having been complete.
  for (int fallo : {1, pasos / 2, pasos}) {
    EXPECT_THROW(BorrarEquipo(ctx(), equipo_,
                              [&](int paso, int) {
                                if (paso == fallo) throw std::runtime_error("fallo simulado");
                              }),
                 std::runtime_error);
    for (const TTablaEquipo& t : TablasEquipo()) EXPECT_EQ(Filas(t.tabla, t.clave, equipo_), 1) << t.tabla;
    EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 1) << "fallo en " << fallo;
  }
}

TEST_F(BorrarEquipoTest, LaPreguntaDecideYUnFalloSeMuestraSinBorrarNada) {
  common::TRespuestasSimuladas respuestas;
  // Queued answers are button indexes: 0 is Sí and 1 is No.
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(EliminarEquipoPreguntando(ctx(), equipo_));
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 1);
  respuestas.EnCola({0});  // Sí, and a step fails
  // The exception does not leave the function here: it comes back as false plus an error message,
  // unlike in BorrarEquipo.
  EXPECT_FALSE(EliminarEquipoPreguntando(ctx(), equipo_, [](int paso, int) {
    if (paso == 3) throw std::runtime_error("fallo simulado");
  }));
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 1);
  ASSERT_GE(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Eliminar Registro"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("¿Desea ELIMINAR el registro actual?"));
  // Entry 0 is the question answered No, entry 1 the question answered Sí, and entry 2 the error
  // message.
  EXPECT_TRUE(respuestas.Mostrados()[2].texto.contains("Error al ELIMINAR registro."));
  // After the failure the same deletion still succeeds, this time without a progress callback.
  respuestas.EnCola({0});
  EXPECT_TRUE(EliminarEquipoPreguntando(ctx(), equipo_));
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 0);
}

TEST_F(BorrarEquipoTest, ElEquipoArchivadoSeBorraConTodoSuHistorico) {
  std::vector<TTablaEquipo> historicas;
  // The tables from the list are keyed by COD_EQUIPO. Three more are added by hand, and
  // HistoCombusUsaEqui among them uses COD_EQUI.
  for (const std::string& tabla : calc::TablasHistoricoEquipo()) historicas.push_back({tabla, "COD_EQUIPO"});
  historicas.push_back({"HistoGrupAverReali", "COD_EQUIPO"});
  historicas.push_back({"HistoRepExtManttoEqui", "COD_EQUIPO"});
  historicas.push_back({"HistoCombusUsaEqui", "COD_EQUI"});
  for (const TTablaEquipo& t : historicas) {
    // Inserts only where the machine has no row yet, so a table that is already seeded or listed
    // twice gets no extra one.
    if (Filas(t.tabla, t.clave, equipo_) == 0) Insertar(t.tabla, {{t.clave, engine::TValue(equipo_)}});
    if (Filas(t.tabla, t.clave, otro_) == 0) Insertar(t.tabla, {{t.clave, engine::TValue(otro_)}});
  }
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(otro_)}});

  // A failure keeps everything, the HistoEquipos row too.
  EXPECT_THROW(BorrarHistoricoEquipoArchivado(ctx(), equipo_,
                                              [](int paso, int pasos) {
                                                // Throwing at the last step is the hardest case, as
                                                // the earlier steps have already run and must be
                                                // undone.
                                                if (paso == pasos) throw std::runtime_error("fallo simulado");
                                              }),
               std::runtime_error);
  for (const TTablaEquipo& t : historicas) EXPECT_GE(Filas(t.tabla, t.clave, equipo_), 1) << t.tabla;
  EXPECT_EQ(Filas("HistoEquipos", "COD_EQUI", equipo_), 1);

  BorrarHistoricoEquipoArchivado(ctx(), equipo_);
  for (const TTablaEquipo& t : historicas) {
    EXPECT_EQ(Filas(t.tabla, t.clave, equipo_), 0) << t.tabla;
    EXPECT_GE(Filas(t.tabla, t.clave, otro_), 1) << t.tabla;
  }
  EXPECT_EQ(Filas("HistoEquipos", "COD_EQUI", equipo_), 0);
  EXPECT_EQ(Filas("HistoEquipos", "COD_EQUI", otro_), 1);
  // The live machine is not touched.
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(equipo_)), 1);
}

}  // namespace
}  // namespace equipos::testing
