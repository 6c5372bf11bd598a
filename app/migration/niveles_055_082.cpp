/*
 * Upgrade steps that rewrite rows of the main database in place. The usual path is to load a
 * lookup into memory, walk the target table from its first row, skip rows the lookup can't help,
 * and put the rest through Edit, assign and Post, with nivel.Punto() after the Post. The steps
 * share no variables, but they do depend on each other through the tables:
 * RecepcionesDeLineasPedido reads the year, tax code and family that ImpuestoAnioFamiliaPedidos
 * writes on Repuestos, so it has to run after it. PropietariosDeVehiculos works in the other
 * direction, building a table from the vehicles and then linking them back to it.
 */
#include "app/migration/niveles_055_082.h"

#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;

}  // namespace

// Turns a percentage into an amount inside the same field. With CANTIDAD 2, PRECIO 30 and
// IMPUESTOS 10, the base is 60, IMPUESTOS becomes 6 and TOT_MATERIAL 66. Once a row is converted
// its percentage is gone, so a second run would read the 6 as a rate.
void ImpuestoRepuOtrosServ(TNivelEnCurso& nivel) {
  // The older percentage and quantities are gone from the table: nothing
  // to turn into amounts.
  for (const char* campo : {"IMPUESTOS", "CANTIDAD", "PRECIO"})
    if (!ExisteCampo(nivel.ctx(), "RepuOtrosServ", campo)) return;
  // Keyed by the rate and holding the tax code, the reverse of the table, because the old rows
  // know their rate but not its code.
  std::map<double, engine::TValue> tasas;
  {
    // The order matters: try_emplace keeps the first entry, so when two codes have the same rate
    // the lower code is used.
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, IMPUESTOS From Impuestos", "Order By CODIGO"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("IMPUESTOS").IsNull())
        tasas.try_emplace(r.FieldByName("IMPUESTOS").AsFloat(), r.FieldByName("CODIGO").Value());
  }
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RepuOtrosServ");
  for (t->First(); !t->Eof(); t->Next()) {
    const engine::TField& porcentaje = t.Campo("IMPUESTOS");
    if (porcentaje.IsNull()) continue;
    // The match is exact on the floating point value. A row whose percentage is no rate of
    // Impuestos keeps its old contents.
    const auto tasa = tasas.find(porcentaje.AsFloat());
    if (tasa == tasas.end()) continue;
    // Both amounts are worked out before Edit, while the fields still hold the old values.
    const auto importe = app::shell::Producto(LeerMonedaCero(t.Campo("CANTIDAD")), LeerMonedaCero(t.Campo("PRECIO")));
    const auto impuestos = app::shell::Porcentaje(importe, app::shell::Moneda(tasa->first));
    t->Edit();
    t.Campo("TIPO_IMPUESTO").SetValue(tasa->second);
    EscribirMoneda(t.Campo("IMPUESTOS"), impuestos);
    // The two totals are optional: FindField gives null where the table lacks the field, and the
    // rest of the row is still converted.
    if (engine::TField* total = t->FindField("TOT_MATERIAL")) EscribirMoneda(*total, impuestos + importe);
    if (engine::TField* total = t->FindField("TOT_IMPUESTOS")) EscribirMoneda(*total, impuestos);
    t->Post();
    nivel.Punto();
  }
}

// Posts every order line, whether or not its article or date is usable, so the tax code and tax
// are set on all of them.
void ImpuestoAnioFamiliaPedidos(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep", {"GRUPO", "S_GRUPO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Repuestos");
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    // Code 1 replaces whatever code the line had, and the tax below uses the rate of that same
    // code, which keeps the two in agreement.
    t.Campo("TIPO_IMPUESTO").SetAsInteger(1);
    // The line's tax at the rate of code 1, on its base after discount.
    const auto linea = app::shell::LineMoney(LeerMonedaCero(t.Campo("CANTIDAD")), LeerMonedaCero(t.Campo("PRECIO")),
                                             tasas.Descuento(calc::Entero(t.Campo("TIPO_DESCUENTO"))), tasas.Impuesto(1));
    EscribirMoneda(t.Campo("IMPUESTOS"), linea.Impuestos);
    const QDate fecha = calc::Fecha(t.Campo("FECHA"));
    // Without a valid date ANIO keeps its value; RecepcionesDeLineasPedido passes over lines where
    // it is null.
    if (fecha.isValid()) t.Campo("ANIO").SetAsInteger(fecha.year());
    // In these pairs the field written comes first and the field read second: FAMILIA takes the
    // article's GRUPO.
    articulos.Asignar(t.Campo("COD_ARTICULO").Value(), t.t(), {{"FAMILIA", "GRUPO"}, {"S_FAMILIA", "S_GRUPO"}});
    t->Post();
    nivel.Punto();
  }
}

// Order numbers are matched together with their year, so number 7 of one year is not confused with
// number 7 of another. The reception supplies the year through FECHA_PEDIDO, the order line
// through ANIO.
void RecepcionesDeLineasPedido(TNivelEnCurso& nivel) {
  // The first order line of each order number and year.
  std::map<std::pair<std::int64_t, std::int64_t>, TFilaCopia> lineas;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                      {"Select CODIGO, PEDIDO, ANIO, COD_PEDIDO, TIPO_IMPUESTO, FAMILIA, S_FAMILIA From Repuestos",
                       "Order By CODIGO"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      if (r.FieldByName("PEDIDO").IsNull() || r.FieldByName("ANIO").IsNull()) continue;
      const auto [fila, nueva] =
          lineas.try_emplace({r.FieldByName("PEDIDO").AsLargeInt(), r.FieldByName("ANIO").AsLargeInt()});
      if (!nueva) continue;
      for (const char* campo : {"COD_PEDIDO", "TIPO_IMPUESTO", "FAMILIA", "S_FAMILIA"})
        fila->second[campo] = r.FieldByName(campo).Value();
    }
  }
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep", {"GRUPO", "S_GRUPO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RecepRep");
  for (t->First(); !t->Eof(); t->Next()) {
    const QDate fecha = calc::Fecha(t.Campo("FECHA_PEDIDO"));
    const engine::TField& numero = t.Campo("NUM_PEDIDO");
    const auto linea = numero.IsNull() || !fecha.isValid() ? lineas.end()
                                                            : lineas.find({numero.AsLargeInt(), fecha.year()});
    const bool con_articulo = articulos.Tiene(t.Campo("COD_ARTICULO").Value());
    // A reception with neither an order line nor a known article has nothing to receive and is not
    // edited.
    if (linea == lineas.end() && !con_articulo) continue;
    t->Edit();
    if (linea != lineas.end())
      AsignarDeFila(linea->second, t.t(),
                    {{"COD_PEDIDO", "COD_PEDIDO"}, {"TIPO_IMPUESTO", "TIPO_IMPUESTO"}, {"FAMILIA", "FAMILIA"},
                     {"S_FAMILIA", "S_FAMILIA"}});
    // Must stay after the order line's values: both write FAMILIA and S_FAMILIA, and the article's
    // family is meant to win when both are found.
    articulos.Asignar(t.Campo("COD_ARTICULO").Value(), t.t(), {{"FAMILIA", "GRUPO"}, {"S_FAMILIA", "S_GRUPO"}});
    t->Post();
    nivel.Punto();
  }
}

void DatosTecAMatriculas(TNivelEnCurso& nivel) {
  // Runs before the select below, so the walk meets no row without a vehicle code.
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal, {"Delete from DatosTec", "Where MATRICULA is null"});
  borrar.Ejecutar();
  calc::TTabla vehiculos(nivel.ctx(), calc::TBase::Principal, "Matriculas");
  calc::TConsulta datos(nivel.ctx(), calc::TBase::Principal, {"Select * From DatosTec"});
  for (engine::TEngineQuery& d = datos.Abrir(); !d.Eof(); d.Next()) {
    // Locate also moves the vehicle table to the row that is then edited. Data whose vehicle does
    // not exist is passed over and stays in DatosTec.
    if (!vehiculos->Locate("CODIGO", d.FieldByName("MATRICULA").Value())) continue;
    vehiculos->Edit();
    // The technical text is no longer kept with the data: only the wheels
    // reach the vehicle then.
    Asignar(d, vehiculos.t(), {{"NUM_RUEDAS", "NUM_RUEDAS"}, {"DATOS_TEC", "OTROS_DATOS"}});
    vehiculos->Post();
    nivel.Punto();
  }
}

// Works in three stages whose order matters: build or refresh the owners, delete those without
// name, then write the owner codes into the vehicles. The inner block ends the use of the owners
// table before the later statements run on it.
void PropietariosDeVehiculos(TNivelEnCurso& nivel) {
  {
    calc::TTabla propietarios(nivel.ctx(), calc::TBase::Principal, "Propietarios");
    // The order decides whose data survives: if vehicles 3 and 8 name the same owner, the row made
    // from 3 is rewritten from 8.
    calc::TConsulta vehiculos(nivel.ctx(), calc::TBase::Principal, {"Select * From Matriculas", "Order By CODIGO"});
    for (engine::TEngineQuery& v = vehiculos.Abrir(); !v.Eof(); v.Next()) {
      const engine::TField& nombre = v.FieldByName("PROPIETARIO");
      if (nombre.IsNull()) continue;
      // Looking the name up first keeps one row per name, and also reuses owners that were in the
      // table before this step.
      if (propietarios->Locate("PROPIETARIO", nombre.Value())) {
        propietarios->Edit();
      } else {
        propietarios->Append();
        MarcarPrueba(propietarios.t());
      }
      Asignar(v, propietarios.t(),
              {{"PROPIETARIO", "PROPIETARIO"}, {"CIF_NIF", "CIF_NIF"}, {"PASAPORTE", "PASAPORTE"},
               {"PER_RES", "PER_RESIDENCIA"}, {"DIRECCION", "DIRECCION"}, {"COD_POSTAL", "CODPOSTAL"},
               {"POBLACION", "POBLACION"}, {"PROVINCIA", "PROVINCIA"}, {"TELEFONO", "TELEFONO"},
               {"MOVIL", "MOVIL"}, {"E_MAIL", "EMAIL"}});
      propietarios->Post();
      nivel.Punto();
    }
  }
  calc::TConsulta sin_nombre(nivel.ctx(), calc::TBase::Principal, {"Delete from Propietarios", "Where PROPIETARIO is null"});
  sin_nombre.Ejecutar();
  // Codes are read back from the table instead of being collected in the loop above, so owners
  // appended there and owners already present are linked alike.
  calc::TConsulta propietarios(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, PROPIETARIO From Propietarios"});
  for (engine::TEngineQuery& p = propietarios.Abrir(); !p.Eof(); p.Next()) {
    // One update per owner, matching on the name text. Vehicles with a null name match no owner
    // and keep their I_Propietario.
    calc::TConsulta enlazar(nivel.ctx(), calc::TBase::Principal,
                            {"Update Matriculas SET I_Propietario = :IPropietario", "Where", "Propietario = :NomPropietario"});
    enlazar.Param("IPropietario").SetAsInteger(p.FieldByName("CODIGO").AsInteger());
    enlazar.Param("NomPropietario").SetAsString(p.FieldByName("PROPIETARIO").AsString());
    enlazar.Ejecutar();
  }
}

}  // namespace migracion
