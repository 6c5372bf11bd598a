// The structural history of the vehicles' refuelling and the fuel the
// equipment uses.
#include <vector>

#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds one index operation for each name and field-list pair, in the order given. It adds no
// BorrarIndices, so a caller that redefines indexes has to put the drop ahead of the result, as
// p21 and p33 do through Unir. Step 26 of Combustible can use the list bare because step 23 has
// dropped the indexes and no step between them adds one.
std::vector<TOperacion> De(std::initializer_list<std::pair<const char*, const char*>> indices) {
  std::vector<TOperacion> ops;
  for (const auto& [nombre, campos] : indices) ops.push_back(Indice(nombre, campos));
  return ops;
}

// Six columns for three refuelling slots: the integers SURTIDOR1 to SURTIDOR3, then the texts
// S_SURTIDOR1 to S_SURTIDOR3, 20 wide. HistoCombustible and HistoCombusEqui both take them as step
// 2. Step 29 of Combustible spells out the same six by hand, so a change here does not reach that
// table.
std::vector<TOperacion> Surtidores() {
  std::vector<TOperacion> ops;
  // Serie hands each numbered name to the lambda, which decides the column's type. The name
  // arrives by value, so it can be moved on into the operation.
  Serie(ops, "SURTIDOR", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(ops, "S_SURTIDOR", 1, 3, [](std::string n) { return Texto(std::move(n), 20); });
  return ops;
}

// Each index pairs a slot's pump text with the date of the same slot, so S_SURTIDORn and FECHAn
// must both exist before it is built. In Combustible that holds only from step 30 on: the numbered
// dates come with the renames of step 25 and the pump texts with step 29. The two history tables
// get the pump texts in step 2, but no step here adds their dates, so those must already be in the
// table.
std::vector<TOperacion> IndicesSurtidores() {
  return De({{"Orden_Surtidor1", "S_SURTIDOR1;FECHA1"},
             {"Orden_Surtidor2", "S_SURTIDOR2;FECHA2"},
             {"Orden_Surtidor3", "S_SURTIDOR3;FECHA3"}});
}

// Twelve columns, four for each of the three slots. Only the COD_DESCUENTO_ ones are integers; the
// type, the discount and the total are reals. The prefixes end in an underscore, which gives
// TOTAL_1 and not TOTAL1, unlike the pump columns. HistoCombustible and HistoCombusEqui both use
// this list in their step 4, so an edit changes both histories.
std::vector<TOperacion> Descuentos3() {
  std::vector<TOperacion> ops;
  Serie(ops, "COD_DESCUENTO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(ops, "TIPO_DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(ops, "DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(ops, "TOTAL_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  return ops;
}

// A row starts with room for one refuelling and grows to three. Steps 12 to 19 add most of the
// columns ending in 2 and 3, and step 25 gives the first slot's columns the ending 1. Operations
// placed before step 25 must therefore use the bare names, such as FECHA, and later ones the
// numbered names, such as FECHA1. The longer lists are built first and named after the version
// that uses them.
TRutinaTabla Combustible() {
  std::vector<TOperacion> p14, p25, p31;
  // These three flags are short-lived: step 14 adds them and step 28 drops them. They carry a
  // number from the start, so the renames in p25 leave them out.
  Serie(p14, "CH_COMBUS", 1, 3, [](std::string n) { return Logico(std::move(n)); });
  // Only slots 2 and 3 are listed, because the first slot's columns already exist under their bare
  // names: REPOSTADO_POR from step 3, COMBUS_PROPIO from 4, FORMA_PAGO from 5 and DEPOSITO from 6.
  // The loop variable is a copy because the elements of a braced list are const; moving from that
  // copy is what spares a second one.
  for (TOperacion op : {Logico("COMBUS_PROPIO2"), Logico("COMBUS_PROPIO3"), Entero("DEPOSITO2"), Entero("DEPOSITO3"),
                        Entero("FORMA_PAGO2"), Entero("FORMA_PAGO3"), Entero("REPOSTADO_POR2"),
                        Entero("REPOSTADO_POR3")}) {
    p14.push_back(std::move(op));
  }
  // Columns of the first slot that take the ending 1 in step 25. A column not named here keeps its
  // name: S_FORMAPAGO, a different column from S_FORMA_PAGO, stays as it is until step 28 drops
  // it. Step 23 has to come first, since the indexes of step 21 are built on FECHA and would still
  // refer to the old name.
  for (const char* campo : {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "CANTIDAD", "IMPORTE", "COMBUSTIBLE", "REPOSTADO_POR",
                            "H_ANTERIOR", "H_ACTUAL", "COMBUS_PROPIO", "FORMA_PAGO", "DEPOSITO", "PRECIO",
                            "S_COMBUSTIBLE", "S_DEPOSITO", "S_FORMA_PAGO", "S_REPOS_POR", "ORDEN_COMBUS",
                            "S_COMBUS_PROPIO"}) {
    // The new name is the old one plus 1, so KM_ACTUAL becomes KM_ACTUAL1 beside the KM_ACTUAL2
    // and KM_ACTUAL3 of step 17. The target must not exist yet, and no earlier step adds one. A
    // rename is used, not a drop and an add, so that the first slot keeps its data.
    p25.push_back(Renombrar(campo, std::string(campo) + "1"));
  }
  // Eight series of three give 24 columns in step 31. HistoCombustible receives the same 24, with
  // the same types and in the same order, in its step 4.
  Serie(p31, "RECORRIDO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p31, "CONSUMO_MEDIO_KM_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p31, "HORAS_TRABAJO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p31, "CONSUMO_MEDIO_H_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  // From here on the four series match Descuentos3 name for name and type for type, but they are
  // written out separately. A change to the discount columns has to be made in both places if
  // Combustible and its history are to stay alike.
  Serie(p31, "COD_DESCUENTO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p31, "TIPO_DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p31, "DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p31, "TOTAL_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  // The indexes as they stood before the renames, hence FECHA with no number next to FECHA2 and
  // FECHA3. The drop must be the first operation, because Forma_Pago already exists from step 8
  // and is defined again here under the same name.
  const std::vector<TOperacion> p21 = Unir({{BorrarIndices()}, De({{"Orden_Fecha", "S_MATRICULA;FECHA"},
                           {"Orden_Fecha2", "S_MATRICULA;FECHA2"},
                           {"Orden_Fecha3", "S_MATRICULA;FECHA3"},
                           {"Orden_Codigo", "MATRICULA"},
                           {"Forma_Pago", "S_FORMAPAGO;FECHA"},
                           {"Forma_Pago2", "S_FORMAPAGO;FECHA2"},
                           {"Forma_Pago3", "S_FORMAPAGO;FECHA3"}})});
  // This replaces the indexes of steps 26 and 30. The names are reused, so the drop comes first,
  // and the pump indexes are listed again because it removes them too. What changes is the key
  // order of the three date indexes: Orden_Fecha1 goes from S_MATRICULA;FECHA1 to
  // FECHA1;S_MATRICULA, so rows now sort by date first and by plate within a date.
  const std::vector<TOperacion> p33 = Unir({{BorrarIndices()}, De({{"Orden_Fecha1", "FECHA1;S_MATRICULA"},
                           {"Orden_Fecha2", "FECHA2;S_MATRICULA"},
                           {"Orden_Fecha3", "FECHA3;S_MATRICULA"},
                           {"Orden_Matri", "MATRICULA"},
                           {"Forma_Pago1", "S_FORMA_PAGO1;FECHA1"},
                           {"Forma_Pago2", "S_FORMA_PAGO2;FECHA2"},
                           {"Forma_Pago3", "S_FORMA_PAGO3;FECHA3"},
                           {"Orden_Deposito1", "S_DEPOSITO1;FECHA1"},
                           {"Orden_Deposito2", "S_DEPOSITO2;FECHA2"},
                           {"Orden_Deposito3", "S_DEPOSITO3;FECHA3"},
                           {"Orden_Surtidor1", "S_SURTIDOR1;FECHA1"},
                           {"Orden_Surtidor2", "S_SURTIDOR2;FECHA2"},
                           {"Orden_Surtidor3", "S_SURTIDOR3;FECHA3"}})});
  // The order of the steps carries the dependencies: a column is added before an index names it,
  // and the index goes before the column does. S_FORMAPAGO shows the whole path: added in 7,
  // indexed in 8 and again in 21, freed of its indexes in 23 and dropped in 28. The numbering may
  // skip a version, as it does at 27.
  return {
      .tabla = "Combustible",
      .pasos = {
          {.version = 2, .operaciones = {Entero("COMBUSTIBLE")}},
          {.version = 3, .operaciones = {Entero("REPOSTADO_POR")}},
          {.version = 4, .operaciones = {Real("H_ANTERIOR"), Real("H_ACTUAL"), Logico("COMBUS_PROPIO", "")}},
          {.version = 5, .operaciones = {Entero("FORMA_PAGO")}},
          {.version = 6, .operaciones = {Entero("DEPOSITO"), Real("PRECIO")}},
          {.version = 7, .operaciones = {Texto("S_FORMAPAGO", 20)}},
          {.version = 8, .operaciones = {Indice("Forma_Pago", "S_FORMAPAGO;FECHA")}},
          {.version = 9, .operaciones = {Autoinc("CODIGO")}},
          {.version = 10, .operaciones = {Logico("fPRUEBA")}},
          {.version = 11, .operaciones = {Entero("COD_RUTA")}},
          {.version = 12,
           .operaciones = {Real("CANTIDAD2"), Real("CANTIDAD3"), Real("PRECIO2"), Real("PRECIO3"), Real("IMPORTE2"),
                           Real("IMPORTE3")}},
          {.version = 13, .operaciones = {Texto("S_COMBUSTIBLE", 20)}},
          {.version = 14, .operaciones = p14},
          {.version = 15,
           .operaciones = {Entero("COMBUSTIBLE2"), Entero("COMBUSTIBLE3"), Texto("S_COMBUSTIBLE2", 20),
                           Texto("S_COMBUSTIBLE3", 20), Texto("S_DEPOSITO", 20), Texto("S_DEPOSITO2", 20),
                           Texto("S_DEPOSITO3", 20), Texto("S_FORMA_PAGO", 20), Texto("S_FORMA_PAGO2", 20),
                           Texto("S_FORMA_PAGO3", 20), Texto("S_REPOS_POR", 40), Texto("S_REPOS_POR2", 40),
                           Texto("S_REPOS_POR3", 40)}},
          {.version = 16, .operaciones = {Entero("ORDEN_COMBUS")}},
          {.version = 17,
           .operaciones = {Fecha("FECHA2"), Fecha("FECHA3"), Entero("KM_ANTERIOR2"), Entero("KM_ANTERIOR3"),
                           Entero("KM_ACTUAL2"), Entero("KM_ACTUAL3"), Real("H_ANTERIOR2"), Real("H_ANTERIOR3"),
                           Real("H_ACTUAL2"), Real("H_ACTUAL3")}},
          {.version = 18,
           .operaciones = {Texto("S_COMBUS_PROPIO", 2), Texto("S_COMBUS_PROPIO2", 2), Texto("S_COMBUS_PROPIO3", 2)}},
          {.version = 19, .operaciones = {Entero("ORDEN_COMBUS2"), Entero("ORDEN_COMBUS3")}},
          {.version = 20, .operaciones = {Texto("S_MATRICULA", 20)}},
          {.version = 21, .operaciones = p21},
          {.version = 22,
           .operaciones = {Real("MIN_ANTERIOR"), Real("MIN_ANTERIOR2"), Real("MIN_ANTERIOR3"), Real("MIN_ACTUAL"),
                           Real("MIN_ACTUAL2"), Real("MIN_ACTUAL3")}},
          {.version = 23, .operaciones = {BorrarIndices()}},
          {.version = 24,
           .operaciones = {BorrarDefecto("COMBUS_PROPIO2"), BorrarDefecto("COMBUS_PROPIO3"), Texto("ACCION", 10),
                           Entero("COD_COMBUS_RUTA")}},
          {.version = 25, .operaciones = p25},
          {.version = 26,
           .operaciones = De({{"Orden_Fecha1", "S_MATRICULA;FECHA1"},
                              {"Orden_Fecha2", "S_MATRICULA;FECHA2"},
                              {"Orden_Fecha3", "S_MATRICULA;FECHA3"},
                              {"Orden_Matri", "MATRICULA"},
                              {"Forma_Pago1", "S_FORMA_PAGO1;FECHA1"},
                              {"Forma_Pago2", "S_FORMA_PAGO2;FECHA2"},
                              {"Forma_Pago3", "S_FORMA_PAGO3;FECHA3"},
                              {"Orden_Deposito1", "S_DEPOSITO1;FECHA1"},
                              {"Orden_Deposito2", "S_DEPOSITO2;FECHA2"},
                              {"Orden_Deposito3", "S_DEPOSITO3;FECHA3"}})},
          {.version = 28,
           .operaciones = {Borrar("CH_COMBUS1"), Borrar("CH_COMBUS2"), Borrar("CH_COMBUS3"), Borrar("MES"),
                           Borrar("ANIO"), Borrar("S_FORMAPAGO")}},
          {.version = 29,
           .operaciones = {Entero("SURTIDOR1"), Entero("SURTIDOR2"), Entero("SURTIDOR3"), Texto("S_SURTIDOR1", 20),
                           Texto("S_SURTIDOR2", 20), Texto("S_SURTIDOR3", 20)}},
          {.version = 30, .operaciones = IndicesSurtidores()},
          {.version = 31, .operaciones = p31},
          {.version = 32, .operaciones = {Memo("NOTAS_1"), Memo("NOTAS_2"), Memo("NOTAS_3")}},
          {.version = 33, .operaciones = p33},
          // Step 34 rebuilt the indexes as a fresh database had them then,
          // without the pumps' ones; the rebuild of the last step (35)
          // brings them, to a database stamped 34 too.
          {.version = 34},
      }};
}

// No step here depends on another. The first removes EQUIPO together with its contents; the rest
// only add columns.
TRutinaTabla CombusUsaEqui() {
  return {.tabla = "CombusUsaEqui",
          .pasos = {
              {.version = 2, .operaciones = {Borrar("EQUIPO")}},
              {.version = 3, .operaciones = {Texto("S_COMBUS_PROPIO", 2)}},
              {.version = 4, .operaciones = {Texto("ACCION", 10)}},
              {.version = 5, .operaciones = {Logico("fPrueba")}},
          }};
}

// Several names change meaning on the way. TIPO_VEHI is a text from step 4 but an integer after
// step 14, and S_COMBUSTIBLE from step 9 becomes DEPOSITO, after which step 15 adds a new, empty
// S_COMBUSTIBLE. Check which version a step belongs to before relying on a column's name or type.
TRutinaTabla SaleCombus() {
  // Steps 13 to 16 must stay in this order. The indexes go first, since Orden_TipoVehi is built on
  // TIPO_VEHI. In step 14 the text TIPO_VEHI has to move to S_TIPO_VEHI before I_TIPO_VEHI can
  // take its name. Step 15 then reuses COMBUSTIBLE and S_COMBUSTIBLE, which the renames have
  // freed, and step 16 builds the indexes on the new names.
  return {
      .tabla = "SaleCombus",
      .pasos = {
          {.version = 2, .operaciones = {Autoinc("CODIGO")}},
          {.version = 3, .operaciones = {Logico("fPrueba")}},
          {.version = 4, .operaciones = {Texto("COD_UNIDAD", 10), Texto("TIPO_VEHI", 30)}},
          {.version = 5,
           .operaciones = {Indice("Orden_CodVehi", "COD_UNIDAD;FECHA"), Indice("Orden_TipoVehi", "TIPO_VEHI;FECHA")}},
          {.version = 6, .operaciones = {Entero("KM_ANTERIOR"), Entero("KM_ACTUAL")}},
          {.version = 7, .operaciones = {Texto("S_MATRICULA", 15)}},
          {.version = 8, .operaciones = {Indice("Orden_Matri", "S_MATRICULA;FECHA")}},
          {.version = 9,
           .operaciones = {Entero("EQUIPO"), Entero("COD_EQUI"), Texto("S_COMBUSTIBLE", 20), Texto("S_MARCA", 20),
                           Texto("S_MODELO", 20), Real("HORAS_ANT"), Real("MIN_ANT"), Real("HORAS_ACT"),
                           Real("MIN_ACT")}},
          {.version = 10, .operaciones = {Tamano("S_MATRICULA", 20)}},
          {.version = 11, .operaciones = {Entero("I_TIPO_VEHI")}},
          {.version = 12, .operaciones = {Entero("COD_RUTA")}},
          {.version = 13, .operaciones = {BorrarIndices()}},
          {.version = 14,
           .operaciones = {Renombrar("COMBUSTIBLE", "COD_DEPOSITO"), Renombrar("S_COMBUSTIBLE", "DEPOSITO"),
                           Renombrar("TIPO_VEHI", "S_TIPO_VEHI"), Renombrar("EQUIPO", "COD_EQUIPO"),
                           Renombrar("I_TIPO_VEHI", "TIPO_VEHI"), Renombrar("COD_RUTA", "COD_COMBUS_RUTA")}},
          {.version = 15,
           .operaciones = {Entero("COMBUSTIBLE"), Texto("S_COMBUSTIBLE", 20), Real("IMPORTE"), Texto("S_EQUIPO", 40),
                           Entero("TIPO_EQUI"), Entero("COD_COMBUS_VEHI"), Entero("COD_COMBUS_EQUI")}},
          {.version = 16,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA;DEPOSITO;S_MATRICULA;"),
                           Indice("Orden_Deposito", "DEPOSITO;S_MATRICULA;FECHA"),
                           Indice("Orden_CodVehi", "COD_UNIDAD;DEPOSITO;S_MATRICULA;FECHA"),
                           Indice("Orden_TipoVehi", "S_TIPO_VEHI;DEPOSITO;S_MATRICULA;FECHA"),
                           Indice("Orden_Matri", "S_MATRICULA;DEPOSITO;FECHA")}},
          {.version = 17, .operaciones = {Borrar("ANIO"), Borrar("COD_EQUI"), Borrar("MIN_ANT"), Borrar("MIN_ACT")}},
          {.version = 18, .operaciones = {Real("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("TOTAL")}},
      }};
}

// Step 5 wraps its drops in SiTiene because no step here adds MATRICULA2, MATRICULA3 or their S_
// counterparts, so a table may reach version 5 with or without them.
TRutinaTabla HistoCombustible() {
  std::vector<TOperacion> p4;
  Serie(p4, "RECORRIDO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p4, "CONSUMO_MEDIO_KM_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p4, "HORAS_TRABAJO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p4, "CONSUMO_MEDIO_H_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  // The braced list holds its own copy of p4, so assigning the joined result back to p4 is well
  // defined. The discount columns end up after the distance, hours and consumption ones.
  p4 = Unir({p4, Descuentos3()});
  return {.tabla = "HistoCombustible",
          .pasos = {
              {.version = 2, .operaciones = Surtidores()},
              {.version = 3, .operaciones = IndicesSurtidores()},
              {.version = 4, .operaciones = p4},
              {.version = 5,
               .operaciones = {SiTiene(Borrar("MATRICULA2")), SiTiene(Borrar("MATRICULA3")),
                               SiTiene(Borrar("S_MATRICULA2")), SiTiene(Borrar("S_MATRICULA3"))}},
              {.version = 6, .operaciones = {Memo("NOTAS_1"), Memo("NOTAS_2"), Memo("NOTAS_3")}},
          }};
}

}  // namespace

// Appends to r and leaves what is already there, so several groups can be gathered in one vector.
// Tables with long or computed step lists have their own function above; the others are written in
// place.
void AnadirRutinasCombustible(std::vector<TRutinaTabla>& r) {
  r.push_back(Combustible());
  r.push_back(CombusUsaEqui());
  r.push_back(SaleCombus());
  r.push_back(HistoCombustible());
  // Built wholly from the shared lists, so it gets the same pump columns, pump indexes and
  // discount columns as HistoCombustible. The indexes of step 3 need the texts that step 2 adds.
  r.push_back({.tabla = "HistoCombusEqui",
               .pasos = {{.version = 2, .operaciones = Surtidores()},
                         {.version = 3, .operaciones = IndicesSurtidores()},
                         {.version = 4, .operaciones = Descuentos3()}}});
  // The same three reals that SaleCombus gains in its step 18. They carry no number, because these
  // tables hold one discount per row and not three.
  r.push_back({.tabla = "HistoSaleCombus",
               .pasos = {{.version = 2, .operaciones = {Real("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("TOTAL")}}}});
  r.push_back({.tabla = "Combustibles", .pasos = {{.version = 2, .operaciones = {Logico("fPRUEBA")}}}});
  // The integer CODIGO of steps 2 goes and comes back as the record's
  // autoincrement key; its old values are not kept.
  r.push_back({.tabla = "DepoCombus",
               .pasos = {
                   {.version = 2, .operaciones = {Entero("CODIGO")}},
                   {.version = 3, .operaciones = {Logico("fPRUEBA")}},
                   {.version = 4,
                    .operaciones = {Borrar("Codigo"), Borrar("fPrueba")},
                    .fases = {{Autoinc("CODIGO"), Logico("fPRUEBA")}}},
                   {.version = 5, .operaciones = {Real("PRECIO_ORI")}},
                   {.version = 6, .operaciones = {Real("IMPORTE_MONEDA"), Logico("DEPO_COMBUS_C_I")}},
                   {.version = 7, .operaciones = {Texto("S_COMBUSTIBLE", 20)}},
                   {.version = 8, .operaciones = {Real("IMPORTE")}},
                   {.version = 9, .operaciones = {Renombrar("S_COMBUSTIBLE", "DEPOSITO")}},
                   {.version = 10, .operaciones = {Indice("Orden_Deposito", "DEPOSITO")}},
                   {.version = 11, .operaciones = {Borrar("DEPO_COMBUS_C_I")}},
                   {.version = 12, .operaciones = {Real("CONTADOR_DEPO")}},
               }});
  // CODIGO turns from an integer into an autoincrement key over two versions: step 4 removes it
  // and step 5 adds it again, so the old numbers are lost. Step 12 can index DEPOSITO only because
  // step 10 has added it. The renames in steps 11, 13 and 14 keep the stored values: the flag
  // DEPO_COMBUS_C_I lives on as F_CANTIDAD, whereas DepoCombus drops its column of that name.
  r.push_back({.tabla = "EntraCombus",
               .pasos = {
                   {.version = 2, .operaciones = {Entero("CODIGO")}},
                   {.version = 3, .operaciones = {Logico("fPRUEBA")}},
                   {.version = 4, .operaciones = {Borrar("CODIGO")}},
                   {.version = 5, .operaciones = {Autoinc("CODIGO")}},
                   {.version = 6,
                    .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_IMPUESTO"),
                                    Real("IMP_DESCARGA")}},
                   {.version = 7, .operaciones = {Real("IMP_TOTAL"), Texto("S_COMBUSTIBLE", 20)}},
                   {.version = 8,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"),
                                    Indice("Orden_Combus", "S_COMBUSTIBLE;FECHA"),
                                    Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
                   {.version = 9, .operaciones = {Real("IMPORTE_MONEDA"), Logico("DEPO_COMBUS_C_I")}},
                   {.version = 10, .operaciones = {Entero("COD_DEPOSITO"), Texto("DEPOSITO", 20)}},
                   {.version = 11, .operaciones = {Renombrar("IMP_TOTAL", "TOTAL"), Real("IMPORTE"), Real("IMPUESTOS")}},
                   {.version = 12,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Depo", "DEPOSITO;FECHA"),
                                    Indice("Orden_Proveedor", "S_PROVEEDOR;DEPOSITO;FECHA")}},
                   {.version = 13, .operaciones = {Renombrar("PRECIO", "PRECIO_INICIAL"), Real("PRECIO_FINAL")}},
                   {.version = 14, .operaciones = {Renombrar("DEPO_COMBUS_C_I", "F_CANTIDAD"), Logico("F_MONEDA")}},
               }});
  // The trailer flag, except in a database whose settings say "V5.0"
  // (read from Config as it stands).
  r.push_back({.tabla = "CombusVehi",
               .pasos = {
                   {.version = 2,
                    .operaciones = {Logico("COMBUS_REMOLQUE")},
                    .si_version_config = std::make_pair(std::string("V5.0"), false)},
                   {.version = 3, .operaciones = {Texto("ACCION", 10)}},
                   {.version = 4, .operaciones = {Logico("MODIFICADO")}},
                   {.version = 5},
                   {.version = 6, .operaciones = {Logico("fPrueba")}},
                   {.version = 7,
                    .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRICULA"),
                                    Indice("Orden_Combus", "COMBUSTIBLE")}},
                   {.version = 8, .operaciones = {Entero("DEPO_PREF"), Texto("S_DEPO_PREF", 20)}},
               }});
}

}  // namespace schema::estructura
