// Page codes: which page is on screen, so that a scroll or an editor
// refreshes exactly that page.
//
// The codes themselves are bytes of the program state (PantallaActual,
// PantallaEquiActual, ModuloActual, PantallaAnterior and
// CodigoVehiculoActual). Here are the rules by which they are set and put
// back:
//
// - A secondary window shown over a page (a history, the models, the
//   personnel list opened from an editor...) sets its code and, when it
//   closes, puts back the code it replaced. Windows nest: each keeps the
//   code it replaced, so two secondary windows opened one over the other
//   and closed in turn bring back first the middle window's code, then the
//   page's. A window closed while another opened after it is still open
//   hands its saved code on to that one, so no closed window's code is
//   ever put back.
// - An action that shows another code for its run (TCodigoTemporal) puts
//   the previous value back when it ends, also when an exception passes;
//   this serves ModuloActual and PantallaEquiActual as well.
// - A background computation (expiry notices, the migration ladder, table
//   repair) pauses the refreshes (TPantallaEnPausa: code 0 while it runs).
// - The vehicle scroll dispatch (MostrarDatosVehiculo) refreshes the page on
//   screen and keeps CodigoVehiculoActual, by the table below.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace app::shell {
struct TEstadoPrograma;
}

namespace app::lists {

// The operation of the fuel, breakdown and accident editors: 1 add, 2 edit,
// 3 delete, 0 none. The lists set it before opening their editor; the
// refreshes keep the edited record current after an edit (2).
struct TModosEdicion {
  std::uint8_t Combustible = 0;
  std::uint8_t Averias = 0;
  std::uint8_t Accidentes = 0;
};

class TPageCodes {
 public:
  explicit TPageCodes(shell::TEstadoPrograma& estado) : estado_(estado) {}

  shell::TEstadoPrograma& Estado() const { return estado_; }

  // A secondary window shows `codigo` in PantallaActual; the ticket closes it.
  int AbrirSecundaria(std::uint8_t codigo);
  // Puts back the code the window replaced when it is the innermost one;
  // otherwise hands that code to the window opened after it. A ticket
  // closed twice (or unknown) does nothing.
  void CerrarSecundaria(int ticket);
  int SecundariasAbiertas() const { return static_cast<int>(pila_.size()); }

  TModosEdicion Modos;

 private:
  struct TEntrada {
    int ticket;
    std::uint8_t guardado;
  };
  void ActualizarAnterior();

  shell::TEstadoPrograma& estado_;
  std::vector<TEntrada> pila_;
  int siguiente_ = 1;
};

// One code byte set for the run of an action, put back at its end.
class TCodigoTemporal {
 public:
  TCodigoTemporal(std::uint8_t& codigo, std::uint8_t valor) : codigo_(codigo), guardado_(codigo) { codigo_ = valor; }
  ~TCodigoTemporal() { codigo_ = guardado_; }
  TCodigoTemporal(const TCodigoTemporal&) = delete;
  TCodigoTemporal& operator=(const TCodigoTemporal&) = delete;

 private:
  std::uint8_t& codigo_;
  std::uint8_t guardado_;
};

// PantallaActual 0 while a background computation runs (when it was not 0
// already), the previous code afterwards.
class TPantallaEnPausa {
 public:
  explicit TPantallaEnPausa(shell::TEstadoPrograma& estado);
  ~TPantallaEnPausa();
  TPantallaEnPausa(const TPantallaEnPausa&) = delete;
  TPantallaEnPausa& operator=(const TPantallaEnPausa&) = delete;

 private:
  shell::TEstadoPrograma& estado_;
  std::uint8_t guardado_;
};

// What a scroll of the vehicle list does under a page code.
struct TScrollVehiculo {
  bool Guardar = false;    // CodigoVehiculoActual := the vehicle
  bool Refrescar = false;  // the page's refresh runs
};
// 15, 59, 16, 18, 19, 20, 23, 28, 61, 72: store and refresh; 47, 48: refresh
// only; 30, 68: store only; any other code: nothing.
TScrollVehiculo AccionScrollVehiculo(std::uint8_t pantalla);

// The vehicle scroll dispatch. Each vehicle-side page registers its refresh
// under its code while its window exists.
class TDespachoVehiculo {
 public:
  using TRefresco = std::function<void()>;
  void Registrar(std::uint8_t codigo, TRefresco refresco) { refrescos_[codigo] = std::move(refresco); }
  void Quitar(std::uint8_t codigo) { refrescos_.erase(codigo); }
  // The AfterScroll of Matriculas (and the vehicle editor's Accept).
  void MostrarDatosVehiculo(shell::TEstadoPrograma& estado, int vehiculo) const;

 private:
  std::map<std::uint8_t, TRefresco> refrescos_;
};

}  // namespace app::lists
