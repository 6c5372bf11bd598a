/*
 * Supplies what the vehicle tabs share while a vehicle is open: one description of its staged line
 * tables, one routine that writes a line, and one reader of the stored vehicle. Writing and
 * journalling a line happen inside the same GuardarEditor block, so the detail table and the
 * session's journal are kept in step from one place.
 */
#include "app/vehicles/dotacion_sesion.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"

namespace vehicles {

const calc::TTipoDocumento& TipoDocumentoVehiculo() {
  static const calc::TTipoDocumento tipo = [] {
    calc::TTipoDocumento t = calc::TipoDocumento("Dotacion");
    t.nombre = "Vehiculo";
    t.lineas.push_back({"CombusVehi", "AuxCombusVehi"});
    t.lineas.push_back({"ConductorVehi", "AuxConductorVehi"});
    return t;
  }();
  return tipo;
}

// The positions depend on the order in which TipoDocumentoVehiculo fills the list: a table pushed
// ahead of these would make the accessors return the wrong one.
const calc::TTablaLineas& LineasDotacion() { return TipoDocumentoVehiculo().lineas.at(0); }
const calc::TTablaLineas& LineasCombusVehi() { return TipoDocumentoVehiculo().lineas.at(1); }
const calc::TTablaLineas& LineasConductorVehi() { return TipoDocumentoVehiculo().lineas.at(2); }

void EscribirLineaVehiculo(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                           const calc::TTablaLineas& lineas, warehouse::TModoEdicion modo, int& linea,
                           const std::function<void(engine::TDataSet&)>& campos) {
  const bool anadir = modo == warehouse::TModoEdicion::Anadir;
  warehouse::GuardarEditor(modo, [&] {
    calc::TTabla tabla(ctx, calc::TBase::Principal, lineas.detalle);
    if (anadir) {
      tabla->Append();
    } else {
      if (!tabla->Locate("CODIGO", linea)) {
        throw std::runtime_error(lineas.detalle + " " + std::to_string(linea) + " no longer exists");
      }
      // The journal has to take the line before its fields change, or Cancel would have no older
      // state to restore.
      sesion.AnotarLinea(lineas, linea, calc::TAccionLinea::Modificar);
      tabla->Edit();
    }
    campos(tabla.t());
    tabla.Campo("ACCION").SetAsString(anadir ? "A" : "M");
    tabla.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    tabla->Post();
    if (anadir) {
      // An added line's code is read after Post, so its journal entry can only follow the write.
      linea = calc::Entero(tabla.Campo("CODIGO"));
      sesion.AnotarLinea(lineas, linea, calc::TAccionLinea::Anadir);
    }
  });
}

TVehiculoAbierto LeerVehiculoAbierto(const calc::CalcContext& ctx, int codigo) {
  TVehiculoAbierto v;
  v.codigo = codigo;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // With no row yet, the defaults stand: code 0 and an empty name mean no driver and no preferred
  // tanks.
  if (q.q().IsEmpty()) return v;
  v.matricula = calc::Texto(q.Campo("MATRICULA"));
  v.cod_unidad = calc::Texto(q.Campo("COD_UNIDAD"));
  v.tipo_vehi = calc::Entero(q.Campo("TIPO_VEHI"));
  v.s_tipovehi = calc::Texto(q.Campo("S_TIPOVEHI"));
  v.remolque = !q.Campo("REMOLQUE").IsNull() && q.Campo("REMOLQUE").AsBoolean();
  v.conductor = calc::Entero(q.Campo("CONDUCTOR"));
  v.s_conductor = calc::Texto(q.Campo("S_CONDUCTOR"));
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    v.depo_pref[i] = {calc::Entero(q.Campo("DEPO_PREF" + n)), calc::Texto(q.Campo("S_DEPO_PREF" + n))};
  }
  return v;
}

}  // namespace vehicles
