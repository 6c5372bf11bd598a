// The step lists run by the upgrade on tables made at old versions from
// the layout model: the value fills, the guards on the table as it stands,
// the repeated keys that fail a table, the next maintenance's rows, and a
// failing fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/cursor.h"
#include "engine/core/cursor_filter.h"
#include "engine/files/text/codepage.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/estructura/interprete.h"
#include "schema/texto_legal_epi.h"
#include "tests/schema/estructura/estructura_fixture.h"
#include "tests/schema/estructura/filas.h"

namespace schema::testing {
namespace {

class EstructuraPasosTest : public EstructuraTest {
 protected:
  static bool Tiene(const std::string& carpeta, const std::string& tabla, const std::string& campo) {
    for (const TCampoLeido& c : Campos(carpeta, tabla)) {
      // Names are matched with SameName, not with ==, both here and in Cuenta.
      if (SameName(c.nombre, campo)) return true;
    }
    return false;
  }
  // Counts instead of stopping at the first match, so that a field added twice shows up as 2.
  static int Cuenta(const std::string& carpeta, const std::string& tabla, const std::string& campo) {
    int n = 0;
    for (const TCampoLeido& c : Campos(carpeta, tabla)) n += SameName(c.nombre, campo) ? 1 : 0;
    return n;
  }
  void Contiene(const TRun& run, const std::string& linea) {
    // On failure both the expected line and the whole output are printed, and the test goes on to
    // its other checks.
    EXPECT_NE(run.output.find(linea), std::string::npos) << linea << "\n" << run.output;
  }
};

TEST_F(EstructuraPasosTest, HoursSplitIntoMinutesWhereTheyAreAboveZero) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Mantenimiento", 14);
  // The first row's 2.5 hours split into 2 whole hours, stored as 2.0 / 24, and the remaining 0.5,
  // stored in MINUTOS as 0.5 / 60. The second row is the edge case: zero hours are not split.
  EscribirFilas(datos, "Mantenimiento", {{{"MATRICULA", 7}, {"HORAS", 2.5}}, {{"MATRICULA", 8}, {"HORAS", 0.0}}});
  TablaEnVersion(datos, "Matriculas", 20);
  // Here the whole part stays a plain count: 12.75 leaves 12 in TOTAL_HORAS and 0.75 / 60 = 0.0125
  // in MINUTOS.
  EscribirFilas(datos, "Matriculas", {{{"MATRICULA", std::string("1234-BCD")}, {"TOTAL_HORAS", 12.75}}});
  TablaEnVersion(datos, "Averias", 16);
  // The same 12.75 as in Matriculas, but HORAS is stored as a fraction of a day: 12 / 24 = 0.5.
  // MINUTOS is again 0.0125.
  EscribirFilas(datos, "Averias", {{{"MATRICULA", 7}, {"HORAS", 12.75}}});

  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Mantenimiento 14 31 ok");
  Contiene(run, "Matriculas 20 52 ok");
  Contiene(run, "Averias 16 39 ok");

  const auto mantto = LeerFilas(datos, "Mantenimiento");
  ASSERT_EQ(mantto.size(), 2u);
  EXPECT_NEAR(mantto[0].numero.at("MINUTOS"), 0.5 / 60, 1e-12);
  EXPECT_NEAR(mantto[0].numero.at("HORAS"), 2.0 / 24, 1e-12);
  EXPECT_EQ(mantto[1].numero.at("HORAS"), 0);
  // The fill passes over the row with zero hours, so its new field stays null and does not become
  // 0.
  EXPECT_TRUE(mantto[1].nulo.at("MINUTOS"));
  const auto matri = LeerFilas(datos, "Matriculas");
  ASSERT_EQ(matri.size(), 1u);
  EXPECT_NEAR(matri[0].numero.at("MINUTOS"), 0.0125, 1e-12);
  EXPECT_EQ(matri[0].numero.at("TOTAL_HORAS"), 12);
  const auto averias = LeerFilas(datos, "Averias");
  ASSERT_EQ(averias.size(), 1u);
  EXPECT_NEAR(averias[0].numero.at("MINUTOS"), 0.0125, 1e-12);
  EXPECT_NEAR(averias[0].numero.at("HORAS"), 0.5, 1e-12);
  for (const char* tabla : {"Mantenimiento", "Matriculas", "Averias"}) EXPECT_TRUE(Verificada(datos, tabla)) << tabla;
}

// How a filter on the vehicle's code is answered on the table as it
// stands: 2 when an index gives the rows, 0 when every record is tested.
int NivelFiltroCodigoVehiculo(const std::string& carpeta, int codigo, int& filas) {
  engine::TEngineTable t;
  t.SetTableName(RutaTabla(carpeta, "Matriculas"));
  t.SetReadOnly(true);
  t.Open();
  engine::TDataCursor& cursor = *t.Cursor();
  // The filter specification takes a bare pointer to this text, so the string is kept in a named
  // variable that outlives the filter.
  const std::string texto = "CODIGO = " + std::to_string(codigo);
  engine::TFilterSpec spec;
  spec.text = texto.c_str();
  spec.estimate_costs = true;
  spec.use_threshold = true;
  engine::TFilter* filtro = cursor.AddFilter(spec);
  cursor.ActivateFilter(filtro);
  // With the filter active the count covers the matching rows alone: 1 for a code present once
  // among four rows.
  filas = cursor.GetRecordCount();
  // Read while the filter still exists, since the cursor drops it on the next line.
  const int nivel = filtro->OptimizeLevel();
  cursor.DropFilter(filtro);
  t.Close();
  return nivel;
}

// A fresh database has the vehicle code's index; an old one gets it with
// its rows kept, and a lookup by code is then answered by it.
TEST_F(EstructuraPasosTest, VehicleCodeIndexInFreshTablesAndAfterTheUpgrade) {
  const std::string datos = CrearServidor();
  // Reads the indexes from the table at each call, so the same check serves for the fresh, the old
  // and the upgraded table.
  const auto tiene_indice = [&] {
    const std::vector<std::string> indices = Indices(datos, "Matriculas");
    return std::find(indices.begin(), indices.end(), "Orden_Codigo(CODIGO)") != indices.end();
  };
  EXPECT_EQ(Version(datos, "Matriculas"), 52);
  EXPECT_TRUE(tiene_indice());

  // One version below the target, so the index step is what separates this table from a fresh one.
  TablaEnVersion(datos, "Matriculas", 51);
  // Deliberately not in alphabetical order, so the comparison after the upgrade also shows whether
  // the rows kept their order.
  const std::vector<std::string> matriculas = {"1234-BCD", "4567-FGH", "2345-CDF", "5678-GHJ"};
  std::vector<TFila> vehiculos;
  // The rows set no CODIGO, yet the filters below expect code 3 exactly once, so the table itself
  // numbers them as they are added.
  for (const std::string& matricula : matriculas) vehiculos.push_back({{"MATRICULA", matricula}});
  EscribirFilas(datos, "Matriculas", vehiculos);
  ASSERT_FALSE(tiene_indice());
  int filas = 0;
  // Without the index the answer is already right, one row, but every record is tested to get it.
  // After the upgrade the count must be the same and the level 2.
  EXPECT_EQ(NivelFiltroCodigoVehiculo(datos, 3, filas), 0);
  EXPECT_EQ(filas, 1);

  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Matriculas 51 52 ok");
  EXPECT_EQ(Version(datos, "Matriculas"), 52);
  EXPECT_TRUE(tiene_indice());
  EXPECT_TRUE(Verificada(datos, "Matriculas"));
  const auto leidas = LeerFilas(datos, "Matriculas");
  ASSERT_EQ(leidas.size(), 4u);
  for (std::size_t i = 0; i < leidas.size(); ++i) EXPECT_EQ(leidas[i].texto.at("MATRICULA"), matriculas[i]) << i;
  EXPECT_EQ(NivelFiltroCodigoVehiculo(datos, 3, filas), 2);
  EXPECT_EQ(filas, 1);
  // A code that no vehicle has is also answered by the index, with no rows.
  EXPECT_EQ(NivelFiltroCodigoVehiculo(datos, 99, filas), 2);
  EXPECT_EQ(filas, 0);
  // The upgrade must leave nothing for a later run, and status reports that without changing the
  // folder's tables.
  const TRun otra = MantBd("status " + datos);
  EXPECT_NE(otra.output.find("outdated 0"), std::string::npos) << otra.output;
}

// How a filter FIELD = VALUE is answered on the table as it stands: 2 when
// an index gives the rows, 0 when every record is tested.
int NivelFiltroCampoAvisos(const std::string& carpeta, const std::string& tabla, const std::string& campo, int valor,
                           int& filas) {
  engine::TEngineTable t;
  t.SetTableName(RutaTabla(carpeta, tabla));
  t.SetReadOnly(true);
  t.Open();
  engine::TDataCursor& cursor = *t.Cursor();
  // Gives a text such as COD_MATRI = 8. It must stay alive while the filter uses the pointer taken
  // from it.
  const std::string texto = campo + " = " + std::to_string(valor);
  engine::TFilterSpec spec;
  spec.text = texto.c_str();
  spec.estimate_costs = true;
  spec.use_threshold = true;
  engine::TFilter* filtro = cursor.AddFilter(spec);
  cursor.ActivateFilter(filtro);
  filas = cursor.GetRecordCount();
  // The level is taken after the filter has been activated and before it is dropped.
  const int nivel = filtro->OptimizeLevel();
  cursor.DropFilter(filtro);
  t.Close();
  return nivel;
}

// The notice tables' vehicle indexes: in a fresh database, and made by the
// upgrade on older tables with their rows kept; the daily update's
// replacement of a vehicle's rows is then answered by them.
TEST_F(EstructuraPasosTest, NoticeTablesVehicleIndexesInFreshTablesAndAfterTheUpgrade) {
  struct TCasoIndiceAvisos {
    const char* tabla;
    const char* campo;
    const char* indice;
    // The version a fresh table carries; the old table is made at the one before, where the index
    // is still missing.
    int version;
  };
  const TCasoIndiceAvisos casos[] = {
      {"QMantto", "COD_MATRI", "Orden_CodMatri(COD_MATRI)", 16},
      {"QManttoPdte", "MATRICULA", "Orden_Vehiculo(MATRICULA)", 4},
  };
  const std::string datos = CrearServidor();
  for (const TCasoIndiceAvisos& caso : casos) {
    SCOPED_TRACE(caso.tabla);
    const auto tiene_indice = [&] {
      const std::vector<std::string> indices = Indices(datos, caso.tabla);
      return std::find(indices.begin(), indices.end(), caso.indice) != indices.end();
    };
    EXPECT_EQ(Version(datos, caso.tabla), caso.version);
    EXPECT_TRUE(tiene_indice());
    // QMantto is made at 15 and QManttoPdte at 3, one step short of the version that brings the
    // index.
    TablaEnVersion(datos, caso.tabla, caso.version - 1);
    std::vector<TFila> filas_escritas;
    // Vehicle 8 appears twice, so the index must admit repeated keys and a lookup must return both
    // rows.
    for (const int vehiculo : {7, 8, 8, 9}) filas_escritas.push_back({{caso.campo, vehiculo}});
    EscribirFilas(datos, caso.tabla, filas_escritas);
    ASSERT_FALSE(tiene_indice());
    int filas = 0;
    // Before the upgrade the filter finds the two rows by testing all four.
    EXPECT_EQ(NivelFiltroCampoAvisos(datos, caso.tabla, caso.campo, 8, filas), 0);
    EXPECT_EQ(filas, 2);
  }
  // Both tables are prepared first and upgraded in a single run, which is why the cases are gone
  // through twice.
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const TCasoIndiceAvisos& caso : casos) {
    SCOPED_TRACE(caso.tabla);
    Contiene(run, std::string(caso.tabla) + " " + std::to_string(caso.version - 1) + " " +
                      std::to_string(caso.version) + " ok");
    EXPECT_EQ(Version(datos, caso.tabla), caso.version);
    const std::vector<std::string> indices = Indices(datos, caso.tabla);
    EXPECT_NE(std::find(indices.begin(), indices.end(), caso.indice), indices.end());
    EXPECT_TRUE(Verificada(datos, caso.tabla));
    // The four rows must survive, the two that share a vehicle included.
    EXPECT_EQ(LeerFilas(datos, caso.tabla).size(), 4u);
    int filas = 0;
    EXPECT_EQ(NivelFiltroCampoAvisos(datos, caso.tabla, caso.campo, 8, filas), 2);
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(NivelFiltroCampoAvisos(datos, caso.tabla, caso.campo, 99, filas), 2);
    EXPECT_EQ(filas, 0);
  }
}

// The refuellings' pump indexes: in a fresh database, and brought by the
// upgrade to a table stamped at the version whose index rebuild left them
// out, its rows kept.
TEST_F(EstructuraPasosTest, RefuellingPumpIndexesInFreshTablesAndAfterTheUpgrade) {
  const std::string datos = CrearServidor();
  const std::vector<std::string> surtidores = {"Orden_Surtidor1(S_SURTIDOR1;FECHA1)",
                                               "Orden_Surtidor2(S_SURTIDOR2;FECHA2)",
                                               "Orden_Surtidor3(S_SURTIDOR3;FECHA3)"};
  // Returns how many of the three are missing: each comparison adds 1 when the index is not found.
  // Name and key fields must both match, so an index under the right name with another key counts
  // as missing.
  const auto faltan = [&] {
    const std::vector<std::string> indices = Indices(datos, "Combustible");
    int n = 0;
    for (const std::string& s : surtidores) n += std::find(indices.begin(), indices.end(), s) == indices.end();
    return n;
  };
  EXPECT_EQ(Version(datos, "Combustible"), 35);
  EXPECT_EQ(faltan(), 0);
  // Kept to check at the end that the upgrade brings back the three without losing or adding any
  // other index.
  const std::size_t cuantos = Indices(datos, "Combustible").size();

  // The old table is made from the fresh one by removing the three indexes and lowering the stamp,
  // so its fields and remaining indexes are the current ones.
  Reestructurar(datos, "Combustible",
                "--drop-index Orden_Surtidor1 --drop-index Orden_Surtidor2 --drop-index Orden_Surtidor3 "
                "--user-version 34");
  EscribirFilas(datos, "Combustible", {{{"MATRICULA", 7}, {"S_SURTIDOR1", std::string("Norte")}},
                                       {{"MATRICULA", 8}, {"S_SURTIDOR1", std::string("Sur")}}});
  // Confirms the starting point. If the indexes were still there, the checks after the upgrade
  // would prove nothing.
  ASSERT_EQ(faltan(), 3);
  ASSERT_EQ(Version(datos, "Combustible"), 34);

  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Combustible 34 35 ok");
  EXPECT_EQ(Version(datos, "Combustible"), 35);
  EXPECT_EQ(faltan(), 0);
  EXPECT_EQ(Indices(datos, "Combustible").size(), cuantos);
  EXPECT_TRUE(Verificada(datos, "Combustible"));
  const auto filas = LeerFilas(datos, "Combustible");
  ASSERT_EQ(filas.size(), 2u);
  // Joining the two values checks in one comparison that both rows kept their pump and their
  // order.
  EXPECT_EQ(filas[0].texto.at("S_SURTIDOR1") + filas[1].texto.at("S_SURTIDOR1"), "NorteSur");
}

TEST_F(EstructuraPasosTest, StaffStateAndJobComeFromTheirFlags) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Conductores", 16);
  // Sets every flag explicitly, so that each person differs from the others just in the three
  // passed as arguments.
  auto persona = [](const char* nombre, bool activo, bool baja_empresa, bool mecanico) {
    TFila f = {{"CONDUCTOR", std::string(nombre)}, {"ACTIVO", activo},          {"BAJA_MEDICA", false},
               {"BAJA_EMPRESA", baja_empresa},     {"CH_CONDUCTOR", false},     {"CH_MECANICO", mecanico},
               {"CH_OPERARIO", false},             {"CH_OTROS", false}};
    return f;
  };
  TFila p1 = persona("P1", true, false, true);
  // The old layout has the job's text in CARGO and its number in I_CARGO. The new one has the text
  // in S_CARGO and the number in CARGO, so the text must leave the name CARGO before the number
  // can take it.
  p1.push_back({"CARGO", std::string("MECANICO")});
  p1.push_back({"I_CARGO", 3});
  p1.push_back({"CADUCA_TAR_CON", TFecha{2024, 5, 1}});
  // P1 is an active mechanic, P2 has left the company, and P3 has no flag set, the case in which
  // nothing can be derived.
  EscribirFilas(datos, "Conductores", {p1, persona("P2", false, true, false), persona("P3", false, false, false)});

  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Conductores 16 32 ok");
  const auto filas = LeerFilas(datos, "Conductores");
  ASSERT_EQ(filas.size(), 3u);
  // ACTIVO gives state 0, BAJA_EMPRESA gives 2 and no flag gives an empty text. For the job,
  // CH_MECANICO gives 1 and the two people without a job flag get an empty text.
  const std::vector<std::string> estado = {"0", "2", ""}, trabajo = {"1", "", ""};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filas[i].texto.at("ESTADO_PERSONA"), estado[i]) << i;
    EXPECT_EQ(filas[i].texto.at("TIPO_TRABAJO"), trabajo[i]) << i;
    // The contract type does not depend on the flags: the three rows get 1.
    EXPECT_EQ(filas[i].numero.at("TIPO_CONTRATO"), 1) << i;
  }
  EXPECT_EQ(filas[0].texto.at("S_CARGO"), "MECANICO");
  EXPECT_EQ(filas[0].numero.at("CARGO"), 3);
  // The date in CADUCA_TAR_CON has to arrive under the new name unchanged.
  EXPECT_EQ(filas[0].numero.at("CADUCA_DES_TAR"), engine::EncodeDateTime(2024, 5, 1));
  for (const TCampoLeido& c : Campos(datos, "Conductores")) {
    EXPECT_NE(c.nombre, "ACTIVO");
    // rfind with position 0 returns 0 just when the name begins with CH_, so no job flag may
    // remain after its value has been carried over.
    EXPECT_NE(c.nombre.rfind("CH_", 0), 0u) << c.nombre;
  }
}

// Ruedas from 38 already has TOTAL, ManttoEquipos from 20 its labour hours,
// and HojasRuta from 35 still has its old names; no scan has run in the
// program: the guards read the tables.
TEST_F(EstructuraPasosTest, GuardsReadTheTablesAsTheyStand) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Ruedas", 38);
  TablaEnVersion(datos, "HojasRuta", 35);
  // The values sit under the old names: MATRICULA_S is to become S_MATRICULA, CONDUCTOR_S to
  // become S_CONDUCTOR, and IMPORTE to become INGRESOS. ANIO is dropped.
  EscribirFilas(datos, "HojasRuta",
                {{{"MATRICULA_S", std::string("1234-BCD")},
                  {"CONDUCTOR_S", std::string("LUIS PEREZ")},
                  {"IMPORTE", 350.0},
                  {"ANIO", 2003}}});
  // Equipment maintenance at 20 that kept its labour hours.
  const TTableDef& mantto = *FindTable(TDatabaseKind::Main, "ManttoEquipos");
  // The field is added by hand to the modelled layout of version 20, to give a table that differs
  // from what its stamp alone would suggest.
  TDisposicion con_horas = DisposicionEn(*estructura::RutinaPrincipal("ManttoEquipos"), mantto, 20);
  con_horas.campos.push_back({"HORAS_TRABAJO", engine::TFieldType::ftFloat, 0, "", 0});
  CrearTablaEn(datos, mantto, con_horas, 20);
  EscribirFilas(datos, "ManttoEquipos", {{{"HORAS_TRABAJO", 7.5}}});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Ruedas 38 45 ok");
  Contiene(run, "ManttoEquipos 20 28 ok");
  // Adding the field again would fail the table with a duplicate name, and dropping it to add it
  // anew would lose the 7.5 checked next.
  EXPECT_EQ(Cuenta(datos, "ManttoEquipos", "HORAS_TRABAJO"), 1);
  EXPECT_EQ(LeerFilas(datos, "ManttoEquipos").at(0).numero.at("HORAS_TRABAJO"), 7.5);
  Contiene(run, "HojasRuta 35 40 ok");
  EXPECT_EQ(Cuenta(datos, "Ruedas", "TOTAL"), 1);
  const auto filas = LeerFilas(datos, "HojasRuta");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].texto.at("S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(filas[0].texto.at("S_CONDUCTOR"), "LUIS PEREZ");
  EXPECT_EQ(filas[0].numero.at("INGRESOS"), 350);
  // The old row has nothing to supply for these two fields, so they must be null and not zero or
  // an empty text.
  EXPECT_TRUE(filas[0].nulo.at("GASTOS"));
  EXPECT_TRUE(filas[0].nulo.at("ITINERARIO"));
  const auto campos = Campos(datos, "HojasRuta");
  // Compares name, type and size together: a text of 100 characters.
  EXPECT_NE(std::find(campos.begin(), campos.end(), TCampoLeido{"ITINERARIO", engine::TFieldType::ftString, 100}),
            campos.end());
  for (const char* campo : {"ANIO", "RUTA", "S_RUTA", "MATRICULA_S"}) EXPECT_FALSE(Tiene(datos, "HojasRuta", campo));
}

// Two taxes of one rate: the unique index that would have dropped one of
// them is never built.
TEST_F(EstructuraPasosTest, TaxesOfOneRateAllSurvive) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Impuestos", 1);
  // The two rows at 21.0 are the case that matters: under a unique key one of them would be
  // rejected.
  EscribirFilas(datos, "Impuestos", {{{"IMPUESTOS", 21.0}}, {{"IMPUESTOS", 21.0}}, {{"IMPUESTOS", 10.0}}});
  TablaEnVersion(datos, "Propietarios", 1);
  // One identity number that can be converted and one zero, which stands for no number.
  EscribirFilas(datos, "Propietarios", {{{"DNI", 12345678}}, {{"DNI", 0}}});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Impuestos 1 4 ok");
  EXPECT_EQ(LeerFilas(datos, "Impuestos").size(), 3u);
  // The whole list is compared, so any further index left on the table makes the check fail.
  EXPECT_EQ(Indices(datos, "Impuestos"), std::vector<std::string>{"Orden_Impuesto(IMPUESTOS)"});
  const auto propietarios = LeerFilas(datos, "Propietarios");
  ASSERT_EQ(propietarios.size(), 2u);
  // The letter is the control letter of the Spanish NIF, chosen by the remainder of the number
  // divided by 23: 12345678 leaves 14, and position 14 of the standard letter table, counting from
  // 0, is Z.
  EXPECT_EQ(propietarios[0].texto.at("CIF_NIF"), "12345678Z");
  // A zero must not be turned into a number with a letter; the new field stays null.
  EXPECT_TRUE(propietarios[1].nulo.at("CIF_NIF"));
  EXPECT_FALSE(Tiene(datos, "Propietarios", "DNI"));
}

TEST_F(EstructuraPasosTest, ARepeatedYearFailsTheTableAndTheFolderIsPutBack) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Anios", 2);
  // Two rows for one year cannot both be kept under a key that admits no repeats, so the upgrade
  // must fail the table and not drop a row.
  EscribirFilas(datos, "Anios", {{{"ANIO", 2023}}, {{"ANIO", 2023}}});
  const auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos);
  EXPECT_EQ(run.status, 1) << run.output;
  Contiene(run, "Anios 2 0 failed");
  EXPECT_EQ(Contenido(datos), antes);

  // The folder was put back, so the same failure can be provoked again, this time by calling the
  // upgrade in this process to see its result and its messages.
  estructura::TContextoEstructura ctx;
  ctx.carpeta = datos;
  ctx.perfil = &estructura::PerfilPrincipal();
  std::vector<std::string> mensajes;
  // Collects the texts in place of showing them. The comparison below requires exactly one message
  // for the whole run.
  ctx.mostrar_mensaje_error = [&](const std::string&, const std::string& texto) { mensajes.push_back(texto); };
  const estructura::TResultadoEstructura r = estructura::ActualizarEstructuraBd(ctx);
  EXPECT_EQ(r.tablas_fallidas, std::vector<std::string>{"Anios"});
  EXPECT_EQ(mensajes, std::vector<std::string>{estructura::kMensajeErrorEstructura});
  EXPECT_EQ(Contenido(datos), antes);
}

TEST_F(EstructuraPasosTest, TheOldNextMaintenanceBecomesRowsOfTheFoldersProxMantto1) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "ProxMantto", 0);
  // One wide row keeps a distance and a date for several tasks; the upgrade turns it into one row
  // per task. F_ACEITE is 0 and gives no row of its own, and BUJIAS has a distance but no date.
  EscribirFilas(datos, "ProxMantto",
                {{{"MATRICULA", 7},
                  {"C_ACEITE", 15000},
                  {"UNIDAD_ACEITE", TFecha{2003, 5, 10}},
                  {"F_ACEITE", 0},
                  {"UNIDAD_F_ACEITE", TFecha{2003, 6, 1}},
                  {"OTROS_FILTROS", 30000},
                  {"BUJIAS", 40000}}});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "ProxMantto 0 8 ok");
  // The results are read from ProxMantto1, another table of the same folder, and not from the one
  // being upgraded.
  const auto filas = LeerFilas(datos, "ProxMantto1");
  ASSERT_EQ(filas.size(), 3u);
  struct Esperada {
    const char* tarea;
    engine::TDateTime fecha;
    int km;
  } esperadas[] = {{"Cambio de Aceite", engine::EncodeDateTime(2003, 5, 10), 15000},
                   {"Otros Filtros", engine::EncodeDateTime(2003, 6, 1), 30000},
                   {"Bujías", 0, 40000}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filas[i].numero.at("MATRICULA"), 7);
    // The literals here are UTF-8 and the table stores ANSI text, so the accented í of the third
    // task would not match without the conversion.
    EXPECT_EQ(filas[i].texto.at("TAREA"), engine::Utf8ToAnsi(esperadas[i].tarea));
    EXPECT_EQ(filas[i].numero.at("FECHAPROXMANTTO"), esperadas[i].fecha) << i;
    EXPECT_EQ(filas[i].numero.at("KMPROXMANTTO"), esperadas[i].km);
  }
  // Once their values have become rows, the old columns must be gone, including one that the row
  // above left unset.
  for (const char* campo : {"C_ACEITE", "UNIDAD_ACEITE", "BUJIAS", "UNIDAD_OTRAS_CORR"}) {
    EXPECT_FALSE(Tiene(datos, "ProxMantto", campo)) << campo;
  }
}

TEST_F(EstructuraPasosTest, SettingsKeepTheirLadderLevelAndGetTheDeliveryActText) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Config", 37);
  // The 240 must move from EJECUCIONES to ACTU_TABLAS. TV cannot survive, because TIPO_MANTTO
  // changes from text to integer.
  EscribirFilas(datos, "Config", {{{"EJECUCIONES", 240}, {"TIPO_MANTTO", std::string("TV")}}});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "Config 37 52 ok");
  // A value that is lost has to be reported with its table, its field and the number of rows
  // affected.
  Contiene(run, "Valores vaciados en Config: TIPO_MANTTO de 1 filas");
  const auto filas = LeerFilas(datos, "Config");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].numero.at("ACTU_TABLAS"), 240);
  // The value is moved, not copied: the old field stays in the table but is left null.
  EXPECT_TRUE(filas[0].nulo.at("EJECUCIONES"));
  EXPECT_TRUE(filas[0].nulo.at("TIPO_MANTTO"));
  // The legal text is compared in the code page in which the table stores it.
  EXPECT_EQ(filas[0].texto.at("ACTA_EPI"), engine::Utf8ToAnsi(TextoLegalEpi()));
  const auto campos = Campos(datos, "Config");
  EXPECT_NE(std::find(campos.begin(), campos.end(), TCampoLeido{"TIPO_MANTTO", engine::TFieldType::ftInteger, 0}),
            campos.end());
}

TEST_F(EstructuraPasosTest, TheBreakdownTextJoinsTheRepairText) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "AveriasEqui", 17);
  // Leaves an empty text out of the row altogether, so the field is null. COD_EQUIPO is set in
  // each case, so that even the row without texts has a value to write.
  auto fila = [](const char* averia, const char* reparacion) {
    TFila f;
    if (*averia) f.push_back({"AVERIA", std::string(averia)});
    if (*reparacion) f.push_back({"REPARACION", std::string(reparacion)});
    f.push_back({"COD_EQUIPO", 1});
    return f;
  };
  // The four combinations of breakdown and repair: both, repair alone, breakdown alone and
  // neither.
  EscribirFilas(datos, "AveriasEqui",
                {fila("Pinchazo", "Cambio rueda"), fila("", "Ajuste"), fila("Ruido", ""), fila("", "")});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "AveriasEqui 17 22 ok");
  const auto filas = LeerFilas(datos, "AveriasEqui");
  ASSERT_EQ(filas.size(), 4u);
  // The breakdown comes first, then a carriage return, then the repair.
  EXPECT_EQ(filas[0].texto.at("REPARACION"), "Pinchazo\rCambio rueda");
  // The separator depends on there being a repair text: it is written here although the breakdown
  // is empty, and left out in the next row, where the breakdown stands alone.
  EXPECT_EQ(filas[1].texto.at("REPARACION"), "\rAjuste");
  EXPECT_EQ(filas[2].texto.at("REPARACION"), "Ruido");
  // With neither text the field stays null and does not become an empty string or a lone
  // separator.
  EXPECT_TRUE(filas[3].nulo.at("REPARACION"));
  // The text now lives in REPARACION, so AVERIA must be empty in the four rows; the field itself
  // remains, as a memo.
  for (const auto& f : filas) EXPECT_TRUE(f.nulo.at("AVERIA"));
  const auto campos = Campos(datos, "AveriasEqui");
  EXPECT_NE(std::find(campos.begin(), campos.end(), TCampoLeido{"AVERIA", engine::TFieldType::ftMemo, 0}), campos.end());
}

// Digits beyond the integer range leave that row's quantity empty, logged;
// the table still reaches its target.
TEST_F(EstructuraPasosTest, AProtectiveEquipmentLifeOutOfRangeLeavesItsQuantityEmpty) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "EquiposEpi", 2);
  // One row per kind of text: a plain number, two numbers in one text, digits too large for an
  // integer and no digits.
  EscribirFilas(datos, "EquiposEpi",
                {{{"VIDA", std::string("12 pares")}},
                 {{"VIDA", std::string("1 anio y 6 meses")}},
                 {{"VIDA", std::string("99999999999")}},
                 {{"VIDA", std::string("sin fecha")}}});
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  Contiene(run, "EquiposEpi 2 6 ok");
  // One row is counted, the one with 99999999999, which is above the 32-bit limit of 2147483647.
  // The text without digits is not reported as out of range.
  Contiene(run, "Valores no convertidos en EquiposEpi: VIDA fuera de rango en 1 filas, CANTIDAD vac");
  const auto filas = LeerFilas(datos, "EquiposEpi");
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0].numero.at("CANTIDAD"), 12);
  // The digits of the whole text are joined in order, so the 1 and the 6 give 16.
  EXPECT_EQ(filas[1].numero.at("CANTIDAD"), 16);
  EXPECT_TRUE(filas[2].nulo.at("CANTIDAD"));
  // No digits means no quantity: the field is null, not 0.
  EXPECT_TRUE(filas[3].nulo.at("CANTIDAD"));
}

TEST_F(EstructuraPasosTest, AFailingFillFailsItsTableAndTheFolderIsPutBack) {
  const std::string datos = CrearServidor();
  TablaEnVersion(datos, "Mantenimiento", 14);
  EscribirFilas(datos, "Mantenimiento", {{{"MATRICULA", 7}, {"HORAS", 2.5}}});
  const auto antes = Contenido(datos);
  // The forced failure is set in this process, so the upgrade has to be called directly; a mant_bd
  // child process would not see it.
  estructura::FallarRellenoEnPruebas("Mantenimiento.MINUTOS");
  estructura::TContextoEstructura ctx;
  ctx.carpeta = datos;
  ctx.perfil = &estructura::PerfilPrincipal();
  // This test looks at the returned result, so the run is told not to show the error.
  ctx.mostrar_error = false;
  const estructura::TResultadoEstructura r = estructura::ActualizarEstructuraBd(ctx);
  // Cleared straight after the run, before the checks, because the setting outlives the call and
  // would otherwise reach later upgrades in this process.
  estructura::FallarRellenoEnPruebas({});
  EXPECT_EQ(r.tablas_fallidas, std::vector<std::string>{"Mantenimiento"});
  // The result must report the restoration itself, and the comparison after it confirms that the
  // folder really is as it was.
  EXPECT_TRUE(r.restaurada);
  EXPECT_EQ(Contenido(datos), antes);
}

}  // namespace
}  // namespace schema::testing
