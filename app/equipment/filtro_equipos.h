// The machines' saved filter (app::shell::TFiltroEquipos in the program
// state), kept per workstation in section "EquiposVehi" of
// DatosLocales\Config.ini and shared by every equipment page, list and
// report fed by it.
//
// Criteria (0 / -1 / invalid date: not set): company (FiltroEmpresa), state
// (EstadoEqui: 0 "En Servicio", 1 "Averiados", 2 "Baja", 3 "En Servicio y
// Taller" = states "0" or "1"), its caption (SEstadoEqui), type (TipoEqui),
// brand (Marca), model (Modelo), location (Localizacion) and the
// registration dates from and to (FechaDel, FechaAl as "dd/mm/yyyy" or
// empty). A missing EstadoEqui reads 0 (app::shell::LeerFiltroEquipos).
//
// Every selection over Equipos1 fed by the filter uses TextoFiltroEquipos
// (the state through calc::CondicionEstadoEquipo).
#pragma once

#include <QString>
#include <QStringList>

#include "app/shell/estado_programa.h"

namespace equipos {

using app::shell::TFiltroEquipos;

inline constexpr const char* kSeccionFiltroEquipos = "EquiposVehi";

// The filter dialog's state items, by index (0..3).
const QStringList& EstadosFiltroEquipos();

// Whether the page's "Eliminar Filtro" applies: a code or the state is set
// (the dates take no part).
bool FiltroAplicado(const TFiltroEquipos& f);
// The filter text of Equipos1 ("" when nothing is set).
QString TextoFiltroEquipos(const TFiltroEquipos& f);
// Writes the criteria to the section (dates empty when unset).
void GuardarFiltroEquipos(const QString& config_ini, const TFiltroEquipos& f);
// "Eliminar Filtro": every criterion unset (state -1), saved.
TFiltroEquipos EliminarFiltroEquipos(const QString& config_ini);

// The archived machines' filter (HistoEquipos, the main window's "Filtrar
// Histórico de Equipos"): its own criteria in section "HistoEquipos", the
// company under CodEmpresa, the other keys as above; states 0..2 only (a
// saved 3 reads as none). Its filter text is TextoFiltroEquipos's, over
// the same fields of HistoEquipos; "Eliminar Filtro" saves every criterion
// unset.
inline constexpr const char* kSeccionFiltroHistoEquipos = "HistoEquipos";
TFiltroEquipos LeerFiltroHistoEquipos(const QString& config_ini);
void GuardarFiltroHistoEquipos(const QString& config_ini, const TFiltroEquipos& f);
TFiltroEquipos EliminarFiltroHistoEquipos(const QString& config_ini);

// The filter dialog ("Criterios de filtrado") over a copy of the criteria:
// a pick changes the copy only; Aceptar saves it and hands it to the
// caller, Cancel drops it (the saved and applied filter stay as they were).
class TDialogoFiltroEquipos {
 public:
  explicit TDialogoFiltroEquipos(const TFiltroEquipos& actual) : f_(actual) {}
  TFiltroEquipos& Criterios() { return f_; }
  const TFiltroEquipos& Criterios() const { return f_; }
  // A state item (0..3) with its caption; outside: no state.
  void ElegirEstado(int indice);
  void QuitarEstado() { ElegirEstado(-1); }
  // Saves the copy; the program state takes the result.
  TFiltroEquipos Aceptar(const QString& config_ini) const;

 private:
  TFiltroEquipos f_;
};

}  // namespace equipos
