/*
 * Saves and loads the order criteria of two screens, each in its own INI section, and turns them
 * into a condition text. Both pairs of public functions go through LeerSeccion and GuardarSeccion,
 * where the historia flag takes the state out of play.
 */
#include "app/purchasing/filtro_pedidos.h"

#include <algorithm>

#include "app/lists/filtros_combustible.h"
#include "platform/ini_file.h"

namespace purchasing {
namespace {

const QString kSeccionPedidos = "PedidosRep";
const QString kSeccionHistoPedidos = "HistoPedidosRep";

}  // namespace

bool HayFiltroPedidos(const TFiltroPedidosRep& f) {
  // The state counts from 0, unlike the codes, because 0 is a real choice (closed) and only -1
  // means none. A default-made filter therefore already counts as one.
  return f.del_pedido > 0 || f.al_pedido > 0 || f.estado >= 0 || f.proveedor > 0 || f.desde.isValid() ||
         f.hasta.isValid();
}

QString TextoFiltroPedidos(const TFiltroPedidosRep& f) {
  return app::lists::FiltroPedidosRep(f.del_pedido, f.al_pedido, f.estado, f.proveedor, f.desde, f.hasta);
}

QString LetraEstado(int estado) {
  switch (estado) {
    case 0:
      return "C";
    case 1:
      return "P";
    case 2:
      return "T";
    // Covers -1 as well, so having no state is saved as an empty letter.
    default:
      return {};
  }
}

namespace {

// The criteria as a section keeps them. The history's keep no state and
// read a negative number as none.
TFiltroPedidosRep LeerSeccion(const QString& config_ini, const QString& seccion, bool historia) {
  const platform::TIniFile ini(config_ini);
  const auto numero = [&](const char* clave) {
    const int n = ini.ReadInteger(seccion, clave, 0);
    return historia ? std::max(0, n) : n;
  };
  TFiltroPedidosRep f;
  f.del_pedido = numero("DelPedido");
  f.al_pedido = numero("AlPedido");
  // A missing IEstado gives 0, the closed orders. The history is fixed at -1, which
  // HayFiltroPedidos does not count.
  f.estado = historia ? -1 : ini.ReadInteger(seccion, "IEstado", 0);
  f.proveedor = numero("Proveedor");
  f.desde = ini.ReadDate(seccion, "FechaDel", {});
  f.hasta = ini.ReadDate(seccion, "FechaAl", {});
  return f;
}

void GuardarSeccion(const QString& config_ini, const QString& seccion, bool historia, const TFiltroPedidosRep& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(seccion, "DelPedido", f.del_pedido);
  ini.WriteInteger(seccion, "AlPedido", f.al_pedido);
  if (!historia) {
    ini.WriteInteger(seccion, "IEstado", f.estado);
    // The letter is derived from the index on each save and LeerSeccion never reads it back, so
    // IEstado alone decides.
    ini.WriteString(seccion, "SEstado", LetraEstado(f.estado));
  }
  ini.WriteInteger(seccion, "Proveedor", f.proveedor);
  ini.WriteDate(seccion, "FechaDel", f.desde);
  ini.WriteDate(seccion, "FechaAl", f.hasta);
}

}  // namespace

TFiltroPedidosRep LeerFiltroPedidos(const QString& config_ini) {
  return LeerSeccion(config_ini, kSeccionPedidos, false);
}
void GuardarFiltroPedidos(const QString& config_ini, const TFiltroPedidosRep& f) {
  GuardarSeccion(config_ini, kSeccionPedidos, false, f);
}
TFiltroPedidosRep LeerFiltroHistoPedidos(const QString& config_ini) {
  return LeerSeccion(config_ini, kSeccionHistoPedidos, true);
}
void GuardarFiltroHistoPedidos(const QString& config_ini, const TFiltroPedidosRep& f) {
  GuardarSeccion(config_ini, kSeccionHistoPedidos, true, f);
}

}  // namespace purchasing
