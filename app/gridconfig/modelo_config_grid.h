// The column chooser without its window: the page chosen for a request,
// its groups and boxes, loaded from ConfigGrid, and the write-through of a
// click.
//
// - Loading sets each box from the row (grid name, column key) and writes
//   nothing; a box whose row is missing stays unticked.
// - A click writes the box's new state into its row at once
//   ("Update ConfigGrid Set Visible_Col ..."): a box without a row changes
//   nothing, a box of a disabled group or a hidden one takes no clicks.
// - Accept only says so (the caller lays its grid out again from the
//   rows); Cancel restores nothing: what was clicked stays in ConfigGrid
//   and shows the next time the grid is laid out from its rows.
// - A request that no page serves gets a page of its own grid's rows
//   (one box per saved column), and nothing at all without a grid name.
#pragma once

#include <QString>
#include <vector>

#include "app/gridconfig/seleccion_pagina.h"
#include "app/lists/conexion.h"

namespace app::gridconfig {

class TModeloConfigGrid {
 public:
  struct TGrupo {
    QString Nombre;
    QString Titulo;
    QString Rejilla;
    bool Habilitado = true;
  };
  struct TCasillaModelo {
    QString Titulo;
    QString Clave;
    int Grupo = 0;
    bool Marcada = false;
    bool Visible = true;
  };

  explicit TModeloConfigGrid(lists::TConexion local) : local_(std::move(local)) {}

  // Chooses the page for the request and loads it; false when there is
  // nothing to show.
  bool Abrir(const TPeticionGrid& peticion);
  // The tab sheet shown ("" for a page made from the grid's rows).
  const QString& Hoja() const { return hoja_; }
  const std::vector<TGrupo>& Grupos() const { return grupos_; }
  const std::vector<TCasillaModelo>& Casillas() const { return casillas_; }
  // The index of the box keyed `clave` in the enabled groups; -1 if none.
  int BuscarCasilla(const QString& clave) const;
  // Whether a click on the box is taken.
  bool Pulsable(int casilla) const;
  // A click: the box's new state goes to its row at once.
  void Pulsar(int casilla, bool marcada);

 private:
  void Cargar();
  void ActualizarColumna(bool visible, const QString& rejilla, const QString& clave) const;

  lists::TConexion local_;
  QString hoja_;
  std::vector<TGrupo> grupos_;
  std::vector<TCasillaModelo> casillas_;
};

}  // namespace app::gridconfig
