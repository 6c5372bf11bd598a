// The shared progress window of both programs.
//
// A long operation sets its mode (TModoProgreso, which also chooses the
// caption), opens the window (TBarraProgresoAbierta creates and shows it into
// the program-wide FormBarraProgreso and closes and frees it on every exit
// path), and moves the bar with the shared counter (AvanzarProgreso).
#pragma once

#include <QDialog>
#include <QString>

class QProgressBar;
class QPushButton;

namespace common {

// Program-wide modes of the progress window. While one is set the window shows
// its caption; with several set, the first in this order wins.
enum class ModoProgreso {
  Informe = 0, PasaHistorico, Borrando, PasaExcel, Restaurando,
  // The administration program's maintenance of the server's tables.
  Validando, Reparando, Optimizando, Reindexando
};

bool ModoActivo(ModoProgreso modo);
void ActivarModo(ModoProgreso modo, bool activo);

// Sets a mode for its lifetime and clears it on destruction (also when the
// operation fails). Nested guards of the same mode leave it set until the
// outermost one ends.
class TModoProgreso {
 public:
  explicit TModoProgreso(ModoProgreso modo);
  ~TModoProgreso();
  TModoProgreso(const TModoProgreso&) = delete;
  TModoProgreso& operator=(const TModoProgreso&) = delete;

 private:
  ModoProgreso modo_;
  bool anterior_;
};

// "Actualizando Bases de Datos": the caption with no mode set.
QString TituloProgresoPorDefecto();
// The caption the window takes when shown now: "Generando Informe",
// "Pasando Datos al Histórico", "Borrando Datos", "Pasando datos a Excel",
// "Restaurando Datos", or the default one; the administration program's
// "Validando Datos" (before "Borrando Datos"), "Reparando Bases de Datos",
// "Optimizando Bases de Datos" and "Reindexando Bases de Datos" (after it).
QString TituloProgresoActual();

class TFormBarraProgreso : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaximo = 100;

  explicit TFormBarraProgreso(QWidget* parent = nullptr);

  QProgressBar* Barra() const { return barra_; }
  int Posicion() const;
  // Positions outside 0..100 are clamped.
  void PonerPosicion(int posicion);

  // Shows the window without modality, with the caption of the current mode,
  // and lets it paint.
  void Mostrar();
  // Handles pending window events (painting, moves) while the caller works
  // without returning to an event loop; with the stop button shown, also
  // the user's click on it (the window is then modal to the program, so
  // nothing else takes input meanwhile).
  void ProcesarEventos();

  // The stop button "Detener", shown for a run that can be stopped; its
  // click (or Escape) marks the run stopped, and the run ends at its next
  // step. Set before the window shows.
  void PermitirDetener(bool permitir);
  bool PuedeDetener() const { return puede_detener_; }
  bool Detenido() const { return detenido_; }
  QPushButton* BotonDetener() const { return detener_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape stops a run that can be stopped; the window never closes itself.
  void reject() override;

 private:
  QProgressBar* barra_;
  QPushButton* detener_;
  bool puede_detener_ = false;
  bool detenido_ = false;
};

// The program-wide window; null while none is open.
extern TFormBarraProgreso* FormBarraProgreso;
// The program-wide step counter the callers advance.
extern int ContadorProgreso;

// One step of work: adds 1 to the counter, moves the open window's bar to it
// and, when the counter reaches 100, starts it again at 0.
void AvanzarProgreso();

// Opens the program-wide window for its lifetime: counter to 0, window created,
// shown with its bar at 0; on destruction closed, freed and the variable reset.
// Opening while another is open reuses it (the outer owner frees it).
// `detenible`: the window offers its stop button (a reused window keeps
// its own, and offers it too when asked).
class TBarraProgresoAbierta {
 public:
  explicit TBarraProgresoAbierta(bool detenible = false);
  ~TBarraProgresoAbierta();
  TBarraProgresoAbierta(const TBarraProgresoAbierta&) = delete;
  TBarraProgresoAbierta& operator=(const TBarraProgresoAbierta&) = delete;

  TFormBarraProgreso* Form() const { return FormBarraProgreso; }

 private:
  bool propia_;
};

}  // namespace common
