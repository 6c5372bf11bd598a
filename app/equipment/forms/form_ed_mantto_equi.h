// TFormEdManttoEqui, "Editar Mantenimiento": the window of the equipment
// maintenance editor. Its edits show and change the editor's working
// values; its buttons call the editor's Accept and Cancel; the tasks done
// and other tasks are chosen from their lists; the pages "Horas Trabajo",
// "Materiales" and "Trabajos Externos" hold the record's line lists.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/equipment/edicion_mantto_equi.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"
#include "app/kit/forms/ventana_editor_documento.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kit {
class TFormLineas;
}  // namespace kit

namespace equipos {

class TFormEdManttoEqui : public kit::TVentanaEditor<TEditorManttoEqui> {
  Q_OBJECT

 public:
  TFormEdManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro = 0, bool desdePendiente = false,
                    QWidget* owner = nullptr);
  ~TFormEdManttoEqui() override;

  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbTareas() const { return tareas_.CbTareas; }
  QListWidget* GridTareas() const { return tareas_.Tareas; }
  // The other-task catalogue as a picker (adding only).
  void ElegirOtraTarea();
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;
  void LeerControles() override;

 private:
  void Pintar();
  mantto::TCamposCabeceraMantto CamposCabecera() const;
  void LlenarTalleres();

  QLineEdit *num_pedido_ = nullptr, *fecha_ = nullptr, *horas_ = nullptr, *factura_ = nullptr, *anverso_ = nullptr;
  QComboBox* taller_ = nullptr;
  mantto::TListasTareasMantto tareas_;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace equipos
