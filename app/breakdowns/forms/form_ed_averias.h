// TFormEdAverias ("Añadir Avería", "Editar Avería", "Eliminar Avería"): the
// breakdown editor's window, bound to TEditorAverias: the data page with
// the breakdown's groups, the notes pages and the three line lists
// ("Mano de Obra", "Materiales", "Trabajos Externos").
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/breakdowns/editor_averias.h"
#include "common/form_base.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kit {
class TFormLineas;
}

namespace averias {

class TFormEdAverias : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia = 0, QWidget* owner = nullptr);
  ~TFormEdAverias() override;

  TEditorAverias& Editor() { return *editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QLineEdit* EditFeAveria() const { return fecha_inicio_; }
  QLineEdit* EditFeRep() const { return fecha_fin_; }
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbGrupoAveria() const { return grupo_; }
  QListWidget* GridGrupoAver() const { return grupos_; }
  // The line lists (null until the window was shown).
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

 private:
  void Pintar();
  // The catalogue lists read again (after a catalogue button).
  void LlenarListas();
  void LeerControles();
  void ActualizarBotonAceptar();

  calc::CalcContext ctx_;
  std::unique_ptr<TEditorAverias> editor_;
  bool pintando_ = false;
  bool resuelto_ = false;  // Cancel or Escape already undid (or kept) the staged lines
  QLineEdit* num_pedido_ = nullptr;
  QLineEdit* fecha_inicio_ = nullptr;
  QLineEdit* fecha_fin_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* factura_ = nullptr;
  QLineEdit* albaran_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QLineEdit* reverso_ = nullptr;
  QComboBox* grupo_ = nullptr;
  QListWidget* grupos_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QComboBox* servicio_ = nullptr;
  QPlainTextEdit* averia_ = nullptr;
  QPlainTextEdit* reparacion_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace averias
