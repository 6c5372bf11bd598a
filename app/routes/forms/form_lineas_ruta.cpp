#include "app/routes/forms/form_lineas_ruta.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/calc/calc_datos.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace routes {
namespace {

QLineEdit* EditNumeroLinea(QWidget* padre, const char* nombre, bool decimales, const std::optional<double>& valor) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  common::PrepararEditNumero(e, decimales, false);
  if (valor) e->setText(common::FormatearNumero(*valor, decimales ? 2 : 0));
  return e;
}

QLineEdit* EditFechaLinea(QWidget* padre, const char* nombre, const QDate& fecha) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  common::PrepararEditFecha(e, false);
  common::PonerFechaEnEdit(e, fecha);
  return e;
}

QComboBox* ComboLinea(QWidget* padre, const char* nombre, const calc::CalcContext& ctx, const char* tabla,
                      const char* campo, int codigo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
  app::lists::ElegirEnCombo(*c, codigo);
  return c;
}

// The tax rates in the Spanish form ("21,00"), their code as the data.
QComboBox* ComboImpuestosLinea(QWidget* padre, const calc::CalcContext& ctx, int codigo) {
  auto* c = new QComboBox(padre);
  c->setObjectName("CbImpuesto");
  c->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Impuestos Into Memory DbImpuestos from Impuestos", "Order By Impuestos"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    c->addItem(common::FormatearNumero(calc::Numero(q.Campo("IMPUESTOS")), 2), calc::Entero(q.Campo("CODIGO")));
  }
  app::lists::ElegirEnCombo(*c, codigo);
  return c;
}

std::optional<int> EnteroDeEditLinea(const QLineEdit* e) {
  const auto v = common::NumeroDeEdit(e);
  if (!v) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

void Pie(common::tFormBase& form, QVBoxLayout& raiz, const std::function<void()>& aceptar) {
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  app::lists::BotonesAceptarCancelar(form, *pie, aceptar);
  raiz.addLayout(pie);
}

}  // namespace

TFormEdItinerariosRuta::TFormEdItinerariosRuta(const calc::CalcContext& ctx, const QString& titulo,
                                               const TLineaItinerario& linea,
                                               std::function<bool(const TLineaItinerario&)> guardar, QWidget* owner)
    : common::tFormBase(owner), linea_(linea), guardar_(std::move(guardar)) {
  setObjectName("TFormEdItinerariosRuta");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cliente_ = ComboLinea(this, "CbCliente", ctx, "Clientes", "CLIENTE", linea.cliente);
  form->addRow("Cliente", cliente_);
  itinerario_ = ComboLinea(this, "CbItinerario", ctx, "Itinerarios", "ITINERARIO", linea.cod_itinerario);
  form->addRow("Itinerario", itinerario_);
  km_inicio_ = EditNumeroLinea(this, "EditKmInicio", false,
                               linea.km_inicio ? std::optional<double>(*linea.km_inicio) : std::nullopt);
  form->addRow("Km. Inicio", km_inicio_);
  km_fin_ = EditNumeroLinea(this, "EditKmFin", false, linea.km_fin ? std::optional<double>(*linea.km_fin) : std::nullopt);
  form->addRow("Km. Fin", km_fin_);
  precio_ = EditNumeroLinea(this, "EditPrecio", true, linea.precio);
  form->addRow("Precio", precio_);
  impuesto_ = ComboImpuestosLinea(this, ctx, linea.tipo_impuesto);
  form->addRow("Impuesto", impuesto_);
  raiz->addLayout(form);
  Pie(*this, *raiz, [this] { Aceptar(); });
}

void TFormEdItinerariosRuta::Aceptar() {
  TLineaItinerario l = linea_;
  l.cliente = cliente_->currentData().toInt();
  l.s_cliente = cliente_->currentText();
  l.cod_itinerario = itinerario_->currentData().toInt();
  l.itinerario = itinerario_->currentText();
  l.km_inicio = EnteroDeEditLinea(km_inicio_);
  l.km_fin = EnteroDeEditLinea(km_fin_);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.tipo_impuesto = impuesto_->currentData().toInt();
  if (guardar_(l)) accept();
}

TFormEdGastosRuta::TFormEdGastosRuta(const calc::CalcContext& ctx, const QString& titulo, const TLineaGasto& linea,
                                     std::function<bool(const TLineaGasto&)> guardar, QWidget* owner)
    : common::tFormBase(owner), linea_(linea), guardar_(std::move(guardar)) {
  setObjectName("TFormEdGastosRuta");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  fecha_ = EditFechaLinea(this, "EditFecha", linea.fecha);
  form->addRow("Fecha", fecha_);
  gasto_ = ComboLinea(this, "CbTipoGasto", ctx, "TipoGastoRuta", "GASTO", linea.gasto);
  form->addRow("Tipo de Gasto", gasto_);
  factura_ = new QLineEdit(linea.factura, this);
  factura_->setObjectName("EditFactura");
  factura_->setMaxLength(10);
  form->addRow("Factura", factura_);
  cantidad_ = EditNumeroLinea(this, "EditCantidad", true, linea.cantidad);
  form->addRow("Cantidad", cantidad_);
  precio_ = EditNumeroLinea(this, "EditPrecio", true, linea.precio);
  form->addRow("Precio", precio_);
  impuesto_ = ComboImpuestosLinea(this, ctx, linea.tipo_impuesto);
  form->addRow("Impuesto", impuesto_);
  forma_pago_ = ComboLinea(this, "CbFormaPago", ctx, "FormaPagoCombus", "FORMA_PAGO", linea.forma_pago);
  form->addRow("Forma de Pago", forma_pago_);
  raiz->addLayout(form);
  Pie(*this, *raiz, [this] { Aceptar(); });
}

void TFormEdGastosRuta::Aceptar() {
  TLineaGasto l = linea_;
  l.fecha = common::FechaDeEdit(fecha_);
  l.gasto = gasto_->currentData().toInt();
  l.s_gasto = gasto_->currentText();
  l.factura = factura_->text();
  l.cantidad = common::NumeroDeEdit(cantidad_).value_or(0);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.tipo_impuesto = impuesto_->currentData().toInt();
  l.forma_pago = forma_pago_->currentData().toInt();
  l.s_forma_pago = forma_pago_->currentText();
  if (guardar_(l)) accept();
}

TFormEdCombusRuta::TFormEdCombusRuta(const calc::CalcContext& ctx, int vehiculo, const QString& titulo,
                                     const TLineaCombusRuta& linea, std::function<bool(const TLineaCombusRuta&)> guardar,
                                     QWidget* owner)
    : common::tFormBase(owner), linea_(linea), guardar_(std::move(guardar)) {
  setObjectName("TFormEdCombusRuta");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  combus_ = new QComboBox(this);
  combus_->setObjectName("CbCombustible");
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Combustible, Cod_Combus, Orden_Combus Into Memory DbCombusVehi from CombusVehi",
                       "Where Matricula = :v", "Order By Orden_Combus"});
    q.Param("v").SetAsInteger(vehiculo);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const int orden = calc::Entero(q.Campo("ORDEN_COMBUS"));
      if (orden < 1 || orden > 3) continue;
      combus_->addItem(calc::Texto(q.Campo("COMBUSTIBLE")),
                       QList<QVariant>{orden, calc::Entero(q.Campo("COD_COMBUS"))});
    }
  }
  for (int i = 0; i < combus_->count(); ++i) {
    if (combus_->itemData(i).toList().value(0).toInt() == linea.orden_combus) combus_->setCurrentIndex(i);
  }
  form->addRow("Combustible", combus_);
  fecha_ = EditFechaLinea(this, "EditFecha", linea.fecha);
  form->addRow("Fecha", fecha_);
  form->addRow(app::lists::GrupoSiNo("Combustible Propio", si_, no_, this));
  (linea.propio ? si_ : no_)->setChecked(true);
  connect(si_, &QRadioButton::toggled, this, [this] { MostrarPropio(); });
  deposito_ = ComboLinea(this, "CbDeposito", ctx, "DepoCombus", "DEPOSITO", linea.deposito);
  form->addRow("Depósito", deposito_);
  surtidor_ = ComboLinea(this, "CbSurtidor", ctx, "OtrosDepCombus", "DEPOSITO", linea.surtidor);
  form->addRow("Surtidor", surtidor_);
  km_anterior_ = EditNumeroLinea(this, "EditKmAnterior", false,
                                 linea.km_anterior ? std::optional<double>(*linea.km_anterior) : std::nullopt);
  form->addRow("Km. Anterior", km_anterior_);
  km_actual_ = EditNumeroLinea(this, "EditKmActual", false,
                               linea.km_actual ? std::optional<double>(*linea.km_actual) : std::nullopt);
  form->addRow("Km. Actual", km_actual_);
  cantidad_ = EditNumeroLinea(this, "EditCantidad", true, linea.cantidad);
  form->addRow("Cantidad", cantidad_);
  precio_ = EditNumeroLinea(this, "EditPrecio", true, linea.precio);
  form->addRow("Precio", precio_);
  descuento_ = EditNumeroLinea(this, "EditDescuento", true, linea.tipo_descuento);
  form->addRow("% Descuento", descuento_);
  forma_pago_ = ComboLinea(this, "CbFormaPago", ctx, "FormaPagoCombus", "FORMA_PAGO", linea.forma_pago);
  form->addRow("Forma de Pago", forma_pago_);
  raiz->addLayout(form);
  Pie(*this, *raiz, [this] { Aceptar(); });
  MostrarPropio();
}

void TFormEdCombusRuta::MostrarPropio() {
  deposito_->setEnabled(si_->isChecked());
  surtidor_->setEnabled(!si_->isChecked());
}

void TFormEdCombusRuta::Aceptar() {
  TLineaCombusRuta l = linea_;
  const QList<QVariant> combus = combus_->currentData().toList();
  l.orden_combus = combus.isEmpty() ? 1 : combus.value(0).toInt();
  l.slot = l.orden_combus;
  l.combustible = combus.value(1).toInt();
  l.s_combustible = combus_->currentText();
  l.fecha = common::FechaDeEdit(fecha_);
  l.propio = si_->isChecked();
  l.deposito = l.propio ? deposito_->currentData().toInt() : 0;
  l.s_deposito = l.propio ? deposito_->currentText() : QString();
  l.surtidor = l.propio ? 0 : surtidor_->currentData().toInt();
  l.s_surtidor = l.propio ? QString() : surtidor_->currentText();
  l.km_anterior = EnteroDeEditLinea(km_anterior_);
  l.km_actual = EnteroDeEditLinea(km_actual_);
  l.cantidad = common::NumeroDeEdit(cantidad_).value_or(0);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.tipo_descuento = common::NumeroDeEdit(descuento_).value_or(0);
  l.forma_pago = forma_pago_->currentData().toInt();
  l.s_forma_pago = forma_pago_->currentText();
  if (guardar_(l)) accept();
}

}  // namespace routes
