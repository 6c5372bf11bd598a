/*
 * Keeps a table's column layout in ConfigGrid: one object per grid applies the stored layout,
 * records a column moved by the user and saves on close. Qt emits sectionMoved for moves made by
 * code too, so `aplicando_` is raised around each layout done here and the handler ignores the
 * signal meanwhile. A dialog saves through its finished signal; other windows are saved through
 * the callbacks of GridsAbiertosAlmacen.
 */
#include "app/kit/forms/columnas_rejilla.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace kit {

namespace {

// The layout's name: the grid's object name, cut to what ConfigGrid's key
// (NOM_GRID) holds, so a long name still keeps its layout.
QString NombreLayout(const QTableWidget& grid) { return grid.objectName().left(20); }

}  // namespace

// The grid must already have its object name and sit in its final window: the name is read once,
// and window() decides here whether a dialog's end saves the layout.
TColumnasAlmacen::TColumnasAlmacen(const calc::CalcContext& ctx, QTableWidget& grid, TPeticionColumnas peticion)
    : QObject(&grid),
      ctx_(ctx),
      local_{ctx.sesion_local, ctx.base_local},
      rejilla_(grid, NombreLayout(grid)),
      peticion_(std::move(peticion)) {
  grid.horizontalHeader()->setSectionsMovable(true);
  connect(grid.horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (!aplicando_) Movida();
  });
  if (auto* dialogo = qobject_cast<QDialog*>(grid.window()); dialogo != nullptr) {
    // QDialog emits finished for a rejection as well, so cancelling also stores the layout.
    connect(dialogo, &QDialog::finished, this, [this] {
      common::EjecutarProtegido([this] {
        Guardar();
        return true;
      });
    });
  }
}

void TColumnasAlmacen::Guardar() { app::lists::TConfigGrid(local_).GuardarAlCerrar(rejilla_); }

std::vector<app::shell::TGridAbierto> GridsAbiertosAlmacen(QWidget* ventana) {
  std::vector<app::shell::TGridAbierto> grids;
  if (ventana == nullptr) return grids;
  // findChildren searches at any depth, which is needed because each keeper is a child of its grid
  // and not of the window.
  for (TColumnasAlmacen* columnas : ventana->findChildren<TColumnasAlmacen*>()) {
    // The QPointer becomes null if the grid, and its keeper with it, is destroyed before the
    // callback runs; the callback then does nothing.
    grids.push_back({columnas->Rejilla().Nombre(), nullptr, [columnas = QPointer<TColumnasAlmacen>(columnas)] {
                       if (columnas != nullptr) columnas->Guardar();
                     }});
  }
  return grids;
}

void TColumnasAlmacen::Aplicar() {
  aplicando_ = true;
  app::lists::TConfigGrid(local_).AplicarConfigGrid(rejilla_);
  aplicando_ = false;
}

void TColumnasAlmacen::Movida() {
  if (app::lists::TConfigGrid(local_).ColumnaMovida(rejilla_, ctx_.estado->fModificar())) return;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario),
                         common::TipoMensaje::Atencion);
}

bool TColumnasAlmacen::OcultarVisualizar(QWidget* owner) {
  const app::gridconfig::TPeticionGrid peticion = PeticionColumnas(peticion_, rejilla_.Nombre(), *ctx_.estado);
  // The flag covers the whole chooser run, since an accepted chooser lays the grid out again and
  // those moves must not reach Movida.
  aplicando_ = true;
  const bool aceptado = app::gridconfig::OcultarVisualizarColumnas(
      rejilla_, peticion, app::lists::TConfigGrid(local_), local_, *ctx_.estado, owner);
  aplicando_ = false;
  return aceptado;
}

QPushButton* BotonOcultarColumnas(QWidget* padre, TColumnasAlmacen& columnas) {
  auto* boton = new QPushButton("Ocultar / Visualizar Columnas", padre);
  boton->setObjectName("AccionOcultarColumnas");
  QObject::connect(boton, &QPushButton::clicked, padre,
                   [padre, &columnas] { columnas.OcultarVisualizar(padre); });
  return boton;
}

}  // namespace kit
