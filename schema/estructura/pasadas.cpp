/*
 * Prepares a whole data folder for a structure upgrade by renaming an old table, upgrading old
 * file formats, resetting locales and deleting an obsolete table. The passes over several tables
 * share one pattern: a single exclusive table component is pointed at one file after another,
 * changed only if its header calls for it, and the leftovers are deleted once the loop is over.
 * PasadasCambian tests the same conditions without changing anything, so a new condition in a pass
 * has to be added there too.
 */
#include "schema/estructura/pasadas.h"

#include <filesystem>
#include <stdexcept>

#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/interprete.h"

namespace schema::estructura {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNombresHistoEpi[] = {"HistoEpi.DAT", "histoepi.dat", "histoepi.DAT"};

// Closes first, so that a component reused in a loop lets go of the previous table before it takes
// another name.
void Apuntar(engine::TEngineTable& tabla, const std::string& sesion, const std::string& ruta) {
  tabla.Close();
  tabla.SetSessionName(sesion);
  tabla.SetTableName(ruta);
}

bool FormatoAntiguo(engine::TEngineTable& tabla) {
  return tabla.GetFormatVersion() < "3.00";
}

void BorrarFicherosTabla(const std::string& carpeta, const std::string& tabla) {
  for (const char* extension : {".DAT", ".IDX", ".BLB"}) {
    if (const auto fichero = BuscarFichero(carpeta, tabla + extension)) {
      std::error_code ec;
      // remove() returns false with `ec` clear when the file has vanished since the lookup, which
      // is no error here; only a real failure raises, leaving the remaining extensions undeleted.
      if (!fs::remove(*fichero, ec) && ec) throw std::runtime_error("no se puede borrar " + *fichero);
    }
  }
}

}  // namespace

bool AplicaRenombrarHistoEpi(const std::string& carpeta) {
  std::error_code ec;
  for (const char* nombre : kNombresHistoEpi) {
    if (fs::is_regular_file(fs::path(carpeta) / nombre, ec)) return true;
  }
  return false;
}

void RenombrarHistoEpi(const std::string& carpeta, const std::string& sesion) {
  std::string antigua;
  std::error_code ec;
  for (const char* nombre : kNombresHistoEpi) {
    // The loop does not stop at a match, so the last spelling present wins; on a file system that
    // ignores case all three spellings reach the same file.
    if (fs::is_regular_file(fs::path(carpeta) / nombre, ec)) antigua = (fs::path(carpeta) / nombre).string();
  }
  if (antigua.empty()) return;
  engine::TEngineTable tabla;
  tabla.SetExclusive(true);
  // The target name has to be free before the rename. The existing table is closed before its rows
  // are judged, so its files are no longer held open when they are deleted or when the error is
  // raised.
  if (const auto nueva = BuscarFichero(carpeta, "HistoDatosEpi.DAT")) {
    Apuntar(tabla, sesion, *nueva);
    tabla.Open();
    const bool vacia = tabla.IsEmpty();
    tabla.Close();
    if (!vacia) {
      throw std::runtime_error("HistoDatosEpi tiene registros y HistoEpi también está en la carpeta " + carpeta);
    }
    BorrarFicherosTabla(carpeta, "HistoDatosEpi");
  }
  Apuntar(tabla, sesion, antigua);
  tabla.RenameTable("HistoDatosEpi");
}

void ActualizarFormatoTablas(const std::string& carpeta, const std::string& sesion) {
  engine::TEngineTable tabla;
  tabla.SetExclusive(true);
  for (const std::string& ruta : ListarTablas(carpeta)) {
    Apuntar(tabla, sesion, ruta);
    if (FormatoAntiguo(tabla)) tabla.UpgradeTable();
  }
  BorrarFicherosSobrantes(carpeta);
}

void CambiarLenguajeTabla(engine::TEngineTable& tabla, std::uint16_t idioma, bool conservar) {
  tabla.Close();
  tabla.Open();
  std::uint16_t actual = 0, mayor = 0, menor = 0, bloque = 0;
  bool cifrada = false;
  std::string clave, descripcion;
  std::int32_t autoinc = 0;
  // RestructureTable takes these header values as arguments, so they are read from the open table
  // first and passed back unchanged; one left out would not survive the rebuild.
  try {
    actual = tabla.GetLocaleID();
    mayor = tabla.GetUserMajorVersion();
    menor = tabla.GetUserMinorVersion();
    bloque = tabla.GetBlobBlockSize();
    cifrada = tabla.GetEncrypted();
    clave = tabla.GetPassword();
    descripcion = tabla.GetDescription();
    autoinc = tabla.GetLastAutoIncValue();
  } catch (...) {
    tabla.Close();
    throw;
  }
  tabla.Close();
  if (actual == idioma) return;
  // The rebuild works from the pending field and index lists, so they must match the table's files
  // at this point.
  RecargarDefiniciones(tabla);
  if (!tabla.RestructureTable(idioma, 0, mayor, menor, cifrada, clave, descripcion, bloque, autoinc, !conservar)) {
    throw std::runtime_error("no se pudo cambiar el lenguaje de " + tabla.TableName());
  }
}

void RestablecerLenguajeTablas(const std::string& carpeta, const std::string& sesion) {
  engine::TEngineTable tabla;
  tabla.SetExclusive(true);
  for (const std::string& ruta : ListarTablas(carpeta)) {
    Apuntar(tabla, sesion, ruta);
    if (tabla.GetLocaleID() != 0) CambiarLenguajeTabla(tabla, 0, false);
  }
  BorrarFicherosSobrantes(carpeta);
}

bool PasadasCambian(const std::string& carpeta, const std::string& sesion, bool con_histo_epi) {
  if (con_histo_epi && AplicaRenombrarHistoEpi(carpeta)) return true;
  // Leftovers alone count as a change, because the format and locale passes delete them even when
  // no table needs work.
  if (!FicherosSobrantes(carpeta).empty()) return true;
  engine::TEngineTable tabla;
  for (const std::string& ruta : ListarTablas(carpeta)) {
    Apuntar(tabla, sesion, ruta);
    if (FormatoAntiguo(tabla) || tabla.GetLocaleID() != 0) return true;
  }
  return false;
}

void BorrarTablaEquipos(const std::string& carpeta) {
  // The data file decides: without it, a stray index or blob file of that name stays.
  if (BuscarFichero(carpeta, "Equipos.DAT")) BorrarFicherosTabla(carpeta, "Equipos");
}

}  // namespace schema::estructura
