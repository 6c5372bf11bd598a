// TFormFiltroListaAveriasEqui, "Criterios de filtrado": the list (mode
// 105) and move-to-history (mode 106) dialog of the equipment breakdowns
// page. Workshop, group, state and entry dates start empty; RgEquiSele
// chooses "Avería Seleccionada", "Equipo Seleccionado", "Todos los Equipos"
// or "Conduce de Materiales" (the current breakdown's delivery note);
// "&Aceptar", enabled once a choice is made, runs the mode and leaves the
// dialog open.
#pragma once

#include <functional>
#include <memory>

#include "app/equipment/pagina_averias_equi.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace equipos {

inline constexpr int kModoListaAveriasEqui = 105;
inline constexpr int kModoPasarAveriasEqui = 106;

// The frame of the machine breakdown dialogs ("Criterios de filtrado"):
// the criteria controls with the breakdown group, the dialog's own
// controls, then "&Aceptar" (answering Enter; it runs Aceptar) and
// "&Cancelar". `Terminar` closes the frame; `vacios`: every criterion shown
// empty at once.
class TFormCriteriosAveriasEqui : public common::tFormBase {
  Q_OBJECT

 public:
  ~TFormCriteriosAveriasEqui() override;
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }
  QPushButton* BtnAceptar = nullptr;
  virtual void Aceptar() = 0;

 protected:
  TFormCriteriosAveriasEqui(const calc::CalcContext& ctx, const char* nombre, QWidget* owner);
  void Terminar(bool habilitado, bool vacios);

  calc::CalcContext ctx_;
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
  QVBoxLayout* raiz_ = nullptr;
};

class TFormFiltroListaAveriasEqui : public TFormCriteriosAveriasEqui {
  Q_OBJECT

 public:
  TFormFiltroListaAveriasEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina, int modo,
                              QWidget* owner = nullptr);

  QComboBox* CbEstado = nullptr;
  QPushButton* BtnEliminaFiltroEstado = nullptr;
  QButtonGroup* RgEquiSele = nullptr;
  // The criteria of the choice made (a choice of the first three).
  TCriteriosAveriasEqui Criterios() const;
  void Aceptar() override;

 private:
  TPaginaAveriasEqui& pagina_;
  int modo_;
  int estado_ = -1;
};

// TFormFiltroExcelAverEqui, "Criterios de filtrado": "Pasar Datos a
// Excel" of the page: the same criteria, RgVehiSele ("Equipo
// Seleccionado", "Todos los Equipos") and RgConHisto ("Con Histórico",
// "Sin Histórico" at first); "&Aceptar", enabled once the machines are
// chosen, exports and closes. `elegir` asks for the file (null: the save
// dialog).
class TFormFiltroExcelAverEqui : public TFormCriteriosAveriasEqui {
  Q_OBJECT

 public:
  TFormFiltroExcelAverEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina, QWidget* owner = nullptr,
                           std::function<QString()> elegir = {});

  QComboBox* CbEstadoAver = nullptr;
  QButtonGroup* RgVehiSele = nullptr;
  QButtonGroup* RgConHisto = nullptr;
  void Aceptar() override;
  // The file written by the last Accept ("" when none).
  const QString& Ruta() const { return ruta_; }

 private:
  TPaginaAveriasEqui& pagina_;
  std::function<QString()> elegir_;
  int estado_ = -1;
  QString ruta_;
};

}  // namespace equipos
