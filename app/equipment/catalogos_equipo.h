// The equipment catalogues of the main window ("Tipos de Equipos", "Marcas
// de Equipos", "Modelos de Equipos", "Localizacion de Equipos", "Tareas de
// Mantenimiento (Equipos)"): one name per row; a model belongs to a brand
// (CODMARCA). Each save or deletion is one transaction:
//   - a renamed value is written over its stored copies (the machines, the
//     intervals, the pending list... through calc::RenombrarValorEnTablas;
//     a type's copies here);
//   - deleting a model deletes its intervals; a brand, its models and
//     theirs.
// An empty name is refused ("El campo no puede estar vacío").
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"

namespace equipos {

enum class TCatalogoEqui { Tipos, Marcas, Modelos, Localizaciones, Tareas };

struct TDefCatalogoEqui {
  const char* tabla;
  const char* campo;
  int ancho;
  const char* titulo;  // the window's caption
  const char* objeto;  // "Marca": "Añadir Marca", ...
};
const TDefCatalogoEqui& DefCatalogoEqui(TCatalogoEqui c);

struct TFilaCatalogoEqui {
  int Codigo = 0;
  QString Nombre;
  int Marca = 0;  // models
};
// The rows by name; for models, those of `marca` (0: every model).
std::vector<TFilaCatalogoEqui> FilasCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int marca = 0);
// Adds (codigo 0) or renames a row; its code, 0 when refused (the message
// shown). A model is given `marca`.
int GuardarCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int codigo, const QString& nombre,
                        int marca = 0);
// Deletes a row with what hangs from it (see above); the intervals deleted.
int BorrarCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int codigo);

}  // namespace equipos
