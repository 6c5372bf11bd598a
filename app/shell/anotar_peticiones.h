// What the script step anotar-peticiones notes: the requests the main
// session sent since the previous note (or since it was made), one line
//
//   peticiones LABEL rt=N enviados=BYTES recibidos=BYTES ms=MS | KIND=N ...
//
// rt counts the requests sent (each waits for its reply: a round trip), the
// bytes are as on the wire, ms the time since the previous note, and the
// kinds (REQUEST_FIND...) go from the most frequent down. A local session
// notes rt=0.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include "engine/core/session.h"

namespace app::shell {

class TAnotacionPeticiones {
 public:
  TAnotacionPeticiones() { reloj_.start(); }
  // The line for the traffic since the previous call; `ahora` becomes the
  // new starting point.
  QString Anotar(const engine::TRemoteTraffic& ahora, const QString& etiqueta);

 private:
  engine::TRemoteTraffic antes_;
  QElapsedTimer reloj_;
};

}  // namespace app::shell
