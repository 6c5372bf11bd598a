/*
 * Builds the entry window for one reception against an order line and runs it as a modal dialog.
 * The constructor creates the widgets and ties them to fields of the controller's TDatosRecepcion;
 * their lists come later from LlenarListas, and what a plain binding cannot show, the heading and
 * the stock choice, comes from MostrarOtros. Edits go into editor_.Datos(), and Actualizar follows
 * those handled here. The caller learns the outcome through a flag in the shared state.
 */
#include "app/purchasing/forms/form_ed_rece_repu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/abrir_ficha.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/purchasing/pedido_rep.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::LlenarComboCodigos;

// linea and recepcion go to the base, while lineas is moved into lineas_ because ContinuarEditor
// needs the list later, when it asks the controller for the next line.
TFormEdReceRepu::TFormEdReceRepu(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                                 std::vector<int> lineas, QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdReceRepu", owner, modo, linea, recepcion), lineas_(std::move(lineas)) {
  setWindowTitle("Editar Recepción de Repuestos");
  using D = TDatosRecepcion;
  cabecera_ = new QLabel(this);
  cabecera_->setObjectName("LblCabecera");
  Raiz().addWidget(cabecera_);
  QFormLayout* f = &Filas();
  auto* fecha = new QLineEdit(datos_);
  fecha->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha, true);
  f->addRow("Fecha", fecha);
  EnlazarFecha(fecha, &D::fecha);
  QLineEdit* albaran = app::lists::EditTexto(datos_, "EditAlbaran", true, [this] { return Mostrando(); },
                                             [this](const QString& t) {
                                               editor_.Datos().albaran = t;
                                               Actualizar();
                                             });
  albaran->setMaxLength(12);
  f->addRow("Albarán", albaran);
  MostrarTexto(albaran, &D::albaran);
  recibido_ = new QComboBox(datos_);
  recibido_->setObjectName("CbRecibidoPor");
  f->addRow("Recibido por...", recibido_);
  // The receiver goes through ElegirReceptor with both code and name, unlike the discount and tax
  // combos below, which bind the code alone.
  EnlazarCodigo(recibido_, &D::recibido_por,
                [this](int codigo, const QString& nombre) { editor_.ElegirReceptor(codigo, nombre); });
  cantidad_ = app::lists::NuevoEditMoneda(datos_, *f, "EditCantidad", "Cantidad");
  EnlazarMoneda(cantidad_, &D::cantidad);
  EnlazarMoneda(app::lists::NuevoEditMoneda(datos_, *f, "EditPrecio", "Precio"), &D::precio);
  descuento_ = new QComboBox(datos_);
  descuento_->setObjectName("CbDescuento");
  impuestos_ = new QComboBox(datos_);
  impuestos_->setObjectName("CbImpuestos");
  // The combos are handed over still empty, as LlenarListas fills them. cifras_ is kept because
  // ActualizarOtros shows the controller's amounts through it.
  cifras_ = app::lists::AnadirCifrasImportes(datos_, *f, descuento_, impuestos_);
  EnlazarCodigo(descuento_, &D::tipo_descuento);
  EnlazarCodigo(impuestos_, &D::tipo_impuesto);
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmObservaciones");
  f->addRow("Notas", notas);
  EnlazarNotas(notas, &D::notas);
  auto* stock = new QGroupBox(" Añadir al Stock ", datos_);
  stock->setObjectName("RgAnadirAlmacen");
  auto* s = new QHBoxLayout(stock);
  si_ = new QRadioButton("SI", stock);
  no_ = new QRadioButton("NO", stock);
  // The ids carry the meaning: 0 is SI and 1 is NO, and the handler below stores id == 0.
  // idClicked fires on a click but not on setChecked, so showing a record does not write to its
  // data.
  auto* grupo = new QButtonGroup(stock);
  grupo->addButton(si_, 0);
  grupo->addButton(no_, 1);
  s->addWidget(si_);
  s->addWidget(no_);
  f->addRow(stock);
  AnadirDatos();
  AnadirPie(app::lists::TPieContinuar{.consejo_continuar = "Acepta los datos y abre nuevo dialogo para continuar"});
  connect(grupo, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.Datos().sumar_stock = id == 0;
    Actualizar();
  });
}

void TFormEdReceRepu::LlenarListas() {
  LlenarComboCodigos(*recibido_, ctx_, "Conductores", "CONDUCTOR");
  LlenarComboCodigos(*descuento_, ctx_, "Descuentos", "DESCUENTO", true);
  LlenarComboCodigos(*impuestos_, ctx_, "Impuestos", "IMPUESTOS", true);
}

// Reads the line again for the heading. If the line is not found, the heading keeps the text it
// had; if only its order is missing, the number shows as 0 and the name blank. The stock choice is
// set in either case.
void TFormEdReceRepu::MostrarOtros() {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdLin from Repuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(editor_.Linea());
  q.Abrir();
  if (!q.q().IsEmpty()) {
    const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, calc::Entero(q.Campo("COD_PEDIDO")));
    // The five texts go in one arg call, which replaces %2 to %6 in a single pass, so an article
    // whose name holds "%3" is not expanded by mistake.
    cabecera_->setText(QString("Núm. Pedido: %1   Pedido por...: %2\nArtículo: %3   Cantidad pedida: %4   "
                               "Cantidad recibida: %5   Resto: %6")
                           .arg(p ? p->num_pedido : 0)
                           .arg(p ? p->s_operario : QString(), calc::Texto(q.Campo("ARTICULO")),
                                app::shell::TextoImporte(editor_.CantidadPedida()),
                                app::shell::TextoImporte(editor_.CantidadRecibida()),
                                app::shell::TextoImporte(RestoLinea(q.q()))));
  }
  (editor_.Datos().sumar_stock ? si_ : no_)->setChecked(true);
}

bool MostrarEditorRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                            std::vector<int> lineas, QWidget* owner) {
  const auto editor =
      kit::AbrirFicha<TFormEdReceRepu>(common::tExcepcion::Registrar, warehouse::TextoErrorAbrir(modo), ctx,
                                       modo, linea, recepcion, std::move(lineas), owner);
  if (!editor) return false;
  // Cleared first, so that a true left by an earlier dialog is not returned as this one's answer.
  // ShowModal's own result is not used.
  ctx.estado->DialogoAceptado = false;
  editor->ShowModal();
  return ctx.estado->DialogoAceptado;
}

}  // namespace purchasing
