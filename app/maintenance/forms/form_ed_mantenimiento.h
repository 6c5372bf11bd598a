// TFormEdMantenimiento, "Editar Mantenimiento": the window of the
// maintenance record editor. Its edits show and change the editor's
// working values; its buttons call the editor's Accept and Cancel; the
// tasks done and other tasks are chosen from their lists.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/maintenance/editor_mantenimiento.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace mantto {

class TFormLineasMantto;

class TFormEdMantenimiento : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro = 0,
                       bool desdePendiente = false, QWidget* owner = nullptr);
  ~TFormEdMantenimiento() override;

  TEditorMantenimiento& Editor() { return *editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QLineEdit* EditFecha() const { return fecha_; }
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbTareas() const { return cb_tareas_; }
  QListWidget* GridTareas() const { return tareas_; }
  // The other-task catalogue as a picker (adding only): the task chosen
  // becomes an other task of the record.
  void ElegirOtraTarea();
  // The line lists of the pages "Horas Trabajo", "Materiales", "Trabajos
  // Externos" (null until the window was shown).
  TFormLineasMantto* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

 private:
  void Pintar();
  void LeerControles();
  void ActualizarBotonAceptar();

  calc::CalcContext ctx_;
  std::unique_ptr<TEditorMantenimiento> editor_;
  bool pintando_ = false;
  bool resuelto_ = false;  // Cancel or Escape already undid (or kept) the staged lines
  QLineEdit* num_pedido_ = nullptr;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* factura_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QComboBox* cb_tareas_ = nullptr;
  QListWidget* tareas_ = nullptr;
  QComboBox* cb_otras_ = nullptr;
  QListWidget* otras_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<TFormLineasMantto*, 3> lineas_{};
};

}  // namespace mantto
