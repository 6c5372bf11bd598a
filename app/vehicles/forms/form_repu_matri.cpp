/*
 * Lists the parts used by one vehicle and lets the user sort, delete and move them. FormShow is
 * both the opening step and the reload: it reads the rows in the order held in indice_, refills
 * the grid and updates the count and the delete button. The deleting and moving methods work on
 * row codes and call Cambio only after the operation has succeeded.
 */
#include "app/vehicles/forms/form_repu_matri.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/catalogues/lista_catalogo.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/vehicles/forms/form_repu_matri_mover.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"
#include "platform/ini_file.h"

namespace vehicles {
namespace {

const QString kSeccion = QStringLiteral("RepuestosMatri");

}  // namespace

// The column titles are in the order in which FormShow passes the values, and OrdenarPorColumna
// takes the column number as a position in IndicesRepuMatri. A change to one of the three lists
// has to be made in the others.
TFormRepuMatri::TFormRepuMatri(const calc::CalcContext& ctx, const TVehiculoAbierto& vehiculo, QWidget* owner)
    : TFormLineasVehiculo(ctx, owner), vehiculo_(vehiculo) {
  setObjectName("TFormRepuMatri");
  setWindowTitle("Repuestos que usa cada vehículo");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  eliminar_ = new QToolButton(this);
  eliminar_->setObjectName("BtnEliminar");
  eliminar_->setText("Eliminar");
  // A click opens the menu at once; the button has no action of its own.
  eliminar_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(eliminar_);
  connect(menu->addAction("Eliminar Registro Seleccionado"), &QAction::triggered, this,
          &TFormRepuMatri::EliminarSeleccionado);
  connect(menu->addAction("Eliminar Todos los Registros"), &QAction::triggered, this, &TFormRepuMatri::EliminarTodos);
  eliminar_->setMenu(menu);
  auto* mover = new QPushButton("Mover Repuesto", this);
  mover->setObjectName("BtnMoverRepuesto");
  connect(mover, &QPushButton::clicked, this, &TFormRepuMatri::Mover);
  barra->addWidget(eliminar_);
  barra->addWidget(mover);
  Montar(*layout, *barra,
         {"PnlNumRegRepu", "GridRepuMatri",
          {"Referencia", "Artículo", "Marca", "Modelo", "Tipo", "Medida", "Proveedor"}, "GridRepuMatri"});
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormRepuMatri::OrdenarPorColumna);
}

void TFormRepuMatri::FormShow() {
  columnas_->AplicarAlMostrar();
  // The settings file is read only while no order is known, so an order chosen in this window
  // stays in force on later reloads.
  if (indice_.empty()) {
    indice_ = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString(kSeccion, "Indice", {}).toStdString();
  }
  VaciarRejillaLineas(*grid_);
  for (const TFilaRepuMatri& f : FilasRepuMatri(ctx_, vehiculo_.codigo, indice_)) {
    // The row's code goes in apart from the visible values; deleting and moving later ask for the
    // code of the current row.
    AnadirFilaLinea(*grid_, f.codigo, {f.referencia, f.articulo, f.marca, f.modelo, f.tipo, f.medida, f.proveedor});
  }
  MostrarCuenta();
  eliminar_->setEnabled(grid_->rowCount() > 0);
}

void TFormRepuMatri::OrdenarPorColumna(int columna) {
  const std::vector<std::string>& indices = IndicesRepuMatri();
  // The header reports any column clicked; one without a matching index is ignored.
  if (columna < 0 || columna >= static_cast<int>(indices.size())) return;
  indice_ = indices[static_cast<std::size_t>(columna)];
  platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteString(kSeccion, "Indice", QString::fromStdString(indice_));
  FormShow();
}

// The right to delete is checked before the row count, so a user without it does not get the
// message about the empty list.
bool TFormRepuMatri::PuedeEliminar() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->fEliminar())) return false;
  if (grid_->rowCount() > 0) return true;
  common::MostrarMensaje("Error al eliminar Repuestos.", "La base de datos de Repuestos está vacía.",
                         common::TipoMensaje::Error);
  return false;
}

void TFormRepuMatri::EliminarSeleccionado() {
  // The operands run from left to right: nothing is deleted unless PuedeEliminar agrees, and
  // Cambio is skipped when the deletion returns false.
  if (PuedeEliminar() && EliminarRepuMatri(ctx_, CodigoLineaActual(*grid_))) Cambio();
}

void TFormRepuMatri::EliminarTodos() {
  if (PuedeEliminar() && EliminarTodosRepuMatri(ctx_, vehiculo_.codigo)) Cambio();
}

void TFormRepuMatri::Mover() {
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "La base de datos está vacía", common::TipoMensaje::Atencion);
    return;
  }
  // Declared before the form, which keeps a reference to it, so it is destroyed after the form.
  TMoverRepuVehi mover(ctx_, CodigoLineaActual(*grid_));
  TFormMoverRepuVehi form(mover, this);
  if (form.ShowModal() == QDialog::Accepted) Cambio();
}

}  // namespace vehicles
