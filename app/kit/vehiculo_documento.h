// The vehicle a document (a breakdown, an accident, a tyre job, a
// maintenance record) belongs to, as Matriculas holds it: what the editors
// copy onto the record, show in their titles and start their readings from.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/editor_documento.h"

namespace kit {

struct TVehiculoDocumento {
  int Codigo = 0;
  QString Matricula, CodUnidad, SEmpresa, SMarca, SModelo, STipoVehi, Estado;
  int Empresa = 0, Marca = 0, Modelo = 0, TipoVehi = 0;
  int ControlMantto = 0;  // 0 kilometres, 1 hours, 2 both
  int Kilometros = 0;
  double TotalHoras = 0;

  TContador Contador() const { return {ControlMantto, Kilometros, TotalHoras}; }
  // Whether its documents take kilometres, hours.
  bool KmHabilitado() const { return ControlMantto != 1; }
  bool HorasHabilitadas() const { return ControlMantto != 0; }
  // "matrícula / unidad", the editors' title.
  QString Cabecera() const { return Matricula + " / " + CodUnidad; }
};

// Reads the vehicle (std::runtime_error when there is none).
TVehiculoDocumento LeerVehiculoDocumento(const calc::CalcContext& ctx, int vehiculo);

// The vehicle's state (ESTADO_VEHI) after one of its documents was saved or
// deleted: `ocupado` (a breakdown's "2", in the workshop; an accident's
// "1") while a document keeps it so (`retenido`); back in service ("0")
// when it was `ocupado` and nothing keeps it; a withdrawn vehicle ("4") and
// any other state as they are (std::runtime_error when the vehicle is gone).
void PonerEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo, bool retenido, const QString& ocupado);

// A vehicle document's declaration: its record and lines name the vehicle
// MATRICULA, its text S_MATRICULA.
TDeclaracionEditor DeclaracionVehiculo(std::string tabla, const calc::TTipoDocumento& tipo,
                                       QString pregunta_eliminar, std::string no_encontrado,
                                       calc::TTablasEscritas escritas);

// The editor of a vehicle's document: the vehicle read when the window
// shows, its text on the lines, the reading a new document starts with and
// the counters Accept writes, both by the vehicle's control.
class TEditorDocumentoVehiculo : public TEditorDocumento {
 public:
  const TVehiculoDocumento& Vehiculo() const { return vehiculo_; }
  bool KmHabilitado() const { return vehiculo_.KmHabilitado(); }
  bool HorasHabilitado() const { return vehiculo_.HorasHabilitadas(); }

 protected:
  TEditorDocumentoVehiculo(const calc::CalcContext& ctx, int modo, int vehiculo, int codigo,
                           const TDeclaracionEditor& declaracion);

  // Reads the vehicle again (std::runtime_error when it is gone).
  void LeerVehiculo() { vehiculo_ = LeerVehiculoDocumento(ctx_, vehiculo_.Codigo); }
  // Reads the vehicle and opens the document (AbrirDocumento): a new one
  // dated today with the vehicle's reading, then `nuevo`; a stored one read
  // by `leer`.
  void AbrirVehiculo(QDate& fecha, int& kilometros, double& horas, const std::function<void()>& nuevo,
                     const std::function<void(calc::TConsulta&)>& leer) {
    LeerVehiculo();
    AbrirDocumento(
        [&] {
          fecha = ctx_.Hoy();
          LecturaVehiculo(kilometros, horas);
          nuevo();
        },
        leer);
  }
  // A new document's reading from the vehicle's.
  void LecturaVehiculo(int& kilometros, double& horas) const {
    LecturaInicial(vehiculo_.Contador(), kilometros, horas);
  }
  // The vehicle's counters from this document's reading, its next due and
  // notices ("contadores", "avisos").
  void Contadores() {
    ContadoresVehiculo(vehiculo_.ControlMantto);
    Paso("avisos");
  }
  QString TextoPropietario() const override { return vehiculo_.Matricula; }

  TVehiculoDocumento vehiculo_;
};

}  // namespace kit
