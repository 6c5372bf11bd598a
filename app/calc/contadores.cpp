/*
 * Keeps vehicle and equipment counters in step with saved records and finds a vehicle's reading
 * near a given day. The record functions re-read the saved row by its code, take the reading from
 * the field names the caller passes and hand it to one of three thin wrappers around Subir. The
 * comparison with the stored counter is made inside that update, so no earlier read of the counter
 * is needed. The returned table set names a table when its counter rose and is empty otherwise.
 */
#include "app/calc/contadores.h"

#include "app/calc/plazos_mantto.h"
#include "app/calc/prox_mantto_vehiculo.h"

namespace calc {

namespace {

// The table and column names are joined into the SQL as text, so they must be names fixed in code;
// the values travel as parameters. False covers both an unknown code and a counter already as
// high: with 120000 stored, a reading of 119500 matches no row.
bool Subir(const CalcContext& ctx, const char* tabla, const char* campo, int codigo, double valor, bool entero) {
  const std::string c = campo;
  TConsulta q(ctx, TBase::Principal,
              {std::string("Update ") + tabla + " Set " + c + " = :v", "Where Codigo = :c and COALESCE(" + c + ", 0) < :v"});
  if (entero) {
    q.Param("v").SetAsInteger(static_cast<std::int64_t>(valor));
  } else {
    q.Param("v").SetAsFloat(valor);
  }
  q.Param("c").SetAsInteger(codigo);
  return q.Ejecutar() > 0;
}

}  // namespace

bool ActualizarKmVehiculo(const CalcContext& ctx, int vehiculo, int km) {
  return Subir(ctx, "Matriculas", "Kilometros", vehiculo, km, true);
}
bool ActualizarHorasVehiculo(const CalcContext& ctx, int vehiculo, double horas) {
  return Subir(ctx, "Matriculas", "Total_Horas", vehiculo, horas, false);
}
bool ActualizarHorasEquipo(const CalcContext& ctx, int equipo, double horas) {
  return Subir(ctx, "Equipos1", "Horas_Trabajo", equipo, horas, false);
}

TTablasEscritas ActualizarContadorVehiculo(const CalcContext& ctx, const std::string& tabla, int registro, int vehiculo,
                                           int control_mantto, const std::string& campo_km,
                                           const std::string& campo_horas, int pagina) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdTablaActiva", "from " + tabla, "Where Codigo = :CodAccion"});
  q.Param("CodAccion").SetAsInteger(registro);
  q.Abrir();
  // A record that is not found leaves the counters alone and reports no table written.
  if (q.q().IsEmpty()) return {};
  const int km = Entero(q.Campo(campo_km));
  const double horas = Numero(q.Campo(campo_horas));
  bool subio = false;
  switch (control_mantto) {
    case 0:
      subio = ActualizarKmVehiculo(ctx, vehiculo, km);
      break;
    case 1:
      subio = ActualizarHorasVehiculo(ctx, vehiculo, horas);
      break;
    case 2:
      subio = ActualizarKmVehiculo(ctx, vehiculo, km);
      // The call stands before the || so that the hours are updated even when the kilometres
      // already rose; the other way round, short-circuiting would skip it.
      if (pagina != 23) subio = ActualizarHorasVehiculo(ctx, vehiculo, horas) || subio;
      break;
    default:
      break;
  }
  return subio ? TTablasEscritas{"Matriculas"} : TTablasEscritas{};
}

TTablasEscritas CalcularProxManttoRegistro(const CalcContext& ctx, const std::string& tabla, int registro,
                                           int vehiculo) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdTablaMtto", "from " + tabla, "Where Codigo = :CodAccion"});
  q.Param("CodAccion").SetAsInteger(registro);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  return CalcularProxTareaVehi(ctx, Entero(q.Campo("CODIGO")), vehiculo, Entero(q.Campo("KILOMETROS")),
                               Numero(q.Campo("HORAS")), Fecha(q.Campo("FECHA")));
}

TTablasEscritas ActualizarHorasEquipoRegistro(const CalcContext& ctx, const std::string& tabla,
                                              const std::string& campo_clave, const std::string& campo_horas,
                                              int registro, int equipo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory BdTabla from " + tabla, "Where " + campo_clave + " = :ICodCampo"});
  q.Param("ICodCampo").SetAsInteger(registro);
  q.Abrir();
  // Some callers may have no hours field to name; the empty name is caught before it reaches
  // Campo.
  if (q.q().IsEmpty() || campo_horas.empty()) return {};
  return ActualizarHorasEquipo(ctx, equipo, Numero(q.Campo(campo_horas))) ? TTablasEscritas{"Equipos1"}
                                                                          : TTablasEscritas{};
}

bool KmHorasEnFecha(const CalcContext& ctx, int vehiculo, int& km, double& horas, const QDate& fecha) {
  TConsulta v(ctx, TBase::Principal,
              {"Select Kilometros, Total_Horas Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo);
  v.Abrir();
  if (v.q().IsEmpty()) return false;
  // The vehicle's own counter picks the unit, not the refuelling rows, so one of km and horas is
  // written and the other keeps the caller's value.
  const bool por_km = Entero(v.Campo("KILOMETROS")) > 0;
  if (!por_km && !(Numero(v.Campo("TOTAL_HORAS")) > 0)) return false;
  for (const char* tabla : {"Combustible", "HistoCombustible"}) {
    TConsulta q(ctx, TBase::Principal,
                {"Select Matricula, Fecha1, Fecha2, Fecha3, Km_Actual1, Km_Actual2, Km_Actual3, ",
                 "H_Actual1, H_Actual2, H_Actual3 ", std::string("Into Memory BdComb From ") + tabla,
                 "Where Matricula = :CodMatri"});
    q.Param("CodMatri").SetAsInteger(vehiculo);
    engine::TEngineQuery& c = q.Abrir();
    // The history is read when the current table has no row at all for the vehicle. Rows that
    // exist but fall outside the days searched end in the false below, without a look at the
    // history.
    if (c.IsEmpty()) continue;
    // Both ends count, so 21 days are tried: for 25 March, from 25 March back to 5 March.
    for (int i = 0; i <= 20; ++i) {
      const double dia = DiaMotor(fecha.addDays(-i));
      for (const char n : {'1', '2', '3'}) {
        // Locate leaves the cursor on the matching row, and the same digit then picks the counter,
        // so a hit on FECHA2 reads KM_ACTUAL2 or H_ACTUAL2.
        if (!c.Locate(std::string("FECHA") + n, dia)) continue;
        if (por_km) {
          km = Entero(c.FieldByName(std::string("KM_ACTUAL") + n));
        } else {
          horas = HorasEnteras(Numero(c.FieldByName(std::string("H_ACTUAL") + n)));
        }
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace calc
