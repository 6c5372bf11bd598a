/*
 * Gives each listed machine a place by first appearance, then fills the plates, indexed by that
 * place, from one pass over the table.
 */
#include "app/kit/exportar_equipos.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace kit {

TEquiposExportados::TEquiposExportados(const calc::CalcContext& ctx, bool historia, const std::vector<int>& equipos) {
  // The size is taken before inserting and a repeat inserts nothing, so 7, 3, 7 puts 7 at 0 and 3
  // at 1.
  for (int e : equipos) lugar_.try_emplace(e, lugar_.size());
  matriculas_.resize(lugar_.size());
  if (lugar_.empty()) return;
  if (lugar_.size() == 1) uno_ = lugar_.begin()->first;
  const std::string codigo = historia ? "Cod_Equi" : "Codigo";
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select " + codigo + ", Matri_Equi Into Memory DbEquiExportados from " +
                     (historia ? "HistoEquipos" : "Equipos1")});
  // With several machines there is no filter; the loop drops unlisted rows.
  if (uno_ > 0) {
    q.Linea("Where " + codigo + " = :e");
    q.Param("e").SetAsInteger(uno_);
  }
  // A first row's plate may be empty, so places already filled are flagged apart.
  std::vector<bool> vista(matriculas_.size(), false);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const auto suyo = lugar_.find(calc::Entero(q.q().Fields(0)));
    if (suyo == lugar_.end() || vista[suyo->second]) continue;
    vista[suyo->second] = true;
    matriculas_[suyo->second] = calc::Texto(q.q().Fields(1));
  }
}

std::optional<std::size_t> TEquiposExportados::Lugar(int codigo) const {
  const auto suyo = lugar_.find(codigo);
  if (suyo == lugar_.end()) return std::nullopt;
  return suyo->second;
}

}  // namespace kit
