/*
 * Replaces the tyres of a vehicle's earlier jobs by those of a job just posted, and reads the
 * position catalogue for names and captions. SustituirRuedas gathers the positions current on the
 * new row, walks the vehicle's other jobs in code order and takes the positions both share. For
 * each job that shares one, it writes the history row, then moves the labour and material lines,
 * and last releases the positions or deletes the job. No function here opens a transaction, so the
 * three steps hold together only inside the caller's.
 */
#include "app/tyres/posiciones_ruedas.h"

#include <set>
#include <tuple>
#include <vector>

#include "app/calc/historico.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

std::string CampoPosicion(const char* prefijo, int k) { return prefijo + std::to_string(k); }

std::array<QString, kPosiciones> RotulosPosiciones(const calc::CalcContext& ctx) {
  std::array<QString, kPosiciones> rotulos;
  TConsulta q(ctx, TBase::Principal, {"Select Localizacion, Num_Orden Into Memory DbLocaNeu from LocaNeu",
                                      "Order By Num_Orden"});
  std::size_t i = 0;
  // The array's size bounds the loop as well as Eof: a catalogue of 30 rows fills the 24 captions
  // and the other six are not read.
  for (q.Abrir(); !q.q().Eof() && i < rotulos.size(); q.q().Next()) rotulos[i++] = calc::Texto(q.Campo("LOCALIZACION"));
  return rotulos;
}

std::optional<QString> NombrePosicion(const calc::CalcContext& ctx, int k) {
  TConsulta q(ctx, TBase::Principal, {"Select Localizacion Into Memory DbLocaNeu from LocaNeu", "Where Num_Orden = :k"});
  q.Param("k").SetAsInteger(k);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return calc::Texto(q.Campo("LOCALIZACION"));
}

bool TieneSustituidas(const calc::CalcContext& ctx, int rueda) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbRueda from Ruedas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(rueda);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  for (int k = 1; k <= kPosiciones; ++k) {
    // One "S" is enough, and the padding of the field is trimmed before comparing; a job that does
    // not exist answers false above.
    if (calc::Texto(q.Campo(CampoPosicion("ESTADO_", k))).trimmed() == "S") return true;
  }
  return false;
}

namespace {

// Both tests must hold: the tyre is fitted and the stored position code is k itself. Liberar
// undoes both, so a released position no longer matches and is not replaced a second time.
bool Actual(const engine::TDataSet& fila, int k) {
  return fila.FieldByName(CampoPosicion("RUEDA_", k)).AsBoolean() &&
         Entero(fila.FieldByName(CampoPosicion("COD_LOCA_", k))) == k;
}

// The history row of an earlier job: only the replaced positions, each
// with the earlier job's date and counters, and what the tyres ran.
void EscribirHistorico(const calc::CalcContext& ctx, const engine::TDataSet& anterior,
                       const engine::TDataSet& nueva, const std::set<int>& sustituidas,
                       const TTrabajoNuevo& nuevo) {
  TTabla histo(ctx, TBase::Principal, "HistoRuedas");
  histo->Append();
  // CODIGO is left out so that the job's code does not become the history row's own; it goes to
  // COD_RUEDA instead, which ties the row to its job.
  calc::CopiarCamposIguales(anterior, histo.t(), {"CODIGO"});
  histo.Campo("COD_RUEDA").SetAsInteger(Entero(anterior.FieldByName("CODIGO")));
  QString notas = calc::Texto(anterior.FieldByName("OBSERVACIONES"));
  for (int k = 1; k <= kPosiciones; ++k) {
    const std::string estado = CampoPosicion("ESTADO_", k);
    if (sustituidas.count(k)) {
      histo.Campo(CampoPosicion("RUEDA_", k)).SetAsBoolean(true);
      histo.Campo(estado).SetAsString("S");
      // The new job's notes are added once per replaced position, after the earlier job's
      // observations. With notes "Desgaste" and positions named A and B, the text gains "A -->
      // Desgaste" and "B --> Desgaste", parted by carriage returns.
      if (!nuevo.notas.isEmpty()) {
        if (!notas.isEmpty()) notas += "\r";
        notas += calc::Texto(anterior.FieldByName(CampoPosicion("S_LOCALIZACION_", k))) + " --> " + nuevo.notas;
      }
      continue;
    }
    histo.Campo(CampoPosicion("RUEDA_", k)).SetAsBoolean(false);
    // A position that is not replaced is still current on the earlier job, so its copied "U", name
    // and code must not appear in this history row. Any other state stays as copied, with RUEDA_k
    // False.
    if (calc::Texto(anterior.FieldByName(estado)).trimmed() == "U") {
      histo.Campo(estado).Clear();
      histo.Campo(CampoPosicion("S_LOCALIZACION_", k)).Clear();
      histo.Campo(CampoPosicion("COD_LOCA_", k)).Clear();
    }
  }
  histo.Campo("FECHA_SUSTI").Assign(anterior.FieldByName("FECHA"));
  // Each counter as the earlier job kept it, and what the tyres ran by it
  // when both jobs keep it; empty otherwise.
  for (const auto& [campo, susti, uso] : {std::tuple{"KILOMETROS", "KM_SUSTI", "KM_RUEDA"},
                                          std::tuple{"HORAS", "HORAS_SUSTI", "HORAS_RUEDA"}}) {
    histo.Campo(susti).Assign(anterior.FieldByName(campo));
    if (anterior.FieldByName(campo).IsNull() || nueva.FieldByName(campo).IsNull()) {
      histo.Campo(uso).Clear();
    } else if (std::string(campo) == "KILOMETROS") {
      // The distance is the new reading less the earlier one: 165000 - 120000 gives 45000.
      // Kilometres are stored as an integer, hours below as a float.
      histo.Campo(uso).SetAsInteger(Entero(nueva.FieldByName(campo)) - Entero(anterior.FieldByName(campo)));
    } else {
      histo.Campo(uso).SetAsFloat(Numero(nueva.FieldByName(campo)) - Numero(anterior.FieldByName(campo)));
    }
  }
  // Overwrites the copied total: a job of four tyres that loses positions 2 and 5 leaves a history
  // row with CANTIDAD 2.
  histo.Campo("CANTIDAD").SetAsInteger(static_cast<int>(sustituidas.size()));
  if (notas.isEmpty()) {
    histo.Campo("OBSERVACIONES").Clear();
  } else {
    histo.Campo("OBSERVACIONES").SetAsString(calc::Ansi(notas));
  }
  histo->Post();
}

// The earlier job's labour and material lines (its vehicle's) go to their
// history twins under the same code.
void MoverLineas(const calc::CalcContext& ctx, int vehiculo, int rueda) {
  for (const auto& [tabla, histo] : {std::pair{"HorasRepRuedas", "HistoHorRepRuedas"},
                                     std::pair{"RepuRuedas", "HistoRepuRuedas"}}) {
    TConsulta filas(ctx, TBase::Principal, {std::string("Select * Into Memory BdHisto From ") + tabla,
                                            "Where Matricula = :v and Cod_Neu = :n"});
    filas.Param("v").SetAsInteger(vehiculo);
    filas.Param("n").SetAsInteger(rueda);
    engine::TEngineQuery& f = filas.Abrir();
    // All the lines go at the job's first replacement, even if it keeps other tyres; a later
    // replacement finds none here and skips the table.
    if (f.IsEmpty()) continue;
    TTabla copia(ctx, TBase::Principal, histo);
    for (f.First(); !f.Eof(); f.Next()) {
      copia->Append();
      calc::CopiarCamposIguales(f, copia.t(), {"CODIGO"});
      copia->Post();
    }
    // Deletes with the same condition as the read, and only after every copy is posted.
    TConsulta borrar(ctx, TBase::Principal,
                     {std::string("Delete from ") + tabla, "Where Matricula = :v and Cod_Neu = :n"});
    borrar.Param("v").SetAsInteger(vehiculo);
    borrar.Param("n").SetAsInteger(rueda);
    borrar.Ejecutar();
  }
}

// Releases the replaced positions on the earlier job; deletes it when it
// holds no tyre any more.
void Liberar(const calc::CalcContext& ctx, int rueda, const std::set<int>& sustituidas) {
  TTabla t(ctx, TBase::Principal, "Ruedas");
  t->SetFiltered(false);
  if (!t->Locate("CODIGO", rueda)) return;
  bool alguna = false;
  for (int k = 1; k <= kPosiciones; ++k) {
    // Looks for a fitted tyre outside the replaced set before anything is changed, because that
    // decides between deleting the row and editing it.
    alguna = alguna || (!sustituidas.count(k) && t.Campo(CampoPosicion("RUEDA_", k)).AsBoolean());
  }
  if (!alguna) {
    t->Delete();
    return;
  }
  t->Edit();
  for (int k : sustituidas) {
    t.Campo(CampoPosicion("RUEDA_", k)).SetAsBoolean(false);
    t.Campo(CampoPosicion("ESTADO_", k)).Clear();
    t.Campo(CampoPosicion("COD_LOCA_", k)).Clear();
    t.Campo(CampoPosicion("S_LOCALIZACION_", k)).Clear();
  }
  // Never goes below zero: 4 less 2 replaced leaves 2, while 1 less 2 is stored as 0.
  const int cantidad = Entero(t.Campo("CANTIDAD")) - static_cast<int>(sustituidas.size());
  t.Campo("CANTIDAD").SetAsInteger(cantidad > 0 ? cantidad : 0);
  t->Post();
}

}  // namespace

int SustituirRuedas(const calc::CalcContext& ctx, const TTrabajoNuevo& nuevo) {
  std::set<int> posiciones;
  TConsulta nueva(ctx, TBase::Principal, {"Select * Into Memory DbNueva from Ruedas", "Where Codigo = :c"});
  nueva.Param("c").SetAsInteger(nuevo.rueda);
  nueva.Abrir();
  if (nueva.q().IsEmpty()) return 0;
  for (int k = 1; k <= kPosiciones; ++k) {
    if (Actual(nueva.q(), k)) posiciones.insert(k);
  }
  if (posiciones.empty()) return 0;
  // The new job is excluded by its code; it holds every position in the set and would otherwise
  // replace itself.
  TConsulta anteriores(ctx, TBase::Principal, {"Select * Into Memory DbAnteriores from Ruedas",
                                               "Where Matricula = :v and Codigo <> :c", "Order By Codigo"});
  anteriores.Param("v").SetAsInteger(nuevo.vehiculo);
  anteriores.Param("c").SetAsInteger(nuevo.rueda);
  int tocadas = 0;
  for (anteriores.Abrir(); !anteriores.q().Eof(); anteriores.q().Next()) {
    const engine::TDataSet& fila = anteriores.q();
    std::set<int> sustituidas;
    for (int k : posiciones) {
      // If the new job holds 1 and 2, a job holding 1 and 3 is replaced at 1 and keeps 3, a job
      // holding only 2 is deleted, and the result is 2.
      if (Actual(fila, k)) sustituidas.insert(k);
    }
    if (sustituidas.empty()) continue;
    // Runs once per call, before the first history row is written, and not at all when no earlier
    // job shares a position.
    if (tocadas == 0) calc::CopiarRegistroMatri(ctx, nuevo.vehiculo);
    const int codigo = Entero(fila.FieldByName("CODIGO"));
    EscribirHistorico(ctx, fila, nueva.q(), sustituidas, nuevo);
    MoverLineas(ctx, nuevo.vehiculo, codigo);
    Liberar(ctx, codigo, sustituidas);
    ++tocadas;
  }
  return tocadas;
}

}  // namespace ruedas
