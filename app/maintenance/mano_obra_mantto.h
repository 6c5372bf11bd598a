// The labour lines of an open maintenance record ("Horas Trabajo"): the
// kit's labour line over HorasRepMantto (the dialog "Editar Horas
// Reparación Mantenimiento"), the operators it offers and the list's checks.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "app/kit/linea_mano_obra.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "app/shell/line_money.h"

namespace mantto {

using kit::ImportesManoObra;
using kit::TasaCatalogo;

// The labour line dialog's controller over HorasRepMantto.
class TLineaManoObra : public kit::TLineaManoObra {
 public:
  // modo: 1 add, 2 edit, 3 delete; linea: the line's CODIGO (2 and 3).
  TLineaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea = 0);
};

// The persons the operator list offers (code, name by name): those the
// saved personnel filter lets through (section Conductores of Config.ini;
// a first start offers the active ones).
std::vector<std::pair<int, QString>> OperariosOfrecidos(const calc::CalcContext& ctx);

// The labour list: rights and "vacía" checks before the dialog opens.
bool PuedeAnadirManoObra(const calc::CalcContext& ctx);
bool PuedeEditarManoObra(const calc::CalcContext& ctx, int lineas);
bool PuedeEliminarManoObra(const calc::CalcContext& ctx, int lineas);

}  // namespace mantto
