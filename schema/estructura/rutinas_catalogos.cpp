// The structural history of the small catalogues: payment forms, tyre and
// vehicle brands and models, tyres, other fuel tanks, suppliers, services,
// workshops, vehicle types, routes and revision types.
#include <vector>

#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// A catalogue whose steps are the sample flag and, maybe, one index.
TRutinaTabla Catalogo(const std::string& tabla, std::vector<TOperacion> tres, bool borra_indices = false) {
  if (borra_indices) tres.insert(tres.begin(), BorrarIndices());
  TRutinaTabla r{.tabla = tabla, .pasos = {{.version = 2, .operaciones = {Logico("fPrueba")}}}};
  if (!tres.empty()) r.pasos.push_back({.version = 3, .operaciones = std::move(tres)});
  return r;
}

}  // namespace

void AnadirRutinasCatalogos(std::vector<TRutinaTabla>& r) {
  r.push_back(Catalogo("FormaPagoCombus", {Indice("Orden_FormaPago", "FORMA_PAGO")}, true));
  r.push_back(Catalogo("MarcaNeu", {Tamano("MARCA", 40)}));
  // The brands' index finding is never set (no index is selected when the
  // folder is scanned): CODMARCA stays and Orden_Marca is built again.
  r.push_back({.tabla = "Marcas",
               .pasos = {
                   {.version = 2, .operaciones = {Autoinc("CODIGO")}},
                   {.version = 3, .operaciones = {Logico("fPrueba")}},
                   {.version = 4, .operaciones = {BorrarPrimerIndice()}},
                   {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Marca", "MARCA")}},
                   {.version = 6},
                   {.version = 7, .operaciones = {BorrarIndices(), Indice("Orden_Marca", "MARCA")}},
               }});
  r.push_back({.tabla = "Modelos",
               .pasos = {
                   {.version = 2, .operaciones = {Autoinc("CODIGO")}},
                   {.version = 3, .operaciones = {Logico("fPrueba")}},
                   {.version = 4, .operaciones = {BorrarPrimerIndice()}},
                   {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Modelo", "CODMARCA;MODELO")}},
                   {.version = 9, .operaciones = {Texto("S_MARCA", 20)}},
                   {.version = 11, .operaciones = {Borrar("CODMODELO")}},
                   {.version = 12, .operaciones = {BorrarIndices(), Indice("Orden_Modelo", "MODELO")}},
               }});
  r.push_back(Catalogo("Neumaticos", {}));
  r.push_back(Catalogo("OtrosDepCombus", {Indice("Orden_Deposito", "DEPOSITO")}, true));
  // Here DESCUENTO is the integer and TIPO_DESCUENTO the float.
  r.push_back(Catalogo("Proveedores", {Entero("DESCUENTO"), Real("TIPO_DESCUENTO")}));
  r.push_back(Catalogo("Servicios", {Indice("Orden_Servicio", "SERVICIO")}));
  r.push_back(Catalogo("Talleres", {Indice("Orden_Taller", "TALLER")}));
  r.push_back(Catalogo("TipoVehi", {Indice("Orden_TipoVehi", "TIPO_VEHI")}));
  // The last step is 2 and the target 3: a table at 2 is rebuilt as it is.
  r.push_back(Catalogo("Rutas", {}));
  r.push_back(Catalogo("Revisiones", {}));
  r.push_back({.tabla = "LocaEqui",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Loca", "LOCALIZACION")}}}});
  r.push_back({.tabla = "LocaVehi",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Loca", "LOCALIZACION")}}}});
  r.push_back({.tabla = "LocaNeu",
               .pasos = {{.version = 2, .operaciones = {BorrarPrimerIndice()}},
                         {.version = 3, .operaciones = {Entero("NUM_ORDEN")}},
                         {.version = 4, .operaciones = {BorrarIndices(), Indice("Orden_Numero", "NUM_ORDEN")}}}});
  // Taxes: the unique primary index on the rate that step 3 once built and
  // step 4 dropped again is never built (two rows of one rate would be
  // lost); step 4 drops the first index only when a table an older program
  // took to 3 has that primary index.
  r.push_back({.tabla = "Impuestos",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Impuesto", "IMPUESTOS")}},
                         {.version = 3, .operaciones = {BorrarIndices()}},
                         {.version = 4, .operaciones = {BorrarPrimario(), Indice("Orden_Impuesto", "IMPUESTOS")}}}});
  r.push_back({.tabla = "ConductorVehi",
               .pasos = {{.version = 2, .operaciones = {Texto("ACCION", 10)}},
                         {.version = 3, .operaciones = {Logico("MODIFICADO")}}}});
  // Discounts: as the taxes, the transient unique primary index on the
  // rate is never built.
  r.push_back({.tabla = "Descuentos",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices()}},
                         {.version = 3, .operaciones = {BorrarPrimario(), Indice("Orden_Descto", "DESCUENTO")}}}});
  r.push_back({.tabla = "MarcasEqui",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Marca", "MARCA")}}}});
  r.push_back({.tabla = "ModelosEqui",
               .pasos = {{.version = 2, .operaciones = {Indice("Orden_Modelo", "MODELO")}},
                         {.version = 3, .operaciones = {Entero("CODMARCA")}}}});
  r.push_back({.tabla = "Empresas",
               .pasos = {{.version = 2, .operaciones = {Logico("fPrueba")}},
                         {.version = 3, .operaciones = {Blob("LOGOTIPO")}},
                         {.version = 4, .operaciones = {Texto("CIF_NIF", 20)}},
                         {.version = 5,
                          .operaciones = {Indice("Orden_Empre", "EMPRESA"), Indice("Orden_Poblacion", "POBLACION"),
                                          Indice("Orden_Provincia", "PROVINCIA")}}}});
  r.push_back({.tabla = "Cargos", .pasos = {{.version = 2, .operaciones = {Tamano("CARGO", 40)}}}});
}

}  // namespace schema::estructura
