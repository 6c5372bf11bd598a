// Rows of the structure upgrade tests: a table of a folder replaced by one
// with the layout a routine gives at some version, rows written with typed
// values, and rows read back.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rutinas.h"
#include "tests/schema/estructura/disposiciones.h"

namespace schema::testing {

struct TFecha {
  int anio, mes, dia;
};
using TValor = std::variant<int, double, std::string, bool, TFecha>;
using TFila = std::vector<std::pair<std::string, TValor>>;

inline std::string RutaTabla(const std::string& carpeta, const std::string& tabla) {
  return carpeta + "/" + tabla + ".DAT";
}

// Table `tabla` of the folder, replaced by an empty one at version `v` of
// its routine.
inline void TablaEnVersion(const std::string& carpeta, const std::string& tabla, int v) {
  const TRutinaTabla* rutina = estructura::RutinaPrincipal(tabla);
  const TTableDef* def = FindTable(TDatabaseKind::Main, tabla);
  ASSERT_NE(rutina, nullptr) << tabla;
  ASSERT_NE(def, nullptr) << tabla;
  CrearTablaEn(carpeta, *def, DisposicionEn(*rutina, *def, v), v);
}

inline void EscribirFilas(const std::string& carpeta, const std::string& tabla, const std::vector<TFila>& filas) {
  engine::TEngineTable t;
  t.SetTableName(RutaTabla(carpeta, tabla));
  t.Open();
  for (const TFila& fila : filas) {
    t.Append();
    for (const auto& [campo, valor] : fila) {
      engine::TField& f = t.FieldByName(campo);
      if (const int* i = std::get_if<int>(&valor)) f.SetAsInteger(*i);
      if (const double* d = std::get_if<double>(&valor)) f.SetAsFloat(*d);
      if (const std::string* s = std::get_if<std::string>(&valor)) f.SetAsString(*s);
      if (const bool* b = std::get_if<bool>(&valor)) f.SetAsBoolean(*b);
      if (const TFecha* x = std::get_if<TFecha>(&valor)) f.SetAsDateTime(engine::EncodeDateTime(x->anio, x->mes, x->dia));
    }
    t.Post();
  }
  t.Close();
}

// A row read back: each field's text (AsString), number (AsFloat for
// numbers, dates and Booleans), and whether it is null.
struct TFilaLeida {
  std::map<std::string, std::string> texto;
  std::map<std::string, double> numero;
  std::map<std::string, bool> nulo;
};

inline std::vector<TFilaLeida> LeerFilas(const std::string& carpeta, const std::string& tabla) {
  engine::TEngineTable t;
  t.SetTableName(RutaTabla(carpeta, tabla));
  t.SetReadOnly(true);
  t.Open();
  std::vector<TFilaLeida> filas;
  for (t.First(); !t.Eof(); t.Next()) {
    TFilaLeida fila;
    for (int i = 0; i < t.FieldCount(); ++i) {
      const engine::TField& f = t.Fields(i);
      const std::string n = f.FieldName();
      fila.nulo[n] = f.IsNull();
      fila.texto[n] = f.AsString();
      if (engine::IsIntegerType(f.DataType()) || engine::IsFloatType(f.DataType()) ||
          engine::IsDateTimeType(f.DataType())) {
        fila.numero[n] = f.AsFloat();
      }
      if (f.DataType() == engine::TFieldType::ftBoolean) fila.numero[n] = f.AsBoolean() ? 1 : 0;
    }
    filas.push_back(std::move(fila));
  }
  t.Close();
  return filas;
}

}  // namespace schema::testing

namespace schema::testing {

// The layout of a table file as the engine reads it.
inline TDisposicion DisposicionLeida(const std::string& carpeta, const std::string& tabla) {
  engine::TEngineTable t;
  t.SetTableName(RutaTabla(carpeta, tabla));
  t.RestructureFieldDefs().Update();
  t.RestructureIndexDefs().Update();
  TDisposicion d;
  for (const auto& c : t.RestructureFieldDefs().Items()) d.campos.push_back({c.Name, c.DataType, c.Size, c.DefaultValue, c.FieldNo});
  for (const auto& i : t.RestructureIndexDefs().Items()) d.indices.push_back({i.Name, i.Fields, i.Options});
  return d;
}

// Two rows for any layout: every integer field 1 (2), float 1.5 (2.5),
// string "1" ("2"); the rest left empty. Keys stay distinct.
inline std::vector<TFila> DosFilas(const TDisposicion& d) {
  std::vector<TFila> filas(2);
  for (int i = 0; i < 2; ++i) {
    for (const TCampoDisposicion& c : d.campos) {
      switch (c.tipo) {
        case engine::TFieldType::ftSmallint:
        case engine::TFieldType::ftInteger: filas[static_cast<std::size_t>(i)].push_back({c.nombre, 2023 + i}); break;
        case engine::TFieldType::ftFloat:
        case engine::TFieldType::ftCurrency: filas[static_cast<std::size_t>(i)].push_back({c.nombre, 1.5 + i}); break;
        case engine::TFieldType::ftString: filas[static_cast<std::size_t>(i)].push_back({c.nombre, std::to_string(1 + i)}); break;
        default: break;
      }
    }
  }
  return filas;
}

}  // namespace schema::testing
