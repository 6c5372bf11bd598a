/*
 * Builds the parts entry window and connects its controls to the TDatosEntrada values held by
 * editor_. Typed texts, amounts and chosen codes are written to those values, and ActualizarOtros
 * then shows the resulting amounts and the article's stock. Choosing an article, by picker or
 * barcode, changes several values at once, so those paths call Mostrar to repaint the window and
 * then move the focus to the quantity. The lists have to be filled before Mostrar can select their
 * rows, which is why RellenarListas does both in that order. MostrarEditorEntrada runs the window
 * modally.
 */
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

#include "app/kit/forms/abrir_ficha.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/salidas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace warehouse {
TFormEdEntradaRep::TFormEdEntradaRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdEntradaRep", owner, modo, codigo) {
  QFormLayout* f = &Filas();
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
  // The code handed over by the catalogue is ignored: the button serves to maintain the list, and
  // RellenarListas then shows the family the controller already holds.
  f->addRow("Familia",
            ListaConCatalogo(ctx_, familia_, "BtnBdAuxGruposRepu", catalogos::TCatalogo::GruposRepu, this,
                             [this](int) { RellenarListas(); }));
  auto* fila_art = new QHBoxLayout;
  repuesto_ = new QLineEdit(datos_);
  repuesto_->setObjectName("EditRepuesto");
  // Read-only because the name must belong to a real article: it changes through the picker, the
  // barcode or the Delete key, which eventFilter handles.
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
  // The second function returns a reference to one of the two rate codes, true for the tax and
  // false for the discount, so the shared helper can work on either without knowing TDatosEntrada.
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
  AnadirDatos();
  AnadirPie(app::lists::TPieContinuar{
                .consejo_continuar = "Aceptar los datos y abrir nuevo dialogo para continuar", .consejos = true})
      ->setObjectName("PnlBotones");

  EnlazarMoneda(cantidad_, &TDatosEntrada::cantidad);
  EnlazarMoneda(precio_, &TDatosEntrada::precio);
  EnlazarFecha(fecha_, &TDatosEntrada::fecha);
  EnlazarNotas(notas_, &TDatosEntrada::notas);
  MostrarTexto(repuesto_, &TDatosEntrada::nombre_articulo);
  // activated is sent for the user's choice and not when ElegirCodigo selects a row from code. The
  // family goes through the controller because it is read back from editor_.Familia() and not from
  // a field of the data.
  connect(familia_, &QComboBox::activated, this, [this] {
    editor_.ElegirFamilia(CodigoCombo(*familia_), TextoCombo(*familia_));
    Actualizar();
  });
  // Unlike the two rates below, the supplier has a further step: the controller receives the name
  // along with the code.
  EnlazarCodigo(proveedor_, &TDatosEntrada::proveedor,
                [this](int codigo, const QString& nombre) { editor_.ElegirProveedor(codigo, nombre); });
  EnlazarCodigo(descuento_, &TDatosEntrada::tipo_descuento);
  EnlazarCodigo(impuestos_, &TDatosEntrada::tipo_impuesto);
  connect(btn_repuesto_, &QToolButton::clicked, this, &TFormEdEntradaRep::ElegirArticulo);
}

TFormEdEntradaRep::~TFormEdEntradaRep() = default;

// Binds one text in both directions: typing goes into the member and refreshes the amounts, and
// MostrarTexto repaints the box from the same member. The Mostrando() test lets the edit tell a
// repaint from the user's typing.
QLineEdit* TFormEdEntradaRep::NuevoEdit(const char* nombre, QString TDatosEntrada::*campo, bool mayusculas) {
  QLineEdit* edit = EditTexto(
      datos_, nombre, mayusculas, [this] { return Mostrando(); },
      [this, campo](const QString& texto) {
        editor_.Datos().*campo = texto;
        Actualizar();
      });
  MostrarTexto(edit, campo);
  return edit;
}

// The family list is read just when families are in use; otherwise its combo and its catalogue
// button are disabled together. The button was created inside ListaConCatalogo, so it is found by
// its object name.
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

// Continuar saves and opens a blank entry, which makes sense just when adding.
void TFormEdEntradaRep::PrepararModo() { BtnContinuar()->setVisible(editor_.Modo() == TModoEdicion::Anadir); }

void TFormEdEntradaRep::MostrarOtros() { ElegirCodigo(*familia_, editor_.Familia()); }

void TFormEdEntradaRep::ActualizarOtros() {
  cifras_.Mostrar(editor_.Importes());
  // No value means that there is no article to report on, and the row is hidden; a stock of zero
  // is a value and is shown.
  const std::optional<TExistencias> stock = editor_.ExistenciasArticulo();
  lbl_existencias_->setVisible(stock.has_value());
  existencias_->setVisible(stock.has_value());
  existencias_->setText(stock ? TextoImporte(stock->cantidad) : QString());
}

// Opens the picker limited to the current family. The entry changes when a code above 0 comes back
// and the controller accepts it; otherwise the boxes and the focus stay as they were.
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
      // A barcode that is found fills the article and consumes the key, so that Tab does not move
      // the focus on from the quantity. One that is not found returns false below, and the key
      // then has its normal effect in the edit.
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
    // The edit is read-only, so Delete would do nothing by itself; here it removes the article
    // from the entry and the repaint clears what depended on it.
    if (objeto == repuesto_ && tecla == Qt::Key_Delete) {
      editor_.QuitarArticulo();
      Mostrar();
      return true;
    }
  }
  // A click anywhere in the article box works like its "..." button. Acting on the release means
  // the picker opens once the click is complete.
  if (objeto == repuesto_ && evento->type() == QEvent::MouseButtonRelease && repuesto_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

int MostrarEditorEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdEntradaRep>(common::tExcepcion::Procesar, TextoErrorAbrir(modo),
                                                         ctx, modo, codigo, owner);
  // No window means that opening failed, and the caller gets 0, as when nothing was saved.
  if (!editor) return 0;
  editor->ShowModal();
  return editor->Guardado();
}

}  // namespace warehouse
