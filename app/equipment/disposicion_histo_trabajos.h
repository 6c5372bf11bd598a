// The works history window's order and sizes (TFormHistoTrabajosEqui),
// kept in section HistoTrabEqui beside its filter:
//   - IndiceTrab: the works' order, "" the order they were archived in,
//     "Orden_Fecha" by start date (the title of FECHA_INI); with it
//     OrdenIndiceEmpre, the order a listing by date takes ("Empre_Fecha"
//     when machines have a company, "Matri_Fecha" otherwise);
//   - IndiceEquipo: the archived machines' order ("" by registration;
//     "Orden_Matri", "Orden_Codigo", "Orden_Equipo", "Orden_MatriVehi" by
//     the titles of MATRI_EQUI, COD_EQUIPO, S_TIPO_EQUI, S_MATRI_VEHI);
//   - FormAlto, FormAncho: the window's size; Ancho: the machines panel's
//     width; Alto: the memo panel's height (0: as designed).
// Every title click writes both indexes, whether it sorted or not.
#pragma once

#include <QString>
#include <string>

#include "app/calc/calc_context.h"

namespace equipos {

struct TDisposicionHistoTrabajos {
  QString IndiceTrab, IndiceEquipo, OrdenIndiceEmpre;
  int FormAlto = 0, FormAncho = 0, Ancho = 0, Alto = 0;
};

TDisposicionHistoTrabajos LeerDisposicionHistoTrabajos(const QString& ini);

// A title click of the works grid (the column's field): true when it set
// the order.
bool ClickTituloHistoTrabajos(const calc::CalcContext& ctx, const QString& ini, TDisposicionHistoTrabajos& d,
                              const QString& campo);
// A title click of the archived machines' grid.
bool ClickTituloHistoEquipos(const QString& ini, TDisposicionHistoTrabajos& d, const QString& campo);

// The window resized or a splitter moved.
void GuardarTamanoHistoTrabajos(const QString& ini, const TDisposicionHistoTrabajos& d);

// The "Order By" fields of each index.
std::string OrdenTrabajosArchivados(const QString& indice);
std::string OrdenEquiposArchivados(const QString& indice);

}  // namespace equipos
