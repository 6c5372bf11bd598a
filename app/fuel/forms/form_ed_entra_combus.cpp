/*
 * Edits one fuel delivery held by a TEdicionEntradaCombus that the caller owns and that must
 * outlive the window. The constructor fills the controls from the edition's data; from then on
 * each change signal runs Leer, which copies the controls back, shows the resulting amounts and
 * sets the accept button. The button is created last, and while it is null Leer writes nothing, so
 * a half-built window cannot overwrite the data. Aceptar hands the save to the edition and closes
 * the window only on success.
 */
#include "app/fuel/forms/form_ed_entra_combus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calc/edicion_documento.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {
namespace {

QString TextoNumeroEntrada(const std::optional<double>& v, int decimales) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

// Gives no value both for an edit the current mode never created and for a blank one, so an empty
// box stays distinct from a typed 0.
std::optional<double> NumeroDeEdit(const QLineEdit* edit) {
  if (edit == nullptr || edit->text().trimmed().isEmpty()) return std::nullopt;
  return common::LeerTextoNumero(edit->text().trimmed(), true, false);
}

}  // namespace

TFormEdEntraCombus::TFormEdEntraCombus(TEdicionEntradaCombus& edicion, QWidget* owner)
    : common::tFormBase(owner), edicion_(edicion) {
  setObjectName("TFormEdEntraCombus");
  setWindowTitle(edicion.Titulo());
  const calc::CalcContext& ctx = edicion.Contexto();
  const TDatosEntradaCombus& d = edicion.Datos();
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  // When deleting, the panel only shows the record; the accept button is placed outside it and so
  // stays usable.
  datos->setEnabled(edicion.Modo() != TModoEdicion::Eliminar);
  auto* form = new QFormLayout(datos);
  // The stored code is chosen before the signal is connected, so the initial selection does not
  // run Leer.
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         int codigo) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
    app::lists::ElegirEnCombo(*c, codigo);
    form->addRow(QString::fromUtf8(etiqueta), c);
    connect(c, &QComboBox::currentIndexChanged, this, [this] { Leer(); });
    return c;
  };
  const auto edit = [&](const char* nombre, const char* etiqueta, const QString& texto) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditNumero(e, true, false);
    e->setText(texto);
    form->addRow(QString::fromUtf8(etiqueta), e);
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
    return e;
  };
  const auto etiqueta = [&](const char* nombre, const char* texto) {
    auto* l = new QLabel(datos);
    l->setObjectName(nombre);
    form->addRow(QString::fromUtf8(texto), l);
    return l;
  };
  fecha_ = new QLineEdit(datos);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  common::PonerFechaEnEdit(fecha_, d.fecha);
  form->addRow("Fecha", fecha_);
  connect(fecha_, &QLineEdit::textChanged, this, [this] { Leer(); });
  deposito_ = combo("CbDeposito", "Depósito", "DepoCombus", "DEPOSITO", d.deposito);
  combustible_ = combo("CbTipoCombus", "Combustible", "Combustibles", "COMBUSTIBLE", d.combustible);
  // The controls of the other mode stay null, so Leer has to branch on PorCantidad in the same way
  // before it touches them.
  if (edicion.PorCantidad()) {
    cantidad_ = edit("EditCantidad", "Cantidad", TextoNumeroEntrada(d.cantidad, 2));
    precio_ = edit("EditPrecio", "Precio", TextoNumeroEntrada(d.precio_inicial, 6));
    impuesto_ = combo("CbImpuesto", "% Aplicado", "Impuestos", "IMPUESTOS", d.tipo_impuesto);
    descarga_ = edit("EditDescarga", "Impuesto Descarga", TextoNumeroEntrada(d.imp_descarga, 2));
    importe_ = etiqueta("DBTImporte", "Importe");
    impuestos_ = etiqueta("DBTImpuestos", "Impuestos");
    total_ = etiqueta("DBTTotal", "Total");
  } else {
    importe_moneda_ = edit("EditImporte", "Importe", TextoNumeroEntrada(d.importe_moneda, 2));
  }
  proveedor_ = combo("CbProveedor", "Proveedor", "Proveedores", "PROVEEDOR", d.proveedor);
  raiz->addWidget(datos);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  // First effective read: all the controls and the button exist now, so the amounts and the button
  // state match the loaded data.
  Leer();
}

void TFormEdEntraCombus::Leer() {
  // Nested calls, calls during construction and delete mode stop here; the data stays as it is and
  // at most the button is refreshed.
  if (leyendo_ || aceptar_ == nullptr || edicion_.Modo() == TModoEdicion::Eliminar) {
    if (aceptar_ != nullptr) aceptar_->setEnabled(edicion_.PuedeAceptar());
    return;
  }
  leyendo_ = true;
  TDatosEntradaCombus& d = edicion_.Datos();
  d.fecha = common::FechaDeEdit(fecha_);
  const int deposito = deposito_->currentData().toInt();
  // A combo with nothing chosen reads as 0 and skips the lookup. A refused code also clears both
  // code and name, so an earlier choice cannot remain in the data while the combo shows something
  // else. The fuel below follows the same rule.
  if (deposito <= 0 || !edicion_.ElegirDeposito(deposito)) {
    d.deposito = 0;
    d.s_deposito.clear();
  }
  const int combustible = combustible_->currentData().toInt();
  if (combustible <= 0 || !edicion_.ElegirCombustible(combustible)) {
    d.combustible = 0;
    d.s_combustible.clear();
  }
  const int proveedor = proveedor_->currentData().toInt();
  if (proveedor <= 0 || !edicion_.ElegirProveedor(proveedor)) edicion_.QuitarProveedor();
  if (edicion_.PorCantidad()) {
    // The inputs are stored before Importes is called, so the three labels follow what was just
    // typed.
    d.cantidad = NumeroDeEdit(cantidad_);
    d.precio_inicial = NumeroDeEdit(precio_);
    d.imp_descarga = NumeroDeEdit(descarga_);
    d.tipo_impuesto = impuesto_->currentData().toInt();
    const TImportesEntrada i = edicion_.Importes();
    importe_->setText(common::FormatearImporte(i.importe));
    impuestos_->setText(common::FormatearImporte(i.impuestos));
    total_->setText(common::FormatearImporte(i.total));
  } else {
    d.importe_moneda = NumeroDeEdit(importe_moneda_);
  }
  aceptar_->setEnabled(edicion_.PuedeAceptar());
  leyendo_ = false;
}

void TFormEdEntraCombus::Aceptar() {
  try {
    // A false result leaves the window open without a message from here; EErrorAceptar is shown
    // and also leaves it open, with the typed values intact.
    if (edicion_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    app::lists::ProcesarErrorAceptar(e);
  }
}

}  // namespace fuel
