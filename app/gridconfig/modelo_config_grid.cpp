/*
 * Turns a request into groups of column boxes and keeps their ticks in step with ConfigGrid. Abrir
 * builds the groups from the selected page, or from the grid's own rows when no page fits, and
 * then Cargar reads the ticks. A click passes through Pulsable, is written to the database and
 * only then marked in memory.
 */
#include "app/gridconfig/modelo_config_grid.h"

#include <QHash>

#include "app/lists/config_grid.h"

namespace app::gridconfig {

bool TModeloConfigGrid::Abrir(const TPeticionGrid& peticion) {
  hoja_.clear();
  grupos_.clear();
  casillas_.clear();
  const std::optional<TSeleccion> seleccion = SeleccionarPagina(peticion);
  if (seleccion) {
    hoja_ = seleccion->Pagina->Hoja;
    const std::vector<TGrupoCasillas>& grupos = seleccion->Pagina->Grupos;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
      // A negative Grupo enables all groups; with Grupo 1 on a page of three, only the second is
      // enabled.
      const bool habilitado = seleccion->Grupo < 0 || seleccion->Grupo == static_cast<int>(g);
      // The selection's grid name serves the group it enables (one grid per request).
      const QString rejilla = habilitado ? seleccion->Rejilla : grupos[g].Rejilla;
      grupos_.push_back({grupos[g].Nombre, grupos[g].Titulo, rejilla, habilitado});
      for (const TCasilla& c : grupos[g].Casillas)
        casillas_.push_back({c.Titulo, c.Clave, static_cast<int>(g), false, !c.Oculta});
    }
  } else {
    if (peticion.Rejilla.isEmpty()) return false;
    // A grid without a page of its own: its own saved columns.
    const std::vector<lists::TColumnaGrid> filas = lists::TConfigGrid(local_).Filas(peticion.Rejilla);
    if (filas.empty()) return false;
    grupos_.push_back({{}, QStringLiteral(" Columnas "), peticion.Rejilla, true});
    // The title doubles as the key, which is what Cargar looks up and what the update compares
    // with Nom_Col.
    for (const lists::TColumnaGrid& fila : filas) casillas_.push_back({fila.Titulo, fila.Titulo, 0, false, true});
  }
  Cargar();
  return true;
}

void TModeloConfigGrid::Cargar() {
  for (std::size_t g = 0; g < grupos_.size(); ++g) {
    // Boxes of a disabled group are left unticked, and their grid's rows are not read.
    if (!grupos_[g].Habilitado) continue;
    QHash<QString, bool> visibles;
    // If two rows share a title, the first one decides the tick.
    for (const lists::TColumnaGrid& fila : lists::TConfigGrid(local_).Filas(grupos_[g].Rejilla))
      if (!visibles.contains(fila.Titulo)) visibles.insert(fila.Titulo, fila.Visible);
    for (TCasillaModelo& c : casillas_)
      if (c.Grupo == static_cast<int>(g) && c.Visible) c.Marcada = visibles.value(c.Clave, false);
  }
}

// Skipping boxes that take no clicks matters when a key appears in several groups: the one in an
// enabled group is found.
int TModeloConfigGrid::BuscarCasilla(const QString& clave) const {
  for (std::size_t i = 0; i < casillas_.size(); ++i)
    if (casillas_[i].Clave == clave && Pulsable(static_cast<int>(i))) return static_cast<int>(i);
  return -1;
}

bool TModeloConfigGrid::Pulsable(int casilla) const {
  // The range check comes first because the index is used on the vector just below; it also lets
  // Pulsar ignore a bad index.
  if (casilla < 0 || casilla >= static_cast<int>(casillas_.size())) return false;
  const TCasillaModelo& c = casillas_[static_cast<std::size_t>(casilla)];
  return c.Visible && grupos_[static_cast<std::size_t>(c.Grupo)].Habilitado;
}

void TModeloConfigGrid::Pulsar(int casilla, bool marcada) {
  if (!Pulsable(casilla)) return;
  TCasillaModelo& c = casillas_[static_cast<std::size_t>(casilla)];
  // Written before the mark is changed, so if the update throws, the box keeps its former state in
  // memory.
  ActualizarColumna(marcada, grupos_[static_cast<std::size_t>(c.Grupo)].Rejilla, c.Clave);
  c.Marcada = marcada;
}

// Every row with this grid and column name is updated, duplicates included.
void TModeloConfigGrid::ActualizarColumna(bool visible, const QString& rejilla, const QString& clave) const {
  auto q = lists::NuevaConsulta(local_, {QStringLiteral("Update ConfigGrid Set Visible_Col = :VisibleCol"),
                                         QStringLiteral("Where Nom_Grid = :NombreGrid"),
                                         QStringLiteral("and Nom_Col = :SNomCol")});
  q->ParamByName("VisibleCol").SetAsBoolean(visible);
  q->ParamByName("NombreGrid").SetAsString(lists::TextoMotor(rejilla));
  q->ParamByName("SNomCol").SetAsString(lists::TextoMotor(clave));
  q->ExecSQL();
}

}  // namespace app::gridconfig
