/*
 * Adds up a route sheet's lines into income, costs and their difference, and maintains the
 * UltimaRuta row that holds a vehicle's latest readings. Totals are recomputed from the stored
 * lines, so GrabarTotalesHoja must run after the lines are written. ActualizarUltimaRuta copies
 * the latest sheet into the row and DeshacerUltimaRuta steps it back; both return the tables they
 * wrote, an empty set meaning nothing changed.
 */
#include "app/routes/totales_ruta.h"

#include <string>

#include "common/controles_fecha.h"

namespace routes {
namespace {

using calc::Entero;
using calc::Numero;

// The sum of the fields over the sheet's counted lines of a table.
double Sumar(const calc::CalcContext& ctx, const std::string& tabla, std::initializer_list<const char*> campos,
             int ruta, const TLineasPropias& propias) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbLineas from " + tabla, "Where Cod_Ruta = :c"});
  q.Param("c").SetAsInteger(ruta);
  const auto it = propias.find(tabla);
  double suma = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const std::string accion = q.Campo("ACCION").IsNull() ? std::string() : q.Campo("ACCION").AsString();
    if (!accion.empty() && accion[0] == 'A' &&
        (it == propias.end() || !it->second.contains(Entero(q.Campo("CODIGO"))))) {
      continue;
    }
    for (const char* campo : campos) suma += Numero(q.Campo(campo));
  }
  return suma;
}

}  // namespace

TTotalesRuta TotalesHoja(const calc::CalcContext& ctx, int ruta, const TLineasPropias& propias) {
  TTotalesRuta t;
  t.ingresos = Sumar(ctx, "ItinerariosRuta", {"TOTAL"}, ruta, propias);
  // With itineraries of 500, fuel of 120 and expenses of 45, gastos is 165 and total 335.
  t.gastos = Sumar(ctx, "CombusRuta", {"IMPORTE1", "IMPORTE2", "IMPORTE3"}, ruta, propias) +
             Sumar(ctx, "GastosRuta", {"TOTAL"}, ruta, propias);
  t.total = t.ingresos - t.gastos;
  return t;
}

void GrabarTotalesHoja(const calc::CalcContext& ctx, int ruta, const TLineasPropias& propias) {
  const TTotalesRuta t = TotalesHoja(ctx, ruta, propias);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Update HojasRuta Set Ingresos = :i, Gastos = :g, Total = :t", "Where Codigo = :c"});
  q.Param("i").SetAsFloat(t.ingresos);
  q.Param("g").SetAsFloat(t.gastos);
  q.Param("t").SetAsFloat(t.total);
  q.Param("c").SetAsInteger(ruta);
  q.Ejecutar();
}

QString TextoTotalRuta(double total) {
  return QStringLiteral("Total Ruta: ") + common::FormatearNumero(total, 2) + QStringLiteral("  ");
}

calc::TTablasEscritas ActualizarUltimaRuta(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta hojas(ctx, calc::TBase::Principal,
                        {"Select * Into Memory DbUltima from HojasRuta", "Where Matricula = :v",
                         "Order By Fecha_Sale, Codigo"});
  hojas.Param("v").SetAsInteger(vehiculo);
  hojas.Abrir();
  // Relies on the ascending sort above; Codigo decides between sheets with the same departure.
  hojas.q().Last();  // the latest departure
  calc::TTabla ultima(ctx, calc::TBase::Principal, "UltimaRuta");
  ultima->SetFiltered(false);
  const bool hay = ultima->Locate("MATRICULA", vehiculo);
  // Leaves before Edit or Append, so a vehicle without sheets gets no blank row.
  if (hojas.q().IsEmpty()) return {};
  if (hay) {
    ultima->Edit();
  } else {
    ultima->Append();
  }
  for (const char* campo : {"MATRICULA", "S_MATRICULA", "KM_INICIO", "KM_FIN", "KM_INI_REMOL", "KM_FIN_REMOL",
                            "CONDUCTOR", "S_CONDUCTOR", "SERVICIO", "S_SERVICIO", "REMOLQUE", "S_REMOLQUE"}) {
    ultima.Campo(campo).Assign(hojas.Campo(campo));
  }
  ultima.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  ultima->Post();
  return {"UltimaRuta"};
}

calc::TTablasEscritas DeshacerUltimaRuta(const calc::CalcContext& ctx, int vehiculo, std::optional<int> km_fin) {
  calc::TTabla ultima(ctx, calc::TBase::Principal, "UltimaRuta");
  ultima->SetFiltered(false);
  if (!ultima->Locate("MATRICULA", vehiculo)) return {};
  const engine::TField& fin = ultima.Campo("KM_FIN");
  // A null reading becomes nullopt, not 0, so it matches only a sheet that also ended without one.
  const std::optional<int> fin_ultima = fin.IsNull() ? std::nullopt : std::optional<int>(calc::Entero(fin));
  if (fin_ultima != km_fin) return {};
  ultima->Edit();
  // The start must be copied before it is cleared. A row going from 1000 to 1450 ends up with
  // KM_FIN 1000 and KM_INICIO empty.
  for (auto [hasta, desde] : {std::pair{"KM_FIN", "KM_INICIO"}, std::pair{"KM_FIN_REMOL", "KM_INI_REMOL"}}) {
    ultima.Campo(hasta).Assign(ultima.Campo(desde));
    ultima.Campo(desde).Clear();
  }
  ultima->Post();
  return {"UltimaRuta"};
}

}  // namespace routes
