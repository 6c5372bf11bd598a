#include "app/warehouse/forms/form_ed_entrada_rep.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/salidas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace warehouse {
TFormEdEntradaRep::TFormEdEntradaRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), editor_(ctx, modo, codigo) {
  setObjectName("TFormEdEntradaRep");
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos_);
  cod_barras_ = NuevoEdit("EditCodBarras", &TDatosEntrada::cod_barras, false);
  cod_barras_->setToolTip("Código de barras");
  cod_barras_->installEventFilter(this);
  f->addRow("Cod. de Barras", cod_barras_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, false);
  f->addRow("Fecha", fecha_);
  familia_ = new QComboBox(datos_);
  familia_->setObjectName("CbFamilia");
  f->addRow("Familia",
            ListaConCatalogo(ctx_, familia_, "BtnBdAuxGruposRepu", catalogos::TCatalogo::GruposRepu, this,
                             [this](int) { RellenarListas(); }));
  auto* fila_art = new QHBoxLayout;
  repuesto_ = new QLineEdit(datos_);
  repuesto_->setObjectName("EditRepuesto");
  repuesto_->setReadOnly(true);
  repuesto_->setToolTip("Pulse ENTER para ver Stock");
  repuesto_->installEventFilter(this);
  btn_repuesto_ = new QToolButton(datos_);
  btn_repuesto_->setObjectName("BtnEditRepuesto");
  btn_repuesto_->setText("...");
  fila_art->addWidget(repuesto_, 1);
  fila_art->addWidget(btn_repuesto_);
  f->addRow("Artículo", fila_art);
  f->addRow("Referencia artículo", NuevoEdit("EditReferencia", &TDatosEntrada::referencia, false));
  lbl_existencias_ = new QLabel("Existencias en almacén", datos_);
  lbl_existencias_->setObjectName("LblExistencias");
  existencias_ = new QLabel(datos_);
  existencias_->setObjectName("DbtExistencias");
  existencias_->setAlignment(Qt::AlignCenter);
  existencias_->setStyleSheet("color: navy; font-weight: bold;");
  f->addRow(lbl_existencias_, existencias_);
  f->addRow("Marca", NuevoEdit("EditMarca", &TDatosEntrada::marca, false));
  f->addRow("Modelo", NuevoEdit("EditModelo", &TDatosEntrada::modelo, false));
  f->addRow("Tipo", NuevoEdit("EditTipo", &TDatosEntrada::tipo, false));
  f->addRow("Medida", NuevoEdit("EditMedida", &TDatosEntrada::medida, false));
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  f->addRow("Proveedor",
            ListaConCatalogo(ctx_, proveedor_, "BtnBdAuxProveedores", catalogos::TCatalogo::Proveedores,
                             this, [this](int) { RellenarListas(); }));
  f->addRow("Albarán", NuevoEdit("EditAlbaran", &TDatosEntrada::albaran, false));
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *f, "EditCantidad", "Cantidad");
  precio_ = app::lists::NuevoEditMoneda(datos_, *f, "EditPrecio", "Precio");
  descuento_ = new QComboBox(datos_);
  impuestos_ = new QComboBox(datos_);
  cifras_ = AnadirCifrasConCatalogos(
      ctx_, datos_, *f, descuento_, "SpeedButton1", impuestos_, "BtnImpuestos", this,
      {[this] { return editor_.Modo(); },
       [this](bool impuestos) -> int& {
         return impuestos ? editor_.Datos().tipo_impuesto : editor_.Datos().tipo_descuento;
       },
       [this] { RellenarListas(); }});
  cifras_.importe->setStyleSheet("background: #ffffe1;");
  notas_ = new QPlainTextEdit(datos_);
  notas_->setObjectName("DbmNotas");
  f->addRow("Notas", notas_);
  raiz->addWidget(datos_);

  const app::lists::TBotonesContinuar pie = app::lists::BotonesContinuar(
      *this, *raiz,
      {.consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true});
  pie.fila->setObjectName("PnlBotones");
  continuar_ = pie.continuar;
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  for (auto [edit, miembro] : {std::pair{cantidad_, &TDatosEntrada::cantidad},
                               std::pair{precio_, &TDatosEntrada::precio}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, miembro] {
      if (mostrando_) return;
      editor_.Datos().*miembro = MonedaDeEdit(*edit);
      Actualizar();
    });
  }
  connect(fecha_, &QLineEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().fecha = common::FechaDeEdit(fecha_);
    Actualizar();
  });
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (mostrando_) return;
    editor_.Datos().notas = notas_->toPlainText();
    Actualizar();
  });
  connect(familia_, &QComboBox::activated, this, [this] {
    editor_.ElegirFamilia(CodigoCombo(*familia_), TextoCombo(*familia_));
    Actualizar();
  });
  connect(proveedor_, &QComboBox::activated, this, [this] {
    editor_.ElegirProveedor(CodigoCombo(*proveedor_), TextoCombo(*proveedor_));
    Actualizar();
  });
  for (auto [combo, miembro] : {std::pair{descuento_, &TDatosEntrada::tipo_descuento},
                                std::pair{impuestos_, &TDatosEntrada::tipo_impuesto}}) {
    connect(combo, &QComboBox::activated, this, [this, combo, miembro] {
      editor_.Datos().*miembro = CodigoCombo(*combo);
      Actualizar();
    });
  }
  connect(btn_repuesto_, &QToolButton::clicked, this, &TFormEdEntradaRep::ElegirArticulo);
  connect(aceptar_, &QPushButton::clicked, this, &TFormEdEntradaRep::Aceptar);
  connect(continuar_, &QPushButton::clicked, this, &TFormEdEntradaRep::Continuar);
  connect(cancelar_, &QPushButton::clicked, this, &TFormEdEntradaRep::Cancelar);
}

TFormEdEntradaRep::~TFormEdEntradaRep() = default;

QLineEdit* TFormEdEntradaRep::NuevoEdit(const char* nombre, QString TDatosEntrada::*campo, bool mayusculas) {
  QLineEdit* edit = EditTexto(
      datos_, nombre, mayusculas, [this] { return mostrando_; },
      [this, campo](const QString& texto) {
        editor_.Datos().*campo = texto;
        Actualizar();
      });
  textos_.emplace_back(edit, campo);
  return edit;
}

void TFormEdEntradaRep::LlenarListas() {
  const bool familias = editor_.FamiliasEnUso();
  if (familias) LlenarComboCodigos(*familia_, ctx_, "GruposRepu", "GRUPO");
  familia_->setEnabled(familias);
  if (auto* boton = findChild<QWidget*>("BtnBdAuxGruposRepu")) boton->setEnabled(familias);
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
}

void TFormEdEntradaRep::RellenarListas() {
  LlenarListas();
  Mostrar();
}

void TFormEdEntradaRep::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  LlenarListas();
  const TModoEdicion modo = editor_.Modo();
  setWindowTitle(editor_.Titulo());
  datos_->setEnabled(modo != TModoEdicion::Eliminar);
  continuar_->setVisible(modo == TModoEdicion::Anadir);
  Mostrar();
  if (modo == TModoEdicion::Eliminar) {
    cancelar_->setFocus();
  } else {
    cod_barras_->setFocus();
  }
}

void TFormEdEntradaRep::Mostrar() {
  mostrando_ = true;
  const TDatosEntrada& d = editor_.Datos();
  for (auto& [edit, campo] : textos_) {
    if (edit->text() != d.*campo) edit->setText(d.*campo);
  }
  if (repuesto_->text() != d.nombre_articulo) repuesto_->setText(d.nombre_articulo);
  if (common::FechaDeEdit(fecha_) != d.fecha) common::PonerFechaEnEdit(fecha_, d.fecha);
  PonerMonedaEnEdit(*cantidad_, d.cantidad);
  PonerMonedaEnEdit(*precio_, d.precio);
  if (notas_->toPlainText() != d.notas) notas_->setPlainText(d.notas);
  ElegirCodigo(*familia_, editor_.Familia());
  ElegirCodigo(*proveedor_, d.proveedor);
  ElegirCodigo(*descuento_, d.tipo_descuento);
  ElegirCodigo(*impuestos_, d.tipo_impuesto);
  mostrando_ = false;
  Actualizar();
}

void TFormEdEntradaRep::Actualizar() {
  cifras_.Mostrar(editor_.Importes());
  const std::optional<TExistencias> stock = editor_.ExistenciasArticulo();
  lbl_existencias_->setVisible(stock.has_value());
  existencias_->setVisible(stock.has_value());
  existencias_->setText(stock ? TextoImporte(stock->cantidad) : QString());
  const bool puede = editor_.PuedeAceptar();
  aceptar_->setEnabled(puede);
  continuar_->setEnabled(editor_.PuedeContinuar());
}

void TFormEdEntradaRep::ElegirArticulo() {
  if (editor_.Modo() == TModoEdicion::Eliminar) return;
  const int codigo = ElegirArticuloAlmacen(ctx_, FiltroArticulos(editor_.Familia()), this);
  if (codigo > 0 && editor_.ElegirArticulo(codigo)) {
    Mostrar();
    cantidad_->setFocus();
  }
}

bool TFormEdEntradaRep::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objeto == cod_barras_ && (intro || tecla == Qt::Key_Tab)) {
      if (editor_.BuscarCodBarras(cod_barras_->text())) {
        Mostrar();
        cantidad_->setFocus();
        return true;
      }
      return false;
    }
    if (objeto == repuesto_ && intro) {
      ElegirArticulo();
      return true;
    }
    if (objeto == repuesto_ && tecla == Qt::Key_Delete) {
      editor_.QuitarArticulo();
      Mostrar();
      return true;
    }
  }
  if (objeto == repuesto_ && evento->type() == QEvent::MouseButtonRelease && repuesto_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

void TFormEdEntradaRep::Aceptar() {
  if (!AceptarDesdeVentana([this] { return editor_.Aceptar(); })) return;
  guardado_ = editor_.UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  accept();
}

void TFormEdEntradaRep::Continuar() {
  if (!AceptarDesdeVentana([this] { return editor_.Continuar(); })) return;
  guardado_ = editor_.UltimoGuardado();
  ctx_.estado->DialogoAceptado = true;
  FormShow();
}

void TFormEdEntradaRep::Cancelar() {
  if (editor_.Cancelar()) reject();
}

void TFormEdEntradaRep::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    Cancelar();
    return;
  }
  common::tFormBase::keyPressEvent(evento);
}

int MostrarEditorEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  std::unique_ptr<TFormEdEntradaRep> editor;
  try {
    editor = common::CrearFormulario<TFormEdEntradaRep>(ctx, modo, codigo, owner);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), TextoErrorAbrir(modo));
    return 0;
  }
  editor->ShowModal();
  return editor->Guardado();
}

}  // namespace warehouse
