// Opening the shared tables of the main data modules with their default
// sort orders (the schema's TTableDef::default_index), with the screens'
// scroll and calculated-field handlers suspended while a table opens.
#pragma once

#include <string_view>

#include "engine/sql/datasets/engine_table.h"

namespace app::shell {

class TBasesDatos;

// Opens the table with AfterScroll and OnCalcFields suspended. A failure is
// shown as "No se ha podido abrir la tabla <name>" (caption "Atención",
// warning) and goes no further; the table stays closed. True when open.
bool AbrirTabla(engine::TEngineTable& tabla);
// Every closed table of the vehicle side, then their default indexes.
void AbrirTablasVehi(TBasesDatos& bases);
// The same for the equipment side.
void AbrirTablasEquipos(TBasesDatos& bases);
// Opens the table through AbrirTabla only when it is closed; `abierta_aqui`
// tells the caller whether to close it again afterwards.
void AbrirTablaMarcada(engine::TEngineTable& tabla, bool& abierta_aqui);
void AsignarIndice(engine::TEngineTable& tabla, std::string_view indice);

}  // namespace app::shell
