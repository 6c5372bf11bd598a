// The pages of the column chooser: one per configurable list grid, each a
// tab sheet with one group of check boxes (two on the orders page). A box
// shows a caption and reads and writes the ConfigGrid row of its column
// key (the title of the column in the calling grid), which is the caption
// unless the page says otherwise. The pages are data (paginas_grid.cpp);
// no page has code of its own.
#pragma once

#include <QString>
#include <vector>

namespace app::gridconfig {

struct TCasilla {
  QString Titulo;         // what the user reads
  QString Clave;          // the Nom_Col it reads and writes
  bool Oculta = false;    // kept on the page, never shown (no column behind it)
};

struct TGrupoCasillas {
  QString Nombre;   // component name of the group box ("GbPedidos"); may be empty
  QString Titulo;   // its caption, blanks included
  QString Rejilla;  // the Nom_Grid it is loaded with when the selection names none
  std::vector<TCasilla> Casillas;
};

struct TPaginaGrid {
  QString Hoja;  // the tab sheet ("TsManttoVehi")
  std::vector<TGrupoCasillas> Grupos;
  int TotalCasillas() const;
};

// Every page, in the order of the chooser's page control.
const std::vector<TPaginaGrid>& PaginasGrid();
// The page of a tab sheet; null when there is none.
const TPaginaGrid* BuscarPagina(const QString& hoja);

}  // namespace app::gridconfig
