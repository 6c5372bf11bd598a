// What the census adds before it looks, so that every list a user can fill
// shows a row: the workstation's own work tables start empty at each run
// (the cost simulations), so one is made as a user would, through its editor.
#pragma once

namespace app::shell {
class TPrograma;
}

namespace app::shell::programa {

// Adds one cost simulation for the first vehicle the simulation offers;
// false when none is offered or the editor refused it.
bool AnadirSimulacionDeMuestra(TPrograma& programa);

}  // namespace app::shell::programa
