/*
 * Repairs equipment records of the principal database in four passes that share no state except
 * the level they are given. Two passes derive a numeric state, one from the vehicle the equipment
 * is mounted on and one from a letter. The third rebuilds maintenance totals from sums of lines,
 * and the fourth appends history group rows. The first three edit a row only when they have a
 * value to write, and each pass calls Punto once per row it posts.
 */
#include "app/migration/niveles_equipos.h"

#include <QString>
#include <map>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/dinero_migracion.h"
#include "app/shell/errores_motor.h"

namespace migracion {
namespace {

// An empty estado means that the stored text was not a whole number; the plate is kept only to
// name the vehicle in the warning.
struct TEstadoVehiculo {
  QString matricula;
  std::optional<int> estado;
};

}  // namespace

void EstadoVehiculoEquipos(TNivelEnCurso& nivel) {
  // Vehicles are read once into a map by code, so that each piece of equipment costs a lookup and
  // not a query.
  std::map<int, TEstadoVehiculo> vehiculos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA, ESTADO_VEHI From Matriculas"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      TEstadoVehiculo v;
      v.matricula = calc::Texto(r.FieldByName("MATRICULA"));
      bool entero = false;
      // Blanks around the number are accepted: " 2 " gives 2, while "2,5" or an empty text leaves
      // the state unset.
      const int estado = calc::Texto(r.FieldByName("ESTADO_VEHI")).trimmed().toInt(&entero);
      if (entero) v.estado = estado;
      vehiculos[calc::Entero(r.FieldByName("CODIGO"))] = v;
    }
  }
  calc::TTabla equipos(nivel.ctx(), calc::TBase::Principal, "Equipos1");
  for (equipos->First(); !equipos->Eof(); equipos->Next()) {
    const engine::TField& montado = equipos.Campo("MATRI_VEHI");
    // Equipment without a vehicle, or with a code that Matriculas lacks, keeps its state and
    // causes no warning.
    if (montado.IsNull()) continue;
    const auto vehiculo = vehiculos.find(montado.AsInteger());
    if (vehiculo == vehiculos.end()) continue;
    if (!vehiculo->second.estado) {
      app::shell::AnotarAviso(QString("Actualización de datos (nivel %1): el vehículo %2 tiene un estado que no es "
                                      "un número; el equipo %3 conserva el suyo")
                                  .arg(nivel.Nivel())
                                  .arg(vehiculo->second.matricula)
                                  .arg(calc::Entero(equipos.Campo("CODIGO"))));
      continue;
    }
    equipos->Edit();
    equipos.Campo("I_ESTADO_VEHI").SetAsInteger(*vehiculo->second.estado);
    equipos->Post();
    nivel.Punto();
  }
}

void TotalesManttoEquipos(TNivelEnCurso& nivel) {
  calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "ManttoEquipos");
  for (mantto->First(); !mantto->Eof(); mantto->Next()) {
    const std::vector<std::pair<std::string_view, std::int32_t>> claves{
        {"Cod_Mantto", calc::Entero(mantto.Campo("CODIGO"))}, {"Cod_Equipo", calc::Entero(mantto.Campo("COD_EQUIPO"))}};
    const double mob = SumaPorClaves(nivel.ctx(), "HorRepManttoEqui", "Total", claves);
    const double mat = SumaPorClaves(nivel.ctx(), "RepuManttoEqui", "Total", claves);
    // Sums of 0 or below count as no lines, so such a record is not even opened for editing.
    if (mob <= 0 && mat <= 0) continue;
    mantto->Edit();
    if (mob > 0) {
      app::shell::EscribirMoneda(mantto.Campo("TOTAL_MOB"), app::shell::Moneda(mob));
      // TOTAL takes the labour sum before the material step reads it back. Labour 100 and material
      // 40 give 140; material 40 alone over a stored TOTAL of 25 gives 65.
      app::shell::EscribirMoneda(mantto.Campo("TOTAL"), app::shell::Moneda(mob));
    }
    if (mat > 0) {
      app::shell::EscribirMoneda(mantto.Campo("TOTAL_MAT"), app::shell::Moneda(mat));
      app::shell::EscribirMoneda(mantto.Campo("TOTAL"),
                                 app::shell::LeerMonedaCero(mantto.Campo("TOTAL")) + app::shell::Moneda(mat));
    }
    mantto->Post();
    nivel.Punto();
  }
}

void EstadoAveriasEquipos(TNivelEnCurso& nivel) {
  for (const char* tabla : {"AveriasEqui", "HistoAverEqui"}) {
    calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, tabla);
    for (averias->First(); !averias->Eof(); averias->Next()) {
      // A table without the numeric state (older schemas) is passed over.
      if (averias->FindField("ESTADO_AVER") == nullptr) break;
      const std::string estado = averias.Campo("ESTADO").AsString();
      // The comparison is exact, so a lower-case "t" leaves the row as it was.
      if (estado != "T" && estado != "R") continue;
      averias->Edit();
      averias.Campo("ESTADO_AVER").SetAsInteger(estado == "T" ? 0 : 1);
      averias->Post();
      nivel.Punto();
    }
  }
}

void GruposHistoAveriasEquipos(TNivelEnCurso& nivel) {
  calc::TTabla grupos(nivel.ctx(), calc::TBase::Principal, "HistoGrupAverReali");
  // The condition also drops rows whose group is null, since a null comparison is not true in SQL.
  calc::TConsulta consulta(nivel.ctx(), calc::TBase::Principal,
                           {"Select * From HistoAverEqui", "Where Grupo_Averias >= 1"});
  for (engine::TEngineQuery& averias = consulta.Abrir(); !averias.Eof(); averias.Next()) {
    grupos->Append();
    // Pairs read destination first, then source: S_MATRICULA receives S_MATRI_EQUI.
    Asignar(averias, grupos.t(),
            {{"S_MATRICULA", "S_MATRI_EQUI"}, {"GRUPO_AVERIA", "GRUPO_AVERIAS"}, {"S_GRUPO_AVERIA", "S_GRUPO_AVERIAS"},
             {"FECHA", "FECHAINICIO"}, {"COD_AVERIA", "COD_AVERIA"}, {"COD_EQUIPO", "COD_EQUIPO"}});
    MarcarPrueba(grupos.t());
    grupos->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
