// The working-hour reading editor: adds, edits and deletes one hour-meter
// reading of a vehicle. The previous figure is proposed from the vehicle's
// earlier readings; a reading put before later ones, edited or deleted
// re-chains the vehicle's later readings (each keeps its hours worked);
// every add or edit raises the vehicle's TOTAL_HORAS to its newest reading
// when lower, never lowering it. Each Accept is one unit of work.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/controls/editor_kilometros.h"

namespace controles {

struct TDatosHoras {
  QDate fecha;
  double horas_ant = 0, horas_act = 0;
  QString notas;
};

class TEditorHoras {
 public:
  TEditorHoras(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura = 0);

  bool Mostrar();
  QString Titulo() const;
  TDatosHoras Datos;
  double HorasTrabajo() const { return Datos.horas_act - Datos.horas_ant; }
  bool PuedeAceptar() const;
  bool Aceptar();
  int Lectura() const { return lectura_; }

  // For tests: runs inside the Accept's unit of work after the reading is
  // written ("lectura").
  std::function<void(std::string_view paso)> TrasPaso;

 private:
  calc::CalcContext ctx_;
  TModoLectura modo_;
  int vehiculo_, lectura_;
};

// The hour-meter figure of the vehicle's last reading on or before the
// day, 0 when none.
double UltimasHorasHastaFecha(const calc::CalcContext& ctx, int vehiculo, const QDate& fecha);

}  // namespace controles
