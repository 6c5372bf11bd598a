// The machine's fuels staged in the editor: orders, a removed fuel's
// refuelling lines, Accept and Cancel by this editor's own rows.
#include <stdexcept>

#include "app/equipment/combustibles_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Exercises the staged editing of a machine's fuels, from TCombustiblesEquipo's changes to Aceptar
// or Cancelar. Changes show in CombusUsaEqui at once, marked in ACCION with A for added and M for
// modified, and Cancelar puts the earlier rows back. Refuelling rows in CombusEqui refer to a fuel
// by its order number, not its code, so removing a fuel affects the lines with that order. SetUp
// gives the machine orders 1 and 2, with one refuelling of the first fuel alone and one of both.
class CombustiblesEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    equipo_ = Maquina("E-0001", "0", 100);
    otro_ = Maquina("E-0002", "0", 100);
    gasoleo_ = Catalogo("Combustibles", "COMBUSTIBLE", "GASOLEO");
    adblue_ = Catalogo("Combustibles", "COMBUSTIBLE", "ADBLUE");
    f1_ = Uso(equipo_, gasoleo_, 1);
    f2_ = Uso(equipo_, adblue_, 2);
    // Only the first slot is used, so removing order 1 leaves nothing in this row.
    r1_ = Insertar("CombusEqui", {{"COD_EQUIPO", engine::TValue(equipo_)},
                                  {"ORDEN_COMBUS1", engine::TValue(1)},
                                  {"CANTIDAD1", engine::TValue(30.0)}});
    // Both slots are used, so removing order 1 must clear one and keep the 4.0 of the other.
    r2_ = Insertar("CombusEqui", {{"COD_EQUIPO", engine::TValue(equipo_)},
                                  {"ORDEN_COMBUS1", engine::TValue(1)},
                                  {"CANTIDAD1", engine::TValue(40.0)},
                                  {"ORDEN_COMBUS2", engine::TValue(2)},
                                  {"CANTIDAD2", engine::TValue(4.0)}});
    Insertar("SaleCombus", {{"COD_EQUIPO", engine::TValue(equipo_)}});
  }
  // Writes straight to the live table without the editor. An empty accion is a row with nothing
  // staged; passing A imitates a line some editor has added but not yet accepted.
  int Uso(int equipo, int combustible, int orden, const std::string& accion = "") {
    return Insertar("CombusUsaEqui", {{"COD_EQUI", engine::TValue(equipo)},
                                      {"COD_COMBUS", engine::TValue(combustible)},
                                      {"ORDEN_COMBUS", engine::TValue(orden)},
                                      {"ACCION", engine::TValue(accion)}});
  }
  int Existe(const std::string& tabla, int codigo) { return Contar(tabla, " Where Codigo = " + Cod(codigo)); }
  int equipo_ = 0, otro_ = 0, gasoleo_ = 0, adblue_ = 0, f1_ = 0, f2_ = 0, r1_ = 0, r2_ = 0;
};

TEST_F(CombustiblesEquipoTest, QuitarUnCombustibleLimpiaSoloSusLineasDeRepostaje) {
  TCombustiblesEquipo c(ctx(), equipo_);
  c.Eliminar(f1_);
  EXPECT_TRUE(c.HayCambios());
  c.Aceptar();
  EXPECT_EQ(Existe("CombusUsaEqui", f1_), 0);
  // r1_ held nothing but the removed order, so the whole row goes, while r2_ only has its first
  // slot set to null.
  EXPECT_EQ(Existe("CombusEqui", r1_), 0);
  ASSERT_EQ(Existe("CombusEqui", r2_), 1);
  EXPECT_TRUE(EsNulo("CombusEqui", r2_, "CANTIDAD1"));
  EXPECT_TRUE(EsNulo("CombusEqui", r2_, "ORDEN_COMBUS1"));
  EXPECT_DOUBLE_EQ(Num("CombusEqui", r2_, "CANTIDAD2"), 4.0);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
  TCombustiblesEquipo siguiente(ctx(), equipo_);
  // Only order 2 is in use now, so the lowest free one, 1, is proposed again.
  EXPECT_EQ(siguiente.OrdenPropuesto(), 1);
}

TEST_F(CombustiblesEquipoTest, CancelarDevuelveLoSuyoYDejaLoDeOtroPuesto) {
  const int ajeno = Uso(otro_, gasoleo_, 1, "A");  // staged by another workstation
  TCombustiblesEquipo c(ctx(), equipo_);
  c.Eliminar(f1_);
  // The new line takes order 1, freed by the removal just before, although neither change has been
  // accepted.
  const int nuevo = c.Anadir(gasoleo_, true);
  ASSERT_NE(nuevo, 0);
  EXPECT_DOUBLE_EQ(Num("CombusUsaEqui", nuevo, "ORDEN_COMBUS"), 1.0);
  c.Cancelar();
  // Two rows again: f1_'s is restored and the added one is gone, both without any mark in ACCION.
  EXPECT_EQ(Contar("CombusUsaEqui", " Where Cod_Equi = " + Cod(equipo_)), 2);
  EXPECT_EQ(Existe("CombusUsaEqui", nuevo), 0);
  EXPECT_EQ(Textos("CombusUsaEqui", "ACCION", " Where Cod_Equi = " + Cod(equipo_)),
            (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Existe("CombusEqui", r1_), 1);
  EXPECT_DOUBLE_EQ(Num("CombusEqui", r2_, "CANTIDAD1"), 40.0);
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
  EXPECT_EQ(Textos("CombusUsaEqui", "ACCION", " Where Codigo = " + Cod(ajeno)), std::vector<std::string>{"A"});
}

TEST_F(CombustiblesEquipoTest, UnCuartoCombustibleSeRechazaYUnFalloNoLimpiaNada) {
  common::TRespuestasSimuladas respuestas;
  TCombustiblesEquipo c(ctx(), equipo_);
  EXPECT_EQ(c.OrdenPropuesto(), 3);
  ASSERT_NE(c.Anadir(gasoleo_, false), 0);
  // Orders 1 to 3 are taken after the previous call, so this one adds nothing, returns 0 and shows
  // the message.
  EXPECT_EQ(c.Anadir(adblue_, false), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("Los valores permitidos son 1, 2 y 3"));
  EXPECT_EQ(Contar("CombusUsaEqui", " Where Cod_Equi = " + Cod(equipo_)), 3);

  c.Eliminar(f1_);
  // The hook runs inside Aceptar once the refuelling lines are cleaned, so the intact r1_ and r2_
  // below show that the cleaning was rolled back.
  c.TrasLimpiar = [] { throw std::runtime_error("fallo simulado"); };
  EXPECT_ANY_THROW(c.Aceptar());
  EXPECT_EQ(Existe("CombusEqui", r1_), 1);
  EXPECT_DOUBLE_EQ(Num("CombusEqui", r2_, "CANTIDAD1"), 40.0);
}

TEST_F(CombustiblesEquipoTest, QuitarPreguntaAntesYSinCombustiblesDiceQueEstaVacia) {
  common::TRespuestasSimuladas respuestas;
  TCombustiblesEquipo c(ctx(), equipo_);
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(c.EliminarPreguntando(f1_));
  EXPECT_EQ(Existe("CombusUsaEqui", f1_), 1);
  EXPECT_FALSE(c.HayCambios());
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(c.EliminarPreguntando(f1_));
  // The row leaves the live table on the Sí, before any Aceptar.
  EXPECT_EQ(Existe("CombusUsaEqui", f1_), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            QStringLiteral("Al eliminar este combustible se eliminarán los registros\rde la tabla de Combustible. "
                           "¿Desea continuar?"));
  // Button 1 is No, so the default answer keeps the fuel.
  EXPECT_EQ(respuestas.Mostrados()[0].botonDefecto, 1);
  // A machine without fuels: the message, no question.
  TCombustiblesEquipo vacio(ctx(), otro_);
  // No answer is queued because nothing is asked; the message is the third shown, after the two
  // questions above.
  EXPECT_FALSE(vacio.EliminarPreguntando(0));
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[2].texto, QStringLiteral("La base de datos está vacía"));
}

TEST_F(CombustiblesEquipoTest, EditarCambiaTipoYPropioYCancelarLoDevuelve) {
  TCombustiblesEquipo c(ctx(), equipo_);
  // f2_ already uses adblue_, so the same fuel may stand in two orders. The edit keeps the line's
  // own order, 1.
  ASSERT_TRUE(c.Modificar(f1_, adblue_, true));
  EXPECT_EQ(Textos("CombusUsaEqui", "COMBUSTIBLE", " Where Codigo = " + Cod(f1_)), std::vector<std::string>{"ADBLUE"});
  EXPECT_EQ(Textos("CombusUsaEqui", "S_COMBUS_PROPIO", " Where Codigo = " + Cod(f1_)), std::vector<std::string>{"SI"});
  EXPECT_EQ(Textos("CombusUsaEqui", "ACCION", " Where Codigo = " + Cod(f1_)), std::vector<std::string>{"M"});
  EXPECT_DOUBLE_EQ(Num("CombusUsaEqui", f1_, "ORDEN_COMBUS"), 1.0);
  // A line added here and then edited: Cancel still removes it.
  const int nuevo = c.Anadir(gasoleo_, false);
  ASSERT_TRUE(c.Modificar(nuevo, adblue_, false));
  // The mark stays A rather than M: Cancelar has to delete this line, as it has no earlier state
  // to return to.
  EXPECT_EQ(Textos("CombusUsaEqui", "ACCION", " Where Codigo = " + Cod(nuevo)), std::vector<std::string>{"A"});
  c.Cancelar();
  EXPECT_EQ(Existe("CombusUsaEqui", nuevo), 0);
  EXPECT_DOUBLE_EQ(Num("CombusUsaEqui", f1_, "COD_COMBUS"), gasoleo_);
  EXPECT_EQ(Textos("CombusUsaEqui", "ACCION", " Where Codigo = " + Cod(f1_)), std::vector<std::string>{""});
  // Accepted, the change stays; the refuellings of its order too.
  TCombustiblesEquipo d(ctx(), equipo_);
  ASSERT_TRUE(d.Modificar(f1_, adblue_, false));
  d.Aceptar();
  EXPECT_EQ(Textos("CombusUsaEqui", "COMBUSTIBLE", " Where Codigo = " + Cod(f1_)), std::vector<std::string>{"ADBLUE"});
  // Changing the fuel keeps order 1, so the refuelling that refers to that order still has its
  // line.
  EXPECT_EQ(Existe("CombusEqui", r1_), 1);
  // A code with no row gives false.
  EXPECT_FALSE(d.Modificar(999999, adblue_, false));
}

}  // namespace
}  // namespace equipos::testing
