// The field-presence findings of a structure upgrade run and the scan that
// fills them.
//
// A finding says that a table of the folder has a field of exactly that name
// (letter case included); it is named "Tabla.CAMPO" ("HorasRepAver.EDIT_AVERIA").
// The scan clears every finding, then opens each listed table of the folder
// (its file found ignoring letter case) shared, and sets the findings of the
// fields it has. For Config it also keeps the text of field Version of the
// first record (empty when there is none). The Marcas index finding is never
// set: the scan selects no index, so the selected index name is never
// "Orden_Marca".
//
// Findings live in the run's context and are cleared when a run starts.
// No step reads them: a finding is only as fresh as the last scan, which an
// earlier routine of the run may have made before this table changed, so
// the steps' guards read the tables as they stand (pasos.h). The scan stays
// for what a folder holds, as a whole.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace schema::estructura {

struct TTablaExplorada {
  std::string tabla;  // "Accidentes"
  std::vector<std::string> campos;
};

// The tables and fields the scan looks for.
const std::vector<TTablaExplorada>& TablasExploradas();

class THallazgos {
 public:
  bool Valor(std::string_view nombre) const;
  void Poner(const std::string& nombre, bool valor) { valores_[nombre] = valor; }
  void Limpiar();
  const std::string& VersionConfig() const { return version_config_; }
  void PonerVersionConfig(std::string texto) { version_config_ = std::move(texto); }

 private:
  std::map<std::string, bool, std::less<>> valores_;
  std::string version_config_;
};

// The scan of `carpeta` through tables of session `sesion` (empty: the
// default one). An unreadable listed table raises (the calling routine fails).
void ComprobarCamposExistentes(const std::string& carpeta, const std::string& sesion, THallazgos& hallazgos);
// The same scan looking only for the tables and fields of `tablas` (a
// profile's list); a table not listed is not opened.
void ComprobarCamposExistentes(const std::string& carpeta, const std::string& sesion,
                               const std::vector<TTablaExplorada>& tablas, THallazgos& hallazgos);

}  // namespace schema::estructura
