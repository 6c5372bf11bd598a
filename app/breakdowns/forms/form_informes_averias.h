// The breakdowns page's prints: the list-report dialog
// TFormFiltroListaAverias ("Criterios de filtrado": vehicles, equipment,
// state, workshop, group, dates and order; Aceptar stages and previews, the
// dialog stays open until Cancelar), the selected breakdown's report and
// the two work orders.
#pragma once

#include <functional>

#include "app/breakdowns/informe_averias.h"
#include "app/breakdowns/lista_averias.h"
#include "app/breakdowns/pagina_averias.h"
#include "app/breakdowns/forms/form_filtro_estado_averias.h"
#include "app/kit/forms/form_criterios_historico.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace averias {

// What previews a prepared report (tests replace it); by default the
// preview window.
using TPrevisualizarAverias = std::function<void(const platform::report::PreparedReport&, const QString& titulo)>;
TPrevisualizarAverias& PrevisualizarAverias();

class TFormFiltroListaAverias : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormFiltroListaAverias(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr);
  TFiltroListaAverias& Reglas() { return static_cast<TFiltroListaAverias&>(*reglas_); }
  QButtonGroup* RgConSinEqui = nullptr;
  QButtonGroup* RgOrden = nullptr;
  QComboBox* CbEstadoAver = nullptr;
  QPushButton* BtnEliminaFiltroE = nullptr;
  void Aceptar();

 protected:
  void FormShow() override;

 private:
  int vehiculo_;
};

// "Avería Seleccionada": the breakdown's list report ("No existe avería
// para confeccionar listado" without one).
void ImprimirAveriaSeleccionada(const calc::CalcContext& ctx, int averia);
// "Parte de Taller 1" / "Parte de Taller 2" ("No existe avería para
// confeccionar parte" without one).
void ImprimirParteAveria(const calc::CalcContext& ctx, int averia, int modelo);

}  // namespace averias

namespace averias {

// TFormFiltroAveriasVehi, "Criterios de filtrado": the page's filter
// (state, workshop, group, entry dates), shown with the page's criteria;
// Aceptar applies and saves them, Cancelar leaves them as they were.
class TFormFiltroAveriasVehi : public TFormFiltroEstadoAverias {
  Q_OBJECT
 public:
  TFormFiltroAveriasVehi(const calc::CalcContext& ctx, TPaginaAverias& pagina, QWidget* owner = nullptr);
  QComboBox* CbEstadoAver = nullptr;
  QPushButton* BtnEliminaFiltroE = nullptr;

 protected:
  TFiltroAverias Actual() const override { return pagina_.Filtro(); }
  void Aplicar(const TFiltroAverias& filtro) override { pagina_.AplicarFiltro(filtro); }

 private:
  TPaginaAverias& pagina_;
};

}  // namespace averias
