// Single sums over a table: the caption totals of the fines, breakdowns,
// controls, accidents, route sheets and working hours that a screen's
// filter selects, and the numbers that editors store or show.
//
// Each runs one SUM statement. Text results are the sum with two decimals
// and thousands separators, followed by one blank where said, or "0,00"
// when nothing matched; number results are 0 when nothing matched. Keys
// take part above 0 and dates when valid, unless said otherwise.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/lists/conexion.h"

namespace app::lists {

class TSumas {
 public:
  explicit TSumas(TConexion principal) : principal_(std::move(principal)) {}

  // "Importe 1.234,50 "; nothing matched: nullopt (the caller keeps its
  // text). The dates bound the fine's date.
  // `tabla`: Multas, or HistoMultas for the fine history.
  std::optional<QString> TotalMultas(int vehiculo, const QDate& desde, const QDate& hasta,
                                     const QString& tabla = QStringLiteral("Multas")) const;
  // The key column is Cod_Equipo under the equipment pages 57 and 71,
  // Matricula otherwise. State 0 or 1: that state; 2: both; other: none.
  QString TotalAverias(int pantallaEquiActual, int codigo, int taller, int grupo, const QDate& desde,
                       const QDate& hasta, int estado, const QString& tabla, const QString& columna) const;
  QString TotalControl(int pantallaActual, int pantallaEquiActual, int codigo, int empresa, int tipoControl,
                       const QDate& desde, const QDate& hasta, const QString& tabla, const QString& columna) const;
  QString TotalAccidentes(int vehiculo, int taller, int conductor, const QDate& desde, const QDate& hasta,
                          const QString& tabla, const QString& columna) const;
  // The accident history's total of the history vehicle and criteria.
  double TotalHistoAccidentes(int vehiculo, int conductor, int taller, const QDate& desde, const QDate& hasta) const;
  // Route sheets.
  QString SumarCampoTexto(int vehiculo, int conductor, int servicio, const QDate& desde, const QDate& hasta,
                          const QString& tabla, const QString& columna) const;
  // No trailing blank; the vehicle takes part at 0 too (a negative one not).
  QString TotalHorasTrabajo(const QString& tabla, int vehiculo, const QDate& desde, const QDate& hasta) const;

  // Cod_Equipo under the equipment pages 52, 5 and 49, Matricula otherwise.
  double SumarCampo(int pantallaEquiActual, int codigo, int taller, const QString& tabla, const QDate& desde,
                    const QDate& hasta, const QString& columna) const;
  double TotalEpi(int persona, int equipo, const QDate& desde, const QDate& hasta) const;
  // One date column for both ends.
  double SumarHoras(int clave1, int clave2, const QString& tabla, const QDate& desde, const QDate& hasta,
                    const QString& columna1, const QString& columna2, const QString& columnaFecha,
                    const QString& columnaSuma) const;
  // Separate start and end columns.
  double SumarCampoMemoria(int clave1, int clave2, const QString& tabla, const QDate& desde, const QDate& hasta,
                           const QString& columna1, const QString& columna2, const QString& columnaDesde,
                           const QString& columnaHasta, const QString& columnaSuma) const;
  double TotalImporteMaterial(const QString& tabla, int mantenimiento) const;
  double TotalImpuestosMaterial(const QString& tabla, int mantenimiento) const;
  double TotalGastosRuta(int ruta) const;
  double TotalPedido(const QString& tabla, int numPedido) const;
  // The order total label: TotalPedido with two decimals ("0,00" without lines).
  QString TextoTotalPedido(const QString& tabla, int numPedido) const;

 private:
  // The first column of the statement's single row; nullopt when null.
  std::optional<double> Suma(const QStringList& lineas, const char* parametro = nullptr, int valor = 0) const;

  TConexion principal_;
};

// Sum + " " with two decimals, or "0,00".
QString TextoSuma(const std::optional<double>& suma, bool blancoFinal = true);

}  // namespace app::lists
