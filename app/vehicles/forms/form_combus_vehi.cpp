/*
 * Shows fuel lines in two modes told apart by `vehiculo_`: set, the window lists one vehicle's
 * lines and can add and edit; null, it lists those of every vehicle and can only delete. Both
 * constructors end in Construir, which leaves out the controls that the mode lacks. FormShow
 * rebuilds the grid from FilasCombusVehi and stores each line's code with its row; Editar and
 * Eliminar later read that code back to know which line they act on.
 */
#include "app/vehicles/forms/form_combus_vehi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/vehicles/forms/form_ed_combus_vehi.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"

namespace vehicles {

// Both pointers are set before Construir runs, because it decides by `vehiculo_` which buttons to
// create. The session and the vehicle belong to the caller and must outlive the window.
TFormCombusVehi::TFormCombusVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                                 TVehiculoAbierto& vehiculo, QWidget* owner)
    : TFormLineasVehiculo(ctx, owner), sesion_(&sesion), vehiculo_(&vehiculo) {
  Construir();
}

TFormCombusVehi::TFormCombusVehi(const calc::CalcContext& ctx, QWidget* owner)
    : TFormLineasVehiculo(ctx, owner) {
  Construir();
}

void TFormCombusVehi::Construir() {
  setObjectName("TFormCombusVehi");
  setWindowTitle("Combustibles Vehículo");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  if (vehiculo_ != nullptr) {
    auto* anadir = new QPushButton("Añadir", this);
    anadir->setObjectName("BtnAnadir");
    auto* editar = new QPushButton("Editar", this);
    editar->setObjectName("BtnEditar");
    barra->addWidget(anadir);
    barra->addWidget(editar);
    connect(anadir, &QPushButton::clicked, this, &TFormCombusVehi::Anadir);
    connect(editar, &QPushButton::clicked, this, &TFormCombusVehi::Editar);
  }
  auto* eliminar = new QToolButton(this);
  eliminar->setObjectName("BtnEliminar");
  eliminar->setText("Eliminar");
  // A click on the button only opens the menu; the deletion starts from the entry chosen, which
  // fixes its scope.
  eliminar->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(eliminar);
  connect(menu->addAction("Vehículo Seleccionado"), &QAction::triggered, this,
          [this] { Eliminar(TAlcanceBorradoCombus::VehiculoSeleccionado); });
  connect(menu->addAction("Todos los Vehículos"), &QAction::triggered, this,
          [this] { Eliminar(TAlcanceBorradoCombus::TodosLosVehiculos); });
  eliminar->setMenu(menu);
  barra->addWidget(eliminar);
  // `grid_` is used only after Montar. The titles must keep the order of the values in FormShow,
  // and OrdenarPorColumna relies on "Combustible" being column 1 and "Matrícula" column 2.
  Montar(*layout, *barra,
         {"PnlNumRegCombusVehi", "DbGridCombusVehi",
          {"Orden", "Combustible", "Matrícula", "Código", "Propio", "Depósito Preferente"}, "GridCombusVehi"});
  if (vehiculo_ != nullptr) connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormCombusVehi::OrdenarPorColumna);
}

// Also serves as the reload after a change of order. Code 0 asks for the lines of every vehicle;
// with a vehicle open, rows that carry another vehicle's code are skipped here.
void TFormCombusVehi::FormShow() {
  columnas_->AplicarAlMostrar();
  VaciarRejillaLineas(*grid_);
  for (const TFilaCombusVehi& f : FilasCombusVehi(ctx_, vehiculo_ != nullptr ? vehiculo_->codigo : 0, indice_)) {
    if (vehiculo_ != nullptr && f.vehiculo != vehiculo_->codigo) continue;
    AnadirFilaLinea(*grid_, f.codigo,
                    {QString::number(f.orden), f.combustible, f.matricula, f.cod_unidad, f.TextoPropio(),
                     f.deposito.nombre});
  }
  MostrarCuenta();
}

// Any other column leaves `indice_` as it was but still reloads. For example, after a click on
// column 2 the order is "Orden_Matri", and a click on column 0 fills the grid again in that same
// order.
void TFormCombusVehi::OrdenarPorColumna(int columna) {
  if (columna == 1) indice_ = "Orden_Combus";
  if (columna == 2) indice_ = "Orden_Matri";
  FormShow();
}

// Without a vehicle `sesion_` is null as well, so this test must come before either is
// dereferenced.
void TFormCombusVehi::Anadir() {
  if (vehiculo_ == nullptr) return;
  TEdicionCombusVehi ed(ctx_, *sesion_, *vehiculo_, warehouse::TModoEdicion::Anadir);
  TFormEdCombusVehi form(ctx_, ed, this);
  if (form.ShowModal() == QDialog::Accepted) Cambio();
}

void TFormCombusVehi::Editar() {
  if (vehiculo_ == nullptr) return;
  // A line code of 0 stands for no current row, so no editor is opened on it.
  const int linea = CodigoLineaActual(*grid_);
  if (linea == 0) {
    common::MostrarMensaje("Error", "La base de datos está vacía.", common::TipoMensaje::Error);
    return;
  }
  TEdicionCombusVehi ed(ctx_, *sesion_, *vehiculo_, warehouse::TModoEdicion::Editar, linea);
  TFormEdCombusVehi form(ctx_, ed, this);
  if (form.ShowModal() == QDialog::Accepted) Cambio();
}

// Available in both modes. Even the scope of all vehicles starts from the current line, so an
// empty grid ends here with a message. The grid is reloaded only when EliminarCombusVehi returns
// true.
void TFormCombusVehi::Eliminar(TAlcanceBorradoCombus alcance) {
  const int linea = CodigoLineaActual(*grid_);
  if (linea == 0) {
    common::MostrarMensaje("Atención", "La base de datos está vacía", common::TipoMensaje::Atencion);
    return;
  }
  if (EliminarCombusVehi(ctx_, linea, alcance)) Cambio();
}

}  // namespace vehicles
