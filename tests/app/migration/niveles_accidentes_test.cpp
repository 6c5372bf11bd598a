// The accident levels: parts and labour lines from the accident (151), in
// one unit of work with the stamp.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "common/excepciones.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

class NivelesAccidentesTest : public testing::MigracionTest {
 protected:
  // The database at level 150: accident A1 with two material lines and
  // labour, A2 with one line and no labour, A3 without materials.
  void Nivel150() {
    a1_ = Insertar("Accidentes", {{"S_MATRICULA", TValue(std::string("1234-BCD"))},
                                  {"FECHA", Dia(2024, 5, 2)},
                                  {"MATERIALES", TValue(std::string("FILTRO\r\nCORREA"))},
                                  {"IMPORTE_MAT", TValue(40.0)},
                                  {"TOTAL_MAT", TValue(48.40)},
                                  {"IMPORTE_MOB", TValue(60.0)},
                                  {"TOTAL_MOB", TValue(72.60)}});
    a2_ = Insertar("Accidentes", {{"MATERIALES", TValue(std::string("ACEITE\n"))}, {"IMPORTE_MAT", TValue(10.0)}});
    a3_ = Insertar("Accidentes", {{"IMPORTE_MOB", TValue(50.0)}});
    Nivel(150);
  }
  std::string De(int accidente) { return " Where COD_ACCIDENTE = " + std::to_string(accidente); }

  int a1_ = 0, a2_ = 0, a3_ = 0;
};

TEST_F(NivelesAccidentesTest, AFailureAfterTheFirstAccidentLeavesNoLineAndTheRerunAddsThemOnce) {
  Nivel150();
  TEscaleraDatos escalera(ctx());
  escalera.PuntoPrueba([](int nivel) {
    if (nivel == 151) throw std::runtime_error("corte");
  });
  EXPECT_THROW(escalera.Ejecutar(151), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 151)"});
  EXPECT_EQ(escalera.NivelAlmacenado(), 150);
  EXPECT_EQ(Contar("RepuAccidentes"), 0);
  EXPECT_EQ(Contar("HorasRepAccidentes"), 0);

  // The next daily update, from another workstation.
  TEscaleraDatos(ctx2()).Ejecutar(151);
  EXPECT_EQ(TEscaleraDatos(ctx()).NivelAlmacenado(), 151);
  EXPECT_EQ(Textos("RepuAccidentes", "ARTICULO", De(a1_)), (std::vector<std::string>{"FILTRO", "CORREA"}));
  EXPECT_EQ(Contar("RepuAccidentes", De(a1_) + " And IMPORTE Is Null And TOTAL Is Null"), 1);
  EXPECT_EQ(Contar("RepuAccidentes", De(a1_) + " And IMPORTE = 40 And TOTAL = 48.40 And S_MATRICULA = '1234-BCD'"),
            1);
  EXPECT_EQ(Contar("HorasRepAccidentes", De(a1_) + " And IMPORTE = 60 And TOTAL = 72.60"), 1);
  EXPECT_EQ(Textos("RepuAccidentes", "ARTICULO", De(a2_)), std::vector<std::string>{"ACEITE"});
  EXPECT_EQ(Contar("HorasRepAccidentes", De(a2_)), 0);
  EXPECT_EQ(Contar("RepuAccidentes", De(a3_)), 0);
  EXPECT_EQ(Contar("HorasRepAccidentes", De(a3_)), 0) << "no materials line: no labour line either";
  EXPECT_EQ(Contar("RepuAccidentes", " Where fPrueba = True"), 0);

  // Stamped: a later run adds nothing.
  TEscaleraDatos(ctx()).Ejecutar(151);
  EXPECT_EQ(Contar("RepuAccidentes"), 3);
  EXPECT_EQ(Contar("HorasRepAccidentes"), 1);
}

}  // namespace
}  // namespace migracion
