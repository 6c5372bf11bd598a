/*
 * Lists the drivers of one open vehicle and lets the user add, edit and delete them. Each action
 * first checks its own right, then finds the line code stored with the current row, and calls
 * Cambio only when the editor was accepted or the deletion returned true. The session and the
 * vehicle are held by reference and shared with the line editors, so both must outlive the window.
 */
#include "app/vehicles/forms/form_conductor_vehi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/catalogues/lista_catalogo.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/vehicles/forms/form_ed_conductor_vehi.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"

namespace vehicles {

TFormConductorVehi::TFormConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                                       TVehiculoAbierto& vehiculo, QWidget* owner)
    : TFormLineasVehiculo(ctx, owner), sesion_(sesion), vehiculo_(vehiculo) {
  setObjectName("TFormConductorVehi");
  setWindowTitle("Conductores Vehículo");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  AnadirBotonesAccion(*barra, *this,
                      {{"Añadir", [this] { Anadir(); }}, {"Editar", [this] { Editar(); }},
                       {"Eliminar", [this] { Eliminar(); }}});
  // The page's name for these columns is longer than a saved layout's name holds.
  Montar(*layout, *barra,
         {"PnlNumReg", "DbGridConductoresAsignados", {"Conductor", "Teléfono", "Movil"}, "GridConductorVehi"});
  grid_->setToolTip("Doble Click para Editrar Registro");
  // Goes through Editar, so a double click meets the same check of the modify right as the button.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
}

// The grid is emptied and filled again at each call, so showing the window twice does not repeat
// rows. The values follow the order of the titles given to Montar.
void TFormConductorVehi::FormShow() {
  columnas_->AplicarAlMostrar();
  VaciarRejillaLineas(*grid_);
  for (const TFilaConductorVehi& f : FilasConductorVehi(ctx_, vehiculo_.codigo)) {
    AnadirFilaLinea(*grid_, f.codigo, {f.conductor, f.telefono, f.movil});
  }
  MostrarCuenta();
}

// The right is checked before the edit object is built, so a refused user never starts an edit.
void TFormConductorVehi::Anadir() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->fCrear())) return;
  TEdicionConductorVehi ed(ctx_, sesion_, vehiculo_, warehouse::TModoEdicion::Anadir);
  TFormEdConductorVehi form(ctx_, ed, this);
  if (form.ShowModal() == QDialog::Accepted) Cambio();
}

void TFormConductorVehi::Editar() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->fModificar())) return;
  const int linea = CodigoLineaActual(*grid_);
  // 0 means no current row: a double click or "Editar" then does nothing, without the message that
  // Eliminar gives.
  if (linea == 0) return;
  TEdicionConductorVehi ed(ctx_, sesion_, vehiculo_, warehouse::TModoEdicion::Editar, linea);
  TFormEdConductorVehi form(ctx_, ed, this);
  if (form.ShowModal() == QDialog::Accepted) Cambio();
}

// The right comes first, so a user without it is not told whether the list is empty.
void TFormConductorVehi::Eliminar() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->fEliminar())) return;
  const int linea = CodigoLineaActual(*grid_);
  if (linea == 0) {
    common::MostrarMensaje("Error al eliminar Conductor.", "La base de datos de Conductores está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  // EErrorAceptar is handed to ProcesarErrorAceptar and the window stays usable; other exceptions
  // pass on to the caller. As Cambio runs inside the try, the same error raised there is handled
  // too.
  try {
    if (EliminarConductorVehi(ctx_, sesion_, vehiculo_, linea)) Cambio();
  } catch (const calc::EErrorAceptar& e) {
    ProcesarErrorAceptar(e);
  }
}

}  // namespace vehicles
