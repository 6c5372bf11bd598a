// The chain of a vehicle's readings (kilometres or hours): in date order,
// readings of one date by their code, each reading starts where the one
// before it ends. The helpers read and re-chain the stored rows inside the
// caller's unit of work.
#pragma once

#include <QDate>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"

namespace controles {

// A readings table and its figures: previous, current and the stored
// difference (rewritten by the re-chaining when `reescribir_diferencia`).
struct TTablaLecturas {
  std::string tabla, anterior, actual, diferencia;
  bool reescribir_diferencia;
};
const TTablaLecturas& LecturasKm();
const TTablaLecturas& LecturasHoras();
// A trailer's distance rows, chained by the trailer's vehicle code.
const TTablaLecturas& LecturasRemolque();

struct TLectura {
  int codigo = 0;
  QDate fecha;
  double anterior = 0, actual = 0;
};

// The rows of a vehicle (campo: the table's vehicle field) in chain order.
std::vector<TLectura> LecturasEnOrden(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo,
                                      int vehiculo);
// The current figure of the last reading dated on or before the day (0
// when none); `excluir` leaves one reading out.
double UltimaLecturaHasta(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo,
                          int vehiculo, const QDate& fecha, int excluir = 0);
// Re-chains every reading after the anchor (the anchor keeps its figures;
// anchor 0: the first reading). Each keeps its own difference. The
// running value at the end (the last reading's current figure).
double Encadenar(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo, int vehiculo,
                 int ancla);
// The reading just before `codigo` in chain order, 0 when it is the first.
int LecturaAnterior(const std::vector<TLectura>& lecturas, int codigo);

}  // namespace controles
