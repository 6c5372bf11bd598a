// A workstation whose local folder an older build made: the work tables
// changed since are remade to the schema, a missing one is made, the kept
// tables (settings) keep their rows, and a second run finds nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/sql/datasets/fields.h"
#include "schema/estructura/tablas_trabajo_locales.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

class TablasTrabajoLocalesTest : public EstructuraTest {
 protected:
  std::string Carpeta() { return dir_.Path("L"); }
  engine::TEngineSession& Sesion() { return engine::TEngineSession::Default(); }
  // Replaces the table's file with the structure `antigua` describes.
  void CrearAntigua(const TTableDef& antigua) {
    engine::TCreateTableParams params = CreateParamsOf(antigua, kDefaultTablePassword);
    params.overwrite = true;
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName(antigua.name);
    t.CreateTable(params);
  }
  void AnadirFila(const std::string& tabla, const std::string& campo, const std::string& valor) {
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName(tabla);
    t.Open();
    t.Append();
    t.FieldByName(campo).SetAsString(valor);
    t.Post();
    t.Close();
  }
  int Filas(const std::string& tabla) {
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName(tabla);
    t.Open();
    const int n = t.RecordCount();
    t.Close();
    return n;
  }
  bool ComoEsquema(const std::string& tabla) {
    return estructura::MismaDisposicionQueEsquema(Carpeta() + "/" + tabla + ".DAT", *FindTable(TDatabaseKind::Local, tabla));
  }
  static bool ConservarEnPrueba(std::string_view tabla) {
    for (std::string_view t : {"Clave", "ConfigGrid", "ConsuMedioEqui", "ConsuMedioRuta", "ConsumoMedio"})
      if (SameName(t, tabla)) return true;
    return false;
  }
};

TEST_F(TablasTrabajoLocalesTest, RehaceLasDeTrabajoCambiadasCreaLasQueFaltanYConservaLosAjustes) {
  std::filesystem::create_directories(Carpeta());
  CrearBaseDatos(Sesion(), Carpeta(), TDatabaseKind::Local);

  // What older builds left: each work table one change behind the schema.
  struct TCasoAntiguo {
    const char* tabla;
    std::function<void(TTableDef&)> antes;
  };
  const TCasoAntiguo casos[] = {
      // the vehicle's texts not yet copied, nor their sort indexes
      {"ListaRepuVehi",
       [](TTableDef& t) {
         t.fields.resize(t.fields.size() - 8);
         t.indexes = {t.indexes[1]};  // Orden_Matri only
       }},
      // no index by company and date
      {"ListaTrabajosEqui", [](TTableDef& t) { t.indexes.erase(t.indexes.begin()); }},
      // the Matri_X keys led by the plate
      {"ListaEquiVehi",
       [](TTableDef& t) {
         for (TIndexDef& i : t.indexes)
           if (i.name.rfind("Matri_", 0) == 0 && i.fields.size() == 2) std::swap(i.fields[0], i.fields[1]);
       }},
  };
  for (const TCasoAntiguo& caso : casos) {
    TTableDef antigua = *FindTable(TDatabaseKind::Local, caso.tabla);
    caso.antes(antigua);
    CrearAntigua(antigua);
    EXPECT_FALSE(ComoEsquema(caso.tabla)) << caso.tabla;
  }
  AnadirFila("ListaRepuVehi", "S_MATRICULA", "1234-BCD");
  // ConfigGrid as an older build made it, with a saved layout row: kept as
  // it is (its own upgrade routine brings it up).
  TTableDef grid_antigua = *FindTable(TDatabaseKind::Local, "ConfigGrid");
  grid_antigua.fields.back().size = 40;
  CrearAntigua(grid_antigua);
  AnadirFila("ConfigGrid", "NOM_GRID", "GridEquipos");
  AnadirFila("Clave", "CLAVE", "abc123");
  // A table a later build added.
  for (const auto& f : std::filesystem::directory_iterator(Carpeta()))
    if (f.path().stem() == "ListaHistoAverEqui") std::filesystem::remove(f.path());
  ASSERT_FALSE(std::filesystem::exists(Carpeta() + "/ListaHistoAverEqui.DAT"));

  const auto r = estructura::ActualizarTablasTrabajoLocales(Sesion(), Carpeta(), {}, &ConservarEnPrueba);
  EXPECT_TRUE(r.fallidas.empty()) << (r.fallidas.empty() ? "" : r.fallidas.front());
  EXPECT_EQ(r.creadas, std::vector<std::string>{"ListaHistoAverEqui"});
  std::vector<std::string> rehechas = r.rehechas;
  std::sort(rehechas.begin(), rehechas.end());
  EXPECT_EQ(rehechas, (std::vector<std::string>{"ListaEquiVehi", "ListaRepuVehi", "ListaTrabajosEqui"}));
  for (const char* tabla : {"ListaRepuVehi", "ListaTrabajosEqui", "ListaEquiVehi", "ListaHistoAverEqui"})
    EXPECT_TRUE(ComoEsquema(tabla)) << tabla;
  EXPECT_EQ(Filas("ListaRepuVehi"), 0);
  // The new fields and index are there to be used.
  AnadirFila("ListaRepuVehi", "S_LOCALIZACION", "NAVE 2");
  {
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName("ListaRepuVehi");
    t.Open();
    t.SetIndexName("Orden_LocaVehi");
    EXPECT_EQ(t.FieldByName("S_LOCALIZACION").AsString(), "NAVE 2");
    t.Close();
  }
  // The settings stay, rows and all.
  EXPECT_FALSE(ComoEsquema("ConfigGrid"));
  EXPECT_EQ(Filas("ConfigGrid"), 1);
  EXPECT_EQ(Filas("Clave"), 1);

  const auto otra = estructura::ActualizarTablasTrabajoLocales(Sesion(), Carpeta(), {}, &ConservarEnPrueba);
  EXPECT_TRUE(otra.creadas.empty());
  EXPECT_TRUE(otra.rehechas.empty());
  EXPECT_TRUE(otra.fallidas.empty());
  EXPECT_EQ(Filas("ListaRepuVehi"), 1);
}

// The figures kept between sessions, in an older layout (one field fewer,
// one field since dropped, a narrower text, an index the schema does not
// have): restructured to the schema with every row and value kept; a second
// run leaves them.
TEST_F(TablasTrabajoLocalesTest, LasConservadasDeOtraDisposicionSeAjustanConSusFilas) {
  std::filesystem::create_directories(Carpeta());
  CrearBaseDatos(Sesion(), Carpeta(), TDatabaseKind::Local);
  const char* const conservadas[] = {"ConsumoMedio", "ConsuMedioEqui", "ConsuMedioRuta"};
  for (const char* tabla : conservadas) {
    TTableDef antigua = *FindTable(TDatabaseKind::Local, tabla);
    ASSERT_GE(antigua.fields.size(), 3u) << tabla;
    antigua.fields.pop_back();                                  // a field a later build added
    antigua.fields.push_back(S("VIEJO", 10));                   // a field since dropped
    for (TFieldDef& f : antigua.fields)
      if (f.type == TFieldType::String && f.name != "VIEJO") f.size = std::max(1, f.size / 2);
    antigua.indexes.push_back(Ix("Orden_Viejo", "VIEJO"));    // an index since dropped
    CrearAntigua(antigua);
    EXPECT_FALSE(ComoEsquema(tabla)) << tabla;
  }
  // Two rows each, a value in the table's second field (kept by name).
  std::map<std::string, std::string> segundo;
  for (const char* tabla : conservadas) {
    const TFieldDef& f = FindTable(TDatabaseKind::Local, tabla)->fields[1];
    segundo[tabla] = f.name;
    ASSERT_EQ(f.type, TFieldType::Float) << tabla;
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName(tabla);
    t.Open();
    for (const double valor : {12.5, 7.0}) {
      t.Append();
      t.FieldByName(f.name).SetAsFloat(valor);
      t.Post();
    }
    t.Close();
  }

  const auto r = estructura::ActualizarTablasTrabajoLocales(Sesion(), Carpeta(), {}, &ConservarEnPrueba);
  EXPECT_TRUE(r.fallidas.empty()) << (r.fallidas.empty() ? "" : r.fallidas.front());
  std::vector<std::string> ajustadas = r.ajustadas;
  std::sort(ajustadas.begin(), ajustadas.end());
  EXPECT_EQ(ajustadas, (std::vector<std::string>{"ConsuMedioEqui", "ConsuMedioRuta", "ConsumoMedio"}));
  EXPECT_TRUE(r.rehechas.empty());
  for (const char* tabla : conservadas) {
    EXPECT_TRUE(ComoEsquema(tabla)) << tabla;
    engine::TEngineTable t;
    t.SetDatabaseName(Carpeta());
    t.SetTableName(tabla);
    t.Open();
    std::vector<double> valores;
    for (t.First(); !t.Eof(); t.Next()) valores.push_back(t.FieldByName(segundo[tabla]).AsFloat());
    t.Close();
    EXPECT_EQ(valores, (std::vector<double>{12.5, 7})) << tabla;
  }
  const auto otra = estructura::ActualizarTablasTrabajoLocales(Sesion(), Carpeta(), {}, &ConservarEnPrueba);
  EXPECT_TRUE(otra.ajustadas.empty());
  EXPECT_TRUE(otra.fallidas.empty());
}

}  // namespace
}  // namespace schema::testing
