/*
 * Turns running traffic counters into one line per interval: each call subtracts the totals saved
 * by the previous one, then saves its own.
 */
#include "app/shell/anotar_peticiones.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/remote/protocol.h"

namespace app::shell {

QString TAnotacionPeticiones::Anotar(const engine::TRemoteTraffic& ahora, const QString& etiqueta) {
  std::vector<std::pair<std::uint64_t, std::size_t>> tipos;
  for (std::size_t code = 0; code < engine::TRemoteTraffic::kCodes; ++code) {
    const std::uint64_t n = ahora.ByCode[code] - antes_.ByCode[code];
    if (n > 0) tipos.emplace_back(n, code);
  }
  // Stable, so kinds with equal counts stay in ascending code order.
  std::stable_sort(tipos.begin(), tipos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QString linea = QString("peticiones %1 rt=%2 enviados=%3 recibidos=%4 ms=%5 |")
                      .arg(etiqueta.isEmpty() ? QString("-") : etiqueta)
                      .arg(ahora.Requests - antes_.Requests)
                      .arg(ahora.BytesSent - antes_.BytesSent)
                      .arg(ahora.BytesReceived - antes_.BytesReceived)
                      .arg(reloj_.restart());
  for (const auto& [n, code] : tipos) {
    // A kind without a name is written as its number.
    const std::string nombre = engine::remote::GetRequestName(static_cast<std::uint16_t>(code));
    linea += QString(" %1=%2").arg(nombre.empty() ? QString::number(code) : QString::fromStdString(nombre)).arg(n);
  }
  // Saved last, since the differences above still need the old totals.
  antes_ = ahora;
  return linea;
}

}  // namespace app::shell
