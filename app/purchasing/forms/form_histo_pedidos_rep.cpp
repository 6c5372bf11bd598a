/*
 * Shows the order history in three linked grids and runs the move of orders into it. Llenar loads
 * the orders by the filter and the chosen sort order, LlenarLineas follows the current order to
 * its lines, total and receptions, and MostrarLinea follows the current line to the strip.
 * Selection signals enter the same chain further down, while filter changes, deletions and
 * accepted column changes start it again from Llenar. filtro_ is also kept in the configuration
 * file, so it outlasts the window. The two functions at the end open the move dialog and the
 * history window for one use.
 */
#include "app/purchasing/forms/form_histo_pedidos_rep.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/calc/tipos_importe.h"
#include "app/kit/cabecera_informe.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/purchasing/forms/form_filtro_pedidos_rep.h"
#include "app/purchasing/forms/informe_pedidos.h"
#include "app/purchasing/forms/rejilla_compras.h"
#include "app/purchasing/historico_pedidos.h"
#include "app/purchasing/lista_pedidos.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using T = TColumnaCompras::TTipo;

// The first text of each entry is the field read from the query, the second the heading. The
// static list is built once and shared by later calls.
const std::vector<TColumnaCompras>& ColumnasHistoPedidos() {
  static const std::vector<TColumnaCompras> c = {
      {"ESTADO", "Estado"},           {"NUM_PEDIDO", "Pedido"},        {"FECHA_PEDIDO", "Fecha", T::Fecha},
      {"REFERENCIA", "Referencia"},   {"DENOMINACION", "Denominación"}, {"S_OPERARIO", "Operario"},
      {"S_PROVEEDOR", "Proveedor"}};
  return c;
}

// The history grids show the rates of the stored codes.
const std::vector<TColumnaCompras>& ColumnasHistoLineas() {
  // LlenarLineas puts its two rate columns after these, at the position given by this list's size.
  static const std::vector<TColumnaCompras> c = {
      {"S_FAMILIA", "Familia"},        {"ARTICULO", "Artículo"},         {"REFERENCIA", "Referencia"},
      {"CANTIDAD", "Cant. Pedida", T::Importe}, {"CANTIDAD_REC", "Cantidad Recibida", T::Importe},
      {"PRECIO", "Precio", T::Importe}, {"IMPORTE", "Importe", T::Importe}, {"DESCUENTO", "Descuento", T::Importe},
      {"BASE_IMPONIBLE", "Base Imponible", T::Importe}, {"IMPUESTOS", "Impuestos", T::Importe},
      {"TOTAL", "Total", T::Importe}};
  return c;
}

const std::vector<TColumnaCompras>& ColumnasHistoRecepciones() {
  static const std::vector<TColumnaCompras> c = {
      {"ALBARAN", "Albarán"}, {"FECHA", "Fecha", T::Fecha}, {"CANTIDAD_REC", "Cant. Rec.", T::Importe},
      {"PRECIO", "Precio", T::Importe}, {"TOTAL", "Total", T::Importe}, {"S_RECIBIDO_POR", "Recepcionado Por..."}};
  return c;
}

}  // namespace

TFormHistoPedidosRep::TFormHistoPedidosRep(const calc::CalcContext& ctx, TMostrarInformePedidos mostrar,
                                           QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), mostrar_(std::move(mostrar)) {
  setObjectName("TFormHistoPedidosRep");
  setMinimumSize(800, 600);
  auto* raiz = new QVBoxLayout(this);
  // The names given here are the keys Llenar uses with Acciones().SetEnabled, so a rename must be
  // made in both places.
  num_reg_ = BarraCompras<TFormHistoPedidosRep>(
      *this, *raiz,
      {{"AccionEliminarPedido", "Eliminar pedido", &TFormHistoPedidosRep::EliminarPedido},
       {"AccionImprimir", "Imprimir", &TFormHistoPedidosRep::Imprimir},
       {"AccionFiltro", "Filtro", &TFormHistoPedidosRep::Filtrar},
       {"AccionEliminaFiltro", "Eliminar Filtro", &TFormHistoPedidosRep::EliminarFiltro},
       {"AccionConmutar", "Conmutar", &TFormHistoPedidosRep::Conmutar, kPistaConmutar},
       {"AccionOcultarColumnasPedidos", "Ocultar/Visualizar Columnas",
        &TFormHistoPedidosRep::OcultarColumnas}});
  pedidos_ = NuevaRejilla(this, "GridPedidos", ColumnasHistoPedidos());
  pedidos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  raiz->addWidget(pedidos_, 1);
  lineas_ = NuevaRejilla(this, "GridMatPed", ColumnasHistoLineas());
  raiz->addWidget(lineas_, 1);
  tira_ = NuevaTiraPedido(this, *raiz, false);
  total_ = tira_.total;
  recepciones_ = NuevaRejilla(this, "DBGridReceRep", ColumnasHistoRecepciones());
  raiz->addWidget(recepciones_, 1);
  // Must exist before the first Llenar, which takes its sort order from here; the callback lets
  // this helper ask for a refill.
  rejillas_ = new TRejillasPedidos(ctx_, QStringLiteral("HistoPedidosRep"), *pedidos_, *lineas_, [this] { Llenar(); });
  connect(pedidos_, &QTableWidget::itemSelectionChanged, this, &TFormHistoPedidosRep::LlenarLineas);
  connect(lineas_, &QTableWidget::itemSelectionChanged, this, &TFormHistoPedidosRep::MostrarLinea);
}

// The quantities are read again from the database by the line's code. With no current line the
// query comes back empty and the strip gets a null pointer.
void TFormHistoPedidosRep::MostrarLinea() {
  calc::TConsulta l(ctx_, calc::TBase::Principal,
                    {"Select Cantidad, Cantidad_Rec Into Memory BdHLA from HistoRepuestos", "Where Codigo = :c"});
  l.Param("c").SetAsInteger(CodigoFila(*lineas_));
  l.Abrir();
  tira_.MostrarLinea(l.q().IsEmpty() ? nullptr : &l.q());
}

// The received material shows or hides under the ordered one.
void TFormHistoPedidosRep::Conmutar() { recepciones_->setVisible(!recepciones_->isVisible()); }

void TFormHistoPedidosRep::FormShow() {
  ctx_.estado->PantallaActual = 97;
  // The filter and the grid settings are read before Llenar because its query uses both. The
  // columns are adjusted afterwards, when the fill has also added the two rate columns.
  filtro_ = LeerFiltroHistoPedidos(ctx_.estado->RutaConfigIni());
  rejillas_->Leer();
  Llenar();
  rejillas_->AplicarColumnas();
}

void TFormHistoPedidosRep::Llenar() {
  const QString condicion = TextoFiltroPedidos(filtro_);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdHistoPed from HistoPedidosRep",
                     condicion.isEmpty() ? std::string() : "Where " + calc::Ansi(condicion),
                     rejillas_->Orden().OrdenPedidos()});
  const int n = LlenarRejillaCompras(*pedidos_, q, ColumnasHistoPedidos(), CodigoFila(*pedidos_));
  num_reg_->setText(QString::number(n));
  Acciones().SetEnabled("AccionEliminaFiltro", HayFiltroPedidos(filtro_));
  Acciones().SetEnabled("AccionEliminarPedido", n > 0);
  // Called directly, because a refill need not send a selection signal, for example when the list
  // is empty before and after.
  LlenarLineas();
}

void TFormHistoPedidosRep::Filtrar() {
  auto dialogo = common::CrearFormulario<TFormFiltroPedidosRep>(ctx_, filtro_, TTipoFiltroPedidos::Historico, this);
  // Both outcomes are recorded in the shared DialogoAceptado; on Cancelar the filter, its saved
  // copy and the grids stay untouched.
  if (dialogo->ShowModal() != QDialog::Accepted) {
    ctx_.estado->DialogoAceptado = false;
    return;
  }
  filtro_ = dialogo->Filtro();
  // This variant has no state combo, so Filtro would carry along whatever state the old criteria
  // held; -1 is the blank state.
  filtro_.estado = -1;
  GuardarFiltroHistoPedidos(ctx_.estado->RutaConfigIni(), filtro_);
  ctx_.estado->DialogoAceptado = true;
  Llenar();
}

void TFormHistoPedidosRep::EliminarFiltro() {
  filtro_ = {};
  // Set after the reset, so that the state is the blank -1 whatever the type's own default is.
  filtro_.estado = -1;
  GuardarFiltroHistoPedidos(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormHistoPedidosRep::OcultarColumnas() {
  if (rejillas_->OcultarVisualizar(this)) Llenar();
}

void TFormHistoPedidosRep::LlenarLineas() {
  const int codigo = CodigoFila(*pedidos_);
  // The grid holds the history row's own code, but lines and receptions are tied by number plus
  // Cod_Pedido, so that pair is fetched first.
  calc::TConsulta p(ctx_, calc::TBase::Principal,
                    {"Select Num_Pedido, Cod_Pedido Into Memory BdHP from HistoPedidosRep", "Where Codigo = :c"});
  p.Param("c").SetAsInteger(codigo);
  p.Abrir();
  // Without a current order both keys become -1 and the queries below still run, so the old rows
  // are cleared by the normal path.
  const int num = p.q().IsEmpty() ? -1 : calc::Entero(p.Campo("Num_Pedido"));
  const int clave = p.q().IsEmpty() ? -1 : calc::Entero(p.Campo("Cod_Pedido"));
  calc::TConsulta l(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdHL from HistoRepuestos", "Where Pedido = :n and Cod_Pedido = :c",
                     rejillas_->Orden().OrdenLineas()});
  l.Param("n").SetAsInteger(num);
  l.Param("c").SetAsInteger(clave);
  const int filas = LlenarRejillaCompras(*lineas_, l, ColumnasHistoLineas(), CodigoFila(*lineas_));
  // The rates of the codes the lines stored, in the last two columns.
  const int base = static_cast<int>(ColumnasHistoLineas().size());
  // The column list has 11 entries, so base is 11, the rates go in columns 11 and 12 and the grid
  // is widened to 13.
  lineas_->setColumnCount(base + 2);
  lineas_->setHorizontalHeaderItem(base, new QTableWidgetItem("% Descuento"));
  lineas_->setHorizontalHeaderItem(base + 1, new QTableWidgetItem("% Aplicado"));
  engine::TEngineQuery& hl = l.q();
  int fila = 0;
  // Walks the query again from its first record, so record and grid row stay in step; the row
  // limit keeps it within the filled rows.
  for (hl.First(); !hl.Eof() && fila < filas; hl.Next(), ++fila) {
    const int descuento = calc::Entero(hl.FieldByName("TIPO_DESCUENTO"));
    const int impuesto = calc::Entero(hl.FieldByName("TIPO_IMPUESTO"));
    lineas_->setItem(fila, base, new QTableWidgetItem(warehouse::TextoImporte(calc::PorcentajeDescuento(ctx_, descuento))));
    lineas_->setItem(fila, base + 1,
                     new QTableWidgetItem(warehouse::TextoImporte(calc::PorcentajeImpuesto(ctx_, impuesto))));
  }
  // Same condition as the lines' query, so the total covers the lines listed.
  calc::TConsulta t(ctx_, calc::TBase::Principal,
                    {"Select SUM(Total) as Total Into Memory BdHT from HistoRepuestos", "Where Pedido = :n and Cod_Pedido = :c"});
  t.Param("n").SetAsInteger(num);
  t.Param("c").SetAsInteger(clave);
  t.Abrir();
  total_->setText(warehouse::TextoImporte(warehouse::LeerMonedaCero(t.Campo("Total"))));
  calc::TConsulta r(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdHR from HistoRecepRep", "Where Num_Pedido = :n and Cod_Pedido = :c"});
  r.Param("n").SetAsInteger(num);
  r.Param("c").SetAsInteger(clave);
  LlenarRejillaCompras(*recepciones_, r, ColumnasHistoRecepciones(), 0);
  MostrarLinea();
}

void TFormHistoPedidosRep::EliminarPedido() {
  // The selected orders in selection order.
  std::vector<int> codigos;
  // The codes are collected before anything is deleted or refilled; the item in column 0 carries
  // its row's code in UserRole.
  for (const QModelIndex& fila : pedidos_->selectionModel()->selectedRows()) {
    if (const QTableWidgetItem* item = pedidos_->item(fila.row(), 0)) codigos.push_back(item->data(Qt::UserRole).toInt());
  }
  common::EjecutarProtegido([&] {
    EliminarPedidosSeleccionados(ctx_, codigos);
    return true;
  });
  Llenar();
}

void TFormHistoPedidosRep::Imprimir() {
  // The report dialog starts with no criteria each time and stays open.
  TFiltroPedidosRep vacio;
  vacio.estado = -1;
  auto dialogo = common::CrearFormulario<TFormFiltroPedidosRep>(ctx_, vacio, TTipoFiltroPedidos::InformeHistorico, this);
  // The callback keeps a plain pointer because the dialog itself holds the callback; it stays
  // valid since dialogo lives until after ShowModal returns.
  dialogo->AlAceptar = [this, d = dialogo.get()] {
    const TFiltroPedidosRep f = d->Filtro();
    TSeleccionPedidos s;
    s.criterios = {f.del_pedido, f.al_pedido, f.desde, f.hasta};
    s.proveedor = f.proveedor;
    // This sets up the list that LeerListaPedidos then reads, so the two calls must keep their
    // order. With 0 orders the return leaves the dialog open for other criteria.
    if (PrepararListaPedidos(ctx_, TablasHistoricoPedidos(), s) == 0) {
      common::MostrarMensaje("Atención", "No hay Datos para listar", common::TipoMensaje::Atencion);
      return;
    }
    TInformePedidos informe(LeerListaPedidos(ctx_), false, [ctx = ctx_] { return kit::CabeceraInforme(ctx); });
    mostrar_(informe.Informe());
  };
  dialogo->ShowModal();
}

// Right, criteria and question come in that order, and a refusal at any of them returns 0 with
// nothing moved. Either the right to create or the right to modify is enough.
int MostrarPasaHistoPedidos(const calc::CalcContext& ctx, QWidget* owner) {
  const bool derecho = ctx.estado->Derechos.fCrear || ctx.estado->Derechos.fModificar;
  if (!kit::ConDerecho(ctx, derecho)) return 0;
  TFiltroPedidosRep vacio;
  vacio.estado = -1;
  auto dialogo = common::CrearFormulario<TFormFiltroPedidosRep>(ctx, vacio, false, owner);
  if (dialogo->ShowModal() != QDialog::Accepted) return 0;
  if (!common::MostrarPregunta("Atención", common::MensajePasaHistoPedidos(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Atencion)) {
    return 0;
  }
  const TFiltroPedidosRep f = dialogo->Filtro();
  // Stays 0 unless PasarPedidosAHistorico returns its count.
  int movidos = 0;
  common::EjecutarProtegido([&] {
    movidos = PasarPedidosAHistorico(ctx, {f.del_pedido, f.al_pedido, f.desde, f.hasta});
    return true;
  });
  return movidos;
}

void MostrarHistoPedidos(const calc::CalcContext& ctx, TMostrarInformePedidos mostrar, QWidget* owner) {
  auto ventana = common::CrearFormulario<TFormHistoPedidosRep>(ctx, std::move(mostrar), owner);
  ventana->ShowModal();
}

}  // namespace purchasing
