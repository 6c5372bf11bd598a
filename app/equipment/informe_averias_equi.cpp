#include "app/equipment/informe_averias_equi.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace equipos {

namespace {

void CopiarListado(engine::TEngineTable& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  destino.FieldByName(campo).Assign(origen.FieldByName(de));
}

}  // namespace

std::optional<int> DiasTallerListado(const QDate& entrada, const QDate& salida, const QDate& hoy) {
  if (!entrada.isValid()) return std::nullopt;
  if (!salida.isValid()) return static_cast<int>(entrada.daysTo(hoy));
  const qint64 d = entrada.daysTo(salida);
  if (d < 0) return std::nullopt;
  return d == 0 ? 1 : static_cast<int>(d);
}

int PrepararListaAveriasEqui(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                             kit::IProgreso* progreso) {
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Informe);
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaAveriasEqui");
  lista->EmptyTable();
  const QDate hoy = ctx.estado->Reloj.Hoy();
  int filas = 0;
  for (int equipo : EquiposDeCriterios(ctx, c)) {
    calc::TConsulta e(ctx, calc::TBase::Principal, {"Select * Into Memory BdEquiLista from Equipos1", "Where Codigo = :e"});
    e.Param("e").SetAsInteger(equipo);
    e.Abrir();
    fase.Avanzar();
    if (e.q().IsEmpty()) continue;
    for (int averia : AveriasDeCriterios(ctx, equipo, c, false)) {
      calc::TConsulta a(ctx, calc::TBase::Principal,
                        {"Select * Into Memory BdAverEquiLista from AveriasEqui", "Where Codigo = :a"});
      a.Param("a").SetAsInteger(averia);
      a.Abrir();
      if (a.q().IsEmpty()) continue;
      engine::TEngineTable& l = lista.t();
      l.Append();
      CopiarListado(l, "S_EMPRESA", e.q(), "S_EMPRESA");
      CopiarListado(l, "S_EQUIPO", e.q(), "S_TIPO_EQUI");
      CopiarListado(l, "MARCA_EQUI", e.q(), "S_MARCA_EQUI");
      CopiarListado(l, "MODELO_EQUI", e.q(), "S_MODELO_EQUI");
      CopiarListado(l, "MATRI_EQUI", e.q(), "MATRI_EQUI");
      CopiarListado(l, "COD_EQUI", e.q(), "COD_EQUIPO");
      CopiarListado(l, "EQUIPO", a.q(), "COD_EQUIPO");
      CopiarListado(l, "COD_AVERIA", a.q(), "CODIGO");
      for (const char* campo : {"FECHAINICIO", "FECHAFIN", "ESTADO", "REPARACION", "AVERIA", "S_TALLER", "FACTURA",
                                "OBSERVACIONES", "SERVICIO", "S_SERVICIO"})
        CopiarListado(l, campo, a.q(), campo);
      const std::optional<int> dias =
          DiasTallerListado(calc::Fecha(a.Campo("FECHAINICIO")), calc::Fecha(a.Campo("FECHAFIN")), hoy);
      if (dias) l.FieldByName("DIAS_TALLER").SetAsInteger(*dias);
      l.Post();
      ++filas;
    }
  }
  return filas;
}

std::optional<averias::TInformeAverias> ListadoAveriasEqui(const calc::CalcContext& ctx,
                                                           const TCriteriosAveriasEqui& c,
                                                           kit::IProgreso* progreso) {
  if (PrepararListaAveriasEqui(ctx, c, progreso) == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para imprimir"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  averias::TOpcionesInformeAveriasEqui o;
  o.Titulo = QStringLiteral("Listado de Averías de Equipos");
  o.Grupo = c.Grupo;
  return averias::InformeAveriasEqui(ctx, o);
}

}  // namespace equipos
