/*
 * Scans the table files of a folder and records which of the looked-for fields they have. The scan
 * empties the findings, lists the folder, opens each table that matters read-only and stores a
 * true value per field found, so a false answer from THallazgos usually means that nothing was
 * stored. The Config table also yields its version text. The shorter overload runs the same scan
 * with the built-in list.
 */
#include "schema/estructura/hallazgos.h"

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::estructura {

const std::vector<TTablaExplorada>& TablasExploradas() {
  static const std::vector<TTablaExplorada> tablas = {
      {"Config", {"INTER_TIPO_VEHI"}},
      {"Accidentes", {"ANVERSO", "EMPRESA_S", "MARCA-CON"}},
      {"ManttoEquipos", {"HORAS_TRABAJO"}},
      {"Repuestos", {"FECHA", "CANTIDAD_REC", "PROVEEDOR_S", "COD_PROVEEDOR"}},
      {"Intervalos", {"MATRICULA", "S_MATRICULA", "BUJIAS"}},
      {"Gastos", {"TIPO_VEHI", "fPrueba"}},
      {"HorasRepAver", {"EDIT_AVERIA", "fPrueba"}},
      {"DatosControles", {"ESTADO_VEHI", "EMPRESA", "S_EMPRESA", "COD_UNIDAD"}},
      {"HojasRuta", {"GASTOS", "EXPEDIENTE", "MATRICULA_S", "ANIO"}},
      {"Averias",
       {"HORAS_REPARACION", "TOTAL_MOBRA", "INICIO_TR_E", "FIN_TR_E", "EMPRESA", "IMPORTE", "IMPUESTOS",
        "TRAB_EXTERNO", "PROVEEDOR", "S_PROVEEDOR", "S_MI_EMPRESA", "HORAS_REP_EXT", "TOT_MAT_REP_EXT"}},
      {"IntervalosMantto", {"S_MATRICULA"}},
      {"UltimaRuta", {"S_CONDUCTOR", "MATRICULA_S"}},
      {"Ruedas", {"TOTAL"}},
      {"ProxMantto", {"COD_TAREA", "COD_MANTTO", "fPRUEBA", "KILOMETROS", "HORAS"}},
      {"HistoCombustible", {"MATRICULA2", "MATRICULA3", "S_MATRICULA2", "S_MATRICULA3"}},
      {"CaducaControles", {"COD_UNIDAD"}},
  };
  return tablas;
}

// A name never stored reads as false, the same as one stored with false, so callers cannot tell an
// absent table from an absent field.
bool THallazgos::Valor(std::string_view nombre) const {
  const auto it = valores_.find(nombre);
  return it != valores_.end() && it->second;
}

void THallazgos::Limpiar() {
  valores_.clear();
}

void ComprobarCamposExistentes(const std::string& carpeta, const std::string& sesion, THallazgos& hallazgos) {
  ComprobarCamposExistentes(carpeta, sesion, TablasExploradas(), hallazgos);
}

void ComprobarCamposExistentes(const std::string& carpeta, const std::string& sesion,
                               const std::vector<TTablaExplorada>& tablas, THallazgos& hallazgos) {
  hallazgos.Limpiar();
  for (const std::string& ruta : ListarTablas(carpeta)) {
    const std::string nombre = NombreTabla(ruta);
    const TTablaExplorada* explorada = nullptr;
    for (const TTablaExplorada& t : tablas) {
      if (engine::SameTextNoCase(t.tabla, nombre)) explorada = &t;
    }
    // Config is opened even when `tablas` does not list it, because its version text is wanted in
    // either case.
    const bool es_config = engine::SameTextNoCase(nombre, "Config");
    if (explorada == nullptr && !es_config) continue;

    engine::TEngineTable tabla;
    tabla.SetSessionName(sesion);
    tabla.SetTableName(ruta);
    tabla.SetReadOnly(true);
    tabla.Open();
    try {
      if (es_config) {
        tabla.First();
        hallazgos.PonerVersionConfig(tabla.Eof() ? std::string() : tabla.FieldByName("Version").AsString());
      }
      if (explorada != nullptr) {
        for (int i = 0; i < tabla.FieldCount(); ++i) {
          const std::string& campo = tabla.Fields(i).FieldName();
          for (const std::string& buscado : explorada->campos) {
            // The field must match letter for letter: a looked-for "fPrueba" is not found in a
            // field "FPRUEBA". The key takes the table's spelling from the list, so a file
            // "gastos.dat" still gives "Gastos.fPrueba".
            if (campo == buscado) hallazgos.Poner(explorada->tabla + "." + buscado, true);
          }
        }
      }
    } catch (...) {
      // The table is closed before the error goes on, and the scan stops there without looking at
      // the remaining files.
      tabla.Close();
      throw;
    }
    tabla.Close();
  }
}

}  // namespace schema::estructura
