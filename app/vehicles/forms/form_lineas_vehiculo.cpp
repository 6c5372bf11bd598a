/*
 * Builds the count label and grid shared by the vehicle editor's line tabs, and passes their
 * changes on.
 */
#include "app/vehicles/forms/form_lineas_vehiculo.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "platform/flow_layout.h"

namespace vehicles {

// Call it after adding the tab's own buttons, since the stretch and count go last. `layout` takes
// ownership of `barra`.
void TFormLineasVehiculo::Montar(QVBoxLayout& layout, platform::TFlowLayout& barra, const TRejilla& rejilla) {
  barra.addStretch(1);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName(rejilla.num_reg);
  barra.addWidget(num_reg_);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(rejilla.nombre);
  PrepararRejillaLineas(*grid_, rejilla.titulos);
  const QString columnas = QString::fromLatin1(rejilla.columnas);
  columnas_ = new TColumnasLinea(ctx_, *grid_, columnas, QStringLiteral("fConfig") + columnas, false);
  layout.addLayout(&barra);
  layout.addWidget(grid_, 1);
}

// FormShow is virtual, so the tab's own reload runs before the callback, which may be unset.
void TFormLineasVehiculo::Cambio() {
  FormShow();
  if (LineasCambiadas) LineasCambiadas();
}

void TFormLineasVehiculo::MostrarCuenta() { num_reg_->setText(QString::number(grid_->rowCount())); }

}  // namespace vehicles
