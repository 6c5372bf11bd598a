/*
 * Opens a password-holding engine session under a unique numbered name and points a database at
 * the folder, leaving that database for the caller to open.
 */
#include "app/admin/sesion_carpeta.h"

#include <atomic>

namespace app::admin {

TSesionCarpeta::TSesionCarpeta(const char* prefijo, const QString& carpeta, const std::string& clave) {
  static std::atomic<int> siguiente{0};
  nombre_ = prefijo + std::to_string(++siguiente);
  sesion_.SetSessionName(nombre_);
  sesion_.AddPassword(clave);
  sesion_.Open();
  base_.SetSessionName(nombre_);
  base_.SetDatabaseName(NombreBase());
  base_.SetDirectory(carpeta.toStdString());
}

TSesionCarpeta::~TSesionCarpeta() {
  try {
    // The database closes before the session it belongs to.
    base_.Close();
    sesion_.Close();
  } catch (...) {
  }
}

}  // namespace app::admin
