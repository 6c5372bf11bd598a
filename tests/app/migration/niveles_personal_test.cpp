// The personnel levels: the driving-licence expiry (123).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "common/excepciones.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;

// Checks that climbing the data ladder rewrites personnel rows from other columns or from the
// linked person. Rows go in first, then the stored level is set and the ladder climbs, so the
// level finds them as existing data. One test cuts the climb short through a test hook and checks
// that neither the data nor the stored level moved. The second fixture, further down, climbs
// several levels in one call and checks names and jobs copied by person code.
class NivelesPersonalTest : public testing::MigracionTest {
 protected:
  // The database at level 122 with the people given.
  void Nivel122() { Nivel(122); }
  // Works on a copy because the caller's row is const, and appends a different CONDUCTOR on each
  // call (P1, P2 and so on). Callers must therefore leave CONDUCTOR out of the row they pass.
  int Persona(const TFila& fila) {
    TFila f = fila;
    f.push_back({"CONDUCTOR", engine::TValue(std::string("P") + std::to_string(++personas_))});
    return Insertar("Conductores", f);
  }
  // Googletest builds a new fixture object for each test, so the numbering starts again at P1
  // every time.
  int personas_ = 0;
};

TEST_F(NivelesPersonalTest, TheLicenceExpiryIsTheRenewalOrIssuePlusTheValidityAndTheNoticesAreEmptied) {
  // Both dates are given, so the renewal must win over the issue. The expected dates fit years of
  // 365.25 days with the fraction dropped: 3 years are 1095 days and lead from 29 February 2012 to
  // 28 February 2015, while 1 year is 365 days and leads from 1 January 2000 to 31 December 2000.
  const int renovado = Persona({{"FECHA_EXP", Dia(2001, 3, 15)}, {"FECHA_RENOV", Dia(2012, 2, 29)},
                                {"VALIDEZ", engine::TValue(std::int64_t{3})}});
  const int expedido = Persona({{"FECHA_EXP", Dia(2016, 7, 1)}, {"VALIDEZ", engine::TValue(std::int64_t{7})}});
  const int solo_renovado = Persona({{"FECHA_RENOV", Dia(2000, 1, 1)}, {"VALIDEZ", engine::TValue(std::int64_t{1})}});
  // A missing validity counts as zero years, so the expiry is the issue date itself.
  const int sin_validez = Persona({{"FECHA_EXP", Dia(2001, 3, 15)}});
  // Without a date to start from, the expiry stored beforehand (2030) must be emptied, not kept.
  const int sin_fechas = Persona({{"VALIDEZ", engine::TValue(std::int64_t{5})},
                                  {"CADUCA_PER_CON", Dia(2030, 1, 1)}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", engine::TValue(std::int64_t{renovado})}});
  Insertar("CaducaTarCon", {{"COD_CONDUCTOR", engine::TValue(std::int64_t{renovado})}});
  Nivel122();

  const TResultadoEscalera r = TEscaleraDatos(ctx()).Ejecutar(123);
  EXPECT_EQ(r.final, 123);
  EXPECT_EQ(Valor("Conductores", renovado, "CADUCA_PER_CON").Float(), Dia(2015, 2, 28).Float());
  EXPECT_EQ(Valor("Conductores", expedido, "CADUCA_PER_CON").Float(), Dia(2023, 7, 1).Float());
  EXPECT_EQ(Valor("Conductores", solo_renovado, "CADUCA_PER_CON").Float(), Dia(2000, 12, 31).Float());
  EXPECT_EQ(Valor("Conductores", sin_validez, "CADUCA_PER_CON").Float(), Dia(2001, 3, 15).Float());
  EXPECT_TRUE(EsNulo("Conductores", sin_fechas, "CADUCA_PER_CON"));
  EXPECT_EQ(Contar("CaducaPerCon"), 0);
  EXPECT_EQ(Contar("CaducaTarCon"), 0);
}

TEST_F(NivelesPersonalTest, AFailureAfterAPersonKeepsEveryExpiryAndEveryNotice) {
  // Uninterrupted, this person would get 1 July 2023, as in the test above; a null expiry at the
  // end therefore shows that the work was undone.
  const int persona = Persona({{"FECHA_EXP", Dia(2016, 7, 1)}, {"VALIDEZ", engine::TValue(std::int64_t{7})}});
  Persona({{"FECHA_EXP", Dia(2016, 7, 1)}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", engine::TValue(std::int64_t{persona})}});
  Nivel122();
  TEscaleraDatos escalera(ctx());
  // The hook receives the level number and throws at 123, standing for a failure inside that
  // level.
  escalera.PuntoPrueba([](int nivel) {
    if (nivel == 123) throw std::runtime_error("corte");
  });
  // The runtime_error does not reach the caller as such: the ladder shows one message and throws
  // EYaMostrado in its place.
  EXPECT_THROW(escalera.Ejecutar(123), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 123)"});
  // The stored level must stay at 122, or a later run would skip the level that failed.
  EXPECT_EQ(escalera.NivelAlmacenado(), 122);
  EXPECT_TRUE(EsNulo("Conductores", persona, "CADUCA_PER_CON"));
  EXPECT_EQ(Contar("CaducaPerCon"), 1);
}

}  // namespace
}  // namespace migracion

namespace migracion {
namespace {

using engine::TValue;

class NombresPersonalTest : public testing::MigracionTest {};

TEST_F(NombresPersonalTest, ReceiversAndJobsAreTakenFromThePersonByCode) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", TValue(std::string("ANA"))},
                                           {"CARGO", TValue(std::int64_t{4})},
                                           {"S_CARGO", TValue(std::string("MECANICO"))}});
  const int recibida = Insertar("RecepRep", {{"RECIBIDO_POR", TValue(std::int64_t{ana})}});
  // No person inserted here has this code, so the name already stored (OTRO) has to stay.
  const int de_nadie = Insertar("RecepRep", {{"RECIBIDO_POR", TValue(std::int64_t{ana + 100})},
                                             {"S_RECIBIDO_POR", TValue(std::string("OTRO"))}});
  const int dotacion = Insertar("DatosEpi", {{"PERSONAL", TValue(std::int64_t{ana})}});
  const int aviso = Insertar("CaducaEpi", {{"COD_PERSONAL", TValue(std::int64_t{ana})}});
  // A notice that names no person keeps its own job text.
  const int aviso_sin = Insertar("CaducaEpi", {{"S_CARGO", TValue(std::string("PEON"))}});
  Nivel(267);
  // One call climbs from 267 to 272, so the checks below see the combined result of five levels.
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(272).final, 272);
  const auto texto = [&](const char* tabla, int codigo, const char* campo) {
    return Textos(tabla, campo, " Where CODIGO = " + std::to_string(codigo));
  };
  EXPECT_EQ(texto("RecepRep", recibida, "S_RECIBIDO_POR"), std::vector<std::string>{"ANA"});
  EXPECT_EQ(texto("RecepRep", de_nadie, "S_RECIBIDO_POR"), std::vector<std::string>{"OTRO"});
  EXPECT_EQ(Num("DatosEpi", dotacion, "CARGO"), 4);
  EXPECT_EQ(texto("DatosEpi", dotacion, "S_CARGO"), std::vector<std::string>{"MECANICO"});
  EXPECT_EQ(texto("CaducaEpi", aviso, "S_CARGO"), std::vector<std::string>{"MECANICO"});
  EXPECT_EQ(texto("CaducaEpi", aviso_sin, "S_CARGO"), std::vector<std::string>{"PEON"});
}

}  // namespace
}  // namespace migracion
