// The expired controls ("Controles Caducados", page code 30): the notice
// rows of CaducaControles within the screen's criteria (control type,
// vehicle), renewed through the control editor on the notice's own vehicle
// and type, or dropped one by one.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"

namespace controles {

inline constexpr std::uint8_t kPaginaCaducaControles = 30;

struct TFilaAviso {
  int Codigo = 0, Vehiculo = 0, Tipo = 0;
  QString HayNotas, Unidad, Matricula, STipo, DiasFaltan, Notas;
  QDate Caducidad;
};

class TListaCaducaControles {
 public:
  explicit TListaCaducaControles(const calc::CalcContext& ctx) : ctx_(ctx) {}

  int Tipo = 0, Vehiculo = 0;  // criteria, 0: all
  void Refrescar();
  const std::vector<TFilaAviso>& Filas() const { return filas_; }
  // Drops one notice (asks first); the control stays.
  bool Eliminar(int fila);
  // A notice expiring today is drawn in red, later ones in navy.
  static bool EnRojo(const QDate& hoy, const QDate& caducidad) { return caducidad.isValid() && caducidad <= hoy; }

 private:
  calc::CalcContext ctx_;
  std::vector<TFilaAviso> filas_;
};

}  // namespace controles
