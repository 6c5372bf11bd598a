// TFormFiltroListaHistoMantto, "Criterios de filtrado" of the maintenance
// history report: vehicles, order, task kind, cost sections, task, other
// task, workshop and dates; Aceptar stages the history records and previews
// "Histórico de Mantenimientos" (hourglass and progress window while the
// records are staged); the dialog stays open for further reports. Each
// criterion has its "Eliminar Filtro" button, and the data panel the focus
// colouring.
#pragma once

#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/historico_mantto_informe.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mantto {

class TFormFiltroListaHistoMantto : public common::tFormBase {
  Q_OBJECT

 public:
  // The history page's selected vehicle and the vehicles it lists.
  TFormFiltroListaHistoMantto(const calc::CalcContext& ctx, const QString& rutaIni, int vehiculoHistorico,
                              long long vehiculosPagina, QWidget* owner = nullptr);
  TFiltroListaHistoMantto& Reglas() { return reglas_; }
  // Stages and, when there is data, prints; the footers of the last report.
  void Aceptar();
  const std::vector<TPieInformeMantto>& Pies() const { return pies_; }
  // The preview (tests replace it).
  std::function<void(const TInformeMantto&)> Previsualizar;

  QButtonGroup *RgVehiculos = nullptr, *RgOrden = nullptr, *RgTareas = nullptr, *RgSecciones = nullptr;
  QComboBox *CbTareas = nullptr, *CbOtrasTareas = nullptr, *CbTaller = nullptr;
  QLineEdit *MeDel = nullptr, *MeAl = nullptr;
  // Each criterion's "Eliminar Filtro", enabled while it is set.
  QPushButton *BtnQuitarTarea = nullptr, *BtnQuitarOtraTarea = nullptr, *BtnQuitarTaller = nullptr,
              *BtnQuitarDesde = nullptr, *BtnQuitarHasta = nullptr;
  QPushButton* BtnAceptar = nullptr;

 protected:
  void FormShow() override;
  // The Delete key in a combo or date clears its criterion; a click on the
  // sort group beside its items chooses no order.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The controls as the criteria stand (the date edits apart: typing in
  // them is left alone until a date is cleared or the dialog shows).
  void Mostrar();
  void MostrarFechas();

  calc::CalcContext ctx_;
  TFiltroListaHistoMantto reglas_;
  int vehiculo_;
  long long vehiculos_;
  std::vector<TPieInformeMantto> pies_;
  kit::TVentanaProgreso progreso_;
  bool mostrando_ = false;
};

}  // namespace mantto
