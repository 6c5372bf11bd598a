// The equipment breakdowns page (TFormAveriasEqui, "Averias de Equipos",
// tab "TsEqui57", page code 57): the machines of the register's saved filter
// on the left, the current machine's breakdowns under the page filter on
// the right with the current breakdown's groups, memos and line amounts
// below, the list's total and the machine's info line.
//
// Config.ini, section "AveriasEqui": CodTaller, CodGrupoAver, EstadoAver
// (-1 none, 0 "En Taller", 1 "Reparadas", 2 "Todas"; a workstation without
// the key starts with 0), Estado (the state's text), FechaDel, FechaAl
// ("dd/mm/yyyy" or empty), OrdenIndice, Pagina, PnlBdAux, PnlEquipos. A
// group criterion matches the breakdowns with a group row of that group for
// this machine (GrupoAveriaRealizada by COD_AVERIA and COD_EQUIPO).
//
// The page writes its texts, amounts and actions into its TPageState; the
// window paints them. Its queries bind every value as a parameter.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/equipment/historico_averias_equi.h"
#include "app/equipment/pagina_equipos.h"
#include "app/lists/estado_pagina.h"
#include "app/lists/lineas_registro.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaAveriasEqui = 57;

// A machine breakdown's tables, live or archived: its groups (read into a
// memory table of that name) and its three kinds of line.
struct TTablasDetalleAveriaEqui {
  const char* grupos;
  const char* memoria;
  const char* mano_obra;
  const char* materiales;
  const char* externos;
};

// What both machine breakdown pages show of breakdown `averia` (0: none) of
// machine `equipo`: its groups, returned, and its lines' amounts into
// `estado` under `etiquetas`, within the dates given (none: all) on each
// line's own date.
QStringList PonerDetalleAveriaEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                                   const TTablasDetalleAveriaEqui& tablas,
                                   const app::lists::TEtiquetasLineas& etiquetas, int averia, int equipo,
                                   const QDate& desde = {}, const QDate& hasta = {});

// What a live breakdown row (AveriasEqui) and an archived one (HistoAverEqui)
// both hold, read from the query's current row by LeerDatosAveriaEqui.
struct TDatosAveriaEqui {
  QDate FechaInicio, FechaFin;
  QString STaller, Factura, SGrupo, SServicio, Averia, Reparacion, Observaciones, Anverso, Reverso;
  double Horas = 0, TotalMob = 0, TotalMat = 0, TotMatRepExt = 0, TotalRep = 0;
};
void LeerDatosAveriaEqui(const calc::TConsulta& q, TDatosAveriaEqui& f);

// A machine's breakdowns, live or archived, on `q` (opened on its table with
// "Where Cod_Equipo = :e"): the workshop, the caller's own `condicion` (none
// when empty), the start dates, then the order `orden`; every value a
// parameter.
void CondicionAveriasDeEquipo(calc::TConsulta& q, int equipo, int taller, const QDate& desde, const QDate& hasta,
                              std::string_view condicion, const std::string& orden);

// The breakdowns of `equipo` with a group row of `grupo` in `tabla`
// (GrupoAveriaRealizada or HistoGrupAverReali, read into memory table
// `memoria`): their COD_AVERIA.
std::set<int> AveriasDelGrupoEqui(const calc::CalcContext& ctx, const char* tabla, const char* memoria, int equipo,
                                  int grupo);

// The page's filter (also the list, move and export dialogs' criteria).
struct TFiltroAveriasEqui {
  int Estado = -1;  // -1 none, 0 in the workshop ('T'), 1 repaired ('R'), 2 both
  QString TextoEstado;
  int Taller = 0, Grupo = 0;
  QDate Desde, Hasta;  // on FECHAINICIO, inclusive
  bool Activo() const { return Estado >= 0 || Taller > 0 || Grupo > 0 || Desde.isValid() || Hasta.isValid(); }
};

// "En Taller", "Reparadas", "Todas".
const QStringList& EstadosAveriasEqui();

struct TFilaAveriaEqui : TDatosAveriaEqui {
  int Codigo = 0;
  QString Estado, Operarios;
  int DiasTaller = 0;
};

// The columns of GridAveriasEqui (field, title) in design order, and a
// row's text of column `columna` (Spanish numbers and dates).
struct TColumnaAveriasEqui {
  const char* campo;
  const char* titulo;
};
const std::vector<TColumnaAveriasEqui>& ColumnasAveriasEqui();
QString TextoColumnaAveria(const TFilaAveriaEqui& f, int columna);

// The breakdowns of `equipo` under `filtro`, in the order of the index
// name `orden` ("" or unknown: entry order).
std::vector<TFilaAveriaEqui> LeerAveriasEqui(const calc::CalcContext& ctx, int equipo, const TFiltroAveriasEqui& filtro,
                                             const QString& orden = {});

class TPaginaAveriasEqui {
 public:
  TPaginaAveriasEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini);

  // Showing the page: settings read again, both lists rebuilt.
  void Mostrar();
  // Both lists again, on the machine and breakdown given when listed (0:
  // the current machine, the last breakdown).
  void Refrescar(int equipo = 0, int averia = 0);
  TPaginaEquipos& Equipos() { return equipos_; }
  const TPaginaEquipos& Equipos() const { return equipos_; }
  void ElegirEquipo(int codigo);
  void ElegirAveria(int codigo);

  const std::vector<TFilaAveriaEqui>& Averias() const { return averias_; }
  int Averia() const { return averia_; }
  const TFilaAveriaEqui* AveriaActual() const;
  // The current breakdown's groups (this machine's group rows).
  const QStringList& Grupos() const { return grupos_; }

  const TFiltroAveriasEqui& Filtro() const { return filtro_; }
  // The filter dialog's Accept: saved and applied.
  void Filtrar(const TFiltroAveriasEqui& filtro);
  void EliminarFiltro();
  // A click on a breakdowns' column title; true when it sorts.
  bool ClickTitulo(const QString& campo);
  const QString& Orden() const { return orden_; }

  int Pagina() const { return pagina_; }
  void CambiarPagina(int pagina);
  // Lower panel: 200 while "Importes" shows, else the saved height (275..400).
  int AlturaPanel() const;
  void MoverPanel(int altura);
  int AnchoEquipos() const;
  void MoverEquipos(int ancho);

  // The checks before opening the editor (the message shown when refused).
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  // The machines' search ran: "Buscar Siguiente" is offered until the page
  // shows again.
  void Buscado();

  // The current breakdown's scanned document, when the file exists; else
  // "No encuentro el fichero" and "".
  QString DocumentoEscaneado(bool anverso) const;

  // The list, move and export dialogs' selection for their choice: the
  // current breakdown and machine, the register's saved filter.
  TCriteriosAveriasEqui Criterios(TAlcanceAveriasEqui alcance) const;
  // "Pasar Averías al Histórico": the modify or create right, the question,
  // the move; the list again. The breakdowns moved, -1 when refused or
  // declined.
  int PasarHistorico(const TCriteriosAveriasEqui& c, kit::IProgreso* progreso = nullptr);

 private:
  void LeerAverias();
  void MostrarDatos();
  void Escribir(const QString& clave, const QString& valor) const;
  bool ConDerecho(bool derecho) const;
  bool HayAverias(const QString& titulo, const QString& texto) const;

  const calc::CalcContext& ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  TPaginaEquipos equipos_;
  std::vector<TFilaAveriaEqui> averias_;
  int averia_ = 0;
  QStringList grupos_;
  TFiltroAveriasEqui filtro_;
  QString orden_;
  int pagina_ = 0, altura_panel_ = 0, ancho_equipos_ = 0;
  bool buscado_ = false;
};

}  // namespace equipos
