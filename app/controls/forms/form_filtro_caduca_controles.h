// TFormFiltroCaducaControles, "Criterios de filtrado" of the expired
// controls: the vehicle by plate (CbMatricula) or by unit code
// (CbCodUnidad), each showing the other's text of the same vehicle, and the
// control type (CbControl), each with its "Eliminar Filtro" button. It
// edits a copy that Accept hands back.
#pragma once

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;

namespace controles {

class TFormFiltroCaducaControles : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroCaducaControles(const calc::CalcContext& ctx, int tipo, int vehiculo, QWidget* owner = nullptr);
  int Tipo() const { return tipo_; }
  int Vehiculo() const { return vehiculo_; }

  QComboBox* CbMatricula = nullptr;
  QComboBox* CbCodUnidad = nullptr;
  QComboBox* CbControl = nullptr;
  QPushButton* BtnEliminaFiltroMatri = nullptr;
  QPushButton* BtnEliminaFiltroCodUnidad = nullptr;
  QPushButton* BtnEliminaFiltroControl = nullptr;

  void ElegirVehiculo(int vehiculo);
  void ElegirTipo(int tipo);

 private:
  void Pintar();

  int tipo_, vehiculo_;
};

}  // namespace controles
