/*
 * Runs the vehicle filter dialog for two destinations, the vehicles and their history. The
 * controller holds the criteria and the controls only show them, so each show loads the controller
 * first and then the controls. The two opening functions build the dialog on the stack, show it
 * modally and report the outcome.
 */
#include "app/vehicles/forms/form_filtro_vehi.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "app/vehicles/forms/form_filtro_vehi_controles.h"
#include "common/excepciones.h"

namespace vehicles::forms {

TFormFiltroMatriculas::TFormFiltroMatriculas(const calc::CalcContext& ctx, engine::TDataSet* matriculas,
                                             QWidget* owner, TDestinoFiltroVehi destino)
    : common::tFormBase(owner), dialogo_(ctx, matriculas, destino) {
  setObjectName(QStringLiteral("FormFiltroMatriculas"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  setFixedSize(524, 330);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  controles_ = new TControlesFiltroVehi(*datos, dialogo_.Controles());
  raiz->addWidget(datos, 1);
  auto* botones = new QWidget(this);
  botones->setObjectName(QStringLiteral("PnlBotones"));
  auto* capa = new QHBoxLayout(botones);
  const auto pie = app::lists::CrearBotonesDialogo(*this, *capa, false, true);
  BtnAceptar = pie.aceptar;
  BtnCancelar = pie.cancelar;
  raiz->addWidget(botones);
  // The window closes only if the protected call yields true, which the block returns after
  // Aceptar has run to its end; otherwise it stays open with the criteria entered.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (common::EjecutarProtegido([this] {
          dialogo_.Aceptar();
          return true;
        }))
      accept();
  });
}

TFormFiltroMatriculas::~TFormFiltroMatriculas() = default;

void TFormFiltroMatriculas::FormShow() {
  dialogo_.Mostrar();
  controles_->Mostrar();
}

bool AbrirFiltroVehiculos(const calc::CalcContext& ctx, engine::TDataSet* matriculas, QWidget* owner) {
  TFormFiltroMatriculas dialogo(ctx, matriculas, owner);
  // Both are required: the window closed by accept(), and the shared DialogoAceptado flag set.
  return dialogo.ShowModal() == QDialog::Accepted && ctx.estado->DialogoAceptado;
}

bool AbrirFiltroHistoVehiculos(const calc::CalcContext& ctx, QWidget* owner) {
  // The history filter has no open dataset to hand over, hence the null.
  TFormFiltroMatriculas dialogo(ctx, nullptr, owner, TDestinoFiltroVehi::Historico);
  return dialogo.ShowModal() == QDialog::Accepted && ctx.estado->DialogoAceptado;
}

}  // namespace vehicles::forms
