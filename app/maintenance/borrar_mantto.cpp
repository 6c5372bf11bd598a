/*
 * Deletes one maintenance record and what hangs from it, then has the owner's next-due data and
 * notices rebuilt. The TBorradoMantto supplies the tables, columns and final callbacks, so the
 * same sequence serves each kind of owner. Confirmar comes last, so an exception in any earlier
 * step skips it.
 */
#include "app/maintenance/borrar_mantto.h"

#include "app/calc/calc_datos.h"
#include "app/kit/borrar_documento.h"
#include "app/maintenance/editor_registro_mantto.h"

namespace mantto {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

calc::TTablasEscritas BorrarRegistroDe(const calc::CalcContext& ctx, const TBorradoMantto& dueno, int registro,
                                       const std::function<void(const std::string&)>& paso) {
  const auto tras = [&](const std::string& nombre) {
    if (paso) paso(nombre);
  };
  calc::TUnidadTrabajo uow(ctx);
  // The owner is read from the record itself, so this must precede its deletion.
  const std::optional<int> propietario = DuenoDeRegistro(ctx, dueno.tabla.c_str(), registro, dueno.campo_dueno.c_str());
  if (!propietario) return {};
  const int codigo = *propietario;

  const std::string de_este = "Where " + dueno.prox_dueno + " = :e and Cod_Mantto = :r";
  // Collected before the Delete below removes these rows; `rebasar` needs the tasks afterwards.
  std::vector<int> tareas;
  {
    TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbProx from " + dueno.prox, de_este});
    q.Param("e").SetAsInteger(codigo);
    q.Param("r").SetAsInteger(registro);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) tareas.push_back(Entero(q.Campo(dueno.prox_tarea)));
  }
  {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + dueno.prox, de_este});
    q.Param("e").SetAsInteger(codigo);
    q.Param("r").SetAsInteger(registro);
    q.Ejecutar();
  }
  // Filtered by owner only, so these tables lose all the owner's rows, not just this record's.
  for (const auto& [tabla, columna] : dueno.limpiar) {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla, "Where " + columna + " = :e"});
    q.Param("e").SetAsInteger(codigo);
    q.Ejecutar();
  }
  tras("proximo");

  // Stock, issues, lines, tasks and the record, in this transaction.
  kit::BorrarDocumento(ctx, *dueno.tipo, dueno.tabla, registro, dueno.campo_dueno, dueno.columnas_propias, paso);

  dueno.rebasar(ctx, codigo, tareas);
  tras("rebase");
  dueno.avisos(ctx, codigo);
  tras("avisos");
  uow.Confirmar();
  return dueno.escritas;
}

}  // namespace mantto
