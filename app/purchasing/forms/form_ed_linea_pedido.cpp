#include "app/purchasing/forms/form_ed_linea_pedido.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "app/purchasing/pedido_rep.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::CodigoCombo;
using app::lists::ElegirCodigo;
using app::lists::LlenarComboCodigos;
using app::lists::MonedaDeEdit;
using app::lists::PonerMonedaEnEdit;
using app::lists::TextoCombo;

TFormEdLineaPedido::TFormEdLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                                       QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, pedido, linea) {
  setObjectName("TFormEdMaterialRep");
  setWindowTitle("Editar Material");
  auto* raiz = new QVBoxLayout(this);
  auto* grupo = new QGroupBox("  Datos del Pedido  ", this);
  auto* g = new QVBoxLayout(grupo);
  pedido_ = new QLabel(grupo);
  pedido_->setObjectName("LblPedido");
  g->addWidget(pedido_);
  raiz->addWidget(grupo);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  cod_barras_ = new QLineEdit(datos_);
  cod_barras_->setObjectName("EditCodBarras");
  cod_barras_->setToolTip("Código de barras");
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. de Barras", cod_barras_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  f->addRow("Fecha", fecha_);
  familia_ = new QComboBox(datos_);
  familia_->setObjectName("CbFamilia");
  f->addRow("Familia", familia_);
  auto* fila_art = new QHBoxLayout;
  articulo_ = new QLineEdit(datos_);
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  articulo_->installEventFilter(this);
  btn_articulo_ = new QToolButton(datos_);
  btn_articulo_->setObjectName("BtnEditArticulo");
  btn_articulo_->setText("...");
  btn_articulos_ = new QToolButton(datos_);
  btn_articulos_->setObjectName("BtnArticulos");
  btn_articulos_->setText("+");
  btn_articulos_->setToolTip("Base de datos de Artículos");
  fila_art->addWidget(articulo_, 1);
  fila_art->addWidget(btn_articulo_);
  fila_art->addWidget(btn_articulos_);
  f->addRow("Artículo", fila_art);
  for (auto [edit, nombre, titulo] : {std::tuple{&referencia_, "EditReferencia", "Referencia"},
                                      std::tuple{&tipo_, "EditTipo", "Tipo"},
                                      std::tuple{&medida_, "EditMedida", "Medida"}}) {
    *edit = new QLineEdit(datos_);
    (*edit)->setObjectName(nombre);
    (*edit)->setReadOnly(true);
    f->addRow(titulo, *edit);
  }
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *f, "EditCantidad", "Cantidad");
  precio_ = app::lists::NuevoEditMoneda(datos_, *f, "EditPrecio", "Precio");
  descuento_ = new QComboBox(datos_);
  descuento_->setObjectName("CbDescuento");
  impuestos_ = new QComboBox(datos_);
  impuestos_->setObjectName("CbImpuestos");
  cifras_ = app::lists::AnadirCifrasImportes(datos_, *f, descuento_, impuestos_);
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmObservaciones");
  f->addRow("Observaciones", notas_);
  raiz->addWidget(datos_);
  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz,
      {.consejo_continuar = "Acepta los datos y abre nuevo dialogo para continuar", .consejos = true});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  for (auto [edit, miembro] : {std::pair{cantidad_, &TDatosLineaPedido::cantidad},
                               std::pair{precio_, &TDatosLineaPedido::precio}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, miembro] {
      if (mostrando_) return;
      editor_.Datos().*miembro = MonedaDeEdit(*edit);
      Actualizar();
    });
  }
  connect(cod_barras_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().cod_barras = cod_barras_->text();
    Actualizar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().notas = notas_->toPlainText();
    Actualizar();
  });
  connect(familia_, &QComboBox::activated, this, [this] {
    editor_.ElegirFamilia(CodigoCombo(*familia_), TextoCombo(*familia_));
    Actualizar();
  });
  // The rate boxes keep what is chosen in them (leaving the quantity
  // changes nothing).
  connect(descuento_, &QComboBox::activated, this, [this] {
    editor_.ElegirDescuento(CodigoCombo(*descuento_));
    Actualizar();
  });
  connect(impuestos_, &QComboBox::activated, this, [this] {
    editor_.ElegirImpuesto(CodigoCombo(*impuestos_));
    Actualizar();
  });
  connect(btn_articulo_, &QToolButton::clicked, this, &TFormEdLineaPedido::ElegirArticulo);
  connect(btn_articulos_, &QToolButton::clicked, this, &TFormEdLineaPedido::NuevoArticulo);
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdLineaPedido::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdLineaPedido::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdLineaPedido::Cancelar);
}

void TFormEdLineaPedido::FormShow() {
  const bool familias = ctx_.Config().Familia_Repu;
  if (familias) LlenarComboCodigos(*familia_, ctx_, "GruposRepu", "GRUPO");
  familia_->setEnabled(familias);
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
  if (const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, editor_.Pedido())) {
    pedido_->setText(QString("Número: %1   Fecha: %2   Referencia: %3   Denominación: %4   Proveedor: %5")
                         .arg(p->num_pedido)
                         .arg(common::TextoFecha(p->fecha), p->referencia, p->denominacion, p->s_proveedor));
  }
  const TModoEdicion modo = editor_.Modo();
  setWindowTitle(modo == TModoEdicion::Anadir   ? "Añadir Repuesto"
                 : modo == TModoEdicion::Editar ? "Editar Repuesto"
                                                : "Eliminar Repuesto");
  datos_->setEnabled(modo != TModoEdicion::Eliminar);
  Mostrar();
  if (modo == TModoEdicion::Eliminar) {
    cancelar_->setFocus();
  } else {
    cod_barras_->setFocus();
  }
  editor_.AvisarArticuloAusente();
}

void TFormEdLineaPedido::Mostrar() {
  mostrando_ = true;
  const TDatosLineaPedido& d = editor_.Datos();
  cod_barras_->setText(d.cod_barras);
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  articulo_->setText(d.nombre_articulo);
  referencia_->setText(d.referencia);
  tipo_->setText(d.tipo);
  medida_->setText(d.medida);
  PonerMonedaEnEdit(*cantidad_, d.cantidad);
  PonerMonedaEnEdit(*precio_, d.precio);
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  ElegirCodigo(*familia_, d.familia);
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
  mostrando_ = false;
  Actualizar();
}

void TFormEdLineaPedido::Actualizar() {
  cifras_.Mostrar(editor_.Importes());
  const bool puede = editor_.PuedeAceptar();
  aceptar_->setEnabled(puede);
  continuar_->setEnabled(editor_.Modo() == TModoEdicion::Anadir && puede);
}

void TFormEdLineaPedido::ElegirArticulo() {
  if (editor_.Modo() == TModoEdicion::Eliminar) return;
  warehouse::TFiltroStock filtro;
  filtro.familia = editor_.Datos().familia;
  const int codigo = warehouse::ElegirArticuloRep(ctx_, filtro, this);
  if (codigo > 0 && editor_.ElegirArticulo(codigo)) {
    Mostrar();
    cantidad_->setFocus();
  }
}

void TFormEdLineaPedido::BuscarCodBarras() {
  if (editor_.BuscarCodBarras(cod_barras_->text())) {
    Mostrar();
    cantidad_->setFocus();
  }
}

void TFormEdLineaPedido::NuevoArticulo() {
  using TFirma = warehouse::TFormEdStockRepuFirma;
  if (const auto* abrir = app::shell::Registro().BuscarVentana<TFirma>(warehouse::kFormEdStockRepu)) {
    (*abrir)(ctx_, this);
  }
}

bool TFormEdLineaPedido::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool ctrl_k = tecla == Qt::Key_K && (static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ControlModifier);
    if (objeto == cod_barras_ && (intro || tecla == Qt::Key_Tab || ctrl_k)) {
      BuscarCodBarras();
      return intro;
    }
    if (objeto == articulo_ && intro) {
      ElegirArticulo();
      return true;
    }
  }
  if (objeto == articulo_ && evento->type() == QEvent::MouseButtonRelease && articulo_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

void TFormEdLineaPedido::Aceptar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_.Aceptar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdLineaPedido::Continuar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_.Continuar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  FormShow();
}

void TFormEdLineaPedido::Cancelar() {
  if (editor_.Cancelar()) reject();
}

bool MostrarEditorLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea,
                              QWidget* owner) {
  std::unique_ptr<TFormEdLineaPedido> editor;
  try {
    editor = common::CrearFormulario<TFormEdLineaPedido>(ctx, modo, pedido, linea, owner);
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), warehouse::TextoErrorAbrir(modo));
    return false;
  }
  ctx.estado->DialogoAceptado = false;
  editor->ShowModal();
  return ctx.estado->DialogoAceptado;
}

}  // namespace purchasing
