// The administration program's own versions of some fleet routines, kept as
// changes over the fleet's step lists so both follow the same history.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/text/collation.h"
#include "schema/estructura/perfil_administracion.h"
#include "schema/estructura/rutinas.h"

namespace schema::estructura {

namespace {

TPaso& PasoDe(TRutinaTabla& rutina, int version) {
  for (TPaso& paso : rutina.pasos) {
    if (paso.version == version) return paso;
  }
  throw std::logic_error(rutina.tabla + ": no step " + std::to_string(version));
}

// The step below 3 adds COD_UNIDAD whether or not the table has it (a table
// that already has it fails with a duplicate field).
void CodUnidadSinGuarda(TRutinaTabla& rutina) {
  for (TOperacion& op : PasoDe(rutina, 3).operaciones) {
    if (engine::SameTextNoCase(op.nombre, "COD_UNIDAD")) op.si.reset();
  }
}

void QuitarBorrarIndices(std::vector<TOperacion>& operaciones) {
  std::erase_if(operaciones, [](const TOperacion& op) { return op.tipo == TTipoOperacion::BorrarIndices; });
}

TRutinaTabla Revisada(std::string_view tabla) {
  TRutinaTabla r = *RutinaPrincipal(tabla);
  if (engine::SameTextNoCase(tabla, "Averias")) {
    // Version 31 is never stamped: dropping every index below it is done
    // by the stamp of 32, so the indexes below 35 go onto an empty list.
    TPaso& p32 = PasoDe(r, 32);
    p32.operaciones.insert(p32.operaciones.begin(), BorrarIndices());
    QuitarBorrarIndices(PasoDe(r, 35).operaciones);
  } else if (engine::SameTextNoCase(tabla, "ProxMantto")) {
    PasoDe(r, 4).operaciones.push_back(Indice("Orden_Tarea", "MATRICULA;TAREA"));
  } else if (engine::SameTextNoCase(tabla, "QMantto")) {
    for (std::vector<TOperacion>& fase : PasoDe(r, 7).fases) QuitarBorrarIndices(fase);
  } else if (engine::SameTextNoCase(tabla, "DatosControles") || engine::SameTextNoCase(tabla, "CaducaControles")) {
    CodUnidadSinGuarda(r);
  } else if (engine::SameTextNoCase(tabla, "CaducaEpi")) {
    // The new indexes first, then the driver's old fields go.
    std::swap(PasoDe(r, 10).operaciones, PasoDe(r, 11).operaciones);
  }
  return r;
}

}  // namespace

const std::vector<TTablaExplorada>& TablasExploradasAdministracion() {
  static const std::vector<TTablaExplorada> tablas = [] {
    std::vector<TTablaExplorada> r;
    for (TTablaExplorada t : TablasExploradas()) {
      if (engine::SameTextNoCase(t.tabla, "DatosControles") || engine::SameTextNoCase(t.tabla, "CaducaControles")) {
        std::erase(t.campos, std::string("COD_UNIDAD"));
      }
      if (!t.campos.empty()) r.push_back(std::move(t));
    }
    return r;
  }();
  return tablas;
}

const TRutinaTabla* RutinaRevisadaAdministracion(std::string_view tabla) {
  // Ruedas keeps the fleet's steps: its guard of TOTAL already reads the
  // table as it stands.
  static const std::vector<TRutinaTabla> rutinas = [] {
    std::vector<TRutinaTabla> r;
    for (const char* t : {"Averias", "ProxMantto", "QMantto", "DatosControles", "CaducaControles", "CaducaEpi"}) {
      r.push_back(Revisada(t));
    }
    return r;
  }();
  for (const TRutinaTabla& rutina : rutinas) {
    if (engine::SameTextNoCase(rutina.tabla, tabla)) return &rutina;
  }
  return nullptr;
}

}  // namespace schema::estructura
