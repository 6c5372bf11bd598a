// What the long runs of a module (staging a report, counting, moving to
// history, gathering and writing an export) show while they work: the
// hourglass and the shared progress window, its bar at 0 when it opens and
// one step per item (the bar starts again at 0 after 100), under the
// caption of the run's kind. The runs call this interface; the windows hand
// in the real window (kit::TVentanaProgreso), tests a recorder.
#pragma once

#include <exception>
#include <optional>

#include "common/barra_progreso.h"

namespace kit {

// The window's caption while it is open: "Actualizando Bases de Datos"
// (the window's own caption), then those of the program-wide modes:
// "Generando Informe", "Pasando datos a Excel", "Pasando Datos al
// Histórico", "Borrando Datos", "Restaurando Datos".
enum class TTituloProgreso { Actualizando, Informe, PasaExcel, PasaHistorico, Borrando, Restaurando };
// The program-wide mode that gives a caption (none: the window's own).
std::optional<common::ModoProgreso> ModoDeTitulo(TTituloProgreso titulo);

class IProgreso {
 public:
  virtual ~IProgreso() = default;
  virtual void Abrir(TTituloProgreso titulo) = 0;
  // Opens for a run the user may stop (a window with a stop button); a
  // progress without one opens as Abrir does.
  virtual void AbrirDetenible(TTituloProgreso titulo) { Abrir(titulo); }
  virtual void Avanzar() = 0;
  virtual void Cerrar() = 0;
  // True once the user asked to stop the run (a window without a stop
  // button never does).
  virtual bool Cancelado() const { return false; }
};

// Thrown by a phase's step when the user stopped the run: the run leaves
// through it, its transaction rolled back, and writes nothing more.
class ECanceladoProgreso final : public std::exception {
 public:
  const char* what() const noexcept override { return "run stopped by the user"; }
};

// One phase of a run: opens the window (when there is one) for its
// lifetime and closes it on every exit path. A phase made `Detenible`
// offers the user to stop it: only a run that then leaves nothing half
// written (its writes in one transaction, or undone) asks for it.
enum class TDetencion { NoDetenible, Detenible };
class TFaseProgreso {
 public:
  TFaseProgreso(IProgreso* progreso, TTituloProgreso titulo, TDetencion detencion = TDetencion::NoDetenible);
  ~TFaseProgreso();
  TFaseProgreso(const TFaseProgreso&) = delete;
  TFaseProgreso& operator=(const TFaseProgreso&) = delete;

  // One step; throws ECanceladoProgreso when the user stopped the run.
  void Avanzar();

 private:
  IProgreso* progreso_;
};

}  // namespace kit
