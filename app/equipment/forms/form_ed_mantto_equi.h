// TFormEdManttoEqui, "Editar Mantenimiento": the window of the equipment
// maintenance editor. Its edits show and change the editor's working
// values; its buttons call the editor's Accept and Cancel; the tasks done
// and other tasks are chosen from their lists; the pages "Horas Trabajo",
// "Materiales" and "Trabajos Externos" hold the record's line lists.
#pragma once

#include <array>

#include "app/equipment/edicion_mantto_equi.h"
#include "app/maintenance/forms/ventana_ed_mantto.h"

namespace kit {
class TFormLineas;
}  // namespace kit

namespace equipos {

class TFormEdManttoEqui : public mantto::TVentanaEdMantto<TEditorManttoEqui> {
  Q_OBJECT

 public:
  TFormEdManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro = 0, bool desdePendiente = false,
                    QWidget* owner = nullptr);
  ~TFormEdManttoEqui() override;

  void ElegirOtraTarea() override;
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

 protected:
  void FormShow() override;

 private:
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace equipos
