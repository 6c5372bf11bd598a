// The equipment breakdown history (TFormHistoAverEqui, "Historico de
// Averías de Equipos", page code 71 while open): the archived machines
// (HistoEquipos under the archive filter, section "HistoEquipos") and the
// archived breakdowns of the current one (HistoAverEqui by COD_EQUIPO = its
// COD_EQUI) under the window's filter (section "HistoAverEqui": CodTaller,
// CodGrupo, FechaDel, FechaAl on FECHAINICIO; a group matches the archived
// group rows of the machine), the current breakdown's groups and line
// amounts, the list's total.
//
// Deletions and the return go through the history set "AveriasEqui"
// (historico_averias_equi.h): each breakdown with its lines and its group
// rows in one transaction, exactly the breakdowns listed when the command
// started. The archived machine's row stays until "Eliminar registro".
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <optional>

#include "app/breakdowns/informe_averias.h"
#include "app/calc/calc_context.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "app/equipment/historico_averias_equi.h"
#include "app/equipment/pagina_averias_equi.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/progreso.h"
#include "app/lists/estado_pagina.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaHistoAverEqui = 71;

// The window's filter. `Empresa` ("CodEmpresa") is only read from the
// settings: it limits "Todos los Registros" to that company's archived
// machines and counts as a filter in force; "Eliminar Filtro" keeps it.
struct TFiltroHistoAverEqui {
  int Taller = 0, Grupo = 0;
  QDate Desde, Hasta;
  int Empresa = 0;
  bool Activo() const { return Empresa > 0 || Taller > 0 || Grupo > 0 || Desde.isValid() || Hasta.isValid(); }
};

// The filter dialog a multi-row deletion opens first, over the window's
// filter: false when cancelled (nothing deleted, the filter unchanged).
using TPedirFiltroHistoAverEqui = std::function<bool(TFiltroHistoAverEqui&)>;

struct TFilaHistoAverEqui : TDatosAveriaEqui {
  int Codigo = 0;     // the history row
  int CodAveria = 0;  // the breakdown's live code when archived
  QDate FechaPedido, GarantiaRep, GarantiaMat;
  QString Albaran;
};

// The orders of the window's two grids, chosen by a title click and kept in
// section "HistoAverEqui": "IndiceEquipo" for the archived machines
// (kOrdenesHistoEquipos), "IndiceAver" for the breakdowns; a title that
// does not sort ("Horas") keeps the order.
inline constexpr kit::TOrdenColumna kOrdenesHistoAverEqui[] = {{"FECHAINICIO", "Orden_Fecha", "FechaInicio"},
                                                               {"FECHAFIN", "Orden_Salida", "FechaFin"},
                                                               {"S_TALLER", "Orden_Taller", "S_Taller, FechaInicio"},
                                                               {"FACTURA", "Orden_Factura", "Factura"}};

// An archived machine as the window's grid shows it (its five columns).
using TEquipoHistoAver = TEquipoArchivado;

// The archived breakdowns of the archived machine `equipo` (its COD_EQUI)
// under `f`, in the order of the index `indice` (none: entry order).
std::vector<TFilaHistoAverEqui> LeerHistoAverEqui(const calc::CalcContext& ctx, int equipo,
                                                  const TFiltroHistoAverEqui& f, const QString& indice = {});

class TPaginaHistoAverEqui {
 public:
  TPaginaHistoAverEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini);

  void Mostrar();
  // Both lists again, on the machine and history row given when listed.
  void Refrescar(int equipo = 0, int averia = 0);
  const std::vector<TEquipoHistoAver>& Equipos() const { return equipos_; }
  int Equipo() const { return equipo_; }  // COD_EQUI of the current archived machine
  void ElegirEquipo(int equipo);
  const std::vector<TFilaHistoAverEqui>& Averias() const { return averias_; }
  int Averia() const { return averia_; }  // the current history row
  const TFilaHistoAverEqui* AveriaActual() const;
  void ElegirAveria(int codigo);
  // The viewer's navigator: -2 first, -1 prior, 1 next, 2 last; false, and
  // nothing moved, on an empty list.
  bool Mover(int paso);
  const QStringList& Grupos() const { return grupos_; }

  const TFiltroHistoAverEqui& Filtro() const { return filtro_; }
  // The filter accepted (saved; the company of the settings kept) and
  // removed (workshop, group and dates).
  void Filtrar(const TFiltroHistoAverEqui& f);
  void EliminarFiltro() { Filtrar({}); }
  // The breakdowns grid's hint: "Filtro aplicado:" and the company,
  // workshop, group and dates while a filter is in force, else empty.
  QString TextoFiltroAverias() const;

  // "Registro Seleccionado": the question, then the breakdown with its
  // lines and groups. False when the list is empty or declined.
  bool EliminarRegistro();
  // "Registros de Equipo Seleccionado" / "Todos los Registros": the delete
  // right, the question, then the filter dialog (`filtrar`; cancelled:
  // nothing deleted), whose criteria become the window's filter; then every
  // breakdown under it of the current archived machine, or of every
  // archived machine (of the company "CodEmpresa" when set). The breakdowns
  // deleted, -1 when refused, declined or cancelled. The deletion runs
  // under `progreso` ("Borrando Datos", one step per archived machine).
  int EliminarRegistrosEquipo(const TPedirFiltroHistoAverEqui& filtrar, kit::IProgreso* progreso = nullptr);
  int EliminarTodos(const TPedirFiltroHistoAverEqui& filtrar, kit::IProgreso* progreso = nullptr);
  // "Restaurar en BD Original": the breakdowns of the scope (the current
  // one, the current machine's, every archived machine's) under `f` go back
  // to the live tables with new codes; "No hay datos para pasar retornar a
  // la Bd Original" when none. The breakdowns returned, -1 when none or
  // declined. The return runs under `progreso` ("Restaurando Datos", one
  // step per archived machine).
  int Restaurar(TAlcanceAveriasEqui alcance, const TFiltroHistoAverEqui& f, kit::IProgreso* progreso = nullptr);
  // "Imprimir" ("Histórico de Averías de Equipos"): the breakdowns of the
  // scope under `f` staged into ListaHistoAverEqui (by company, machine and
  // entry date) and laid out, each with its own groups; nothing (after "No
  // hay datos para imprimir") when none.
  // The staging runs under `progreso` ("Generando Informe", one step per
  // archived machine).
  std::optional<averias::TInformeAverias> Imprimir(TAlcanceAveriasEqui alcance, const TFiltroHistoAverEqui& f,
                                                   kit::IProgreso* progreso = nullptr);
  // "Eliminar registro" of the machines' grid: the archived machine with its
  // whole archive (one transaction) under `progreso`. True when deleted.
  bool EliminarEquipo(kit::IProgreso* progreso = nullptr);
  // The current breakdown's scanned document ("" with the message when the
  // file is missing).
  QString DocumentoEscaneado(bool anverso) const;
  // The export's selection: the current archived machine, or every one of
  // the archive filter.
  TCriteriosAveriasEqui Criterios(TAlcanceAveriasEqui alcance) const;

  // The rows the two searches run over, in the lists' order, CODIGO among
  // their fields: the archived machines listed ("Histórico de Equipos",
  // CODIGO the archive row) and the current machine's archived breakdowns
  // listed ("Histórico Averías de Equipos", CODIGO the history row).
  std::unique_ptr<calc::TConsulta> ConsultaEquipos() const;
  std::unique_ptr<calc::TConsulta> ConsultaAverias() const;
  // A search of the machines (`equipo`) or of the breakdowns ran: its
  // "Buscar Siguiente" is offered until the window shows again.
  void Buscado(bool equipo);
  // A title clicked: the machines' grid (its field, kColumnasHistoEquipos)
  // or the breakdowns' grid (its field); the list ordered again and the
  // order saved.
  void OrdenarEquipos(const QString& columna);
  void OrdenarAverias(const QString& columna);

 private:
  void LeerAverias();
  void MostrarDatos();
  std::vector<int> CodigosDe(int equipo, const TFiltroHistoAverEqui& f) const;
  // The history rows of a scope (the current one; the current machine's or
  // every listed machine's under `f`), machine by machine.
  std::vector<std::vector<int>> CodigosPorEquipo(TAlcanceAveriasEqui alcance, const TFiltroHistoAverEqui& f) const;
  int Borrar(const std::vector<int>& equipos, kit::IProgreso* progreso);
  // The filter dialog over the window's filter; accepted: it becomes the
  // window's filter.
  bool PedirFiltro(const TPedirFiltroHistoAverEqui& filtrar);

  const calc::CalcContext& ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  std::vector<TEquipoHistoAver> equipos_;
  int equipo_ = 0;
  std::vector<TFilaHistoAverEqui> averias_;
  int averia_ = 0;
  QStringList grupos_;
  TFiltroHistoAverEqui filtro_;
  bool buscado_equipo_ = false, buscado_averia_ = false;
  kit::TOrdenColumnas orden_equipos_, orden_averias_;
};

}  // namespace equipos
