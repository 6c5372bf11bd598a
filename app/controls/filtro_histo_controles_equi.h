// The machines' controls history filter: control type, service company and
// renewal dates, kept in section "HistoControlesEqui" of the workstation's
// Config.ini (TipoControl, EmpreServ, FechaDel, FechaAl). The history
// window lists by it, and its filtered deletions delete what it selects.
#pragma once

#include <QDate>
#include <QString>
#include <string>

#include "app/calc/calc_context.h"

namespace controles {

struct TFiltroHistoControlesEqui {
  int Tipo = 0, EmpreServ = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Tipo > 0 || EmpreServ > 0 || Desde.isValid() || Hasta.isValid(); }
};

TFiltroHistoControlesEqui LeerFiltroHistoControlesEqui(const QString& rutaIni);
void GuardarFiltroHistoControlesEqui(const QString& rutaIni, const TFiltroHistoControlesEqui& filtro);

// The filter's criteria of a machine (0: every machine) as " Where ..."
// text; the dates bound RENOVACION.
std::string CondicionFiltroHistoControlesEqui(int equipo, const TFiltroHistoControlesEqui& filtro);

// "Filtro aplicado:" and the criteria, or "" without a filter.
QString HintFiltroHistoControlesEqui(const calc::CalcContext& ctx, const TFiltroHistoControlesEqui& filtro);

}  // namespace controles
