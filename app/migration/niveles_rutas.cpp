/*
 * Corrects stored figures in place: the distances of route sheets, the APLICADO value of
 * maintenance intervals, and the result of current and past routes. The three levels share no
 * state and do not call one another.
 */
#include "app/migration/niveles_rutas.h"

#include "app/calc/calc_datos.h"

namespace migracion {
namespace {

void Recorrido(calc::TTabla& t, const char* fin, const char* inicio, const char* recorrido) {
  const double km_fin = calc::Numero(t.Campo(fin));
  // An end reading of zero counts as not taken, so the distance is emptied; subtracting a start of
  // 950 would give -950.
  if (km_fin == 0) {
    t.Campo(recorrido).Clear();
  } else {
    t.Campo(recorrido).SetAsFloat(km_fin - calc::Numero(t.Campo(inicio)));
  }
}

}  // namespace

void RecorridoRutas(TNivelEnCurso& nivel) {
  calc::TTabla rutas(nivel.ctx(), calc::TBase::Principal, "HojasRuta");
  for (rutas->First(); !rutas->Eof(); rutas->Next()) {
    rutas->Edit();
    Recorrido(rutas, "KM_FIN", "KM_INICIO", "RECORRIDO");
    Recorrido(rutas, "KM_FIN_REMOL", "KM_INI_REMOL", "RECORRIDO_REMOL");
    rutas->Post();
    nivel.Punto();
  }
}

void AplicadoIntervalos(TNivelEnCurso& nivel) {
  calc::TTabla intervalos(nivel.ctx(), calc::TBase::Principal, "IntervalosMantto");
  for (intervalos->First(); !intervalos->Eof(); intervalos->Next()) {
    engine::TField& aplicado = intervalos.Campo("APLICADO");
    // Null and -1 both become 0; other values are kept.
    if (!aplicado.IsNull() && aplicado.AsInteger() != -1) continue;
    intervalos->Edit();
    aplicado.SetAsInteger(0);
    intervalos->Post();
    nivel.Punto();
  }
}

void ResultadoRutas(TNivelEnCurso& nivel) {
  for (const char* tabla : {"HojasRuta", "HistoRutas"}) {
    calc::TTabla rutas(nivel.ctx(), calc::TBase::Principal, tabla);
    for (rutas->First(); !rutas->Eof(); rutas->Next()) {
      const double ingresos = calc::Numero(rutas.Campo("INGRESOS"));
      // Rows without positive income keep their stored TOTAL. Otherwise it may turn negative: 500
      // - 620 = -120.
      if (ingresos <= 0) continue;
      rutas->Edit();
      rutas.Campo("TOTAL").SetAsFloat(ingresos - calc::Numero(rutas.Campo("GASTOS")));
      rutas->Post();
      nivel.Punto();
    }
  }
}

}  // namespace migracion
