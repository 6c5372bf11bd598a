/*
 * Moves parts issues and entries to their history tables, deletes history rows, and loads, saves
 * and translates the history screens' filters. Both moves share Pasar and differ in the set name,
 * the question and the condition; both deletions share AntesDeBorrar and then delete by key. A set
 * name such as "SalidaRep" is looked up with calc::ConjuntoHistorico, which supplies the tables to
 * work on. Results use the types declared for the returns' history, with 0 rows whenever a step
 * stops the work.
 */
#include "app/warehouse/historico_movimientos.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/historico_en_uso.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/texto_filtro.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/modo_edicion.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

using app::lists::TTextoFiltro;
using common::TipoMensaje;

// The rows a condition selects now.
bool HayFilas(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion) {
  // The condition is appended straight to the table name, so it must be empty or begin with a
  // space.
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbHayFilas from " + tabla + condicion});
  return !q.Abrir().IsEmpty();
}

TPasoHistorico Pasar(const calc::CalcContext& ctx, const char* conjunto, const QString& pregunta,
                     const std::string& condicion, const TTrasCopiar& tras_copiar) {
  // The question comes before the search for rows, so a user who says no costs no query, and one
  // who says yes may still be told that there is nothing to move.
  if (!common::MostrarPregunta("Atención", pregunta, true, common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion)) {
    return {TResultadoHistorico::Cancelado, 0};
  }
  const calc::TConjuntoHistorico& set = calc::ConjuntoHistorico(conjunto);
  // Tests the same condition the mover receives below. Rows can still change between the two, so
  // Hecho does not promise a count above 0.
  if (!HayFilas(ctx, set.tabla, condicion)) {
    common::MostrarMensaje("Atención", "No hay datos para pasar al Histórico", TipoMensaje::Atencion);
    return {TResultadoHistorico::Vacio, 0};
  }
  kit::THistoricoSalvoEnUso mover(ctx, set);
  // The hook must be in place before the move starts.
  mover.TrasCopiar = tras_copiar;
  return {TResultadoHistorico::Hecho, mover.MoverAHistorico(condicion)};
}

// The delete right and a non-empty list, then the question.
std::optional<TResultadoHistorico> AntesDeBorrar(const calc::CalcContext& ctx, bool vacia,
                                                 const TVacioHistorico& vacio, const QString& pregunta) {
  // Rights come first: a user without them gets that message even when the list is empty.
  if (!ctx.estado->fEliminar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), TipoMensaje::Atencion);
    return TResultadoHistorico::SinDerechos;
  }
  if (vacia) {
    common::MostrarMensaje(vacio.titulo, vacio.texto, TipoMensaje::Error);
    return TResultadoHistorico::Vacio;
  }
  if (!common::MostrarPregunta("Eliminar Registro", pregunta, true, common::BotonesPregunta::SiNo,
                               TipoMensaje::Confirmacion)) {
    return TResultadoHistorico::Cancelado;
  }
  // The only way to go ahead; the callers turn any other answer into a result with 0 rows.
  return std::nullopt;
}

}  // namespace

std::string CondicionPasoHistoSalidas(const TFiltroSalidas& f) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  // Keys of 0 and null dates add nothing, so a filter left blank selects the whole table. With
  // familia = 3 and the rest blank, the condition is just Grupo_Repu = 3.
  t.Clave("Matri_Vehi = ", f.vehiculo)
      .Clave("Equipo = ", f.equipo)
      .Clave("Grupo_Repu = ", f.familia)
      .Clave("Cod_Articulo = ", f.articulo)
      .Clave("Proveedor = ", f.proveedor)
      .Desde("Fecha", f.del)
      .Hasta("Fecha", f.al);
  return t.Resultado().toStdString();
}

std::string CondicionPasoHistoEntradas(const TCriteriosEntradas& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  // The entries call the family column Familia where the issues use Grupo_Repu, so the two
  // conditions cannot be exchanged.
  t.Clave("Familia = ", c.familia)
      .Clave("Cod_Articulo = ", c.articulo)
      .Clave("Proveedor = ", c.proveedor)
      .Desde("Fecha", c.del)
      .Hasta("Fecha", c.al);
  return t.Resultado().toStdString();
}

TPasoHistorico PasarSalidasHistorico(const calc::CalcContext& ctx, const TFiltroSalidas& f,
                                     const TTrasCopiar& tras_copiar) {
  return Pasar(ctx, "SalidaRep", common::MensajePasaHistoSalidaRep(), CondicionPasoHistoSalidas(f), tras_copiar);
}

TPasoHistorico PasarEntradasHistorico(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                                      const TTrasCopiar& tras_copiar) {
  return Pasar(ctx, "EntraRep", common::MensajePasaHistoEntradaRep(), CondicionPasoHistoEntradas(c), tras_copiar);
}

TPasoHistorico BorrarHistoActual(const calc::CalcContext& ctx, const char* conjunto, int codigo,
                                 const TVacioHistorico& vacio) {
  // A code of 0 or less stands for a list without a current row and leads to the caller's own
  // message in vacio.
  if (auto r = AntesDeBorrar(ctx, codigo <= 0, vacio, "¿Desea ELIMINAR el registro actual?")) return {*r, 0};
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico(conjunto));
  return {TResultadoHistorico::Hecho, mover.BorrarDeHistorico("Where Codigo = " + std::to_string(codigo))};
}

TPasoHistorico BorrarHistoListados(const calc::CalcContext& ctx, const char* conjunto,
                                   const std::vector<int>& codigos, const TVacioHistorico& vacio) {
  if (auto r = AntesDeBorrar(ctx, codigos.empty(), vacio, "¿Desea ELIMINAR todos los registros?")) return {*r, 0};
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico(conjunto));
  int filas = 0;
  // Deletes key by key and adds up what the mover reports. For the codes 4 and 9 it makes two
  // calls, and a row that is already gone adds nothing to the total.
  for (int codigo : codigos) filas += mover.BorrarDeHistorico("Where Codigo = " + std::to_string(codigo));
  return {TResultadoHistorico::Hecho, filas};
}

namespace {

// Ties each Config.ini key to the address of its member in f. Reading and saving share this one
// table, so a key added here serves both; f must live as long as the result is used.
TClavesFiltro ClavesHistoSalidas(TFiltroSalidas& f) {
  return {"HistoSaleRep",
          {{"CodMatriVehi", &f.vehiculo},
           {"CodMatriEqui", &f.equipo},
           {"CodFamilia", &f.familia},
           {"CodArticulo", &f.articulo},
           {"CodProveedor", &f.proveedor}},
          {},
          {{"FechaDel", &f.del}, {"FechaAl", &f.al}}};
}

// The delivery note has no key here, so it is not kept between sessions.
TClavesFiltro ClavesHistoEntradas(TCriteriosEntradas& c) {
  return {"HistoEntraRep",
          {{"CodFamilia", &c.familia}, {"CodArticulo", &c.articulo}, {"CodProveedor", &c.proveedor}},
          {},
          {{"FechaDel", &c.del}, {"FechaAl", &c.al}}};
}

}  // namespace

TFiltroSalidas LeerFiltroHistoSalidas(const QString& config_ini) {
  return LeerFiltroClaves(config_ini, ClavesHistoSalidas);
}

void GuardarFiltroHistoSalidas(const QString& config_ini, const TFiltroSalidas& filtro) {
  GuardarFiltroClaves(config_ini, filtro, ClavesHistoSalidas);
}

TCriteriosEntradas LeerFiltroHistoEntradas(const QString& config_ini) {
  return LeerFiltroClaves(config_ini, ClavesHistoEntradas);
}

void GuardarFiltroHistoEntradas(const QString& config_ini, const TCriteriosEntradas& filtro) {
  GuardarFiltroClaves(config_ini, filtro, ClavesHistoEntradas);
}

std::string CondicionHistoSalidas(const TFiltroSalidas& f) {
  const QString filtro =
      app::lists::FiltroSalidasRep(f.vehiculo, f.equipo, f.familia, f.articulo, f.proveedor, f.del, f.al);
  // FiltroSalidasRep gives the bare conditions. The Where is added only if there are some, as a
  // lone Where would be invalid SQL.
  return filtro.isEmpty() ? std::string() : " Where " + filtro.toStdString();
}

std::string CondicionHistoEntradas(const TCriteriosEntradas& c) {
  TCriteriosEntradas sin_albaran = c;
  sin_albaran.albaran.clear();
  return CondicionPasoHistoEntradas(sin_albaran);
}

}  // namespace warehouse
