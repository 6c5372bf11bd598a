// The breakdowns page ("Averias", page code 16): the breakdowns of the
// vehicle selected in the main window, filtered by state, workshop, group
// and entry dates, sorted by a grid column, with the current breakdown's
// groups, notes, line amounts, the list's count and total and the page's
// actions.
//
// The page writes what it shows into its TPageState (texts by component
// name, actions, grid hints) and keeps its settings in the section
// "AveriasVehi" of the workstation's Config.ini. A workstation without the
// section starts with the in-the-workshop filter (state 0). A group
// criterion matches the breakdown's group rows of this vehicle, or its own
// group field (older data). The window asks the page before opening the
// editor (rights, empty list) and refreshes it after.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/pagina_lista_documentos.h"
#include "app/lists/estado_pagina.h"

namespace averias {

inline constexpr std::uint8_t kPaginaAverias = 16;

struct TFiltroAverias {
  int Estado = -1;  // -1 none, 0 in the workshop, 1 repaired, 2 both
  int Taller = 0, Grupo = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Estado >= 0 || Taller > 0 || Grupo > 0 || Desde.isValid() || Hasta.isValid(); }
  // " Vehículos en Taller - " ...; empty without a state.
  QString TextoEstado() const;
};

struct TFilaAveria {
  int Codigo = 0;
  QString Estado, NumPedido, STaller, Factura;
  QDate FechaInicio, FechaFin;
  int Kilometros = 0, DiasTaller = 0;
  double Horas = 0, TotalMob = 0, TotalMat = 0, TotalRepExt = 0, TotalRep = 0;
  QString Averia, Reparacion, Observaciones, Anverso, Reverso;
};


// The breakdown's line tables (`historia`: the history ones) and the
// labels of their amounts.
kit::TImportesLineas ImportesLineasAveria(bool historia);
// A breakdown row of the page's statement (Averias or HistoAverias).
void LeerFilaAveria(calc::TConsulta& q, TFilaAveria& f);
// The current breakdown's detail: its line amounts within the page's dates,
// its total and notes; its groups (this vehicle's rows), returned. `historia`:
// the history tables.
QStringList MostrarDetalleAveria(const calc::CalcContext& ctx, app::lists::TPageState& estado, bool historia,
                                 const TFilaAveria* f, int averia, int vehiculo, const QDate& desde,
                                 const QDate& hasta);

class TPaginaAverias : public kit::TPaginaDocumentos<TFilaAveria> {
 public:
  // rutaIni: the workstation's Config.ini.
  TPaginaAverias(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  // Shows the page for the vehicle: settings, order, list, hints, actions.
  void Mostrar(int vehiculo);
  // The list again (after a change), positioned on its newest breakdown.
  void Refrescar();
  // The current breakdown changed: its groups, notes, amounts, actions.
  void MostrarDatos(int averia);

  // The current breakdown's groups (this vehicle's rows).
  const QStringList& Grupos() const { return grupos_; }
  const TFiltroAverias& Filtro() const { return filtro_; }
  int Pagina() const { return pagina_; }
  // Lower panel: 200 while the amounts page shows, else the saved height
  // (at least 275).
  int AlturaPanel() const;

  // ---- Inputs
  void ClicTitulo(const QString& columna);
  void CambiarPagina(int pagina);
  void MoverPanel(int altura);  // not saved while the amounts page shows
  // The filter dialog was accepted / the filter is removed.
  void AplicarFiltro(const TFiltroAverias& filtro);
  void QuitarFiltro();

  // The current breakdown's scanned document (front or back), when the file
  // exists; else "No encuentro el fichero".
  QString DocumentoEscaneado(bool anverso) const;
  // The statement of the listed breakdowns, in the list's order (the text
  // search reads it).
  void ConsultaFilas(calc::TConsulta& q) const;

 private:
  void ActivarAcciones();

  QStringList grupos_;
  TFiltroAverias filtro_;
  int pagina_ = 0;
  int altura_panel_ = 0;
};

}  // namespace averias
