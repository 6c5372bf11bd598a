#include "app/migration/niveles_equipos.h"

#include <QString>
#include <map>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/shell/errores_motor.h"

namespace migracion {
namespace {

struct TEstadoVehiculo {
  QString matricula;
  std::optional<int> estado;
};

}  // namespace

void EstadoVehiculoEquipos(TNivelEnCurso& nivel) {
  std::map<int, TEstadoVehiculo> vehiculos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA, ESTADO_VEHI From Matriculas"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      TEstadoVehiculo v;
      v.matricula = calc::Texto(r.FieldByName("MATRICULA"));
      bool entero = false;
      const int estado = calc::Texto(r.FieldByName("ESTADO_VEHI")).trimmed().toInt(&entero);
      if (entero) v.estado = estado;
      vehiculos[calc::Entero(r.FieldByName("CODIGO"))] = v;
    }
  }
  calc::TTabla equipos(nivel.ctx(), calc::TBase::Principal, "Equipos1");
  for (equipos->First(); !equipos->Eof(); equipos->Next()) {
    const engine::TField& montado = equipos.Campo("MATRI_VEHI");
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

}  // namespace migracion
