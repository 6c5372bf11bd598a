/*
 * The tool-line dialog is a two-way view over a line controller that the caller owns. Mostrar
 * copies the controller's data into the controls, Tomar copies the controls back after each change
 * by the user, and both end in ActivarArticulo, which settles what is enabled and asks the
 * controller whether the line can be accepted. A flag keeps the writes of Mostrar from returning
 * through Tomar. The function at the end creates controller and dialog together and runs them
 * modally.
 */
#include "app/vehicles/forms/form_dotacion_linea.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/calc/edicion_documento.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/vehicles/dotacion.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/warehouse/ventanas_almacen.h"
#include "app/warehouse/moneda.h"
#include "common/controles_fecha.h"

namespace vehicles {
namespace {

// An unset amount shows as an empty box, which keeps it apart from a real zero.
QString TextoMoneda(const std::optional<warehouse::TCurrency>& v) {
  return v ? common::FormatearNumero(warehouse::Real(*v), 2) : QString();
}

// Text that cannot be read as a number becomes an unset amount, not zero.
std::optional<warehouse::TCurrency> LeerMonedaEdit(const QLineEdit* edit) {
  const std::optional<double> v = common::LeerTextoNumero(edit->text(), true, false);
  return v ? std::optional(warehouse::Moneda(*v)) : std::nullopt;
}

}  // namespace

TFormEdDotacion::TFormEdDotacion(const calc::CalcContext& ctx, purchasing::TEdicionLineaMaterial& edicion,
                                 warehouse::TModoEdicion modo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), ed_(edicion), modo_(modo) {
  setObjectName("TFormEdDotacion");
  setWindowTitle("Editar Dotación de Herramientas");
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  QRadioButton* almacen_no = nullptr;
  datos->addRow(GrupoSiNo(" Descontar de Almacén ", almacen_si_, almacen_no, this));
  articulo_ = new QLineEdit(this);
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  articulo_->installEventFilter(this);
  btn_articulo_ = new QPushButton("...", this);
  btn_articulo_->setObjectName("BtnArticulo");
  datos->addRow("Artículo", ConBoton(this, articulo_, btn_articulo_));
  nombre_ = new QLineEdit(this);
  nombre_->setObjectName("EdHerramienta");
  nombre_->setMaxLength(40);
  datos->addRow("Herramienta", nombre_);
  fecha_ = new QLineEdit(this);
  common::PrepararEditFecha(fecha_, false);
  datos->addRow("Fecha Alta", fecha_);
  cantidad_ = new QLineEdit(this);
  cantidad_->setObjectName("EdCantidad");
  datos->addRow("Cantidad", cantidad_);
  precio_ = new QLineEdit(this);
  precio_->setObjectName("EdPrecio");
  datos->addRow("Precio", precio_);
  descuento_ = new QComboBox(this);
  LlenarComboCatalogo(*descuento_, ctx, "Descuentos", "DESCUENTO");
  datos->addRow("% Dcto", descuento_);
  impuesto_ = new QComboBox(this);
  LlenarComboCatalogo(*impuesto_, ctx, "Impuestos", "IMPUESTOS");
  datos->addRow("% Aplicado", impuesto_);
  notas_ = new QPlainTextEdit(this);
  datos->addRow("Notas", notas_);
  layout->addLayout(datos);
  aceptar_ = BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  // Must come after aceptar_ is set, since Mostrar ends by enabling or disabling that button.
  Mostrar();
  // A deletion shows the line only for confirmation, so all but the push buttons is switched off.
  // This runs after Mostrar, which would enable nothing here again: ActivarArticulo already keeps
  // the article box and its button disabled in this mode.
  if (modo_ == warehouse::TModoEdicion::Eliminar) {
    for (QWidget* w : findChildren<QWidget*>()) {
      if (w != aceptar_ && qobject_cast<QPushButton*>(w) == nullptr) w->setEnabled(false);
    }
  }
  connect(almacen_si_, &QRadioButton::toggled, this, [this] { Tomar(); });
  connect(btn_articulo_, &QPushButton::clicked, this, &TFormEdDotacion::ElegirArticulo);
  for (QLineEdit* e : {nombre_, fecha_, cantidad_, precio_}) connect(e, &QLineEdit::textChanged, this, [this] { Tomar(); });
  // Qt emits activated only for a choice made by the user, so selecting an entry from code does
  // not reach Tomar.
  for (QComboBox* c : {descuento_, impuesto_}) connect(c, &QComboBox::activated, this, [this] { Tomar(); });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Tomar(); });
}

// Setting a control emits its change signal at once. Without llenando_, writing the first changed
// box after an article is chosen would run Tomar, which would copy the old contents of the
// remaining boxes over the controller's new data.
void TFormEdDotacion::Mostrar() {
  llenando_ = true;
  const purchasing::TDatosLinea& d = ed_.Datos();
  almacen_si_->setChecked(d.almacen);
  // Only a warehouse line with a code has its article looked up; a typed tool, or a code for which
  // no name comes back, shows an empty box.
  const std::optional<QString> articulo =
      d.almacen && d.articulo > 0 ? catalogos::NombrePorCodigo(ctx_, "StockRep", "ARTICULO", d.articulo) : std::nullopt;
  articulo_->setText(articulo.value_or(QString()));
  nombre_->setText(d.nombre);
  common::PonerFechaEnEdit(fecha_, d.fecha);
  cantidad_->setText(TextoMoneda(d.cantidad));
  precio_->setText(TextoMoneda(d.precio));
  ElegirEnCombo(*descuento_, d.tipo_descuento);
  ElegirEnCombo(*impuesto_, d.tipo_impuesto);
  notas_->setPlainText(d.notas);
  llenando_ = false;
  // Tomar is held off while filling, so the enabled states have to be settled here.
  ActivarArticulo();
}

// Reads all the controls whichever one changed, so the controller's line matches the screen before
// PuedeAceptar is asked.
void TFormEdDotacion::Tomar() {
  if (llenando_) return;
  purchasing::TDatosLinea& d = ed_.Datos();
  d.almacen = almacen_si_->isChecked();
  // Switching to NO forgets the article for good: going back to SI leaves code 0 until another one
  // is picked. The tool name stays.
  if (!d.almacen) d.articulo = 0;
  d.nombre = nombre_->text();
  d.fecha = common::FechaDeEdit(fecha_);
  d.cantidad = LeerMonedaEdit(cantidad_);
  d.precio = LeerMonedaEdit(precio_);
  d.tipo_descuento = descuento_->currentData().toInt();
  d.tipo_impuesto = impuesto_->currentData().toInt();
  d.notas = notas_->toPlainText();
  if (!d.almacen) articulo_->clear();
  ActivarArticulo();
}

// On a warehouse line the name comes from the chosen article, so it can be read but not typed
// over; on the other side it is free text.
void TFormEdDotacion::ActivarArticulo() {
  const bool almacen = ed_.Datos().almacen;
  const bool elegir = almacen && modo_ != warehouse::TModoEdicion::Eliminar;
  articulo_->setEnabled(elegir);
  btn_articulo_->setEnabled(elegir);
  nombre_->setReadOnly(almacen);
  aceptar_->setEnabled(ed_.PuedeAceptar());
}

// Repeats the conditions of ActivarArticulo because the method is public and can be called without
// the button. A code of 0 or less, or one the controller refuses, changes nothing on screen;
// otherwise the full line is shown again, since the controller has taken the article into it.
void TFormEdDotacion::ElegirArticulo() {
  if (!ed_.Datos().almacen || modo_ == warehouse::TModoEdicion::Eliminar) return;
  const int codigo = warehouse::ElegirArticuloRep(ctx_, {}, this);
  if (codigo <= 0 || !ed_.ElegirArticulo(codigo)) return;
  Mostrar();
  cantidad_->setFocus();
}

// The article box is read-only, so a press on it serves as a second way into the picker, only
// while it is enabled.
bool TFormEdDotacion::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == articulo_ && evento->type() == QEvent::MouseButtonPress && articulo_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

// The dialog closes only when the controller reports success; a false result or an EErrorAceptar
// leaves it open with the entries kept.
void TFormEdDotacion::Aceptar() {
  try {
    if (ed_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    ProcesarErrorAceptar(e);
  }
}

// The dialog holds a reference to the controller, so ed is declared first and destroyed last. The
// result is true only for an accepted dialog; cancelling gives false.
bool EditarLineaDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                         const TVehiculoAbierto& vehiculo, warehouse::TModoEdicion modo, int linea, QWidget* owner) {
  purchasing::TEdicionLineaMaterial ed(ctx, sesion, purchasing::MiembroMaterial("Dotacion"), modo, linea,
                                       PadreDotacion(vehiculo, ctx.Hoy()));
  TFormEdDotacion form(ctx, ed, modo, owner);
  return form.ShowModal() == QDialog::Accepted;
}

}  // namespace vehicles
