#include "app/purchasing/forms/form_ed_pedidos_rep.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/purchasing/pedido_rep.h"
#include "app/lists/forms/controles_edicion.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::CodigoCombo;
using app::lists::ElegirCodigo;
using app::lists::LlenarComboCodigos;
using app::lists::TextoCombo;

TFormEdPedidosRep::TFormEdPedidosRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, codigo) {
  setObjectName("TFormEdPedidosRep");
  setWindowTitle("Editar Pedido de Repuestos");
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  numero_ = new QLineEdit(datos_);
  numero_->setObjectName("EditNumPedido");
  numero_->setReadOnly(true);
  f->addRow("Pedido Número", numero_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  f->addRow("Fecha", fecha_);
  const auto texto = [this](const char* nombre, QString TDatosPedidoRep::*campo) {
    return app::lists::EditTexto(
        datos_, nombre, true, [this] { return mostrando_; },
        [this, campo](const QString& t) {
          editor_.Datos().*campo = t;
          Actualizar();
        });
  };
  referencia_ = texto("EditReferencia", &TDatosPedidoRep::referencia);
  f->addRow("Referencia", referencia_);
  denominacion_ = texto("EditDenominacion", &TDatosPedidoRep::denominacion);
  f->addRow("Denominación", denominacion_);
  operario_ = new QComboBox(datos_);
  operario_->setObjectName("CbOperario");
  f->addRow("Pedido por", operario_);
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  f->addRow("Proveedor", proveedor_);
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmObservaciones");
  f->addRow("Observaciones", notas_);
  raiz->addWidget(datos_);
  auto* botones = new QHBoxLayout;
  aceptar_ = new QPushButton("&Aceptar", this);
  aceptar_->setObjectName("BtnAceptar");
  cancelar_ = new QPushButton("&Cancelar", this);
  cancelar_->setObjectName("BtnCancelar");
  botones->addStretch(1);
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  raiz->addLayout(botones);

  connect(fecha_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().fecha = common::FechaDeEdit(fecha_);
    Actualizar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().observaciones = notas_->toPlainText();
    Actualizar();
  });
  connect(operario_, &QComboBox::activated, this, [this] {
    editor_.ElegirOperario(CodigoCombo(*operario_), TextoCombo(*operario_));
    Actualizar();
  });
  connect(proveedor_, &QComboBox::activated, this, [this] {
    editor_.ElegirProveedor(CodigoCombo(*proveedor_), TextoCombo(*proveedor_));
    Actualizar();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdPedidosRep::Aceptar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdPedidosRep::Cancelar);
}

void TFormEdPedidosRep::FormShow() {
  LlenarComboCodigos(*operario_, ctx_, "Conductores", "CONDUCTOR");
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  const TModoEdicion modo = editor_.Modo();
  setWindowTitle(modo == TModoEdicion::Anadir   ? "Añadir Pedido de Repuestos"
                 : modo == TModoEdicion::Editar ? "Editar Pedido de Repuestos"
                                                : "Eliminar Pedido de Repuestos");
  datos_->setEnabled(modo != TModoEdicion::Eliminar);
  Mostrar();
  if (modo == TModoEdicion::Eliminar) {
    cancelar_->setFocus();
  } else {
    fecha_->setFocus();
  }
}

void TFormEdPedidosRep::Mostrar() {
  mostrando_ = true;
  const TDatosPedidoRep& d = editor_.Datos();
  if (editor_.Codigo() > 0) {
    const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, editor_.Codigo());
    numero_->setText(p ? QString::number(p->num_pedido) : QString());
  }
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  referencia_->setText(d.referencia);
  denominacion_->setText(d.denominacion);
  if (notas_->toPlainText() != d.observaciones) notas_->setPlainText(d.observaciones);
  ElegirCodigo(*operario_, d.operario);
  ElegirCodigo(*proveedor_, d.proveedor);
  mostrando_ = false;
  Actualizar();
}

void TFormEdPedidosRep::Actualizar() { aceptar_->setEnabled(editor_.PuedeAceptar()); }

void TFormEdPedidosRep::Aceptar() {
  if (!app::lists::AceptarDesdeVentana([this] { return editor_.Aceptar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdPedidosRep::Cancelar() {
  if (editor_.Cancelar()) reject();
}

bool MostrarEditorPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  std::unique_ptr<TFormEdPedidosRep> editor;
  try {
    editor = common::CrearFormulario<TFormEdPedidosRep>(ctx, modo, codigo, owner);
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), warehouse::TextoErrorAbrir(modo));
    return false;
  }
  return editor->ShowModal() == QDialog::Accepted;
}

}  // namespace purchasing
