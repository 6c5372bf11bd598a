// TFormEdAverias ("Añadir Avería", "Editar Avería", "Eliminar Avería"): the
// breakdown editor's window, bound to TEditorAverias: the data page with
// the breakdown's groups, the notes pages and the three line lists
// ("Mano de Obra", "Materiales", "Trabajos Externos").
#pragma once

#include "app/breakdowns/editor_averias.h"
#include "app/breakdowns/forms/ventana_ed_averia.h"

class QComboBox;
class QLineEdit;

namespace averias {

class TFormEdAverias : public TVentanaEdAveria<TEditorAverias> {
  Q_OBJECT

 public:
  TFormEdAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia = 0, QWidget* owner = nullptr);
  ~TFormEdAverias() override;

  QLineEdit* EditFeAveria() const { return fecha_inicio_; }
  QLineEdit* EditFeRep() const { return fecha_fin_; }
  QComboBox* CbTaller() const { return taller_; }

 protected:
  void FormShow() override;

 private:
  void LlenarListas() override;

  QLineEdit* num_pedido_ = nullptr;
  QLineEdit* km_ = nullptr;
  QComboBox* conductor_ = nullptr;
};

}  // namespace averias
