/*
 * Edits the heading of a spare parts order: date, reference, description, who asked for it,
 * supplier and remarks. The constructor creates each control and binds it to a field of
 * TDatosPedidoRep, while the base window holds the controller editor_ and calls the overrides
 * below to fill the lists and show what the bindings do not cover.
 */
#include "app/purchasing/forms/form_ed_pedidos_rep.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/abrir_ficha.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/purchasing/pedido_rep.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace purchasing {

using app::lists::LlenarComboCodigos;

TFormEdPedidosRep::TFormEdPedidosRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner)
    : TVentanaFichaDe(ctx, "TFormEdPedidosRep", owner, modo, codigo) {
  setWindowTitle("Editar Pedido de Repuestos");
  QFormLayout* f = &Filas();
  numero_ = new QLineEdit(datos_);
  numero_->setObjectName("EditNumPedido");
  numero_->setReadOnly(true);
  f->addRow("Pedido Número", numero_);
  fecha_ = new QLineEdit(datos_);
  fecha_->setObjectName("EditFecha");
  common::PrepararEditFecha(fecha_, true);
  f->addRow("Fecha", fecha_);
  EnlazarFecha(fecha_, &TDatosPedidoRep::fecha);
  // Builds a text field bound both ways: typing writes the field and refreshes the window, and
  // MostrarTexto registers it for display. campo is captured by value because the handler runs
  // long after this call has returned.
  const auto texto = [this](const char* nombre, QString TDatosPedidoRep::*campo) {
    QLineEdit* e = app::lists::EditTexto(
        datos_, nombre, true, [this] { return Mostrando(); },
        [this, campo](const QString& t) {
          editor_.Datos().*campo = t;
          Actualizar();
        });
    MostrarTexto(e, campo);
    return e;
  };
  f->addRow("Referencia", texto("EditReferencia", &TDatosPedidoRep::referencia));
  f->addRow("Denominación", texto("EditDenominacion", &TDatosPedidoRep::denominacion));
  operario_ = new QComboBox(datos_);
  operario_->setObjectName("CbOperario");
  f->addRow("Pedido por", operario_);
  // The choice goes through the controller with code and name together, as for the supplier below.
  EnlazarCodigo(operario_, &TDatosPedidoRep::operario,
                [this](int codigo, const QString& nombre) { editor_.ElegirOperario(codigo, nombre); });
  proveedor_ = new QComboBox(datos_);
  proveedor_->setObjectName("CbProveedor");
  f->addRow("Proveedor", proveedor_);
  EnlazarCodigo(proveedor_, &TDatosPedidoRep::proveedor,
                [this](int codigo, const QString& nombre) { editor_.ElegirProveedor(codigo, nombre); });
  auto* notas = new QPlainTextEdit(datos_);
  notas->setObjectName("DbmObservaciones");
  f->addRow("Observaciones", notas);
  EnlazarNotas(notas, &TDatosPedidoRep::observaciones);
  AnadirDatos();
  AnadirPie();
}

void TFormEdPedidosRep::LlenarListas() {
  LlenarComboCodigos(*operario_, ctx_, "Conductores", "CONDUCTOR");
  LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
}

// The order number is not a bound field, so it is read from the stored order. A new order, with
// code 0, leaves it blank, and so does an order that is not found.
void TFormEdPedidosRep::MostrarOtros() {
  if (editor_.Codigo() > 0) {
    const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, editor_.Codigo());
    numero_->setText(p ? QString::number(p->num_pedido) : QString());
  }
}

// True only when the window was accepted; a window that could not be opened counts as cancelled.
bool MostrarEditorPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner) {
  const auto editor = kit::AbrirFicha<TFormEdPedidosRep>(
      common::tExcepcion::Registrar, warehouse::TextoErrorAbrir(modo), ctx, modo, codigo, owner);
  if (!editor) return false;
  return editor->ShowModal() == QDialog::Accepted;
}

}  // namespace purchasing
