// The kilometre reading editor: adds, edits and deletes one odometer
// reading of a vehicle and the distance row of the trailer it towed. The
// previous figure is proposed from the vehicle's earlier readings, later
// readings are re-chained after an edit, and the vehicle's odometer only
// ever rises. Each Accept is one unit of work (reading, trailer row,
// re-chaining, counters).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string_view>

#include "app/calc/calc_context.h"

namespace controles {

enum class TModoLectura { Anadir = 1, Editar = 2, Eliminar = 3 };

struct TDatosKm {
  QDate fecha;
  int km_anterior = 0, km_actual = 0;
  QString notas;
  int remolque = 0;  // Remolques.CODIGO, 0: none
  int km_inicio = 0, km_fin = 0;
  QString notas_remolque;
};

class TEditorKilometros {
 public:
  // `lectura`: the Kilometros.CODIGO to edit or delete.
  TEditorKilometros(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura = 0);

  bool Mostrar();
  QString Titulo() const;
  TDatosKm Datos;
  // Leaving the date: a new date proposes the previous figure anew.
  void CambiarFecha(const QDate& fecha);
  // Leaving the current figure: warns when it is below the previous one
  // (false); else moves the trailer's figures with the distance.
  bool SalirKmActual();
  // A trailer chosen (Remolques.CODIGO): its figures proposed from its last
  // distance row on or before the date, else from its own odometer.
  void ElegirRemolque(int remolque);
  int Recorrido() const { return Datos.km_actual >= 1 ? Datos.km_actual - Datos.km_anterior : 0; }
  bool PuedeAceptar() const;
  // Saves (delete: asks first); false when cancelled or failed.
  bool Aceptar();
  int Lectura() const { return lectura_; }

  // For tests: runs inside the Accept's unit of work after each step
  // ("lectura", "remolque").
  std::function<void(std::string_view paso)> TrasPaso;

 private:
  int PropuestaRemolque() const;
  void GuardarRemolque(int fila);

  calc::CalcContext ctx_;
  TModoLectura modo_;
  int vehiculo_, lectura_;
  TDatosKm abierto_;
  int fila_remolque_ = 0;  // KmRemolques.CODIGO of the reading's trailer row
};

// The odometer figure of the vehicle's last reading dated on or before the
// day, 0 when none.
int UltimoKmHastaFecha(const calc::CalcContext& ctx, int vehiculo, const QDate& fecha);
// The trailer's (Remolques.CODIGO) last KM_FIN on or before the day, 0 when none.
int UltimoKmRemolqueHastaFecha(const calc::CalcContext& ctx, int remolque, const QDate& fecha);

}  // namespace controles
