// Every catalogued table's routine, followed on the layout model from the
// table's oldest layout, reaches the layout a fresh database creates, but
// for the differences listed here with their reasons. A field or an index
// name of the schema that an upgraded table lacks is never accepted: the
// programs would fail on it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "tests/schema/estructura/disposiciones.h"

namespace schema::testing {
namespace {

struct TDiferenciaAceptada {
  const char* tabla;
  const char* diferencia;
  const char* razon;
};

// Texts built once, kept for the table's life.
const char* Guardar(std::string texto) {
  static std::vector<std::unique_ptr<std::string>> textos;
  textos.push_back(std::make_unique<std::string>(std::move(texto)));
  return textos.back()->c_str();
}

const std::vector<TDiferenciaAceptada>& DiferenciasAceptadas() {
  // The fresh tables' keys are the ones the programs sort by; the steps
  // leave the composite keys of the step that last built each index. The
  // programs select indexes by name, and every name is there.
  static const char* const kClaves = "same index name, the steps' older composite key";
  static const std::vector<TDiferenciaAceptada> aceptadas = [] {
  std::vector<TDiferenciaAceptada> a = {
      {"Accidentes", "index Orden_Conductor(S_CONDUCTOR;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Km(KILOMETROS;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Horas(HORAS;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Taller(S_TALLER;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Conductor(S_CONDUCTOR) only fresh", kClaves},
      {"Accidentes", "index Orden_Km(KILOMETROS) only fresh", kClaves},
      {"Accidentes", "index Orden_Horas(HORAS) only fresh", kClaves},
      {"Accidentes", "index Orden_Taller(S_TALLER) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha1(FECHA1;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Orden_Fecha2(FECHA2;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Orden_Fecha3(FECHA3;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago1(S_FORMA_PAGO1;FECHA1) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago2(S_FORMA_PAGO2;FECHA2) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago3(S_FORMA_PAGO3;FECHA3) only upgraded", kClaves},
      {"Combustible", "index Orden_Surtidor1(S_SURTIDOR1;FECHA1) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Surtidor2(S_SURTIDOR2;FECHA2) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Surtidor3(S_SURTIDOR3;FECHA3) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Fecha1(S_MATRICULA;FECHA1) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha2(S_MATRICULA;FECHA2) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha3(S_MATRICULA;FECHA3) only fresh", kClaves},
      {"Combustible", "index Forma_Pago1(S_FORMA_PAGO1;S_COMBUSTIBLE1;FECHA1) only fresh", kClaves},
      {"Combustible", "index Forma_Pago2(S_FORMA_PAGO2;S_COMBUSTIBLE2;FECHA2) only fresh", kClaves},
      {"Combustible", "index Forma_Pago3(S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3) only fresh", kClaves},
      {"HistoRepExtEqui", "index Orden_Fecha(FECHA_INI) only upgraded", "the last step's index; none fresh"},
      {"Matriculas", "field MATRICULA size 20 vs 12", "step 18 widens the plate; fresh tables keep 12"},
      {"ProxMantto", "field TAREA size 40 vs 50", "the version 0 step adds TAREA 40; fresh tables have 50"},
      {"QMttoPdteEqui", "field ESTADO only upgraded", "step 6 names the hours ESTADO again; fresh tables lack it"},
      {"QMttoPdteEqui", "index Orden_Estado(ESTADO) only upgraded", "the index of step 7 over that field"},
      {"Ruedas", "field MARCA_NEU only upgraded", "the tyre brand's code step 34 keeps; fresh tables keep the text"},
      {"Ruedas", "index Orden_Loca(S_LOCALIZACION_1) only upgraded", "the index of step 38; none fresh"},
  };
  // The fines: the plate widened by step 3 and the twelve indexes of step
  // 5, where fresh tables have three.
  for (const char* multas : {"Multas", "HistoMultas"}) {
    a.push_back({multas, "field S_MATRICULA size 20 vs 12", "step 3 widens the plate; fresh tables keep 12"});
    for (const char* indice :
         {"Orden_Fecha(FECHA;S_CONDUCTOR)", "Orden_Conductor(S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Orden_Titular(TITULAR;FECHA;S_CONDUCTOR)", "Empre_Fecha(S_EMPRESA;FECHA;S_CONDUCTOR)",
          "Empre_Expediente(S_EMPRESA;EXPEDIENTE)", "Empre_Conductor(S_EMPRESA;S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Empre_Titular(S_EMPRESA;TITULAR;FECHA;S_CONDUCTOR)", "Matri_Fecha(S_MATRICULA;FECHA;S_CONDUCTOR)",
          "Matri_Expediente(S_MATRICULA;EXPEDIENTE)", "Matri_Conductor(S_MATRICULA;S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Matri_Titular(S_MATRICULA;TITULAR;FECHA;S_CONDUCTOR)"}) {
      const bool orden = std::string(indice).rfind("Orden_", 0) == 0;
      a.push_back({multas, Guardar("index " + std::string(indice) + " only upgraded"),
                   orden ? kClaves : "an index of the step's set of twelve; fresh tables lack it"});
    }
    for (const char* indice : {"Orden_Fecha(FECHA)", "Orden_Conductor(S_CONDUCTOR)", "Orden_Titular(TITULAR)"}) {
      a.push_back({multas, Guardar("index " + std::string(indice) + " only fresh"), kClaves});
    }
  }
  return a;
  }();
  return aceptadas;
}

bool SinNombreDelEsquema(const std::string& diferencia, const TDisposicion& subida) {
  if (diferencia.rfind("field ", 0) == 0) return diferencia.find(" only fresh") != std::string::npos;
  if (diferencia.rfind("index ", 0) != 0 || diferencia.find(" only fresh") == std::string::npos) return false;
  const std::string nombre = diferencia.substr(6, diferencia.find('(') - 6);
  return subida.IndicePorNombre(nombre == "(primary)" ? "" : nombre) < 0;
}

TEST(EstructuraEsquemaTest, EveryRoutineReachesTheFreshLayoutButForTheAcceptedDifferences) {
  std::vector<std::string> sin_tipo;
  std::map<std::string, std::vector<std::string>> halladas, esperadas;
  for (const TDiferenciaAceptada& a : DiferenciasAceptadas()) esperadas[a.tabla].push_back(a.diferencia);
  const estructura::TConsultaCampo en_esquema = [](const std::string& tabla, const std::string& campo) {
    const TTableDef* t = FindTable(TDatabaseKind::Main, tabla);
    return t != nullptr && t->FindField(campo) != nullptr;
  };
  for (const TCatalogueEntry& entrada : FleetCatalogue()) {
    const TRutinaTabla* rutina = estructura::RutinaPrincipal(entrada.TableName());
    if (rutina == nullptr) continue;
    const TTableDef* tabla = FindTable(TDatabaseKind::Main, entrada.TableName());
    ASSERT_NE(tabla, nullptr) << entrada.file;
    const TDisposicion antigua = DisposicionMasAntigua(*rutina, *tabla, &sin_tipo);
    TDisposicion subida;
    try {
      subida = estructura::DisposicionTrasRutina(*rutina, antigua, VersionMasAntigua(*rutina), entrada.target_version,
                                                 en_esquema);
    } catch (const std::exception& e) {
      ADD_FAILURE() << entrada.TableName() << ": " << e.what();
      continue;
    }
    for (const std::string& d : Diferencias(subida, DisposicionFresca(*tabla))) {
      halladas[entrada.TableName()].push_back(d);
      EXPECT_FALSE(SinNombreDelEsquema(d, subida)) << entrada.TableName() << ": " << d;
    }
  }
  std::string lista;
  for (const std::string& c : sin_tipo) lista += " " + c;
  EXPECT_TRUE(sin_tipo.empty()) << "fields of old layouts without a guessed type:" << lista;
  EXPECT_EQ(halladas, esperadas);
}

}  // namespace
}  // namespace schema::testing
