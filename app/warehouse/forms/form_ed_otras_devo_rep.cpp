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

#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/edicion_devolucion.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace warehouse {

TFormEdOtrasDevoRep::TFormEdOtrasDevoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                         QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, codigo) {
  setObjectName("TFormEdOtrasDevoRep");
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  const auto edit = [this](const char* nombre) {
    auto* e = new QLineEdit(datos_);
    e->setObjectName(nombre);
    return e;
  };
  fecha_ = edit("EditFecha");
  common::PrepararEditFecha(fecha_, false);
  f->addRow("Fecha Devo.", fecha_);
  albaran_ = edit("EditAlbaran");
  albaran_->setMaxLength(12);
  f->addRow("Albarán", albaran_);
  auto* grupo = new QGroupBox(" Estado del abono ", datos_);
  grupo->setObjectName("RgEstado");
  auto* filas_estado = new QHBoxLayout(grupo);
  estado_ = new QButtonGroup(this);
  int id = 0;
  for (const char* texto : {kEstadoPendiente, kEstadoAbonado}) {
    auto* r = new QRadioButton(texto, grupo);
    estado_->addButton(r, id++);
    filas_estado->addWidget(r);
  }
  f->addRow(grupo);
  fecha_abono_ = edit("EditFechaAbono");
  common::PrepararEditFecha(fecha_abono_, false);
  fecha_abono_->installEventFilter(this);
  f->addRow("Fecha abono", fecha_abono_);
  doc_abono_ = edit("EditDocAbono");
  doc_abono_->setMaxLength(12);
  f->addRow("Doc. Abono", doc_abono_);
  articulo_ = edit("EditRepuesto");
  articulo_->setMaxLength(40);
  f->addRow("Artículo", articulo_);
  referencia_ = edit("EditReferencia");
  referencia_->setMaxLength(30);
  f->addRow("Referencia artículo", referencia_);
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  proveedor_->installEventFilter(this);
  f->addRow("Proveedor", proveedor_);
  descuento_ = new QComboBox(datos_);
  descuento_->setObjectName("CbDescuento");
  descuento_->installEventFilter(this);
  impuestos_ = new QComboBox(datos_);
  impuestos_->setObjectName("CbImpuestos");
  impuestos_->installEventFilter(this);
  using D = TDatosOtraDevolucion;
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
    cifras_.emplace_back(e, campo);
    connect(e, &QLineEdit::textChanged, this, [this, e, campo] {
      if (mostrando_) return;
      editor_.Datos().*campo = MonedaDeEdit(*e);
      Actualizar();
    });
    connect(e, &QLineEdit::editingFinished, this, [this, campo] {
      if (mostrando_) return;
      if (campo == &D::cantidad) editor_.SalirCantidad();
      if (campo == &D::precio) editor_.SalirPrecio();
      if (campo == &D::descuento) editor_.SalirDescuento();
      if (campo == &D::impuestos) editor_.SalirImpuestos();
      Mostrar();
    });
  }
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmNotas");
  f->addRow("Notas", notas_);
  raiz->addWidget(datos_);
  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz,
      {.consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true});
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  for (auto [e, campo] : {std::pair{albaran_, &D::albaran}, std::pair{doc_abono_, &D::doc_abono},
                          std::pair{articulo_, &D::articulo}, std::pair{referencia_, &D::referencia}}) {
    connect(e, &QLineEdit::textEdited, this, [this, e, campo] {
      const bool mayusculas = campo == &D::articulo || campo == &D::referencia;
      editor_.Datos().*campo = mayusculas ? e->text().toUpper() : e->text();
      Actualizar();
    });
  }
  for (auto [e, campo] : {std::pair{fecha_, &D::fecha}, std::pair{fecha_abono_, &D::fecha_abono}}) {
    connect(e, &QLineEdit::textChanged, this, [this, e, campo] {
      if (mostrando_) return;
      editor_.Datos().*campo = common::FechaDeEdit(e);
      Actualizar();
    });
  }
  connect(fecha_abono_, &QLineEdit::editingFinished, this, [this] {
    editor_.SalirFechaAbono();
    Mostrar();
  });
  connect(estado_, &QButtonGroup::idClicked, this, [this](int estado) {
    editor_.ElegirEstado(estado);
    Mostrar();
  });
  connect(proveedor_, &QComboBox::activated, this, [this] {
    editor_.Datos().proveedor = TextoCombo(*proveedor_).left(40);
    Actualizar();
  });
  connect(descuento_, &QComboBox::activated, this, [this] {
    editor_.ElegirDescuento(CodigoCombo(*descuento_));
    Mostrar();
  });
  connect(impuestos_, &QComboBox::activated, this, [this] {
    editor_.ElegirImpuesto(CodigoCombo(*impuestos_));
    Mostrar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().notas = notas_->toPlainText();
    Actualizar();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdOtrasDevoRep::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdOtrasDevoRep::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdOtrasDevoRep::Cancelar);
}

TFormEdOtrasDevoRep::~TFormEdOtrasDevoRep() = default;

QLineEdit* TFormEdOtrasDevoRep::Cifra(const char* nombre) const { return findChild<QLineEdit*>(nombre); }

void TFormEdOtrasDevoRep::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
  const TModoEdicion modo = editor_.Modo();
  setWindowTitle(modo == TModoEdicion::Anadir   ? "Añadir Devolución de Repuestos"
                 : modo == TModoEdicion::Editar ? "Editar Otras Devoluciónes de Repuestos"
                                                : "Eliminar Devolución de Repuestos");
  datos_->setEnabled(modo != TModoEdicion::Eliminar);
  continuar_->setEnabled(false);
  Mostrar();
  if (modo == TModoEdicion::Eliminar) {
    cancelar_->setFocus();
  } else {
    fecha_->setFocus();
  }
}

void TFormEdOtrasDevoRep::Mostrar() {
  mostrando_ = true;
  const TDatosOtraDevolucion& d = editor_.Datos();
  const auto texto = [](QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
  };
  texto(albaran_, d.albaran);
  texto(doc_abono_, d.doc_abono);
  texto(articulo_, d.articulo);
  texto(referencia_, d.referencia);
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  if (common::FechaDeEdit(fecha_abono_) != d.fecha_abono) common::PonerFechaEnEdit(fecha_abono_, d.fecha_abono);
  fecha_abono_->setEnabled(d.estado != 0);
  for (auto& [e, campo] : cifras_) PonerMonedaEnEdit(*e, d.*campo);
  proveedor_->setCurrentIndex(d.proveedor.isEmpty() ? -1 : proveedor_->findText(d.proveedor));
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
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

void TFormEdOtrasDevoRep::Actualizar() {
  const bool puede = editor_.PuedeAceptar();
  aceptar_->setEnabled(puede);
  continuar_->setEnabled(editor_.Modo() == TModoEdicion::Anadir && puede);
}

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

void TFormEdOtrasDevoRep::Aceptar() {
  if (!AceptarDesdeVentana([this] { return editor_.Aceptar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdOtrasDevoRep::Continuar() {
  if (!AceptarDesdeVentana([this] { return editor_.Continuar(); })) return;
  ctx_.estado->DialogoAceptado = true;
  FormShow();
}

void TFormEdOtrasDevoRep::Cancelar() {
  if (editor_.Cancelar()) reject();
}

void TFormEdOtrasDevoRep::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    Cancelar();
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

bool MostrarEditorOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  std::unique_ptr<TFormEdOtrasDevoRep> editor;
  try {
    editor = common::CrearFormulario<TFormEdOtrasDevoRep>(ctx, modo, codigo, owner);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), TextoErrorAbrir(modo));
    return false;
  }
  editor->ShowModal();
  return ctx.estado->DialogoAceptado;
}

}  // namespace warehouse
