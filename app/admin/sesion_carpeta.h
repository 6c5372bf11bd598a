// A local engine session of its own over a data folder, with its database
// (not opened: the caller opens it or hands its names to what opens the
// tables), both closed on every way out.
#pragma once

#include <QString>
#include <string>

#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"

namespace app::admin {

class TSesionCarpeta {
 public:
  // `prefijo` names the session (a number is added, one per session made).
  TSesionCarpeta(const char* prefijo, const QString& carpeta, const std::string& clave);
  ~TSesionCarpeta();
  TSesionCarpeta(const TSesionCarpeta&) = delete;
  TSesionCarpeta& operator=(const TSesionCarpeta&) = delete;

  const std::string& Sesion() const { return nombre_; }
  std::string NombreBase() const { return nombre_ + "Base"; }
  engine::TEngineDatabase& Base() { return base_; }

 private:
  std::string nombre_;
  engine::TEngineSession sesion_;
  engine::TEngineDatabase base_;
};

}  // namespace app::admin
