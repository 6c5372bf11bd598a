// The filter texts of the list screens: vehicles, maintenance, breakdowns,
// accidents, tyres, routes, controls, readings, equipment, personnel and the
// master-detail lists. Each function only builds the text (texto_filtro.h
// sets it on a table); keys take part above 0 unless their parameter says
// "0 counts" (a key of 0 is then a criterion that selects nothing), dates
// when valid.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "app/lists/conexion.h"

namespace app::shell {
struct TFiltroVehiculos;
}

namespace app::lists {

// ---- Vehicles
// State 0..4: that state; 5: states 0 to 3 (all but the retired ones);
// any other value: no condition ("").
QString CondicionEstadoVehi(int estado);
// The vehicle list: company, state, type, make, model, location,
// registration date from, entry date from.
QString FiltroMatriculas(const shell::TFiltroVehiculos& filtro);
// The vehicle history: prefix (the screens pass "Empresa = ") + key, state.
QString FiltroEstadoVehi(const QString& prefijo, int clave, int estado);
QString FiltroMatricula(int vehiculo);

// ---- Breakdowns
// The breakdowns of a group as one alternative: "(Codigo = 4 or Codigo = 9)";
// no breakdown: "Codigo = 0" (the list shows nothing).
QString CondicionGrupoAverias(const QList<int>& averias);
// The breakdowns (Cod_Averia) of a vehicle that belong to a group.
QList<int> AveriasDelGrupo(const TConexion& principal, int vehiculo, int grupo);
// Vehicle (0 counts; negative: no condition at all), state (0, 1, or 2 for
// both), dates, workshop, then the group alternative (already built; empty
// when no group was chosen).
QString FiltroAveriasVehi(int vehiculo, int estado, const QDate& desde, const QDate& hasta, int taller,
                          const QString& condicionGrupo);
// Nothing set: "Matricula = 0".
QString FiltroHistoAverias(int vehiculo, int taller, int grupo, const QDate& desde, const QDate& hasta);

// ---- Accidents, maintenance, tyres, routes, tools, readings, fines, controls
QString FiltroAccidentes(int vehiculo, int conductor, int taller, const QDate& desde, const QDate& hasta);
QString FiltroMantenimientos(int vehiculo, int taller, const QDate& desde, const QDate& hasta);
QString FiltroHistoRuedas(int vehiculo, int taller, const QDate& desde, const QDate& hasta);
QString FiltroRuedas(int vehiculo, int taller, const QDate& desde, const QDate& hasta);
QString FiltroHojasRuta(int vehiculo, int conductor, int servicio, const QDate& desde, const QDate& hasta);
QString FiltroHistoDotacion(int vehiculo, int herramienta, const QDate& desde, const QDate& hasta);
QString FiltroKilometros(int codKm, const QDate& desde, const QDate& hasta);
QString FiltroLecturasKm(int vehiculo, const QDate& desde, const QDate& hasta);
// Dates only when the vehicle is 0 or more.
QString FiltroHorasTrabVehi(int vehiculo, const QDate& desde, const QDate& hasta);
QString FiltroRevision(int revision);
QString FiltroMultas(int vehiculo, int conductor, const QDate& desde, const QDate& hasta);
QString FiltroDatosControles(int vehiculo, int tipoControl, const QDate& desde, const QDate& hasta);
QString FiltroDatosControlesEqui(int equipo, int control, const QDate& desde, const QDate& hasta);

// ---- Equipment
// State 0..2: that state; 3: states 0 and 1.
QString FiltroEquipos(int empresa, int estado, int tipo, int marca, int modelo, int localizacion,
                      const QDate& desde, const QDate& hasta);
// State 0 "T", 1 "R", 2 both.
QString FiltroAveriasEqui(int equipo, int taller, int grupo, int estado, const QDate& desde, const QDate& hasta);
QString FiltroHistoAverEqui(int equipo, int grupo, int taller, const QDate& desde, const QDate& hasta);
// Also the maintenance history's.
QString FiltroManttoEqui(int equipo, int taller, const QDate& desde, const QDate& hasta);
QString FiltroRepExtEqui(int equipo, const QDate& desde, const QDate& hasta);
QString FiltroHistoControlesEqui(int equipo, int control, int empresaServ, const QDate& desde, const QDate& hasta);
QString FiltroEquipoCodEqui(int equipo);

// ---- Personnel: state -1 the three states, 0..2 one state, else nothing.
QString FiltroPersonal(int estado, int empresa, int cargo);

// ---- Master-detail
// campo1 = valor1 [and campo2 = valor2]; no test on the values.
QString FiltroMaestro(const QString& campo1, long long valor1, const QString& campo2 = {}, long long valor2 = 0);
// Each part when its value is above 0.
QString FiltroCampoIgual(const QString& campo1, long long valor1, const QString& campo2, long long valor2);
QString FiltroMatriMantto(int vehiculo, int mantenimiento);
QString FiltroMatriAccidente(int vehiculo, int accidente);
QString FiltroMatriRueda(int vehiculo, int rueda);

// ---- WHERE texts of the totals queries (" Where ..." or "")
// Vehicle controls under the pages 61 and 31, equipment controls under the
// equipment pages 60 and 90, neither otherwise; then company and dates.
QString WhereControles(int pantallaActual, int pantallaEquiActual, int codigo, int tipoControl, int empresa,
                       const QDate& desde, const QDate& hasta);
// Vehicle when 0 or more, dates.
QString WhereHorasTrabajo(int vehiculo, const QDate& desde, const QDate& hasta);

}  // namespace app::lists
