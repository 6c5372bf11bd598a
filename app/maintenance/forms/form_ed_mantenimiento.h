// TFormEdMantenimiento, "Editar Mantenimiento": the window of the
// maintenance record editor. Its edits show and change the editor's
// working values; its buttons call the editor's Accept and Cancel; the
// tasks done and other tasks are chosen from their lists.
#pragma once

#include <array>

#include "app/maintenance/editor_mantenimiento.h"
#include "app/maintenance/forms/ventana_ed_mantto.h"

class QLineEdit;

namespace mantto {

class TFormLineasMantto;

class TFormEdMantenimiento : public TVentanaEdMantto<TEditorMantenimiento> {
  Q_OBJECT

 public:
  TFormEdMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro = 0,
                       bool desdePendiente = false, QWidget* owner = nullptr);
  ~TFormEdMantenimiento() override;

  QLineEdit* EditFecha() const { return fecha_; }
  void ElegirOtraTarea() override;
  // The line lists of the pages "Horas Trabajo", "Materiales", "Trabajos
  // Externos" (null until the window was shown).
  TFormLineasMantto* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;

 private:
  QLineEdit* km_ = nullptr;
  std::array<TFormLineasMantto*, 3> lineas_{};
};

}  // namespace mantto
