/*
 * Runs one delete per child table, all inside a single transaction on the database named by bases,
 * and adds up the rows each one reports. The database is found and opened first, since both the
 * transaction and the queries work on it.
 */
#include "app/shell/lineas_sin_vehiculo.h"

#include <algorithm>
#include <stdexcept>

#include "app/shell/abrir_tablas.h"
#include "app/shell/transaccion_bd.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"

namespace app::shell {

long long BorrarLineasSinVehiculo(TBasesDatos& bases) {
  const std::string& sesion = bases.Nombres().Sesion;
  const std::string& base = bases.Nombres().Base;
  engine::TEngineDatabase* bd = engine::TEngineDatabase::Find(engine::TEngineSession::Get(sesion), base);
  if (bd == nullptr) throw std::runtime_error("Database '" + base + "' not found");
  bd->Open();
  TTransaccionBd transaccion(*bd);
  long long filas = 0;
  struct TLineas {
    const char* tabla;
    const char* padre;
  };
  // Pairs each table with the column that holds its parent's code; another kind of line needs only
  // a new pair.
  static constexpr TLineas kLineas[] = {
      {"Dotacion", "Matricula"},         {"CombusVehi", "Matricula"},      {"ConductorVehi", "Matricula"},
      {"HorasRepMantto", "COD_MANTTO"},  {"RepuMantto", "COD_MANTTO"},     {"RepuManttoEqui", "COD_MANTTO"},
      {"RepuAveriasEqui", "COD_AVERIA"}, {"HorRepAverEqui", "COD_AVERIA"}, {"RepExternaEqui", "COD_AVERIA"}};
  for (const TLineas& lineas : kLineas) {
    engine::TEngineQuery consulta;
    consulta.SetSessionName(sesion);
    consulta.SetDatabaseName(base);
    // Gives, for example, "Delete from Dotacion Where Matricula = 0"; rows whose parent column is
    // NULL don't match and stay.
    consulta.SQL().Add(std::string("Delete from ") + lineas.tabla + " Where " + lineas.padre + " = 0");
    consulta.ExecSQL();
    // A negative count is taken as 0, so it can't lower the total.
    filas += std::max<std::int64_t>(consulta.RowsAffected(), 0);
  }
  // An exception from any delete leaves the function before this point, with nothing confirmed.
  transaccion.Confirmar();
  return filas;
}

}  // namespace app::shell
