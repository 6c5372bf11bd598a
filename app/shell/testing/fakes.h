// Recording stand-ins for the services the shell calls (servicios.h,
// ventanas_modulos.h): each call appends its name to a shared log, so a
// test sees what ran and in which order.
#pragma once

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/servicios.h"
#include "app/shell/ventanas_modulos.h"

namespace app::shell::testing {

using TRegistro = std::shared_ptr<std::vector<std::string>>;

// By default a fake gets a log of its own. Hand one TRegistro to several fakes and their calls
// land in a single vector, which is how a test checks the order across services.
inline TRegistro NuevoRegistro() { return std::make_shared<std::vector<std::string>>(); }

// Every step goes through Anotar, so a test can make any one of them fail by putting its logged
// text in FallaEn.
class TPasosGrabados : public IPasosActualizacion {
 public:
  explicit TPasosGrabados(TRegistro registro = NuevoRegistro()) : registro_(std::move(registro)) {}
  const TRegistro& Registro() const { return registro_; }
  void ActualizarTablas(engine::TEngineTable&) override { Anotar("ActualizarTablas"); }
  void ComprobarAnioActual() override { Anotar("ComprobarAnioActual"); }
  // Logged without the final "s", like the equipment step below. FallaEn and the expected logs
  // must use that spelling: "CalcularProxManttoVehiculos" would match no step.
  void CalcularProxManttoVehiculos() override { Anotar("CalcularProxManttoVehiculo"); }
  void CalcularProxManttoEquipos() override { Anotar("CalcularProxManttoEquipo"); }
  void CaducidadControlesVehiculos() override { Anotar("CaducidadControlesVehiculos"); }
  void CaducidadEpi() override { Anotar("CaducidadEpi"); }
  void CaducidadControlEqui() override { Anotar("CaducidadControlEqui"); }
  void AvisosDepositosCombus() override { Anotar("AvisosDepositosCombus"); }
  void CaducidadPermisoConducir() override { Anotar("CaducidadPermisoConducir"); }
  void CaducidadTarjetaTacografo() override { Anotar("CaducidadTarjetaTacografo"); }
  void CaducidadDescargaTarjeta() override { Anotar("CaducidadDescargaTarjeta"); }
  void CaducidadPuntosCarne() override { Anotar("CaducidadPuntosCarne"); }
  void CaducidadCap() override { Anotar("CaducidadCap"); }
  void CaducidadAdr() override { Anotar("CaducidadAdr"); }
  void CaducidadContrato() override { Anotar("CaducidadContrato"); }
  void AbrirTablasAvisos() override { Anotar("AbrirTablasAvisos"); }
  void CerrarTablasAvisos() override { Anotar("CerrarTablasAvisos"); }
  // A step that raises (to test the clean-up); empty: none.
  std::string FallaEn;

 private:
  void Anotar(const std::string& paso) {
    // The name is logged before the throw, so a step made to fail still shows in the log and the
    // clean-up calls come after it.
    registro_->push_back(paso);
    if (paso == FallaEn) throw std::runtime_error("fallo simulado en " + paso);
  }
  TRegistro registro_;
};

class TAvisosFijos : public IAvisos {
 public:
  explicit TAvisosFijos(TAvisos avisos = {}, TRegistro registro = NuevoRegistro())
      : avisos_(avisos), registro_(std::move(registro)) {}
  // Overwrites the caller's whole struct with the fixed notices. The result comes from those too,
  // so it always agrees with what was handed out.
  bool ComprobarAvisos(TAvisos& avisos) override {
    registro_->push_back("ComprobarAvisos");
    avisos = avisos_;
    return avisos_.Alguno();
  }
  // Gives write access, so a test can change the notices between two checks and the next
  // ComprobarAvisos returns the new ones.
  TAvisos& Fijados() { return avisos_; }

 private:
  TAvisos avisos_;
  TRegistro registro_;
};

class TServiciosListasGrabados : public IServiciosListas {
 public:
  explicit TServiciosListasGrabados(TRegistro registro = NuevoRegistro()) : registro_(std::move(registro)) {}
  void InstalarManejadores(TBasesDatos&, TEstadoPrograma&) override { registro_->push_back("InstalarManejadores"); }
  void RefrescarPagina(TEstadoPrograma&) override { registro_->push_back("RefrescarPagina"); }
  // Neither configuration is logged: a test sees that the call was made, not what changed.
  void ConfiguracionCambiada(const TConfig&, const TConfig&) override {
    registro_->push_back("ConfiguracionCambiada");
  }

 private:
  TRegistro registro_;
};

class TDisenoGridsGrabado : public IDisenoGrids {
 public:
  explicit TDisenoGridsGrabado(TRegistro registro = NuevoRegistro()) : registro_(std::move(registro)) {}
  // Takes just the name from the grid and never follows its Grid pointer, so a test can pass a
  // TGridAbierto that has no widget.
  void AbrirGrid(const TGridAbierto& grid) override { registro_->push_back("AbrirGrid " + grid.Nombre.toStdString()); }
  void CerrarGrid(const TGridAbierto& grid) override {
    registro_->push_back("CerrarGrid " + grid.Nombre.toStdString());
  }

 private:
  TRegistro registro_;
};

// FiltroHabilitado and EjecutarAccion keep the interface's defaults: each filter action counts as
// enabled, no named action is found, and neither call is logged.
class TVentanasGrabadas : public IVentanasModulos {
 public:
  explicit TVentanasGrabadas(TRegistro registro = NuevoRegistro()) : registro_(std::move(registro)) {}
  IPaginaModulo* Pagina(std::uint8_t modulo) override {
    registro_->push_back("Pagina " + std::to_string(modulo));
    // Null stands for a module not built yet, so a shell driven by this fake gets no page for any
    // code.
    return nullptr;
  }
  bool AbrirCatalogo(TCatalogo catalogo) override {
    // Logs the enumerator's position: Cargos gives "AbrirCatalogo 0" and Impuestos "AbrirCatalogo
    // 2". A value inserted earlier in the enum shifts the texts that tests expect; the same goes
    // for notices and filters.
    registro_->push_back("AbrirCatalogo " + std::to_string(static_cast<int>(catalogo)));
    return true;
  }
  bool MostrarAviso(TAccionAviso aviso) override {
    registro_->push_back("MostrarAviso " + std::to_string(static_cast<int>(aviso)));
    return true;
  }
  bool AbrirPersonal() override {
    registro_->push_back("AbrirPersonal");
    return true;
  }
  bool EditarVehiculo(int modo) override {
    registro_->push_back("EditarVehiculo " + std::to_string(modo));
    return true;
  }
  bool Filtrar(TAccionFiltro filtro) override {
    registro_->push_back("Filtrar " + std::to_string(static_cast<int>(filtro)));
    return true;
  }

 private:
  TRegistro registro_;
};

}  // namespace app::shell::testing
