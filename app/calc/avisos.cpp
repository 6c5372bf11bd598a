#include "app/calc/avisos.h"

#include <string>

#include "app/calc/filtros_calc.h"

namespace calc {

namespace {

bool HayFilas(const CalcContext& ctx, const std::string& tabla, const std::string& condicion = {}) {
  TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory BdTabla from " + tabla + " " + condicion});
  q.Abrir();
  return !q.q().IsEmpty();
}

// Equipment with pending maintenance among those the saved filter lets
// through (the notice table keeps no company or state of its own).
bool HayManttoEquipos(const CalcContext& ctx) {
  const std::string condicion = CondicionEquipos(ctx.estado->FiltroEquipos, 0, false);
  if (condicion.empty()) return HayFilas(ctx, "QManttoEqui");
  TConsulta equipos(ctx, TBase::Principal, {"Select Codigo Into Memory DbEquipos from Equipos1" + condicion});
  engine::TEngineQuery& e = equipos.Abrir();
  TConsulta avisos(ctx, TBase::Principal, {"Select Cod_Equipo Into Memory BdTabla from QManttoEqui"});
  engine::TEngineQuery& a = avisos.Abrir();
  for (a.First(); !a.Eof(); a.Next()) {
    if (e.Locate("CODIGO", Entero(a.FieldByName("COD_EQUIPO")))) return true;
  }
  return false;
}

}  // namespace

void AvisosDepositosCombus(const CalcContext& ctx, app::shell::TAvisos& avisos) {
  avisos.FaltaCombus = false;
  avisos.FaltaMonedaCombus = false;
  const app::shell::TConfig& config = ctx.Config();
  TConsulta q(ctx, TBase::Principal, {"Select Codigo, Cantidad, Importe_Moneda", "Into Memory BdDepoCombus from DepoCombus"});
  engine::TEngineQuery& d = q.Abrir();
  for (d.First(); !d.Eof(); d.Next()) {
    if (config.F_Cantidad) {
      if (Numero(d.FieldByName("CANTIDAD")) <= config.Dep_Combus) avisos.FaltaCombus = true;
    } else if (Numero(d.FieldByName("IMPORTE_MONEDA")) <= config.Moneda_Stock_Combus) {
      avisos.FaltaMonedaCombus = true;
    }
  }
}

bool ComprobarAvisos(const CalcContext& ctx, app::shell::TAvisos& avisos) {
  const app::shell::TFiltroVehiculos& vehiculos = ctx.estado->FiltroVehiculos;
  TColumnasVehiculo v1;
  v1.localizacion = v1.fecha_matricula = v1.fecha_alta = nullptr;
  TColumnasVehiculo v2 = v1;
  v2.empresa = "Empre_Matri";
  v2.marca = "Marca_Vehi";
  v2.modelo = "Modelo_Vehi";
  avisos = {};
  avisos.ManttoPdte = HayFilas(ctx, "QMantto", CondicionVehiculos(vehiculos, 0, v1));
  avisos.ControlPendiente = HayFilas(ctx, "CaducaControles", CondicionVehiculos(vehiculos, 0, v2));
  avisos.CaducaEpi = HayFilas(ctx, "CaducaEpi");
  avisos.StockMinRepu = HayFilas(ctx, "StockMinRep");
  avisos.CaducaPerConducir = HayFilas(ctx, "CaducaPerCon");
  avisos.CaducaTarConductor = HayFilas(ctx, "CaducaTarCon");
  avisos.CaducaDesTar = HayFilas(ctx, "CaducaDesTar");
  avisos.CaducaPuntosCon = HayFilas(ctx, "CaducaPuntosCon");
  avisos.CaducaCap = HayFilas(ctx, "CaducaCap");
  avisos.CaducaContrato = HayFilas(ctx, "CaducaContratoPer");
  avisos.ManttoPdteEqui = HayManttoEquipos(ctx);
  avisos.CaducaControlesEqui = HayFilas(ctx, "CaducaControlesEqui");
  avisos.CaducaAdr = HayFilas(ctx, "CaducaAdr");
  AvisosDepositosCombus(ctx, avisos);
  return avisos.Alguno();
}

TTablasEscritas ComprobarAnioActual(const CalcContext& ctx) {
  const int anio = ctx.Hoy().year();
  TTabla anios(ctx, TBase::Principal, "Anios");
  if (anios->Locate("ANIO", anio)) return {};
  anios->Append();
  anios.Campo("ANIO").SetAsInteger(anio);
  anios->Post();
  return {"Anios"};
}

TTablasEscritas AbrirTablasAvisos(const CalcContext& ctx) {
  const TTablasEscritas tablas = {"QMantto", "QManttoPdte", "CaducaControles", "QManttoEqui", "QMttoPdteEqui",
                                  "CaducaControlesEqui"};
  TUnidadTrabajo uow(ctx);
  for (const std::string& tabla : tablas) TConsulta(ctx, TBase::Principal, {"Delete from " + tabla}).Ejecutar();
  uow.Confirmar();
  return tablas;
}

}  // namespace calc
