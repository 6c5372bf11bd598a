// What the long runs of the maintenance module (staging a report,
// counting the averages, gathering and writing an export) show while they
// work: the hourglass and the shared progress window, its bar at 0 when it
// opens and one step per item (the bar starts again at 0 after 100), under
// the caption of the run's kind. The runs call this interface; the windows
// hand in the real window, tests a recorder.
#pragma once

namespace mantto {

// The window's caption while it is open: "Actualizando Bases de Datos",
// "Generando Informe", "Pasando datos a Excel".
enum class TTituloProgreso { Actualizando, Informe, PasaExcel };

class IProgresoMantto {
 public:
  virtual ~IProgresoMantto() = default;
  virtual void Abrir(TTituloProgreso titulo) = 0;
  virtual void Avanzar() = 0;
  virtual void Cerrar() = 0;
};

// One phase of a run: opens the window (when there is one) for its
// lifetime and closes it on every exit path.
class TFaseProgreso {
 public:
  TFaseProgreso(IProgresoMantto* progreso, TTituloProgreso titulo);
  ~TFaseProgreso();
  TFaseProgreso(const TFaseProgreso&) = delete;
  TFaseProgreso& operator=(const TFaseProgreso&) = delete;

  void Avanzar();

 private:
  IProgresoMantto* progreso_;
};

}  // namespace mantto
