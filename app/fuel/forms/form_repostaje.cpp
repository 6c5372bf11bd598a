/*
 * Edits one refuelling on screen, while TEdicionRepostaje keeps the data and the rules. Typing
 * goes through Leer, which copies the edits into the edition's Datos(); leaving a numeric field
 * goes through SalirDe, which lets the edition work out dependent values. Combos and radios call
 * their own method of the edition. Both of these paths end in Mostrar, which repaints the form
 * from the data, and pintando_ keeps that repaint from being taken for user input.
 */
#include "app/fuel/forms/form_repostaje.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/edicion_documento.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {
namespace {

// An unset value becomes an empty text, while a real 0 is written out, so the two stay distinct on
// screen.
QString TextoOpcional(const std::optional<double>& v, int decimales) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

QString TextoOpcional(const std::optional<int>& v) { return v ? common::FormatearNumero(*v, 0) : QString(); }

// Drops the decimals instead of rounding: 1234.9 gives 1234. An edit without a number gives no
// value, not 0.
std::optional<int> EnteroDeEdit(const QLineEdit* edit) {
  const std::optional<double> v = common::NumeroDeEdit(edit);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// Writes an edit's text without moving its cursor when it already reads so.
void PonerTexto(QLineEdit* edit, const QString& texto) {
  if (edit != nullptr && edit->text() != texto) edit->setText(texto);
}

}  // namespace

// Which widgets exist depends on the variant: without nombres.kilometros the kilometre edits, the
// distance and the tank counter are not created, and just one of vale_ and forma_pago_ is. Code
// that uses these pointers must test them first, as Mostrar and Leer do.
TFormRepostaje::TFormRepostaje(TEdicionRepostaje& edicion, const TNombresRepostaje& nombres, QWidget* owner)
    : common::tFormBase(owner), edicion_(edicion) {
  setObjectName(nombres.ventana);
  setWindowTitle(edicion.Titulo());
  resize(584, nombres.alto);
  const auto con_sufijo = [&](const char* base) { return QString(base) + nombres.sufijo; };
  auto* raiz = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName(nombres.paginas);
  auto* datos = new QWidget;
  datos->setObjectName(nombres.panel);
  // When deleting, the data can be seen but not changed. The Aceptar footer is added to the outer
  // layout, not to this panel, so it is not disabled with it.
  datos->setEnabled(edicion.Modo() != TModoEdicion::Eliminar);
  paginas->addTab(datos,
                  edicion.NombreCombus().isEmpty() ? QStringLiteral("Combustible") : edicion.NombreCombus());
  raiz->addWidget(paginas, 1);
  auto* g = new QGridLayout(datos);
  int fila = 0;
  // Each logical column takes two grid columns, label and control: columna 1 puts them at 2 and 3.
  // The row is the current fila, so every finished row must advance it.
  const auto poner = [&](int columna, const char* etiqueta, QWidget* control) {
    g->addWidget(new QLabel(QString::fromUtf8(etiqueta)), fila, columna * 2);
    g->addWidget(control, fila, columna * 2 + 1);
  };
  // The two signals have separate tasks: each change of text only stores the values, and the end
  // of the editing triggers the calculation.
  const auto numero = [&](const QString& nombre, bool decimales) {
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
  const auto combo = [&](const QString& nombre, const char* tabla, const char* campo) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, edicion_.Contexto(), tabla, campo);
    return c;
  };

  fecha_ = new QLineEdit;
  fecha_->setObjectName(nombres.fecha);
  common::PrepararEditFecha(fecha_, true);
  connect(fecha_, &QLineEdit::textChanged, this, [this] { Leer(); });
  poner(0, "Fecha", fecha_);
  ++fila;
  if (nombres.kilometros) {
    km_anterior_ = numero("EditKmAnterior", false);
    km_actual_ = numero("EditKmActual", false);
    poner(0, "Kilómetros Anteriores", km_anterior_);
    poner(1, "Kilómetros Actuales", km_actual_);
    ++fila;
    recorrido_ = texto("DBText1");
    poner(0, "Recorrido", recorrido_);
    ++fila;
  }
  h_anterior_ = numero(nombres.h_anterior, true);
  h_actual_ = numero(nombres.h_actual, true);
  poner(0, "Horas Anteriores", h_anterior_);
  poner(1, "Horas Actuales", h_actual_);
  ++fila;
  horas_trabajo_ = texto(nombres.horas_trabajo);
  poner(0, nombres.etiqueta_horas_trabajo, horas_trabajo_);
  ++fila;

  auto* grupo = app::lists::GrupoSiNo(QStringLiteral(" Combustible Própio "), si_, no_, datos);
  grupo->setObjectName(nombres.grupo_propio);
  // Spans two rows and grid columns 0 and 1, beside the tank and pump rows that follow in columns
  // 2 and 3.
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
  deposito_ = combo(con_sufijo("CbDeposito"), "DepoCombus", "DEPOSITO");
  surtidor_ = combo(con_sufijo("CbSurtidor"), "OtrosDepCombus", "DEPOSITO");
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
    // When the edition turns the pump down, its code and name are both cleared, so Mostrar puts
    // the combo back to 0 instead of showing a choice the data does not hold.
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
  if (nombres.kilometros) {
    contador_ = texto("DBTContaDepo1");
    poner(0, "Contador Depósito", contador_);
    ++fila;
  }

  cantidad_ = numero(con_sufijo("EditCantidad"), true);
  cantidad_->setToolTip("Cantidad repostada en Litros");
  precio_ = numero(con_sufijo("EditPrecio"), true);
  precio_->setToolTip("Precio del litro");
  poner(0, "Cantidad", cantidad_);
  poner(1, "Precio", precio_);
  ++fila;
  importe_ = numero(con_sufijo("EditImporte"), true);
  descuento_cb_ = combo("CbDescuento", "Descuentos", "DESCUENTO");
  poner(0, "Importe", importe_);
  poner(1, "% Dto.", descuento_cb_);
  ++fila;
  connect(descuento_cb_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    const int codigo = descuento_cb_->currentData().toInt();
    // A code of 0 or less is the empty entry and skips ElegirDescuento; a code the edition does
    // not take ends the same way, with the discount removed. Payment method and driver follow this
    // pattern.
    if (codigo <= 0 || !edicion_.ElegirDescuento(codigo)) edicion_.QuitarDescuento();
    Mostrar();
  });
  // The Delete key in a list clears its choice, as its empty entry does.
  kit::QuitarConSuprimir(descuento_cb_, [this] { app::lists::ElegirEnCombo(*descuento_cb_, 0); });
  descuento_ = numero("EditDescuento", true);
  // Has no signals connected and is not read by Leer: the total comes from the edition alone.
  total_ = new QLineEdit;
  total_->setObjectName("EditTotal");
  total_->setReadOnly(true);
  poner(0, "Descuento", descuento_);
  poner(1, "Total", total_);
  ++fila;
  // With vouchers the payment method is free text of up to 20 characters, kept in s_forma_pago;
  // otherwise it is a catalogue code in forma_pago.
  if (edicion_.Vales()) {
    vale_ = new QLineEdit;
    vale_->setObjectName(con_sufijo("EditFormaPago"));
    vale_->setMaxLength(20);
    connect(vale_, &QLineEdit::textChanged, this, [this] { Leer(); });
    poner(0, "Forma de Pago", vale_);
  } else {
    forma_pago_ = combo(con_sufijo("CbFormaPago"), "FormaPagoCombus", "FORMA_PAGO");
    connect(forma_pago_, &QComboBox::currentIndexChanged, this, [this] {
      if (pintando_) return;
      const int codigo = forma_pago_->currentData().toInt();
      if (codigo <= 0 || !edicion_.ElegirFormaPago(codigo)) edicion_.QuitarFormaPago();
      Mostrar();
    });
    // Choosing entry 0 changes the combo's index, and the handler above then removes the payment
    // method.
    kit::QuitarConSuprimir(forma_pago_, [this] { app::lists::ElegirEnCombo(*forma_pago_, 0); });
    poner(0, "Forma de Pago", forma_pago_);
  }
  conductor_ = combo(con_sufijo("CbRepostadoPor"), "Conductores", "CONDUCTOR");
  connect(conductor_, &QComboBox::currentIndexChanged, this, [this] {
    if (pintando_) return;
    const int codigo = conductor_->currentData().toInt();
    if (codigo <= 0 || !edicion_.ElegirConductor(codigo)) edicion_.QuitarConductor();
    Mostrar();
  });
  kit::QuitarConSuprimir(conductor_, [this] { app::lists::ElegirEnCombo(*conductor_, 0); });
  poner(1, nombres.etiqueta_repostado, conductor_);
  ++fila;
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas1");
  notas_->setMaximumHeight(70);
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] { Leer(); });
  g->addWidget(new QLabel("Notas"), fila, 0);
  g->addWidget(notas_, fila, 1, 1, 3);

  // Created after the inputs. Leer returns early while this pointer is null, so signals during
  // construction cannot read widgets that do not exist yet.
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  aceptar_->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
  Mostrar();
}

// The flag must cover the whole repaint, because d refers to the live data. Without it, writing
// the date would fire Leer, which would copy the still old texts of the other edits over the new
// values before they were painted.
void TFormRepostaje::Mostrar() {
  pintando_ = true;
  const TLineaRepostaje& d = edicion_.Datos();
  common::PonerFechaEnEdit(fecha_, d.fecha);
  if (recorrido_ != nullptr) {
    PonerTexto(km_anterior_, TextoOpcional(d.km_anterior));
    PonerTexto(km_actual_, TextoOpcional(d.km_actual));
    recorrido_->setText(d.recorrido ? common::FormatearNumero(*d.recorrido, 0) : QString());
  }
  PonerTexto(h_anterior_, TextoOpcional(d.h_anterior, 2));
  PonerTexto(h_actual_, TextoOpcional(d.h_actual, 2));
  horas_trabajo_->setText(TextoOpcional(d.horas_trabajo, 2));
  si_->setChecked(d.propio.value_or(false));
  no_->setChecked(d.propio.has_value() && !*d.propio);
  deposito_->setEnabled(edicion_.Propio());
  // The pump needs an explicit no: an unset propio keeps it disabled, just as a yes does.
  surtidor_->setEnabled(d.propio.has_value() && !*d.propio);
  app::lists::ElegirEnCombo(*deposito_, d.deposito);
  app::lists::ElegirEnCombo(*surtidor_, d.surtidor);
  // Without stock data for the tank the fields are blanked, so figures of the tank chosen before
  // do not remain.
  const auto stock = edicion_.StockDeposito();
  stock_->setText(stock ? common::FormatearNumero(stock->cantidad, 2) : QString());
  stock_vales_->setText(stock ? common::FormatearNumero(stock->importe_moneda, 2) : QString());
  if (contador_ != nullptr)
    contador_->setText(stock ? common::FormatearNumero(stock->contador, 2) : QString());
  PonerTexto(cantidad_, TextoOpcional(d.cantidad, 2));
  // The price keeps six decimals because Leer reads this text back: 1.234567 painted with two
  // would return as 1.23 and change the calculation.
  PonerTexto(precio_, TextoOpcional(d.precio, 6));
  PonerTexto(importe_, TextoOpcional(d.importe, 2));
  app::lists::ElegirEnCombo(*descuento_cb_, d.cod_descuento);
  PonerTexto(descuento_, TextoOpcional(d.descuento, 2));
  PonerTexto(total_, TextoOpcional(d.total, 2));
  if (vale_ != nullptr) PonerTexto(vale_, d.s_forma_pago);
  if (forma_pago_ != nullptr) app::lists::ElegirEnCombo(*forma_pago_, d.forma_pago);
  app::lists::ElegirEnCombo(*conductor_, d.repostado_por);
  // Replacing the text would reset the cursor and the undo history, so it is done only on a
  // difference.
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  pintando_ = false;
  aceptar_->setEnabled(edicion_.PuedeAceptar());
}

// Stores what is typed and refreshes the Aceptar button, without calling Mostrar: a repaint at
// each key would reformat the number under the cursor. Choices and derived values, such as the
// total and the hours worked, are left out, as the edition sets those.
void TFormRepostaje::Leer() {
  if (pintando_ || aceptar_ == nullptr) return;
  TLineaRepostaje& d = edicion_.Datos();
  d.fecha = common::FechaDeEdit(fecha_);
  // In the variant without kilometres the stored readings are left untouched instead of being
  // emptied.
  if (km_actual_ != nullptr) {
    d.km_anterior = EnteroDeEdit(km_anterior_);
    d.km_actual = EnteroDeEdit(km_actual_);
  }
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

void TFormRepostaje::SalirDe(QLineEdit* edit) {
  if (pintando_ || edicion_.Modo() == TModoEdicion::Eliminar) return;
  // The edition must have the latest text before it calculates.
  Leer();
  // Each field has its own rule because what is recalculated depends on which value the user has
  // just entered. The previous readings match no branch and are merely repainted in their format.
  if (edit == cantidad_)
    edicion_.SalirCantidad();
  else if (edit == precio_)
    edicion_.SalirPrecio();
  else if (edit == importe_)
    edicion_.SalirImporte();
  else if (edit == descuento_)
    edicion_.SalirDescuento();
  else if (km_actual_ != nullptr && edit == km_actual_)
    edicion_.SalirKmActual();
  else if (edit == h_actual_)
    edicion_.SalirHorasActuales();
  Mostrar();
}

void TFormRepostaje::Aceptar() {
  try {
    // The dialog closes only on true. A false result, or an EErrorAceptar handed to
    // ProcesarErrorAceptar, leaves it open with the data in place; other exceptions pass on to the
    // caller.
    if (edicion_.Aceptar()) {
      aceptado_ = true;
      accept();
    }
  } catch (const calc::EErrorAceptar& e) {
    app::lists::ProcesarErrorAceptar(e);
  }
}

void TFormRepostaje::reject() {
  // Cancelar is asked only for an edit that was not accepted, and its false keeps the dialog open.
  // The order of the tests matters: after an accept, or when deleting, it is not called at all.
  if (aceptado_ || edicion_.Modo() == TModoEdicion::Eliminar || edicion_.Cancelar()) QDialog::reject();
}

void TFormRepostaje::keyPressEvent(QKeyEvent* evento) {
  // Escape has its own question, Escapar, and then goes straight to QDialog::reject, so Cancelar
  // is not asked as well. The return also applies when Escapar says no, since the base handling of
  // the key could still close the dialog.
  if (evento->key() == Qt::Key_Escape && !aceptado_) {
    if (edicion_.Escapar()) QDialog::reject();
    return;
  }
  tFormBase::keyPressEvent(evento);
}

}  // namespace fuel
