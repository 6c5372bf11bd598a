/*
 * Keeps the SalidaRep rows that mirror a document's part lines. RehacerSalidas deletes the rows of
 * one article and key, then appends one for each line that still has Descont_Alma set; Rellenar
 * fills the new row from the line, the article and the destination. BorrarSalidasDocumento walks a
 * whole document's lines and deletes their rows inside its own unit of work, whereas the rebuild
 * opens none itself. A document type without a parts table is left alone by both.
 */
#include "app/calc/salidas_repuestos.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/shell/line_money.h"

namespace calc {

namespace {

// The fields a part line and its issue row share by name.
constexpr const char* kCamposArticulo[] = {"GRUPO_REPU", "REFERENCIA",     "TIPO",          "MEDIDA",
                                           "PROVEEDOR",  "S_PROVEEDOR",    "COD_BARRAS",    "CANTIDAD",
                                           "PRECIO",     "IMPORTE",        "TIPO_DESCUENTO", "DESCUENTO",
                                           "BASE_IMPONIBLE", "TIPO_IMPUESTO", "IMPUESTOS",   "TOTAL"};

// Skips the copy when either side lacks the field, so one list of names can serve line tables
// whose columns differ. The target field then keeps what it had.
void Asignar(engine::TDataSet& destino, const std::string& campo, const engine::TDataSet& origen,
             const std::string& de) {
  engine::TField* d = destino.FindField(campo);
  engine::TField* o = origen.FindField(de);
  if (d != nullptr && o != nullptr) d->Assign(*o);
}

// Without a matching row nothing is written, MATRI_VEHI included, so the code and its descriptive
// fields are set together or not at all.
void Vehiculo(const CalcContext& ctx, engine::TDataSet& salida, int matricula) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Matricula, S_Marca, S_Modelo Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(matricula);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  salida.FieldByName("S_MATRI_VEHI").Assign(q.Campo("MATRICULA"));
  salida.FieldByName("MARCA_MATRI").Assign(q.Campo("S_MARCA"));
  salida.FieldByName("MODELO_MATRI").Assign(q.Campo("S_MODELO"));
  salida.FieldByName("MATRI_VEHI").SetAsInteger(matricula);
}

// Writes its make and model to the same MARCA_MATRI and MODELO_MATRI that Vehiculo uses, so a row
// can describe one destination. The code goes to both EQUIPO and MATRI_EQUI, while the equipment's
// own MATRI_EQUI goes to S_MATRI_EQUI.
void Equipo(const CalcContext& ctx, engine::TDataSet& salida, int equipo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Cod_Equipo, Matri_Equi, S_Marca_Equi, S_Modelo_Equi", "Into Memory DbEqui from Equipos1",
               "Where Codigo = :c"});
  q.Param("c").SetAsInteger(equipo);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  salida.FieldByName("EQUIPO").SetAsInteger(equipo);
  salida.FieldByName("COD_EQUIPO").Assign(q.Campo("COD_EQUIPO"));
  salida.FieldByName("S_MATRI_EQUI").Assign(q.Campo("MATRI_EQUI"));
  salida.FieldByName("MARCA_MATRI").Assign(q.Campo("S_MARCA_EQUI"));
  salida.FieldByName("MODELO_MATRI").Assign(q.Campo("S_MODELO_EQUI"));
  salida.FieldByName("MATRI_EQUI").SetAsInteger(equipo);
}

void MarcaArticulo(const CalcContext& ctx, engine::TDataSet& salida, int articulo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select S_Marca_Arti, S_Modelo_Arti Into Memory DbArti from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(articulo);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  salida.FieldByName("MARCA_ARTI").Assign(q.Campo("S_MARCA_ARTI"));
  salida.FieldByName("MODELO_ARTI").Assign(q.Campo("S_MODELO_ARTI"));
}

// Expects salida in insert state: the caller appends before and posts after.
void Rellenar(const CalcContext& ctx, const TTipoDocumento& tipo, const engine::TDataSet& linea,
              engine::TDataSet& salida) {
  const int articulo = Entero(linea.FieldByName(tipo.campo_articulo));
  salida.FieldByName("COD_ARTICULO").SetAsInteger(articulo);
  for (const char* campo : kCamposArticulo) Asignar(salida, campo, linea, campo);
  Asignar(salida, "OBSERVACIONES", linea, "NOTAS");
  // Runs after the shared names, so a pair of the type that names the same target field replaces
  // the value copied above.
  for (const auto& [campo, de] : tipo.campos_salida) Asignar(salida, campo, linea, de);
  // This is the key BorrarPar searches by; a row stored without it would survive the next rebuild
  // of its pair.
  salida.FieldByName(tipo.clave_salida).SetAsInteger(Entero(linea.FieldByName(tipo.clave_salida_linea)));
  MarcaArticulo(ctx, salida, articulo);
  switch (tipo.destino) {
    case TDestinoSalida::Vehiculo:
      Vehiculo(ctx, salida, Entero(linea.FieldByName("MATRICULA")));
      break;
    case TDestinoSalida::Equipo:
      Equipo(ctx, salida, Entero(linea.FieldByName("COD_EQUIPO")));
      break;
    case TDestinoSalida::Persona:
      salida.FieldByName("S_MATRI_VEHI").SetAsString("E.P.I.");
      break;
  }
  // Comes after the copies because it replaces the money fields taken from the line with a block
  // worked out from its quantity, price and rate codes.
  if (tipo.importes_de_cantidad) {
    app::shell::EscribirBloque(salida, BloqueDeCodigos(ctx, app::shell::LeerMonedaCero(linea.FieldByName("CANTIDAD")),
                                                       app::shell::LeerMonedaCero(linea.FieldByName("PRECIO")),
                                                       Entero(linea.FieldByName("TIPO_DESCUENTO")),
                                                       Entero(linea.FieldByName("TIPO_IMPUESTO"))));
  }
  salida.FieldByName("fPrueba").SetAsBoolean(ValorDatosPrueba());
}

// The key column is joined into the text because a query parameter can stand for a value but not
// for a column name.
void BorrarPar(const CalcContext& ctx, const TTipoDocumento& tipo, int articulo, int clave) {
  TConsulta q(ctx, TBase::Principal,
              {"Delete from SalidaRep", "Where Cod_Articulo = :a and " + tipo.clave_salida + " = :k"});
  q.Param("a").SetAsInteger(articulo);
  q.Param("k").SetAsInteger(clave);
  q.Ejecutar();
}

}  // namespace

// Touches just the pair it is given, so a line that changes article needs one call for the old
// article and one for the new. The lines are read from the table, hence the change must be stored
// before the call.
void RehacerSalidas(const CalcContext& ctx, const TTipoDocumento& tipo, int articulo, int clave) {
  const TTablaLineas* piezas = tipo.Piezas();
  if (piezas == nullptr || articulo <= 0) return;
  // Deleting before the lines are read lets a pair whose last warehouse line has gone end with no
  // rows.
  BorrarPar(ctx, tipo, articulo, clave);
  TConsulta lineas(ctx, TBase::Principal,
                   {"Select * Into Memory BdTabla from " + piezas->detalle,
                    "Where " + tipo.clave_salida_linea + " = :k and " + tipo.campo_articulo + " = :a",
                    "and Descont_Alma = True"});
  lineas.Param("k").SetAsInteger(clave);
  lineas.Param("a").SetAsInteger(articulo);
  engine::TEngineQuery& q = lineas.Abrir();
  if (q.IsEmpty()) return;
  TTabla salidas(ctx, TBase::Principal, "SalidaRep");
  for (q.First(); !q.Eof(); q.Next()) {
    salidas->Append();
    Rellenar(ctx, tipo, q, salidas.t());
    salidas->Post();
  }
}

// Finds what to delete through the stored lines, so it has to run while they still exist with
// Descont_Alma set.
void BorrarSalidasDocumento(const CalcContext& ctx, const TTipoDocumento& tipo, int codigo) {
  const TTablaLineas* piezas = tipo.Piezas();
  if (piezas == nullptr) return;
  TConsulta lineas(ctx, TBase::Principal,
                   {"Select * Into Memory BdTabla from " + piezas->detalle, "Where " + tipo.clave + " = :c",
                    "and Descont_Alma = True"});
  lineas.Param("c").SetAsInteger(codigo);
  engine::TEngineQuery& q = lineas.Abrir();
  TUnidadTrabajo uow(ctx);
  for (q.First(); !q.Eof(); q.Next()) {
    const int articulo = Entero(q.FieldByName(tipo.campo_articulo));
    const int clave = Entero(q.FieldByName(tipo.clave_salida_linea));
    // With neither value the statement below would have no Where and would empty the whole of
    // SalidaRep.
    if (articulo <= 0 && clave <= 0) continue;
    TConsulta borrar(ctx, TBase::Principal, {"Delete from SalidaRep"});
    std::string condicion;
    // With key 7 and article 5 the condition is the type's key column = 7 and Cod_Articulo = 5. A
    // second line with the same pair finds its rows already gone, which does no harm.
    if (clave > 0) condicion = " Where " + tipo.clave_salida + " = " + std::to_string(clave);
    if (articulo > 0) condicion += (condicion.empty() ? " Where " : " and ") + std::string("Cod_Articulo = ") +
                                   std::to_string(articulo);
    borrar.Linea(condicion);
    borrar.Ejecutar();
  }
  uow.Confirmar();
}

}  // namespace calc
