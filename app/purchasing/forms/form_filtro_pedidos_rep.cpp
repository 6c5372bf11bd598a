/*
 * Builds one criteria dialog in four variants and turns its controls into a TFiltroPedidosRep. The
 * variant fixes at construction which combos exist; FormShow copies the stored criteria into the
 * controls and Filtro reads them back, both testing the same two flags so that a combo that was
 * not created is not touched. filtro_ stays as given, and the caller decides whether to take the
 * result.
 */
#include "app/purchasing/forms/form_filtro_pedidos_rep.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"
#include "app/lists/forms/controles_edicion.h"
#include "common/controles_fecha.h"

namespace purchasing {

namespace {

const char* NombreFiltro(TTipoFiltroPedidos tipo) {
  switch (tipo) {
    case TTipoFiltroPedidos::Pedidos: return "TFormFiltroPedidosRep";
    case TTipoFiltroPedidos::PasaHistorico: return "TFormPasaHistoPedidosRep";
    case TTipoFiltroPedidos::Historico: return "TFormFiltroHistoPedRep";
    case TTipoFiltroPedidos::InformeHistorico: return "TFormListaHistoPedRep";
  }
  return "";
}

}  // namespace

TFormFiltroPedidosRep::TFormFiltroPedidosRep(const calc::CalcContext& ctx, const TFiltroPedidosRep& filtro,
                                             bool con_estado, QWidget* owner)
    : TFormFiltroPedidosRep(ctx, filtro,
                            con_estado ? TTipoFiltroPedidos::Pedidos : TTipoFiltroPedidos::PasaHistorico, owner) {}

// The state combo belongs to Pedidos alone, the supplier combo to every type but PasaHistorico.
TFormFiltroPedidosRep::TFormFiltroPedidosRep(const calc::CalcContext& ctx, const TFiltroPedidosRep& filtro,
                                             TTipoFiltroPedidos tipo, QWidget* owner)
    : common::tFormBase(owner),
      ctx_(ctx),
      filtro_(filtro),
      con_estado_(tipo == TTipoFiltroPedidos::Pedidos),
      con_proveedor_(tipo != TTipoFiltroPedidos::PasaHistorico) {
  setObjectName(NombreFiltro(tipo));
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos);
  const auto edit = [datos](const char* nombre) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    return e;
  };
  del_ = edit("EditDelPed");
  al_ = edit("EditAlPed");
  f->addRow("Del Pedido:", del_);
  f->addRow("Al Pedido:", al_);
  if (con_estado_) {
    estado_ = new QComboBox(datos);
    estado_->setObjectName("CbEstadoRep");
    estado_->addItems({"", "Cerrados", "Pendientes", "Todos"});
    f->addRow("Estado Pedido", estado_);
  }
  if (con_proveedor_) {
    proveedor_ = new QComboBox(datos);
    proveedor_->setObjectName("CbProveedor");
    f->addRow("Proveedor", proveedor_);
  }
  desde_ = edit("MeDel");
  hasta_ = edit("MeAl");
  common::PrepararEditFecha(desde_, true);
  common::PrepararEditFecha(hasta_, true);
  f->addRow("Desde", desde_);
  f->addRow("Hasta", hasta_);
  raiz->addWidget(datos);
  QPushButton* aceptar = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  connect(aceptar, &QPushButton::clicked, this, [this] {
    // Tested at each click, so the owner may set AlAceptar after construction and before showing
    // the dialog.
    if (AlAceptar) {
      AlAceptar();
    } else {
      accept();
    }
  });
}

void TFormFiltroPedidosRep::FormShow() {
  del_->setText(filtro_.del_pedido > 0 ? QString::number(filtro_.del_pedido) : QString());
  al_->setText(filtro_.al_pedido > 0 ? QString::number(filtro_.al_pedido) : QString());
  common::PonerFechaEnEdit(desde_, filtro_.desde);
  common::PonerFechaEnEdit(hasta_, filtro_.hasta);
  if (con_estado_) {
    estado_->setCurrentIndex(filtro_.estado + 1);
  }
  if (con_proveedor_) {
    // The list must be filled before the stored supplier can be picked from it.
    app::lists::LlenarComboCodigos(*proveedor_, ctx_, "Proveedores", "PROVEEDOR");
    app::lists::ElegirCodigo(*proveedor_, filtro_.proveedor);
  }
}

TFiltroPedidosRep TFormFiltroPedidosRep::Filtro() const {
  // Starting from the copy keeps the values that have no control in this variant, such as the
  // state in the history filter.
  TFiltroPedidosRep f = filtro_;
  // toInt gives 0 for text that is no whole number, and max lifts negatives to 0: "12" gives 12,
  // "abc" and "-5" give 0, which FormShow shows as blank.
  f.del_pedido = std::max(0, del_->text().trimmed().toInt());
  f.al_pedido = std::max(0, al_->text().trimmed().toInt());
  f.desde = common::FechaDeEdit(desde_);
  f.hasta = common::FechaDeEdit(hasta_);
  if (con_estado_) {
    f.estado = estado_->currentIndex() - 1;
  }
  if (con_proveedor_) {
    f.proveedor = app::lists::CodigoCombo(*proveedor_);
  }
  return f;
}

bool EditarFiltroPedidos(const calc::CalcContext& ctx, TFiltroPedidosRep& filtro, QWidget* owner) {
  auto dialogo = common::CrearFormulario<TFormFiltroPedidosRep>(ctx, filtro, true, owner);
  if (dialogo->ShowModal() != QDialog::Accepted) return false;
  // Reached after Aceptar alone; any other way out leaves the caller's filter as it was.
  filtro = dialogo->Filtro();
  return true;
}

}  // namespace purchasing
