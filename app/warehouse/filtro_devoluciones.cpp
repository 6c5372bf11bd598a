#include "app/warehouse/filtro_devoluciones.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/filtros_listas.h"

namespace warehouse {
namespace {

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
  f.albaran = f.albaran.left(12);
  // The history's dialog never offers a state.
  if (QString(seccion) == kSeccionHistoDevoluciones) f.estado = -1;
  return f;
}

void GuardarFiltroDevoluciones(const QString& config_ini, const char* seccion, const TCriteriosDevoluciones& f) {
  TCriteriosDevoluciones copia = f;
  GuardarClavesFiltro(config_ini, Claves(seccion, copia));
}

bool HayFiltroDevoluciones(const TCriteriosDevoluciones& f) {
  return !f.albaran.isEmpty() || f.estado >= 0 || f.familia > 0 || f.articulo > 0 || f.proveedor > 0 ||
         f.dev_desde.isValid() || f.dev_hasta.isValid() || f.abono_desde.isValid() || f.abono_hasta.isValid();
}

TCurrency TotalDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Total Into Memory DbTotalDevo", std::string("from ") + tabla + condicion});
  return SumarTotal(q);
}

}  // namespace warehouse
