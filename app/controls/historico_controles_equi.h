// The machines' controls history: its lists, orders and deletions (the
// deletions' rules in app/controls/borrado_histo_controles.h).
#pragma once

#include <QDate>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/controls/filtro_histo_controles_equi.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/progreso.h"

namespace controles {

// The orders of the history window's two grids, chosen by a title click and
// kept in section "HistoControlesEqui": "IndiceEquipo" for the archived
// machines (equipos::kOrdenesHistoEquipos), "IndiceControl" for the
// archived periods (kOrdenesHistoControlesEqui).
inline const QString kSeccionOrdenHistoControlesEqui = QStringLiteral("HistoControlesEqui");
inline constexpr kit::TOrdenColumna kOrdenesHistoControlesEqui[] = {
    {"COD_UNIDAD", "Orden_Codigo", "Cod_Unidad"},       {"MATRI_EQUI", "Orden_Matri", "Matri_Equi"},
    {"S_EQUIPO", "Orden_Equipo", "S_Equipo"},           {"S_CONTROL", "Orden_Control", "S_Control"},
    {"RENOVACION", "Orden_Fecha", "Renovacion"},        {"CADUCIDAD", "Orden_Caduca", "Caducidad"},
    {"S_EMPRE_SERV", "Orden_E_Serv", "S_Empre_Serv"}};
kit::TOrdenColumnas OrdenMaquinasHistoControlesEqui();
kit::TOrdenColumnas OrdenPeriodosHistoControlesEqui();

// The archived notes window's order ("Indice" of section
// "HistoNotasControlesEqui"), applied when it shows.
inline constexpr kit::TOrdenColumna kOrdenesHistoNotasConEqui[] = {
    {"COD_UNIDAD", "Orden_CodUni", "Cod_Unidad"},     {"MATRI_EQUI", "Orden_Matri", "Matri_Equi"},
    {"S_CONTROL", "Orden_Control", "S_Control, Nueva_Fecha"}, {"FECHA_CADUCA", "Orden_Caduca", "Fecha_Caduca"},
    {"NUEVA_FECHA", "Orden_Fecha", "Nueva_Fecha"},    {"MODIFICADO", "Orden_Modificado", "Modificado"},
    {"S_EQUIPO", "Orden_Equipo", "S_Equipo"}};
kit::TOrdenColumnas OrdenNotasHistoControlesEqui();

// The archived notes of the machine `equipo` (its COD_EQUI), whatever their
// control, in the order of the index `indice` (none: by new date).
std::unique_ptr<calc::TConsulta> ConsultaNotasHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                 const QString& indice = {});

// The archived machines the history window lists: HistoEquipos under the
// archived-equipment condition `condicion` ("Where ..." or empty), in the
// order of the index `indice` (none: by plate); the rows its machines'
// search ("Histórico de Equipos") runs over, CODIGO (the archive row) and
// COD_EQUI among the fields.
std::unique_ptr<calc::TConsulta> ConsultaMaquinasHistoControlesEqui(const calc::CalcContext& ctx,
                                                                    const std::string& condicion,
                                                                    const QString& indice = {});

// The archived periods of the machine `equipo` (its COD_EQUI) the window
// lists under its filter, in the order of the index `indice` (none: by
// control and renewal).
std::unique_ptr<calc::TConsulta> ConsultaPeriodosHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                    const TFiltroHistoControlesEqui& filtro,
                                                                    const QString& indice = {});

// The history criteria of a machine (0 and null dates: none; the dates
// bound RENOVACION) as " Where ..." text.
std::string CondicionHistoControlesEqui(int equipo, int tipo, const QDate& desde, const QDate& hasta);

// The history window's three deletions: the current period ("Registro
// Seleccionado"), the current machine's periods ("Registros del Equipo
// Seleccionado") and every machine's ("Todos los Registros").
enum class TAlcanceBorradoHistoEqui { Uno, Equipo, Todos };

// Whether a deletion may go on, its checks in order, each refusal or
// question shown: the delete right (every scope: an archived period is
// deleted only by who may delete); periods to delete (`hay`: the window
// lists some for Uno and Equipo; Todos looks at the whole history); the
// scope's question answered Sí. The filtered scopes then ask for their
// criteria through the filter dialog.
bool PuedeBorrarHistoControlesEqui(const calc::CalcContext& ctx, TAlcanceBorradoHistoEqui alcance, bool hay);

// `fallidos`: periods held by another workstation, left with their notes.
// `error`: the run stopped on another failure, shown; the periods deleted
// before it stay deleted, the failing one whole.
struct TBorradoHistoEqui {
  int borrados = 0, fallidos = 0;
  bool error = false;
};

// One archived period (HistoControlesEqui.CODIGO); false when it is gone,
// held elsewhere (said) or could not be deleted (the failure shown).
bool BorrarHistoControlEqui(const calc::CalcContext& ctx, int codigo,
                            const std::function<void(std::string_view paso)>& tras_paso = {});

// The periods the criteria select, each in a unit of work of its own. A
// period another workstation holds is counted and left with its notes
// while the others go ("N registros no se han podido eliminar: están en
// uso en otro puesto."); any other failure stops the run and shows "Error
// al ELIMINAR registro." with its cause.
TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo, int tipo, const QDate& desde,
                                           const QDate& hasta,
                                           const std::function<void(std::string_view paso)>& tras_paso = {});

// The same with the history window's filter (its service company too),
// under `progreso` ("Borrando Datos", one step per period).
TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                           const TFiltroHistoControlesEqui& filtro,
                                           const std::function<void(std::string_view paso)>& tras_paso = {},
                                           kit::IProgreso* progreso = nullptr);

}  // namespace controles
