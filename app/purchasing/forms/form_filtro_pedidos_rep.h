// The criteria dialogs of the orders: TFormFiltroPedidosRep ("Criterios de
// filtrado" of the orders screen: order numbers, state, supplier, dates)
// and the move to history's numbers and dates. Each works on a copy:
// Aceptar hands the criteria back, Cancelar leaves them as they were.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/purchasing/filtro_pedidos.h"
#include "app/purchasing/historico_pedidos.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

// The dialogs on these criteria: the orders screen's (state and supplier),
// the move to history's (numbers and dates), the history screen's filter
// TFormFiltroHistoPedRep and its report dialog TFormListaHistoPedRep
// (supplier, no state).
enum class TTipoFiltroPedidos { Pedidos, PasaHistorico, Historico, InformeHistorico };

class TFormFiltroPedidosRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroPedidosRep(const calc::CalcContext& ctx, const TFiltroPedidosRep& filtro, TTipoFiltroPedidos tipo,
                        QWidget* owner = nullptr);
  // `con_estado`: the orders screen's dialog (state and supplier); without
  // it, numbers and dates only (the move to history).
  TFormFiltroPedidosRep(const calc::CalcContext& ctx, const TFiltroPedidosRep& filtro, bool con_estado,
                        QWidget* owner = nullptr);
  // The criteria as the controls show them (a number that is not a whole
  // number counts as none).
  TFiltroPedidosRep Filtro() const;
  // When set, Aceptar runs it and the dialog stays open (the report
  // dialog); otherwise Aceptar closes it.
  std::function<void()> AlAceptar;

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  TFiltroPedidosRep filtro_;
  bool con_estado_, con_proveedor_;
  QLineEdit *del_ = nullptr, *al_ = nullptr, *desde_ = nullptr, *hasta_ = nullptr;
  QComboBox *estado_ = nullptr, *proveedor_ = nullptr;
};

// The screen's dialog: true (and `filtro` changed) on Aceptar.
bool EditarFiltroPedidos(const calc::CalcContext& ctx, TFiltroPedidosRep& filtro, QWidget* owner);

}  // namespace purchasing
