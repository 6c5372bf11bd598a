// History copies: movement records go to their history twins (Histo...)
// and come back, as declared table sets: the parent table and its history,
// the field of the history parent that keeps the record's own code, the
// child tables linked by the parent's code, and whether the vehicle's or
// machine's history copy is refreshed. Fields are copied by name.
//
// Each record with its children is copied and deleted in one transaction,
// deleting exactly the rows it copied: the selection runs once, so a record
// another workstation adds meanwhile stays where it is. A failure (a row
// locked elsewhere) leaves that record and its children untouched.
//
// A set may name live tables that refer to a record by its code (the next
// due and the on-time rows of a maintenance): a returned record takes them
// along to its new code in the same transaction.
//
// What a set may further declare, each step inside the record's
// transaction: children limited to the rows of the record's own vehicle,
// machine or person (besides the link); history parent fields read from
// the master's row; fixed values a returned record takes; no former-code
// field (the children then follow the history row's own code); a step per
// copied child row and a step adjusting the parent row before it is
// posted; live rows deleted with a moved line; the master's rows of other
// tables (its fuels) copied into their history; and readings tagged with
// the record, moved through one hook (none until one is installed).
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "engine/sql/datasets/db_values.h"

namespace calc {

// A live table and its field holding a record's code.
struct TReferenciaHistorico {
  std::string tabla, campo;
};

struct THijoHistorico {
  std::string tabla, histo;
  std::string enlace;  // the child's field holding the parent's code
  // The child's field of the record's master: only rows of the record's
  // own vehicle, machine or person move (empty: every linked row).
  std::string campo_maestro = {};
  // Live rows referring to a moved line by its code, deleted with it.
  std::vector<TReferenciaHistorico> vivas = {};
};

enum class TMaestroHistorico { Ninguno, Vehiculo, Equipo, Persona };

// The master's rows of another table (its fuels) copied into their history
// when a record of it moves: the history rows of the master are replaced.
struct TCopiaMaestro {
  std::string tabla, histo;
  std::string campo;  // the master's code in both
};

struct TConjuntoHistorico;
// Moves the readings tagged with a record (the reading, its trailer rows,
// COD_KM) between the live and the history tables: codigo the record's code
// before, nuevo after the move (aHistorico: towards the history).
using TGanchoLecturas = std::function<void(const CalcContext& ctx, const TConjuntoHistorico& conjunto, int codigo,
                                           int nuevo, bool aHistorico)>;
// Installs the readings' hook (an empty function: none, the default).
void InstalarGanchoLecturas(TGanchoLecturas gancho);

struct TConjuntoHistorico {
  std::string nombre;
  std::string tabla, histo;
  // The history parent's field keeping the record's code; empty: the set
  // keeps none, its children are linked to the history row's own code.
  std::string clave_histo;
  std::vector<THijoHistorico> hijos;
  TMaestroHistorico maestro = TMaestroHistorico::Ninguno;
  std::string campo_maestro;  // the parent's vehicle, machine or person code
  // Live rows that follow a returned record from its old code to the new.
  std::vector<TReferenciaHistorico> referencias;
  // History parent field <- field of the master's row (Matriculas,
  // Equipos1, Conductores), on the move.
  std::vector<std::pair<std::string, std::string>> campos_maestro = {};
  // Field values a returned record takes.
  std::vector<std::pair<std::string, engine::TValue>> valores_devolver = {};
  std::vector<TCopiaMaestro> copias_maestro = {};
  // The record's field tagging its readings (COD_AVER ...); empty: none.
  std::string campo_lecturas = {};
  // Whether a returned record takes its readings back (false: they stay in
  // the history).
  bool lecturas_vuelven = true;
  // Fills a copied child row's own fields (origen: the row copied).
  std::function<void(const THijoHistorico& hijo, const engine::TDataSet& origen, engine::TDataSet& copia)> paso_hijo =
      {};
  // Adjusts the parent row copied (to the history, or back) before it is posted.
  std::function<void(engine::TDataSet& copia, bool devolver)> ajustar_padre = {};
  // Runs in a deleted history record's transaction once its row is gone
  // (padre: the row as it was), for rows the record shares with others of
  // its master (a control's notes go with its last archived period).
  std::function<void(const CalcContext& ctx, const engine::TDataSet& padre)> tras_borrar = {};
};

const std::vector<TConjuntoHistorico>& ConjuntosHistorico();
const TConjuntoHistorico& ConjuntoHistorico(std::string_view nombre);

class THistoryMover {
 public:
  THistoryMover(const CalcContext& ctx, const TConjuntoHistorico& conjunto) : ctx_(ctx), conjunto_(conjunto) {}

  // Moves the records a condition (" Where ...", built by the program)
  // selects; the records moved.
  int MoverAHistorico(const std::string& condicion);
  // Brings history records (condition on the history parent) back; the
  // records returned. Returned records get new codes; their children follow.
  int DevolverDeHistorico(const std::string& condicion);
  // Deletes history records (condition on the history parent) with their
  // children, each record in one transaction; the records deleted.
  int BorrarDeHistorico(const std::string& condicion);

  // For tests: runs inside each record's transaction after its copy.
  std::function<void(int codigo)> TrasCopiar;

 private:
  CalcContext ctx_;
  const TConjuntoHistorico& conjunto_;
};

// The vehicle's (machine's) copy in HistoMatriculas (HistoEquipos), added
// or refreshed from Matriculas (Equipos1), keyed by Cod_Matri (Cod_Equi).
void CopiarRegistroMatri(const CalcContext& ctx, int vehiculo);
void CopiarRegistroEqui(const CalcContext& ctx, int equipo);
// The person's copy in HistoConductores (keyed by Cod_Conductor).
void CopiarRegistroPersona(const CalcContext& ctx, int persona);
// The master's copy of a set (vehicle, machine or person), also when no
// record of it moves.
void CopiarMaestro(const CalcContext& ctx, const TConjuntoHistorico& conjunto, int maestro);

enum class TResultadoBorrado { SinDerechos, HistoricoVacio, Cancelado, Borrado };

// Deletes a vehicle from the history with every history row it has, in one
// transaction: all tables or none. `preguntar` gets the warning text and
// says whether to go on; `avisar` gets the texts of the refusals.
TResultadoBorrado BorrarMatriculaHisto(const CalcContext& ctx, int vehiculo,
                                       const std::function<bool(const QString&)>& preguntar,
                                       const std::function<void(const QString& titulo, const QString& texto)>& avisar);
// The machine's rows of the thirteen equipment history tables, in one
// transaction (its HistoEquipos row is the caller's).
TTablasEscritas BorrarHistoricoEquipo(const CalcContext& ctx, int equipo);
// The tables the vehicle deletion empties of the vehicle, in order.
const std::vector<std::string>& TablasHistoricoVehiculo();
const std::vector<std::string>& TablasHistoricoEquipo();

// A maintenance's task lines (and the second table's, when named).
TTablasEscritas BorrarLineasMantto(const CalcContext& ctx, const std::string& tabla, const std::string& segunda,
                                   int mantto);

}  // namespace calc
