// What the parts of the large fleet share (sample_scale.h): the tables kept
// open for appending, the seeded sequence, the day, the counts, and the rows
// one part makes and a later part refers to.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "schema/field_values.h"
#include "schema/sample_scale.h"
#include "tools/common/seeded_sequence.h"

namespace engine {
class TDataCursor;
class TDataDirectory;
}  // namespace engine

namespace schema::ampliacion {

// A row written and the text other rows copy from it.
struct TFilaNombrada {
  std::int32_t codigo = 0;
  std::string texto;
};

struct TVehiculoAmpliado {
  TFilaNombrada matricula;
  std::string unidad;
  const TFilaNombrada* empresa = nullptr;
  const TFilaNombrada* conductor = nullptr;
  std::int32_t km = 0;
};

struct TArticuloAmpliado {
  TFilaNombrada nombre;
  std::string referencia;
  double precio = 0;
};

class TContextoAmpliacion {
 public:
  TContextoAmpliacion(engine::TDataSession& session, const std::string& folder, const TSampleScaleOptions& options);
  ~TContextoAmpliacion();
  TContextoAmpliacion(const TContextoAmpliacion&) = delete;
  TContextoAmpliacion& operator=(const TContextoAmpliacion&) = delete;

  // Appends one row with fPrueba True to `table` (opened exclusively on its
  // first row, kept open until the end) and returns its CODIGO.
  std::int32_t Anadir(const std::string& table, const TFieldRow& row);
  TFilaNombrada AnadirNombrada(const std::string& table, const std::string& field, const std::string& text,
                               TFieldRow more = {});
  // A whole number in [low, high].
  int Entre(int low, int high) { return low + static_cast<int>(secuencia_.Below(static_cast<std::uint64_t>(high - low + 1))); }
  TDay Dia(int offset) const { return TDay{options_.today + offset}; }
  const TSampleScaleOptions& Opciones() const { return options_; }
  void Progreso(int hechos) const;

  TSampleScaleCounts Cuentas;
  // Shared rows: companies, workshops, suppliers, tasks; people; articles;
  // vehicles.
  std::vector<TFilaNombrada> Empresas, Talleres, Proveedores, Tareas, Conductores, Mecanicos;
  std::vector<TArticuloAmpliado> Articulos;
  std::vector<TVehiculoAmpliado> Vehiculos;
  TFilaNombrada Tipo, Marca, Modelo, Grupo;
  std::int32_t CodigoImpuesto = 0;

 private:
  engine::TDataCursor& Tabla(const std::string& table);

  engine::TDataSession& session_;
  TSampleScaleOptions options_;
  tools::TSeededSequence secuencia_;
  bool password_added_ = false;
  engine::TDataDirectory* directory_ = nullptr;
  std::map<std::string, std::unique_ptr<engine::TDataCursor>> tablas_;
};

}  // namespace schema::ampliacion
