// TFormEdAveriasEqui, "Editar Averia de Equipo": the window of the
// equipment breakdown editor. Its edits show and change the editor's
// working values; its buttons call the editor's Accept and Cancel; the
// breakdown groups are chosen from their list (a group removed by the
// grid's pop-up "Eliminar Grupo de Avería" or a double click); the
// workshop, group and service lists have their catalogue buttons and the
// scanned documents their file choosers; the pages "Horas Trabajo",
// "Materiales" and "Trabajos Extermos" hold the breakdown's line lists.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/catalogues/catalogos.h"
#include "app/equipment/edicion_averias_equi.h"
#include "app/kit/forms/ventana_editor_documento.h"

class QComboBox;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kit {
class TFormLineas;
}  // namespace kit

namespace equipos {

class TFormEdAveriasEqui : public kit::TVentanaEditor<TEditorAveriaEqui> {
  Q_OBJECT

 public:
  TFormEdAveriasEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia = 0, QWidget* owner = nullptr);
  ~TFormEdAveriasEqui() override;

  QComboBox* CbGrupoAveria() const { return grupo_; }
  QListWidget* GridGrupoAver() const { return grupos_; }
  QLineEdit* EditFeSalida() const { return fecha_fin_; }
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void LlenarListas();
  // A "..." button beside a list: its catalogue as a picker, then the
  // lists read again (the choice is made in the list).
  QLayout* ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda, catalogos::TCatalogo catalogo);
  void EliminarGrupoActual();

  QLineEdit *fecha_ini_ = nullptr, *fecha_fin_ = nullptr, *factura_ = nullptr, *gar_rep_ = nullptr,
            *gar_mat_ = nullptr, *fecha_pedido_ = nullptr, *albaran_ = nullptr, *horas_ = nullptr,
            *anverso_ = nullptr, *reverso_ = nullptr;
  QComboBox *taller_ = nullptr, *grupo_ = nullptr, *servicio_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QPlainTextEdit *averia_ = nullptr, *reparacion_ = nullptr, *observaciones_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace equipos
