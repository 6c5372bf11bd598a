// The structural history of the warehouse: materials, spare-part orders and
// receptions, and the spare parts used by breakdowns, maintenance and
// vehicles.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

std::vector<TOperacion> RenombresPedido() {
  return {Renombrar("NUMPEDIDO", "NUM_PEDIDO"), Renombrar("DENOMINACION", "MATERIAL"),
          Renombrar("OBSERVACIONES", "NOTAS")};
}

TRutinaTabla Materiales() {
  // The last step is 7 and the target 6: a table already at 6 keeps COD_MAT.
  return {.tabla = "Materiales",
          .pasos = {
              {.version = 2, .operaciones = {Autoinc("CODIGO")}},
              {.version = 3, .operaciones = {Logico("fPrueba")}},
              {.version = 4, .operaciones = {BorrarIndices()}},
              {.version = 5, .operaciones = RenombresPedido()},
              {.version = 6,
               .operaciones = {Indice("Orden_Numero", "NUM_PEDIDO"), Indice("Orden_Referencia", "REFERENCIA"),
                               Indice("Orden_Material", "MATERIAL"), Indice("Orden_Recibido", "RECIBIDO")}},
              {.version = 7, .operaciones = {Borrar("COD_MAT")}},
          }};
}

TRutinaTabla PedidoRep() {
  return {.tabla = "PedidoRep",
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPrueba")}},
              {.version = 3, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
              {.version = 4, .operaciones = {Texto("S_PROVEEDOR", 40), Texto("S_OPERARIO", 40)}},
              {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Pedido", "NUM_PEDIDO")}},
              {.version = 6, .operaciones = {Indice("Orden_Estado", "ESTADO")}},
          }};
}

TRutinaTabla Recepcion() {
  return {.tabla = "Recepcion",
          .pasos = {
              {.version = 2, .operaciones = {Autoinc("CODIGO")}},
              {.version = 3, .operaciones = {Logico("fPrueba")}},
              {.version = 4, .operaciones = RenombresPedido()},
          }};
}

TRutinaTabla RepuAverias() {
  TPaso articulo{.version = 3, .operaciones = {Entero("COD_ARTICULO")}};
  articulo.despues.push_back(PorRegistro("RepuAverias.COD_ARTICULO", [](engine::TEngineTable& t) {
    t.FieldByName("COD_ARTICULO").SetAsInteger(t.FieldByName("COD_MATE").AsInteger());
  }));
  return {
      .tabla = "RepuAverias",
      .pasos = {
          {.version = 2, .operaciones = {Logico("fPrueba")}},
          articulo,
          {.version = 4,
           .operaciones = {Borrar("IMPORTE_TOTAL"), Borrar("TOT_IMPUESTOS"), Borrar("TOT_MATERIAL"), Borrar("COD_MATE")}},
          {.version = 5, .operaciones = {Entero("GRUPO_REPU")}},
          {.version = 6, .operaciones = {Logico("DESCONT_ALMA")}},
          {.version = 7, .operaciones = {Real("TOT_MATERIAL"), Real("TOT_IMPUESTOS")}},
          {.version = 8, .operaciones = {Logico("EDIT_AVERIA")}},
          {.version = 9, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
          {.version = 10, .operaciones = {Entero("TIPO_IMPUESTO")}},
          {.version = 11, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
          {.version = 12,
           .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Real("IMPORTE")}},
          {.version = 14, .operaciones = {Indice("Orden_Fecha", "FECHA")}},
          {.version = 15, .operaciones = {BorrarIndices()}},
          {.version = 16,
           .operaciones = {Texto("S_GRUPO_REPU", 30), Texto("ACCION", 10), Logico("MODIFICADO"),
                           Entero("COD_ARTICULO_OLD"), Real("CANTIDAD_OLD"), Renombrar("EDIT_AVERIA", "OK_AVERIA"),
                           Real("TOTAL")}},
          {.version = 17, .operaciones = {Indice("Orden_Fecha", "FECHA"), Indice("Orden_Articulo", "REPUESTOS")}},
          {.version = 18, .operaciones = {Borrar("TOT_MATERIAL"), Borrar("TOT_IMPUESTOS"), Borrar("OK_AVERIA")}},
          {.version = 19, .operaciones = {Texto("COD_BARRAS", 60)}},
      }};
}

TRutinaTabla RepuMantto() {
  // The taxes move into IMPUESTOS on the table as stamped 14, before the
  // step renames and deletes.
  TPaso impuestos{.version = 15, .operaciones = {Renombrar("TOT_MATERIAL", "IMPORTE"), Borrar("TOT_IMPUESTOS")}};
  impuestos.antes.push_back(PorRegistro("RepuMantto.IMPUESTOS", [](engine::TEngineTable& t) {
    t.FieldByName("IMPUESTOS").SetAsFloat(t.FieldByName("TOT_IMPUESTOS").AsFloat());
  }));
  return {
      .tabla = "RepuMantto",
      .pasos = {
          {.version = 2, .operaciones = {Logico("fPrueba")}},
          {.version = 3, .operaciones = {Borrar("TOT_IMPUESTOS"), Borrar("TOT_MATERIAL"), Borrar("IMPORTE_TOTAL")}},
          {.version = 4, .operaciones = {Entero("GRUPO_REPU")}},
          {.version = 5, .operaciones = {Logico("DESCONT_ALMA")}},
          {.version = 6, .operaciones = {Real("TOT_MATERIAL"), Real("TOT_IMPUESTOS")}},
          {.version = 7, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
          {.version = 8, .operaciones = {Entero("TIPO_IMPUESTO")}},
          {.version = 9, .operaciones = {Logico("EDIT_MANTTO")}},
          {.version = 10, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"),
                           Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
          {.version = 12, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO")}},
          {.version = 13, .operaciones = {Real("BASE_IMPONIBLE"), Real("TOTAL")}},
          {.version = 14,
           .operaciones = {Texto("S_GRUPO_REPU", 30), Memo("TAREAS"), Texto("ACCION", 10), Logico("MODIFICADO"),
                           Entero("COD_ARTICULO_OLD"), Real("CANTIDAD_OLD")}},
          impuestos,
          {.version = 16, .operaciones = {Borrar("EDIT_MANTTO")}},
          {.version = 17, .operaciones = {Texto("COD_BARRAS", 60)}},
          {.version = 18, .operaciones = {Texto("S_ARTICULO", 40), Texto("ARTI_REPU", 40)}},
      }};
}

TRutinaTabla RepuMatri() {
  return {.tabla = "RepuMatri",
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPrueba")}},
              {.version = 3,
               .operaciones = {Texto("S_REPUESTO", 40), Texto("REFERENCIA", 30), Texto("S_MATRICULA", 20),
                               Texto("S_MARCA", 20), Texto("S_MODELO", 20), Texto("TIPO", 20), Texto("MEDIDA", 20),
                               Texto("MEDIDA_NEU", 20), Texto("S_PROVEEDOR", 40), Entero("MARCA_VEHI"),
                               Entero("MODELO_VEHI"), Entero("TIPO_VEHI")}},
              {.version = 4, .operaciones = {BorrarIndices()}},
              {.version = 5,
               .operaciones = {Renombrar("REPUESTO", "COD_ARTICULO"), Renombrar("S_REPUESTO", "ARTICULO"),
                               Renombrar("S_MARCA", "MARCA_ARTI"), Renombrar("S_MODELO", "MODELO_ARTI"),
                               Borrar("MEDIDA_NEU")}},
              {.version = 6, .operaciones = {Entero("PROVEEDOR")}},
              {.version = 7,
               .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRICULA;ARTICULO"),
                               Indice("Orden_Referencia", "REFERENCIA"), Indice("Orden_Articulo", "ARTICULO"),
                               Indice("Orden_Marca", "MARCA_ARTI"), Indice("Orden_Modelo", "MODELO_ARTI"),
                               Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR")}},
          }};
}

}  // namespace

void AnadirRutinasAlmacen(std::vector<TRutinaTabla>& r) {
  r.push_back(Materiales());
  r.push_back(PedidoRep());
  r.push_back(Recepcion());
  r.push_back(RepuAverias());
  r.push_back(RepuMantto());
  r.push_back(RepuMatri());
}

}  // namespace schema::estructura
