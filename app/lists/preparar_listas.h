// Report staging: before some printed lists are shown, the filtered records
// of the main database are walked and one row per reported item is written
// into a scratch table of the local database, which the report then reads.
// The caller empties the target table before and shows the report (or its
// "nothing to list" message) after.
//
// Long walks show the shared progress window: one counter that starts at
// 0, goes up by one per step and wraps to 0 after 100. The window side
// shows the hourglass and the progress window around the call and moves
// the bar from TProgreso's positions.
#pragma once

#include <QDate>
#include <functional>

#include "app/lists/conexion.h"

namespace app::lists {

class TProgreso {
 public:
  // `mostrar` receives each new position of the bar (1..100).
  explicit TProgreso(std::function<void(int)> mostrar = {}) : mostrar_(std::move(mostrar)) {}
  void Paso();
  int Posicion() const { return contador_; }

 private:
  std::function<void(int)> mostrar_;
  int contador_ = 0;
};

// The equipment walked by the equipment lists.
struct TCriteriosEquipos {
  bool SoloUno = false;  // only the equipment below
  int Equipo = 0;
  int Empresa = 0, Tipo = 0, Marca = 0, Modelo = 0, Localizacion = 0;
  int Estado = -1;  // 0 or more: that state
  QDate AltaDesde, AltaHasta;
};

// The vehicles walked by the vehicle lists.
struct TCriteriosVehiculos {
  bool SoloUno = false;  // only the vehicle below
  int Vehiculo = 0;
  int Empresa = 0, Tipo = 0, Marca = 0, Modelo = 0, Localizacion = 0;
  int Estado = -1;  // 0..4 that state, 5 all but the retired ones, else none
  QDate FechaMatricula, FechaAlta;  // from
};

struct TCriteriosRepostajesEqui : TCriteriosEquipos {
  // The refuelling filter, tested on the three fuel lines together.
  int Deposito = 0, Surtidor = 0, Combustible = 0;
  QDate Desde, Hasta;
  int FormaPago = 0, RepostadoPor = 0;
  // A line column ("Deposito", "Surtidor", "Forma_Pago", "Repostado_Por",
  // "Combustible") that one of the three lines must have filled in; empty:
  // none asked.
  QString Exige;
};

// LisCombusEqui: one row per used fuel line of each refuelling of each
// equipment that passes the filters (a refuelling that passes contributes
// all its used lines). One progress step per equipment. Returns the rows
// written.
int PrepararListaRepostajesEqui(const TConexion& principal, const TConexion& local,
                                const TCriteriosRepostajesEqui& criterios, TProgreso& progreso);

// ListaProxMantto: each vehicle's next-maintenance tasks (ORDEN 1), with
// `conEquipos` followed by those of each equipment mounted on it (ORDEN 2).
// One progress step per vehicle and per equipment.
int PrepararListaProxMantto(const TConexion& principal, const TConexion& local, const TCriteriosVehiculos& criterios,
                            bool conEquipos, TProgreso& progreso);

// ListaProxManttoEqui: the next-maintenance tasks of each maintenance
// record (by workshop and dates) of each equipment. No progress.
int PrepararListaProxManttoEqui(const TConexion& principal, const TConexion& local,
                                const TCriteriosEquipos& criterios, int taller, const QDate& desde,
                                const QDate& hasta);

// ListaTrabajosEqui: each work record (by start date) of each equipment.
// One progress step per equipment.
int PrepararListaHorasEqui(const TConexion& principal, const TConexion& local, const TCriteriosEquipos& criterios,
                           const QDate& desde, const QDate& hasta, TProgreso& progreso);

// ListaIntervalos: each maintenance interval of each vehicle; a period of
// 0 stays blank. One progress step per interval.
int PrepararListaIntervalos(const TConexion& principal, const TConexion& local, const TCriteriosVehiculos& criterios,
                            TProgreso& progreso);

// ListaPedidos and ListaRepuPed: copies of the order `numPedido` and of its
// lines with code `codPedido`, field by namesake field. One progress step
// per order row. Returns the lines copied.
int PrepararListaPedidosProv(const TConexion& principal, const TConexion& local, int numPedido, int codPedido,
                             TProgreso& progreso);

}  // namespace app::lists
