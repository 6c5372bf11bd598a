/*
 * Fills the report's local tables from the maintenance history and chooses the report's options.
 * Aceptar builds the vehicle criteria, stages the rows under a progress phase and turns the row
 * count into the dialog's answer. The staging is three loops deep: vehicles, their records, and
 * the task rows of each record. The order to print is not applied to the rows here; it is kept in
 * indice_ for the caller.
 */
#include "app/maintenance/historico_mantto_informe.h"

#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/historico_mantto_pagina.h"
#include "common/mensajes.h"

namespace mantto {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

// Adds the condition as a further line to a query whose Select was given at construction, then
// opens it.
TConsulta& Abrir(TConsulta& q, const QString& condicion) {
  q.Linea(calc::Ansi(condicion));
  q.Abrir();
  return q;
}

void Copiar(engine::TEngineTable& destino, const char* campo, const engine::TDataSet& origen, const char* desde) {
  destino.FieldByName(campo).Assign(origen.FieldByName(desde));
}

}  // namespace

app::lists::TCriteriosVehiculos CriteriosHistoVehiculos(const calc::CalcContext& ctx, const QString& rutaIni,
                                                        bool soloUno, int vehiculo) {
  // The report's vehicle criteria, with the vehicle-history filter in place
  // of the vehicle list's.
  app::shell::TEstadoPrograma estado = *ctx.estado;
  // The filter is replaced in a local copy of the program state, so the running program keeps its
  // own vehicle filter. The context made below points at that copy and must not be kept beyond
  // this call.
  estado.FiltroVehiculos = LeerFiltroHistoVehiculos(rutaIni);
  calc::CalcContext historia = ctx;
  historia.estado = &estado;
  return CriteriosInforme(historia, soloUno, vehiculo);
}

int PrepararListaHistoMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c, TTipoTareaInforme tipo,
                             const app::lists::TCriteriosVehiculos& vehiculos, app::lists::TProgreso& progreso) {
  VaciarTablasInforme(ctx);
  calc::TTabla lista(ctx, TBase::Local, "ListaMantto");
  calc::TTabla tareas(ctx, TBase::Local, "ListaTarMttoReali");
  calc::TTabla otras(ctx, TBase::Local, "ListaOTMttoReali");
  int filas = 0;
  TConsulta matri(ctx, TBase::Principal, {"Select * Into Memory BdMatri from HistoMatriculas"});
  for (Abrir(matri, CondicionMatriculas(vehiculos, QStringLiteral("Cod_Matri"))); !matri.q().Eof(); matri.q().Next()) {
    const engine::TDataSet& v = matri.q();
    const int vehiculo = Entero(v.FieldByName("COD_MATRI"));
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory BdMtto from HistoMantto"});
    for (Abrir(r, CondicionMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta, true)); !r.q().Eof(); r.q().Next()) {
      engine::TEngineTable& l = lista.t();
      l.Append();
      Copiar(l, "EMPRESA", v, "S_EMPRESA");
      Copiar(l, "COD_UNIDAD", v, "COD_UNIDAD");
      Copiar(l, "MARCA", v, "S_MARCA");
      Copiar(l, "MODELO", v, "S_MODELO");
      Copiar(l, "TIPO_VEHI", v, "S_TIPOVEHI");
      // The names cross over here: S_MATRICULA takes the plate, while the staged MATRICULA takes
      // the vehicle's code.
      Copiar(l, "S_MATRICULA", v, "MATRICULA");
      l.FieldByName("MATRICULA").SetAsInteger(vehiculo);
      if (calc::Fecha(r.Campo("FECHA")).isValid()) Copiar(l, "FECHA", r.q(), "FECHA");
      Copiar(l, "KILOMETROS", r.q(), "KILOMETROS");
      Copiar(l, "HORAS", r.q(), "HORAS");
      Copiar(l, "TALLER", r.q(), "S_TALLER");
      Copiar(l, "FACTURA", r.q(), "FACTURA");
      Copiar(l, "OBSERVACIONES", r.q(), "OBSERVACIONES");
      Copiar(l, "COD_MANTTO", r.q(), "COD_MANTTO");
      l.FieldByName("ORDEN").SetAsInteger(1);
      l.Post();
      // Counts records, not tasks, so a record without tasks is still enough for a report.
      ++filas;
      // The task rows are looked up by COD_MANTTO, not by the history record's own CODIGO.
      const int registro = Entero(r.Campo("COD_MANTTO"));
      for (const bool deOtras : {false, true}) {
        // Ninguna lets both passes through. OtrasTareas skips the first pass (false != true), and
        // the remaining kind skips the second (true != false).
        if (tipo != TTipoTareaInforme::Ninguna && deOtras != (tipo == TTipoTareaInforme::OtrasTareas)) continue;
        TConsulta t(ctx, TBase::Principal,
                    {deOtras ? "Select * Into Memory BdTareas from HistoOtrasTarManReali"
                             : "Select * Into Memory BdTareas from HistoTareasManttoReali"});
        Abrir(t, CondicionTareas(vehiculo, deOtras ? c.OtraTarea : c.Tarea, registro, c.Desde, c.Hasta));
        engine::TEngineTable& destino = deOtras ? otras.t() : tareas.t();
        for (; !t.q().Eof(); t.q().Next()) {
          destino.Append();
          calc::CopiarCamposIguales(t.q(), destino, {"CODIGO", "ACCION", "FPRUEBA"});
          destino.Post();
          progreso.Paso();
        }
      }
    }
    // One step per vehicle on top of one per task row, so the bar also advances for vehicles
    // without records.
    progreso.Paso();
  }
  return filas;
}

TOpcionesInformeMantto OpcionesInformeHistoMantto(const calc::CalcContext& ctx, const TCriteriosListaMantto& c) {
  TOpcionesInformeMantto o;
  o.Titulo = QStringLiteral("Histórico de Mantenimientos");
  o.TituloNotas = QStringLiteral("Notas");
  o.CabeceraEmpresa = ctx.Config().Empre_Activa;
  o.PieEmpresa = !c.SoloUno;
  // "Orden_CodUnidad" groups by COD_UNIDAD; any other order, an empty one included, groups by
  // S_MATRICULA.
  o.CampoVehiculo = c.Indice == QLatin1String("Orden_CodUnidad") ? QStringLiteral("COD_UNIDAD") : QStringLiteral("S_MATRICULA");
  o.ManoObra = c.ManoObra;
  o.Materiales = c.Materiales;
  o.TablaManoObra = "HistoHorRepMantto";
  o.TablaMateriales = "HistoRepuMantto";
  o.TablaTrabajoExterno = "HistoRepExtMantto";
  return o;
}

TFiltroListaMantto::TResultado TFiltroListaHistoMantto::Aceptar(int vehiculoHistorico, long long vehiculosPagina) {
  if (vehiculosPagina <= 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("La base de datos de Mantenimientos está vacía"),
                           common::TipoMensaje::Error);
    return TFiltroListaMantto::TResultado::Vacia;
  }
  const TCriteriosListaMantto& c = controles_.Criterios();
  int filas = 0;
  {
    // The inner block ends the progress phase before a message can appear below. The phase is
    // declared before progreso because the callback holds a reference to it.
    TFaseProgreso fase(controles_.Progreso, TTituloProgreso::Informe);
    app::lists::TProgreso progreso([&fase](int) { fase.Avanzar(); });
    filas = PrepararListaHistoMantto(ctx_, c, controles_.TipoTarea(),
                                     CriteriosHistoVehiculos(ctx_, ini_, c.SoloUno, vehiculoHistorico), progreso);
  }
  // Set before the row test, so after a run without data Indice() already names the new order. The
  // empty-page exit above leaves the former one.
  indice_ = c.Indice.isEmpty() ? QStringLiteral("Orden_Fecha") : c.Indice;
  if (filas == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos de mantenimiento"),
                           common::TipoMensaje::Error);
    return TFiltroListaMantto::TResultado::SinDatos;
  }
  return TFiltroListaMantto::TResultado::Informe;
}

}  // namespace mantto
