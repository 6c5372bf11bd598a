// TFormFiltroEquipos, "Criterios de filtrado": the machines' filter dialog
// over equipos::TDialogoFiltroEquipos: the kit's criteria rows (company,
// state, type, brand, model, location, registration dates), each with its
// remove button ("Eliminar Filtro"), enabled while the criterion is set.
// "&Aceptar" saves the criteria and closes accepted (Criterios() then holds
// them); "&Cancelar" changes nothing.
//
// As the list report's dialog (TFormFiltroListaEquipos) it adds the list
// type ("Equipo seleccionado", "Todos los Equipos"), keeps a state always
// (no remove button for it), saves nothing, and its "&Aceptar", enabled
// once a type is chosen, hands the criteria to Listar and stays open.
#pragma once

#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/equipment/criterios_filtro_equipos.h"
#include "app/equipment/filtro_equipos.h"
#include "common/form_base.h"

class QComboBox;

namespace kit {
class TFilasCriterios;
}

namespace equipos {

class TFormFiltroEquipos : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual, QString ini,
                     QWidget* owner = nullptr);
  // The list report's dialog: Listar(criteria, type 0 selected / 1 all).
  TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual,
                     std::function<void(const TFiltroEquipos&, int)> listar, QWidget* owner = nullptr);
  QComboBox* RgTipoListado = nullptr;
  // The archived machines' filter (section "HistoEquipos", states 0..2):
  // Aceptar saves it there.
  static std::unique_ptr<TFormFiltroEquipos> Historico(const calc::CalcContext& ctx, QString ini,
                                                       QWidget* owner = nullptr);

  TDialogoFiltroEquipos& Dialogo() { return dialogo_; }
  const TFiltroEquipos& Criterios() const { return dialogo_.Criterios(); }
  void Aceptar();
  // Shows what the dialog's copy holds.
  void Pintar();

 private:
  const calc::CalcContext& ctx_;
  QString ini_;
  TDialogoFiltroEquipos dialogo_;
  TCriteriosFiltroEquipos criterios_;
  kit::TFilasCriterios* filas_ = nullptr;
  std::function<void(const TFiltroEquipos&, int)> listar_;
  bool historico_ = false;
};

}  // namespace equipos
