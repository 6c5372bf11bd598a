// TFormEdAveriasEqui, "Editar Averia de Equipo": the window of the
// equipment breakdown editor. Its edits show and change the editor's
// working values; its buttons call the editor's Accept and Cancel; the
// breakdown groups are chosen from their list (a group removed by the
// grid's pop-up "Eliminar Grupo de Avería" or a double click); the
// workshop, group and service lists have their catalogue buttons and the
// scanned documents their file choosers; the pages "Horas Trabajo",
// "Materiales" and "Trabajos Extermos" hold the breakdown's line lists.
#pragma once

#include "app/breakdowns/forms/ventana_ed_averia.h"
#include "app/catalogues/catalogos.h"
#include "app/equipment/edicion_averias_equi.h"

class QComboBox;
class QLayout;
class QLineEdit;

namespace equipos {

class TFormEdAveriasEqui : public averias::TVentanaEdAveria<TEditorAveriaEqui> {
  Q_OBJECT

 public:
  TFormEdAveriasEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia = 0, QWidget* owner = nullptr);
  ~TFormEdAveriasEqui() override;

  QLineEdit* EditFeSalida() const { return fecha_fin_; }

 protected:
  void FormShow() override;

 private:
  // A "..." button beside a list: its catalogue as a picker, then the
  // lists read again (the choice is made in the list).
  QLayout* ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda, catalogos::TCatalogo catalogo);
  void EliminarGrupoActual();

  QLineEdit *gar_rep_ = nullptr, *gar_mat_ = nullptr, *fecha_pedido_ = nullptr;
};

}  // namespace equipos
