// The machines' control notes a controls report prints under each control
// ("NOTAS DE CONTROLES": "NUEVA FECHA", "MODIFICADO", "NOTAS"): the notes of
// the row's machine and type (the live ones or the archived ones), nothing
// under a control without.
#pragma once

#include <QVariant>
#include <map>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "platform/report/row_source.h"

namespace platform::report {
class Report;
}

namespace controles {

class TNotasInformeEqui {
 public:
  // Reads the notes of the machines and types staged in AuxDatConEqui.
  TNotasInformeEqui(const calc::CalcContext& ctx, bool historico);
  // The notes' sub-detail under rows carrying COD_EQUIPO and COD_CONTROL.
  // Lives until the report is prepared.
  void Anadir(platform::report::Report& r);
  // The notes of a machine and type, as printed.
  std::size_t Notas(int equipo, int tipo) const;

 private:
  std::map<std::pair<int, int>, std::vector<std::vector<QVariant>>> notas_;
  platform::report::MemoryRows filas_;
};

}  // namespace controles
