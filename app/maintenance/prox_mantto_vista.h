// The next maintenance of a vehicle: the view ("Próximo Mantenimiento")
// listing its next-due rows with what remains and, in red, what falls
// within the notice margins; its deletions; the report of one vehicle or
// of all the vehicles of the vehicle list's filter (staged in the local
// table ListaProxMantto) and its criteria dialog.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/maintenance/progreso_mantto.h"
#include "app/maintenance/tipo_mantto.h"
#include "platform/report/prepared_report.h"

namespace mantto {

// The margins a row is red within: due kilometres, hours or date at most
// KmAntelacion, Horas_Antelacion or DiasAntelacion away (overdue too).
bool ProxManttoEnRojo(const app::shell::TConfig& config, int km_prox, double horas_prox, const QDate& fecha_prox,
                      int km_vehiculo, double horas_vehiculo, const QDate& hoy);
// The same under the record kind's margins: a machine's rows by hours
// (HORAS_EQUIPOS) and days (DIAS_MANTTO_EQUI) only.
bool ProxManttoEnRojo(const TTipoMantto& tipo, const app::shell::TConfig& config, int km_prox, double horas_prox,
                      const QDate& fecha_prox, int km_vehiculo, double horas_vehiculo, const QDate& hoy);

struct TFilaProxMantto {
  int Codigo = 0;
  QString Tarea;
  int KmProx = 0;       // 0: none
  double HorasProx = 0; // 0: none
  QDate FechaProx, Fecha;
  calc::TFaltaProxMantto Falta;
  bool Rojo = false;
};

// The view's order for a grid column ("Orden_Tarea" ...); empty: none.
QString OrdenColumnaProx(const QString& columna);

class TVerProxMantto {
 public:
  // tipo: a vehicle's next maintenance or a machine's (then `vehiculo` is
  // the machine's CODIGO).
  TVerProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni,
                 const TTipoMantto& tipo = TipoManttoVehiculo());

  void Mostrar();
  QString Titulo() const { return titulo_; }
  const std::vector<TFilaProxMantto>& Filas() const { return filas_; }
  const QString& Orden() const { return orden_; }
  // The rows-deleted flag the caller reads ("Todos los Registros" only).
  bool Borrados() const { return borrados_; }

  void ClicTitulo(const QString& columna);
  bool EliminarTodos();
  bool EliminarSeleccionados(const std::vector<int>& codigos);
  // A machine's view deletes its current row ("Eliminar"): the delete
  // right, a row, the question; the rows-deleted flag is set.
  bool Eliminar(int codigo);

 private:
  bool ConDerecho() const;
  void Borrar(const std::vector<int>& codigos);

  calc::CalcContext ctx_;
  int vehiculo_;
  QString ini_;
  const TTipoMantto& tipo_;
  QString titulo_;
  QString orden_;
  std::vector<TFilaProxMantto> filas_;
  bool borrados_ = false;
};

// Fills ListaProxMantto (emptied first) for one vehicle or for every
// vehicle of the vehicle list's filter, with or without the next due of
// the equipment mounted on each. Returns the rows written; `paso` hears
// each step of the walk.
int PrepararInformeProxMantto(const calc::CalcContext& ctx, bool soloUno, int vehiculo, bool conEquipos,
                              const std::function<void()>& paso = {});

// The report "Próximo Mantenimiento" over ListaProxMantto in the order
// `orden` (an index of the table; empty: as stored), a new page for each
// company. `logo`: the header's picture when the logo is in use.
platform::report::PreparedReport InformeProxMantto(const calc::CalcContext& ctx, const QString& orden);

// The report of the view's "Imprimir" and of the criteria dialog's Aceptar:
// stages ListaProxMantto and prepares it in `orden`; nothing (after "No hay
// datos para listar", caption "Atención") when no row was staged.
// `progreso` (may be null) shows the staging under "Generando Informe".
std::optional<platform::report::PreparedReport> ImprimirProxMantto(const calc::CalcContext& ctx, bool soloUno,
                                                                   int vehiculo, bool conEquipos,
                                                                   const QString& orden,
                                                                   IProgresoMantto* progreso = nullptr);
// The view's saved order (section VerProxManttoVehi, key OrdenIndice), which
// the criteria dialog's report follows too.
QString OrdenProxMantto(const QString& rutaIni);

// The criteria dialog: Aceptar enabled once one vehicle or all is chosen.
struct TFiltroListaProxMantto {
  int VehiSele = -1;     // 0 "Vehículo Selccionado", 1 "Todos los Vehículos"
  int ConSinEqui = 1;    // 0 "Con Equipos", 1 "Sin Equipos"
  bool AceptarHabilitado() const { return VehiSele >= 0; }
};

}  // namespace mantto
