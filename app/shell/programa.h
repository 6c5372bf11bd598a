// Everything the fleet program keeps for its whole run, in one place: the
// program state, the data modules with their sessions, the services wired
// in by the executable, the connection values and the settings that hold
// secrets (kept in memory, never logged).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/conexion.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/servicios.h"

namespace app::shell {

// The fixed account the daily update runs under for a user without the
// modify right.
inline constexpr const char* kUsuarioAplicacion = "UsrAplicacion";

struct TClaves {
  std::string Tablas;                     // the table password
  std::optional<std::string> Aplicacion;  // UsrAplicacion's; none: not set up
};

class TPrograma {
 public:
  explicit TPrograma(TNombresBases nombres = {}) : Bases(std::move(nombres)) {}

  TEstadoPrograma Estado;
  TBasesDatos Bases;
  TServicios Servicios;
  TClaves Claves;
  TDatosConexion Conexion;
  TCredenciales Credenciales;
  // The equipment side's tables were opened (first visit of its page).
  bool EquiposAbiertos = false;

  // Brings the local database's structure up to date (structure upgrade),
  // run when the local data module is prepared; none: nothing to do.
  std::function<void(const QString& carpeta)> ActualizarEstructuraBdLocal;
  // Opens the progress window for as long as the holder lives; none: no
  // window (tests, scripts without a display).
  std::function<std::shared_ptr<void>()> AbrirProgreso;
  // The access key check when the parameters ask for it; false ends the
  // run. None: the key is off.
  std::function<bool()> ComprobarClave;
};

}  // namespace app::shell
