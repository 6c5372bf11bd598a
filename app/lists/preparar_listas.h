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

struct TCriteriosRepostajesEqui {
  bool SoloUno = false;  // only the equipment below
  int Equipo = 0;
  // The equipment filter.
  int Empresa = 0, Tipo = 0, Marca = 0, Modelo = 0, Localizacion = 0;
  int Estado = -1;  // 0 or more: that state
  QDate AltaDesde, AltaHasta;
  // The refuelling filter, tested on the three fuel lines together.
  int Deposito = 0, Surtidor = 0, Combustible = 0;
  QDate Desde, Hasta;
};

// LisCombusEqui: one row per used fuel line of each refuelling of each
// equipment that passes the filters (a refuelling that passes contributes
// all its used lines). One progress step per equipment. Returns the rows
// written.
int PrepararListaRepostajesEqui(const TConexion& principal, const TConexion& local,
                                const TCriteriosRepostajesEqui& criterios, TProgreso& progreso);

}  // namespace app::lists
