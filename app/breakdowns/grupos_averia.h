// A breakdown's groups done (GrupoAveriaRealizada), as the vehicle's and the
// machine's breakdown editors stage them: the rows of one breakdown of one
// owner (a vehicle's MATRICULA or a machine's COD_EQUIPO: a vehicle's and a
// machine's breakdown may share a code), added once each and deleted after
// the question, journalled in the editor's staged session.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/edicion_documento.h"

namespace averias {

// A breakdown group done.
struct TGrupoAveria {
  int Codigo = 0;  // the row's CODIGO
  int Grupo = 0;
  QString SGrupo;
};

struct TGruposAveria {
  const calc::CalcContext& ctx;
  const char* campo;  // the owner's field in the rows
  int dueno;
  int averia;

  std::vector<TGrupoAveria> Filas() const;
  // A group (GrupoAverias.CODIGO): false with "El Grupo de Avería ya existe"
  // when the breakdown has it. `matricula`: the owner's text (S_MATRICULA).
  bool Anadir(calc::TEdicionDocumento& edicion, int grupo, const QString& matricula, const QDate& fecha) const;
  // A group row (its CODIGO) after "¿Desea borrar el Grupo seleccionado?".
  bool Eliminar(calc::TEdicionDocumento& edicion, int fila) const;
};

}  // namespace averias
