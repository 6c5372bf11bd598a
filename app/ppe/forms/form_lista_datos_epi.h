// TFormFiltroListaDatosEpi, "Criterios de filtrado": the reports of the
// protective equipment (and, from the history screen, of its history):
// the listing type ("Seleccionado" / "Equipo seleccionado", "Todos",
// "Acta de entrega"), the order, the person, the item or article and the
// date ranges; printing leaves the dialog open.
#pragma once

#include "app/ppe/forms/criterio_fecha_epi.h"
#include "app/ppe/informe_epi.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ppe {

class TFormFiltroListaDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  // actual: the person current in the window; historico: the history's lines.
  TFormFiltroListaDatosEpi(const calc::CalcContext& ctx, QString ini, int actual, bool historico,
                           QWidget* owner = nullptr);

  QPushButton* BtnAceptar() const { return aceptar_; }
  // Stages and previews; false when there was nothing to print.
  bool Imprimir(TTipoListadoEpi tipo, TOrdenListaEpi orden, const TCriteriosListaEpi& c);

 protected:
  void FormShow() override;

 private:
  void Leer();

  calc::CalcContext ctx_;
  QString ini_;
  int actual_;
  bool historico_;
  TCriteriosListaEpi c_;
  QComboBox* personal_ = nullptr;
  QComboBox* equipo_ = nullptr;
  QComboBox* articulo_ = nullptr;
  TFechaCriterioEpi fechas_[4];
  QRadioButton* almacen_[2] = {};  // RgEquipo: "SI", "NO"
  QRadioButton* tipos_[3] = {};
  QRadioButton* ordenes_[4] = {};
  QPushButton* aceptar_ = nullptr;
};

}  // namespace ppe
