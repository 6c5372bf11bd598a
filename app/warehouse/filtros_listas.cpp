#include "app/warehouse/filtros_listas.h"

#include "app/lists/filtros_combustible.h"
#include "app/warehouse/lista_informe.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace warehouse {
namespace {

const QString kEntradas = QStringLiteral("EntradaRep");
const QString kSalidas = QStringLiteral("SalidaRep");
const QString kRegula = QStringLiteral("RegulaRep");

void Donde(calc::TConsulta& q, const QString& filtro) {
  if (!filtro.isEmpty()) q.Linea(calc::Ansi(" Where " + filtro));
}

}  // namespace

void FiltrarEntradas(calc::TConsulta& q, const calc::CalcContext& ctx, const TCriteriosEntradas& c) {
  QString condicion;
  const auto parte = [&](const QString& texto) {
    if (!condicion.isEmpty()) condicion += " and ";
    condicion += texto;
  };
  if (ctx.Config().Familia_Repu && c.familia > 0) parte(QString("Familia = %1").arg(c.familia));
  if (c.articulo > 0) parte(QString("Cod_Articulo = %1").arg(c.articulo));
  if (c.proveedor > 0) parte(QString("Proveedor = %1").arg(c.proveedor));
  if (c.del.isValid()) parte("Fecha >= '" + common::FechaSql(c.del) + "'");
  if (c.al.isValid()) parte("Fecha <= '" + common::FechaSql(c.al) + "'");
  // The delivery note is the user's text: a parameter, never SQL.
  if (!c.albaran.isEmpty()) parte("Albaran = :Albaran");
  Donde(q, condicion);
  if (!c.albaran.isEmpty()) q.Param("Albaran").SetAsString(calc::Ansi(c.albaran));
}

void FiltrarSalidas(calc::TConsulta& q, const calc::CalcContext& ctx, const TFiltroSalidas& f) {
  Donde(q, app::lists::FiltroSalidasRep(f.vehiculo, f.equipo, ctx.Config().Familia_Repu ? f.familia : 0, f.articulo,
                                        f.proveedor, f.del, f.al));
}

bool HayFiltroEntradas(const TCriteriosEntradas& c) {
  return c.familia > 0 || c.articulo > 0 || c.proveedor > 0 || c.del.isValid() || c.al.isValid() ||
         !c.albaran.isEmpty();
}

bool HayFiltroSalidas(const TFiltroSalidas& f) {
  return f.vehiculo > 0 || f.equipo > 0 || f.familia > 0 || f.articulo > 0 || f.proveedor > 0 || f.del.isValid() ||
         f.al.isValid();
}

TCurrency SumarTotal(calc::TConsulta& q) {
  engine::TEngineQuery& r = q.Abrir();
  TCurrency total = 0;
  for (r.First(); !r.Eof(); r.Next()) total += LeerMonedaCero(r.FieldByName("Total"));
  return total;
}

TCurrency TotalEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& filtro) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Total Into Memory BdTabla", "from EntraRep"});
  FiltrarEntradas(q, ctx, filtro);
  return SumarTotal(q);
}

TCriteriosEntradas LeerFiltroEntradas(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TCriteriosEntradas c;
  c.familia = ini.ReadInteger(kEntradas, "CodFamilia", 0);
  c.articulo = ini.ReadInteger(kEntradas, "CodArticulo", 0);
  c.proveedor = ini.ReadInteger(kEntradas, "CodProveedor", 0);
  c.del = ini.ReadDate(kEntradas, "FechaDel", {});
  c.al = ini.ReadDate(kEntradas, "FechaAl", {});
  c.albaran = ini.ReadString(kEntradas, "Albaran", {}).left(12);
  return c;
}

void GuardarFiltroEntradas(const QString& config_ini, const TCriteriosEntradas& c) {
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kEntradas, "CodFamilia", QString::number(c.familia));
  ini.WriteString(kEntradas, "CodArticulo", QString::number(c.articulo));
  ini.WriteString(kEntradas, "CodProveedor", QString::number(c.proveedor));
  ini.WriteDate(kEntradas, "FechaDel", c.del);
  ini.WriteDate(kEntradas, "FechaAl", c.al);
  ini.WriteString(kEntradas, "Albaran", c.albaran.left(12));
  ini.UpdateFile();
}

TFiltroSalidas LeerFiltroSalidas(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroSalidas f;
  f.vehiculo = ini.ReadInteger(kSalidas, "CodMatri", 0);
  f.equipo = ini.ReadInteger(kSalidas, "CodMatriEqui", 0);
  f.familia = ini.ReadInteger(kSalidas, "CodFamilia", 0);
  f.articulo = ini.ReadInteger(kSalidas, "CodArticulo", 0);
  f.proveedor = ini.ReadInteger(kSalidas, "CodProveedor", 0);
  f.del = ini.ReadDate(kSalidas, "FechaDel", {});
  f.al = ini.ReadDate(kSalidas, "FechaAl", {});
  return f;
}

void GuardarFiltroSalidas(const QString& config_ini, const TFiltroSalidas& f) {
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kSalidas, "CodMatri", QString::number(f.vehiculo));
  ini.WriteString(kSalidas, "CodMatriEqui", QString::number(f.equipo));
  ini.WriteString(kSalidas, "CodFamilia", QString::number(f.familia));
  ini.WriteString(kSalidas, "CodArticulo", QString::number(f.articulo));
  ini.WriteString(kSalidas, "CodProveedor", QString::number(f.proveedor));
  ini.WriteDate(kSalidas, "FechaDel", f.del);
  ini.WriteDate(kSalidas, "FechaAl", f.al);
  ini.UpdateFile();
}

TFiltroRegularizacion LeerFiltroRegularizacion(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TFiltroRegularizacion f;
  f.familia = ini.ReadInteger(kRegula, "CodFamilia", 0);
  f.articulo = ini.ReadInteger(kRegula, "CodArticulo", 0);
  f.proveedor = ini.ReadInteger(kRegula, "CodProveedor", 0);
  f.del = ini.ReadDate(kRegula, "FechaDel", {});
  f.al = ini.ReadDate(kRegula, "FechaAl", {});
  return f;
}

void GuardarFiltroRegularizacion(const QString& config_ini, const TFiltroRegularizacion& f) {
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kRegula, "CodFamilia", QString::number(f.familia));
  ini.WriteString(kRegula, "CodArticulo", QString::number(f.articulo));
  ini.WriteString(kRegula, "CodProveedor", QString::number(f.proveedor));
  ini.WriteDate(kRegula, "FechaDel", f.del);
  ini.WriteDate(kRegula, "FechaAl", f.al);
  ini.UpdateFile();
}

}  // namespace warehouse
