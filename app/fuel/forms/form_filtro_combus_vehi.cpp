#include "app/fuel/forms/form_filtro_combus_vehi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {

TFormFiltroCombusVehi::TFormFiltroCombusVehi(const calc::CalcContext& ctx, QString ini, TFiltroCombusVehi& pagina,
                                             QWidget* owner, const char* seccion)
    : common::tFormBase(owner), ini_(std::move(ini)), seccion_(seccion), pagina_(pagina), dialogo_(pagina) {
  setObjectName("TFormFiltroCombusVehi");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* form = new QFormLayout(datos);
  const auto boton = [&](const char* nombre) {
    auto* b = app::lists::BotonEliminar(datos, QString());
    b->setObjectName(nombre);
    b->setToolTip("Eliminar Filtro");
    return b;
  };
  const auto fecha = [&](const char* nombre, const char* etiqueta, const char* calendario, QPushButton*& quitar,
                         const char* nombre_quitar) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    auto* fila = new QWidget(datos);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(e, 1);
    auto* b = new common::tBotonFecha(fila);
    b->setObjectName(calendario);
    b->SetEditComp(e);
    capa->addWidget(b);
    quitar = boton(nombre_quitar);
    capa->addWidget(quitar);
    form->addRow(QString::fromUtf8(etiqueta), fila);
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
    connect(quitar, &QPushButton::clicked, this, [e] { e->clear(); });
    return e;
  };
  // Each list writes its own criterion, so that a saved code no longer in
  // its catalogue (an empty list) stays until it is cleared.
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         int TFiltroCombusVehi::*valor, QPushButton*& quitar, const char* nombre_quitar) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
    app::lists::ElegirEnCombo(*c, dialogo_.Copia().*valor);
    quitar = boton(nombre_quitar);
    quitar->setEnabled(dialogo_.Copia().*valor > 0);
    form->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, c, quitar));
    QPushButton* b = quitar;
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, valor, b] {
      dialogo_.Copia().*valor = c->currentData().toInt();
      b->setEnabled(dialogo_.Copia().*valor > 0);
    });
    connect(quitar, &QPushButton::clicked, this, [this, c, valor, b] {
      app::lists::ElegirEnCombo(*c, 0);
      dialogo_.Copia().*valor = 0;
      b->setEnabled(false);
    });
    return c;
  };
  const TFiltroCombusVehi f = dialogo_.Copia();
  del_ = fecha("MeDel", "Desde", "BtnDel", quitar_del_, "BtnEliminaFiltroDel");
  al_ = fecha("MeAl", "Hasta", "BtnAl", quitar_al_, "BtnEliminaFiltroAl");
  deposito_ = combo("CbDeposito", "Depósito", "DepoCombus", "DEPOSITO", &TFiltroCombusVehi::Deposito,
                    quitar_deposito_, "BtnEliminaFiltroD");
  surtidor_ = combo("CbSurtidor", "Surtidor", "OtrosDepCombus", "DEPOSITO", &TFiltroCombusVehi::Surtidor,
                    quitar_surtidor_, "BtnEliminaFiltroS");
  forma_pago_ = combo("CbFormaPago", "Forma Pago", "FormaPagoCombus", "FORMA_PAGO", &TFiltroCombusVehi::FormaPago,
                      quitar_forma_pago_, "BtnEliminaFiltroFP");
  combustible_ = combo("CbCombustible", "Combustible", "Combustibles", "COMBUSTIBLE",
                       &TFiltroCombusVehi::Combustible, quitar_combustible_, "BtnEliminaFiltroC");
  repos_por_ = combo("CbReposPor", "Repos. Por", "Conductores", "CONDUCTOR", &TFiltroCombusVehi::RepostadoPor,
                     quitar_repos_por_, "BtnEliminaFiltroRP");
  common::PonerFechaEnEdit(del_, f.Desde);
  common::PonerFechaEnEdit(al_, f.Hasta);
  raiz->addWidget(datos);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  raiz->addLayout(pie);
  Leer();
}

void TFormFiltroCombusVehi::Leer() {
  if (al_ == nullptr) return;
  const TFiltroCombusVehi& c = dialogo_.Copia();
  dialogo_.FechaDesde(del_->text());
  dialogo_.FechaHasta(al_->text());
  quitar_del_->setEnabled(c.Desde.isValid());
  quitar_al_->setEnabled(c.Hasta.isValid());
}

void TFormFiltroCombusVehi::Aceptar() {
  dialogo_.Aceptar(ini_, pagina_, seccion_);
  accept();
}

}  // namespace fuel
