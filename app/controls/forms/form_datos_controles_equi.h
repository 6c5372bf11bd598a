// TFormDatosControlesEqui, "Datos Controles" of the equipment page (tab
// "TsEqui60", page code 60): the machines of the register's saved filter on
// the left, the controls page of the machines' side on the right, for the
// machine chosen in the list.
#pragma once

#include <QString>
#include <functional>

#include "app/controls/forms/form_datos_controles.h"
#include "app/equipment/pagina_equipos.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QTableWidget;

namespace controles {

inline constexpr std::uint8_t kPaginaControlesEqui = 60;

class TFormDatosControlesEqui : public TFormDatosControles {
  Q_OBJECT

 public:
  TFormDatosControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);

  equipos::TPaginaEquipos& Equipos() { return equipos_; }
  QTableWidget* GridEqui() const { return grid_equi_; }
  // The machine editor, on a double click in the machines' list.
  std::function<void(int equipo)> EditarEquipo;
  // "Imprimir": "Equipo Seleccionado" (uno) or "Todos los Equipos", within
  // the page's filter and the register's machine condition.
  void ImprimirControles(bool uno);
  // "Renovaciones Pendientes": every machine's notices.
  void ImprimirCaducados();
  // The preview (the program's preview window unless set).
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;

 protected:
  void FormShow() override;

 private:
  void PintarEquipos();

  calc::CalcContext ctx_equi_;
  equipos::TPaginaEquipos equipos_;
  QTableWidget* grid_equi_ = nullptr;
  QLabel* num_equi_ = nullptr;
  bool pintando_equi_ = false;
};

}  // namespace controles
