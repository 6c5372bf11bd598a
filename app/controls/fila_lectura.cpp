/*
 * Confirms a delete and readies the reading's row: any mode but adding finds the stored row and
 * puts it in edit, while adding appends one and fills it from the vehicle's record.
 */
#include "app/controls/fila_lectura.h"

#include <stdexcept>

#include "common/mensajes.h"

namespace controles {

bool ConfirmarEliminarLectura(const QString& pregunta) {
  return common::MostrarPregunta("Eliminar Registro", pregunta, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

void AbrirFilaLectura(const calc::CalcContext& ctx, calc::TTabla& t, TModoLectura modo, int vehiculo,
                      int lectura) {
  if (modo != TModoLectura::Anadir) {
    // The throw keeps Edit away from whatever row the cursor stands on when the reading is gone.
    if (!t->Locate("CODIGO", lectura)) throw std::runtime_error("La lectura ya no existe");
    t->Edit();
    return;
  }
  t->Append();
  calc::TConsulta v(ctx, calc::TBase::Principal,
                    {"Select Matricula Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo);
  v.Abrir();
  t.Campo("MATRICULA").SetAsInteger(vehiculo);
  t.Campo("S_MATRICULA").Assign(v.Campo("MATRICULA"));
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
}

}  // namespace controles
