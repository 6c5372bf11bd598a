#include "app/equipfuel/forms/form_ed_combus_equi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/edicion_documento.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace equipfuel {
namespace {

QString TextoOpcional(const std::optional<double>& v, int decimales) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

// Writes an edit's text without moving its cursor when it already reads so.
void PonerTexto(QLineEdit* edit, const QString& texto) {
  if (edit != nullptr && edit->text() != texto) edit->setText(texto);
}

}  // namespace

TFormEdCombusEqui::TFormEdCombusEqui(TEdicionCombusEqui& edicion, QWidget* owner)
    : common::tFormBase(owner), edicion_(edicion) {
  setObjectName("TFormEdCombusEqui");
  setWindowTitle(edicion.Titulo());
  resize(584, 480);
  auto* raiz = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName("PcEdCombusEqui");
  auto* datos = new QWidget;
  datos->setObjectName("PnlDatos1");
  datos->setEnabled(edicion.Modo() != TModoEdicion::Eliminar);
  paginas->addTab(datos, edicion.NombreCombus().isEmpty() ? QStringLiteral("Combustible") : edicion.NombreCombus());
  raiz->addWidget(paginas, 1);
  auto* g = new QGridLayout(datos);
  int fila = 0;
  const auto poner = [&](int columna, const char* etiqueta, QWidget* control) {
    g->addWidget(new QLabel(QString::fromUtf8(etiqueta)), fila, columna * 2);
    g->addWidget(control, fila, columna * 2 + 1);
  };
  const auto numero = [&](const char* nombre, bool decimales) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    common::PrepararEditNumero(e, decimales, false);
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
    connect(e, &QLineEdit::editingFinished, this, [this, e] { SalirDe(e); });
    return e;
  };
  const auto texto = [&](const char* nombre) {
    auto* l = new QLabel;
    l->setObjectName(nombre);
    l->setMinimumWidth(90);
    return l;
  };
  const auto combo = [&](const char* nombre, const char* tabla, const char* campo) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, edicion_.Contexto(), tabla, campo);
    return c;
  };

  fecha_ = new QLineEdit;
  fecha_->setObjectName("EditFecha1");
  common::PrepararEditFecha(fecha_, true);
  connect(fecha_, &QLineEdit::textChanged, this, [this] { Leer(); });
  poner(0, "Fecha", fecha_);
  ++fila;
  h_anterior_ = numero("EditHorasAnt1", true);
  h_actual_ = numero("EditHorasAct1", true);
  poner(0, "Horas Anteriores", h_anterior_);
  poner(1, "Horas Actuales", h_actual_);
  ++fila;
  horas_trabajo_ = texto("DBText1");
  poner(0, "Horas Trabajo:", horas_trabajo_);
  ++fila;

  auto* grupo = app::lists::GrupoSiNo(QStringLiteral(" Combustible Própio "), si_, no_, datos);
  grupo->setObjectName("RgCombusPropio1");
  g->addWidget(grupo, fila, 0, 2, 2);
  connect(si_, &QRadioButton::clicked, this, [this] {
    if (pintando_) return;
    edicion_.ElegirPropio(true);
    Mostrar();
  });
  connect(no_, &QRadioButton::clicked, this, [this] {
    if (pintando_) return;
    edicion_.ElegirPropio(false);
    Mostrar();
  });
  deposito_ = combo("CbDeposito1", "DepoCombus", "DEPOSITO");
  surtidor_ = combo("CbSurtidor1", "OtrosDepCombus", "DEPOSITO");
  poner(1, "Depósito", deposito_);
  ++fila;
  poner(1, "Surtidor", surtidor_);
  ++fila;
  connect(deposito_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    edicion_.ElegirDeposito(deposito_->currentData().toInt());
    Mostrar();
  });
  connect(surtidor_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    if (!edicion_.ElegirSurtidor(surtidor_->currentData().toInt())) {
      edicion_.Datos().surtidor = 0;
      edicion_.Datos().s_surtidor.clear();
    }
    Mostrar();
  });
  stock_ = texto("DbTextStock1");
  stock_vales_ = texto("DbTextStockVales1");
  poner(0, "Stock", stock_);
  poner(1, "Stock Vales", stock_vales_);
  ++fila;

  cantidad_ = numero("EditCantidad1", true);
  cantidad_->setToolTip("Cantidad repostada en Litros");
  precio_ = numero("EditPrecio1", true);
  precio_->setToolTip("Precio del litro");
  poner(0, "Cantidad", cantidad_);
  poner(1, "Precio", precio_);
  ++fila;
  importe_ = numero("EditImporte1", true);
  descuento_cb_ = combo("CbDescuento", "Descuentos", "DESCUENTO");
  poner(0, "Importe", importe_);
  poner(1, "% Dto.", descuento_cb_);
  ++fila;
  connect(descuento_cb_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    const int codigo = descuento_cb_->currentData().toInt();
    if (codigo <= 0 || !edicion_.ElegirDescuento(codigo)) edicion_.QuitarDescuento();
    Mostrar();
  });
  descuento_ = numero("EditDescuento", true);
  total_ = new QLineEdit;
  total_->setObjectName("EditTotal");
  total_->setReadOnly(true);
  poner(0, "Descuento", descuento_);
  poner(1, "Total", total_);
  ++fila;
  if (edicion_.Vales()) {
    vale_ = new QLineEdit;
    vale_->setObjectName("EditFormaPago1");
    vale_->setMaxLength(20);
    connect(vale_, &QLineEdit::textChanged, this, [this] { Leer(); });
    poner(0, "Forma de Pago", vale_);
  } else {
    forma_pago_ = combo("CbFormaPago1", "FormaPagoCombus", "FORMA_PAGO");
    connect(forma_pago_, &QComboBox::currentIndexChanged, this, [this] {
      if (pintando_) return;
      const int codigo = forma_pago_->currentData().toInt();
      if (codigo <= 0 || !edicion_.ElegirFormaPago(codigo)) edicion_.QuitarFormaPago();
      Mostrar();
    });
    poner(0, "Forma de Pago", forma_pago_);
  }
  conductor_ = combo("CbRepostadoPor1", "Conductores", "CONDUCTOR");
  connect(conductor_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    const int codigo = conductor_->currentData().toInt();
    if (codigo <= 0 || !edicion_.ElegirConductor(codigo)) edicion_.QuitarConductor();
    Mostrar();
  });
  poner(1, "Repostado por...", conductor_);
  ++fila;
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas1");
  notas_->setMaximumHeight(70);
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Leer(); });
  g->addWidget(new QLabel("Notas"), fila, 0);
  g->addWidget(notas_, fila, 1, 1, 3);

  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  aceptar_->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
  raiz->addLayout(pie);
  Mostrar();
}

void TFormEdCombusEqui::Mostrar() {
  pintando_ = true;
  const TLineaRepostaje& d = edicion_.Datos();
  common::PonerFechaEnEdit(fecha_, d.fecha);
  PonerTexto(h_anterior_, TextoOpcional(d.h_anterior, 2));
  PonerTexto(h_actual_, TextoOpcional(d.h_actual, 2));
  horas_trabajo_->setText(TextoOpcional(d.horas_trabajo, 2));
  si_->setChecked(d.propio.value_or(false));
  no_->setChecked(d.propio.has_value() && !*d.propio);
  deposito_->setEnabled(edicion_.Propio());
  surtidor_->setEnabled(d.propio.has_value() && !*d.propio);
  app::lists::ElegirEnCombo(*deposito_, d.deposito);
  app::lists::ElegirEnCombo(*surtidor_, d.surtidor);
  const auto stock = edicion_.StockDeposito();
  stock_->setText(stock ? common::FormatearNumero(stock->cantidad, 2) : QString());
  stock_vales_->setText(stock ? common::FormatearNumero(stock->importe_moneda, 2) : QString());
  PonerTexto(cantidad_, TextoOpcional(d.cantidad, 2));
  PonerTexto(precio_, TextoOpcional(d.precio, 6));
  PonerTexto(importe_, TextoOpcional(d.importe, 2));
  app::lists::ElegirEnCombo(*descuento_cb_, d.cod_descuento);
  PonerTexto(descuento_, TextoOpcional(d.descuento, 2));
  PonerTexto(total_, TextoOpcional(d.total, 2));
  if (vale_ != nullptr) PonerTexto(vale_, d.s_forma_pago);
  if (forma_pago_ != nullptr) app::lists::ElegirEnCombo(*forma_pago_, d.forma_pago);
  app::lists::ElegirEnCombo(*conductor_, d.repostado_por);
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  pintando_ = false;
  aceptar_->setEnabled(edicion_.PuedeAceptar());
}

void TFormEdCombusEqui::Leer() {
  if (pintando_ || aceptar_ == nullptr) return;
  TLineaRepostaje& d = edicion_.Datos();
  d.fecha = common::FechaDeEdit(fecha_);
  d.h_anterior = common::NumeroDeEdit(h_anterior_);
  d.h_actual = common::NumeroDeEdit(h_actual_);
  d.cantidad = common::NumeroDeEdit(cantidad_);
  d.precio = common::NumeroDeEdit(precio_);
  d.importe = common::NumeroDeEdit(importe_);
  d.descuento = common::NumeroDeEdit(descuento_);
  if (vale_ != nullptr) d.s_forma_pago = vale_->text();
  d.notas = notas_->toPlainText();
  aceptar_->setEnabled(edicion_.PuedeAceptar());
}

void TFormEdCombusEqui::SalirDe(QLineEdit* edit) {
  if (pintando_ || edicion_.Modo() == TModoEdicion::Eliminar) return;
  Leer();
  if (edit == cantidad_) edicion_.SalirCantidad();
  else if (edit == precio_) edicion_.SalirPrecio();
  else if (edit == importe_) edicion_.SalirImporte();
  else if (edit == descuento_) edicion_.SalirDescuento();
  else if (edit == h_actual_) edicion_.SalirHorasActuales();
  Mostrar();
}

void TFormEdCombusEqui::Aceptar() {
  try {
    if (edicion_.Aceptar()) {
      aceptado_ = true;
      accept();
    }
  } catch (const calc::EErrorAceptar& e) {
    app::lists::ProcesarErrorAceptar(e);
  }
}

void TFormEdCombusEqui::reject() {
  if (aceptado_ || edicion_.Modo() == TModoEdicion::Eliminar || edicion_.Cancelar()) QDialog::reject();
}

}  // namespace equipfuel
