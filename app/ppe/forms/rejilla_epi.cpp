/*
 * Carries a window's layout from one opening to the next with two QObject helpers, each a child of
 * the widget it watches. TRejillaEpi applies and saves a grid's columns through TConfigGrid;
 * TTamanoEpi restores the window's size and writes it back on resize and on finish. Each uses a
 * flag so that its own Aplicar is not taken for a change by the user, and TTamanoEpi saves nothing
 * until Aplicar has run.
 */
#include "app/ppe/forms/rejilla_epi.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "app/lists/config_grid.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace ppe {

TRejillaEpi::TRejillaEpi(const calc::CalcContext& ctx, QTableWidget& grid, bool avisar_sin_derecho)
    : QObject(&grid),
      ctx_(ctx),
      local_{ctx.sesion_local, ctx.base_local},
      rejilla_(grid, grid.objectName()),
      avisar_(avisar_sin_derecho) {
  grid.horizontalHeader()->setSectionsMovable(true);
  // Sections also move while Aplicar runs or while rejilla_ moves them itself; those moves must
  // not be saved as the user's.
  connect(grid.horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (!aplicando_ && !rejilla_.Moviendo()) Movida();
  });
  // window() is resolved here, so the grid must already sit inside its dialog for the layout to be
  // saved on closing.
  if (auto* dialogo = qobject_cast<QDialog*>(grid.window()); dialogo != nullptr) {
    connect(dialogo, &QDialog::finished, this, [this] {
      common::EjecutarProtegido([this] {
        Guardar();
        return true;
      });
    });
  }
}

void TRejillaEpi::Aplicar() {
  aplicando_ = true;
  app::lists::TConfigGrid(local_).AplicarConfigGrid(rejilla_);
  aplicando_ = false;
}

void TRejillaEpi::Guardar() { app::lists::TConfigGrid(local_).ColumnaMovida(rejilla_, ctx_.estado->fModificar()); }

void TRejillaEpi::Movida() {
  // ColumnaMovida does the saving and its result decides the warning: a true result, or a grid
  // built without avisar_, stays silent.
  if (app::lists::TConfigGrid(local_).ColumnaMovida(rejilla_, ctx_.estado->fModificar()) || !avisar_) return;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
}

TTamanoEpi::TTamanoEpi(QWidget& ventana, QString ini, catalogos::TClavesTamano claves)
    : QObject(&ventana), ventana_(ventana), ini_(std::move(ini)), claves_(std::move(claves)) {
  ventana.setMinimumSize(claves_.ancho_minimo, claves_.alto_minimo);
  ventana.installEventFilter(this);
  // A size set while hidden reaches the window only when shown: closing
  // keeps it too.
  if (auto* dialogo = qobject_cast<QDialog*>(&ventana); dialogo != nullptr) {
    connect(dialogo, &QDialog::finished, this, [this] {
      if (guardando_) catalogos::GuardarTamanoVentana(ini_, claves_, {ventana_.height(), ventana_.width()});
    });
  }
}

void TTamanoEpi::Aplicar() {
  // Off during the resize, so that restoring the size does not write it straight back.
  guardando_ = false;
  const catalogos::TTamanoVentana t = catalogos::LeerTamanoVentana(ini_, claves_);
  ventana_.resize(t.ancho, t.alto);
  guardando_ = true;
}

bool TTamanoEpi::eventFilter(QObject* objeto, QEvent* evento) {
  if (guardando_ && objeto == &ventana_ && evento->type() == QEvent::Resize) {
    catalogos::GuardarTamanoVentana(ini_, claves_, {ventana_.height(), ventana_.width()});
  }
  return QObject::eventFilter(objeto, evento);
}

}  // namespace ppe
