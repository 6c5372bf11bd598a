// TFormEdCombusUsaEqui, "Editar Combustible": one fuel of the machine
// being edited, from the fuels' tab of the machine editor (double click on
// a fuel). The order ("Nº de orden") is shown, not changed; the user picks
// the fuel type and " Combustible propio " (SI/NO). Aceptar writes it
// through the machine editor's staged fuels.
#pragma once

#include "app/equipment/combustibles_equipo.h"
#include "common/form_base.h"

class QComboBox;
class QRadioButton;

namespace equipos {

struct TCombustibleFila;

class TFormEdCombusUsaEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCombusUsaEqui(const calc::CalcContext& ctx, TCombustiblesEquipo& combustibles, const TCombustibleFila& fila,
                       QWidget* owner = nullptr);

  QComboBox* CbCombustible = nullptr;
  QRadioButton* RbPropio = nullptr;
  void Aceptar();

 private:
  TCombustiblesEquipo& combustibles_;
  int linea_;
};

}  // namespace equipos
