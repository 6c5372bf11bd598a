/*
 * Loads and saves the filters of the returns screens and sums the returns a condition selects. For
 * each filter one function pairs the ini keys with the addresses of its fields, and both reading
 * and saving go through that pairing, so a key cannot differ between them.
 */
#include "app/warehouse/filtro_devoluciones.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/filtros_listas.h"

namespace warehouse {
namespace {

// The result holds pointers into f, so f must outlive it.
TClavesFiltro Claves(const char* seccion, TCriteriosDevoluciones& f) {
  return {seccion,
          {{"Estado", &f.estado}, {"CodFamilia", &f.familia}, {"CodArticulo", &f.articulo}, {"CodProveedor", &f.proveedor}},
          {{"Albaran", &f.albaran}},
          {{"FechaDevoDel", &f.dev_desde},
           {"FechaDevoAl", &f.dev_hasta},
           {"FechaAboDel", &f.abono_desde},
           {"FechaAboAl", &f.abono_hasta}}};
}

}  // namespace

TCriteriosDevoluciones LeerFiltroDevoluciones(const QString& config_ini, const char* seccion) {
  TCriteriosDevoluciones f;
  LeerClavesFiltro(config_ini, Claves(seccion, f));
  // A longer delivery note is cut to its first 12 characters; a shorter one stays whole.
  f.albaran = f.albaran.left(12);
  // The history's dialog never offers a state.
  if (QString(seccion) == kSeccionHistoDevoluciones) f.estado = -1;
  return f;
}

void GuardarFiltroDevoluciones(const QString& config_ini, const char* seccion, const TCriteriosDevoluciones& f) {
  // Claves needs fields it could write to, so a copy stands in for the const filter.
  TCriteriosDevoluciones copia = f;
  GuardarClavesFiltro(config_ini, Claves(seccion, copia));
}

// A state counts from 0, since 0 is the pending returns, while the codes count only above 0.
bool HayFiltroDevoluciones(const TCriteriosDevoluciones& f) {
  return !f.albaran.isEmpty() || f.estado >= 0 || f.familia > 0 || f.articulo > 0 || f.proveedor > 0 ||
         f.dev_desde.isValid() || f.dev_hasta.isValid() || f.abono_desde.isValid() || f.abono_hasta.isValid();
}

namespace {

TClavesFiltro ClavesOtras(TFiltroOtrasDevo& f) {
  TCriteriosOtrasDevo& c = f.criterios;
  return {kSeccionOtrasDevo,
          {{"iEstado", &f.estado_elegido}},
          {{"Albaran", &c.albaran}, {"sEstado", &c.estado}, {"Articulo", &c.articulo}, {"Referencia", &c.referencia},
           {"Proveedor", &c.proveedor}},
          {{"FechaDevoDel", &c.dev_desde},
           {"FechaDevoAl", &c.dev_hasta},
           {"FechaAboDel", &c.abono_desde},
           {"FechaAboAl", &c.abono_hasta}}};
}

}  // namespace

QString EstadoElegido(int elegido) {
  return elegido == 0 ? kEstadoPendiente : elegido == 1 ? kEstadoAbonado : QString();
}

TFiltroOtrasDevo LeerFiltroOtrasDevo(const QString& config_ini) {
  TFiltroOtrasDevo f;
  LeerClavesFiltro(config_ini, ClavesOtras(f));
  TCriteriosOtrasDevo& c = f.criterios;
  c.albaran = c.albaran.left(12);
  c.articulo = c.articulo.left(40);
  c.referencia = c.referencia.left(30);
  c.proveedor = c.proveedor.left(40);
  // Overwrites the sEstado just read, so the number rules: iEstado 1 gives kEstadoAbonado whatever
  // text the file held.
  c.estado = EstadoElegido(f.estado_elegido);
  return f;
}

void GuardarFiltroOtrasDevo(const QString& config_ini, const TFiltroOtrasDevo& f) {
  TFiltroOtrasDevo copia = f;
  // Saved from the choice as well, so the two keys agree in the file even if the caller's text was
  // out of step.
  copia.criterios.estado = EstadoElegido(f.estado_elegido);
  GuardarClavesFiltro(config_ini, ClavesOtras(copia));
}

// The choice itself counts as a filter, even 2, which has an empty text; with -2 only the other
// fields decide. A default TFiltroOtrasDevo, with choice 0, therefore counts as set.
bool HayFiltroOtrasDevo(const TFiltroOtrasDevo& f) {
  const TCriteriosOtrasDevo& c = f.criterios;
  return !c.albaran.isEmpty() || !c.articulo.isEmpty() || !c.referencia.isEmpty() || !c.proveedor.isEmpty() ||
         (f.estado_elegido >= -1 && f.estado_elegido <= 2) || c.dev_desde.isValid() || c.dev_hasta.isValid() ||
         c.abono_desde.isValid() || c.abono_hasta.isValid();
}

// condicion is joined straight to the table name, so it must bring its own leading space and
// "Where". The query goes to SumarTotal unopened.
TCurrency TotalDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Total Into Memory DbTotalDevo", std::string("from ") + tabla + condicion});
  return SumarTotal(q);
}

}  // namespace warehouse
