// The local address of the computer, read from its network interfaces.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/util_sistema.h"

namespace common {

// The host name is stored before the interfaces are searched, so it is filled even when no address
// is found.
bool ObtenerIpLocal(QString& host, QString& direccion, QString& error) {
  direccion.clear();
  std::array<char, 256> nombre{};
  // One byte is held back so that the zeroed array still ends the text if a long name is cut.
  if (gethostname(nombre.data(), nombre.size() - 1) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  host = QString::fromLocal8Bit(nombre.data());
  ifaddrs* lista = nullptr;
  if (getifaddrs(&lista) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  for (const ifaddrs* i = lista; i != nullptr; i = i->ifa_next) {
    // An interface may carry no address at all, and the family must be AF_INET before the cast to
    // sockaddr_in below.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    std::array<char, INET_ADDRSTRLEN> texto{};
    const auto* ip = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (inet_ntop(AF_INET, &ip->sin_addr, texto.data(), texto.size()) != nullptr) {
      direccion = FormatearIp(QString::fromLatin1(texto.data()));
      break;
    }
  }
  // The loop leaves with break, not return, so that the list from getifaddrs is freed on both
  // outcomes.
  freeifaddrs(lista);
  if (direccion.isEmpty()) error = QStringLiteral("No hay ninguna dirección IPv4 de red en este equipo");
  return !direccion.isEmpty();
}

}  // namespace common
