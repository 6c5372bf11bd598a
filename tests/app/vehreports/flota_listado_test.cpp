// The vehicle listing of "Todos los Vehículos" over a generated fleet: one
// walk over the staged vehicles, each vehicle's page with the fuels and
// drivers its own rows hold (read once for the whole listing), in the
// listing's order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <unordered_map>
#include <set>
#include <string>
#include <vector>

#include "app/vehreports/informes_listados.h"
#include "app/vehreports/listados_matri.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {
namespace {

// The texts of one vehicle's own rows of a table, as a per-vehicle query
// reads them.
std::set<QString> TextosDeVehiculo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int vehiculo) {
  std::set<QString> textos;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbTextosVehi", std::string("from ") + tabla,
                     "Where Matricula = " + std::to_string(vehiculo)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) textos.insert(calc::Texto(q.Campo(campo)));
  return textos;
}

}  // namespace

TEST_F(FlotaTest, TheFleetsVehicleListingPrintsEachVehicleWithItsOwnRows) {
  TCriteriosInformes c;
  c.Tipo = 0;
  c.SoloMatriSel = false;
  const auto inicio = std::chrono::steady_clock::now();
  const int filas = LlenarListaVehi(ctx(), c);
  const platform::report::PreparedReport informe = InformeListaVehiculos(ctx(), "Orden_Matri");
  AnotarMedida("vehicle listing of " + std::to_string(filas) + " vehicles (" +
                   std::to_string(informe.PageCount()) + " pages)",
               inicio);
  ASSERT_GE(filas, vehiculos_);
  ASSERT_GE(informe.PageCount(), filas);
  // The listing's vehicles, by plate, in the staged order.
  std::vector<QString> matriculas;
  std::map<QString, int> codigos;
  {
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaVehi");
    lista->SetIndexName("Orden_Matri");
    for (lista->First(); !lista->Eof(); lista->Next()) {
      matriculas.push_back(calc::Texto(lista.Campo("MATRICULA")));
      codigos[matriculas.back()] = calc::Entero(lista.Campo("COD_MATRI"));
    }
  }
  // Each vehicle's texts: from its plate up to the next vehicle's.
  std::map<QString, std::set<QString>> textos;
  std::vector<QString> orden;
  for (const auto& pagina : informe.pages) {
    for (const platform::report::DrawItem& item : pagina.items) {
      const QString texto = informe.ItemText(item);
      if (codigos.count(texto) != 0 && (orden.empty() || orden.back() != texto)) orden.push_back(texto);
      if (!orden.empty()) textos[orden.back()].insert(texto);
    }
  }
  EXPECT_EQ(orden, matriculas);
  for (const QString& m : matriculas) {
    for (const auto& [tabla, campo] : {std::pair{"ConductorVehi", "CONDUCTOR"}, std::pair{"CombusVehi", "COMBUSTIBLE"}}) {
      for (const QString& t : TextosDeVehiculo(ctx(), tabla, campo, codigos[m])) {
        if (t.isEmpty()) continue;
        EXPECT_EQ(textos[m].count(t), 1u) << m.toStdString() << " " << tabla << " " << t.toStdString();
      }
    }
  }
}

// Each listing reads only the vehicle columns it prints: every row still
// carries its vehicle's values as the whole vehicle record holds them.
TEST_F(FlotaTest, EachListingsRowsCarryTheirVehiclesOwnValues) {
  using TLlenar = std::function<int(const calc::CalcContext&, const TCriteriosInformes&)>;
  struct TCaso {
    const char* nombre;
    TLlenar llenar;
    const char* lista;
    const char* codigo;  // the list's field with the vehicle's CODIGO
    // (field of the list, field of Matriculas); none: every field both have
    std::vector<std::pair<const char*, const char*>> campos;
  };
  const auto sin_paso = [](auto llenar) {
    return [llenar](const calc::CalcContext& ctx, const TCriteriosInformes& c) { return llenar(ctx, c, {}); };
  };
  const std::vector<TCaso> casos = {
      {"vehicles", [](const calc::CalcContext& x, const TCriteriosInformes& k) { return LlenarListaVehi(x, k); },
       "ListaVehi", "COD_MATRI", {}},
      {"vehicle states",
       [](const calc::CalcContext& x, const TCriteriosInformes& k) { return LlenarEstadoMatri(x, k); }, "ListaVehi",
       "", {}},
      {"drivers", sin_paso(LlenarListaConductorVehi), "ListaConductorVehi", "MATRICULA",
       {{"EMPRESA", "S_EMPRESA"}, {"S_MATRICULA", "MATRICULA"}, {"TIPO_VEHI", "S_TIPOVEHI"}, {"MARCA", "S_MARCA"},
        {"MODELO", "S_MODELO"}}},
      {"state pictures", sin_paso(LlenarImagenesEstado), "ListaConductorVehi", "MATRICULA",
       {{"EMPRESA", "S_EMPRESA"}, {"S_MATRICULA", "MATRICULA"}, {"CONDUCTOR", "S_CONDUCTOR"},
        {"RUTA_FOTO_ESTADO_1", "RUTA_FOTO_ESTADO_1"}, {"NOM_FOTO_ESTADO_15", "NOM_FOTO_ESTADO_15"}}},
      {"assigned parts", sin_paso(LlenarListaRepuVehi), "ListaRepuVehi", "MATRICULA",
       {{"S_MATRICULA", "MATRICULA"}, {"KILOMETROS", "KILOMETROS"}, {"TOTAL_HORAS", "TOTAL_HORAS"},
        {"S_LOCALIZACION", "S_LOCALIZACION"}, {"COD_UNIDAD", "COD_UNIDAD"}}},
      {"tools", sin_paso(LlenarListaDotacion), "ListaDotacion", "MATRICULA",
       {{"S_MATRICULA", "MATRICULA"}, {"S_EMPRESA", "S_EMPRESA"}, {"S_MARCA", "S_MARCA"}}},
  };
  // Every vehicle's whole record, by its code and by its plate.
  calc::TConsulta v(ctx(), calc::TBase::Principal, {"Select * Into Memory DbVehiEntero from Matriculas"});
  std::unordered_map<int, engine::TBookmark> por_codigo;
  std::map<std::string, engine::TBookmark> por_matricula;
  for (v.Abrir(); !v.q().Eof(); v.q().Next()) {
    por_codigo.emplace(calc::Entero(v.Campo("CODIGO")), v.q().GetBookmark());
    por_matricula.emplace(v.Campo("MATRICULA").AsString(), v.q().GetBookmark());
  }
  // Assigned parts and tools on every tenth vehicle, their own copy of the
  // plate out of date: the listing prints the vehicle's.
  int n = 0;
  for (const auto& [codigo, fila] : por_codigo) {
    if (n++ % 10 != 0) continue;
    Insertar("RepuMatri", {{"MATRICULA", codigo}, {"ARTICULO", "FILTRO"}, {"S_MATRICULA", "ANTIGUA"}});
    Insertar("Dotacion", {{"MATRICULA", codigo}, {"S_HERRAMIENTA", "GATO"}, {"S_MATRICULA", "ANTIGUA"}});
  }
  TCriteriosInformes c;
  c.SoloMatriSel = false;
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const int filas = caso.llenar(ctx(), c);
    EXPECT_GT(filas, 0);
    calc::TTabla lista(ctx(), calc::TBase::Local, caso.lista);
    int llenos = 0;
    for (lista->First(); !lista->Eof(); lista->Next()) {
      if (*caso.codigo != 0) {
        const auto it = por_codigo.find(calc::Entero(lista.Campo(caso.codigo)));
        ASSERT_NE(it, por_codigo.end());
        v.q().GotoBookmark(it->second);
      } else {
        const auto it = por_matricula.find(lista.Campo("MATRICULA").AsString());
        ASSERT_NE(it, por_matricula.end());
        v.q().GotoBookmark(it->second);
      }
      std::vector<std::pair<std::string, std::string>> campos;
      for (const auto& [de_lista, de_vehiculo] : caso.campos) campos.emplace_back(de_lista, de_vehiculo);
      if (campos.empty()) {
        for (int i = 0; i < lista->FieldCount(); ++i) {
          const std::string nombre = lista->Fields(i).FieldName();
          if (nombre == "CODIGO" || nombre == "FOTO" || nombre == "SELE_UNO") continue;
          if (v.q().FindField(nombre) != nullptr) campos.emplace_back(nombre, nombre);
        }
      }
      for (const auto& [de_lista, de_vehiculo] : campos) {
        const engine::TField& a = lista.Campo(de_lista);
        const engine::TField& b = v.Campo(de_vehiculo);
        EXPECT_EQ(a.AsString(), b.AsString()) << de_lista << " of " << v.Campo("MATRICULA").AsString();
        if (!b.IsNull() && !b.AsString().empty()) ++llenos;
      }
    }
    // The generated vehicles fill most of what is compared.
    EXPECT_GT(llenos, filas);
  }
}

}  // namespace vehreports::testing
