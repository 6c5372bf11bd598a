// The close of the fleet program after the user confirmed it: leftover
// files of the data folders, the backup reminder and the main window's
// panel sizes (with the modify right), the layout of every open grid, the
// local scratch tables emptied, the sessions closed. After a lost
// connection only what needs no server runs (files, grid layouts kept in
// the local database, local tables) and the main session is just closed.
#pragma once

#include <QDateTime>
#include <vector>

#include "app/shell/ventanas_modulos.h"

namespace app::shell {

class TPrograma;

struct TDisenoPrincipal {
  int PnlMatriW = 0;
  int PnlControlesW = 0;
  bool Maximizada = false;
};

// The question asked before closing.
QString PreguntaCierre();

// The backup reminder's text when the last backup is older than the
// parameters' DiasBackup (or there is none); empty: no reminder.
QString RecordatorioCopia(const TPrograma& programa, const QDateTime& ultima_copia);

void CerrarPrograma(TPrograma& programa, const TDisenoPrincipal& diseno, const std::vector<TGridAbierto>& grids,
                    IDisenoGrids* disenos, bool conexion_perdida);

}  // namespace app::shell
