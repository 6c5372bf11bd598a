// The machines a whole-list export of the equipment side takes, read in one
// query whatever their number: each machine's place in the list given (a
// machine listed twice keeps its first place) and its plate (MATRI_EQUI of
// Equipos1 by CODIGO, or of HistoEquipos by COD_EQUI for the archived
// machines; the first row of a code). A module reads its rows of every
// machine in one query too and files each under its machine's place, so
// the sheet comes out machine after machine in the list's order.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/calc/calc_context.h"

namespace kit {

class TEquiposExportados {
 public:
  // `historia`: the archived machines (HistoEquipos).
  TEquiposExportados(const calc::CalcContext& ctx, bool historia, const std::vector<int>& equipos);

  // The machine when the list holds only one (its rows may be read alone),
  // else 0.
  int Uno() const { return uno_; }
  std::size_t Cuantos() const { return matriculas_.size(); }
  bool Vacio() const { return matriculas_.empty(); }
  // The place of machine `codigo` in the list; none when not listed.
  std::optional<std::size_t> Lugar(int codigo) const;
  // The plate of the machine at place `lugar` (empty when it has none).
  const QString& Matricula(std::size_t lugar) const { return matriculas_[lugar]; }

 private:
  std::unordered_map<int, std::size_t> lugar_;
  std::vector<QString> matriculas_;
  int uno_ = 0;
};

}  // namespace kit
