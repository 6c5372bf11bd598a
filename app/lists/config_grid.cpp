/*
 * Carries column layouts between a grid and its rows in the local ConfigGrid table. A snapshot
 * read from the grid is what gets written, and rows read back form a snapshot that is checked
 * against the grid before it is applied. Row order stands for display order, so a move is recorded
 * by deleting and rewriting the rows, while updates change rows in place and leave their order
 * alone. Completing has to come before updating, because an update finds rows by title and cannot
 * create them.
 */
#include "app/lists/config_grid.h"

#include <QSet>
#include <algorithm>

#include "app/lists/rejilla.h"
#include "app/lists/texto_q.h"
#include "platform/binding/ansi_text.h"

namespace app::lists {

namespace {

constexpr int kAnchoDesconocido = 100;

// The grid's column identities, each once; false when two columns share one.
bool IdsDeLaRejilla(const IRejilla& rejilla, QSet<int>& ids) {
  for (int pos = 0; pos < rejilla.Columnas(); ++pos) ids.insert(rejilla.Id(pos));
  // The set drops repeats, so with columns 1, 2, 2 it holds two identities against a count of
  // three.
  return ids.size() == rejilla.Columnas();
}

}  // namespace

TParamGrid LeerParamGrid(const IRejilla& rejilla) {
  TParamGrid param;
  for (int pos = 0; pos < rejilla.Columnas(); ++pos) {
    TColumnaGrid columna;
    columna.Id = rejilla.Id(pos);
    columna.Ancho = rejilla.Ancho(pos);
    // AplicarParamGrid skips widths of 0 or less, so storing the negative value would leave the
    // column without a width to restore.
    if (columna.Ancho < 0) columna.Ancho = kAnchoDesconocido;
    columna.Visible = rejilla.Visible(pos);
    columna.Titulo = rejilla.Titulo(pos);
    param.Columnas.push_back(columna);
  }
  param.Cargado = true;
  return param;
}

bool AplicarParamGrid(const TParamGrid& param, IRejilla& rejilla) {
  const int columnas = rejilla.Columnas();
  if (!param.Cargado || static_cast<int>(param.Columnas.size()) != columnas) return false;
  QSet<int> ids;
  if (!IdsDeLaRejilla(rejilla, ids)) return false;
  QSet<int> guardados;
  for (const TColumnaGrid& c : param.Columnas) guardados.insert(c.Id);
  // The counts already match and the grid's identities are distinct, so equal sets also rule out
  // repeats among the saved rows: for columns 1, 2, 3, rows 1, 2, 2 give only {1, 2} and are
  // refused.
  if (guardados != ids) return false;  // rows of another layout of this grid

  const bool alguna = std::any_of(param.Columnas.begin(), param.Columnas.end(),
                                  [](const TColumnaGrid& c) { return c.Visible; });
  // The whole order is settled before the next loop, which addresses columns by position: position
  // k stands for the k-th saved column only once the moves are done.
  for (int k = 0; k < columnas; ++k) rejilla.Mover(param.Columnas[static_cast<std::size_t>(k)].Id, k);
  for (int k = 0; k < columnas; ++k) {
    const TColumnaGrid& c = param.Columnas[static_cast<std::size_t>(k)];
    if (c.Ancho > 0) rejilla.PonerAncho(k, c.Ancho);
    if (alguna) rejilla.PonerVisible(k, c.Visible);
  }
  return true;
}

std::vector<TColumnaGrid> TConfigGrid::Filas(const QString& nombre) const {
  // Sorting by Codigo matters beyond tidiness: a row's place in this result is the display
  // position its column will be given.
  auto q = NuevaConsulta(local_, {Q("Select * Into Memory DbConfigGrid from ConfigGrid"),
                                  Q("Where Nom_Grid = :NombreGrid"), Q("Order By Codigo")});
  q->ParamByName("NombreGrid").SetAsString(TextoMotor(nombre));
  q->Open();
  std::vector<TColumnaGrid> filas;
  for (q->First(); !q->Eof(); q->Next()) {
    TColumnaGrid c;
    c.Id = static_cast<int>(q->FieldByName("Pos_Col").AsInteger());
    c.Ancho = static_cast<int>(q->FieldByName("W_Col").AsInteger());
    c.Visible = q->FieldByName("Visible_Col").AsBoolean();
    c.Titulo = platform::binding::AnsiToQString(q->FieldByName("Nom_Col").AsString());
    filas.push_back(c);
  }
  return filas;
}

std::optional<TParamGrid> TConfigGrid::LeerConfigGrid(const QString& nombre) const {
  std::vector<TColumnaGrid> filas = Filas(nombre);
  // A grid without rows is told apart from a saved layout, so AplicarConfigGrid returns false and
  // leaves it as it is.
  if (filas.empty()) return std::nullopt;
  return TParamGrid{true, std::move(filas)};
}

bool TConfigGrid::AplicarConfigGrid(IRejilla& rejilla) const {
  const std::optional<TParamGrid> guardado = LeerConfigGrid(rejilla.Nombre());
  return guardado && AplicarParamGrid(*guardado, rejilla);
}

void TConfigGrid::GuardarConfigGrid(const QString& nombre, const TParamGrid& param) const {
  // Rows are inserted one by one in snapshot order, because the AutoInc Codigo each receives is
  // what Filas sorts by later.
  for (const TColumnaGrid& c : param.Columnas) {
    auto q = NuevaConsulta(local_, {Q("Insert Into ConfigGrid (Nom_Grid, Pos_Col, Visible_Col, W_Col, Nom_Col)"),
                                    Q("Values (:NomGrid, :PosCol, :VisibleCol, :WCol, :NomCol)")});
    q->ParamByName("NomGrid").SetAsString(TextoMotor(nombre));
    q->ParamByName("PosCol").SetAsInteger(c.Id);
    q->ParamByName("VisibleCol").SetAsBoolean(c.Visible);
    q->ParamByName("WCol").SetAsInteger(c.Ancho);
    q->ParamByName("NomCol").SetAsString(TextoMotor(c.Titulo));
    q->ExecSQL();
  }
}

void TConfigGrid::ActualizarConfigGrid(const QString& nombre, const TParamGrid& param) const {
  for (const TColumnaGrid& c : param.Columnas) {
    auto q = NuevaConsulta(local_, {Q("Update ConfigGrid Set Pos_Col = :PosCol, "), Q("Visible_Col = :VisibleCol, "),
                                    Q("W_Col = :WCol"), Q("Where Nom_Grid = :SNomGrid"), Q("and Nom_Col = :SNomCol")});
    q->ParamByName("PosCol").SetAsInteger(c.Id);
    q->ParamByName("VisibleCol").SetAsBoolean(c.Visible);
    q->ParamByName("WCol").SetAsInteger(c.Ancho);
    q->ParamByName("SNomGrid").SetAsString(TextoMotor(nombre));
    q->ParamByName("SNomCol").SetAsString(TextoMotor(c.Titulo));
    q->ExecSQL();
  }
}

void TConfigGrid::CompletarConfigGrid(const QString& nombre, const TParamGrid& param) const {
  QSet<QString> titulos;
  for (const TColumnaGrid& fila : Filas(nombre)) titulos.insert(fila.Titulo);
  TParamGrid nuevas{true, {}};
  for (const TColumnaGrid& c : param.Columnas) {
    if (titulos.contains(c.Titulo)) continue;
    TColumnaGrid fila = c;
    // A hidden column gets a visible row too. GuardarAlCerrar puts the real state back with its
    // update, while PrepararConfiguracion leaves the new row visible.
    fila.Visible = true;
    nuevas.Columnas.push_back(fila);
    // Noting the title at once keeps a second column with the same title from adding another row.
    titulos.insert(c.Titulo);
  }
  GuardarConfigGrid(nombre, nuevas);
}

void TConfigGrid::ValidarConfigGrid(const IRejilla& rejilla) const {
  // Only the number of rows is compared; identities are left to AplicarParamGrid. With no rows
  // saved, the delete runs and removes nothing.
  if (static_cast<int>(Filas(rejilla.Nombre()).size()) != rejilla.Columnas()) BorrarConfigGrid(rejilla.Nombre());
}

void TConfigGrid::BorrarConfigGrid(const QString& nombre) const {
  auto q = NuevaConsulta(local_, {Q("Delete from ConfigGrid"), Q("Where Nom_Grid = :NomGrid")});
  q->ParamByName("NomGrid").SetAsString(TextoMotor(nombre));
  q->ExecSQL();
}

bool TConfigGrid::ColumnaMovida(const IRejilla& rejilla, bool fModificar) const {
  if (!fModificar) return false;
  const TParamGrid param = LeerParamGrid(rejilla);
  // The old rows must go before the new ones are written: deleting afterwards would remove both,
  // and keeping both would double the row count, so the layout would no longer apply.
  BorrarConfigGrid(rejilla.Nombre());
  GuardarConfigGrid(rejilla.Nombre(), param);
  return true;
}

void TConfigGrid::GuardarAlCerrar(const IRejilla& rejilla) const {
  const TParamGrid param = LeerParamGrid(rejilla);
  // Rows added here come after the existing ones. With rows A, B and a grid showing A, C, B, the
  // saved order becomes A, B, C until a move is saved.
  CompletarConfigGrid(rejilla.Nombre(), param);
  ActualizarConfigGrid(rejilla.Nombre(), param);
}

void TConfigGrid::PrepararConfiguracion(const IRejilla& rejilla) const {
  CompletarConfigGrid(rejilla.Nombre(), LeerParamGrid(rejilla));
}

}  // namespace app::lists
