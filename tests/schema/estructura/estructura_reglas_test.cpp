// The rules of the structure steps without a table file: the value fills'
// rules, the layout model's operations and errors, and the walk of a
// routine's steps (what runs, in which order, what each stamp stamps).
#include <gtest/gtest.h>

#include <cmath>

#include "schema/estructura/disposicion.h"
#include "schema/estructura/rellenos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {
namespace {

using engine::TFieldType;

TEST(EstructuraReglasTest, HoursSplitIntoMinutesAndHoursOrDays) {
  struct Caso {
    // The flag decides only how the whole hours come out: 12.75 gives 12/24 = 0.5 of a day with it
    // and 12 without it. The fraction left over is divided by 60 either way, here 0.75/60.
    double horas;
    bool en_dias;
    double esperadas, minutos;
  } casos[] = {
      {2.5, true, 2.0 / 24, 0.5 / 60},
      {12.75, true, 0.5, 0.75 / 60},
      {12.75, false, 12, 0.75 / 60},
      {3, false, 3, 0},
  };
  for (const Caso& c : casos) {
    const THorasPartidas p = PartirHoras(c.horas, c.en_dias);
    EXPECT_NEAR(p.horas, c.esperadas, 1e-12) << c.horas;
    EXPECT_NEAR(p.minutos, c.minutos, 1e-12) << c.horas;
  }
}

// The pairs are tried in list order, so "2" wins although "4" is also true. The last argument is
// what comes back when no flag is true, and it may be empty.
TEST(EstructuraReglasTest, TheFirstTrueFlagGivesTheCode) {
  EXPECT_EQ(CodigoDelPrimero({{false, "0"}, {true, "2"}, {true, "4"}}, "9"), "2");
  EXPECT_EQ(CodigoDelPrimero({{false, "0"}, {false, "2"}}, "9"), "9");
  EXPECT_EQ(CodigoDelPrimero({{false, "0"}}, ""), "");
}

TEST(EstructuraReglasTest, NifLetterOfEveryRemainder) {
  // The letters of remainders 0 to 22.
  const std::string letras = "TRWAGMYFPDXBNJZSQVHLCKE";
  // 23000 is a multiple of 23, so adding resto gives a number whose remainder is exactly resto.
  for (int resto = 0; resto < 23; ++resto) {
    EXPECT_EQ(LetraNif(23LL * 1000 + resto), letras[static_cast<std::size_t>(resto)]) << resto;
  }
  // 12345678 = 23 * 536768 + 14, and position 14 of the letters, counting from 0, is Z.
  EXPECT_EQ(LetraNif(12345678), 'Z');
  EXPECT_EQ(LetraNif(0), 'T');
}

TEST(EstructuraReglasTest, TheDigitsOfATextWithinTheIntegerRangeOnly) {
  EXPECT_EQ(DigitosDeTexto("12 pares"), 12);
  // Digits are joined across whatever separates them, so 1 and 6 read as 16 and not as two
  // numbers.
  EXPECT_EQ(DigitosDeTexto("1 a\xc3\xb1o y 6 meses"), 16);
  EXPECT_EQ(DigitosDeTexto("2147483647"), 2147483647);
  EXPECT_EQ(DigitosDeTexto("2147483648"), std::nullopt);
  // Joined, these are nineteen nines, which is more than even a signed 64-bit integer holds, so
  // the range has to be checked while the digits accumulate and not on the final value.
  EXPECT_EQ(DigitosDeTexto("9 9999999999 99999999"), std::nullopt);
  EXPECT_EQ(DigitosDeTexto("pares"), std::nullopt);
  EXPECT_EQ(DigitosDeTexto(""), std::nullopt);
  EXPECT_FALSE(TieneDigitos("sin fecha"));
}

TEST(EstructuraReglasTest, BreakdownAndRepairJoinedByACarriageReturn) {
  EXPECT_EQ(UnirAveriaReparacion("Pinchazo", "Cambio rueda"), "Pinchazo\rCambio rueda");
  // An empty breakdown still leaves the carriage return, which keeps the text recognisable as a
  // repair; an empty repair adds none, and two empty texts give no value at all.
  EXPECT_EQ(UnirAveriaReparacion("", "Ajuste"), "\rAjuste");
  EXPECT_EQ(UnirAveriaReparacion("Ruido", ""), "Ruido");
  EXPECT_EQ(UnirAveriaReparacion("", ""), std::nullopt);
  EXPECT_EQ(ComillasSql("O'Hara"), "'O''Hara'");
}

// The tests below rely on this layout's details: the primary index comes first, the field numbers
// run from 1 to 3, and NOMBRE has size 20 and an index of its own.
TDisposicion Base() {
  TDisposicion d;
  d.campos = {{"CODIGO", TFieldType::ftAutoInc, 0, "", 1},
              {"NOMBRE", TFieldType::ftString, 20, "", 2},
              {"FECHA", TFieldType::ftDate, 0, "", 3}};
  d.indices = {{"", "CODIGO", kIndicePrimario | kIndiceUnico}, {"Orden_Nombre", "NOMBRE", kIndiceSinMayusculas}};
  return d;
}

// The layout is taken by value and the default is built anew for each call, so no operation sees
// the effects of another. The indexes are checked after the operation because some errors only
// show in the resulting layout. An empty result means nothing was thrown.
std::string ErrorDe(const TOperacion& op, TDisposicion d = Base()) {
  try {
    AplicarOperacion(d, op, {});
    ComprobarIndices(d);
  } catch (const EDisposicion& e) {
    return e.what();
  }
  return {};
}

TEST(EstructuraReglasTest, TheModelFailsAsTheEnginesListsDo) {
  // Names match without regard to case, and the message repeats the spelling that was asked for.
  EXPECT_EQ(ErrorDe(AnadirTexto("nombre", 10)), "Duplicate field name 'nombre'");
  // A name that is not found becomes position -1, which is the number the message shows.
  EXPECT_EQ(ErrorDe(Borrar("NOEXISTE")), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorDe(Renombrar("NOEXISTE", "X")), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorDe(Tamano("NOMBRE", 251)), "Invalid field size");
  EXPECT_EQ(ErrorDe(Indice("Orden_Nombre", "FECHA")), "Duplicate index name 'Orden_Nombre'");
  EXPECT_EQ(ErrorDe(Indice("Orden_X", "NOMBRE;OTRO")), "Field 'OTRO' not found");
  EXPECT_EQ(ErrorDe(BorrarIndiceEn(5)), "List index out of bounds (5)");
  EXPECT_EQ(ErrorDe(Borrar("nombre")), "Field 'NOMBRE' not found");  // its index stays
}

TEST(EstructuraReglasTest, GuardsReadTheLayoutAsItStands) {
  TDisposicion d = Base();
  AplicarOperacion(d, SiFalta(AnadirTexto("NOMBRE", 30)), {});
  AplicarOperacion(d, SiFalta(AnadirTexto("TOTAL", 30)), {});
  AplicarOperacion(d, SiFalta(AnadirTexto("TOTAL", 30)), {});  // added just before: skipped
  AplicarOperacion(d, SiTiene(Borrar("NOEXISTE")), {});
  AplicarOperacion(d, SiTabla(AnadirTexto("X", 2), "Config", "INTER_TIPO_VEHI", true),
                   [](const std::string& t, const std::string& c) { return t == "Config" && c == "INTER_TIPO_VEHI"; });
  // With no lookup function given the guard does not hold, so Y is not added.
  AplicarOperacion(d, SiTabla(AnadirTexto("Y", 2), "Config", "OTRO", true), {});
  ASSERT_EQ(d.campos.size(), 5u);
  EXPECT_EQ(d.campos[3].nombre, "TOTAL");
  EXPECT_EQ(d.campos[4].nombre, "X");
  // Still 20 and not 30: the guarded addition of NOMBRE left the existing field alone.
  EXPECT_EQ(d.campos[1].tamano, 20);
}

TEST(EstructuraReglasTest, APrimaryOnlyDeletionLeavesASecondaryIndex) {
  TDisposicion d = Base();
  // Without the primary, the secondary index moves to position 0, so a deletion that simply took
  // the first index would remove the wrong one.
  d.indices.erase(d.indices.begin());
  AplicarOperacion(d, BorrarPrimario(), {});
  ASSERT_EQ(d.indices.size(), 1u);
  d = Base();
  AplicarOperacion(d, BorrarPrimario(), {});
  ASSERT_EQ(d.indices.size(), 1u);
  EXPECT_EQ(d.indices[0].nombre, "Orden_Nombre");
}

TEST(EstructuraReglasTest, ANewFieldNeverTakesADeletedFieldsNumber) {
  TDisposicion d = Base();
  AplicarOperacion(d, Borrar("FECHA"), {});
  AplicarOperacion(d, AnadirTexto("NUEVO", 5), {});
  // Numbers 1 and 2 remain after the deletion; taking the highest one left plus one would hand out
  // FECHA's 3 again.
  EXPECT_EQ(d.campos.back().numero, 4);
}

// The walk records what it asks for.
struct TRegistro {
  int version = 0;
  std::vector<std::string> pasos;
  // The callbacks hold a pointer to this record, so it must outlive the walk and stay where it is.
  TAccionesRutina Acciones() {
    TAccionesRutina a;
    a.version = [this] { return version; };
    // Each call makes one entry with all its operation names, so the expected lists also show how
    // the operations are grouped.
    a.aplicar = [this](const std::vector<TOperacion>& ops) {
      std::string t = "aplicar";
      for (const TOperacion& op : ops) t += " " + op.nombre;
      pasos.push_back(t);
    };
    a.sellar = [this](int v) {
      // The stamp is stored where the version callback reads it, so a walk that asks again sees
      // its own progress.
      version = v;
      pasos.push_back("sellar " + std::to_string(v));
    };
    a.rellenar = [this](const TRelleno& r) { pasos.push_back("rellenar " + r.nombre); };
    return a;
  }
};

// The steps cover the special cases: step 3 has a second phase and fills on both sides, no step
// has number 4, step 5 stamps 8 instead of its own number, and the last step lies below the target
// of 10 used in the tests.
TRutinaTabla Rutina() {
  TPaso tres{.version = 3, .operaciones = {Borrar("A")}, .fases = {{AnadirTexto("B", 2)}}};
  tres.antes.push_back(PorRegistro("antes3", {}));
  tres.despues.push_back(PorRegistro("despues3", {}));
  TRutinaTabla r;
  r.tabla = "T";
  r.paso_cero = {AnadirTexto("Z", 1)};
  r.tiene_paso_cero = true;
  r.pasos = {{.version = 2, .operaciones = {AnadirTexto("C", 1)}},
             tres,
             {.version = 5, .operaciones = {AnadirTexto("D", 1)}, .sella = 8},
             {.version = 9, .operaciones = {AnadirTexto("E", 1)}}};
  return r;
}

TEST(EstructuraReglasTest, TheWalkStampsEachPhaseAndFillsAroundTheStamps) {
  TRegistro r;
  RecorrerRutina(Rutina(), 10, r.Acciones());
  // Step 3 stamps 3 after each of its two phases, with one fill before the first phase and the
  // other after the last stamp. The final step, 9, stamps the target 10.
  EXPECT_EQ(r.pasos, (std::vector<std::string>{"aplicar Z", "sellar 1", "aplicar C", "sellar 2", "rellenar antes3",
                                               "aplicar A", "sellar 3", "aplicar B", "sellar 3", "rellenar despues3",
                                               "aplicar D", "sellar 8", "aplicar E", "sellar 10"}));
}

TEST(EstructuraReglasTest, VersionsNoStepStampsSkipToTheNextStep) {
  // A step runs only from a version below its own number, so starting at 5 already leaves out D,
  // and the walk goes straight to step 9.
  for (int desde : {5, 6, 7}) {
    TRegistro r;
    r.version = desde;
    RecorrerRutina(Rutina(), 10, r.Acciones());
    EXPECT_EQ(r.pasos, (std::vector<std::string>{"aplicar E", "sellar 10"})) << desde;
  }
  TRegistro al_dia;
  al_dia.version = 10;
  RecorrerRutina(Rutina(), 10, al_dia.Acciones());
  EXPECT_TRUE(al_dia.pasos.empty());
  // Version 1: no version 0 step.
  TRegistro uno;
  uno.version = 1;
  RecorrerRutina(Rutina(), 10, uno.Acciones());
  EXPECT_EQ(uno.pasos.front(), "aplicar C");
}

}  // namespace
}  // namespace schema::estructura
