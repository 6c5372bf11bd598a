// The notes of the controls a report lists: copied into the local table
// AuxNotasControles while the report's rows are staged, and printed under
// each control that has them ("NOTAS": "CADUCIDAD", "NUEVA FECHA",
// "MODIFICADO", "NOTAS"), nothing under one without.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QVariant>

#include "app/calc/calc_context.h"
#include "platform/report/row_source.h"

namespace engine {
class TField;
}
namespace platform::report {
class Report;
}

namespace controles {

// A note's stored moment (MODIFICADO) as the reports print it
// ("dd/mm/yyyy hh:mm"), "" when empty.
QString MomentoNota(const engine::TField& campo);

// Empties AuxNotasControles.
void VaciarNotasAux(const calc::CalcContext& ctx);
// Copies the notes of a vehicle's control of type `tipo` (history: its
// history notes) into AuxNotasControles.
void CopiarNotasControlAux(const calc::CalcContext& ctx, int vehiculo, int tipo, bool historico = false);

// The staged notes as a report's sub-detail under rows carrying MATRICULA,
// TIPO_CONTROL and HAY_NOTAS. Lives until the report is prepared.
class TNotasInforme {
 public:
  explicit TNotasInforme(const calc::CalcContext& ctx);
  void Anadir(platform::report::Report& r);

 private:
  std::map<std::pair<int, int>, std::vector<std::vector<QVariant>>> notas_;
  platform::report::MemoryRows filas_;
};

}  // namespace controles
