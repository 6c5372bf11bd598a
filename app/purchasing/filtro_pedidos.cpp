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
    default:
      return {};
  }
}

TFiltroPedidosRep LeerFiltroPedidos(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroPedidosRep f;
  f.del_pedido = ini.ReadInteger(kSeccionPedidos, "DelPedido", 0);
  f.al_pedido = ini.ReadInteger(kSeccionPedidos, "AlPedido", 0);
  f.estado = ini.ReadInteger(kSeccionPedidos, "IEstado", 0);
  f.proveedor = ini.ReadInteger(kSeccionPedidos, "Proveedor", 0);
  f.desde = ini.ReadDate(kSeccionPedidos, "FechaDel", {});
  f.hasta = ini.ReadDate(kSeccionPedidos, "FechaAl", {});
  return f;
}

void GuardarFiltroPedidos(const QString& config_ini, const TFiltroPedidosRep& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(kSeccionPedidos, "DelPedido", f.del_pedido);
  ini.WriteInteger(kSeccionPedidos, "AlPedido", f.al_pedido);
  ini.WriteInteger(kSeccionPedidos, "IEstado", f.estado);
  ini.WriteString(kSeccionPedidos, "SEstado", LetraEstado(f.estado));
  ini.WriteInteger(kSeccionPedidos, "Proveedor", f.proveedor);
  ini.WriteDate(kSeccionPedidos, "FechaDel", f.desde);
  ini.WriteDate(kSeccionPedidos, "FechaAl", f.hasta);
}

TFiltroPedidosRep LeerFiltroHistoPedidos(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroPedidosRep f;
  f.estado = -1;
  f.del_pedido = std::max(0, ini.ReadInteger(kSeccionHistoPedidos, "DelPedido", 0));
  f.al_pedido = std::max(0, ini.ReadInteger(kSeccionHistoPedidos, "AlPedido", 0));
  f.proveedor = std::max(0, ini.ReadInteger(kSeccionHistoPedidos, "Proveedor", 0));
  f.desde = ini.ReadDate(kSeccionHistoPedidos, "FechaDel", {});
  f.hasta = ini.ReadDate(kSeccionHistoPedidos, "FechaAl", {});
  return f;
}

void GuardarFiltroHistoPedidos(const QString& config_ini, const TFiltroPedidosRep& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(kSeccionHistoPedidos, "DelPedido", f.del_pedido);
  ini.WriteInteger(kSeccionHistoPedidos, "AlPedido", f.al_pedido);
  ini.WriteInteger(kSeccionHistoPedidos, "Proveedor", f.proveedor);
  ini.WriteDate(kSeccionHistoPedidos, "FechaDel", f.desde);
  ini.WriteDate(kSeccionHistoPedidos, "FechaAl", f.hasta);
}

}  // namespace purchasing
