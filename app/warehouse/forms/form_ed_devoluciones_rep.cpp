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

#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "platform/scroll_pane.h"

namespace warehouse {

TFormEdDevolucionesRep::TFormEdDevolucionesRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                               int entrada, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, codigo) {
  setObjectName("TFormEdDevolucionesRep");
  if (modo == TModoEdicion::Anadir && entrada > 0) editor_.DesdeEntrada(entrada);
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  cod_barras_ = Edit("EditCodBarras", false);
  cod_barras_->setToolTip("Código de barras");
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. de Barras", cod_barras_);
  familia_ = Edit("EditFamilia");
  f->addRow("Familia", familia_);
  repuesto_ = Edit("EditRepuesto");
  f->addRow("Artículo", repuesto_);
  referencia_ = Edit("EditReferencia");
  f->addRow("Referencia artículo", referencia_);
  lbl_existencias_ = new QLabel("Existencias en Almacen", datos_);
  lbl_existencias_->setObjectName("LblExistencias");
  existencias_ = new QLabel(datos_);
  existencias_->setObjectName("DbtExistencias");
  existencias_->setAlignment(Qt::AlignCenter);
  existencias_->setStyleSheet("color: navy; font-weight: bold;");
  f->addRow(lbl_existencias_, existencias_);
  tipo_ = Edit("EditTipo");
  f->addRow("Tipo", tipo_);
  medida_ = Edit("EditMedida");
  f->addRow("Medida", medida_);
  medida_neu_ = Edit("EditMedidaNeu");
  f->addRow("Medida Neumático", medida_neu_);
  proveedor_ = Edit("EditProveedor");
  f->addRow("Proveedor", proveedor_);
  albaran_ = Edit("EditAlbaran");
  f->addRow("Albarán", albaran_);
  fecha_ = Edit("EditFecha", false);
  common::PrepararEditFecha(fecha_, false);
  f->addRow("Fecha Devo.", fecha_);
  cantidad_ = Edit("EditCantidad", false);
  PrepararEditMoneda(*cantidad_);
  cantidad_->installEventFilter(this);
  f->addRow("Cantidad", cantidad_);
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
  int i = 0;
  for (const char* texto : {kEstadoPendiente, kEstadoAbonado}) {
    auto* r = new QRadioButton(texto, grupo);
    estado_->addButton(r, i++);
    filas_estado->addWidget(r);
  }
  f->addRow(grupo);
  fecha_abono_ = Edit("EditFechaAbono", false);
  common::PrepararEditFecha(fecha_abono_, false);
  f->addRow("Fecha abono", fecha_abono_);
  doc_abono_ = Edit("EditDocAbono", false);
  doc_abono_->setMaxLength(12);
  f->addRow("Doc. Abono", doc_abono_);
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmNotas");
  f->addRow("Notas", notas_);
  // The fields scroll on a short screen; the buttons stay in sight.
  raiz->addWidget(platform::ScrollPane(datos_), 1);

  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz,
      {.consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  connect(cantidad_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().cantidad = MonedaDeEdit(*cantidad_);
    Actualizar();
  });
  connect(cantidad_, &QLineEdit::editingFinished, this, &TFormEdDevolucionesRep::SalirCantidad);
  for (auto [edit, miembro] : {std::pair{fecha_, &TDatosDevolucion::fecha},
                               std::pair{fecha_abono_, &TDatosDevolucion::fecha_abono}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, miembro] {
      if (mostrando_) return;
      editor_.Datos().*miembro = common::FechaDeEdit(edit);
      Actualizar();
    });
  }
  connect(doc_abono_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().doc_abono = doc_abono_->text();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().notas = notas_->toPlainText();
  });
  connect(estado_, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().estado = id;
    Actualizar();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdDevolucionesRep::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdDevolucionesRep::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdDevolucionesRep::Cancelar);
}

TFormEdDevolucionesRep::~TFormEdDevolucionesRep() = default;

QLineEdit* TFormEdDevolucionesRep::Edit(const char* nombre, bool solo_lectura) {
  auto* edit = new QLineEdit(datos_);
  edit->setObjectName(nombre);
  edit->setReadOnly(solo_lectura);
  return edit;
}

void TFormEdDevolucionesRep::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  const bool anadir = editor_.Modo() == TModoEdicion::Anadir;
  setWindowTitle(anadir ? "Añadir Devolución de Repuestos" : "Eliminar Devolución de Repuestos");
  datos_->setEnabled(anadir);
  familia_->setEnabled(ctx_.Config().Familia_Repu);
  Mostrar();
  if (!anadir) {
    cancelar_->setFocus();
  } else if (editor_.Datos().articulo > 0) {
    cantidad_->setFocus();
  } else {
    cod_barras_->setFocus();
  }
}

void TFormEdDevolucionesRep::Mostrar() {
  mostrando_ = true;
  const TDatosDevolucion& d = editor_.Datos();
  const auto texto = [](QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
  };
  texto(cod_barras_, d.cod_barras);
  texto(familia_, d.s_familia);
  texto(repuesto_, d.nombre_articulo);
  texto(referencia_, d.referencia);
  texto(tipo_, d.tipo);
  texto(medida_, d.medida);
  texto(medida_neu_, d.medida_neu);
  texto(proveedor_, d.s_proveedor);
  texto(albaran_, d.albaran);
  texto(doc_abono_, d.doc_abono);
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  if (common::FechaDeEdit(fecha_abono_) != d.fecha_abono) common::PonerFechaEnEdit(fecha_abono_, d.fecha_abono);
  PonerMonedaEnEdit(*cantidad_, d.cantidad);
  texto(precio_, d.precio ? TextoImporte(*d.precio) : QString());
  texto(tipo_descuento_, d.tipo_descuento > 0 ? TextoImporte(d.tipo_descuento) : QString());
  texto(tipo_impuesto_, d.tipo_impuesto > 0 ? TextoImporte(d.tipo_impuesto) : QString());
  if (QAbstractButton* b = estado_->button(d.estado)) {
    b->setChecked(true);
  } else {
    estado_->setExclusive(false);
    for (QAbstractButton* r : estado_->buttons()) r->setChecked(false);
    estado_->setExclusive(true);
  }
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  mostrando_ = false;
  Actualizar();
}

void TFormEdDevolucionesRep::Actualizar() {
  const std::optional<TLineMoney> b = editor_.Importes();
  const auto cifra = [&](QLineEdit* e, TCurrency TLineMoney::*campo) {
    e->setText(b ? TextoImporte((*b).*campo) : QString());
  };
  cifra(importe_, &TLineMoney::Importe);
  cifra(descuento_, &TLineMoney::Descuento);
  cifra(base_, &TLineMoney::BaseImponible);
  cifra(impuestos_, &TLineMoney::Impuestos);
  cifra(total_, &TLineMoney::Total);
  const bool anadir = editor_.Modo() == TModoEdicion::Anadir;
  const bool con_articulo = editor_.Datos().articulo > 0 || !anadir;
  lbl_existencias_->setVisible(con_articulo);
  existencias_->setVisible(con_articulo);
  existencias_->setText(TextoImporte(editor_.Existencias()));
  aceptar_->setEnabled(editor_.PuedeAceptar());
  continuar_->setEnabled(anadir && editor_.PuedeAceptar());
}

void TFormEdDevolucionesRep::SalirCantidad() {
  if (mostrando_ || editor_.Modo() != TModoEdicion::Anadir) return;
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
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) {
      editor_.BuscarCodBarras(cod_barras_->text());
      Mostrar();
      cantidad_->setFocus();
      return true;
    }
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

void TFormEdDevolucionesRep::Aceptar() {
  if (!AceptarDesdeVentana([this] { return editor_.Aceptar(); })) {
    Mostrar();
    return;
  }
  guardado_ = editor_.UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdDevolucionesRep::Continuar() {
  if (!AceptarDesdeVentana([this] { return editor_.Continuar(); })) {
    Mostrar();
    return;
  }
  guardado_ = editor_.UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  FormShow();
}

void TFormEdDevolucionesRep::Cancelar() {
  if (editor_.Cancelar()) reject();
}

void TFormEdDevolucionesRep::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    Cancelar();
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

int MostrarEditorDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                            QWidget* owner) {
  std::unique_ptr<TFormEdDevolucionesRep> editor;
  try {
    editor = common::CrearFormulario<TFormEdDevolucionesRep>(ctx, modo, codigo, entrada, owner);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), TextoErrorAbrir(modo));
    return 0;
  }
  editor->ShowModal();
  return editor->Guardado();
}

}  // namespace warehouse
