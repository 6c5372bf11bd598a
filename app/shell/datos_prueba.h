// Removing the sample records a new installation ships with: every row
// whose fPrueba is True in every main table but the protected ones. Rows
// users add never carry the flag (TEstadoPrograma::ValorDatosPrueba), so
// only the installation's sample rows go.
#pragma once

#include <functional>
#include <string>

namespace app::shell {

class TPrograma;

// Whether any main table still holds a sample row; none once the sample
// data were deleted or validated as the installation's own.
bool HayFilasPrueba(const std::string& sesion, const std::string& base);
// Before deleting the sample data: with none left, says why there is
// nothing to delete (kTextoSinDatosPrueba, caption "Datos de Prueba") and
// returns false.
inline constexpr const char* kTextoSinDatosPrueba =
    "No quedan datos de prueba que borrar: ya se borraron, o se validaron y ahora son datos de la instalación.";
bool ComprobarDatosPrueba(TPrograma& programa);

// Asks "¿Realmente desea borrar los datos de prueba?" (Sí/No, No by
// default); on Sí closes both databases, removes the sample rows under the
// progress window and opens the vehicle side again; DialogoAceptado tells
// the caller it ran. A failure shows "Ha sucedido un error al eliminar los
// datos de prueba, pongase en contacto con su proveedor.", registers the
// sessions again and reopens the vehicle side. True when removed.
bool BorrarDatosPrueba(TPrograma& programa);

// The removal alone, on closed tables: returns the rows deleted.
long long EliminarFilasPrueba(TPrograma& programa);

// What the walk over the sample rows does: delete them, or keep them as the
// user's own (fPrueba False).
enum class TAccionFilasPrueba { Borrar, Validar };
// The walk: every main table with fPrueba but the protected ones, on the
// database component `base` of session `sesion`, each table in one
// transaction of it; `trasTabla` runs after each. A table that fails raises
// (its rows are left as they were) and ends the walk. Returns the rows
// deleted or validated.
long long RecorrerFilasPrueba(const std::string& sesion, const std::string& base, TAccionFilasPrueba accion,
                              const std::function<void()>& trasTabla = {});

// Registers the sessions of both databases again (closed), as after a
// failed removal; opens nothing.
void ReconectarSesiones(TPrograma& programa);

}  // namespace app::shell
