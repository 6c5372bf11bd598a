// Removing the sample records a new installation ships with: every row
// whose fPrueba is True in every main table but the protected ones. Rows
// users add never carry the flag (TEstadoPrograma::ValorDatosPrueba), so
// only the installation's sample rows go.
#pragma once

namespace app::shell {

class TPrograma;

// Asks "¿Realmente desea borrar los datos de prueba?" (Sí/No, No by
// default); on Sí closes both databases, removes the sample rows under the
// progress window and opens the vehicle side again; DialogoAceptado tells
// the caller it ran. A failure shows "Ha sucedido un error al eliminar los
// datos de prueba, pongase en contacto con su proveedor.", registers the
// sessions again and reopens the vehicle side. True when removed.
bool BorrarDatosPrueba(TPrograma& programa);

// The removal alone, on closed tables: returns the rows deleted.
long long EliminarFilasPrueba(TPrograma& programa);

// Registers the sessions of both databases again (closed), as after a
// failed removal; opens nothing.
void ReconectarSesiones(TPrograma& programa);

}  // namespace app::shell
