// The main window's vehicle actions as the vehicle panel's pop-up menu
// (PmMatriculas) offers them, and when each one can run:
//   AccionAnadirMatri, AccionFiltroMatri,
//   AccionOcultarColumnas              always
//   AccionEditarMatri, AccionEliminarMatri,
//   AccionBuscaMatri                   while vehicles are listed
//   AccionRepiteBuscar                 while vehicles are listed, after a search
//   AccionEliminarFiltroMatri          while the vehicle list is filtered
#pragma once

#include <QString>
#include <vector>

namespace engine {
class TDataSet;
}

namespace app::shell {

// The menu's entries in order; an empty name is a separator.
const std::vector<QString>& EntradasPmMatriculas();

struct TSituacionMatriculas {
  int Vehiculos = 0;      // rows listed
  bool Filtrado = false;  // the list is under a filter
  bool Buscado = false;   // a search was made since the program started
};

// The situation of the vehicle list (an open table) and the search flag.
TSituacionMatriculas SituacionMatriculas(const engine::TDataSet& matriculas, bool buscado);

// Whether the action named runs in that situation (false for names not in
// the menu).
bool AccionMatriHabilitada(const QString& accion, const TSituacionMatriculas& situacion);

}  // namespace app::shell
