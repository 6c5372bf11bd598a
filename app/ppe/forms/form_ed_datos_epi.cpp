/*
 * Builds the editor window for one equipment line and keeps its widgets in step with editor_,
 * which holds the working line in Datos. Input handlers mostly follow one path: Leer copies the
 * widgets into Datos, then Pintar redraws the widgets, amounts, expiry and button states from the
 * editor. The source, the item and the barcode go through the editor's own Elegir methods instead,
 * because Leer does not read them. pintando_ makes Leer return at once while a repaint is under
 * way, so half-filled widgets are not copied back. FormShow has to load the editor and fill the
 * combos before the first Pintar.
 */
#include "app/ppe/forms/form_ed_datos_epi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

#include "app/ppe/forms/criterio_fecha_epi.h"

namespace ppe {
namespace {

// An edit that yields no number counts as 0. Pintar shows a zero as an empty box, so clearing a
// field and repainting agree with each other.
double NumeroEpi(const QLineEdit* e) { return common::NumeroDeEdit(e).value_or(0.0); }


}  // namespace

// The constructor creates and wires the widgets but loads no line data; that waits for FormShow.
// Handlers may therefore refer to widgets created further down, such as aceptar_, as long as
// nothing here fires them early.
TFormEdDatosEpi::TFormEdDatosEpi(const calc::CalcContext& ctx, TModoEpi modo, int persona, int linea, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(ctx, modo, persona, linea) {
  setObjectName("FormEdDatosEpi");
  setWindowTitle("Editar Asignación Equipos EPI");
  auto* raiz = new QVBoxLayout(this);
  auto* origen = new QHBoxLayout;
  origen->addWidget(new QLabel(" Descontar de Almacén "));
  almacen_si_ = new QRadioButton("SI");
  almacen_si_->setObjectName("RbAlmacenSi");
  almacen_no_ = new QRadioButton("NO");
  almacen_no_->setObjectName("RbAlmacenNo");
  origen->addWidget(almacen_si_);
  origen->addWidget(almacen_no_);
  origen->addStretch();
  raiz->addLayout(origen);
  // clicked comes from the user and not from setChecked, so Pintar can set both radio buttons
  // without calling ElegirOrigen again.
  for (QRadioButton* b : {almacen_si_, almacen_no_}) {
    connect(b, &QRadioButton::clicked, this, [this] {
      editor_.ElegirOrigen(almacen_si_->isChecked());
      Pintar();
    });
  }
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  // clase picks the kind of input: 0 is plain text, 1 a date with its calendar button, 2 the
  // number format shared by quantity and price, and 3 the one for the useful life, which Leer
  // stores as an int.
  const auto edit = [&](const char* nombre, const char* etiqueta, int clase) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    if (clase == 1) common::PrepararEditFecha(e, true);
    if (clase == 2) common::PrepararEditNumero(e, true, true);
    if (clase == 3) common::PrepararEditNumero(e, false, false);
    if (clase == 1) {
      // A date with its calendar button.
      auto* fila = new QHBoxLayout;
      fila->addWidget(e, 1);
      auto* calendario = new common::tBotonFecha(this);
      calendario->setObjectName(QStringLiteral("BtnFecha") + nombre);
      calendario->SetEditComp(e);
      fila->addWidget(calendario);
      datos->addRow(etiqueta, fila);
      // The calendar's date too (typing also gives textEdited).
      connect(e, &QLineEdit::textChanged, this, [this] {
        Leer();
        Pintar();
      });
    } else {
      datos->addRow(etiqueta, e);
    }
    // textEdited is not emitted by setText, so the texts Pintar writes do not come back through
    // this handler.
    connect(e, &QLineEdit::textEdited, this, [this] {
      Leer();
      Pintar();
    });
    return e;
  };
  equipo_ = new QComboBox;
  equipo_->setObjectName("CbEquipoEpi");
  datos->addRow("Equipo", equipo_);
  // The choice is made before the duplicate check, and the warning does not undo it: the user may
  // go on with the repeated item.
  connect(equipo_, qOverload<int>(&QComboBox::activated), this, [this] {
    editor_.ElegirEquipo(equipo_->currentData().toInt());
    if (const QString aviso = editor_.AvisoDuplicado(); !aviso.isEmpty())
      common::MostrarMensaje("Atención", aviso, common::TipoMensaje::Atencion);
    Pintar();
  });
  auto* articulo = new QHBoxLayout;
  articulo_ = new QLineEdit;
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  elegir_articulo_ = new QPushButton("...");
  elegir_articulo_->setObjectName("BtnEditArticulo");
  articulo->addWidget(articulo_, 1);
  articulo->addWidget(elegir_articulo_);
  datos->addRow("Artículo", articulo);
  connect(elegir_articulo_, &QPushButton::clicked, this, &TFormEdDatosEpi::ElegirArticulo);
  cod_barras_ = new QLineEdit;
  cod_barras_->setObjectName("EditCodBarras");
  datos->addRow("Código de barras", cod_barras_);
  // This is the one way a typed barcode reaches the editor. editingFinished comes on Enter or when
  // the focus leaves, so a half-typed code is not looked up, and a code that is not accepted
  // causes no repaint.
  connect(cod_barras_, &QLineEdit::editingFinished, this, [this] {
    if (editor_.ElegirCodBarras(cod_barras_->text())) Pintar();
  });
  fecha_ = edit("EditFecha", "Entregado", 1);
  referencia_ = edit("EditReferencia", "Referencia", 0);
  tipo_ = edit("EditTipo", "Modelo", 0);
  medida_ = edit("EditMedida", "Talla", 0);
  vida_ = edit("EditVida", "Vida", 3);
  tiempo_ = new QComboBox;
  tiempo_->setObjectName("RgTiempo");
  tiempo_->addItem("Años", "A");
  tiempo_->addItem("Meses", "M");
  tiempo_->addItem("Días", "D");
  datos->addRow("", tiempo_);
  connect(tiempo_, qOverload<int>(&QComboBox::activated), this, [this] {
    Leer();
    Pintar();
  });
  cantidad_ = edit("EditCantidad", "Cantidad", 2);
  precio_ = edit("EditPrecio", "Precio", 2);
  descuento_ = new QComboBox;
  descuento_->setObjectName("CbDescuento");
  datos->addRow("% Descuento", descuento_);
  impuesto_ = new QComboBox;
  impuesto_->setObjectName("CbImpuestos");
  datos->addRow("% Impuestos", impuesto_);
  for (QComboBox* c : {descuento_, impuesto_}) {
    connect(c, qOverload<int>(&QComboBox::activated), this, [this] {
      Leer();
      Pintar();
    });
  }
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  notas_->setMaximumHeight(60);
  datos->addRow("Notas", notas_);
  // QPlainTextEdit has no textEdited signal, and textChanged also follows setPlainText, so the
  // handler has to test pintando_ itself. Typing notes refreshes just the accept button instead of
  // repainting the whole window on every key.
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (pintando_) return;
    Leer();
    aceptar_->setEnabled(editor_.PuedeAceptar());
  });
  importes_ = new QLabel;
  importes_->setObjectName("LblImportes");
  datos->addRow("Importes", importes_);
  caduca_ = new QLabel;
  caduca_->setObjectName("LblCaduca");
  datos->addRow("Caduca", caduca_);
  stock_ = new QLabel;
  stock_->setObjectName("LblCantidad");
  datos->addRow("Stock", stock_);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  continuar_ = new QPushButton("&Continuar");
  continuar_->setObjectName("BtnContinuar");
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(continuar_);
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  // Leer runs first so that the editor saves what is on screen now. When Aceptar returns false the
  // window stays open with the input intact.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Aceptar()) accept();
  });
  // The window stays open after a successful Continuar, and Pintar shows whatever line the editor
  // holds from then on.
  connect(continuar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.Continuar()) Pintar();
  });
  // Leer comes first so that HayCambios also counts the latest input. In delete mode there is
  // nothing to lose, so no question is asked. If the editor reports something as saved, the dialog
  // ends as accepted even though the current line is dropped, which lets the caller know there is
  // new data. QDialog::reject is named in full because the override below would ask a second time.
  connect(cancelar, &QPushButton::clicked, this, [this] {
    Leer();
    if (editor_.HayCambios() && editor_.Modo() != TModoEpi::Eliminar &&
        !common::MostrarPregunta("Atención", "¿Desea cancelar las modificaciones realizadas?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return;
    }
    editor_.Guardado() ? accept() : QDialog::reject();
  });
}

// Escape and the window's close button arrive here, since QDialog routes both to reject. The rules
// are those of the cancel button, with its own question; returning without calling the base keeps
// the dialog open.
void TFormEdDatosEpi::reject() {
  Leer();
  if (editor_.HayCambios() && editor_.Modo() != TModoEpi::Eliminar &&
      !common::MostrarPregunta("Cerrar diálogo", "¿Desea cerrar el diálogo sin guardar los cambios?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return;
  }
  if (editor_.Guardado()) {
    accept();
  } else {
    QDialog::reject();
  }
}

// Each row carries its code as item data, which Pintar looks up with findData and Leer reads back.
// With the combos still empty, every lookup would fail and Leer would store code 0.
void TFormEdDatosEpi::LlenarCombos() {
  LlenarComboEpi(ctx_, equipo_, "Select Codigo, Equipo Into Memory DbEquiposEpi from EquiposEpi Order By Equipo", "EQUIPO");
  LlenarComboEpi(ctx_, descuento_, "Select Codigo, Descuento Into Memory DbDescuentos from Descuentos", "DESCUENTO", 0, true);
  LlenarComboEpi(ctx_, impuesto_, "Select Codigo, Impuestos Into Memory DbImpuestos from Impuestos", "IMPUESTOS", 0, true);
}

// An exception from Mostrar is registered with a text chosen by mode, where Renovar shares the
// edit text. The title is set after Mostrar and replaces the constructor's provisional one.
void TFormEdDatosEpi::FormShow() {
  try {
    editor_.Mostrar();
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), editor_.Modo() == TModoEpi::Anadir
                                                                ? QStringLiteral("Error al intentar AÑADIR registro.")
                                                            : editor_.Modo() == TModoEpi::Eliminar
                                                                ? QStringLiteral("Error al intentar ELIMINAR registro.")
                                                                : QStringLiteral("Error al intentar EDITAR registro."));
  }
  setWindowTitle(editor_.Titulo());
  LlenarCombos();
  Pintar();
}

// A result of 0 or less from the picker means no article, so the editor is left alone. The
// duplicate warning appears only once the editor has taken the article, and the repaint runs in
// either case.
void TFormEdDatosEpi::ElegirArticulo() {
  const int articulo = warehouse::ElegirArticuloRep(ctx_, {}, this);
  if (articulo > 0 && editor_.ElegirArticulo(articulo)) {
    if (const QString aviso = editor_.AvisoDuplicado(); !aviso.isEmpty())
      common::MostrarMensaje("Atención", aviso, common::TipoMensaje::Atencion);
  }
  Pintar();
}

// Copies the inputs without validating them; whether the line can be saved is left to
// PuedeAceptar. The cast cuts off any fraction of the useful life, so 2.9 would become 2.
void TFormEdDatosEpi::Leer() {
  if (pintando_) return;
  TLineaEpi& d = editor_.Datos;
  d.entrega = common::FechaDeEdit(fecha_);
  d.referencia = referencia_->text();
  d.tipo = tipo_->text();
  d.medida = medida_->text();
  d.vida = static_cast<int>(NumeroEpi(vida_));
  d.tiempo = tiempo_->currentData().toString();
  d.cantidad = NumeroEpi(cantidad_);
  d.precio = NumeroEpi(precio_);
  d.tipo_descuento = descuento_->currentData().toInt();
  d.tipo_impuesto = impuesto_->currentData().toInt();
  d.notas = notas_->toPlainText();
}

// Redraws everything from the editor, so any change to Datos made elsewhere needs a call to this
// to become visible. The flag is raised before the first widget is touched because some setters
// emit change signals.
void TFormEdDatosEpi::Pintar() {
  pintando_ = true;
  const TLineaEpi& d = editor_.Datos;
  const TModoEpi modo = editor_.Modo();
  const bool datos = modo != TModoEpi::Eliminar;
  almacen_si_->setChecked(d.almacen);
  almacen_no_->setChecked(!d.almacen);
  almacen_si_->setEnabled(editor_.OrigenHabilitado());
  almacen_no_->setEnabled(editor_.OrigenHabilitado());
  equipo_->setVisible(!d.almacen);
  equipo_->setEnabled(datos);
  // findData gives -1 for a code that is not in the list, and max turns that into row 0. A
  // warehouse line looks up code 0, so no catalogue item stays selected behind the hidden combo.
  equipo_->setCurrentIndex(std::max(0, equipo_->findData(d.almacen ? 0 : d.equipo)));
  articulo_->setVisible(d.almacen);
  elegir_articulo_->setVisible(d.almacen);
  elegir_articulo_->setEnabled(datos && modo != TModoEpi::Renovar);
  articulo_->setText(d.almacen ? d.nombre : QString());
  cod_barras_->setEnabled(datos && d.almacen);
  // The edit with the focus is left alone. Otherwise a typed 5 would be replaced at once by its
  // two-decimal form, with the cursor moved, before the user could type the next digit.
  const auto poner = [](QLineEdit* e, const QString& t) {
    if (e->text() != t && !e->hasFocus()) e->setText(t);
  };
  poner(cod_barras_, d.cod_barras);
  if (!fecha_->hasFocus()) common::PonerFechaEnEdit(fecha_, d.entrega);
  poner(referencia_, d.referencia);
  poner(tipo_, d.tipo);
  poner(medida_, d.medida);
  poner(vida_, d.vida > 0 ? QString::number(d.vida) : QString());
  // An unknown unit falls back to the first row, years, and the next Leer would then store "A" in
  // the line. The discount and tax combos below fall back in the same way.
  tiempo_->setCurrentIndex(std::max(0, tiempo_->findData(d.tiempo)));
  poner(cantidad_, d.cantidad != 0 ? common::FormatearNumero(d.cantidad, 2) : QString());
  poner(precio_, d.precio != 0 ? common::FormatearNumero(d.precio, 2) : QString());
  descuento_->setCurrentIndex(std::max(0, descuento_->findData(d.tipo_descuento)));
  impuesto_->setCurrentIndex(std::max(0, impuesto_->findData(d.tipo_impuesto)));
  // Setting the text moves the cursor to the start and clears the undo history, so it is done only
  // when the text really differs.
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  // In delete mode the line is shown for confirmation and its inputs are locked; the item and
  // barcode controls got the same treatment above.
  for (QWidget* w : std::initializer_list<QWidget*>{fecha_, referencia_, tipo_, medida_, vida_, tiempo_, cantidad_,
                                                    precio_, descuento_, impuesto_, notas_}) {
    w->setEnabled(datos);
  }
  const catalogos::TImportesEpi imp = editor_.Importes();
  importes_->setText(QStringLiteral("Importe: %1  Dto.: %2  B. Imponible: %3  Impuestos: %4  Total: %5")
                         .arg(common::FormatearImporte(editor_.Importe()), common::FormatearImporte(imp.descuento),
                              common::FormatearImporte(imp.base), common::FormatearImporte(imp.impuestos),
                              common::FormatearImporte(imp.total)));
  caduca_->setText(common::TextoFecha(editor_.Caducidad()));
  stock_->setText(d.almacen ? common::FormatearNumero(editor_.Existencias(), 2) : QString());
  stock_->setVisible(d.almacen);
  aceptar_->setEnabled(editor_.PuedeAceptar());
  // Continuing with another line makes sense just when adding, so the other modes hide the button
  // as well as disabling it.
  continuar_->setVisible(modo == TModoEpi::Anadir);
  continuar_->setEnabled(modo == TModoEpi::Anadir && editor_.PuedeAceptar());
  pintando_ = false;
}

}  // namespace ppe
