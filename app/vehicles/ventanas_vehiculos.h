// The vehicle windows other modules open through the module registry
// (app/shell/registro_modulos.h), each name with its opener's signature;
// the vehicles' registration (forms/registro_vehiculos.h) registers them.
#pragma once

#include <string>

#include "app/calc/calc_context.h"

class QWidget;

namespace app::shell {
class TBasesDatos;
}

namespace vehicles {

// The service companies' list, modal, run as module 0 (its table opened
// for it when closed).
inline constexpr const char* kFormEmpreServ = "TFormEmpreServ";
using TFormEmpreServFirma = void(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, QWidget* owner);

// The tool-allotment report ("Dotación de Herramientas") over the staged
// ListaDotacion in the order `indice` names, in the report preview.
inline constexpr const char* kInformeListaDotacion = "TFormListaHistoDotacion";
using TInformeListaDotacionFirma = void(const calc::CalcContext& ctx, const std::string& indice);

}  // namespace vehicles
