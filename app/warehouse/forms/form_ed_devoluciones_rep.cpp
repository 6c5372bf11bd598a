/*
 * Builds the return window and ties its boxes to the TDatosDevolucion values held by editor_. The
 * article, supplier and amounts are read-only; the barcode, date, quantity, credit data and notes
 * take input. Steps that can replace several values at once, such as a barcode search or a refused
 * quantity, end in Mostrar, which repaints the boxes from the data, while a click on the credit
 * state needs just Actualizar. MostrarOtros and ActualizarOtros fill the boxes that have no direct
 * binding to a field. MostrarEditorDevolucion runs the window modally and returns what the
 * controller recorded.
 */
#include "app/warehouse/forms/form_ed_devoluciones_rep.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/abrir_ficha.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace warehouse {

TFormEdDevolucionesRep::TFormEdDevolucionesRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                               int entrada, QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdDevolucionesRep", owner, modo, codigo) {
  // With entrada 0 nothing is preloaded and the article has to come from the barcode box. In the
  // other modes entrada is ignored, because the data belong to the return given by codigo.
  if (modo == TModoEdicion::Anadir && entrada > 0) editor_.DesdeEntrada(entrada);
  QFormLayout* f = &Filas();
  using D = TDatosDevolucion;
  // Adds a read-only row that shows one text member of the data. The edit is returned so that a
  // caller can keep it, as the family row does for PrepararModo.
  const auto texto = [&](const char* nombre, const char* titulo, QString D::*campo) {
    QLineEdit* e = Edit(nombre);
    f->addRow(titulo, e);
    MostrarTexto(e, campo);
    return e;
  };
  // Editable, but bound for display alone: the typed text reaches the controller in eventFilter,
  // when Enter or Tab is pressed, so a half-typed barcode starts no search.
  cod_barras_ = Edit("EditCodBarras", false);
  cod_barras_->setToolTip("Código de barras");
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. de Barras", cod_barras_);
  MostrarTexto(cod_barras_, &D::cod_barras);
  familia_ = texto("EditFamilia", "Familia", &D::s_familia);
  texto("EditRepuesto", "Artículo", &D::nombre_articulo);
  texto("EditReferencia", "Referencia artículo", &D::referencia);
  lbl_existencias_ = new QLabel("Existencias en Almacen", datos_);
  lbl_existencias_->setObjectName("LblExistencias");
  existencias_ = new QLabel(datos_);
  existencias_->setObjectName("DbtExistencias");
  existencias_->setAlignment(Qt::AlignCenter);
  existencias_->setStyleSheet("color: navy; font-weight: bold;");
  f->addRow(lbl_existencias_, existencias_);
  texto("EditTipo", "Tipo", &D::tipo);
  texto("EditMedida", "Medida", &D::medida);
  texto("EditMedidaNeu", "Medida Neumático", &D::medida_neu);
  texto("EditProveedor", "Proveedor", &D::s_proveedor);
  texto("EditAlbaran", "Albarán", &D::albaran);
  fecha_ = Edit("EditFecha", false);
  common::PrepararEditFecha(fecha_, false);
  f->addRow("Fecha Devo.", fecha_);
  EnlazarFecha(fecha_, &D::fecha);
  cantidad_ = Edit("EditCantidad", false);
  PrepararEditMoneda(*cantidad_);
  cantidad_->installEventFilter(this);
  f->addRow("Cantidad", cantidad_);
  EnlazarMoneda(cantidad_, &D::cantidad);
  // The tuples carry the addresses of the member pointers, so the loop both assigns the fields and
  // adds the rows in this order. The boxes stay read-only: MostrarOtros fills the price and the
  // two percentages, ActualizarOtros the other five.
  for (auto [edit, nombre, titulo] :
       {std::tuple{&precio_, "EditPrecio", "Precio"}, std::tuple{&importe_, "EditImporte", "Importe"},
        std::tuple{&tipo_descuento_, "EditTipoDescuento", "% Dcto"},
        std::tuple{&descuento_, "EditDescuento", "Descuento"},
        std::tuple{&base_, "EditBaseImponible", "Base Imponible"},
        std::tuple{&tipo_impuesto_, "EditTipoImpuesto", "% Aplicado"},
        std::tuple{&impuestos_, "EditImpuestos", "Impuestos"}, std::tuple{&total_, "EditTotal", "Total"}}) {
    *edit = Edit(nombre);
    (*edit)->setAlignment(Qt::AlignRight);
    f->addRow(titulo, *edit);
  }
  auto* grupo = new QGroupBox(" Estado del abono ", datos_);
  grupo->setObjectName("RgEstado");
  auto* filas_estado = new QHBoxLayout(grupo);
  estado_ = new QButtonGroup(this);
  estado_->setExclusive(true);
  // The button ids are the stored state values: kEstadoPendiente gets 0 and kEstadoAbonado 1.
  // Reordering the two texts would change the meaning of Datos().estado.
  int i = 0;
  for (const char* texto_estado : {kEstadoPendiente, kEstadoAbonado}) {
    auto* r = new QRadioButton(texto_estado, grupo);
    estado_->addButton(r, i++);
    filas_estado->addWidget(r);
  }
  f->addRow(grupo);
  fecha_abono_ = Edit("EditFechaAbono", false);
  common::PrepararEditFecha(fecha_abono_, false);
  f->addRow("Fecha abono", fecha_abono_);
  EnlazarFecha(fecha_abono_, &D::fecha_abono);
  QLineEdit* doc_abono = Edit("EditDocAbono", false);
  doc_abono->setMaxLength(12);
  f->addRow("Doc. Abono", doc_abono);
  EnlazarTexto(doc_abono, &D::doc_abono);
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmNotas");
  f->addRow("Notas", notas);
  EnlazarNotas(notas, &D::notas);
  // The fields scroll on a short screen; the buttons stay in sight.
  AnadirDatos(true);
  AnadirPie(app::lists::TPieContinuar{
      .consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true});

  connect(cantidad_, &QLineEdit::editingFinished, this, &TFormEdDevolucionesRep::SalirCantidad);
  // idClicked comes from the user's click and not from setChecked, so painting the state in
  // MostrarOtros does not write it back.
  connect(estado_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().estado = id;
    Actualizar();
  });
}

TFormEdDevolucionesRep::~TFormEdDevolucionesRep() = default;

// The edit belongs to datos_ and is read-only unless the caller passes false, so a new input box
// must ask for it explicitly.
QLineEdit* TFormEdDevolucionesRep::Edit(const char* nombre, bool solo_lectura) {
  auto* edit = new QLineEdit(datos_);
  edit->setObjectName(nombre);
  edit->setReadOnly(solo_lectura);
  return edit;
}

void TFormEdDevolucionesRep::PrepararModo() { familia_->setEnabled(editor_.FamiliasEnUso()); }

// A return made from an entry already has its article, so the work starts at the quantity; without
// one it starts at the barcode.
QWidget* TFormEdDevolucionesRep::PrimerCampo() {
  return editor_.Datos().articulo > 0 ? cantidad_ : cod_barras_;
}

// A missing price leaves its box blank while a price of zero is still written; for the two
// percentages zero itself counts as blank.
void TFormEdDevolucionesRep::MostrarOtros() {
  const TDatosDevolucion& d = editor_.Datos();
  const auto texto = [](QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
  };
  texto(precio_, d.precio ? TextoImporte(*d.precio) : QString());
  texto(tipo_descuento_, d.tipo_descuento > 0 ? TextoImporte(d.tipo_descuento) : QString());
  texto(tipo_impuesto_, d.tipo_impuesto > 0 ? TextoImporte(d.tipo_impuesto) : QString());
  if (QAbstractButton* b = estado_->button(d.estado)) {
    b->setChecked(true);
  } else {
    // An exclusive group refuses to uncheck its current button, so exclusivity is lifted while
    // both are cleared. This branch serves a state with no button, for example 2.
    estado_->setExclusive(false);
    for (QAbstractButton* r : estado_->buttons()) r->setChecked(false);
    estado_->setExclusive(true);
  }
}

// The five amounts come from one Importes result, so they agree with one another; when there is
// none, the five boxes are emptied together.
void TFormEdDevolucionesRep::ActualizarOtros() {
  const std::optional<TLineMoney> b = editor_.Importes();
  const auto cifra = [&](QLineEdit* e, TCurrency TLineMoney::*campo) {
    e->setText(b ? TextoImporte((*b).*campo) : QString());
  };
  cifra(importe_, &TLineMoney::Importe);
  cifra(descuento_, &TLineMoney::Descuento);
  cifra(base_, &TLineMoney::BaseImponible);
  cifra(impuestos_, &TLineMoney::Impuestos);
  cifra(total_, &TLineMoney::Total);
  // When adding, the stock row stays hidden until an article is known; in the other modes it is
  // shown from the start.
  const bool con_articulo = editor_.Datos().articulo > 0 || editor_.Modo() != TModoEdicion::Anadir;
  lbl_existencias_->setVisible(con_articulo);
  existencias_->setVisible(con_articulo);
  existencias_->setText(TextoImporte(editor_.Existencias()));
}

// Runs when the quantity box is left. A quantity the controller refuses is replaced on screen by
// the one it holds, and the focus goes back to the box.
void TFormEdDevolucionesRep::SalirCantidad() {
  if (Mostrando() || editor_.Modo() != TModoEdicion::Anadir) return;
  if (!editor_.SalirCantidad()) {
    Mostrar();
    cantidad_->setFocus();
    return;
  }
  Actualizar();
}

bool TFormEdDevolucionesRep::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == cod_barras_ && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Returning true consumes the key, so Tab does not move the focus a second time after it has
    // been put on the quantity.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) {
      editor_.BuscarCodBarras(cod_barras_->text());
      Mostrar();
      cantidad_->setFocus();
      return true;
    }
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

int MostrarEditorDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                            QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdDevolucionesRep>(
      common::tExcepcion::Procesar, TextoErrorAbrir(modo), ctx, modo, codigo, entrada, owner);
  // A window that could not be opened gives 0, the same result as one closed without recording.
  if (!editor) return 0;
  editor->ShowModal();
  return editor->Guardado();
}

}  // namespace warehouse
