#include "app/purchasing/forms/form_ed_rece_repu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/purchasing/pedido_rep.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::CodigoCombo;
using app::lists::ElegirCodigo;
using app::lists::LlenarComboCodigos;
using app::lists::MonedaDeEdit;
using app::lists::PonerMonedaEnEdit;
using app::lists::TextoCombo;

TFormEdReceRepu::TFormEdReceRepu(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                                 std::vector<int> lineas, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, linea, recepcion), lineas_(std::move(lineas)) {
  setObjectName("TFormEdReceRepu");
  setWindowTitle("Editar Recepción de Repuestos");
  auto* raiz = new QVBoxLayout(this);
  cabecera_ = new QLabel(this);
  cabecera_->setObjectName("LblCabecera");
  raiz->addWidget(cabecera_);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  f->addRow("Fecha", fecha_);
  albaran_ = app::lists::EditTexto(datos_, "EditAlbaran", true, [this] { return mostrando_; },
                                   [this](const QString& t) {
                                     editor_.Datos().albaran = t;
                                     Actualizar();
                                   });
  albaran_->setMaxLength(12);
  f->addRow("Albarán", albaran_);
  recibido_ = new QComboBox(datos_);
  recibido_->setObjectName("CbRecibidoPor");
  f->addRow("Recibido por...", recibido_);
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *f, "EditCantidad", "Cantidad");
  precio_ = app::lists::NuevoEditMoneda(datos_, *f, "EditPrecio", "Precio");
  descuento_ = new QComboBox(datos_);
  descuento_->setObjectName("CbDescuento");
  impuestos_ = new QComboBox(datos_);
  impuestos_->setObjectName("CbImpuestos");
  cifras_ = app::lists::AnadirCifrasImportes(datos_, *f, descuento_, impuestos_);
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmObservaciones");
  f->addRow("Notas", notas_);
  auto* stock = new QGroupBox(" Añadir al Stock ", datos_);
  stock->setObjectName("RgAnadirAlmacen");
  auto* s = new QHBoxLayout(stock);
  si_ = new QRadioButton("SI", stock);
  no_ = new QRadioButton("NO", stock);
  auto* grupo = new QButtonGroup(stock);
  grupo->addButton(si_, 0);
  grupo->addButton(no_, 1);
  s->addWidget(si_);
  s->addWidget(no_);
  f->addRow(stock);
  raiz->addWidget(datos_);
  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz, {.consejo_continuar = "Acepta los datos y abre nuevo dialogo para continuar"});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  for (auto [edit, miembro] : {std::pair{cantidad_, &TDatosRecepcion::cantidad},
                               std::pair{precio_, &TDatosRecepcion::precio}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, miembro] {
      if (mostrando_) return;
      editor_.Datos().*miembro = MonedaDeEdit(*edit);
      Actualizar();
    });
  }
  connect(fecha_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().fecha = common::FechaDeEdit(fecha_);
    Actualizar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().notas = notas_->toPlainText();
    Actualizar();
  });
  connect(recibido_, &QComboBox::activated, this, [this] {
    editor_.ElegirReceptor(CodigoCombo(*recibido_), TextoCombo(*recibido_));
    Actualizar();
  });
  connect(descuento_, &QComboBox::activated, this, [this] {
    editor_.Datos().tipo_descuento = CodigoCombo(*descuento_);
    Actualizar();
  });
  connect(impuestos_, &QComboBox::activated, this, [this] {
    editor_.Datos().tipo_impuesto = CodigoCombo(*impuestos_);
    Actualizar();
  });
  connect(grupo, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().sumar_stock = id == 0;
    Actualizar();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdReceRepu::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdReceRepu::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdReceRepu::Cancelar);
}

void TFormEdReceRepu::FormShow() {
  LlenarComboCodigos(*recibido_, ctx_, "Conductores", "CONDUCTOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
  const TModoEdicion modo = editor_.Modo();
  setWindowTitle(modo == TModoEdicion::Anadir   ? "Añadir Recepción de Respuestos"
                 : modo == TModoEdicion::Editar ? "Editar Recepción de Respuestos"
                                                : "Eliminar Recepción de Respuestos");
  datos_->setEnabled(modo != TModoEdicion::Eliminar);
  continuar_->setEnabled(modo == TModoEdicion::Anadir);
  Mostrar();
  if (modo == TModoEdicion::Eliminar) {
    cancelar_->setFocus();
  } else {
    cantidad_->setFocus();
  }
}

void TFormEdReceRepu::Mostrar() {
  mostrando_ = true;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdLin from Repuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(editor_.Linea());
  q.Abrir();
  if (!q.q().IsEmpty()) {
    const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, calc::Entero(q.Campo("COD_PEDIDO")));
    cabecera_->setText(QString("Núm. Pedido: %1   Pedido por...: %2\nArtículo: %3   Cantidad pedida: %4   "
                               "Cantidad recibida: %5   Resto: %6")
                           .arg(p ? p->num_pedido : 0)
                           .arg(p ? p->s_operario : QString(), calc::Texto(q.Campo("ARTICULO")),
                                app::shell::TextoImporte(editor_.CantidadPedida()),
                                app::shell::TextoImporte(editor_.CantidadRecibida()),
                                app::shell::TextoImporte(RestoLinea(q.q()))));
  }
  const TDatosRecepcion& d = editor_.Datos();
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  albaran_->setText(d.albaran);
  PonerMonedaEnEdit(*cantidad_, d.cantidad);
  PonerMonedaEnEdit(*precio_, d.precio);
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  ElegirCodigo(*recibido_, d.recibido_por);
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
  (d.sumar_stock ? si_ : no_)->setChecked(true);
  mostrando_ = false;
  Actualizar();
}

void TFormEdReceRepu::Actualizar() {
  cifras_.Mostrar(editor_.Importes());
  aceptar_->setEnabled(editor_.PuedeAceptar());
  continuar_->setEnabled(editor_.Modo() == TModoEdicion::Anadir && editor_.PuedeAceptar());
}

void TFormEdReceRepu::Aceptar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_.Aceptar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdReceRepu::Continuar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_.Continuar(lineas_); })) return;
  ctx_.estado->DialogoAceptado = true;
  if (editor_.Terminado()) {
    accept();
    return;
  }
  FormShow();
}

void TFormEdReceRepu::Cancelar() {
  if (editor_.Cancelar()) reject();
}

bool MostrarEditorRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                            std::vector<int> lineas, QWidget* owner) {
  std::unique_ptr<TFormEdReceRepu> editor;
  try {
    editor = common::CrearFormulario<TFormEdReceRepu>(ctx, modo, linea, recepcion, std::move(lineas), owner);
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), warehouse::TextoErrorAbrir(modo));
    return false;
  }
  ctx.estado->DialogoAceptado = false;
  editor->ShowModal();
  return ctx.estado->DialogoAceptado;
}

}  // namespace purchasing
