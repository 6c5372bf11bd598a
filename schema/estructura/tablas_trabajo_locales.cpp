#include "schema/estructura/tablas_trabajo_locales.h"

#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/engine_table_maintenance.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::estructura {

namespace {

engine::TFieldType TipoMotorLocal(schema::TFieldType tipo) {
  switch (tipo) {
    case schema::TFieldType::String: return engine::TFieldType::ftString;
    case schema::TFieldType::SmallInt: return engine::TFieldType::ftSmallint;
    case schema::TFieldType::Integer: return engine::TFieldType::ftInteger;
    case schema::TFieldType::AutoInc: return engine::TFieldType::ftAutoInc;
    case schema::TFieldType::Float: return engine::TFieldType::ftFloat;
    case schema::TFieldType::Money: return engine::TFieldType::ftCurrency;
    case schema::TFieldType::Boolean: return engine::TFieldType::ftBoolean;
    case schema::TFieldType::Date: return engine::TFieldType::ftDate;
    case schema::TFieldType::Time: return engine::TFieldType::ftTime;
    case schema::TFieldType::DateTime: return engine::TFieldType::ftDateTime;
    case schema::TFieldType::Memo: return engine::TFieldType::ftMemo;
    case schema::TFieldType::Graphic: return engine::TFieldType::ftGraphic;
    case schema::TFieldType::Blob: return engine::TFieldType::ftBlob;
  }
  return engine::TFieldType::ftUnknown;
}

std::string UnirCamposLocal(const std::vector<std::string>& campos) {
  std::string unidos;
  for (const std::string& c : campos) unidos += (unidos.empty() ? "" : ";") + engine::Utf8ToAnsi(c);
  return unidos;
}

}  // namespace

bool MismaDisposicionQueEsquema(const std::string& fichero, const TTableDef& tabla, const std::string& sesion) {
  engine::TEngineTable t;
  t.SetSessionName(sesion);
  t.SetTableName(fichero);
  t.RestructureFieldDefs().Update();
  const auto& campos = t.RestructureFieldDefs().Items();
  if (campos.size() != tabla.fields.size()) return false;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const TFieldDef& def = tabla.fields[i];
    if (!SameName(campos[i].Name, engine::Utf8ToAnsi(def.name)) || campos[i].DataType != TipoMotorLocal(def.type))
      return false;
    if (def.type == schema::TFieldType::String && campos[i].Size != def.size) return false;
  }
  t.RestructureIndexDefs().Update();
  std::vector<std::pair<std::string, std::string>> esperados;
  if (!tabla.primary.fields.empty()) esperados.emplace_back("", UnirCamposLocal(tabla.primary.fields));
  for (const TIndexDef& i : tabla.indexes) esperados.emplace_back(engine::Utf8ToAnsi(i.name), UnirCamposLocal(i.fields));
  const auto& indices = t.RestructureIndexDefs().Items();
  if (indices.size() != esperados.size()) return false;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (!SameName(indices[i].Name, esperados[i].first) || !SameName(indices[i].Fields, esperados[i].second))
      return false;
  }
  return true;
}

TTablasTrabajoLocales ActualizarTablasTrabajoLocales(engine::TEngineSession& sesion, const std::string& carpeta,
                                                     const TCreateOptions& opciones,
                                                     const std::function<bool(std::string_view)>& conservar) {
  TTablasTrabajoLocales resultado;
  for (const TTableDef* tabla : TablesOf(TDatabaseKind::Local)) {
    try {
      const auto fichero = BuscarFichero(carpeta, tabla->name + ".DAT");
      if (fichero) {
        if (conservar && conservar(tabla->name)) continue;
        if (MismaDisposicionQueEsquema(*fichero, *tabla, sesion.SessionName())) continue;
      }
      engine::TCreateTableParams params = CreateParamsOf(*tabla, opciones.table_password);
      params.overwrite = fichero.has_value();
      engine::TEngineTable nueva;
      nueva.SetSessionName(sesion.SessionName());
      nueva.SetDatabaseName(engine::Utf8ToAnsi(carpeta));
      nueva.SetTableName(engine::Utf8ToAnsi(tabla->name));
      nueva.CreateTable(params);
      (fichero ? resultado.rehechas : resultado.creadas).push_back(tabla->name);
    } catch (const std::exception& e) {
      resultado.fallidas.push_back(tabla->name + ": " + e.what());
    }
  }
  return resultado;
}

}  // namespace schema::estructura
