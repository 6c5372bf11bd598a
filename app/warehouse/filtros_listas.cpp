/*
 * Turns the criteria of the warehouse lists into SQL conditions, adds up the Total column of the
 * rows they select, and keeps the criteria in an ini file. A condition is a chain of comparisons;
 * in the entries filter built here, a code at 0, an empty text or an invalid date adds nothing to
 * it. For the ini file, a small function per filter type pairs key names with pointers into the
 * filter struct, and one reader and one writer walk those pairs, so loading and saving share the
 * same keys.
 */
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

// An empty condition adds no line, so the query takes the whole table; a bare "Where" would be a
// syntax error.
void Donde(calc::TConsulta& q, const QString& filtro) {
  if (!filtro.isEmpty()) q.Linea(calc::Ansi(" Where " + filtro));
}

}  // namespace

void FiltrarEntradas(calc::TConsulta& q, const calc::CalcContext& ctx, const TCriteriosEntradas& c) {
  QString condicion;
  // The separator goes in front of a part once there is something before it: familia 3 (with
  // families in use) and articulo 7 give "Familia = 3 and Cod_Articulo = 7".
  const auto parte = [&](const QString& texto) {
    if (!condicion.isEmpty()) condicion += " and ";
    condicion += texto;
  };
  if (ctx.Config().Familia_Repu && c.familia > 0) parte(QString("Familia = %1").arg(c.familia));
  if (c.articulo > 0) parte(QString("Cod_Articulo = %1").arg(c.articulo));
  if (c.proveedor > 0) parte(QString("Proveedor = %1").arg(c.proveedor));
  // Both date limits include the day itself, and a missing one leaves its side of the range open.
  if (c.del.isValid()) parte("Fecha >= '" + common::FechaSql(c.del) + "'");
  if (c.al.isValid()) parte("Fecha <= '" + common::FechaSql(c.al) + "'");
  // The delivery note is the user's text: a parameter, never SQL.
  if (!c.albaran.isEmpty()) parte("Albaran = :Albaran");
  Donde(q, condicion);
  // Bound after Donde, because the query must already hold the line that names :Albaran, and under
  // the same test that put the name there.
  if (!c.albaran.isEmpty()) q.Param("Albaran").SetAsString(calc::Ansi(c.albaran));
}

QString CondicionSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& f) {
  // While families are switched off the family goes in as 0, whatever code the filter holds.
  return app::lists::FiltroSalidasRep(f.vehiculo, f.equipo, ctx.Config().Familia_Repu ? f.familia : 0, f.articulo,
                                      f.proveedor, f.del, f.al);
}

void FiltrarSalidas(calc::TConsulta& q, const calc::CalcContext& ctx, const TFiltroSalidas& f) {
  Donde(q, CondicionSalidas(ctx, f));
}

bool HayFiltroEntradas(const TCriteriosEntradas& c) {
  return c.familia > 0 || c.articulo > 0 || c.proveedor > 0 || c.del.isValid() || c.al.isValid() ||
         !c.albaran.isEmpty();
}

bool HayFiltroSalidas(const TFiltroSalidas& f) {
  return f.vehiculo > 0 || f.equipo > 0 || f.familia > 0 || f.articulo > 0 || f.proveedor > 0 || f.del.isValid() ||
         f.al.isValid();
}

// Opens the query itself, so its lines and parameters must be complete before the call. No rows
// gives 0.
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

// Writes through the pointers, so the filter behind them must outlive the call. A missing key
// overwrites its field with the default; it does not keep the earlier value.
void LeerClavesFiltro(const QString& config_ini, const TClavesFiltro& c) {
  const platform::TIniFile ini(config_ini);
  for (const auto& [clave, valor] : c.codigos) *valor = ini.ReadInteger(c.seccion, clave, 0);
  for (const auto& [clave, valor] : c.textos) *valor = ini.ReadString(c.seccion, clave, {});
  for (const auto& [clave, valor] : c.fechas) *valor = ini.ReadDate(c.seccion, clave, {});
}

void GuardarClavesFiltro(const QString& config_ini, const TClavesFiltro& c) {
  // Writing is deferred, so the UpdateFile call has to stay after the last key.
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  for (const auto& [clave, valor] : c.codigos) ini.WriteString(c.seccion, clave, QString::number(*valor));
  for (const auto& [clave, valor] : c.textos) ini.WriteString(c.seccion, clave, *valor);
  for (const auto& [clave, valor] : c.fechas) ini.WriteDate(c.seccion, clave, *valor);
  ini.UpdateFile();
}

namespace {

// The result holds addresses of the fields of c, hence the non-const reference; it can be used
// only while that object lives. A key added here is both read and saved.
TClavesFiltro ClavesEntradas(TCriteriosEntradas& c) {
  return {kEntradas,
          {{"CodFamilia", &c.familia}, {"CodArticulo", &c.articulo}, {"CodProveedor", &c.proveedor}},
          {{"Albaran", &c.albaran}},
          {{"FechaDel", &c.del}, {"FechaAl", &c.al}}};
}

TClavesFiltro ClavesSalidas(TFiltroSalidas& f) {
  return {kSalidas,
          {{"CodMatri", &f.vehiculo},
           {"CodMatriEqui", &f.equipo},
           {"CodFamilia", &f.familia},
           {"CodArticulo", &f.articulo},
           {"CodProveedor", &f.proveedor}},
          {},
          {{"FechaDel", &f.del}, {"FechaAl", &f.al}}};
}

TClavesFiltro ClavesRegularizacion(TFiltroRegularizacion& f) {
  return {kRegula,
          {{"CodFamilia", &f.familia}, {"CodArticulo", &f.articulo}, {"CodProveedor", &f.proveedor}},
          {},
          {{"FechaDel", &f.del}, {"FechaAl", &f.al}}};
}

}  // namespace

TCriteriosEntradas LeerFiltroEntradas(const QString& config_ini) {
  TCriteriosEntradas c;
  LeerClavesFiltro(config_ini, ClavesEntradas(c));
  // Cut on reading as well as on saving, so a longer text typed into the ini file does not get
  // through.
  c.albaran = c.albaran.left(12);
  return c;
}

void GuardarFiltroEntradas(const QString& config_ini, const TCriteriosEntradas& filtro) {
  // The copy gives ClavesEntradas a mutable object to point into and lets the text be cut without
  // touching the caller's filter.
  TCriteriosEntradas c = filtro;
  c.albaran = c.albaran.left(12);
  GuardarClavesFiltro(config_ini, ClavesEntradas(c));
}

TFiltroSalidas LeerFiltroSalidas(const QString& config_ini) {
  return LeerFiltroClaves(config_ini, ClavesSalidas);
}

void GuardarFiltroSalidas(const QString& config_ini, const TFiltroSalidas& filtro) {
  // The template takes the filter by value, so ClavesSalidas points into that copy and the
  // caller's filter stays const.
  GuardarFiltroClaves(config_ini, filtro, ClavesSalidas);
}

TFiltroRegularizacion LeerFiltroRegularizacion(const QString& config_ini) {
  return LeerFiltroClaves(config_ini, ClavesRegularizacion);
}

void GuardarFiltroRegularizacion(const QString& config_ini, const TFiltroRegularizacion& filtro) {
  GuardarFiltroClaves(config_ini, filtro, ClavesRegularizacion);
}

}  // namespace warehouse
