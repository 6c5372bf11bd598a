// The structural history of the tables introduced last: the histories and
// lists of fuel use, tasks and other tasks, months and order numbers, the
// accident, vehicle, parts, warehouse-entry, kilometre and maintenance
// histories, stock regularisation, returns, breakdown groups done and
// invoices.
#include <vector>

#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// A table whose one step (2) adds `ops`.
TRutinaTabla UnPaso(const std::string& tabla, std::vector<TOperacion> ops) {
  // The list is moved into the step, so a caller hands over a fresh list for each table. The step
  // and table members not named here keep their defaults: no phases, no fills and no step zero.
  return {.tabla = tabla, .pasos = {{.version = 2, .operaciones = std::move(ops)}}};
}

// The old fields end in _S (MARCA_S) and the new ones start with S_ (S_MARCA). Step 3 drops the
// indexes before step 4 renames the fields, and step 5 builds keys on the new names, so these
// three must stay in this order. AnadirPasosIndices later appends one more step to this table and
// throws unless the catalogue's version is exactly one above the last step here. With 7 as the
// last step that version is 8, and a new step 8 would need 9 there.
TRutinaTabla HistoMatriculas() {
  return {
      .tabla = "HistoMatriculas",
      .pasos = {
          {.version = 2,
           .operaciones = {Entero("KM_INICIO"), Real("HORAS_INICIO"), Real("CAPACIDAD"), Real("PRECIO_COMPRA"),
                           Real("ANOS_VIDA"), Real("KM_ANO"), Real("HORAS_ANO"), Real("VIDA_UTIL"),
                           Entero("CONTROL_MANTTO")}},
          {.version = 3, .operaciones = {BorrarIndices()}},
          {.version = 4,
           .operaciones = {Renombrar("MARCA_S", "S_MARCA"), Renombrar("MODELO_S", "S_MODELO"),
                           Renombrar("EMPRESA_S", "S_EMPRESA"), Renombrar("TIPOVEHI_S", "S_TIPOVEHI")}},
          {.version = 5,
           .operaciones = {Indice("Orden_Matri", "MATRICULA"), Indice("Orden_Marca", "S_MARCA;MATRICULA"),
                           Indice("Orden_Modelo", "S_MODELO;MATRICULA"), Indice("Orden_Empre", "S_EMPRESA;COD_UNIDAD"),
                           Indice("Orden_CodUnidad", "COD_UNIDAD;MATRICULA"),
                           Indice("Orden_TipoVehi", "S_TIPOVEHI;MATRICULA"),
                           Indice("Orden_Empre_Matri", "S_EMPRESA;MATRICULA"),
                           Indice("Orden_FechaAlta", "FECHA_ALTA;MATRICULA"), Indice("Orden_Conductor", "S_CONDUCTOR"),
                           Indice("Empre_Marca", "S_EMPRESA;S_MARCA"), Indice("Empre_Modelo", "S_EMPRESA;S_MODELO"),
                           Indice("Empre_CodUni", "S_EMPRESA;COD_UNIDAD"), Indice("Empre_Tipo", "S_EMPRESA;S_TIPOVEHI"),
                           Indice("Orden_LocaVehi", "S_LOCALIZACION")}},
          {.version = 6, .operaciones = FotosEstado()},
          {.version = 7, .operaciones = {Texto("CARPETA_DOC", 250)}},
      }};
}

}  // namespace

// Appends one routine per table and leaves the entries already in `r` alone. It has to run before
// AnadirPasosIndices, which looks up HistoMatriculas and Facturas by name and throws if either is
// absent.
void AnadirRutinasHistoricos(std::vector<TRutinaTabla>& r) {
  // These twelve tables share a single step that adds the logical field fPrueba with the default
  // "False" that Logico supplies.
  for (const char* tabla : {"HistoCombusUsaEqui", "HistoCombusUsaVehi", "HistoOtrasTarManReali",
                            "HistoOtrasTarMttoEquiReali", "HistoTareasManttoReali", "OtrasTareasMantto",
                            "OtrasTareasManttoEqui", "OtrasTarManttoReali", "OtrasTarMttoEquiReali", "TareasManttoEqui",
                            "Meses", "NumPedido"}) {
    r.push_back(UnPaso(tabla, {Logico("fPrueba")}));
  }
  // The totals and the workshop dates stay under separate versions: a table stamped 2 has the
  // three totals but still lacks ENTRA_TALLER, SALE_TALLER and DIAS_TALLER.
  r.push_back({.tabla = "HistoAccidentes",
               .pasos = {{.version = 2, .operaciones = {Real("TOTAL_MOB"), Real("TOTAL_MAT"), Real("TOTAL_REP_EXT")}},
                         {.version = 3,
                          .operaciones = {Fecha("ENTRA_TALLER"), Fecha("SALE_TALLER"), Entero("DIAS_TALLER")}}}});
  r.push_back(UnPaso("RegularizarStockRep", {Real("PRECIO"), Real("IMPORTE"), Real("BASE_IMPONIBLE"),
                                             Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Entero("TIPO_IMPUESTO"),
                                             Real("IMPUESTOS"), Real("TOTAL")}));
  r.push_back(HistoMatriculas());
  // The bar code belongs to step 2 and the two article texts to step 3. The tables of the next
  // loop take the bar code alone, so their history ends at 2.
  r.push_back({.tabla = "HistoRepuMantto",
               .pasos = {{.version = 2, .operaciones = {Texto("COD_BARRAS", 60)}},
                         {.version = 3, .operaciones = {Texto("S_ARTICULO", 40), Texto("ARTI_REPU", 40)}}}});
  for (const char* tabla : {"RepuRuedas", "HistoRepuRuedas", "HistoRepuAcci", "HistoRepuMttoEqui", "HistoEntraRep"}) {
    r.push_back(UnPaso(tabla, {Texto("COD_BARRAS", 60)}));
  }
  r.push_back(UnPaso("HistoKilometros", {Entero("COD_KM")}));
  for (const char* tabla : {"DevolucionesRep", "HistoDevoRep"}) {
    r.push_back(UnPaso(tabla, {Texto("ESTADO", 10), Fecha("FECHA_ABONO"), Texto("DOC_ABONO", 12)}));
  }
  for (const char* tabla : {"GrupoAveriaRealizada", "HistoGrupAverReali"}) {
    r.push_back(UnPaso(tabla, {Entero("COD_EQUIPO")}));
  }
  r.push_back(UnPaso("HistoManttoEqui", {Texto("NUM_PEDIDO", 15), Real("TOTAL_MOB"), Real("TOTAL_MAT"), Real("TOTAL")}));
  r.push_back({.tabla = "HistoMantto",
               .pasos = {{.version = 2, .operaciones = {Texto("NUM_PEDIDO", 15)}},
                         {.version = 3, .operaciones = {Real("TOTAL_REP_EXT")}}}});
  for (const char* tabla : {"OtrasDevoRep", "HistoOtrasDevoRep"}) {
    r.push_back(UnPaso(tabla, {Entero("TIPO_DESCUENTO"), Entero("TIPO_IMPUESTO")}));
  }
  // Step 3 drops the old indexes first in its own list; placed after the two Indice entries, the
  // drop would remove the indexes just built. AnadirPasosIndices adds a step to this table too, so
  // the catalogue must hold 6, one above the last step here, and both have to move together when a
  // step is added.
  r.push_back({.tabla = "Facturas",
               .pasos = {
                   {.version = 2, .operaciones = {Logico("TIPO_IMPU"), Texto("S_TIPO_IMPU", 10)}},
                   {.version = 3,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA;S_PROVEEDOR"),
                                    Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
                   {.version = 4,
                    .operaciones = {Real("IMPORTE_PAR"), Entero("TIPO_DESCTO_PAR"), Real("DESCUENTO_PAR"),
                                    Real("BASE_IMPO_PAR"), Entero("TIPO_IMPU_PAR"), Real("IMPUESTOS_PAR"),
                                    Real("TOTAL_PAR"), Real("DIFERENCIA")}},
                   {.version = 5, .operaciones = {Entero("TALLER"), Texto("S_TALLER", 40)}},
               }});
  r.push_back(UnPaso("GruposRepu", {Logico("fPrueba")}));
  r.push_back(UnPaso("HistoDocVin", {Logico("fPrueba")}));
  // Same single step as the twelve tables at the top of this function. None of these three is in
  // the list of AnadirPasosIndices, so their history ends at version 2.
  for (const char* tabla : {"DocVinc", "HistoRecursos", "Recursos"}) r.push_back(UnPaso(tabla, {Logico("fPrueba")}));
}

}  // namespace schema::estructura
