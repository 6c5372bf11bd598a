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

// Shared by step 5 of Materiales and step 4 of Recepcion, so a change here alters both histories.
// Each call returns a fresh list, which the step then owns.
std::vector<TOperacion> RenombresPedido() {
  return {Renombrar("NUMPEDIDO", "NUM_PEDIDO"), Renombrar("DENOMINACION", "MATERIAL"),
          Renombrar("OBSERVACIONES", "NOTAS")};
}

// The indexes are dropped in step 4, before step 5 renames columns, and rebuilt in step 6 under
// the new names. NUM_PEDIDO and MATERIAL exist only after those renames, so steps 4, 5 and 6 must
// keep this order.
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

// Step 5 clears the index list and adds Orden_Pedido in the same step; step 6 then appends
// Orden_Estado without clearing. A table stamped 4 therefore ends with these two indexes, and one
// stamped 5 only gains the second.
TRutinaTabla PedidoRep() {
  // No step here creates NUM_PEDIDO or ESTADO, so the table must already have both columns when
  // steps 5 and 6 index them.
  return {.tabla = "PedidoRep",
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPrueba")}},
              {.version = 3, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
              {.version = 4, .operaciones = {Texto("S_PROVEEDOR", 40), Texto("S_OPERARIO", 40)}},
              {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Pedido", "NUM_PEDIDO")}},
              {.version = 6, .operaciones = {Indice("Orden_Estado", "ESTADO")}},
          }};
}

// Version numbers belong to one table only: the renames that are step 5 in Materiales are step 4
// here. Moving a step between lists means giving it the number that fits the other table's stamps.
TRutinaTabla Recepcion() {
  return {.tabla = "Recepcion",
          .pasos = {
              {.version = 2, .operaciones = {Autoinc("CODIGO")}},
              {.version = 3, .operaciones = {Logico("fPrueba")}},
              {.version = 4, .operaciones = RenombresPedido()},
          }};
}

// The article code moves from COD_MATE to COD_ARTICULO over two steps: step 3 adds the new column
// and fills it, and step 4 deletes the old one. A row with COD_MATE 57 has 57 in both columns
// after step 3 and only in COD_ARTICULO after step 4.
TRutinaTabla RepuAverias() {
  TPaso articulo{.version = 3, .operaciones = {Entero("COD_ARTICULO")}};
  // The fill sits in despues because its target column is created by this step's own operations.
  // It also has to stay in a step before 4, since COD_MATE is gone after that.
  articulo.despues.push_back(PorRegistro("RepuAverias.COD_ARTICULO", [](engine::TEngineTable& t) {
    t.FieldByName("COD_ARTICULO").SetAsInteger(t.FieldByName("COD_MATE").AsInteger());
  }));
  // TOT_MATERIAL and TOT_IMPUESTOS are deleted in step 4, added again in step 7 and deleted for
  // good in step 18, so the amounts held before step 4 are not carried into the later columns.
  // Orden_Fecha is also built twice, in steps 14 and 17; the drop in step 15 frees its name in
  // between. EDIT_AVERIA from step 8 becomes OK_AVERIA in step 16 and goes in step 18. There is no
  // step 13, so numbers need not be consecutive.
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

// Step 15 turns the two old totals into the newer amount columns. A row with TOT_MATERIAL 100 and
// TOT_IMPUESTOS 21 comes out with IMPORTE 100 and IMPUESTOS 21, and neither old column remains.
// The first value moves by a rename, the second by the row fill, because IMPUESTOS is already a
// column of its own.
TRutinaTabla RepuMantto() {
  // The taxes move into IMPUESTOS on the table as stamped 14, before the
  // step renames and deletes.
  TPaso impuestos{.version = 15, .operaciones = {Renombrar("TOT_MATERIAL", "IMPORTE"), Borrar("TOT_IMPUESTOS")}};
  // Here the fill sits in antes, unlike the one in RepuAverias, because its source column is
  // deleted by this step's operations. In despues, TOT_IMPUESTOS could no longer be read.
  impuestos.antes.push_back(PorRegistro("RepuMantto.IMPUESTOS", [](engine::TEngineTable& t) {
    // IMPUESTOS is not added by any step of this list, so the table must already have it. Whatever
    // it held is overwritten in each row the fill visits.
    t.FieldByName("IMPUESTOS").SetAsFloat(t.FieldByName("TOT_IMPUESTOS").AsFloat());
  }));
  // The totals deleted in step 3 come back as new columns in step 6, and those are the ones step
  // 15 converts. Step 11 indexes S_PROVEEDOR, which step 10 adds, so the two cannot be swapped.
  // EDIT_MANTTO lives only from step 9 to step 16.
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

// Several columns added in step 3 take their final names in step 5: S_REPUESTO becomes ARTICULO,
// S_MARCA becomes MARCA_ARTI and S_MODELO becomes MODELO_ARTI, while MEDIDA_NEU is deleted again.
// MARCA_VEHI and MODELO_VEHI are separate columns that those renames do not touch.
TRutinaTabla RepuMatri() {
  // Step 4 drops the indexes so that none refers to a column renamed in step 5. Step 7 clears the
  // list once more, which covers a table that arrives stamped 4 to 6 and so skips step 4, and then
  // builds eight indexes on the final names. S_PROVEEDOR is indexed there as step 3 left it; step
  // 6 adds only the numeric PROVEEDOR.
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

// Two rounds of the same pattern: drop the indexes, rename, rebuild. The first round (steps 5 to
// 7) turns NUMERO into CODIGO, the second (steps 8 to 10) turns MATRICULA_S into S_MATRICULA. The
// index names are the same in both rounds, so step 8 has to clear the list before step 10 can
// reuse them.
TRutinaTabla Pedidos() {
  // In step 9 the resize names S_MATRICULA, the new name, so it has to follow the rename. Step 7
  // still indexes MATRICULA_S because the rename has not happened yet at that version; updating it
  // to the new name would break tables stamped below 7.
  return {.tabla = "Pedidos",
          .pasos = {
              {.version = 2, .operaciones = {Entero("MARCA"), Entero("MODELO")}},
              {.version = 3, .operaciones = {Logico("fPRUEBA")}},
              {.version = 4, .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30)}},
              {.version = 5, .operaciones = {BorrarIndices()}},
              {.version = 6, .operaciones = {Renombrar("NUMERO", "CODIGO")}},
              {.version = 7,
               .operaciones = {Indice("Orden_Numero", "CODIGO"), Indice("Orden_Matricula", "MATRICULA_S"),
                               Indice("Orden_Empresa", "S_EMPRESA")}},
              {.version = 8, .operaciones = {BorrarIndices()}},
              {.version = 9, .operaciones = {Renombrar("MATRICULA_S", "S_MATRICULA"), Tamano("S_MATRICULA", 20)}},
              {.version = 10,
               .operaciones = {Indice("Orden_Numero", "CODIGO"), Indice("Orden_Matricula", "S_MATRICULA"),
                               Indice("Orden_Empresa", "S_EMPRESA")}},
          }};
}

// Builds the nine stock indexes for one spelling of the supplier column, which must be the name
// the table has at that step. With "PROVEEDOR_S", Proveedor_Referencia is keyed on
// PROVEEDOR_S;REFERENCIA. The list does not clear older indexes itself, so both callers put
// BorrarIndices in front of it.
std::vector<TOperacion> IndicesStock(const std::string& proveedor) {
  // Orden_Grupo also depends on the argument: "PROVEEDOR" keys it on GRUPO, any other name on
  // S_GRUPO. The two Grupo_ indexes at the end use S_GRUPO in both cases, so the table needs both
  // group columns, which StockRep adds in step 4.
  return {Indice("Orden_Codigo", "CODIGO"),
          Indice("Orden_Articulo", "ARTICULO"),
          Indice("Orden_Proveedor", proveedor),
          Indice("Orden_Grupo", proveedor == "PROVEEDOR" ? "GRUPO" : "S_GRUPO"),
          Indice("Orden_Referencia", "REFERENCIA"),
          Indice("Proveedor_Referencia", proveedor + ";REFERENCIA"),
          Indice("Proveedor_Articulo", proveedor + ";ARTICULO"),
          Indice("Grupo_Articulo", "S_GRUPO;ARTICULO"),
          Indice("Grupo_Referencia", "S_GRUPO;REFERENCIA")};
}

// The name IMPUESTOS stands for three different columns over this history. It is a real from step
// 2, deleted in step 8 and added as an integer in step 9; step 17 renames that integer to
// TIPO_IMPUESTO, and step 18 adds a new real IMPUESTOS. An integer 2 stored at version 9 is thus
// found in TIPO_IMPUESTO from version 17 on. Step 18 relies on step 17 having freed the name.
TRutinaTabla StockRep() {
  // Index names such as Orden_Grupo recur in steps 4, 5, 7 and 19 with different keys, so each
  // rebuild is preceded by a drop. Step 16 clears the list before PROVEEDOR_S is renamed in step
  // 17. Orden_Tipo and Orden_Medida from step 12 go with that drop and return only in step 21,
  // together with the index on MEDIDA_NEU, which step 20 adds. A new index on a renamed column
  // belongs after the step that renames it.
  return {
      .tabla = "StockRep",
      .pasos = {
          {.version = 2, .operaciones = {Real("IMPUESTOS")}},
          {.version = 3, .operaciones = {Logico("fPRUEBA")}},
          {.version = 4,
           .operaciones = {Entero("GRUPO"), Texto("S_GRUPO", 30)},
           .fases = {{Indice("Orden_Grupo", "S_GRUPO;ARTICULO")}}},
          {.version = 5, .operaciones = Unir({{BorrarIndices()}, IndicesStock("PROVEEDOR")})},
          {.version = 6, .operaciones = {Real("STOCK_MINIMO")}},
          {.version = 7, .operaciones = Unir({{BorrarIndices()}, IndicesStock("PROVEEDOR_S")})},
          {.version = 8, .operaciones = {Borrar("IMPUESTOS")}},
          {.version = 9, .operaciones = {Entero("IMPUESTOS")}},
          {.version = 10, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
          {.version = 11, .operaciones = {Tamano("REFERENCIA", 30)}},
          {.version = 12, .operaciones = {Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA")}},
          {.version = 13, .operaciones = {Entero("I_MEDIDA")}},
          {.version = 14, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO")}},
          {.version = 15, .operaciones = {Logico("F_STOCK_MINIMO")}},
          {.version = 16, .operaciones = {BorrarIndices()}},
          {.version = 17,
           .operaciones = {Renombrar("PROVEEDOR_S", "S_PROVEEDOR"), Renombrar("IMPUESTOS", "TIPO_IMPUESTO")}},
          {.version = 18,
           .operaciones = {Real("IMPORTE"), Real("BASE_IMPONIBLE"), Real("IMPUESTOS"), Real("TOTAL"),
                           Entero("MARCA_ARTI"), Entero("MODELO_ARTI"), Texto("S_MARCA_ARTI", 20),
                           Texto("S_MODELO_ARTI", 20)}},
          {.version = 19,
           .operaciones = {BorrarIndices(), Indice("Orden_Articulo", "ARTICULO"),
                           Indice("Orden_Proveedor", "S_PROVEEDOR"), Indice("Orden_Grupo", "S_GRUPO"),
                           Indice("Orden_Referencia", "REFERENCIA"), Indice("Orden_Marca", "S_MARCA_ARTI"),
                           Indice("Orden_Modelo", "S_MODELO_ARTI")}},
          {.version = 20,
           .operaciones = {Renombrar("I_MEDIDA", "I_MEDIDA_NEU"), Texto("MEDIDA_NEU", 20), Logico("F_MEDIDA_NEU"),
                           Texto("ASIGNADO", 1), Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 20), Entero("MARCA_VEHI"),
                           Texto("S_MARCA_VEHI", 20), Entero("MODELO_VEHI"), Texto("S_MODELO_VEHI", 20),
                           Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 20)}},
          {.version = 21,
           .operaciones = {Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA"),
                           Indice("Orden_MedidaNeu", "MEDIDA_NEU")}},
          {.version = 22, .operaciones = {Logico("REVISADO"), Fecha("FECHA_REV")}},
          {.version = 23, .operaciones = {Texto("COD_BARRAS", 60)}},
          {.version = 24, .operaciones = {Texto("FACTURA", 12), Texto("ANVERSO", 250)}},
          {.version = 25,
           .operaciones = {Texto("IMAGEN1", 250), Texto("IMAGEN2", 250), Texto("IMAGEN3", 250), Texto("IMAGEN4", 250),
                           Texto("DOC_ESCANEADO", 250)}},
          {.version = 26,
           .operaciones = {Texto("ESTANTERIA", 10), Texto("FILA", 10), Texto("COLUMNA", 10), Texto("CAJA", 10)}},
      }};
}

// The ten issue indexes of SalidaRep 24 (HistoSaleRep 9).
std::vector<TOperacion> IndicesSalida() {
  // The order of this list matters: both tables later drop Orden_Matri by its position, 1 counting
  // from 0. An entry placed before it, or a swap, would make BorrarIndiceEn(1) remove another
  // index and leave the one on S_MATRICULA in place for the rename. The position also holds only
  // because each table clears its indexes earlier, in step 22 of SalidaRep and step 5 of
  // HistoSaleRep, and adds none before this list.
  return {Indice("Orden_Fecha", "FECHA;ARTICULO"),
          Indice("Orden_Matri", "S_MATRICULA;FECHA;ARTICULO"),
          Indice("Orden_Grupo", "S_GRUPO_REPU"),
          Indice("Orden_Articulo", "ARTICULO;FECHA"),
          Indice("Orden_Referencia", "REFERENCIA;FECHA"),
          Indice("Orden_Marca", "MARCA_ARTI"),
          Indice("Orden_Modelo", "MODELO_ARTI"),
          Indice("Orden_Tipo", "TIPO"),
          Indice("Orden_Medida", "MEDIDA"),
          Indice("Orden_Proveedor", "S_PROVEEDOR;ARTICULO;FECHA")};
}

// Steps of both issue tables from the vehicle/equipment split on.
std::vector<TOperacion> MatriVehiEqui() {
  // The existing registration values stay with the vehicle, since its columns are renamed and not
  // copied; the equipment columns are new and nothing in these lists fills them. S_MATRICULA must
  // not be indexed any more at this point, which is why the step before drops Orden_Matri.
  return {Renombrar("S_MATRICULA", "S_MATRI_VEHI"), Renombrar("MATRICULA", "MATRI_VEHI"), Entero("MATRI_EQUI"),
          Texto("S_MATRI_EQUI", 20)};
}

std::vector<TOperacion> IndicesVehiEqui() {
  // Both indexes keep the key shape of the dropped Orden_Matri, one for each side of the split,
  // and need the columns from MatriVehiEqui. Of the ten indexes of IndicesSalida nine remain after
  // the drop, so each issue table ends with eleven.
  return {Indice("Orden_Matri_Vehi", "S_MATRI_VEHI;FECHA;ARTICULO"),
          Indice("Orden_Matri_Equi", "S_MATRI_EQUI;FECHA;ARTICULO")};
}

// In step 23 the order of the operations matters. MATRICULA is resized and renamed to S_MATRICULA
// first, which frees the name for COD_MATRI, renamed to MATRICULA further down. A row with 1234ABC
// in MATRICULA and 7 in COD_MATRI then holds 1234ABC in S_MATRICULA and 7 in MATRICULA; after step
// 28 they are in S_MATRI_VEHI and MATRI_VEHI.
TRutinaTabla SalidaRep() {
  // The indexes of steps 17 and 19 are keyed on FECHA_SALE, so step 22 drops them before step 23
  // renames that column to FECHA; IndicesSalida in step 24 already uses the new name. Steps 25 and
  // 26 touch only fields, which keeps the index positions that step 27 counts on. COD_REV and
  // COD_OTROS_SERV, added in steps 10 and 11, are deleted again in step 25.
  return {
      .tabla = "SalidaRep",
      .pasos = {
          {.version = 2,
           .operaciones = {Entero("COD_MANTTO"), Memo("MANTENIMIENTO"), Real("IMPUESTOS"), Real("IMPORTE")}},
          {.version = 3, .operaciones = {Entero("COD_MATRI")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5, .operaciones = {Entero("COD_ARTICULO")}},
          {.version = 6, .operaciones = {Entero("GRUPO_REPU")}},
          {.version = 7, .operaciones = {Entero("EQUIPO"), Texto("COD_EQUIPO", 10)}},
          {.version = 8, .operaciones = {Entero("COD_MANTTO_EQUI")}},
          {.version = 9, .operaciones = {Entero("COD_AVER_EQUI")}},
          {.version = 10, .operaciones = {Entero("COD_REV")}},
          {.version = 11, .operaciones = {Entero("COD_OTROS_SERV")}},
          {.version = 12, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
          {.version = 13, .operaciones = {Tamano("REFERENCIA", 30)}},
          {.version = 14, .operaciones = {Entero("IMPUESTO_APLI")}},
          {.version = 15, .operaciones = {Entero("COD_NEU")}},
          {.version = 16, .operaciones = {Texto("S_GRUPO_REPU", 30)}},
          {.version = 17,
           .operaciones = {Indice("Orden_Grupo", "S_GRUPO_REPU"), Indice("Orden_Articulo", "ARTICULO;FECHA_SALE"),
                           Indice("Orden_Referencia", "REFERENCIA;FECHA_SALE"), Indice("Orden_Tipo", "TIPO"),
                           Indice("Orden_Medida", "MEDIDA")}},
          {.version = 18, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
          {.version = 19, .operaciones = {Indice("Orden_Proveedor", "S_PROVEEDOR;ARTICULO;FECHA_SALE")}},
          {.version = 20, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO")}},
          {.version = 21, .operaciones = {Memo("REVISION")}},
          {.version = 22, .operaciones = {BorrarIndices()}},
          {.version = 23,
           .operaciones = {Tamano("MATRICULA", 20), Renombrar("MATRICULA", "S_MATRICULA"),
                           Renombrar("MARCA", "MARCA_MATRI"), Renombrar("MODELO", "MODELO_MATRI"),
                           Renombrar("AVERIA", "REPARACION"), Renombrar("COD_MATRI", "MATRICULA"),
                           Renombrar("IMPUESTO_APLI", "TIPO_IMPUESTO"), Renombrar("FECHA_SALE", "FECHA"),
                           Entero("COD_DOTACION"), Entero("COD_ACCIDENTE"), Texto("COD_UNIDAD", 10),
                           Texto("MARCA_ARTI", 20), Texto("MODELO_ARTI", 20), Real("BASE_IMPONIBLE"), Real("TOTAL"),
                           Entero("COD_EPI"), Entero("PERSONAL"), Texto("S_PERSONAL", 40), Logico("F_VEHICULO"),
                           Logico("F_EQUIPO"), Logico("F_OTROS")}},
          {.version = 24, .operaciones = IndicesSalida()},
          {.version = 25,
           .operaciones = {Borrar("ANIO"), Borrar("MES"), Borrar("COD_REV"), Borrar("COD_OTROS_SERV")}},
          {.version = 26, .operaciones = {Texto("COD_BARRAS", 60)}},
          // Position 1 of the index list of step 24: Orden_Matri, the one
          // index on S_MATRICULA, which the next step renames.
          {.version = 27, .operaciones = {BorrarIndiceEn(1)}},
          {.version = 28, .operaciones = MatriVehiEqui()},
          {.version = 29, .operaciones = IndicesVehiEqui()},
      }};
}

// Reaches much the same layout as SalidaRep by fewer steps, so the two tables share the index and
// split lists but not the version numbers. Step 8 adds at once many columns that SalidaRep gained
// one by one, with TIPO_IMPUESTO under its final name from the start. COD_EPI, PERSONAL and
// S_PERSONAL are added only in SalidaRep.
TRutinaTabla HistoSaleRep() {
  // Step 6 renames MATRICULA before COD_MATRI takes over that name, and the resize in step 7
  // therefore names S_MATRICULA, where SalidaRep resizes before renaming. Step 9 needs FECHA from
  // step 7 and the article columns from step 8. No index step may come between 9 and 12, or
  // position 1 could stop being Orden_Matri.
  return {
      .tabla = "HistoSaleRep",
      .pasos = {
          {.version = 2,
           .operaciones = {Entero("COD_MANTTO"), Memo("MANTENIMIENTO"), Real("IMPUESTOS"), Real("IMPORTE")}},
          {.version = 3, .operaciones = {Entero("COD_MATRI")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5, .operaciones = {BorrarIndices()}},
          {.version = 6,
           .operaciones = {Renombrar("MATRICULA", "S_MATRICULA"), Renombrar("COD_MATRI", "MATRICULA"), Borrar("ANIO"),
                           Borrar("MES")}},
          {.version = 7,
           .operaciones = {Tamano("S_MATRICULA", 20), Renombrar("MARCA", "MARCA_MATRI"),
                           Renombrar("MODELO", "MODELO_MATRI"), Renombrar("FECHA_SALE", "FECHA"),
                           Renombrar("AVERIA", "REPARACION")}},
          {.version = 8,
           .operaciones = {Entero("COD_ARTICULO"), Entero("GRUPO_REPU"), Entero("EQUIPO"), Texto("COD_EQUIPO", 10),
                           Entero("COD_MANTTO_EQUI"), Entero("COD_AVER_EQUI"), Texto("MEDIDA", 20), Texto("TIPO", 30),
                           Entero("TIPO_IMPUESTO"), Entero("COD_NEU"), Texto("S_GRUPO_REPU", 30), Entero("PROVEEDOR"),
                           Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Memo("REVISION"),
                           Entero("COD_DOTACION"), Entero("COD_ACCIDENTE"), Texto("COD_UNIDAD", 10),
                           Texto("MARCA_ARTI", 20), Texto("MODELO_ARTI", 20), Real("BASE_IMPONIBLE"), Real("TOTAL")}},
          {.version = 9, .operaciones = IndicesSalida()},
          {.version = 10, .operaciones = {Logico("F_VEHICULO"), Logico("F_EQUIPO"), Logico("F_OTROS")}},
          {.version = 11, .operaciones = {Texto("COD_BARRAS", 60)}},
          {.version = 12, .operaciones = {BorrarIndiceEn(1)}},
          {.version = 13, .operaciones = MatriVehiEqui()},
          {.version = 14, .operaciones = IndicesVehiEqui()},
      }};
}

// COD_PROVEEDOR can come about in two ways. A table stamped below 3 gets it in step 3 if it lacks
// it, so both renames of step 14 are then passed over. A table stamped 3 to 13 that still has no
// COD_PROVEEDOR gets it in step 14 from I_PROVEEDOR, with COD_ARTICULO from I_ARTICULO.
TRutinaTabla Repuestos() {
  // IMPUESTOS changes from integer to real by being deleted in step 9 and added again in step 10,
  // so the integer values are not kept. The indexes are dropped in step 2 before PROVEEDOR changes
  // type, and again in step 3 before Orden_Articulo is built. Step 12 adds its two without a drop,
  // so Orden_Articulo stays.
  return {
      .tabla = "Repuestos",
      .pasos = {
          {.version = 2,
           .operaciones = {BorrarIndices()},
           .fases = {{CambiarTipo("PROVEEDOR", engine::TFieldType::ftString, 40)}}},
          {.version = 3,
           .operaciones = {SiFalta(Entero("COD_PROVEEDOR")), Entero("COD_ARTICULO")},
           .fases = {{BorrarIndices(), Indice("Orden_Articulo", "PEDIDO;ARTICULO")}}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
          {.version = 6, .operaciones = {Entero("FAMILIA"), Texto("S_FAMILIA", 30)}},
          {.version = 7, .operaciones = {Entero("IMPUESTOS")}},
          {.version = 8, .operaciones = {Entero("COD_PEDIDO")}},
          {.version = 9, .operaciones = {Borrar("IMPUESTOS")}},
          {.version = 10, .operaciones = {Real("IMPUESTOS"), Entero("TIPO_IMPUESTO"), Entero("ANIO")}},
          {.version = 11,
           .operaciones = {Real("IMPORTE"), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE"),
                           Real("TOTAL")}},
          {.version = 12, .operaciones = {Indice("Orden_Familia", "S_FAMILIA"), Indice("Orden_Proveedor", "PROVEEDOR")}},
          {.version = 13, .operaciones = {Texto("COD_BARRAS", 60)}},
          // Only a table without COD_PROVEEDOR (the article first: after the
          // supplier's rename the guard no longer holds).
          {.version = 14,
           .operaciones = {SiFalta(Renombrar("I_ARTICULO", "COD_ARTICULO"), "COD_PROVEEDOR"),
                           SiFalta(Renombrar("I_PROVEEDOR", "COD_PROVEEDOR"), "COD_PROVEEDOR")}},
      }};
}

// IMPUESTOS is an integer in step 5, goes in step 6 and returns as a real in step 7, next to an
// integer TIPO_IMPUESTO. The delete needs a step of its own between the two, because both columns
// have the same name.
TRutinaTabla RecepRep() {
  // This history only adds and deletes fields; it renames nothing and leaves the indexes alone.
  // The order therefore matters just for names that occur more than once.
  return {.tabla = "RecepRep",
          .pasos = {
              {.version = 2, .operaciones = {Entero("RECIBIDO_POR")}},
              {.version = 3, .operaciones = {Logico("fPRUEBA")}},
              {.version = 4, .operaciones = {Entero("COD_ARTICULO")}},
              {.version = 5,
               .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30), Entero("FAMILIA"), Texto("S_FAMILIA", 30),
                               Entero("IMPUESTOS")}},
              {.version = 6, .operaciones = {Borrar("IMPUESTOS")}},
              {.version = 7, .operaciones = {Real("IMPUESTOS"), Entero("TIPO_IMPUESTO"), Entero("COD_PEDIDO")}},
              {.version = 8,
               .operaciones = {Real("IMPORTE"), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE"),
                               Real("TOTAL")}},
              {.version = 9, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
              {.version = 10, .operaciones = {Logico("SUMAR_STOCK")}},
              {.version = 11, .operaciones = {Texto("ALBARAN", 12)}},
              {.version = 12, .operaciones = {Texto("S_RECIBIDO_POR", 40)}},
          }};
}

// The integer tax type keeps its values here: step 9 renames IMPUESTOS to TIPO_IMPUESTO, and step
// 10 adds a new real IMPUESTOS under the freed name. A row with 2 in IMPUESTOS at version 8 has 2
// in TIPO_IMPUESTO at version 9. Putting the additions first would collide with the old column.
TRutinaTabla EntraRep() {
  // Step 7 drops the indexes, among them those of step 5, ahead of the renames in step 9. Step 11
  // rebuilds them as nine, using the renamed FECHA and S_FAMILIA and the brand and model texts
  // from step 10. Step 15 appends a tenth on ALBARAN, the column added in step 14.
  return {.tabla = "EntraRep",
          .pasos = {
              {.version = 2, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
              {.version = 3, .operaciones = {Tamano("REFERENCIA", 30)}},
              {.version = 4, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
              {.version = 5, .operaciones = {Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA")}},
              {.version = 6, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO")}},
              {.version = 7, .operaciones = {BorrarIndices()}},
              {.version = 8, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
              {.version = 9,
               .operaciones = {Renombrar("FECHA_ENTRA", "FECHA"), Renombrar("IMPUESTOS", "TIPO_IMPUESTO"),
                               Renombrar("GRUPO_REPU", "FAMILIA"), Renombrar("S_GRUPO_REPU", "S_FAMILIA")}},
              {.version = 10,
               .operaciones = {Entero("MARCA_ARTI"), Entero("MODELO_ARTI"), Texto("S_MARCA_ARTI", 20),
                               Texto("S_MODELO_ARTI", 20), Real("IMPORTE"), Real("BASE_IMPONIBLE"), Real("IMPUESTOS"),
                               Real("TOTAL")}},
              {.version = 11,
               .operaciones = {Indice("Orden_Fecha", "FECHA;ARTICULO"), Indice("Orden_Articulo", "ARTICULO"),
                               Indice("Orden_Ref", "REFERENCIA"), Indice("Orden_Familia", "S_FAMILIA;ARTICULO"),
                               Indice("Orden_Marca", "S_MARCA_ARTI"), Indice("Orden_Modelo", "S_MODELO_ARTI"),
                               Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR")}},
              {.version = 12, .operaciones = {Texto("COD_BARRAS", 60)}},
              {.version = 13, .operaciones = {Entero("NUM_PEDIDO"), Entero("COD_RECEREP")}},
              {.version = 14, .operaciones = {Texto("ALBARAN", 12)}},
              {.version = 15, .operaciones = {Indice("Orden_Albaran", "ALBARAN;ARTICULO")}},
          }};
}

}  // namespace

// Appends sixteen routines and leaves what r already holds. Appending can move the vector's
// elements, so pointers to routines in r may be taken only once nothing more is added. A new
// warehouse table needs its entry here, since the functions above are local to this file and reach
// the outside only through this list.
void AnadirRutinasAlmacen(std::vector<TRutinaTabla>& r) {
  r.push_back(Materiales());
  r.push_back(PedidoRep());
  r.push_back(Recepcion());
  r.push_back(RepuAverias());
  r.push_back(RepuMantto());
  r.push_back(RepuMatri());
  r.push_back(Pedidos());
  r.push_back(StockRep());
  r.push_back(SalidaRep());
  r.push_back(HistoSaleRep());
  r.push_back(Repuestos());
  r.push_back(RecepRep());
  r.push_back(EntraRep());
  // These steps only add fields, so a table stamped 3 gets just the last one and its existing
  // columns stay as they are.
  r.push_back({.tabla = "RepuOtrosServ",
               .pasos = {{.version = 2, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
                         {.version = 3, .operaciones = {Entero("TIPO_IMPUESTO")}},
                         {.version = 4,
                          .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"),
                                          Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Real("IMPORTE"), Real("TOTAL")}}}});
  // Step 3 drops the indexes before PROVEEDOR_S is renamed, and step 5 builds eight that need the
  // new name as well as MARCA and MODELO, both from step 4. Orden_Familia is keyed on S_GRUPO, as
  // the table has no family column in this list. PRECIO and IMPUESTOS can go last because no index
  // of step 5 uses them.
  r.push_back({.tabla = "StockMinRep",
               .pasos = {
                   {.version = 2, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
                   {.version = 3, .operaciones = {BorrarIndices()}},
                   {.version = 4,
                    .operaciones = {Renombrar("PROVEEDOR_S", "S_PROVEEDOR"), Texto("MARCA", 20), Texto("MODELO", 20)}},
                   {.version = 5,
                    .operaciones = {Indice("Orden_Familia", "S_GRUPO;ARTICULO"), Indice("Orden_Articulo", "ARTICULO"),
                                    Indice("Orden_Ref", "REFERENCIA"), Indice("Orden_Marca", "MARCA"),
                                    Indice("Orden_Modelo", "MODELO"), Indice("Orden_Tipo", "TIPO"),
                                    Indice("Orden_Medida", "MEDIDA"), Indice("Orden_Proveedor", "S_PROVEEDOR")}},
                   {.version = 6, .operaciones = {Borrar("PRECIO"), Borrar("IMPUESTOS")}},
               }});
  // No step here adds the IMPUESTOS that step 7 deletes, so it must come with the table.
  // TIPO_IMPUESTO from step 3 is a different column and stays.
  r.push_back({.tabla = "RepuRev",
               .pasos = {
                   {.version = 2, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
                   {.version = 3, .operaciones = {Entero("TIPO_IMPUESTO")}},
                   {.version = 4, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
                   {.version = 5,
                    .operaciones = {Real("IMPORTE"), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE")}},
                   {.version = 6, .operaciones = {Texto("S_GRUPO_REPU", 30)}},
                   {.version = 7, .operaciones = {Borrar("IMPUESTOS")}},
               }});
}

}  // namespace schema::estructura
