/*
 * Turns the rows of a breakdown group into one text condition, read through a memory query and
 * closed in a single pair of parentheses.
 */
#include "app/breakdowns/condicion_grupo_averias.h"

#include "app/calc/calc_datos.h"

namespace averias {

QString CondicionGrupoAverias(const calc::CalcContext& ctx, const std::string& grupos, int vehiculo, int grupo,
                              const QString& clave) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cod_Averia Into Memory DbGrupoAverReali from " + grupos, "Where Grupo_Averia = :g"});
  if (vehiculo > 0) q.Linea("and Matricula = :m");
  q.Param("g").SetAsInteger(grupo);
  if (vehiculo > 0) q.Param("m").SetAsInteger(vehiculo);
  // Group 5 with rows 12 and 30 and clave Codigo gives (Grupo_Averias = 5 or Codigo = 12 or Codigo
  // = 30); without rows only the first term remains.
  QString texto = QStringLiteral("(Grupo_Averias = ") + QString::number(grupo);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    texto += QStringLiteral(" or ") + clave + QStringLiteral(" = ") + QString::number(calc::Entero(q.Campo("Cod_Averia")));
  }
  return texto + QLatin1Char(')');
}

}  // namespace averias
