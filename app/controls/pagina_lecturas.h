// The readings page ("Km/Horas", page code 48): the kilometre readings of
// the vehicle selected in the main window with the trailer rows of the
// current reading, and its hour readings, in chain order (date, then code),
// with their counts and totals.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"

namespace controles {

inline constexpr std::uint8_t kPaginaLecturas = 48;

struct TFilaKm {
  int Codigo = 0;
  QDate Fecha;
  int Anterior = 0, Actual = 0, Recorrido = 0;
  QString Motivo, Notas;
};
struct TFilaRemolque {
  int Codigo = 0;
  QDate Fecha;
  QString Remolque;
  int Inicio = 0, Fin = 0, Recorrido = 0;
};
struct TFilaHoras {
  int Codigo = 0;
  QDate Fecha;
  double Anterior = 0, Actual = 0, Trabajo = 0;
};

class TPaginaLecturas {
 public:
  explicit TPaginaLecturas(const calc::CalcContext& ctx) : ctx_(ctx) {}

  void Mostrar(int vehiculo);
  int Vehiculo() const { return vehiculo_; }
  bool EsRemolque() const { return remolque_; }
  const std::vector<TFilaKm>& Km() const { return km_; }
  const std::vector<TFilaHoras>& Horas() const { return horas_; }
  // The trailer rows of a kilometre reading.
  std::vector<TFilaRemolque> Remolques(int lectura) const;
  int TotalRecorrido() const;
  double TotalHoras() const;

  // Rights and the vehicle before an editor opens (the refusal shown): a
  // trailer has no readings of its own.
  bool PuedeAnadir() const;
  bool PuedeEditar(bool horas) const;
  bool PuedeEliminar(bool horas) const;

 private:
  calc::CalcContext ctx_;
  int vehiculo_ = 0;
  bool remolque_ = false;
  std::vector<TFilaKm> km_;
  std::vector<TFilaHoras> horas_;
};

}  // namespace controles
