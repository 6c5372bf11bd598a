/*
 * Builds and runs three modal-style editors for the lines of a route sheet, all on the same
 * pattern. The constructor fills the controls from the line it is given, takes a snapshot of their
 * texts and only then connects the signals. From there each change goes through a method that
 * reads the controls back into a line, works out the amounts and decides whether Aceptar is
 * enabled. Accepting passes that line to the `guardar_` callback, and the dialog closes only if it
 * returns true. The fuel editor adds a second direction: rules outside the dialog can alter the
 * line, which is then written back to the controls.
 */
#include "app/routes/forms/form_lineas_ruta.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/routes/combus_ruta_linea.h"
#include "app/routes/forms/catalogos_lineas_ruta.h"
#include "app/routes/hoja_ruta.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace routes {
namespace {

// The discount combo's rows keep their rate (percent) under this role.
constexpr int kTasaDescuentoLinea = Qt::UserRole + 1;

// An absent value leaves the box blank, which the readers below tell apart from a typed 0. Callers
// that want a zero to open blank must pass nullopt themselves. Decimals are fixed at two, so a
// figure needing more cannot be filled in through here.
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

// The rows are loaded before the code is chosen, because the choice is made among the rows already
// in the combo. The code travels as the row's data, and `currentData()` gives it back when the
// line is read.
QComboBox* ComboLinea(QWidget* padre, const char* nombre, const calc::CalcContext& ctx, const char* tabla,
                      const char* campo, int codigo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
  app::lists::ElegirEnCombo(*c, codigo);
  return c;
}

// The tax rates in the Spanish form ("21,00"), their code as the data.
void LlenarImpuestosLinea(QComboBox& c, const calc::CalcContext& ctx) {
  // The blank first row carries code 0, which stands for no tax chosen; the line can go back to it
  // at any time.
  c.addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Impuestos Into Memory DbImpuestos from Impuestos", "Order By Impuestos"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    c.addItem(common::FormatearNumero(calc::Numero(q.Campo("IMPUESTOS")), 2), calc::Entero(q.Campo("CODIGO")));
  }
}

QComboBox* ComboImpuestosLinea(QWidget* padre, const calc::CalcContext& ctx, int codigo) {
  auto* c = new QComboBox(padre);
  c->setObjectName("CbImpuesto");
  LlenarImpuestosLinea(*c, ctx);
  app::lists::ElegirEnCombo(*c, codigo);
  return c;
}

// A catalogue combo's row with its "..." button.
QLayout* FilaCatalogoLinea(const calc::CalcContext& ctx, QComboBox* combo, const char* boton,
                           catalogos::TCatalogo catalogo, const char* tabla, const char* campo, QWidget* owner) {
  // The refill callback can run long after this call has returned, so it keeps its own strings and
  // its own copy of the context instead of the pointers and the reference received here.
  const std::string t = tabla, c = campo;
  return ComboConCatalogoRuta(ctx, combo, boton, catalogo, [ctx, t, c](QComboBox& combo) {
    app::lists::LlenarComboCatalogo(combo, ctx, t.c_str(), c.c_str());
  }, owner);
}

// Refills with the tax loader and not the general catalogue one, so that after a visit to the
// catalogue the rates keep their number format and the blank row.
QLayout* FilaImpuestosLinea(const calc::CalcContext& ctx, QComboBox* combo, QWidget* owner) {
  return ComboConCatalogoRuta(ctx, combo, "BtnImpuestos", catalogos::TCatalogo::Impuestos,
                              [ctx](QComboBox& c) { LlenarImpuestosLinea(c, ctx); }, owner);
}

// Keeps a blank box as nullopt, so that missing kilometres never turn into kilometre 0. A figure
// with decimals goes to the nearest integer, halves away from zero: 120,5 gives 121.
std::optional<int> EnteroDeEditLinea(const QLineEdit* e) {
  const auto v = common::NumeroDeEdit(e);
  if (!v) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

// A figure the dialog works out (read-only).
QLineEdit* EditCifraLinea(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// The rows both lines end their amounts with: the tax rate with its
// catalogue button, the taxes and the total worked out.
struct TFilasImpuestos {
  QComboBox* impuesto;
  QLineEdit* impuestos;
  QLineEdit* total;
};
TFilasImpuestos FilasImpuestos(QWidget* padre, QFormLayout& form, const calc::CalcContext& ctx,
                               int tipo_impuesto) {
  // The two read-only boxes start as null and are created in step with their rows, since the order
  // of the `addRow` calls is the order on screen. The caller must store the three pointers: its
  // update method writes to them.
  TFilasImpuestos f{ComboImpuestosLinea(padre, ctx, tipo_impuesto), nullptr, nullptr};
  form.addRow("% Impuestos", FilaImpuestosLinea(ctx, f.impuesto, padre));
  f.impuestos = EditCifraLinea(padre, "EditImpuestos");
  form.addRow("Impuestos", f.impuestos);
  f.total = EditCifraLinea(padre, "EditTotal");
  form.addRow("Total", f.total);
  return f;
}

// The line's notes, the last row.
QPlainTextEdit* FilaNotas(QWidget* padre, QFormLayout& form, const QString& notas) {
  auto* memo = new QPlainTextEdit(notas, padre);
  memo->setObjectName("DbmNotas");
  memo->setMaximumHeight(80);
  form.addRow("Notas", memo);
  return memo;
}

}  // namespace

// The order at the end matters: Aceptar must exist before the first update, the snapshot must come
// before the signals are connected, and a last update follows it. `guardar` must hold a callable,
// as accepting invokes it without a test.
TFormEdItinerariosRuta::TFormEdItinerariosRuta(const calc::CalcContext& ctx, TModoEdicion modo,
                                               const QString& titulo, const TLineaItinerario& linea,
                                               std::function<bool(const TLineaItinerario&)> guardar, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), modo_(modo), linea_(linea), guardar_(std::move(guardar)) {
  setObjectName("TFormEdItinerariosRuta");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cliente_ = ComboLinea(this, "CbCliente", ctx, "Clientes", "CLIENTE", linea.cliente);
  form->addRow("Cliente", FilaCatalogoLinea(ctx, cliente_, "BtnClientes", catalogos::TCatalogo::ClientesRuta,
                                            "Clientes", "CLIENTE", this));
  itinerario_ = ComboLinea(this, "CbItinerario", ctx, "Itinerarios", "ITINERARIO", linea.cod_itinerario);
  form->addRow("Itinerario", FilaCatalogoLinea(ctx, itinerario_, "BtnItinerarios",
                                               catalogos::TCatalogo::ItinerariosRuta, "Itinerarios", "ITINERARIO",
                                               this));
  // The sheet's service text the line carries: shown, never edited.
  auto* ruta = EditCifraLinea(this, "EditRuta");
  // Undoes the right alignment the helper gives to figures, as this box holds text.
  ruta->setAlignment(Qt::AlignLeft);
  ruta->setText(linea.ruta.toUpper());
  form->addRow("Nombre Ruta", ruta);
  km_inicio_ = EditNumeroLinea(this, "EditKmInicio", false,
                               linea.km_inicio ? std::optional<double>(*linea.km_inicio) : std::nullopt);
  form->addRow("Km. Inicio", km_inicio_);
  km_fin_ = EditNumeroLinea(this, "EditKmFin", false, linea.km_fin ? std::optional<double>(*linea.km_fin) : std::nullopt);
  form->addRow("Km. Fin", km_fin_);
  recorrido_ = new QLabel(this);
  recorrido_->setObjectName("DbtRecorrido");
  form->addRow("Recorrido", recorrido_);
  // A price of zero or less opens as a blank box, and a blank box is read back as 0.
  precio_ = EditNumeroLinea(this, "EditPrecio", true, linea.precio > 0 ? std::optional<double>(linea.precio)
                                                                       : std::nullopt);
  form->addRow("Precio", precio_);
  const TFilasImpuestos impuestos = FilasImpuestos(this, *form, ctx, linea.tipo_impuesto);
  impuesto_ = impuestos.impuesto;
  impuestos_ = impuestos.impuestos;
  total_ = impuestos.total;
  notas_ = FilaNotas(this, *form, linea.notas);
  raiz->addLayout(form);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  Actualizar();
  // The snapshot comes from the controls and not from the line, so formatting done while filling
  // them does not count as a change. The update just before it compared with an empty list, which
  // in edit mode leaves Aceptar enabled; the one that closes the constructor puts that right.
  al_abrir_ = Textos();
  for (QLineEdit* e : {km_inicio_, km_fin_, precio_}) connect(e, &QLineEdit::textChanged, this, [this] { Actualizar(); });
  for (QComboBox* c : {cliente_, itinerario_, impuesto_}) {
    connect(c, &QComboBox::currentIndexChanged, this, [this] { Actualizar(); });
  }
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Actualizar(); });
  // Checked when the field is left or Enter is pressed, not at each key, because a number half
  // typed is often below the start: on the way to 1250 the box holds 125. With a start of 1000, an
  // end of 950 warns and gets the focus back; an equal end passes, and so does a missing one.
  connect(km_fin_, &QLineEdit::editingFinished, this, [this] {
    const TLineaItinerario l = Linea();
    if (l.km_inicio && l.km_fin && *l.km_fin < *l.km_inicio) {
      common::MostrarMensaje("Atención", QString::fromUtf8(kKmFinMenores), common::TipoMensaje::Atencion);
      km_fin_->setFocus();
    }
  });
  Actualizar();
}

// Starts from the line received, so whatever has no control here, such as the route text, goes
// back unchanged. Only the fields with an editable control are overwritten.
TLineaItinerario TFormEdItinerariosRuta::Linea() const {
  TLineaItinerario l = linea_;
  l.cliente = cliente_->currentData().toInt();
  // The name is stored only beside a real code, so code and name are always both set or both
  // empty.
  l.s_cliente = l.cliente > 0 ? cliente_->currentText() : QString();
  l.cod_itinerario = itinerario_->currentData().toInt();
  l.itinerario = l.cod_itinerario > 0 ? itinerario_->currentText() : QString();
  l.km_inicio = EnteroDeEditLinea(km_inicio_);
  l.km_fin = EnteroDeEditLinea(km_fin_);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.tipo_impuesto = impuesto_->currentData().toInt();
  l.notas = notas_->toPlainText();
  return l;
}

// Holds the displayed texts of the editable controls, in a fixed order, for comparison with the
// opening ones. The worked-out boxes are left out because they only follow these. Being texts, 10
// and 10,00 count as different.
QStringList TFormEdItinerariosRuta::Textos() const {
  return {cliente_->currentText(), itinerario_->currentText(), km_inicio_->text(), km_fin_->text(), precio_->text(),
          impuesto_->currentText(), notas_->toPlainText()};
}

void TFormEdItinerariosRuta::Actualizar() {
  const TLineaItinerario l = Linea();
  // A start of 0 counts as not given, while the end only has to be present. From 1000 to 1250 the
  // label shows 250; with no start, or a start of 0, it stays blank.
  const bool con_km = l.km_inicio.value_or(0) > 0 && l.km_fin;
  recorrido_->setText(con_km ? common::FormatearNumero(*l.km_fin - *l.km_inicio, 0) : QString());
  // The rate is a percentage, hence the division by 100. The tax goes through `Centimos` before it
  // is added, so the total is built on the very amount shown above it: a price of 100 at 21 %
  // gives 21 of tax and 121 in total.
  const double impuestos = Centimos(l.precio * TasaImpuesto(ctx_, l.tipo_impuesto) / 100.0);
  impuestos_->setText(common::FormatearNumero(impuestos, 2));
  total_->setText(common::FormatearNumero(Centimos(l.precio + impuestos), 2));
  if (aceptar_ == nullptr) return;
  // Typing the opening value back in disables Aceptar again, since the comparison is made afresh
  // on each change. Any mode other than Editar falls under the client rule.
  aceptar_->setEnabled(modo_ == TModoEdicion::Editar ? Textos() != al_abrir_ : l.cliente > 0);
}

// The method is public and can be called without the button, so the enabled state is tested again
// here. When `guardar_` returns false the dialog stays open with all that was typed.
void TFormEdItinerariosRuta::Aceptar() {
  if (!aceptar_->isEnabled()) return;
  if (guardar_(Linea())) accept();
}

TFormEdGastosRuta::TFormEdGastosRuta(const calc::CalcContext& ctx, TModoEdicion modo, const QString& titulo,
                                     const TLineaGasto& linea, std::function<bool(const TLineaGasto&)> guardar,
                                     QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), modo_(modo), linea_(linea), guardar_(std::move(guardar)) {
  setObjectName("TFormEdGastosRuta");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  fecha_ = EditFechaLinea(this, "EditFecha", linea.fecha);
  form->addRow("Fecha", fecha_);
  gasto_ = ComboLinea(this, "CbTipoGasto", ctx, "TipoGastoRuta", "GASTO", linea.gasto);
  form->addRow("Gasto", FilaCatalogoLinea(ctx, gasto_, "BtnTipoGasto", catalogos::TCatalogo::TipoGastoRuta,
                                          "TipoGastoRuta", "GASTO", this));
  factura_ = new QLineEdit(linea.factura, this);
  factura_->setObjectName("EditFactura");
  factura_->setMaxLength(10);
  // `textEdited` fires for typing only, so the `setText` inside does not call this handler again,
  // though it does emit `textChanged`. The comparison avoids rewriting text already in capitals,
  // which would send the cursor to the end at each key.
  connect(factura_, &QLineEdit::textEdited, factura_, [this](const QString& t) {
    if (t != t.toUpper()) factura_->setText(t.toUpper());
  });
  form->addRow("Factura", factura_);
  cantidad_ = EditNumeroLinea(this, "EditCantidad", true, linea.cantidad);
  form->addRow("Cantidad", cantidad_);
  precio_ = EditNumeroLinea(this, "EditPrecio", true, linea.precio);
  form->addRow("Precio", precio_);
  importe_ = EditCifraLinea(this, "EditImporte");
  form->addRow("Importe", importe_);
  const TFilasImpuestos impuestos = FilasImpuestos(this, *form, ctx, linea.tipo_impuesto);
  impuesto_ = impuestos.impuesto;
  impuestos_ = impuestos.impuestos;
  total_ = impuestos.total;
  forma_pago_ = ComboLinea(this, "CbFormaPago", ctx, "FormaPagoCombus", "FORMA_PAGO", linea.forma_pago);
  form->addRow("Forma de Pago", FilaCatalogoLinea(ctx, forma_pago_, "BtnFormaPago",
                                                  catalogos::TCatalogo::FormasPagoCombus, "FormaPagoCombus",
                                                  "FORMA_PAGO", this));
  notas_ = FilaNotas(this, *form, linea.notas);
  raiz->addLayout(form);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  // Fills the worked-out boxes before the snapshot. The enabled state it leaves in edit mode is
  // provisional, as there are no opening texts to compare with until the next line.
  Actualizar();
  al_abrir_ = Textos();
  for (QLineEdit* e : {fecha_, factura_, cantidad_, precio_}) {
    connect(e, &QLineEdit::textChanged, this, [this] { Actualizar(); });
  }
  for (QComboBox* c : {gasto_, impuesto_, forma_pago_}) {
    connect(c, &QComboBox::currentIndexChanged, this, [this] { Actualizar(); });
  }
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Actualizar(); });
  Actualizar();
}

// Same overlay as in the itinerary dialog: the received line is the base and the controls replace
// their own fields. Blank quantity and price become 0, and a name is kept only beside a code above
// 0.
TLineaGasto TFormEdGastosRuta::Linea() const {
  TLineaGasto l = linea_;
  l.fecha = common::FechaDeEdit(fecha_);
  l.gasto = gasto_->currentData().toInt();
  l.s_gasto = l.gasto > 0 ? gasto_->currentText() : QString();
  // Put in capitals here as well, because an invoice number loaded from the line never passed
  // through the typing handler.
  l.factura = factura_->text().toUpper();
  l.cantidad = common::NumeroDeEdit(cantidad_).value_or(0);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.tipo_impuesto = impuesto_->currentData().toInt();
  l.forma_pago = forma_pago_->currentData().toInt();
  l.s_forma_pago = l.forma_pago > 0 ? forma_pago_->currentText() : QString();
  l.notas = notas_->toPlainText();
  return l;
}

QStringList TFormEdGastosRuta::Textos() const {
  return {fecha_->text(),         gasto_->currentText(),    factura_->text(),      cantidad_->text(),
          precio_->text(),        impuesto_->currentText(), forma_pago_->currentText(), notas_->toPlainText()};
}

void TFormEdGastosRuta::Actualizar() {
  const TLineaGasto l = Linea();
  // The base is settled first and the tax is taken on that figure, so the three boxes agree with
  // each other: 4 units at 12,50 give 50 of base, at 10 % a tax of 5 and a total of 55.
  const double base = Centimos(l.cantidad * l.precio);
  const double impuestos = Centimos(base * TasaImpuesto(ctx_, l.tipo_impuesto) / 100.0);
  importe_->setText(common::FormatearNumero(base, 2));
  impuestos_->setText(common::FormatearNumero(impuestos, 2));
  total_->setText(common::FormatearNumero(Centimos(base + impuestos), 2));
  if (aceptar_ == nullptr) return;
  // When adding, the quantity is tested as text and not as a value, because `Linea()` turns a
  // blank box into 0 and the difference would be lost.
  aceptar_->setEnabled(modo_ == TModoEdicion::Editar
                           ? Textos() != al_abrir_
                           : l.fecha.isValid() && l.gasto > 0 && !cantidad_->text().trimmed().isEmpty());
}

// Refuses while the button is disabled, so a direct call keeps to the same conditions as a click.
// A false from `guardar_` leaves the dialog open.
void TFormEdGastosRuta::Aceptar() {
  if (!aceptar_->isEnabled()) return;
  if (guardar_(Linea())) accept();
}

// `vales_` is read from the configuration once and decides which payment control is created; the
// other pointer stays null for the life of the dialog, so code that touches either must test it.
// Controls are filled first, then shown through `Mostrar()`, then recorded, and only after that
// connected.
TFormEdCombusRuta::TFormEdCombusRuta(const calc::CalcContext& ctx, TModoEdicion modo, const TPestanaCombus& pestana,
                                     const TLineaCombusRuta& linea,
                                     std::function<bool(const TLineaCombusRuta&)> guardar, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      modo_(modo),
      linea_(linea),
      vales_(ctx.Config().Vales_Combus),
      guardar_(std::move(guardar)) {
  setObjectName("TFormEdCombusRuta");
  setWindowTitle(modo == TModoEdicion::Anadir   ? QStringLiteral("Añadir Combustible")
                 : modo == TModoEdicion::Editar ? QStringLiteral("Editar Combustible")
                                                : QStringLiteral("Eliminar Combustible"));
  auto* raiz = new QVBoxLayout(this);
  // One tab sheet: the line's fuel.
  auto* pestanas = new QTabWidget(this);
  pestanas->setObjectName("PcEdCombusRuta");
  auto* hoja = new QWidget(pestanas);
  // The object name carries the fuel slot: a line of slot 2 gives TsEdCombus2.
  hoja->setObjectName(QStringLiteral("TsEdCombus%1").arg(linea.slot));
  pestanas->addTab(hoja, pestana.titulo.isEmpty() ? linea.s_combustible : pestana.titulo);
  auto* capa_hoja = new QVBoxLayout(hoja);
  capa_hoja->setContentsMargins(0, 0, 0, 0);
  auto* datos = new QWidget(hoja);
  datos->setObjectName("PnlDatos");
  capa_hoja->addWidget(datos);
  auto* form = new QFormLayout(datos);
  fecha_ = EditFechaLinea(datos, "EditFecha", linea.fecha);
  form->addRow("Fecha", fecha_);
  auto* grupo = app::lists::GrupoSiNo(QStringLiteral(" Combustible Própio "), si_, no_, datos);
  grupo->setObjectName("RgCombus");
  form->addRow(grupo);
  deposito_ = ComboLinea(datos, "CbDeposito", ctx, "DepoCombus", "DEPOSITO", linea.deposito);
  form->addRow("Depósito", deposito_);
  surtidor_ = new QComboBox(datos);
  surtidor_->setObjectName("CbSurtidor");
  // One loader serves both the first fill and the refill after the catalogue button, so the list
  // is built the same way each time.
  const auto llenar_surtidores = [ctx](QComboBox& c) { app::lists::LlenarComboCatalogo(c, ctx, "OtrosDepCombus", "DEPOSITO"); };
  llenar_surtidores(*surtidor_);
  app::lists::ElegirEnCombo(*surtidor_, linea.surtidor);
  // The row's layout is kept because the form knows this row by its layout and not by the combo;
  // `MostrarPropio()` needs it to hide the label and the button along with the box.
  fila_surtidor_ = ComboConCatalogoRuta(ctx, surtidor_, "BtnDepositos", catalogos::TCatalogo::SurtidoresCombus,
                                        llenar_surtidores, this, [this] { ActualizarAceptar(); });
  form->addRow("Surtidor", fila_surtidor_);
  // The button is created inside the helper, so it can only be reached by its object name; the
  // test covers the case where it is not found.
  if (auto* b = findChild<QWidget*>("BtnDepositos")) b->setToolTip("Base de datos auxiliar de Depósitos de Combustible");
  stock_ = new QLabel(datos);
  stock_->setObjectName(vales_ ? "DbTextStockVales" : "DbTextStock");
  form->addRow(vales_ ? "Stock Vales" : "Stock", stock_);
  km_anterior_ = EditNumeroLinea(datos, "EditKmAnterior", false,
                                 linea.km_anterior ? std::optional<double>(*linea.km_anterior) : std::nullopt);
  form->addRow("Km. Anterior", km_anterior_);
  km_actual_ = EditNumeroLinea(datos, "EditKmActual", false,
                               linea.km_actual ? std::optional<double>(*linea.km_actual) : std::nullopt);
  form->addRow("Km. Actual", km_actual_);
  recorrido_ = new QLabel(datos);
  recorrido_->setObjectName("DBText1");
  form->addRow("Recorrido", recorrido_);
  // A quantity of 0 opens blank, since `Calcular()` and `ActualizarAceptar()` take a blank box as
  // not entered yet.
  cantidad_ = EditNumeroLinea(datos, "EditCantidad", true, linea.cantidad > 0 ? std::optional<double>(linea.cantidad)
                                                                               : std::nullopt);
  cantidad_->setToolTip("Cantidad repostada en Litros");
  form->addRow("Cantidad", cantidad_);
  // Left empty here and built apart from the other number boxes: `Mostrar()` fills it with three
  // decimals, where the shared helper would cut a litre price such as 1,459 to two.
  precio_ = new QLineEdit(datos);
  precio_->setObjectName("EditPrecio");
  common::PrepararEditNumero(precio_, true, false);
  precio_->setToolTip("Precio del litro");
  form->addRow("Precio", precio_);
  importe_ = new QLineEdit(datos);
  importe_->setObjectName("EditImporte");
  importe_->setReadOnly(true);
  form->addRow("Importe", importe_);
  descuento_ = new QComboBox(datos);
  descuento_->setObjectName("CbDescuento");
  descuento_->addItem(QString(), 0);
  {
    // The inner block ends the query as soon as the rows are loaded.
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo, Descuento Into Memory DbDescuentos from Descuentos", "Order By Descuento"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const double tasa = calc::Numero(q.Campo("DESCUENTO"));
      descuento_->addItem(common::FormatearNumero(tasa, 2), calc::Entero(q.Campo("CODIGO")));
      // The rate goes with the row as a number, so the amounts use the value read from the table
      // and not the two-decimal caption. The index is that of the row just added.
      descuento_->setItemData(descuento_->count() - 1, tasa, kTasaDescuentoLinea);
    }
  }
  app::lists::ElegirEnCombo(*descuento_, linea.cod_descuento);
  form->addRow("% Descuento", descuento_);
  importe_descuento_ = new QLineEdit(datos);
  importe_descuento_->setObjectName("EditDescuento");
  importe_descuento_->setReadOnly(true);
  form->addRow("Descuento", importe_descuento_);
  total_ = new QLineEdit(datos);
  total_->setObjectName("EditTotal");
  total_->setReadOnly(true);
  form->addRow("Total", total_);
  // Exactly one of the two payment controls is created here, and from then on `vale_` being null
  // is what tells the modes apart.
  if (vales_) {
    // The voucher number, in capitals.
    vale_ = new QLineEdit(linea.s_forma_pago, datos);
    vale_->setObjectName("EditFormaPago");
    vale_->setMaxLength(20);
    connect(vale_, &QLineEdit::textEdited, vale_, [this](const QString& t) {
      if (t != t.toUpper()) vale_->setText(t.toUpper());
    });
    form->addRow("Vale", vale_);
  } else {
    forma_pago_ = new QComboBox(datos);
    forma_pago_->setObjectName("CbFormaPago");
    const auto llenar = [ctx](QComboBox& c) { app::lists::LlenarComboCatalogo(c, ctx, "FormaPagoCombus", "FORMA_PAGO"); };
    llenar(*forma_pago_);
    app::lists::ElegirEnCombo(*forma_pago_, linea.forma_pago);
    form->addRow("Forma de Pago", ComboConCatalogoRuta(ctx, forma_pago_, "BtnBdAuxFormaPago",
                                                        catalogos::TCatalogo::FormasPagoCombus, llenar, this,
                                                        [this] { ActualizarAceptar(); }));
    if (auto* b = findChild<QWidget*>("BtnBdAuxFormaPago"))
      b->setToolTip("Base de datos auxiliar de Formas de pago del combustible");
  }
  repostado_ = new QComboBox(datos);
  repostado_->setObjectName("CbRepostadoPor");
  const auto llenar_personal = [ctx](QComboBox& c) { app::lists::LlenarComboCatalogo(c, ctx, "Conductores", "CONDUCTOR"); };
  llenar_personal(*repostado_);
  app::lists::ElegirEnCombo(*repostado_, linea.repostado_por);
  form->addRow("Repostado por...", ComboConPersonalRuta(repostado_, "BtnConductores", llenar_personal, this,
                                                         [this] { ActualizarAceptar(); }));
  if (auto* b = findChild<QWidget*>("BtnConductores")) b->setToolTip("Base de datos auxiliar de Conductores");
  raiz->addWidget(pestanas, 1);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });

  (linea.propio ? si_ : no_)->setChecked(true);
  // Runs after the radio button is set, because it shows the tank or the pump according to it, and
  // before the signals are connected, so opening a line does not trigger the rules for a change of
  // fuel origin. The snapshot has to follow it, as the price is filled in there.
  Mostrar();
  al_abrir_ = Textos();
  // Connecting one button of the pair is enough: it changes state in both directions, and
  // connecting the other would run the switch twice.
  connect(si_, &QRadioButton::toggled, this, [this](bool si) { ElegirPropio(si); });
  // `activated` answers to the user's choice only, so the tank set by `Mostrar()` does not come
  // back here. The line is read from the controls first, to carry along what has been typed, and
  // replaces `linea_` only when the call returns true.
  connect(deposito_, &QComboBox::activated, this, [this] {
    TLineaCombusRuta l = Linea();
    if (ElegirDepositoCombusRuta(ctx_, l, deposito_->currentData().toInt())) {
      linea_ = l;
      Mostrar();
    }
    ActualizarAceptar();
  });
  // Only warns: the focus is not moved and Aceptar is not affected. A previous reading of 1200 and
  // a current one of 1150 bring up the message; equal readings do not.
  connect(km_actual_, &QLineEdit::editingFinished, this, [this] {
    const TLineaCombusRuta l = Linea();
    if (l.km_actual && l.km_anterior && *l.km_actual < *l.km_anterior) {
      common::MostrarMensaje("Atención", QString::fromUtf8(kKmFinMenores), common::TipoMensaje::Atencion);
    }
  });
  for (QLineEdit* e : {fecha_, km_anterior_, km_actual_, cantidad_, precio_}) {
    connect(e, &QLineEdit::textChanged, this, [this] {
      Calcular();
      ActualizarAceptar();
    });
  }
  if (vale_) connect(vale_, &QLineEdit::textChanged, this, [this] { ActualizarAceptar(); });
  // The tank combo is missing from this list because it has its own handler above. In vouchers
  // mode `forma_pago_` is null and is skipped.
  for (QComboBox* c : {surtidor_, descuento_, forma_pago_, repostado_}) {
    if (c == nullptr) continue;
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
      Calcular();
      ActualizarAceptar();
    });
  }
  // Disabling the panel locks all its controls at once. Aceptar has to be enabled by hand, as
  // `ActualizarAceptar()` does nothing in this mode, and the focus starts on the cancel button.
  if (modo_ == TModoEdicion::Eliminar) {
    datos->setEnabled(false);
    aceptar_->setEnabled(true);
    if (auto* cancelar = findChild<QPushButton*>("BtnCancelar")) cancelar->setFocus();
  } else {
    ActualizarAceptar();
  }
}

// Writes back from `linea_` only the tank, the pump and the price. The caller must first have
// brought `linea_` up to date through `Linea()`, or the price typed since then would be replaced
// by the old one.
void TFormEdCombusRuta::Mostrar() {
  {
    // Without the blockers, setting the pump or the price would run the recalculation with some
    // controls new and others still old. They are released at the end of the block, and a single
    // `Calcular()` follows.
    const QSignalBlocker b1(deposito_), b2(surtidor_), b3(precio_);
    app::lists::ElegirEnCombo(*deposito_, linea_.deposito);
    app::lists::ElegirEnCombo(*surtidor_, linea_.surtidor);
    precio_->setText(linea_.precio > 0 ? common::FormatearNumero(linea_.precio, 3) : QString());
  }
  MostrarPropio();
  Calcular();
}

void TFormEdCombusRuta::MostrarPropio() {
  const bool propio = si_->isChecked();
  deposito_->setVisible(propio);
  surtidor_->setVisible(!propio);
  // Hiding the combos alone would leave their labels behind, so the whole rows are switched. The
  // form is reached through the tank combo's parent, the data panel.
  if (auto* f = qobject_cast<QFormLayout*>(deposito_->parentWidget()->layout())) {
    f->setRowVisible(deposito_, propio);
    if (fila_surtidor_ != nullptr) f->setRowVisible(fila_surtidor_, !propio);
  }
  // With outside fuel the tank counts as 0, which leaves the stock label blank. The stock is
  // looked up when this method runs, so typing a quantity does not alter the figure shown.
  const int deposito = propio ? deposito_->currentData().toInt() : 0;
  stock_->setText(deposito > 0 ? common::FormatearNumero(StockDepositoRuta(ctx_, deposito, vales_ || !ctx_.Config().F_Cantidad), 2)
                               : QString());
}

// The radio button has already changed when this runs, so `Linea()` has dropped the code of the
// side being left: on switching to NO the tank is already 0. The outside rule then works on that
// copy, and the result becomes the new base line and is shown.
void TFormEdCombusRuta::ElegirPropio(bool propio) {
  TLineaCombusRuta l = Linea();
  ElegirPropioCombusRuta(ctx_, l, propio);
  linea_ = l;
  Mostrar();
  ActualizarAceptar();
}

void TFormEdCombusRuta::Calcular() {
  const TLineaCombusRuta l = Linea();
  // Tested on the texts because blank boxes read as 0: with either one missing the amounts stay
  // blank and do not show zeros.
  const bool hay = !cantidad_->text().trimmed().isEmpty() && !precio_->text().trimmed().isEmpty();
  const TImportesCombusRuta i = ImportesCombusRuta(l.cantidad, l.precio, l.tipo_descuento);
  importe_->setText(hay ? common::FormatearNumero(i.importe, 2) : QString());
  importe_descuento_->setText(hay ? common::FormatearNumero(i.descuento, 2) : QString());
  total_->setText(hay ? common::FormatearNumero(i.total, 2) : QString());
  // The first test also guarantees that the current reading exists before it is dereferenced. From
  // 1000 to 1350 the label shows 350; a current reading of 900 leaves it blank.
  const bool con_km = l.km_actual.value_or(0) != 0 && l.km_anterior && *l.km_actual >= *l.km_anterior;
  recorrido_->setText(con_km ? common::FormatearNumero(*l.km_actual - *l.km_anterior, 0) : QString());
}

// Takes in both the tank and the pump, even the one hidden at the moment, and whichever payment
// control exists. The opening copy is never renewed, so changes made by the tank and origin rules
// count as edits too.
QStringList TFormEdCombusRuta::Textos() const {
  QStringList t{si_->isChecked() ? "SI" : "NO", fecha_->text(), km_anterior_->text(), km_actual_->text(),
                deposito_->currentText(), surtidor_->currentText(), cantidad_->text(), precio_->text(),
                descuento_->currentText(), repostado_->currentText()};
  t << (vale_ ? vale_->text() : forma_pago_->currentText());
  return t;
}

// The null test matters because the catalogue callbacks are handed out before the button is
// created. Delete mode returns at once so that the state set by the constructor stands.
void TFormEdCombusRuta::ActualizarAceptar() {
  if (aceptar_ == nullptr || modo_ == TModoEdicion::Eliminar) return;
  if (modo_ == TModoEdicion::Editar) {
    aceptar_->setEnabled(Textos() != al_abrir_);
    return;
  }
  // Only the combo of the chosen origin counts; a value left in the hidden one does not satisfy
  // the condition.
  const bool origen = si_->isChecked() ? !deposito_->currentText().isEmpty() : !surtidor_->currentText().isEmpty();
  aceptar_->setEnabled((si_->isChecked() || no_->isChecked()) && common::FechaDeEdit(fecha_).isValid() &&
                       !cantidad_->text().trimmed().isEmpty() && origen);
}

// Lays the controls over `linea_`, which may already hold changes from the tank and origin rules,
// so fields without a control keep those values.
TLineaCombusRuta TFormEdCombusRuta::Linea() const {
  TLineaCombusRuta l = linea_;
  l.fecha = common::FechaDeEdit(fecha_);
  l.propio = si_->isChecked();
  // Tank and pump exclude each other: the side not in use gets code 0 and an empty name, whatever
  // its hidden combo still shows.
  l.deposito = l.propio ? deposito_->currentData().toInt() : 0;
  l.s_deposito = l.propio && l.deposito > 0 ? deposito_->currentText() : QString();
  l.surtidor = l.propio ? 0 : surtidor_->currentData().toInt();
  l.s_surtidor = !l.propio && l.surtidor > 0 ? surtidor_->currentText() : QString();
  l.km_anterior = EnteroDeEditLinea(km_anterior_);
  l.km_actual = EnteroDeEditLinea(km_actual_);
  l.cantidad = common::NumeroDeEdit(cantidad_).value_or(0);
  l.precio = common::NumeroDeEdit(precio_).value_or(0);
  l.cod_descuento = descuento_->currentData().toInt();
  // The blank row has no rate stored with it, so without a discount code the rate is set to 0
  // outright.
  l.tipo_descuento = l.cod_descuento > 0 ? descuento_->currentData(kTasaDescuentoLinea).toDouble() : 0;
  // In vouchers mode the voucher number travels in the payment name field, with payment code 0.
  // The capitals are applied here too, as a number loaded from the line has not gone through the
  // typing handler.
  if (vale_) {
    l.forma_pago = 0;
    l.s_forma_pago = vale_->text().trimmed().toUpper();
  } else {
    l.forma_pago = forma_pago_->currentData().toInt();
    l.s_forma_pago = l.forma_pago > 0 ? forma_pago_->currentText() : QString();
  }
  l.repostado_por = repostado_->currentData().toInt();
  l.s_repos_por = l.repostado_por > 0 ? repostado_->currentText() : QString();
  return l;
}

// Declining the confirmation leaves the dialog open and nothing is handed over. When deleting, the
// line passed to `guardar_` is still read from the controls, which keep their values while
// disabled.
void TFormEdCombusRuta::Aceptar() {
  if (!aceptar_->isEnabled()) return;
  if (modo_ == TModoEdicion::Eliminar && !warehouse::ConfirmarEliminar()) return;
  if (guardar_(Linea())) accept();
}

}  // namespace routes
