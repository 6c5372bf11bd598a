/*
 * Moves supplier returns and other returns into their history tables, brings them back and deletes
 * history rows. Each operation runs its checks (rights, pending state, empty list or selection),
 * asks the user, and then hands a textual condition to a THistoricoSalvoEnUso built for the record
 * set. A check that fails shows its message and ends the call with its own result and 0 rows, so
 * no data is touched before the user says yes. The conditions come from a few shared helpers, so
 * that the filters and the moves name the same columns.
 */
#include "app/warehouse/historico_devoluciones.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/texto_filtro.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/modo_edicion.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

using app::lists::TTextoFiltro;
using common::TipoMensaje;

// Starts a condition that brings its own Where once something is added; with no criterion the
// result stays empty.
TTextoFiltro Donde() { return TTextoFiltro(TTextoFiltro::TUnion::Where); }

std::string Std(const TTextoFiltro& t) { return t.Resultado().toStdString(); }

// The two date ranges are independent, and each end may be left open by passing a null date.
void FechasDevolucion(TTextoFiltro& t, const QDate& dev_desde, const QDate& dev_hasta, const QDate& abono_desde,
                      const QDate& abono_hasta) {
  t.Desde("Fecha_Dev", dev_desde)
      .Hasta("Fecha_Dev", dev_hasta)
      .Desde("Fecha_Abono", abono_desde)
      .Hasta("Fecha_Abono", abono_hasta);
}

// Here family, article and supplier are numeric keys, and the family is matched against the column
// Grupo. A key of 0 means not set.
void ClavesDevolucion(TTextoFiltro& t, const TCriteriosDevoluciones& c) {
  t.Clave("Grupo = ", c.familia).Clave("Cod_Articulo = ", c.articulo).Clave("Proveedor = ", c.proveedor);
  FechasDevolucion(t, c.dev_desde, c.dev_hasta, c.abono_desde, c.abono_hasta);
}

// The counterpart of ClavesDevolucion for the other returns, whose article and supplier are
// compared as text.
void TextosOtrasDevo(TTextoFiltro& t, const TCriteriosOtrasDevo& c) {
  t.Texto("Articulo = ", c.articulo).Texto("Referencia = ", c.referencia).Texto("Proveedor = ", c.proveedor);
  FechasDevolucion(t, c.dev_desde, c.dev_hasta, c.abono_desde, c.abono_hasta);
}

QString EstadoDe(const calc::CalcContext& ctx, const char* tabla, int codigo) {
  // A table name cannot be a query parameter, so it is joined into the text, while the code is
  // bound as :c.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Estado Into Memory DbEstado from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // A code no longer in the table gives an empty text, which the callers do not take for pending.
  return q.q().IsEmpty() ? QString() : calc::Texto(q.Campo("ESTADO"));
}

// Looks at the whole table, whatever criteria the user has set.
bool Vacia(const calc::CalcContext& ctx, const char* tabla) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {std::string("Select Codigo Into Memory DbVacia from ") + tabla});
  return q.Abrir().IsEmpty();
}

void Atencion(const QString& texto, TipoMensaje tipo = TipoMensaje::Atencion) {
  common::MostrarMensaje("Atención", texto, tipo);
}

bool Preguntar(const QString& titulo, const QString& texto) {
  return common::MostrarPregunta(titulo, texto, true, common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion);
}

QString SinDerechos(const calc::CalcContext& ctx) { return common::MensajeSinDerechos(ctx.estado->sUsuario); }

// For the outcomes where nothing was moved or deleted, hence the 0 rows.
TPasoHistorico Resultado(TResultadoHistorico r) { return {r, 0}; }

std::string UnaFila(int codigo) { return "Where Codigo = " + std::to_string(codigo); }

// Each selected history row through the mover, in selection order.
int PorSeleccion(const std::vector<int>& seleccion, const std::function<int(const std::string&)>& paso) {
  int filas = 0;
  // One call per code: a selection of 12 and 15 runs "Where Codigo = 12" and then "Where Codigo =
  // 15", and the two row counts are added.
  for (int codigo : seleccion) filas += paso(UnaFila(codigo));
  return filas;
}

}  // namespace

std::string CondicionDevoluciones(const TCriteriosDevoluciones& c) {
  TTextoFiltro t = Donde();
  t.Texto("Albaran = ", c.albaran);
  // Any state other than 0 or 1 adds no condition. With estado = 1 and familia = 3 the filter asks
  // for Estado = 'Abonado' and Grupo = 3.
  if (c.estado == 0) t.Condicion("Estado = 'Pendiente'");
  if (c.estado == 1) t.Condicion("Estado = 'Abonado'");
  ClavesDevolucion(t, c);
  return Std(t);
}

std::string CondicionPasoHistoDevoluciones(const TCriteriosDevoluciones& c, int codigo) {
  TTextoFiltro t = Donde();
  // The state chosen in c is ignored here. The fixed condition keeps pending returns out even when
  // the criteria cover them, because the callers check only the current one.
  t.Clave("Codigo = ", codigo).Texto("Albaran = ", c.albaran).Condicion("Estado = 'Abonado'");
  ClavesDevolucion(t, c);
  return Std(t);
}

std::string CondicionOtrasDevo(const TCriteriosOtrasDevo& c) {
  TTextoFiltro t = Donde();
  t.Texto("Albaran = ", c.albaran);
  // Only the two known states filter; another text in the field leaves the state open instead of
  // matching nothing.
  if (c.estado == kEstadoPendiente || c.estado == kEstadoAbonado) t.Texto("Estado = ", c.estado);
  TextosOtrasDevo(t, c);
  return Std(t);
}

std::string CondicionPasoHistoOtrasDevo(const TCriteriosOtrasDevo& c, int codigo) {
  TTextoFiltro t = Donde();
  t.Clave("Codigo = ", codigo).Texto("Albaran = ", c.albaran).Condicion("Estado = 'Abonado'");
  TextosOtrasDevo(t, c);
  return Std(t);
}

TPasoHistorico PasarDevolucionesHistorico(const calc::CalcContext& ctx, const TCriteriosDevoluciones& c, int actual,
                                          bool solo_actual, const TTrasCopiar& tras_copiar) {
  // The empty list is reported before the rights are looked at, so a user without rights sees this
  // message first. PasarOtrasDevoHistorico checks in another order.
  if (actual <= 0) {
    Atencion("La Base de Datos está vacía");
    return Resultado(TResultadoHistorico::Vacio);
  }
  if (EstadoDe(ctx, "DevolucionesRep", actual) == kEstadoPendiente) {
    Atencion("No se pasan al Histórico Devoluciónes Pendientes");
    return Resultado(TResultadoHistorico::Pendiente);
  }
  // Either right is enough; the move is refused only when both are missing.
  if (!ctx.estado->fModificar() && !ctx.estado->fCrear()) {
    Atencion(SinDerechos(ctx));
    return Resultado(TResultadoHistorico::SinDerechos);
  }
  if (!Preguntar("Atención", common::MensajePasaHistoDevoluciones())) return Resultado(TResultadoHistorico::Cancelado);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("DevolucionesRep"));
  mover.TrasCopiar = tras_copiar;
  // With actual = 42, solo_actual passes 42 and the condition includes Codigo = 42; otherwise 0 is
  // passed and the criteria alone select. The criteria apply in both cases, so a current return
  // outside them ends as Hecho with 0 rows.
  return {TResultadoHistorico::Hecho, mover.MoverAHistorico(CondicionPasoHistoDevoluciones(c, solo_actual ? actual : 0))};
}

namespace {

// The returns history's checks before a change of the selected rows.
std::optional<TResultadoHistorico> ComprobarSeleccion(const calc::CalcContext& ctx, const std::vector<int>& seleccion,
                                                      const QString& pregunta) {
  // Both callers need the delete right, also the one that returns rows to the original table.
  if (!ctx.estado->fEliminar()) {
    Atencion(SinDerechos(ctx));
    return TResultadoHistorico::SinDerechos;
  }
  if (seleccion.empty()) {
    Atencion(" No hay registros seleccionados");
    return TResultadoHistorico::SinSeleccion;
  }
  if (!Preguntar("Eliminar Registro", pregunta)) return TResultadoHistorico::Cancelado;
  // No value means go on; any value is the reason to stop, which the callers return as it is.
  return std::nullopt;
}

}  // namespace

TPasoHistorico RetornarDevolucionesHistorico(const calc::CalcContext& ctx, const std::vector<int>& seleccion,
                                             const TTrasCopiar& tras_copiar) {
  if (auto r = ComprobarSeleccion(ctx, seleccion, "¿Desea pasar al Origen el/los registro/s seleccionado/s?")) {
    return Resultado(*r);
  }
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("DevolucionesRep"));
  // Set before the first row is processed, so that the hook runs for the whole selection.
  mover.TrasCopiar = tras_copiar;
  return {TResultadoHistorico::Hecho,
          PorSeleccion(seleccion, [&](const std::string& w) { return mover.DevolverDeHistorico(w); })};
}

TPasoHistorico BorrarHistoDevoluciones(const calc::CalcContext& ctx, const std::vector<int>& seleccion) {
  if (auto r = ComprobarSeleccion(ctx, seleccion, "¿Desea eliminar el/los registro/s seleccionado/s?")) {
    return Resultado(*r);
  }
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("DevolucionesRep"));
  return {TResultadoHistorico::Hecho,
          PorSeleccion(seleccion, [&](const std::string& w) { return mover.BorrarDeHistorico(w); })};
}

TPasoHistorico PasarOtrasDevoHistorico(const calc::CalcContext& ctx, const TCriteriosOtrasDevo& c, int actual,
                                       bool solo_actual, const TTrasCopiar& tras_copiar) {
  // With no current row the state query is skipped, and the empty case is reported further down,
  // after the rights.
  if (actual > 0 && EstadoDe(ctx, "OtrasDevoRep", actual) == kEstadoPendiente) {
    Atencion("No se pasan al Histórico Devoluciónes Pendientes");
    return Resultado(TResultadoHistorico::Pendiente);
  }
  if (!ctx.estado->fModificar() && !ctx.estado->fCrear()) {
    Atencion(SinDerechos(ctx));
    return Resultado(TResultadoHistorico::SinDerechos);
  }
  // The table is queried only when there is a current row. This also catches a table that has
  // become empty while the screen still holds a code.
  if (actual <= 0 || Vacia(ctx, "OtrasDevoRep")) {
    Atencion("No hay datos para pasar al Histórico", TipoMensaje::Informacion);
    return Resultado(TResultadoHistorico::Vacio);
  }
  if (!Preguntar("Atención", common::MensajePasaHistoOtrasDevo())) return Resultado(TResultadoHistorico::Cancelado);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("OtrasDevoRep"));
  mover.TrasCopiar = tras_copiar;
  return {TResultadoHistorico::Hecho, mover.MoverAHistorico(CondicionPasoHistoOtrasDevo(c, solo_actual ? actual : 0))};
}

TPasoHistorico RetornarOtrasDevoHistorico(const calc::CalcContext& ctx, const TCriteriosOtrasDevo& c, int actual,
                                          bool solo_actual, const TTrasCopiar& tras_copiar) {
  // The create right decides here, whereas RetornarDevolucionesHistorico asks for the delete
  // right.
  if (!ctx.estado->fCrear()) {
    Atencion(SinDerechos(ctx), TipoMensaje::Informacion);
    return Resultado(TResultadoHistorico::SinDerechos);
  }
  if (Vacia(ctx, "HistoOtrasDevoRep")) {
    Atencion("No hay datos en el Histórico para Restaurar");
    return Resultado(TResultadoHistorico::Vacio);
  }
  if (!Preguntar("Atención", common::MensajeRetornaHisto())) return Resultado(TResultadoHistorico::Cancelado);
  TTextoFiltro t = Donde();
  // Unlike the move, this is not tied to 'Abonado': the state filters only when the criteria carry
  // one. A code of 0 leaves the choice to the other criteria.
  t.Clave("Codigo = ", solo_actual ? actual : 0).Texto("Albaran = ", c.albaran).Texto("Estado = ", c.estado);
  TextosOtrasDevo(t, c);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("OtrasDevoRep"));
  mover.TrasCopiar = tras_copiar;
  return {TResultadoHistorico::Hecho, mover.DevolverDeHistorico(Std(t))};
}

TPasoHistorico BorrarHistoOtrasDevo(const calc::CalcContext& ctx, int actual) {
  if (!ctx.estado->fEliminar()) {
    Atencion(SinDerechos(ctx));
    return Resultado(TResultadoHistorico::SinDerechos);
  }
  // A positive code does not prove that the history still has rows, so the table is checked as
  // well before the user is asked.
  if (actual <= 0 || Vacia(ctx, "HistoOtrasDevoRep")) {
    common::MostrarMensaje("Error al eliminar Histórico de Otras Devoluciones de Repuestos.",
                           "La base de datos de Histórico de Otras Devoluciones de Repuestos está vacía.",
                           TipoMensaje::Error);
    return Resultado(TResultadoHistorico::Vacio);
  }
  if (!ConfirmarEliminar()) return Resultado(TResultadoHistorico::Cancelado);
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico("OtrasDevoRep"));
  // The key alone selects the row; the screen's filter plays no part in the deletion.
  return {TResultadoHistorico::Hecho, mover.BorrarDeHistorico(UnaFila(actual))};
}

}  // namespace warehouse
