/*
 * Answers which kinds of notice are pending by asking whether their tables hold rows.
 * ComprobarAvisos clears the flags, counts the notice tables once through TCuentasAvisos and sets
 * the flags from those counts, going back to a query where a saved vehicle or equipment filter
 * applies or a count is missing; AvisosDepositosCombus then reads the tanks. Two further functions
 * write: one adds the current year to Anios, the other empties the maintenance and control notice
 * tables, and both return the names of the tables they wrote.
 */
#include "app/calc/avisos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/filtros_calc.h"
#include "engine/sql/datasets/table_counts.h"

namespace calc {

namespace {

bool HayFilas(const CalcContext& ctx, const std::string& tabla, const std::string& condicion = {}) {
  TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory BdTabla from " + tabla + " " + condicion});
  q.Abrir();
  return !q.q().IsEmpty();
}

// The notice tables read whole: their record counts all at once (over the
// network in one exchange); one that cannot be counted is read as before.
class TCuentasAvisos {
 public:
  explicit TCuentasAvisos(const CalcContext& ctx) : ctx_(ctx) {
    // cuentas_ runs parallel to Tablas(): the count at index i belongs to the name at index i, so
    // both must come from the same list.
    cuentas_ = engine::CountTableRecords(BaseDatos(ctx, TBase::Principal), Tablas());
  }
  bool Hay(const std::string& tabla) const {
    const std::vector<std::string>& tablas = Tablas();
    // A name found with a count is answered from memory, with 0 giving false; a name outside the
    // list, or one whose count is empty, falls through to the query.
    for (std::size_t i = 0; i < tablas.size() && i < cuentas_.size(); ++i)
      if (tablas[i] == tabla && cuentas_[i]) return *cuentas_[i] > 0;
    return HayFilas(ctx_, tabla);
  }
  // Rows of `tabla` the condition lets through: none to look for in an
  // empty table, and without a condition its count answers.
  bool HayCon(const std::string& tabla, const std::string& condicion) const {
    if (!Hay(tabla)) return false;
    return condicion.empty() || HayFilas(ctx_, tabla, condicion);
  }

 private:
  static const std::vector<std::string>& Tablas() {
    static const std::vector<std::string> tablas = {
        "CaducaEpi",       "StockMinRep", "CaducaPerCon",      "CaducaTarCon",        "CaducaDesTar", "CaducaCap",
        "CaducaPuntosCon", "QManttoEqui", "CaducaContratoPer", "CaducaControlesEqui", "CaducaAdr",
        "QMantto",         "CaducaControles"};
    return tablas;
  }
  const CalcContext& ctx_;
  std::vector<std::optional<std::int32_t>> cuentas_;
};

// Equipment with pending maintenance among those the saved filter lets
// through (the notice table keeps no company or state of its own).
bool HayManttoEquipos(const CalcContext& ctx, const TCuentasAvisos& cuentas) {
  const std::string condicion = CondicionEquipos(ctx.estado->FiltroEquipos, 0, false);
  // With no filter condition the count alone decides. Otherwise an empty notice table ends here
  // with false, before the equipment is read.
  if (condicion.empty() || !cuentas.Hay("QManttoEqui")) return cuentas.Hay("QManttoEqui");
  TConsulta equipos(ctx, TBase::Principal, {"Select Codigo Into Memory DbEquipos from Equipos1" + condicion});
  engine::TEngineQuery& e = equipos.Abrir();
  TConsulta avisos(ctx, TBase::Principal, {"Select Cod_Equipo Into Memory BdTabla from QManttoEqui"});
  engine::TEngineQuery& a = avisos.Abrir();
  for (a.First(); !a.Eof(); a.Next()) {
    // One match is enough: with filtered equipment 3 and 7, notices for 5 and 7 give true at the
    // second row.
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
      // The limit itself counts as low: with Dep_Combus at 500, a tank holding 500 sets the flag
      // and one holding 501 does not. Fuller tanks read later do not clear it.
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
  // The copy is taken after the three columns are set to null, so v2 carries those nulls too and
  // differs only in the three names below.
  TColumnasVehiculo v2 = v1;
  v2.empresa = "Empre_Matri";
  v2.marca = "Marca_Vehi";
  v2.modelo = "Modelo_Vehi";
  avisos = {};
  const TCuentasAvisos cuentas(ctx);
  avisos.ManttoPdte = cuentas.HayCon("QMantto", CondicionVehiculos(vehiculos, 0, v1));
  avisos.ControlPendiente = cuentas.HayCon("CaducaControles", CondicionVehiculos(vehiculos, 0, v2));
  avisos.CaducaEpi = cuentas.Hay("CaducaEpi");
  avisos.StockMinRepu = cuentas.Hay("StockMinRep");
  avisos.CaducaPerConducir = cuentas.Hay("CaducaPerCon");
  avisos.CaducaTarConductor = cuentas.Hay("CaducaTarCon");
  avisos.CaducaDesTar = cuentas.Hay("CaducaDesTar");
  avisos.CaducaPuntosCon = cuentas.Hay("CaducaPuntosCon");
  avisos.CaducaCap = cuentas.Hay("CaducaCap");
  avisos.CaducaContrato = cuentas.Hay("CaducaContratoPer");
  avisos.ManttoPdteEqui = HayManttoEquipos(ctx, cuentas);
  avisos.CaducaControlesEqui = cuentas.Hay("CaducaControlesEqui");
  avisos.CaducaAdr = cuentas.Hay("CaducaAdr");
  AvisosDepositosCombus(ctx, avisos);
  return avisos.Alguno();
}

TTablasEscritas ComprobarAnioActual(const CalcContext& ctx) {
  const int anio = ctx.Hoy().year();
  TTabla anios(ctx, TBase::Principal, "Anios");
  // A year already listed writes nothing and returns an empty list, so repeated calls add no
  // second row.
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
  // Reached only when each delete has run without an exception, so the six tables are confirmed
  // together.
  uow.Confirmar();
  return tablas;
}

}  // namespace calc
