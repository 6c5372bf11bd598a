/*
 * Connects the header clicks of the order and line grids to the stored sort order, and builds the
 * strip of figures under the lines. A click resolves the column to a field, lets orden_ decide and
 * store the choice, restyles the titles and then calls refrescar_, which is expected to query
 * again using Orden(). Leer should therefore run before the first fill. Column layouts are handled
 * apart, by one helper per grid.
 */
#include "app/purchasing/forms/rejillas_pedidos.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "app/purchasing/pedido_rep.h"

#include "app/kit/forms/columnas_rejilla.h"
#include "platform/grid/header_titles.h"

namespace purchasing {
namespace {

// The field a grid column shows (kept as the title item's tool tip by the
// purchasing grids, else the header text).
QString CampoColumna(const QTableWidget& grid, int columna) {
  const QTableWidgetItem* t = grid.horizontalHeaderItem(columna);
  if (t == nullptr) return {};
  // Read from the title's UserRole data, where NuevaRejilla puts it; a grid without it falls back
  // to the caption.
  const QString campo = t->data(Qt::UserRole).toString();
  return campo.isEmpty() ? t->text() : campo;
}

}  // namespace

// The order grid is the Qt parent, so this object dies with it. The line grid is held by reference
// only and must live as long.
TRejillasPedidos::TRejillasPedidos(const calc::CalcContext& ctx, const QString& seccion, QTableWidget& pedidos,
                                   QTableWidget& lineas, std::function<void()> refrescar)
    : QObject(&pedidos),
      ctx_(ctx),
      orden_(seccion),
      pedidos_(pedidos),
      lineas_(lineas),
      refrescar_(std::move(refrescar)) {
  columnasPedidos_ = new kit::TColumnasAlmacen(ctx_, pedidos_);
  columnasLineas_ = new kit::TColumnasAlmacen(ctx_, lineas_);
  connect(pedidos_.horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    const bool ordena = orden_.ClicPedidos(CampoColumna(pedidos_, c), ctx_.estado->RutaConfigIni());
    // When the click leaves no sorting, -1 matches no column and every title is bold. The refresh
    // runs in both cases.
    platform::grid::BoldTitlesBut(pedidos_, ordena ? c : -1);
    if (refrescar_) refrescar_();
  });
  connect(lineas_.horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    const bool ordena = orden_.ClicLineas(CampoColumna(lineas_, c), ctx_.estado->RutaConfigIni());
    platform::grid::BoldTitlesBut(lineas_, ordena ? c : -1);
    if (refrescar_) refrescar_();
  });
}

void TRejillasPedidos::Leer() { orden_.Leer(ctx_.estado->RutaConfigIni()); }

void TRejillasPedidos::AplicarColumnas() {
  // Later calls do nothing, so showing the screen again does not undo column changes made since
  // the first time.
  if (aplicadas_) return;
  aplicadas_ = true;
  columnasPedidos_->Aplicar();
  columnasLineas_->Aplicar();
}

bool TRejillasPedidos::OcultarVisualizar(QWidget* owner) { return columnasPedidos_->OcultarVisualizar(owner); }

TTiraPedido NuevaTiraPedido(QWidget* padre, QBoxLayout& layout, bool con_resto) {
  TTiraPedido t;
  auto* tira = new QHBoxLayout;
  const auto cifra = [&](const char* titulo, const char* nombre) {
    tira->addWidget(new QLabel(titulo, padre));
    auto* valor = new QLabel(padre);
    valor->setObjectName(nombre);
    tira->addWidget(valor);
    tira->addSpacing(12);
    return valor;
  };
  t.pedida = cifra("Cantidad Pedida:", "LblCantidadPedida");
  t.recibida = cifra("Cantidad Recibida:", "LblCantidadRecibida");
  // Without it t.resto stays null, which MostrarLinea checks before writing.
  if (con_resto) t.resto = cifra("Resto:", "LblResto");
  t.total = cifra("Total pedido:", "LblTotalPedido");
  tira->addStretch(1);
  layout.addLayout(tira);
  return t;
}

// Blanks the line figures when there is no line. The order's total is left alone, as it does not
// depend on the current line, so the caller sets it.
void TTiraPedido::MostrarLinea(const engine::TDataSet* linea) const {
  const auto texto = [&](const char* campo) {
    return linea != nullptr ? warehouse::TextoImporte(warehouse::LeerMonedaCero(linea->FieldByName(campo))) : QString();
  };
  pedida->setText(texto("CANTIDAD"));
  recibida->setText(texto("CANTIDAD_REC"));
  if (resto != nullptr) resto->setText(linea != nullptr ? warehouse::TextoImporte(RestoLinea(*linea)) : QString());
}

}  // namespace purchasing
