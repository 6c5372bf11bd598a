// The equipment maintenance history screen's orders, sizes and page
// (TFormHistoManttoEqui), kept in section HistoManttoEqui beside its filter:
//   - IndiceMantto: the records' order ("Orden_Fecha", "Orden_Horas",
//     "Orden_Factura", "Orden_Taller" by the titles of FECHA, HORAS,
//     FACTURA, S_TALLER; "" by date);
//   - IndiceEquipo: the archived machines' order ("Orden_MatriVehi",
//     "Orden_Matri", "Orden_Equipo", "Orden_Codigo" by the titles of
//     S_MATRI_VEHI, MATRI_EQUI, S_TIPO_EQUI, COD_EQUIPO);
//   - FormAlto, FormAncho: the window's size; Ancho: the machines panel's
//     width; Alto: the lower panel's height; PnlTareas: the tasks panel's
//     width; AltoOtrasTar: the other tasks' height (0: as designed);
//   - Pagina: the detail page shown (a value that does not read: 0).
// The lower panel is at most 290 high; "Importes" (page 3) holds it at 290.
// On the other pages it keeps "Alto" from 250 when the window opens, from
// 275 once its splitter moved or the page changed (a change gives it 275).
// A title click writes its grid's index, also when it changed nothing.
#pragma once

#include <QString>
#include <string>

#include "app/equipment/disposicion_ventana_equi.h"

namespace equipos {

struct TDisposicionHistoManttoEqui {
  QString IndiceMantto, IndiceEquipo;
  int FormAlto = 0, FormAncho = 0, Ancho = 0, Alto = 0, PnlTareas = 0, AltoOtrasTar = 0, Pagina = 0;
};

TDisposicionHistoManttoEqui LeerDisposicionHistoManttoEqui(const QString& ini);

// The index a title click on the column of `campo` sets ("" when that
// column does not order its grid).
QString IndiceTituloHistoManttoEqui(bool equipos, const QString& campo);
// A title click (the column's field) of the records' grid (`equipos`
// false) or the archived machines' grid: true when the order changed.
bool ClickTituloHistoManttoEqui(const QString& ini, TDisposicionHistoManttoEqui& d, bool equipos,
                                const QString& campo);
// The window resized or a splitter moved.
void GuardarTamanoHistoManttoEqui(const QString& ini, const TDisposicionHistoManttoEqui& d);
// The detail page changed.
void GuardarPaginaHistoManttoEqui(const QString& ini, TDisposicionHistoManttoEqui& d, int pagina);

inline constexpr int kPaginaImportesHistoManttoEqui = 3;
inline constexpr TLimitesPanelEqui kPanelHistoManttoEqui{kPaginaImportesHistoManttoEqui, 290, 250, 290};
inline constexpr TLimitesPanelEqui kPanelMovidoHistoManttoEqui{kPaginaImportesHistoManttoEqui, 290, 275, 290};
// The lower panel as the window opens on the saved page.
TPanelEqui PanelAlAbrirHistoManttoEqui(const TDisposicionHistoManttoEqui& d);
// The lower panel's splitter moved to `alto`: the height kept within its
// raised limits, stored under "Alto"; the panel for the page shown.
TPanelEqui MoverPanelHistoManttoEqui(const QString& ini, TDisposicionHistoManttoEqui& d, int alto);
// The lower panel after a page change (stored by GuardarPaginaHistoManttoEqui).
TPanelEqui PanelTrasCambioHistoManttoEqui(const TDisposicionHistoManttoEqui& d);

// The "Order By" fields of a records' index.
std::string OrdenRegistrosHistoManttoEqui(const QString& indice);

}  // namespace equipos
