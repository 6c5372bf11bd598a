/*
 * Lists the own tanks with their stock and opens the windows that correct a stock or record a
 * delivery. The configuration's F_Cantidad decides whether the grid shows quantity, price and
 * amount or the amount alone, and `Llenar` fills the columns the constructor prepared for that
 * mode. `Editar` and `Entrada` check the user's rights, run their window modally and then call
 * `Llenar` again, which keeps the current tank selected.
 */
#include "app/fuel/forms/form_stock_combus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/fuel/entrada_combus.h"
#include "app/fuel/forms/form_ed_entra_combus.h"
#include "app/fuel/forms/form_ed_stock_combus.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/fuel/forms/informe_stock_combus.h"
#include "app/fuel/stock_combus.h"
#include "app/kit/cabecera_informe.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"

namespace fuel {

TFormStockCombus::TFormStockCombus(const calc::CalcContext& ctx, const QString& titulo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName("TFormStockCombus");
  setWindowTitle(titulo);
  resize(560, 400);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = CrearBarraTanque(*this, *raiz,
                              {{"Editar", [this] { Editar(); }},
                               {"Entrada", [this] { Entrada(); }},
                               {"Imprimir", [this] { Imprimir(); }},
                               {"Cerrar", [this] { reject(); }}});
  grid_ = new QTableWidget(this);
  // The object name depends on the stock mode as well as the columns, so code that finds the grid
  // by name must allow for both.
  grid_->setObjectName(ctx_.Config().F_Cantidad ? "GridStockCantidad" : "GridStockMoneda");
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  app::lists::PrepararRejillaLineas(*grid_, ctx_.Config().F_Cantidad
                                                ? QStringList{"Depósito", "Cantidad", "Precio", "Importe"}
                                                : QStringList{"Depósito", "Importe"});
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  raiz->addWidget(grid_, 1);
  total_ = new QLabel(this);
  total_->setObjectName("LblTotal");
  total_->setAlignment(Qt::AlignRight);
  raiz->addWidget(total_);
}

void TFormStockCombus::FormShow() { Llenar(); }

void TFormStockCombus::Llenar() {
  // The current tank's code has to be read before the grid is emptied, since it is stored in the
  // rows.
  const int actual = app::lists::CodigoLineaActual(*grid_);
  app::lists::VaciarRejillaLineas(*grid_);
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  const std::vector<TFilaStock> filas = FilasStock(ctx_);
  for (const TFilaStock& f : filas) {
    // The cells must match the headers set in the constructor. Column 1, the one coloured for a
    // low tank, is therefore the quantity in one mode and the amount in the other.
    if (por_cantidad) {
      app::lists::AnadirFilaLinea(
          *grid_, f.codigo,
          {f.deposito, common::FormatearNumero(f.cantidad, 3), common::FormatearNumero(f.precio, 6),
           common::FormatearNumero(f.importe, 3)});
    } else {
      app::lists::AnadirFilaLinea(*grid_, f.codigo, {f.deposito, common::FormatearNumero(f.importe, 3)});
    }
    // The second column of a low tank in red.
    if (f.bajo) grid_->item(grid_->rowCount() - 1, 1)->setForeground(Qt::red);
  }
  // Looks for the remembered tank by code rather than by row number, as rows may have moved. If
  // tank 7 was current and is no longer listed, nothing matches and no row is selected here.
  for (int i = 0; i < grid_->rowCount(); ++i) {
    if (grid_->item(i, 0)->data(Qt::UserRole).toInt() == actual) grid_->setCurrentCell(i, 0);
  }
  total_->setText(TextoTotalStock(ctx_));
  num_reg_->setText(QString::number(filas.size()));
}

void TFormStockCombus::Editar() {
  if (!ctx_.estado->Derechos.fModificar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return;
  }
  const int deposito = app::lists::CodigoLineaActual(*grid_);
  if (deposito <= 0) return;
  common::EjecutarProtegido([&] {
    // The edit controller is declared before the window that uses it, so it is destroyed after it.
    TEdicionStockCombus edicion(ctx_, deposito);
    TFormEdStockCombus ventana(edicion, this);
    ventana.ShowModal();
    return true;
  });
  // The window's result is not looked at: the grid is reloaded after a cancel too.
  Llenar();
}

void TFormStockCombus::Entrada() {
  const app::shell::TDerechos& d = ctx_.estado->Derechos;
  // A delivery needs both rights, to create and to modify; lacking either one stops it here.
  if (!d.fCrear || !d.fModificar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return;
  }
  common::EjecutarProtegido([&] {
    TEdicionEntradaCombus edicion(ctx_, TModoEdicion::Anadir);
    TFormEdEntraCombus ventana(edicion, this);
    ventana.ShowModal();
    return true;
  });
  Llenar();
}

void TFormStockCombus::Imprimir() {
  // The check is on the rows already in the grid, not on a new query.
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
    return;
  }
  // The header function captures its own copy of the context, so it does not depend on this form's
  // member.
  const calc::CalcContext ctx = ctx_;
  TInformeStockCombus informe(ctx_, [ctx] { return kit::CabeceraInforme(ctx, {}, true); });
  if (MostrarInforme) {
    MostrarInforme(informe.Informe());
  } else {
    common::MostrarVistaPrevia(informe.Informe());
  }
}

}  // namespace fuel
