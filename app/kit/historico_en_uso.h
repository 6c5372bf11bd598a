// History runs under other workstations' locks: moving records into their
// history twins, bringing them back and deleting them, record by record.
//
// A record whose row (its own or one of its lines) another workstation
// holds is left whole where it was: its unit of work is undone, the run
// goes on with the next record, and the run ends with one message per kind
// of step that counts them:
//   "N registros no se han podido eliminar: están en uso en otro puesto."
//   "N registros no se han podido pasar al Histórico: están en uso en otro puesto."
//   "N registros no se han podido restaurar: están en uso en otro puesto."
// Any other failure stops the run as before (the records done stay done,
// the failing one whole).
//
// Inside a transaction the caller opened, a record cannot be undone alone:
// there a held record stops the run (the caller's transaction undoes it),
// except a deletion from a set without lines, where the held row is the
// only write and nothing of the record was written.
//
// The message belongs to the run: `TAvisoEnUso` opened around a run
// gathers the counts of every step inside it (pages that delete vehicle by
// vehicle) and shows them when it closes; a step run without one shows its
// own when it ends.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/historico.h"
#include "common/excepciones.h"

namespace kit {

enum class TPasoHisto { Eliminar = 0, Pasar = 1, Restaurar = 2 };

// The message for n records a step could not take ("" for none).
QString TextoEnUso(TPasoHisto paso, int n);

class TAvisoEnUso {
 public:
  TAvisoEnUso();
  ~TAvisoEnUso();
  TAvisoEnUso(const TAvisoEnUso&) = delete;
  TAvisoEnUso& operator=(const TAvisoEnUso&) = delete;

  // Counts a held record to the outermost open notice.
  static void Contar(TPasoHisto paso);
  // The records held so far in this notice's run.
  int EnUso(TPasoHisto paso) const { return cuentas_[static_cast<int>(paso)]; }

 private:
  TAvisoEnUso* exterior_;
  int excepciones_;
  std::array<int, 3> cuentas_{};
};

// The history mover's steps, record by record, leaving held records whole.
class THistoricoSalvoEnUso {
 public:
  THistoricoSalvoEnUso(const calc::CalcContext& ctx, const calc::TConjuntoHistorico& conjunto)
      : ctx_(ctx), conjunto_(conjunto) {}
  THistoricoSalvoEnUso(const THistoricoSalvoEnUso&) = delete;
  THistoricoSalvoEnUso& operator=(const THistoricoSalvoEnUso&) = delete;

  // As calc::THistoryMover's: the condition (" Where ...") selects over the
  // live table (move) or the history (return, delete); the records done.
  int MoverAHistorico(const std::string& condicion);
  int DevolverDeHistorico(const std::string& condicion);
  int BorrarDeHistorico(const std::string& condicion);

  // The records this mover left because another workstation held them.
  int EnUso() const { return en_uso_; }

  // Runs inside each record's transaction after its copy (the progress,
  // and tests).
  std::function<void(int codigo)> TrasCopiar;

 private:
  int Paso(TPasoHisto paso, const std::string& condicion);

  TAvisoEnUso aviso_;
  calc::CalcContext ctx_;
  const calc::TConjuntoHistorico& conjunto_;
  int en_uso_ = 0;
};

// The vehicles a vehicle history run walks: for the move, the selected
// vehicle (Seleccion 0; none without one) or else every vehicle of the
// vehicle list's filter (Matriculas' codes); for the return, the history vehicle or
// every one of HistoMatriculas (their Cod_Matri).
std::vector<int> VehiculosDelPaso(const calc::CalcContext& ctx, int seleccion, int vehiculo);
std::vector<int> VehiculosDelRetorno(const calc::CalcContext& ctx, int seleccion, int vehiculo);

// A vehicle module's move to its history: each vehicle of the move
// (VehiculosDelPaso) has its vehicle row archived (HistoMatriculas goes to
// `escritas`) and the records `condicion(v)` picks moved by `mover`;
// `avanzar` runs after each vehicle. A vehicle code 0 is passed over (its
// condition would pick every vehicle's records).
struct TPasoVehiculos {
  int Registros = 0;
  int Vehiculos = 0;
};
TPasoVehiculos PasarVehiculosAlHistorico(const calc::CalcContext& ctx, THistoricoSalvoEnUso& mover,
                                         int seleccion, int vehiculo,
                                         const std::function<std::string(int)>& condicion,
                                         const std::function<void()>& avanzar,
                                         std::set<std::string>& escritas);

// Runs a history step of a page or dialog as one run: the records held
// elsewhere in one message at its end, any other failure shown and logged
// under `titulo` (what was done before it stays done, the failing record
// whole); whether it ran to its end.
template <class F>
bool EjecutarHistorico(F&& paso, const QString& titulo) {
  TAvisoEnUso aviso;
  try {
    paso();
    return true;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), titulo);
    return false;
  }
}

// Before a history return: "No hay datos en el Histórico para Restaurar"
// ("Atención") when `vacio`, else the return's question; whether to go on.
bool ConfirmarRetornoHisto(bool vacio);
// A history return dialog's Accept once its rights passed: "No hay datos
// en el Histórico para Restaurar" when `vacio` (nothing runs), the return's
// question, then `retornar` as one run under the restoring progress
// ("Error al restaurar los datos del Histórico."); the dialog counts as
// accepted once it ran. Whether the run went to its end.
bool AceptarRetornoHisto(const calc::CalcContext& ctx, bool vacio, const std::function<void()>& retornar);

}  // namespace kit
