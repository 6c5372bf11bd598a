/*
 * Finds the newest of an owner's records that did a given task, joining two queries in memory. The
 * first gathers the record codes from the owner's task rows; the second walks all the owner's
 * records and keeps the best one whose code is in that set.
 */
#include "app/maintenance/ultimo_mantto_tarea.h"

#include <set>
#include <string>

#include "app/calc/calc_datos.h"

namespace mantto {

TUltimoManttoTarea UltimoManttoConTarea(const calc::CalcContext& ctx, const TDuenoMantto& dueno,
                                        const char* registros, bool kilometros, int propietario, int tarea) {
  const std::string del_dueno = std::string("Where ") + dueno.Campo + " = :p";
  std::set<int> hechos;
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Select Cod_Mantto Into Memory DbHechos from ") + dueno.Tareas,
                       del_dueno + " and Tarea = :t"});
    q.Param("p").SetAsInteger(propietario);
    q.Param("t").SetAsInteger(tarea);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) hechos.insert(calc::Entero(q.Campo("COD_MANTTO")));
  }
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbRegistros from ") + registros, del_dueno});
  q.Param("p").SetAsInteger(propietario);
  TUltimoManttoTarea ultimo;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int codigo = calc::Entero(q.Campo("CODIGO"));
    const QDate f = calc::Fecha(q.Campo("FECHA"));
    if (!hechos.count(codigo)) continue;
    // A later date wins and an equal date goes to the higher code, so the query needs no order:
    // codes 7 and 9 on one day give 9. Codigo 0 means nothing is held yet.
    if (ultimo.Codigo != 0 && (f < ultimo.Fecha || (f == ultimo.Fecha && codigo < ultimo.Codigo))) continue;
    ultimo.Codigo = codigo;
    ultimo.Fecha = f;
    if (kilometros) ultimo.Kilometros = calc::Entero(q.Campo("KILOMETROS"));
    // Set on every match, null included, so hours from an older match do not linger.
    ultimo.Horas =
        q.Campo("HORAS").IsNull() ? std::nullopt : std::optional<double>(calc::Numero(q.Campo("HORAS")));
  }
  return ultimo;
}

}  // namespace mantto
