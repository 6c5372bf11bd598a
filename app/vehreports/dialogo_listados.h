// The vehicle report dialog's rules (TFormListadosMatri, "Criterios de
// filtrado"): its criteria, which controls each report kind enables, the
// clear buttons, "&Limpiar", and "&Aceptar", which fills the kind's scratch
// table and prints it, or says there is nothing to print. The window binds
// its controls to this state and asks it again after every event.
//
// The expense kind hands the criteria to the expense run's window, the
// delivery-note kind opens the delivery-note dialog and the tool kind
// prints through the vehicles' tool report: each through a hook, so the
// rules run without a window.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/progreso.h"
#include "app/vehreports/criterios_informes.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

// What the window shows enabled.
struct TControlesListados {
  bool Foto = false, AniosUso = false, Impuestos = false, TipoIngreso = false, Gastos = false;
  bool TipoCombus = false;  // the fuel label and combo
  // The clear buttons.
  bool QuitarDel = false, QuitarAl = false, QuitarIngreso = false, QuitarGastoVehi = false,
       QuitarGastoEqui = false, QuitarCombus = false, QuitarProveedor = false;
  bool Aceptar = false;
};

class TDialogoListados {
 public:
  struct TEnlaces {
    // The report preview, with the report's title.
    std::function<void(const platform::report::PreparedReport&, const QString& titulo)> Mostrar;
    // Kind 5: the tool-allotment report over ListaDotacion in that order.
    std::function<void(const std::string& indice)> ImprimirDotacion;
    // Kind 10: the expense run with the criteria; false when it is missing.
    std::function<bool(const TCriteriosInformes&)> Gastos;
    // Kind 11: the delivery-note dialog of the current vehicle.
    std::function<void(int vehiculo)> Conduce;
    // The progress window ("Generando Informe") around each fill; none: no
    // window.
    kit::IProgreso* Progreso = nullptr;
  };

  TDialogoListados(const calc::CalcContext& ctx, TEnlaces enlaces);

  // FormShow: the initial state for the current vehicle and the vehicle
  // list's order; the vehicle filter is read from the program's state.
  void Mostrar(int vehiculo, const std::string& indiceVehiculos);

  const TCriteriosInformes& Criterios() const { return c_; }
  const TControlesListados& Controles() const { return controles_; }
  int VehiSele() const { return vehi_sele_; }  // -1 none, 0 selected, 1 all
  int Foto() const { return foto_; }           // -1 none, 0 "Si", 1 "No"

  void ElegirTipo(int tipo);
  void ElegirVehiculos(int item);
  void ElegirFoto(int item);
  void ElegirImpuestos(int item);
  void ElegirOrden(int item);
  // A date box's text: a complete date sets the criterion, anything else
  // clears it; a complete text that is no date keeps the date it had and
  // says so. Returns whether the text was taken.
  bool CambiarFecha(bool desde, const QString& texto);
  void QuitarFecha(bool desde);
  void CambiarAnios(bool desde, const QString& texto);
  void ElegirItinerario(int codigo);
  void QuitarItinerario();
  void ElegirGastoVehi(int item, const QString& texto);
  void QuitarGastoVehi();
  void ElegirGastoEqui(int item, const QString& texto);
  void QuitarGastoEqui();
  void ElegirCombustible(int codigo, const QString& texto);
  void QuitarCombustible();
  void ElegirProveedor(int codigo);
  void QuitarProveedor();
  void Limpiar();

  // Runs the chosen kind; true when a report was printed or a window
  // opened.
  bool Aceptar();
  // The years-of-use subtitle of the last run.
  const QString& TextoInforme() const { return texto_informe_; }

 private:
  void ActualizarBotonAceptar();
  bool NadaQueListar(const QString& texto, bool error = false);
  bool Imprimir(int filas, const QString& vacio,
                const std::function<platform::report::PreparedReport()>& informe, const QString& titulo);

  calc::CalcContext ctx_;
  TEnlaces enlaces_;
  TCriteriosInformes c_;
  TControlesListados controles_;
  int vehi_sele_ = -1;
  int foto_ = -1;
  QString texto_informe_;
};

}  // namespace vehreports
