// The frame of a module's history dialogs ("Criterios de filtrado": move
// to history, bring back, delete), bound to the kit's history criteria:
// the criteria controls (workshop, from and to dates with their date and
// remove buttons, then each criterion the module adds: a catalogue combo
// with its remove button), the dialog's choice (no item chosen at first)
// and Accept, enabled once an item is chosen. A module derives its dialogs
// from TFormCriteriosHisto with its own rules (the history set they move)
// and connects Accept to them, inside ConProgreso.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/criterios_historico.h"
#include "common/barra_progreso.h"
#include "common/form_base.h"
#include "common/util_sistema.h"

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kit {

// A criteria dialog's remove button ("Eliminar Filtro").
QPushButton* BotonQuitarFiltro(QWidget* padre, const char* nombre);
// Controls side by side.
QHBoxLayout* FilaControles(std::initializer_list<QWidget*> controles);
// The Delete key in a criterion's control clears the criterion, as its
// remove button does.
void QuitarConSuprimir(QWidget* control, std::function<void()> quitar);

// CbTaller, MeDel / BtnDel, MeAl / BtnAl and their remove buttons
// (BtnEliminaFiltroT, BtnEliminaFiltroDel, BtnEliminaFiltroAl), on `padre`,
// in a panel PnlDatos whose edit controls get the focus colouring.
class TControlesCriteriosHisto {
 public:
  TControlesCriteriosHisto(QWidget& padre, QVBoxLayout& capa, const calc::CalcContext& ctx,
                           TCriteriosDialogoHisto& reglas);
  // A module's criterion `nombre`: a combo (object `objeto`) of the
  // catalogue `tabla` by its text field `campo`, captioned `etiqueta`, with
  // its remove button `boton`; it sets TCriteriosHisto::Otros[nombre].
  QComboBox* AnadirCriterio(const std::string& nombre, const QString& etiqueta, const char* objeto,
                            const char* tabla, const char* campo, const char* boton);
  // Shows the rules' criteria and the remove buttons' state.
  void Mostrar();
  // For dialogs without a workshop criterion (controls, readings): the
  // workshop row is not shown.
  void OcultarTaller();

  QComboBox* CbTaller = nullptr;
  QLineEdit* MeDel = nullptr;
  QLineEdit* MeAl = nullptr;
  QPushButton* BtnEliminaFiltroT = nullptr;
  QPushButton* BtnEliminaFiltroDel = nullptr;
  QPushButton* BtnEliminaFiltroAl = nullptr;
  // The module's criteria by name: combo and remove button.
  std::map<std::string, std::pair<QComboBox*, QPushButton*>> Otros;

 private:
  calc::CalcContext ctx_;
  TCriteriosDialogoHisto& reglas_;
  QWidget* datos_ = nullptr;
  bool mostrando_ = false;
};

// A titled radio group with no item chosen, on `capa`.
QButtonGroup* GrupoOpciones(QWidget& padre, QVBoxLayout& capa, const QString& nombre, const QStringList& items,
                            int columnas);

class TFormCriteriosHisto : public common::tFormBase {
  Q_OBJECT
 public:
  ~TFormCriteriosHisto() override;
  TControlesCriteriosHisto& Controles() { return *controles_; }
  QButtonGroup* Opciones = nullptr;
  QPushButton* BtnAceptar = nullptr;

 protected:
  TFormCriteriosHisto(const calc::CalcContext& ctx, const QString& nombre,
                      std::unique_ptr<TCriteriosDialogoHisto> reglas, const QString& grupo,
                      const QStringList& opciones, int columnas, QWidget* owner);
  void FormShow() override;

  calc::CalcContext ctx_;
  std::unique_ptr<TCriteriosDialogoHisto> reglas_;
  std::unique_ptr<TControlesCriteriosHisto> controles_;
  QVBoxLayout* raiz_ = nullptr;
};

// The hourglass and the progress window around a history run, from its
// first step on (a refusal or a No opens neither): `avanzar` is the run's
// step hook while it lasts.
template <class F>
auto ConProgreso(std::function<void()>& avanzar, F&& operacion) {
  std::optional<common::TBarraProgresoAbierta> barra;
  avanzar = [&barra] {
    if (!barra) {
      common::CambiarCursor(common::crHourGlass);
      barra.emplace();
    }
    common::AvanzarProgreso();
  };
  auto resultado = operacion();
  avanzar = {};
  if (barra) {
    barra.reset();
    common::RestaurarCursor();
  }
  return resultado;
}

}  // namespace kit
