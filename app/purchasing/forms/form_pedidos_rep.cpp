/*
 * Runs the orders screen: the order list on the left, the current order's lines and the current
 * line's receptions on the right, and actions that edit each level. Data flows one way, from
 * Llenar to LlenarLineas to LlenarRecepciones, each step going by the current rows of the grids
 * before it; selection signals enter at the second or third step. The edit actions check the
 * user's right first, then, where it applies, a current row and a closed order, before they open
 * an editor and refill from a suitable level. The fill steps also enable or disable actions by
 * name.
 */
#include "app/purchasing/forms/form_pedidos_rep.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/cabecera_informe.h"
#include "app/kit/documento_lineas.h"
#include "app/purchasing/forms/form_ed_linea_pedido.h"
#include "app/purchasing/forms/form_ed_pedidos_rep.h"
#include "app/purchasing/forms/form_ed_rece_repu.h"
#include "app/purchasing/forms/form_filtro_pedidos_rep.h"
#include "app/purchasing/forms/form_histo_pedidos_rep.h"
#include "app/purchasing/forms/informe_pedidos.h"
#include "app/purchasing/forms/rejilla_compras.h"
#include "app/purchasing/lista_pedidos.h"
#include "app/purchasing/pedido_rep.h"
#include "common/vista_previa.h"
#include "platform/flow_layout.h"

namespace purchasing {
namespace {

using T = TColumnaCompras::TTipo;

const std::vector<TColumnaCompras>& ColumnasPedidos() {
  static const std::vector<TColumnaCompras> c = {
      {"ESTADO", "Estado"},           {"NUM_PEDIDO", "Pedido"},        {"FECHA_PEDIDO", "Fecha", T::Fecha},
      {"REFERENCIA", "Referencia"},   {"DENOMINACION", "Denominación"}, {"S_OPERARIO", "Operario"},
      {"S_PROVEEDOR", "Proveedor"}};
  return c;
}

// Family and article must stay the first two entries, because LlenarLineas colours columns 0 and
// 1.
const std::vector<TColumnaCompras>& ColumnasLineas() {
  static const std::vector<TColumnaCompras> c = {
      {"S_FAMILIA", "Familia"},        {"ARTICULO", "Artículo"},        {"REFERENCIA", "Referencia"},
      {"TIPO", "Tipo"},                {"MEDIDA", "Medida"},            {"PROVEEDOR", "Proveedor"},
      {"CANTIDAD", "Cant. Pedida", T::Importe}, {"CANTIDAD_REC", "Cantidad Recibida", T::Importe},
      {"PRECIO", "Precio", T::Importe}, {"IMPORTE", "Importe", T::Importe}, {"DESCUENTO", "Descuento", T::Importe},
      {"BASE_IMPONIBLE", "Base Imponible", T::Importe}, {"IMPUESTOS", "Impuestos", T::Importe},
      {"TOTAL", "Total", T::Importe}};
  return c;
}

const std::vector<TColumnaCompras>& ColumnasRecepciones() {
  static const std::vector<TColumnaCompras> c = {
      {"ALBARAN", "Albarán"},          {"FECHA", "Fecha", T::Fecha},    {"CANTIDAD_REC", "Cant. Rec.", T::Importe},
      {"PRECIO", "Precio", T::Importe}, {"IMPORTE", "Importe", T::Importe}, {"DESCUENTO", "Descuento", T::Importe},
      {"BASE_IMPONIBLE", "Base Imponible", T::Importe}, {"IMPUESTOS", "Impuestos", T::Importe},
      {"TOTAL", "Total", T::Importe},   {"S_RECIBIDO_POR", "Recepcionado Por..."}};
  return c;
}

}  // namespace

TFormPedidosRep::TFormPedidosRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInformePedidos mostrar)
    : common::tFormBase(owner), ctx_(ctx), mostrar_(std::move(mostrar)) {
  setObjectName("TFormPedidosRep");
  setWindowTitle("Pedidos de Repuestos");
  // mostrar_ is never empty after this, so the print methods and VerHistorico can use it untested.
  if (!mostrar_) mostrar_ = [](platform::report::Report& r) { common::MostrarVistaPrevia(r); };
  auto* raiz = new QVBoxLayout(this);
  // The buttons wrap onto further rows when the window is narrow.
  auto* barra = new platform::TFlowLayout;
  raiz->addLayout(barra);
  // Each entry ties an action name to a method. The three fill methods enable actions by these
  // names, so both sides must match.
  BotonesAccion<TFormPedidosRep>(
      *this, *barra,
      {
          {"AccionAnadirPedido", "Añadir pedido", &TFormPedidosRep::AnadirPedido},
          {"AccionEditarPedido", "Editar pedido", &TFormPedidosRep::EditarPedido},
          {"AccionEliminarPedido", "Eliminar pedido", &TFormPedidosRep::EliminarPedido},
          {"AccionAnadeMatPedido", "Añadir material", &TFormPedidosRep::AnadirMaterial},
          {"AccionEditaMatPedido", "Editar material", &TFormPedidosRep::EditarMaterial},
          {"AccionEliminaMatPedido", "Eliminar material", &TFormPedidosRep::EliminarMaterial},
          {"AccionRecepcionRepuestos", "Recepcionar Repuestos", &TFormPedidosRep::AnadirRecepcion,
           "Añadir recepción de repuestos"},
          {"AccionEditaReceRepu", "Editar Recepción", &TFormPedidosRep::EditarRecepcion,
           "Editar recepción de repuestos"},
          {"AccionEliminaReceRepu", "Eliminar Recepción", &TFormPedidosRep::EliminarRecepcion,
           "Eliminar recepción de repuestos"},
          {"AccionConmutar", "Conmutar", &TFormPedidosRep::Conmutar, kPistaConmutar},
          {"AccionFiltro", "Filtro", &TFormPedidosRep::Filtrar},
          {"AccionEliminaFiltro", "Eliminar Filtro", &TFormPedidosRep::EliminarFiltro},
          {"AccionPasarPedidosHisto", "Pasar Pedidos al Histórico", &TFormPedidosRep::PasarAlHistorico},
          {"AccionVerHistorico", "Ver Histórico", &TFormPedidosRep::VerHistorico},
          {"AccionOcultarColumnasPedidos", "Ocultar/Visualizar Columnas", &TFormPedidosRep::OcultarColumnas},
      });
  // The print menu.
  auto* imprimir = new QToolButton(this);
  imprimir->setObjectName("BtnImprimir");
  imprimir->setText("Imprimir");
  imprimir->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(imprimir);
  menu->setObjectName("PmImprimir");
  // Adds the entry to Acciones() as well as to the menu, which lets Llenar disable the
  // single-order prints by name when the list is empty.
  const auto informe = [&](const char* nombre, const char* titulo, std::function<void()> hacer) {
    QAction* accion = Acciones().Add({nombre, titulo});
    connect(accion, &QAction::triggered, this, std::move(hacer));
    menu->addAction(accion);
  };
  informe("AccionListaPedProv", "Para entregar el proveedor", [this] { ListarProveedor(); });
  informe("AccionListaUno", "Pedido seleccionado", [this] { Listar(PedidoActual(), {}); });
  // Code 0 means no single order, so the state alone chooses: empty for all, P for pending, C for
  // closed.
  informe("AccionListaTodos", "Todos los pedidos", [this] { Listar(0, {}); });
  informe("AccionListaPendientes", "Pendientes de recibir", [this] { Listar(0, "P"); });
  informe("AccionListaCerrados", "Pedidos Cerrados", [this] { Listar(0, "C"); });
  imprimir->setMenu(menu);
  barra->addWidget(imprimir);
  barra->addStretch(1);

  auto* division = new QSplitter(this);
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget(division);
  auto* li = new QVBoxLayout(izquierda);
  num_reg_ = new QLabel(izquierda);
  num_reg_->setObjectName("PnlNumReg");
  li->addWidget(num_reg_);
  pedidos_ = NuevaRejilla(izquierda, "GridPedidos", ColumnasPedidos());
  li->addWidget(pedidos_);
  auto* derecha = new QWidget(division);
  auto* ld = new QVBoxLayout(derecha);
  num_reg_repu_ = new QLabel(derecha);
  num_reg_repu_->setObjectName("PnlNumRegRepu");
  ld->addWidget(num_reg_repu_);
  lineas_ = NuevaRejilla(derecha, "GridMatPed", ColumnasLineas());
  ld->addWidget(lineas_, 1);
  tira_ = NuevaTiraPedido(derecha, *ld, true);
  total_ = tira_.total;
  paginas_ = new QTabWidget(derecha);
  paginas_->setObjectName("PcPedidosRep");
  recepciones_ = NuevaRejilla(paginas_, "DBGridReceRep", ColumnasRecepciones());
  paginas_->addTab(recepciones_, "Recepción");
  ld->addWidget(paginas_, 1);

  // Created after both grids, which it is given here, and before any Llenar, which asks it for the
  // sort order.
  rejillas_ = new TRejillasPedidos(ctx_, QStringLiteral("PedidosRep"), *pedidos_, *lineas_, [this] { Llenar(); });
  connect(pedidos_, &QTableWidget::itemSelectionChanged, this, &TFormPedidosRep::LlenarLineas);
  connect(lineas_, &QTableWidget::itemSelectionChanged, this, &TFormPedidosRep::LlenarRecepciones);
  // The handlers take no arguments, so Qt drops the row and column of the signal; the edit methods
  // go by the current row instead.
  connect(pedidos_, &QTableWidget::cellDoubleClicked, this, &TFormPedidosRep::EditarPedido);
  connect(lineas_, &QTableWidget::cellDoubleClicked, this, &TFormPedidosRep::EditarMaterial);
  connect(recepciones_, &QTableWidget::cellDoubleClicked, this, &TFormPedidosRep::EditarRecepcion);
}

// These are the codes of the current rows, not row numbers; the actions below take 0 as no current
// row.
int TFormPedidosRep::PedidoActual() const { return CodigoFila(*pedidos_); }
int TFormPedidosRep::LineaActual() const { return CodigoFila(*lineas_); }
int TFormPedidosRep::RecepcionActual() const { return CodigoFila(*recepciones_); }

void TFormPedidosRep::FormShow() {
  filtro_ = LeerFiltroPedidos(ctx_.estado->RutaConfigIni());
  // The previous page must be saved before the next line overwrites it.
  ctx_.estado->PantallaAnterior = ctx_.estado->PantallaActual;
  ctx_.estado->PantallaActual = 26;
  // The sort order has to be known before Llenar builds its query; the columns are adjusted once
  // the grids are filled.
  rejillas_->Leer();
  Llenar();
  rejillas_->AplicarColumnas();
}

void TFormPedidosRep::OcultarColumnas() {
  if (rejillas_->OcultarVisualizar(this)) Llenar();
}

// Reloads all three levels. An empty condition drops the Where clause, and the code of the current
// order is read before the rows are replaced, so that the fill is told which order was current.
void TFormPedidosRep::Llenar() {
  QString condicion = TextoFiltroPedidos(filtro_);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdPedidos from PedidoRep",
                     condicion.isEmpty() ? std::string() : "Where " + calc::Ansi(condicion),
                     rejillas_->Orden().OrdenPedidos()});
  const int n = LlenarRejillaCompras(*pedidos_, q, ColumnasPedidos(), PedidoActual());
  num_reg_->setText(QString::number(n));
  Acciones().SetEnabled("AccionEliminaFiltro", HayFiltroPedidos(filtro_));
  // These need an order to act on; the actions for lines and receptions are switched in the next
  // two steps of the chain.
  Acciones().SetEnabled({"AccionEditarPedido", "AccionEliminarPedido", "AccionAnadeMatPedido", "AccionListaUno",
                         "AccionListaPedProv"},
                        n > 0);
  LlenarLineas();
}

void TFormPedidosRep::LlenarLineas() {
  // p is empty when no order is current; -1 then goes into both parameters, and the grid is
  // refilled through the same path.
  const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, PedidoActual());
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdRepuestos from Repuestos", "Where Pedido = :n and Cod_Pedido = :c",
                     rejillas_->Orden().OrdenLineas()});
  q.Param("n").SetAsInteger(p ? p->num_pedido : -1);
  q.Param("c").SetAsInteger(p ? p->codigo : -1);
  const int n = LlenarRejillaCompras(*lineas_, q, ColumnasLineas(), LineaActual());
  num_reg_repu_->setText(QString::number(n));
  // A line not fully received shows its family and article in red.
  int fila = 0;
  // Goes through the query again from the first record, so that record and grid row are the same
  // line. A rest of 0 or less means fully received and keeps the normal colour; a rest of 6 turns
  // both cells red.
  for (q.q().First(); !q.q().Eof() && fila < n; q.q().Next(), ++fila) {
    if (RestoLinea(q.q()) <= 0) continue;
    for (int c = 0; c < 2; ++c) lineas_->item(fila, c)->setForeground(Qt::red);
  }
  Acciones().SetEnabled({"AccionEditaMatPedido", "AccionEliminaMatPedido", "AccionRecepcionRepuestos"}, n > 0);
  TCurrency total = 0;
  // The total goes by the line codes rather than by the formatted text of the grid: stored totals
  // of 10 and 5.50 add up to 15.50. A line that is no longer in the table adds nothing.
  for (int i = 0; i < lineas_->rowCount(); ++i) {
    // The stored TOTAL of each line (the grid's last column).
    calc::TConsulta t(ctx_, calc::TBase::Principal, {"Select Total Into Memory BdTot from Repuestos", "Where Codigo = :c"});
    t.Param("c").SetAsInteger(lineas_->item(i, 0)->data(Qt::UserRole).toInt());
    t.Abrir();
    if (!t.q().IsEmpty()) total += warehouse::LeerMonedaCero(t.Campo("Total"));
  }
  total_->setText(warehouse::TextoImporte(total));
  LlenarRecepciones();
}

// Receptions are tied to the order number and the article, not to the line's code, so the line is
// read first to learn its article. Without a current line the article becomes -1 and the strip
// gets a null pointer.
void TFormPedidosRep::LlenarRecepciones() {
  const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, PedidoActual());
  calc::TConsulta linea(ctx_, calc::TBase::Principal,
                        {"Select Cod_Articulo, Cantidad, Cantidad_Rec Into Memory BdL from Repuestos",
                         "Where Codigo = :c"});
  linea.Param("c").SetAsInteger(LineaActual());
  linea.Abrir();
  const int articulo = linea.q().IsEmpty() ? -1 : calc::Entero(linea.Campo("Cod_Articulo"));
  tira_.MostrarLinea(linea.q().IsEmpty() ? nullptr : &linea.q());
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdRecep from RecepRep", "Where Num_Pedido = :n and Cod_Articulo = :a",
                     "Order By Fecha"});
  q.Param("n").SetAsInteger(p ? p->num_pedido : -1);
  q.Param("a").SetAsInteger(articulo);
  const int n = LlenarRejillaCompras(*recepciones_, q, ColumnasRecepciones(), RecepcionActual());
  Acciones().SetEnabled({"AccionEditaReceRepu", "AccionEliminaReceRepu"}, n > 0);
}

// Read from the database at each call, so it does not depend on when the grid was last filled;
// empty when no order is current.
QString TFormPedidosRep::EstadoActual() const {
  const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, PedidoActual());
  return p ? p->estado : QString();
}

// Not a silent test: it shows the message itself, in the style the caller picks, and the caller
// then just returns. With no current order the state is empty and the answer is false.
bool TFormPedidosRep::PedidoCerrado(common::TipoMensaje tipo) const {
  if (EstadoActual() != "C") return false;
  common::MostrarMensaje("Atención", "El pedido está CERRADO", tipo);
  return true;
}

void TFormPedidosRep::AnadirPedido() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  // The 0 stands for the code, which a new order does not have yet.
  MostrarEditorPedidoRep(ctx_, TModoEdicion::Anadir, 0, this);
  // The editor's outcome is not examined, so the refill runs after a cancelled edit too.
  Llenar();
}

void TFormPedidosRep::EditarPedido() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  if (PedidoActual() == 0) {
    common::MostrarMensaje("Error al editar Pedido de Repuestos.",
                           "La base de datos de Pedidos de Repuestos está vacía.", common::TipoMensaje::Error);
    return;
  }
  if (EstadoActual() == "C") {
    common::MostrarMensaje("Atención", "No se puede modificar un pedido cerrado", common::TipoMensaje::Error);
    return;
  }
  MostrarEditorPedidoRep(ctx_, TModoEdicion::Editar, PedidoActual(), this);
  Llenar();
}

void TFormPedidosRep::EliminarPedido() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (PedidoActual() == 0) {
    common::MostrarMensaje("Error al eliminar Pedido de Repuestos.",
                           "La base de datos de Pedidos de Repuestos está vacía.", common::TipoMensaje::Error);
    return;
  }
  MostrarEditorPedidoRep(ctx_, TModoEdicion::Eliminar, PedidoActual(), this);
  Llenar();
}

void TFormPedidosRep::AnadirMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  // With no order this ends silently; that test comes first, so PedidoCerrado is asked about an
  // existing row.
  if (PedidoActual() == 0 || PedidoCerrado(common::TipoMensaje::Error)) return;
  MostrarEditorLineaPedido(ctx_, TModoEdicion::Anadir, PedidoActual(), 0, this);
  LlenarLineas();
}

void TFormPedidosRep::EditarMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  // The row test precedes the closed test, so an empty grid gives the message about missing
  // material and not one about the order.
  if (LineaActual() == 0) {
    common::MostrarMensaje("Error al editar Repuesto.", "La base de datos de Repuestos está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  if (PedidoCerrado(common::TipoMensaje::Error)) return;
  MostrarEditorLineaPedido(ctx_, TModoEdicion::Editar, PedidoActual(), LineaActual(), this);
  LlenarLineas();
}

void TFormPedidosRep::EliminarMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (LineaActual() == 0) {
    common::MostrarMensaje("Error al eliminar Repuesto.", "La base de datos de Repuestos está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  if (PedidoCerrado(common::TipoMensaje::Error)) return;
  MostrarEditorLineaPedido(ctx_, TModoEdicion::Eliminar, PedidoActual(), LineaActual(), this);
  LlenarLineas();
}

void TFormPedidosRep::AnadirRecepcion() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  if (LineaActual() == 0 || PedidoCerrado(common::TipoMensaje::Atencion)) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Cantidad, Cantidad_Rec Into Memory BdL from Repuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(LineaActual());
  q.Abrir();
  // A line with nothing left to receive is refused before the editor opens: a rest of 0 stops
  // here, a rest of 1 goes on. The quantities come fresh from the table, not from the grid.
  if (!q.q().IsEmpty() && RestoLinea(q.q()) <= 0) {
    common::MostrarMensaje("Atención", "La recepción del material está completa", common::TipoMensaje::Atencion);
    return;
  }
  // Adding passes the codes of the lines in the grid, whereas editing and deleting pass an empty
  // list and name one existing reception.
  MostrarEditorRecepcion(ctx_, TModoEdicion::Anadir, LineaActual(), 0, CodigosRejilla(*lineas_), this);
  // Llenar rather than LlenarLineas, so that the state shown in the orders grid is read again
  // along with the received quantities.
  Llenar();
}

void TFormPedidosRep::EditarRecepcion() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  if (RecepcionActual() == 0) {
    common::MostrarMensaje("Error al editar recepción de Material.",
                           "La base de datos de recepción de Material está vacía.", common::TipoMensaje::Error);
    return;
  }
  if (PedidoCerrado(common::TipoMensaje::Atencion)) return;
  MostrarEditorRecepcion(ctx_, TModoEdicion::Editar, LineaActual(), RecepcionActual(), {}, this);
  Llenar();
}

void TFormPedidosRep::EliminarRecepcion() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (RecepcionActual() == 0) {
    common::MostrarMensaje("Error al eliminar recepción de Material.",
                           "La base de datos de recepción de Material está vacía.", common::TipoMensaje::Error);
    return;
  }
  if (PedidoCerrado(common::TipoMensaje::Atencion)) return;
  MostrarEditorRecepcion(ctx_, TModoEdicion::Eliminar, LineaActual(), RecepcionActual(), {}, this);
  Llenar();
}

void TFormPedidosRep::Conmutar() {
  // One page of receptions here; the amounts are columns of the lines' grid.
  paginas_->setVisible(!paginas_->isVisible());
}

void TFormPedidosRep::Filtrar() {
  // filtro_ is changed and saved on Aceptar alone; after Cancelar the refill runs with the old
  // criteria.
  if (EditarFiltroPedidos(ctx_, filtro_, this)) GuardarFiltroPedidos(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormPedidosRep::EliminarFiltro() {
  filtro_ = {};
  // -1 is the blank entry of the state combo, so it is set here without relying on the default of
  // the reset.
  filtro_.estado = -1;
  GuardarFiltroPedidos(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormPedidosRep::Listar(int codigo, const QString& estado) {
  TSeleccionPedidos s;
  s.codigo = codigo;
  s.estado = estado;
  // Prepares the list that LeerListaPedidos reads back below, so the order of both calls matters;
  // 0 orders ends with a message and no report.
  if (PrepararListaPedidos(ctx_, TablasPedidos(), s) == 0) {
    common::MostrarMensaje("Atención", "No hay Datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  TInformePedidos informe(LeerListaPedidos(ctx_), false, [ctx = ctx_] { return kit::CabeceraInforme(ctx); });
  mostrar_(informe.Informe());
}

void TFormPedidosRep::ListarProveedor() {
  if (!PrepararListaPedidoProveedor(ctx_, PedidoActual())) return;
  // The true here, against false in Listar, asks for the supplier's form of the same report.
  TInformePedidos informe(LeerListaPedidos(ctx_), true, [ctx = ctx_] { return kit::CabeceraInforme(ctx); });
  mostrar_(informe.Informe());
}

// The number of orders moved is not used; the refill runs even if the dialog was cancelled.
void TFormPedidosRep::PasarAlHistorico() {
  MostrarPasaHistoPedidos(ctx_, this);
  Llenar();
}

// The history window gets a copy of mostrar_ and calls it without a test, relying on the
// constructor here having set it.
void TFormPedidosRep::VerHistorico() { MostrarHistoPedidos(ctx_, mostrar_, this); }

}  // namespace purchasing
