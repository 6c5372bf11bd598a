// The large-fleet part of the census (GarventoMU --census DIR
// --census-fleet): every whole-fleet run of the vehicle side, run through
// its rules with its "Todos los Vehículos" choice, and the machine side's
// "Todos los Equipos" prints and exports, each report also saved
// as PDF and each export written, both into a temporary folder dropped
// afterwards. Each run adds a line to DIR/medidas.txt in the census's
// columns:
//   flota:NAME<TAB>ms<TAB>rt<TAB>sent<TAB>received<TAB>peak-MB<TAB>rows<TAB>cpu-ms
// where rows are the report's pages or the export's rows, -1 when the run
// failed, and cpu-ms the processor time the program spent on it (on a busy
// machine its own work, where ms also holds the waits for a core) (its error in DIR/flota-fallos.txt), and a line to
// DIR/flota-peticiones.txt with the kinds of its requests (as the script
// step anotar-peticiones writes them). Messages the runs show are
// answered with their last button, as the census does. While a run is
// measured its name stands in DIR/flota-en-curso.txt (for a watcher that
// holds each run to a time and memory limit); CENSO_FLOTA_TRAS=NAME leaves
// out the runs up to NAME's, to go on after a run so stopped, and
// CENSO_FLOTA_SOLO="A;B" keeps the runs whose name holds A or B.
#pragma once

#include <QString>
#include <functional>

#include "engine/core/session.h"

namespace app::shell {
class TPrograma;
}

namespace app::shell::programa {

// False when medidas.txt could not be written.
bool EjecutarCensoFlota(app::shell::TPrograma& programa, const QString& carpeta,
                        std::function<engine::TRemoteTraffic()> trafico = {});

}  // namespace app::shell::programa
