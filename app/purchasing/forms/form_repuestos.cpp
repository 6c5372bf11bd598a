/*
 * Draws the material-orders page, two grids in which the order selected on the left decides the
 * lines shown on the right, and the window that records receptions for an order. The two sides are
 * tied by row codes: the queries and the editors take the code of the current row, and 0 stands
 * for no row or a new record. Commands check the user's right first, open a modal editor and then
 * refill the grids from the database, so the grids hold no edits of their own. The state filter
 * and the sort order live in the configuration file, where both the screen and the printed list
 * read the sort order.
 */
#include "app/purchasing/forms/form_repuestos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/cabecera_informe.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/abrir_ficha.h"
#include "app/kit/forms/ventana_ficha.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/purchasing/forms/informe_lista_ped.h"
#include "app/purchasing/forms/rejilla_compras.h"
#include "app/purchasing/lista_pedidos_material.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"
#include "platform/ini_file.h"

namespace purchasing {
namespace {

using T = TColumnaCompras::TTipo;

// The header click handler of TFormRepuestos knows these columns by position: 1 is the number, 3
// the vehicle and 4 the company. Moving or inserting a column here means changing those indexes
// too. The list is built on first use and then shared by reference.
const std::vector<TColumnaCompras>& ColumnasPedidosMaterial() {
  static const std::vector<TColumnaCompras> c = {
      {"ESTADO", "Estado"}, {"CODIGO", "Número"}, {"FECHA", "Fecha", T::Fecha}, {"S_MATRICULA", "Matrícula"},
      {"S_EMPRESA", "Empresa"}};
  return c;
}

// RECIBIDO is shown as a date, while the received amount has its own column, CANTIDAD_R. The same
// list builds the grid and fills it, which keeps titles and values in step.
const std::vector<TColumnaCompras>& ColumnasMateriales() {
  static const std::vector<TColumnaCompras> c = {
      {"REFERENCIA", "Referencia"}, {"MATERIAL", "Material"}, {"CANTIDAD", "Cantidad P.", T::Importe},
      {"RECIBIDO", "Recibido", T::Fecha}, {"CANTIDAD_R", "Cantidad R.", T::Importe}};
  return c;
}

// Reference and material appear on each reception because the window lists those of the whole
// order, not just those of one line.
const std::vector<TColumnaCompras>& ColumnasRecepcion() {
  static const std::vector<TColumnaCompras> c = {
      {"FECHA", "Fecha", T::Fecha}, {"REFERENCIA", "Referencia"}, {"MATERIAL", "Material"},
      {"CANTIDAD", "Cantidad", T::Importe}};
  return c;
}


}  // namespace

namespace {

// The kit's record window over a material-order controller: its rows are
// edits and lists under their captions; the foot comes before them (the
// focus goes first to the foot, as these windows always had it), "&Aceptar"
// the default button.
template <class TEditor>
class TFormEdMaterialSimple : public kit::TVentanaFichaDe<TEditor> {
 protected:
  using TDatos = typename kit::TVentanaFichaDe<TEditor>::TDatos;

  // Runs before the body of the derived constructor, so the foot already exists when the first row
  // is added. The trailing arguments go on unchanged to the base window: the mode, then the codes
  // of the record. The this-> prefix is required, since the base depends on TEditor and its
  // members are not found by plain name.
  template <class... TArgs>
  TFormEdMaterialSimple(const calc::CalcContext& ctx, const char* nombre, QWidget* owner, TArgs&&... args)
      : kit::TVentanaFichaDe<TEditor>(ctx, nombre, owner, std::forward<TArgs>(args)...) {
    this->AnadirDatos();
    this->AnadirPie();
    this->BtnAceptar()->setDefault(true);
  }

  // Creates a control as a child of datos_, which therefore owns it, and adds it under its
  // caption. Rows appear in the order of the calls, and the returned pointer lets the caller bind
  // the control to a data member.
  template <class TControl>
  TControl* Fila(const char* nombre, const QString& etiqueta) {
    auto* c = new TControl(this->datos_);
    c->setObjectName(nombre);
    this->Filas().addRow(etiqueta, c);
    return c;
  }
  // Fecha and Cantidad only create the edit and prepare it for its kind of value. Binding is left
  // to the derived constructor, through EnlazarFecha or EnlazarMoneda.
  QLineEdit* Fecha(const char* nombre, const QString& etiqueta) {
    QLineEdit* e = Fila<QLineEdit>(nombre, etiqueta);
    common::PrepararEditFecha(e, true);
    return e;
  }
  QLineEdit* Cantidad(const char* nombre, const QString& etiqueta) {
    QLineEdit* e = Fila<QLineEdit>(nombre, etiqueta);
    app::lists::PrepararEditMoneda(*e);
    return e;
  }
  // Offers no field to start on, in keeping with the focus order described above.
  QWidget* PrimerCampo() override { return nullptr; }
};

// Editor of an order's own data, its vehicle and date. The order code is 0 when adding.
class TFormEdRepuestos : public TFormEdMaterialSimple<TEdicionPedidoMaterial> {
 public:
  TFormEdRepuestos(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, QWidget* owner)
      : TFormEdMaterialSimple(ctx, "TFormEdRepuestos", owner, modo, pedido) {
    vehiculo_ = Fila<QComboBox>("CbMatricula", "Matrícula");
    EnlazarCodigo(vehiculo_, &TDatos::vehiculo);
    EnlazarFecha(Fecha("EditFecha", "Fecha"), &TDatos::fecha);
  }

 protected:
  // Dereferences vehiculo_, so it can run only once the constructor body has created the combo.
  void LlenarListas() override {
    app::lists::LlenarComboCodigos(*vehiculo_, ctx_, "Matriculas", "MATRICULA");
  }

 private:
  QComboBox* vehiculo_ = nullptr;
};

// Editor of one order line. It takes two codes: the order the line belongs to, needed even for a
// new line, and the line itself, 0 when adding.
class TFormEdMateriales : public TFormEdMaterialSimple<TEdicionMaterial> {
 public:
  TFormEdMateriales(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea, QWidget* owner)
      : TFormEdMaterialSimple(ctx, "TFormEdMateriales", owner, modo, pedido, linea) {
    EnlazarTexto(Fila<QLineEdit>("EditReferencia", "Referencia"), &TDatos::referencia);
    EnlazarTexto(Fila<QLineEdit>("EditMaterial", "Material"), &TDatos::material);
    EnlazarMoneda(Cantidad("EditCantidad", "Cantidad"), &TDatos::cantidad);
    EnlazarTexto(Fila<QLineEdit>("EditNotas", "Notas"), &TDatos::notas);
  }
};

// Editor of one reception, keyed like the line editor but one level down: first the line, then the
// reception, 0 when adding.
class TFormEdRecibeMat : public TFormEdMaterialSimple<TEdicionRecepcionMaterial> {
 public:
  TFormEdRecibeMat(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion, QWidget* owner)
      : TFormEdMaterialSimple(ctx, "TFormEdRecibeMat", owner, modo, linea, recepcion) {
    EnlazarFecha(Fecha("EditFeRecibido", "Fecha Recibido"), &TDatos::fecha);
    EnlazarMoneda(Cantidad("EditCantidadR", "Cantidad"), &TDatos::cantidad);
  }
};

// Opens one of them for one use: true when it stored or deleted.
template <class TVentana, class... TArgs>
bool EditarFichaMaterial(const calc::CalcContext& ctx, TModoEdicion modo, TArgs&&... args) {
  // The mode is used twice, to choose the error text for a window that can't be opened and as the
  // window's own second argument. TVentana must therefore have a constructor taking the context,
  // the mode and then the rest in this order.
  const auto w = kit::AbrirFicha<TVentana>(common::tExcepcion::Registrar, warehouse::TextoErrorAbrir(modo),
                                           ctx, modo, std::forward<TArgs>(args)...);
  // A null window counts as not accepted: the test comes first, so ShowModal is not reached and
  // the result is false.
  return w && w->ShowModal() == QDialog::Accepted;
}

}  // namespace

// The editor class sits in an unnamed namespace, so code elsewhere reaches it through this
// function. Pass 0 as the reception when adding.
bool EditarRecepcionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                             QWidget* owner) {
  return EditarFichaMaterial<TFormEdRecibeMat>(ctx, modo, linea, recepcion, owner);
}

// The order and line codes are fixed for the life of the window: the order decides what is listed,
// the line is what the editor receives. The widgets are children of the window and go with it.
TFormRecibeMat::TFormRecibeMat(const calc::CalcContext& ctx, int pedido, int linea, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), pedido_(pedido), linea_(linea) {
  setObjectName("TFormRecibeMat");
  setWindowTitle("Recepcionar Material");
  auto* raiz = new QVBoxLayout(this);
  estado_ = new QLabel(this);
  estado_->setObjectName("LblEstado");
  raiz->addWidget(estado_);
  auto* barra = new QHBoxLayout;
  raiz->addLayout(barra);
  connect(BotonAccion(*this, *barra, "AccionAnadeReceMat", "Añadir")->defaultAction(), &QAction::triggered, this,
          &TFormRecibeMat::Anadir);
  connect(BotonAccion(*this, *barra, "AccionEditaReceMat", "Editar")->defaultAction(), &QAction::triggered, this,
          &TFormRecibeMat::Editar);
  connect(BotonAccion(*this, *barra, "AccionEliminaReceMat", "Eliminar")->defaultAction(), &QAction::triggered, this,
          &TFormRecibeMat::Eliminar);
  connect(BotonAccion(*this, *barra, "AccionCerrar", "Cerrar")->defaultAction(), &QAction::triggered, this,
          &QDialog::accept);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  barra->addStretch(1);
  grid_ = NuevaRejilla(this, "DBGrid", ColumnasRecepcion());
  raiz->addWidget(grid_, 1);
  // A double click calls Editar directly and not through the action, so the right has to be
  // checked inside the method.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFormRecibeMat::Editar);
}

// The state label is set here once, before the first fill. It stays blank if the order isn't found
// or its state is neither C nor P.
void TFormRecibeMat::FormShow() {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Estado Into Memory DbPed from Pedidos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(pedido_);
  q.Abrir();
  const QString estado = q.q().IsEmpty() ? QString() : calc::Texto(q.Campo("Estado"));
  if (estado == "C") estado_->setText("CERRADO");
  if (estado == "P") estado_->setText("PENDIENTE");
  Llenar();
}

// Lists the receptions of the whole order by date, so rows of other lines than linea_ can appear.
// The current row's code is taken before the refill, and the number returned goes to the counter.
void TFormRecibeMat::Llenar() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbRecep from Recepcion", "Where Num_Pedido = :p", "Order By Fecha"});
  q.Param("p").SetAsInteger(pedido_);
  num_reg_->setText(QString::number(LlenarRejillaCompras(*grid_, q, ColumnasRecepcion(), CodigoFila(*grid_))));
}

void TFormRecibeMat::Anadir() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  // The state is read again at each attempt instead of trusting the label, which dates from when
  // the window was shown. An order closed in the meantime is thus refused.
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Estado Into Memory DbPed from Pedidos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(pedido_);
  q.Abrir();
  if (!q.q().IsEmpty() && calc::Texto(q.Campo("Estado")) == "C") {
    common::MostrarMensaje("Atención", "El pedido está completo", common::TipoMensaje::Atencion);
    return;
  }
  // The 0 marks a new reception. The result is not looked at: the list is read again even after a
  // cancel, which also brings in changes made elsewhere.
  EditarRecepcionMaterial(ctx_, TModoEdicion::Anadir, linea_, 0, this);
  Llenar();
}

void TFormRecibeMat::Editar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  // A code of 0 means there is no current row, so the message comes up before an editor could be
  // opened on nothing.
  if (CodigoFila(*grid_) == 0) {
    common::MostrarMensaje("Error al editar Recepción de Material.",
                           "La base de datos de Recepción de Material está vacía.", common::TipoMensaje::Error);
    return;
  }
  // The reception's own line, whatever line the screen stands on.
  EditarRecepcionMaterial(ctx_, TModoEdicion::Editar, linea_, CodigoFila(*grid_), this);
  Llenar();
}

void TFormRecibeMat::Eliminar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (CodigoFila(*grid_) == 0) {
    common::MostrarMensaje("Error al eliminar Recepción de Material.",
                           "La base de datos de Recepción de Material está vacía.", common::TipoMensaje::Error);
    return;
  }
  EditarRecepcionMaterial(ctx_, TModoEdicion::Eliminar, linea_, CodigoFila(*grid_), this);
  Llenar();
}

// Builds both halves and then connects the grids. The left half gets one part of the width and the
// right half two. No data is loaded here; that waits for FormShow.
TFormRepuestos::TFormRepuestos(const calc::CalcContext& ctx, QWidget* owner,
                               std::function<void(platform::report::Report&)> mostrar)
    : common::tFormBase(owner), ctx_(ctx), mostrar_(std::move(mostrar)) {
  // Without a function from the caller, reports go to the preview, so mostrar_ can be called later
  // without a test.
  if (!mostrar_) mostrar_ = [](platform::report::Report& r) { common::MostrarVistaPrevia(r); };
  setObjectName("TFormRepuestos");
  setWindowTitle("Repuestos");
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  auto* barra_ped = new QHBoxLayout;
  izquierda->addLayout(barra_ped);
  connect(BotonAccion(*this, *barra_ped, "AccionAnadePed", "Añadir Pedido", "Anadir pedido")->defaultAction(), &QAction::triggered,
          this, &TFormRepuestos::AnadirPedido);
  connect(BotonAccion(*this, *barra_ped, "AccionEditaPed", "Editar Pedido", "Editar pedido")->defaultAction(), &QAction::triggered,
          this, &TFormRepuestos::EditarPedido);
  connect(BotonAccion(*this, *barra_ped, "AccionEliminaPed", "Eliminar Pedido", "Eliminar pedido")->defaultAction(), &QAction::triggered,
          this, &TFormRepuestos::EliminarPedido);
  // "Listar Pedidos" does nothing itself: its button drops the print menu.
  QToolButton* lista = BotonAccion(*this, *barra_ped, "AccionListaPed", "Listar Pedidos", "Imprimir pedidos");
  lista->setObjectName("BtnListaPed");
  lista->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(lista);
  menu->setObjectName("PmListaP");
  // Each action keeps its own copy of the flag, so it outlives the loop: the first calls
  // Listar(true) for the selected order, the second Listar(false) for all.
  for (auto [nombre, titulo, seleccionado] : {std::tuple{"AccionListaPedSele", "Pedido seleccionado", true},
                                               std::tuple{"AccionListaTodPed", "Todos los pedidos", false}}) {
    QAction* accion = Acciones().Add({nombre, titulo});
    connect(accion, &QAction::triggered, this, [this, seleccionado] { Listar(seleccionado); });
    menu->addAction(accion);
  }
  // setMenu doesn't take ownership; the menu is freed with the button because it was created as
  // its child.
  lista->setMenu(menu);
  num_ped_ = new QLabel(this);
  num_ped_->setObjectName("PnlNumPed");
  barra_ped->addWidget(num_ped_);
  barra_ped->addStretch(1);
  pedidos_ = NuevaRejilla(this, "GridPedidos", ColumnasPedidosMaterial());
  izquierda->addWidget(pedidos_, 1);
  raiz->addLayout(izquierda, 1);
  auto* derecha = new QVBoxLayout;
  auto* barra_mat = new QHBoxLayout;
  derecha->addLayout(barra_mat);
  connect(BotonAccion(*this, *barra_mat, "AccionAnadeMat", "Añadir Material", "Añadir material")->defaultAction(), &QAction::triggered,
          this, &TFormRepuestos::AnadirMaterial);
  connect(BotonAccion(*this, *barra_mat, "AccionEditaMat", "Editar Material", "Editar material")->defaultAction(), &QAction::triggered,
          this, &TFormRepuestos::EditarMaterial);
  connect(BotonAccion(*this, *barra_mat, "AccionEliminaMat", "Eliminar Material", "Eliminar material")->defaultAction(),
          &QAction::triggered, this, &TFormRepuestos::EliminarMaterial);
  connect(BotonAccion(*this, *barra_mat, "AccionRecepcionaMat", "Recepcionar Material", "Recepcionar pedidos")->defaultAction(),
          &QAction::triggered, this, &TFormRepuestos::Recepcionar);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra_mat->addWidget(num_reg_);
  barra_mat->addWidget(new QLabel("  Ver pedidos  ", this));
  estado_ = new QComboBox(this);
  estado_->setObjectName("CbEstado");
  // The position of these entries carries meaning: 0, 1 and 2 stand for C, P and T in the saving,
  // loading, filtering and printing code. Reorder them only together with those places.
  estado_->addItems({"CERRADOS", "PENDIENTES", "TODOS"});
  barra_mat->addWidget(estado_);
  barra_mat->addStretch(1);
  lineas_ = NuevaRejilla(this, "GridRepuestos", ColumnasMateriales());
  derecha->addWidget(lineas_, 1);
  raiz->addLayout(derecha, 2);
  // A click on the number, vehicle or company title orders the orders (and
  // their report) by it; the choice is kept for the next time.
  connect(pedidos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    const char* indice = columna == 1 ? "Orden_Numero" : columna == 3 ? "Orden_Matricula" : columna == 4 ? "Orden_Empresa"
                                                                                                      : nullptr;
    // The state and date titles have no order of their own, so a click on them changes neither the
    // file nor the grid.
    if (indice == nullptr) return;
    platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteString("Repuestos", "IndicePed", indice);
    Llenar();
  });
  // Connected after lineas_ exists, since LlenarLineas writes to that grid whenever the selected
  // order changes.
  connect(pedidos_, &QTableWidget::itemSelectionChanged, this, &TFormRepuestos::LlenarLineas);
  connect(pedidos_, &QTableWidget::cellDoubleClicked, this, &TFormRepuestos::EditarPedido);
  connect(lineas_, &QTableWidget::cellDoubleClicked, this, &TFormRepuestos::EditarMaterial);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so restoring
  // the filter in FormShow neither writes the file nor fills the grid twice. Choosing PENDIENTES,
  // index 1, stores P.
  connect(estado_, &QComboBox::activated, this, [this] {
    platform::TIniFile(ctx_.estado->RutaConfigIni())
        .WriteString("Repuestos", "Estado", QStringList{"C", "P", "T"}.at(estado_->currentIndex()));
    Llenar();
  });
}

int TFormRepuestos::PedidoActual() const { return CodigoFila(*pedidos_); }
int TFormRepuestos::LineaActual() const { return CodigoFila(*lineas_); }

void TFormRepuestos::FormShow() {
  const QString estado = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString("Repuestos", "Estado", "T");
  estado_->setCurrentIndex(estado == "C" ? 0 : estado == "P" ? 1 : 2);
  Llenar();
}

void TFormRepuestos::Llenar() {
  const int i = estado_->currentIndex();
  const QString indice = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString("Repuestos", "IndicePed", {});
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbPedidos from Pedidos",
                     i == 0 ? "Where Estado = 'C'" : i == 1 ? "Where Estado = 'P'" : "",
                     indice == "Orden_Matricula" ? "Order By S_Matricula, Codigo"
                     : indice == "Orden_Empresa" ? "Order By S_Empresa, Codigo"
                                                 : "Order By Codigo"});
  num_ped_->setText(QString::number(LlenarRejillaCompras(*pedidos_, q, ColumnasPedidosMaterial(), PedidoActual())));
  // A line needs an order to belong to, so adding is disabled while the filter shows none.
  Acciones().SetEnabled("AccionAnadeMat", pedidos_->rowCount() > 0);
  // Called outright because the refill need not change the selection, for example when an empty
  // list stays empty, and the lines and their count must still be read again.
  LlenarLineas();
}

void TFormRepuestos::LlenarLineas() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbMat from Materiales", "Where Num_Pedido = :p", "Order By Codigo"});
  // With no current order the query asks for -1 instead of 0, so the grid comes out empty unless
  // lines are stored under -1, and its counter is refreshed all the same.
  q.Param("p").SetAsInteger(PedidoActual() > 0 ? PedidoActual() : -1);
  num_reg_->setText(QString::number(LlenarRejillaCompras(*lineas_, q, ColumnasMateriales(), LineaActual())));
}

// Common end of the three order commands, which have already checked the right and the current
// row. The orders are read again whether or not the editor was accepted.
void TFormRepuestos::EditorPedido(TModoEdicion modo) {
  EditarFichaMaterial<TFormEdRepuestos>(ctx_, modo, modo == TModoEdicion::Anadir ? 0 : PedidoActual(), this);
  Llenar();
}

// Refills only the lines; the orders grid keeps its rows and its current order. PedidoActual must
// not be 0 here, because a new line is attached to that order.
void TFormRepuestos::EditorMaterial(TModoEdicion modo) {
  EditarFichaMaterial<TFormEdMateriales>(ctx_, modo, PedidoActual(),
                                         modo == TModoEdicion::Anadir ? 0 : LineaActual(), this);
  LlenarLineas();
}

void TFormRepuestos::AnadirPedido() {
  if (kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) EditorPedido(TModoEdicion::Anadir);
}

// Also reached by double click, so the right and the current row are checked here. Without a
// current order it returns silently.
void TFormRepuestos::EditarPedido() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar) || PedidoActual() == 0) return;
  EditorPedido(TModoEdicion::Editar);
}

void TFormRepuestos::EliminarPedido() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar) || PedidoActual() == 0) return;
  EditorPedido(TModoEdicion::Eliminar);
}

void TFormRepuestos::AnadirMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear) || PedidoActual() == 0) return;
  // The order must still be open before a line can be added. This comes after the test for 0, so
  // the check gets a real order code.
  if (!PedidoMaterialAbierto(ctx_, PedidoActual())) return;
  EditorMaterial(TModoEdicion::Anadir);
}

void TFormRepuestos::EditarMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  if (LineaActual() == 0) {
    common::MostrarMensaje("Error al editar Material.", "La base de datos de Materiales está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  // Checked last, once the right and the line are known to be there, so that an empty grid gives
  // its own message.
  if (!PedidoMaterialAbierto(ctx_, PedidoActual())) return;
  EditorMaterial(TModoEdicion::Editar);
}

void TFormRepuestos::EliminarMaterial() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (LineaActual() == 0) {
    common::MostrarMensaje("Error al eliminar Material.", "La base de datos de Materiales está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  EditorMaterial(TModoEdicion::Eliminar);
}

// Needs the right to create, since receiving adds records. The window is given the line that is
// current at this moment.
void TFormRepuestos::Recepcionar() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  if (LineaActual() == 0) {
    common::MostrarMensaje("Atencion", "No hay Materiales para recepcionar", common::TipoMensaje::Atencion);
    return;
  }
  // One copy of the code serves both the window and the update after it, so both act on the same
  // order.
  const int pedido = PedidoActual();
  {
    TFormRecibeMat w(ctx_, pedido, LineaActual(), this);
    w.ShowModal();
  }
  // Runs after the window has closed, whatever was done in it, because receptions may have been
  // added, changed or deleted. It must come before Llenar, which reads Estado: an order whose new
  // state no longer fits the filter then drops out of the list.
  ActualizarEstadoPedidoMaterial(ctx_, pedido);
  Llenar();
}

}  // namespace purchasing

namespace purchasing {

// Prints with the filter and order of the screen. The index is raised to at least 0 because at()
// does not accept -1, the value of a combo without a selection.
void TFormRepuestos::Listar(bool solo) {
  const QString estado = QStringList{"C", "P", "T"}.at(std::max(0, estado_->currentIndex()));
  const QString indice = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString("Repuestos", "IndicePed", {});
  // Has to run before LeerListaPed, which gets only the context and none of these choices. A
  // result under 1 means there is nothing to print.
  if (PrepararListaPed(ctx_, estado, solo, PedidoActual(), indice) < 1) {
    common::MostrarMensaje("Atención", "No existen datos para confeccionar el informeparte",
                           common::TipoMensaje::Atencion);
    return;
  }
  // The heading function holds its own copy of the context, so it doesn't depend on this form when
  // the report calls it.
  TInformeListaPed informe(LeerListaPed(ctx_), [ctx = ctx_] { return kit::CabeceraInforme(ctx); });
  // The report is a local object and is passed by reference, so mostrar_ must finish with it
  // before returning.
  mostrar_(informe.Informe());
}

}  // namespace purchasing
