/*
 * Edits the stock figures of one tank through a TEdicionStockCombus owned by the caller: quantity
 * and price, or a money amount, as PorCantidad decides. Text changes run Leer, which writes the
 * boxes into the edition and asks it whether accepting is possible. Aceptar saves through the
 * edition and closes the window unless EErrorAceptar is thrown.
 */
#include "app/fuel/forms/form_ed_stock_combus.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calc/edicion_documento.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {
namespace {

QString TextoValor(const std::optional<double>& v, int decimales) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

// Reverse of TextoValor: blank text becomes no value, not 0.
std::optional<double> ValorTexto(const QLineEdit* edit) {
  if (edit->text().trimmed().isEmpty()) return std::nullopt;
  return common::LeerTextoNumero(edit->text().trimmed(), true, false);
}

}  // namespace

TFormEdStockCombus::TFormEdStockCombus(TEdicionStockCombus& edicion, QWidget* owner)
    : common::tFormBase(owner), edicion_(edicion) {
  setObjectName(edicion.PorCantidad() ? "TFormEdStockCombus" : "TFormEdStockCombus1");
  setWindowTitle("Editar Stock de Combustible");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* form = new QFormLayout(datos);
  const auto edit = [&](const char* nombre, const char* etiqueta) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditNumero(e, true, false);
    form->addRow(QString::fromUtf8(etiqueta), e);
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
    return e;
  };
  if (edicion.PorCantidad()) {
    cantidad_ = edit("EditCantidad", "Cantidad");
    precio_ = edit("EditPrecio", "Precio");
    // The signals are already connected, so this setText calls Leer. It must return while the
    // accept button is null: otherwise it would read the still empty price box and erase
    // edicion.precio before the next line shows it.
    cantidad_->setText(TextoValor(edicion.cantidad, 3));
    precio_->setText(TextoValor(edicion.precio, 6));
  } else {
    importe_ = edit("EditImporte", "Importe");
    importe_->setText(TextoValor(edicion.importe_moneda, 2));
  }
  raiz->addWidget(datos);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  Leer();
}

void TFormEdStockCombus::Leer() {
  if (aceptar_ == nullptr) return;  // still filling the edits
  // The edits that exist tell the mode, since the constructor creates only one set.
  if (cantidad_ != nullptr) {
    edicion_.cantidad = ValorTexto(cantidad_);
    edicion_.precio = ValorTexto(precio_);
  } else if (importe_ != nullptr) {
    edicion_.importe_moneda = ValorTexto(importe_);
  }
  aceptar_->setEnabled(edicion_.PuedeAceptar());
}

void TFormEdStockCombus::Aceptar() {
  // Reads the boxes again so that a direct call also saves what they show.
  Leer();
  try {
    edicion_.Aceptar();
    accept();
  } catch (const calc::EErrorAceptar& e) {
    app::lists::ProcesarErrorAceptar(e);
  }
}

}  // namespace fuel
