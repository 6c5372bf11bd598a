// TFormEdMantenimiento, "Editar Mantenimiento": the window of the
// maintenance record editor. Its edits show and change the editor's
// working values; its buttons call the editor's Accept and Cancel; the
// tasks done and other tasks are chosen from their lists.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/maintenance/editor_mantenimiento.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"
#include "app/kit/forms/ventana_editor_documento.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace mantto {

class TFormLineasMantto;

class TFormEdMantenimiento : public kit::TVentanaEditor<TEditorMantenimiento> {
  Q_OBJECT

 public:
  TFormEdMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro = 0,
                       bool desdePendiente = false, QWidget* owner = nullptr);
  ~TFormEdMantenimiento() override;

  QLineEdit* EditFecha() const { return fecha_; }
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbTareas() const { return tareas_.CbTareas; }
  QListWidget* GridTareas() const { return tareas_.Tareas; }
  // The other-task catalogue as a picker (adding only): the task chosen
  // becomes an other task of the record.
  void ElegirOtraTarea();
  // The line lists of the pages "Horas Trabajo", "Materiales", "Trabajos
  // Externos" (null until the window was shown).
  TFormLineasMantto* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;
  void LeerControles() override;

 private:
  void Pintar();
  TCamposCabeceraMantto CamposCabecera() const;

  QLineEdit* num_pedido_ = nullptr;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* factura_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  TListasTareasMantto tareas_;
  std::vector<QWidget*> hojas_;
  std::array<TFormLineasMantto*, 3> lineas_{};
};

}  // namespace mantto
