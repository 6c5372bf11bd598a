// Next maintenance of equipment: the due date and hours of each machine's
// planned tasks (ProxManttoEqui) and the notice rows (QMttoPdteEqui per
// machine, task and due kind; QManttoEqui per machine), built like the
// vehicles' but in hours and days, with the equipment's own margins.
//
// The notice rows of a machine are rebuilt in one transaction that takes
// both notice tables before anything is read. Fields the notice tables of
// the database lack are left out.
#pragma once

#include <QDate>
#include <functional>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// After an equipment maintenance: moves the tasks it did forward (plan by
// task, make and model), then removes the due rows of the task lines the
// editor deleted (the "E" rows of the local AuxTarManEquiReali), also
// when moving forward failed.
TTablasEscritas CalcularProxTareaEqui(const CalcContext& ctx, int mantto, int marca, int modelo);

// Writes one due row. `horas` empty: the maintenance has no hours, and the
// due hours stay as they were.
void GuardarProxManttoEqui(const CalcContext& ctx, int tarea, int mantto, const std::string& s_tarea, int meses,
                           int dias, int horas_intervalo, int equipo, std::optional<double> horas, const QDate& fecha);

TTablasEscritas CalcularProxManttoEquipo(const CalcContext& ctx, int codigo, bool uno,
                                         const app::shell::TFiltroEquipos& filtro,
                                         const std::function<void(int)>& durante = {});

// "A" + ", " + "B", cut to `ancho`; unchanged when `pedido` is empty or
// already listed.
std::string AnadirPedido(const std::string& lista, const std::string& pedido, std::size_t ancho = 15);

}  // namespace calc
