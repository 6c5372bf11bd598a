/*
 * Builds the window for returns typed by hand and keeps it in step with the TDatosOtraDevolucion
 * values held by editor_. Here the article and supplier are plain texts and the amounts are
 * themselves editable. Leaving a box, choosing a rate or clicking a state therefore calls a
 * controller step that may change other values, and Mostrar repaints the window afterwards. Typed
 * texts and the supplier affect no other field, so they end in Actualizar.
 * MostrarEditorOtraDevolucion runs the window modally and reports whether it was accepted.
 */
#include "app/warehouse/forms/form_ed_otras_devo_rep.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/abrir_ficha.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/edicion_devolucion.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace warehouse {

TFormEdOtrasDevoRep::TFormEdOtrasDevoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                         QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdOtrasDevoRep", owner, modo, codigo) {
  QFormLayout* f = &Filas();
  using D = TDatosOtraDevolucion;
  // The object name matters beyond styling: Cifra finds the amount boxes by it.
  const auto edit = [this](const char* nombre) {
    auto* e = new QLineEdit(datos_);
    e->setObjectName(nombre);
    return e;
  };
  // A typed text: shown from the value, written (upper case or as typed)
  // only by the user's typing.
  const auto texto = [&](const char* nombre, const char* titulo, int largo, QString D::*campo, bool mayusculas) {
    QLineEdit* e = edit(nombre);
    e->setMaxLength(largo);
    f->addRow(titulo, e);
    MostrarTexto(e, campo);
    // textEdited is not sent by setText, so a repaint does not come back as typing and no
    // Mostrando() test is needed here.
    connect(e, &QLineEdit::textEdited, this, [this, e, campo, mayusculas] {
      editor_.Datos().*campo = mayusculas ? e->text().toUpper() : e->text();
      Actualizar();
    });
  };
  fecha_ = edit("EditFecha");
  common::PrepararEditFecha(fecha_, false);
  f->addRow("Fecha Devo.", fecha_);
  EnlazarFecha(fecha_, &D::fecha);
  texto("EditAlbaran", "Albarán", 12, &D::albaran, false);
  auto* grupo = new QGroupBox(" Estado del abono ", datos_);
  grupo->setObjectName("RgEstado");
  auto* filas_estado = new QHBoxLayout(grupo);
  estado_ = new QButtonGroup(this);
  // The ids are the stored state values, 0 for kEstadoPendiente and 1 for kEstadoAbonado;
  // ElegirEstado receives them as they are.
  int id = 0;
  for (const char* estado : {kEstadoPendiente, kEstadoAbonado}) {
    auto* r = new QRadioButton(estado, grupo);
    estado_->addButton(r, id++);
    filas_estado->addWidget(r);
  }
  f->addRow(grupo);
  fecha_abono_ = edit("EditFechaAbono");
  common::PrepararEditFecha(fecha_abono_, false);
  fecha_abono_->installEventFilter(this);
  f->addRow("Fecha abono", fecha_abono_);
  EnlazarFecha(fecha_abono_, &D::fecha_abono);
  texto("EditDocAbono", "Doc. Abono", 12, &D::doc_abono, false);
  texto("EditRepuesto", "Artículo", 40, &D::articulo, true);
  texto("EditReferencia", "Referencia artículo", 30, &D::referencia, true);
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  proveedor_->installEventFilter(this);
  f->addRow("Proveedor", proveedor_);
  // The two rate lists are created before the loop because it places them itself, each directly
  // above the amount it governs.
  descuento_ = new QComboBox(datos_);
  descuento_->setObjectName("CbDescuento");
  descuento_->installEventFilter(this);
  impuestos_ = new QComboBox(datos_);
  impuestos_->setObjectName("CbImpuestos");
  impuestos_->installEventFilter(this);
  // The order is that of the calculation, from the quantity to the total. The member pointers
  // share one type, which lets the loop and the lambdas below compare them to tell the boxes
  // apart.
  for (auto [nombre, titulo, campo] : {std::tuple{"EditCantidad", "Cantidad", &D::cantidad},
                                       std::tuple{"EditPrecio", "Precio", &D::precio},
                                       std::tuple{"EditImporte", "Importe", &D::importe},
                                       std::tuple{"EditDescuento", "Descuento", &D::descuento},
                                       std::tuple{"EditBaseImponible", "Base Imponible", &D::base_imponible},
                                       std::tuple{"EditImpuestos", "Impuestos", &D::impuestos},
                                       std::tuple{"EditTotal", "Total", &D::total}}) {
    QLineEdit* e = edit(nombre);
    PrepararEditMoneda(*e);
    if (campo == &D::descuento) f->addRow("% Dcto", descuento_);
    if (campo == &D::impuestos) f->addRow("% Impuestos", impuestos_);
    f->addRow(titulo, e);
    EnlazarMoneda(e, campo);
    // Quantity, price, discount and tax each have their own controller step; leaving the amount,
    // base or total box just repaints. For example, leaving EditPrecio runs SalirPrecio alone, and
    // Mostrar then shows whatever it changed. The step is skipped during a repaint, when the boxes
    // are only partly filled.
    connect(e, &QLineEdit::editingFinished, this, [this, campo] {
      if (Mostrando()) return;
      if (campo == &D::cantidad) editor_.SalirCantidad();
      if (campo == &D::precio) editor_.SalirPrecio();
      if (campo == &D::descuento) editor_.SalirDescuento();
      if (campo == &D::impuestos) editor_.SalirImpuestos();
      Mostrar();
    });
  }
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmNotas");
  f->addRow("Notas", notas);
  EnlazarNotas(notas, &D::notas);
  AnadirDatos();
  AnadirPie(app::lists::TPieContinuar{
      .consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true});

  // The controller may change the state to match the date, so the repaint is needed to move the
  // radio buttons too.
  connect(fecha_abono_, &QLineEdit::editingFinished, this, [this] {
    editor_.SalirFechaAbono();
    Mostrar();
  });
  connect(estado_, &QButtonGroup::idClicked, this, [this](int estado) {
    editor_.ElegirEstado(estado);
    Mostrar();
  });
  connect(proveedor_, &QComboBox::activated, this, [this] {
    // The supplier is kept as a name and not as a code. At most 40 characters are stored, so a
    // name of 45 loses its last 5.
    editor_.Datos().proveedor = TextoCombo(*proveedor_).left(40);
    Actualizar();
  });
  // The rate goes through the controller and not straight into the data because the amounts depend
  // on it.
  connect(descuento_, &QComboBox::activated, this, [this] {
    editor_.ElegirDescuento(CodigoCombo(*descuento_));
    Mostrar();
  });
  connect(impuestos_, &QComboBox::activated, this, [this] {
    editor_.ElegirImpuesto(CodigoCombo(*impuestos_));
    Mostrar();
  });
}

TFormEdOtrasDevoRep::~TFormEdOtrasDevoRep() = default;

// Gives null when no line edit has that name; the names are the ones set in the constructor, such
// as "EditTotal".
QLineEdit* TFormEdOtrasDevoRep::Cifra(const char* nombre) const { return findChild<QLineEdit*>(nombre); }

void TFormEdOtrasDevoRep::LlenarListas() {
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
}

void TFormEdOtrasDevoRep::MostrarOtros() {
  const TDatosOtraDevolucion& d = editor_.Datos();
  fecha_abono_->setEnabled(editor_.FechaAbonoHabilitada());
  // The supplier has no code to select by, so its row is searched by text. An empty name, or one
  // that is not in the list, gives -1 and leaves the combo without a selection.
  proveedor_->setCurrentIndex(d.proveedor.isEmpty() ? -1 : proveedor_->findText(d.proveedor));
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
  // A state without a button leaves both unchecked. The group has to stop being exclusive for that
  // moment, since otherwise it would keep the current button checked.
  if (QAbstractButton* b = estado_->button(d.estado)) {
    b->setChecked(true);
  } else {
    estado_->setExclusive(false);
    for (QAbstractButton* r : estado_->buttons()) r->setChecked(false);
    estado_->setExclusive(true);
  }
}

// Delete empties the list that has the focus. The rates are removed by the controller, which has
// amounts to bring up to date, while the supplier is just a text to clear. Returning true keeps
// the key from the combo.
bool TFormEdOtrasDevoRep::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    if (objeto == descuento_) {
      editor_.QuitarDescuento();
      Mostrar();
      return true;
    }
    if (objeto == impuestos_) {
      editor_.QuitarImpuesto();
      Mostrar();
      return true;
    }
    if (objeto == proveedor_) {
      editor_.Datos().proveedor.clear();
      Mostrar();
      return true;
    }
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

bool MostrarEditorOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdOtrasDevoRep>(common::tExcepcion::Procesar,
                                                           TextoErrorAbrir(modo), ctx, modo, codigo, owner);
  if (!editor) return false;
  editor->ShowModal();
  // The answer is the shared DialogoAceptado flag, so it has to be read straight after the window
  // closes, before another dialog can change it.
  return ctx.estado->DialogoAceptado;
}

}  // namespace warehouse
