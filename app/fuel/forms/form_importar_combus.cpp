/*
 * Supplies the user's side of the Excel import of refuellings: ImportarCombusDesdePagina hands
 * ImportarCombusExcel two callbacks, one that yields the file and one that yields the tank. The
 * second runs TFormDepositoImporCombus, whose Elegido() stays 0 when the dialog is cancelled.
 */
#include "app/fuel/forms/form_importar_combus.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fuel/importar_combus.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"

namespace fuel {

TFormDepositoImporCombus::TFormDepositoImporCombus(const calc::CalcContext& ctx, int propuesto, QWidget* owner)
    : common::tFormBase(owner) {
  setObjectName("TFormDepositoImporCombus");
  setWindowTitle("Importar Datos de Escel");
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  deposito_ = new QComboBox(this);
  deposito_->setObjectName("CbDeposito");
  app::lists::LlenarComboCatalogo(*deposito_, ctx, "DepoCombus", "DEPOSITO");
  app::lists::ElegirEnCombo(*deposito_, propuesto);
  form->addRow(QString::fromUtf8("Depósito"), deposito_);
  raiz->addLayout(form);
  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
  const auto habilitar = [this] { aceptar_->setEnabled(deposito_->currentData().toInt() > 0); };
  connect(deposito_, &QComboBox::currentIndexChanged, this, habilitar);
  // Called once by hand because the proposed tank was selected before the signal was connected.
  habilitar();
}

void TFormDepositoImporCombus::Aceptar() {
  // A code of 0 keeps the dialog open whatever the button's state, so an accepted dialog has a
  // tank above 0.
  elegido_ = deposito_->currentData().toInt();
  if (elegido_ > 0) accept();
}

bool ImportarCombusDesdePagina(const calc::CalcContext& ctx, QWidget* padre, const std::function<QString()>& elegir) {
  const auto fichero = [&] {
    // A caller's own elegir replaces the desktop dialog, which returns an empty string on cancel.
    if (elegir) return elegir();
    return QFileDialog::getOpenFileName(padre, QStringLiteral("Importar Datos de Escel"), QString(),
                                        QStringLiteral("Archivos Excel (*.xlsx)"));
  };
  const auto deposito = [&](int propuesto) {
    TFormDepositoImporCombus dialogo(ctx, propuesto, padre);
    dialogo.ShowModal();
    return dialogo.Elegido();
  };
  return ImportarCombusExcel(ctx, fichero, deposito);
}

}  // namespace fuel
