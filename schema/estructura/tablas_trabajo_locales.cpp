/*
 * Compares each table of the local schema with its file in a folder, and makes, remakes or
 * restructures the ones that do not match. ActualizarTablasTrabajoLocales drives the loop: it
 * looks for the table's file, asks MismaDisposicionQueEsquema whether the layout agrees, then
 * either hands the file to AjustarConservandoFilas or creates the table from its definition.
 * Comparison and rebuild share TipoMotorLocal and UnirCamposLocal, so both translate field types
 * and key lists the same way. Field and index names go from UTF-8 to ANSI before they are compared
 * or stored.
 */
#include "schema/estructura/tablas_trabajo_locales.h"

#include <algorithm>

#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/engine_table_maintenance.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/interprete.h"
#include "schema/estructura/pasos.h"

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
  // Reached only by a value outside the listed types, since each case returns.
  return engine::TFieldType::ftUnknown;
}

std::string UnirCamposLocal(const std::vector<std::string>& campos) {
  std::string unidos;
  // The separator goes in front of each name but the first: CODIGO and MES give "CODIGO;MES", and
  // an empty list gives an empty string.
  for (const std::string& c : campos) unidos += (unidos.empty() ? "" : ";") + engine::Utf8ToAnsi(c);
  return unidos;
}

// A kept table brought to its definition with its rows: the pending lists
// rebuilt from the definition, each field the table has (by name) keeping
// its number so that its values carry over, new ones numbered after the
// last; then one rebuild that keeps the table's version, password and the
// rest of its header.
void AjustarConservandoFilas(const std::string& fichero, const TTableDef& tabla, const std::string& sesion) {
  engine::TEngineTable t;
  t.SetSessionName(sesion);
  t.SetTableName(fichero);
  t.SetExclusive(true);
  RecargarDefiniciones(t);
  const int version = t.GetUserMajorVersion();
  engine::TRestructureFieldDefs& campos = t.RestructureFieldDefs();
  // A copy, not a reference: the loop below empties the live list, and the old numbers are still
  // needed to match fields by name.
  const std::vector<engine::TRestructureFieldDef> antes = campos.Items();
  int siguiente = 1;
  // Counts from the highest old number, not from how many fields there are: with 1, 2 and 5 in
  // use, the first new field gets 6.
  for (const engine::TRestructureFieldDef& a : antes) siguiente = std::max(siguiente, a.FieldNo + 1);
  while (campos.GetCount() > 0) campos.Delete(campos.GetCount() - 1);
  for (const TFieldDef& def : tabla.fields) {
    const std::string nombre = engine::Utf8ToAnsi(def.name);
    // Zero means no old field has this name; the definition's field then takes the next free
    // number.
    int numero = 0;
    for (const engine::TRestructureFieldDef& a : antes) {
      if (SameName(a.Name, nombre)) numero = a.FieldNo;
    }
    if (numero == 0) numero = siguiente++;
    // Only strings carry a size, which is also the only type whose size MismaDisposicionQueEsquema
    // compares.
    campos.Add(nombre, TipoMotorLocal(def.type), def.type == schema::TFieldType::String ? def.size : 0, false,
               def.default_value, "", "", "", 0, numero);
  }
  engine::TRestructureIndexDefs& indices = t.RestructureIndexDefs();
  // Unlike fields, indexes are not matched with the old ones: the list is filled from the
  // definition alone.
  indices.Clear();
  if (!tabla.primary.fields.empty()) {
    indices.Add("", UnirCamposLocal(tabla.primary.fields), OpcionesDeIndice(tabla.primary, true),
                tabla.primary.compression);
  }
  for (const TIndexDef& i : tabla.indexes) {
    indices.Add(engine::Utf8ToAnsi(i.name), UnirCamposLocal(i.fields), OpcionesDeIndice(i, false), i.compression);
  }
  ActualizarVersionTabla(t, static_cast<std::uint16_t>(version), TEntornoRutina{.sesion = sesion});
}

}  // namespace

bool MismaDisposicionQueEsquema(const std::string& fichero, const TTableDef& tabla, const std::string& sesion) {
  engine::TEngineTable t;
  t.SetSessionName(sesion);
  t.SetTableName(fichero);
  t.RestructureFieldDefs().Update();
  const auto& campos = t.RestructureFieldDefs().Items();
  if (campos.size() != tabla.fields.size()) return false;
  // Fields are compared by position, so the same fields in another order count as a different
  // layout.
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const TFieldDef& def = tabla.fields[i];
    if (!SameName(campos[i].Name, engine::Utf8ToAnsi(def.name)) || campos[i].DataType != TipoMotorLocal(def.type))
      return false;
    if (def.type == schema::TFieldType::String && campos[i].Size != def.size) return false;
  }
  t.RestructureIndexDefs().Update();
  // The primary key comes first, under an empty name, then the other indexes in definition order,
  // just as AjustarConservandoFilas adds them. Options and compression are not compared, so a
  // change in those alone leaves the table as it is.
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
        // A table that already matches appears in none of the result lists.
        if (MismaDisposicionQueEsquema(*fichero, *tabla, sesion.SessionName())) continue;
        // With an empty conservar no table is kept, and each one that differs is remade without
        // its rows.
        if (conservar && conservar(tabla->name)) {
          if (CatalogueVersion(TDatabaseKind::Local, tabla->name)) continue;
          AjustarConservandoFilas(*fichero, *tabla, sesion.SessionName());
          resultado.ajustadas.push_back(tabla->name);
          continue;
        }
      }
      engine::TCreateTableParams params = CreateParamsOf(*tabla, opciones.table_password);
      // Overwriting is asked for only when a file was found; the same test later picks rehechas or
      // creadas.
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
