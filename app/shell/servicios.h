// What the shell calls in the modules built on it, as narrow interfaces:
// the daily update's steps and the notices check (shared calculations), and
// the list services' handlers. The GarventoMU executable wires the real
// implementations in (TServicios); tests use the recording fakes of
// app/shell/testing/fakes.h. A missing service is simply not called.
#pragma once

#include <QString>
#include <memory>

namespace engine {
class TEngineTable;
}

namespace app::shell {

class TBasesDatos;
struct TEstadoPrograma;

// The daily update's steps, called by ActualizarBasesDatos in this order:
// ActualizarTablas, ComprobarAnioActual, CalcularProxManttoVehiculos,
// CalcularProxManttoEquipos, CaducidadControlesVehiculos, (CaducaEpi
// emptied by the shell) CaducidadEpi, CaducidadControlEqui,
// AvisosDepositosCombus, then the seven driver documents (permiso, tarjeta,
// descarga, puntos, CAP, ADR, contrato). AbrirTablasAvisos and
// CerrarTablasAvisos wrap the update when it runs under the application
// account.
class IPasosActualizacion {
 public:
  virtual ~IPasosActualizacion() = default;
  // The data migration ladder on the parameter row (TblConfig, open).
  virtual void ActualizarTablas(engine::TEngineTable& tbl_config) = 0;
  virtual void ComprobarAnioActual() = 0;
  // All vehicles / all equipment, no filter.
  virtual void CalcularProxManttoVehiculos() = 0;
  virtual void CalcularProxManttoEquipos() = 0;
  virtual void CaducidadControlesVehiculos() = 0;
  virtual void CaducidadEpi() = 0;
  virtual void CaducidadControlEqui() = 0;
  virtual void AvisosDepositosCombus() = 0;
  virtual void CaducidadPermisoConducir() = 0;
  virtual void CaducidadTarjetaTacografo() = 0;
  virtual void CaducidadDescargaTarjeta() = 0;
  virtual void CaducidadPuntosCarne() = 0;
  virtual void CaducidadCap() = 0;
  virtual void CaducidadAdr() = 0;
  virtual void CaducidadContrato() = 0;
  virtual void AbrirTablasAvisos() = 0;
  virtual void CerrarTablasAvisos() = 0;
};

// The notice flags behind the main window's fifteen notice actions.
struct TAvisos {
  bool ManttoPdte = false;
  bool ControlPendiente = false;
  bool FaltaCombus = false;
  bool FaltaMonedaCombus = false;
  bool CaducaEpi = false;
  bool StockMinRepu = false;
  bool ManttoPdteEqui = false;
  bool CaducaControlesEqui = false;
  bool CaducaPerConducir = false;
  bool CaducaTarConductor = false;
  bool CaducaDesTar = false;
  bool CaducaPuntosCon = false;
  bool CaducaCap = false;
  bool CaducaContrato = false;
  bool CaducaAdr = false;
  bool Alguno() const;
};

// The notices check: recounts the notice tables.
class IAvisos {
 public:
  virtual ~IAvisos() = default;
  // True when any notice is pending; fills `avisos`.
  virtual bool ComprobarAvisos(TAvisos& avisos) = 0;
};

// The list services' side of the data modules and the configuration dialog.
class IServiciosListas {
 public:
  virtual ~IServiciosListas() = default;
  // Assigns the scroll and calculated-field handlers that call the page
  // refreshes and record displays (once, after the data modules exist).
  virtual void InstalarManejadores(TBasesDatos& bases, TEstadoPrograma& estado) = 0;
  // Refreshes the page on screen by PantallaActual and PantallaEquiActual.
  virtual void RefrescarPagina(TEstadoPrograma& estado) = 0;
  // After the configuration dialog: rerun what the changed margins need.
  virtual void ConfiguracionCambiada(const struct TConfig& antes, const struct TConfig& ahora) = 0;
};

// The services the executable wires in; each may be null.
struct TServicios {
  std::shared_ptr<IPasosActualizacion> Pasos;
  std::shared_ptr<IAvisos> Avisos;
  std::shared_ptr<IServiciosListas> Listas;
};

}  // namespace app::shell
