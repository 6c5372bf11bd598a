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
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

struct THijoHistorico {
  std::string tabla, histo;
  std::string enlace;  // the child's field holding the parent's code
};

enum class TMaestroHistorico { Ninguno, Vehiculo, Equipo };

// A live table and its field holding a record's code.
struct TReferenciaHistorico {
  std::string tabla, campo;
};

struct TConjuntoHistorico {
  std::string nombre;
  std::string tabla, histo;
  std::string clave_histo;  // the history parent's field keeping the record's code
  std::vector<THijoHistorico> hijos;
  TMaestroHistorico maestro = TMaestroHistorico::Ninguno;
  std::string campo_maestro;  // the parent's vehicle or machine code
  // Live rows that follow a returned record from its old code to the new.
  std::vector<TReferenciaHistorico> referencias;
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
