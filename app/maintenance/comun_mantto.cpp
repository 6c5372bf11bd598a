#include "app/maintenance/comun_mantto.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace mantto {

int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla) {
  // The table's own count: the storage keeps it, no row is read (a query
  // would read every row, over the network one request each).
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  return static_cast<int>(t->RecordCount());
}

bool ConDerecho(const calc::CalcContext& ctx, bool derecho) {
  if (!derecho) {
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                           common::TipoMensaje::Atencion);
  }
  return derecho;
}

app::lists::TCriteriosVehiculos CriteriosInforme(const calc::CalcContext& ctx, bool soloUno, int vehiculo) {
  const app::shell::TFiltroVehiculos& f = ctx.estado->FiltroVehiculos;
  app::lists::TCriteriosVehiculos c;
  c.SoloUno = soloUno;
  c.Vehiculo = vehiculo;
  c.Empresa = f.Empresa;
  c.Tipo = f.Tipo;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Localizacion = f.Localizacion;
  c.Estado = f.Estado;
  c.FechaMatricula = f.FechaMatriculaDesde;
  c.FechaAlta = f.FechaAltaDesde;
  return c;
}

const TOrdenColumna* OrdenDeColumna(std::span<const TOrdenColumna> ordenes, const QString& columna) {
  for (const TOrdenColumna& o : ordenes) {
    if (columna.compare(QLatin1String(o.columna), Qt::CaseInsensitive) == 0) return &o;
  }
  return nullptr;
}

std::string OrdenarPor(std::span<const TOrdenColumna> ordenes, const QString& indice) {
  for (const TOrdenColumna& o : ordenes) {
    if (indice == QLatin1String(o.indice)) return std::string(o.campo) + ", Codigo";
  }
  return "Codigo";
}

}  // namespace mantto
