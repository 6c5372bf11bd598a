// "Promedio de Mantenimiento": how many maintenance records of one vehicle
// (or of all) within a date range were done on time, by kilometres, by date
// or by hours, and their share in per cent.
//
// A record counts once, in the first of kilometres, date, hours for which
// any of its PromedioMantto rows is on time; a record without such a row
// counts in the total only. Without a plate every vehicle's records count,
// whatever the vehicle filter (which narrows only the plate list: company,
// state, make, model, type). Every figure is shown "%.2n"; with no record
// or no record on time the three counts and the share show 0.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/progreso_mantto.h"

namespace mantto {

struct TCuentaPromedio {
  int Total = 0, PorKm = 0, PorFecha = 0, PorHoras = 0;
  double Promedio() const;  // (km + date + hours) x 100 / total; 0 without records
};

// Counts the records of `vehiculo` (0: all) between the dates (null:
// open); `alContar` hears the total before the records are examined, the
// progress one step per record.
TCuentaPromedio ContarPromedioMantto(const calc::CalcContext& ctx, int vehiculo, const QDate& desde,
                                     const QDate& hasta, const std::function<void(int)>& alContar = {},
                                     app::lists::TProgreso* progreso = nullptr);

class TPromedioMantto {
 public:
  explicit TPromedioMantto(const calc::CalcContext& ctx);

  // Show: no plate, no dates, the labels empty, the plate list filled.
  void Mostrar();
  const QStringList& Matriculas() const { return matriculas_; }

  // A plate picked from the list (an empty text does nothing).
  void ElegirMatricula(const QString& texto);
  void QuitarMatricula();  // the clear button or the Delete key
  void CambiarDesde(const QString& texto);
  void CambiarHasta(const QString& texto);
  void QuitarDesde();
  void QuitarHasta();
  int Vehiculo() const { return vehiculo_; }
  const QDate& Desde() const { return desde_; }
  const QDate& Hasta() const { return hasta_; }
  bool QuitarMatriculaHabilitado() const { return vehiculo_ > 0; }
  bool QuitarDesdeHabilitado() const { return desdeHabilitado_; }
  bool QuitarHastaHabilitado() const { return hastaHabilitado_; }

  // "&Calcular".
  void Calcular();
  // The result labels: total, by kilometres, by date, by hours, share.
  struct TEtiquetas {
    QString Total, PorKm, PorFecha, PorHoras, Promedio;
  };
  const TEtiquetas& Etiquetas() const { return etiquetas_; }
  // Shows the counting (null: nothing).
  IProgresoMantto* Progreso = nullptr;

 private:
  calc::CalcContext ctx_;
  QStringList matriculas_;
  int vehiculo_ = 0;
  QDate desde_, hasta_;
  bool desdeHabilitado_ = false, hastaHabilitado_ = false;
  TEtiquetas etiquetas_;
};

}  // namespace mantto
