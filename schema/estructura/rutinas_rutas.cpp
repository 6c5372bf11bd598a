// The structural history of the route sheets.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// The first seven route-sheet indexes of step 8.
std::vector<TOperacion> IndicesHojas7() {
  // Steps 8, 25 and 28 of HojasRuta share this list, so an edit here changes three steps at once.
  // The keys use MATRICULA_S and CONDUCTOR_S, the names that hold until step 36 renames them to
  // S_MATRICULA and S_CONDUCTOR; that is why step 37 spells out its own indexes instead of calling
  // this. S_TIPO_VEHI, S_MARCA and S_MODELO have to exist first, and step 8 is the one that adds
  // them.
  return {Indice("Orden_Fecha", "FECHA_SALE;MATRICULA_S"),
          Indice("Orden_Conductor", "CONDUCTOR_S;FECHA_SALE;MATRICULA_S"),
          Indice("Orden_Matri", "MATRICULA_S;FECHA_SALE"),
          Indice("Orden_CodUnidad", "COD_UNIDAD;FECHA_SALE"),
          Indice("Orden_TipoVehi", "S_TIPO_VEHI;FECHA_SALE"),
          Indice("Orden_Marca", "S_MARCA;FECHA_SALE"),
          Indice("Orden_Modelo", "S_MODELO;FECHA_SALE")};
}

// Builds versions 2 to 40 without gaps. Steps that carry code besides their operations are
// prepared as locals and then placed in the list by version. A field changes type by copy, drop
// and add in separate steps, so the order of the steps decides whether the old data survives.
TRutinaTabla HojasRuta() {
  // Saves the old RUTA before its name is reused: step 10 copies it as text into the memo
  // ITINERARIO, step 11 drops RUTA and step 12 adds it again as an integer. After step 11 there
  // would be no old route left to copy.
  TPaso itinerario{.version = 10, .operaciones = {Memo("ITINERARIO")}};
  itinerario.despues.push_back(PorRegistro("HojasRuta.ITINERARIO", [](engine::TEngineTable& t) {
    t.FieldByName("ITINERARIO").SetAsString(t.FieldByName("RUTA").AsString());
  }));
  // Step 24 carries the number in EXPEDIENTE over to a text field and has to come before step 31,
  // which drops EXPEDIENTE. By then no index rests on the old field: step 22 clears those built in
  // steps 18 and 20, and step 28 builds Orden_Expediente over S_EXPEDIENTE.
  TPaso expediente{.version = 24, .operaciones = {Texto("S_EXPEDIENTE", 10)}};
  expediente.despues.push_back(PorRegistro(
      "HojasRuta.S_EXPEDIENTE",
      [](engine::TEngineTable& t) {
        // The apostrophes are part of the stored text: EXPEDIENTE 123 becomes '123', five
        // characters. The field is 10 wide, so the pair leaves room for eight digits. The filter
        // below passes over rows with 0 or less, which therefore do not end up holding '0'.
        t.FieldByName("S_EXPEDIENTE").SetAsString("'" + std::to_string(t.FieldByName("EXPEDIENTE").AsInteger()) + "'");
      },
      [](engine::TEngineTable& t) { return t.FieldByName("EXPEDIENTE").AsInteger() > 0; }));
  // The old layout's fields, only where it still has ANIO (ANIO goes last).
  std::vector<TOperacion> antiguos;
  // These names come from different moments of the history: HORAS_INI from step 7, KM_APROX from
  // step 13, S_RUTA from step 36. RUTA is the integer of step 12, no longer the text saved at step
  // 10. ITINERARIO goes as a memo, and step 39 adds the name back as a text of 100.
  for (const char* campo : {"MES", "DISPONIBLE", "AVERIADO", "TALLER", "ACCIDENTE", "BAJA", "REPOSTADO", "CONSUMIDO",
                            "COMBUSTIBLE", "CANTIDAD_ACEITE", "RUTA", "KM_APROX", "ITINERARIO", "HORAS_INI", "HORAS_FIN",
                            "MIN_INI", "MIN_FIN", "PRECIO_KM", "IMPORTE_TARIFA_RUTA", "S_RUTA", "COD_ITINERARIO",
                            "S_ITINERARIO"}) {
    // The condition tests ANIO and not the field being dropped, so ANIO serves as the mark of the
    // old layout for the whole list. A table without ANIO keeps its fields of these names.
    antiguos.push_back(SiTiene(Borrar(campo), "ANIO"));
  }
  // Without a second argument the test falls on the field being dropped. Placed before the loop,
  // this delete would remove the mark and the other deletes would then be skipped.
  antiguos.push_back(SiTiene(Borrar("ANIO")));
  // Indexes are cleared before the fields under them change: steps 33 to 35 clear them, step 36
  // renames MATRICULA_S and CONDUCTOR_S, and step 37 builds the set again by the new names. Steps
  // 14 and 15 turn SERVICIO into an integer by dropping and adding it, with no copy of the old
  // values. The next free version is 41.
  return {
      .tabla = "HojasRuta",
      .pasos = {
          {.version = 2, .operaciones = {Entero("EMPRESA")}},
          {.version = 3, .operaciones = {Texto("COD_UNIDAD", 10)}},
          {.version = 4,
           .operaciones = {Autoinc("CODIGO")},
           .fases = {{Indice("Orden_CodUnidad", "COD_UNIDAD;MATRICULA;FECHA_SALE")}}},
          {.version = 5, .operaciones = {Entero("KM_INI_REMOL"), Entero("KM_FIN_REMOL"), Entero("REMOLQUE")}},
          {.version = 6, .operaciones = {Logico("fPRUEBA")}},
          {.version = 7, .operaciones = {Real("HORAS_INI"), Real("HORAS_FIN")}},
          {.version = 8,
           .operaciones = {Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30), Texto("S_MARCA", 20), Texto("S_MODELO", 20)},
           .fases = {Unir({{BorrarIndices()}, IndicesHojas7(), {Indice("Orden_Codigo", "CODIGO")}})}},
          {.version = 9, .operaciones = {Memo("OPERARIOS")}},
          itinerario,
          {.version = 11, .operaciones = {Borrar("RUTA")}},
          {.version = 12, .operaciones = {Entero("RUTA")}},
          {.version = 13, .operaciones = {Entero("KM_APROX")}},
          {.version = 14, .operaciones = {Borrar("SERVICIO")}},
          {.version = 15, .operaciones = {Entero("SERVICIO")}},
          {.version = 16, .operaciones = {Real("MIN_INI"), Real("MIN_FIN")}},
          {.version = 17, .operaciones = {Entero("EXPEDIENTE"), Real("PRECIO_KM")}},
          {.version = 18, .operaciones = {Indice("Orden_Expediente", "EXPEDIENTE")}},
          {.version = 19, .operaciones = {Texto("S_EMPRESA", 30)}},
          {.version = 20, .operaciones = {Indice("Orden_ExpedienteE", "S_EMPRESA;EXPEDIENTE")}},
          {.version = 21, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 22,
           .operaciones = {BorrarIndices(), Indice("Orden_Empre", "S_EMPRESA;MATRICULA_S;FECHA_SALE")}},
          {.version = 23, .operaciones = {BorrarIndices()}},
          expediente,
          {.version = 25,
           .operaciones = Unir({IndicesHojas7(),
                                {Indice("Orden_Codigo", "CODIGO"), Indice("Orden_ExpedienteE", "S_EMPRESA;S_EXPEDIENTE"),
                                 Indice("Orden_Empre", "S_EMPRESA;MATRICULA_S;FECHA_SALE")}})},
          {.version = 26,
           .operaciones = {Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"),
                           Logico("BAJA")}},
          {.version = 27,
           .operaciones = {Texto("S_REMOLQUE", 20), Texto("S_SERVICIO", 40), Entero("RECORRIDO"),
                           Entero("RECORRIDO_REMOL"), Real("HORAS_TRAB")}},
          {.version = 28,
           .operaciones = Unir({{BorrarIndices()},
                                IndicesHojas7(),
                                {Indice("Orden_Expediente", "S_EXPEDIENTE;FECHA_SALE"),
                                 Indice("Orden_Empre", "S_EMPRESA;MATRICULA_S;FECHA_SALE")}})},
          {.version = 29, .operaciones = {Texto("ESTADO_VEHI", 2)}},
          {.version = 30, .operaciones = {Indice("Orden_Servicio", "S_SERVICIO;FECHA_SALE")}},
          {.version = 31, .operaciones = {SiTiene(Borrar("EXPEDIENTE"))}},
          {.version = 32, .operaciones = {Real("IMPORTE_TARIFA_RUTA")}},
          {.version = 33, .operaciones = {BorrarIndices()}},
          {.version = 34, .operaciones = {BorrarIndices()}},
          {.version = 35, .operaciones = {BorrarIndices()}},
          {.version = 36,
           .operaciones = {SiTiene(Renombrar("MATRICULA_S", "S_MATRICULA")), Renombrar("CONDUCTOR_S", "S_CONDUCTOR"),
                           Renombrar("IMPORTE", "INGRESOS"), SiFalta(Real("GASTOS")), Texto("S_RUTA", 30),
                           Entero("COD_ITINERARIO"), Memo("S_ITINERARIO")}},
          {.version = 37,
           .operaciones = {BorrarIndices(),
                           Indice("Orden_Fecha", "FECHA_SALE;S_MATRICULA"),
                           Indice("Orden_Conductor", "S_CONDUCTOR;FECHA_SALE;S_MATRICULA"),
                           Indice("Orden_Matri", "S_MATRICULA;FECHA_SALE"),
                           Indice("Orden_CodUnidad", "COD_UNIDAD;FECHA_SALE"),
                           Indice("Orden_TipoVehi", "S_TIPO_VEHI;FECHA_SALE"),
                           Indice("Orden_Marca", "S_MARCA;FECHA_SALE"),
                           Indice("Orden_Modelo", "S_MODELO;FECHA_SALE"),
                           Indice("Orden_ExpedienteE", "S_EMPRESA;S_EXPEDIENTE;FECHA_SALE"),
                           Indice("Orden_Expediente", "S_EXPEDIENTE;FECHA_SALE"),
                           Indice("Orden_Empre", "S_EMPRESA;S_MATRICULA;FECHA_SALE"),
                           Indice("Orden_Servicio", "S_SERVICIO;FECHA_SALE")}},
          {.version = 38, .operaciones = antiguos},
          {.version = 39, .operaciones = {Texto("ITINERARIO", 100)}},
          {.version = 40, .operaciones = {Real("TOTAL")}},
      }};
}

// The route history's indexes by the old names: the first seven of step 3.
std::vector<TOperacion> IndicesHistoRutas7(const std::string& matricula, const std::string& conductor) {
  // The two parameters follow the renames of the plate and driver fields, so steps 3, 12, 14 and
  // 20 of HistoRutas can share one list. With "MATRICULA_S" and "CONDUCTOR_S", Orden_Conductor
  // gets the key "CONDUCTOR_S;FECHA_SALE;MATRICULA_S". Both are plain strings, so swapped
  // arguments compile and silently exchange the keys.
  return {Indice("Orden_Fecha", "FECHA_SALE;" + matricula),
          Indice("Orden_Conductor", conductor + ";FECHA_SALE;" + matricula),
          Indice("Orden_Matri", matricula + ";FECHA_SALE"),
          Indice("Orden_CodUnidad", "COD_UNIDAD;FECHA_SALE"),
          Indice("Orden_TipoVehi", "S_TIPO_VEHI;FECHA_SALE"),
          Indice("Orden_Marca", "S_MARCA;FECHA_SALE"),
          Indice("Orden_Modelo", "S_MODELO;FECHA_SALE")};
}

TRutinaTabla HistoRutas() {
  // As in HojasRuta, the old route text is saved in a memo before step 5 drops RUTA and step 6
  // adds it as an integer. Here the memo does not last: step 18 drops ITINERARIO and no later step
  // brings it back.
  TPaso itinerario{.version = 4, .operaciones = {Memo("ITINERARIO")}};
  itinerario.despues.push_back(PorRegistro("HistoRutas.ITINERARIO", [](engine::TEngineTable& t) {
    t.FieldByName("ITINERARIO").SetAsString(t.FieldByName("RUTA").AsString());
  }));
  // First part of a change of type spread over steps 8 to 12: the texts are copied to new fields,
  // step 9 clears the indexes that still name MATRICULA and CONDUCTOR, step 10 drops the old
  // fields, step 11 adds them as integers and step 12 indexes the new text fields. S_MARCA and
  // S_MODELO are missing from this list because step 3 already added them.
  TPaso textos{.version = 8,
               .operaciones = {Real("MIN_INI"), Real("MIN_FIN"), Real("PRECIO_KM"), Texto("S_EMPRESA", 30),
                               Texto("ANVERSO", 250), Texto("REVERSO", 250), Texto("S_EXPEDIENTE", 10),
                               Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"),
                               Logico("BAJA"), Memo("OPERARIOS"), Texto("CONDUCTOR_S", 40), Texto("MATRICULA_S", 20),
                               Texto("S_SERVICIO", 40), Texto("S_REMOLQUE", 20), Entero("RECORRIDO_REMOL")}};
  // The texts of the fields that become integer codes at step 11.
  textos.despues.push_back(PorRegistro("HistoRutas.textos", [](engine::TEngineTable& t) {
    // Each pair is destination first, source second. A destination must exist by step 8 and its
    // source must still be the old text field, so a pair added here also needs its name in the
    // list used for steps 10 and 11.
    for (const auto& [destino, origen] : std::vector<std::pair<const char*, const char*>>{
             {"MATRICULA_S", "MATRICULA"}, {"S_MARCA", "MARCA"}, {"S_MODELO", "MODELO"}, {"S_SERVICIO", "SERVICIO"},
             {"S_EMPRESA", "EMPRESA"}, {"CONDUCTOR_S", "CONDUCTOR"}, {"S_REMOLQUE", "REMOLQUE"}}) {
      // The copy goes through PonerTextoCortado and not a plain SetAsString because the
      // destinations have widths of their own, such as 20 for MATRICULA_S and 40 for CONDUCTOR_S.
      PonerTextoCortado(t.FieldByName(destino), t.FieldByName(origen).AsString());
    }
  }));
  std::vector<TOperacion> borrar10, anadir11;
  // One list of names feeds both steps, so that what step 10 drops is exactly what step 11 adds as
  // an integer: seven fields out, the same seven in. No step here fills the new integers; the old
  // contents live on in the text fields filled at step 8.
  for (const char* campo : {"MATRICULA", "MARCA", "MODELO", "SERVICIO", "CONDUCTOR", "EMPRESA", "REMOLQUE"}) {
    borrar10.push_back(Borrar(campo));
    anadir11.push_back(Entero(campo));
  }
  std::vector<TOperacion> borrar18;
  // Unlike the old fields of HojasRuta, these are dropped without a condition, so ANIO may come
  // first. The step follows the clearing of the indexes at step 16. RUTA is the integer of step 6;
  // COD_RUTA, added at step 13, is not in the list and stays.
  for (const char* campo : {"ANIO", "MES", "HORAS_INI", "HORAS_FIN", "ITINERARIO", "RUTA", "KM_APROX", "MIN_INI",
                            "MIN_FIN", "PRECIO_KM", "DISPONIBLE", "AVERIADO", "TALLER", "ACCIDENTE", "BAJA"}) {
    borrar18.push_back(Borrar(campo));
  }
  // Steps 16 to 20 repeat the pattern of clearing, renaming, dropping and building again.
  // HORASTRAB, added at step 2, becomes HORAS_TRAB at step 17, so code or steps placed after that
  // version have to use the new name.
  return {
      .tabla = "HistoRutas",
      .pasos = {
          {.version = 2, .operaciones = {Real("HORAS_INI"), Real("HORAS_FIN"), Real("HORASTRAB")}},
          {.version = 3,
           .operaciones = {Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30), Texto("S_MARCA", 20), Texto("S_MODELO", 20)},
           .fases = {Unir({{BorrarIndices()}, IndicesHistoRutas7("MATRICULA", "CONDUCTOR")})}},
          itinerario,
          {.version = 5, .operaciones = {Borrar("RUTA")}},
          {.version = 6, .operaciones = {Entero("RUTA")}},
          {.version = 7, .operaciones = {Entero("KM_APROX")}},
          textos,
          {.version = 9, .operaciones = {BorrarIndices()}},
          {.version = 10, .operaciones = borrar10},
          {.version = 11, .operaciones = anadir11},
          {.version = 12,
           .operaciones = Unir({{BorrarIndices()},
                                IndicesHistoRutas7("MATRICULA_S", "CONDUCTOR_S"),
                                {Indice("Orden_Codigo", "CODIGO"), Indice("Orden_ExpedienteE", "S_EMPRESA;S_EXPEDIENTE"),
                                 Indice("Orden_Empre", "S_EMPRESA;MATRICULA_S;FECHA_SALE")}})},
          {.version = 13, .operaciones = {Entero("COD_RUTA")}},
          {.version = 14,
           .operaciones = Unir({{BorrarIndices()},
                                IndicesHistoRutas7("MATRICULA_S", "CONDUCTOR_S"),
                                {Indice("Orden_Expediente", "S_EXPEDIENTE;FECHA_SALE"),
                                 Indice("Orden_Empre", "S_EMPRESA;MATRICULA_S;FECHA_SALE")}})},
          {.version = 15, .operaciones = {Texto("ESTADO_VEHI", 2)}},
          {.version = 16, .operaciones = {BorrarIndices()}},
          {.version = 17,
           .operaciones = {Renombrar("IMPORTE", "INGRESOS"), Renombrar("HORASTRAB", "HORAS_TRAB"),
                           Renombrar("CONDUCTOR_S", "S_CONDUCTOR"), Renombrar("MATRICULA_S", "S_MATRICULA")}},
          {.version = 18, .operaciones = borrar18},
          {.version = 19, .operaciones = {Real("GASTOS")}},
          {.version = 20,
           .operaciones = Unir({{BorrarIndices()},
                                IndicesHistoRutas7("S_MATRICULA", "S_CONDUCTOR"),
                                {Indice("Orden_ExpedienteE", "S_EMPRESA;S_EXPEDIENTE;FECHA_SALE"),
                                 Indice("Orden_Expediente", "S_EXPEDIENTE;FECHA_SALE"),
                                 Indice("Orden_Empre", "S_EMPRESA;S_MATRICULA;FECHA_SALE"),
                                 Indice("Orden_Servicio", "S_SERVICIO;FECHA_SALE")}})},
          {.version = 21, .operaciones = {Real("TOTAL")}},
      }};
}

TRutinaTabla ItinerariosRuta() {
  // The number is turned into text before step 3 drops EXPEDIENTE. There is no row filter: 57
  // becomes "57" and 0 becomes "0".
  TPaso expediente{.version = 2, .operaciones = {Texto("S_EXPEDIENTE", 10)}};
  expediente.despues.push_back(PorRegistro("ItinerariosRuta.S_EXPEDIENTE", [](engine::TEngineTable& t) {
    t.FieldByName("S_EXPEDIENTE").SetAsString(std::to_string(t.FieldByName("EXPEDIENTE").AsInteger()));
  }));
  return {.tabla = "ItinerariosRuta",
          .pasos = {
              expediente,
              {.version = 3, .operaciones = {Borrar("EXPEDIENTE")}},
              {.version = 4, .operaciones = {Borrar("EDIT_ITINERARIO")}},
              {.version = 5, .operaciones = {Texto("ACCION", 10), Logico("MODIFICADO")}},
              {.version = 6,
               .operaciones = {Tamano("ITINERARIO", 60), Texto("RUTA", 60), Real("TOTAL"), Entero("COD_ITINERARIO")}},
              {.version = 7, .operaciones = {Fecha("FECHA")}},
          }};
}

// One list serves GastosRuta and HistoGastosRuta, which therefore stay at the same version; a step
// added here reaches both tables.
TRutinaTabla GastosRuta(const std::string& tabla) {
  return {.tabla = tabla,
          .pasos = {
              {.version = 2, .operaciones = {Borrar("EDIT_GASTO")}},
              {.version = 3, .operaciones = {Texto("ACCION", 10), Logico("MODIFICADO")}},
              {.version = 4,
               .operaciones = {Entero("FORMA_PAGO"), Texto("S_FORMA_PAGO", 20), Real("IMPORTE"), Real("IMPUESTOS")}},
          }};
}

TRutinaTabla CombusRuta() {
  std::vector<TOperacion> p6, p10;
  for (const char* campo : {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "CANTIDAD", "PRECIO", "IMPORTE", "COMBUSTIBLE",
                            "S_COMBUSTIBLE", "REPOSTADO_POR", "S_REPOS_POR", "COMBUS_PROPIO", "S_COMBUS_PROPIO",
                            "DEPOSITO", "S_DEPOSITO", "FORMA_PAGO", "S_FORMA_PAGO", "ORDEN_COMBUS"}) {
    // Gives the unnumbered fields the number 1, as in FECHA to FECHA1, to match the FECHA2 and
    // FECHA3 that the indexes of step 7 name. Step 5 has to clear the indexes first, since an
    // index over FECHA would be left naming a field that is gone.
    p6.push_back(Renombrar(campo, std::string(campo) + "1"));
  }
  // Each call appends three operations, here RECORRIDO_1 to RECORRIDO_3, so the six calls give
  // step 10 eighteen new fields. These names carry an underscore before the number, unlike those
  // of step 6 such as KM_ACTUAL1.
  Serie(p10, "RECORRIDO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p10, "CONSUMO_MEDIO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p10, "COD_DESCUENTO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p10, "TIPO_DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p10, "DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p10, "TOTAL_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  return {
      .tabla = "CombusRuta",
      .pasos = {
          {.version = 2, .operaciones = {Borrar("EDIT_COMBUS_RUTA")}},
          {.version = 3, .operaciones = {Texto("ACCION", 10), Logico("MODIFICADO")}},
          {.version = 4,
           .operaciones = {BorrarDefecto("COMBUS_PROPIO2"), BorrarDefecto("COMBUS_PROPIO3"), Borrar("CH_COMBUS1"),
                           Borrar("CH_COMBUS2"), Borrar("CH_COMBUS3")}},
          {.version = 5, .operaciones = {BorrarIndices()}},
          {.version = 6, .operaciones = p6},
          {.version = 7,
           .operaciones = {Indice("Orden_Fecha1", "S_MATRICULA;FECHA1"), Indice("Orden_Fecha2", "S_MATRICULA;FECHA2"),
                           Indice("Orden_Fecha3", "S_MATRICULA;FECHA3"), Indice("Orden_Matri", "MATRICULA"),
                           Indice("Forma_Pago1", "S_FORMA_PAGO1;S_COMBUSTIBLE1;FECHA1"),
                           Indice("Forma_Pago2", "S_FORMA_PAGO2;S_COMBUSTIBLE2;FECHA2"),
                           Indice("Forma_Pago3", "S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3"),
                           Indice("Orden_Deposito1", "S_DEPOSITO1;FECHA1"), Indice("Orden_Deposito2", "S_DEPOSITO2;FECHA2"),
                           Indice("Orden_Deposito3", "S_DEPOSITO3;FECHA3")}},
          {.version = 8,
           .operaciones = {Entero("SURTIDOR1"), Entero("SURTIDOR2"), Entero("SURTIDOR3"), Texto("S_SURTIDOR1", 20),
                           Texto("S_SURTIDOR2", 20), Texto("S_SURTIDOR3", 20)}},
          {.version = 9,
           .operaciones = {Indice("Orden_Surtidor1", "S_SURTIDOR1;FECHA1"), Indice("Orden_Surtidor2", "S_SURTIDOR2;FECHA2"),
                           Indice("Orden_Surtidor3", "S_SURTIDOR3;FECHA3")}},
          {.version = 10, .operaciones = p10},
      }};
}

TRutinaTabla HistoCombusRuta() {
  TRutinaTabla combus = CombusRuta();
  // The history's steps are the route fuel's from step 5 on, three lower.
  TRutinaTabla r{.tabla = "HistoCombusRuta"};
  // Index 3 is step 5, because the list starts at version 2: positions 0, 1 and 2 hold steps 2, 3
  // and 4. Subtracting 3 turns versions 5 to 10 into 2 to 7. A step appended to CombusRuta also
  // reaches the history, while one inserted or removed among the first three breaks the match
  // between position and version.
  for (std::size_t i = 3; i < combus.pasos.size(); ++i) {
    TPaso paso = combus.pasos[i];
    paso.version -= 3;
    r.pasos.push_back(std::move(paso));
  }
  return r;
}

// `destino` := `origen` read as text, on every row.
TRelleno CopiarTexto(const std::string& tabla, const std::string& origen, const std::string& destino) {
  // The names are captured by value because the filler runs after this function has returned, when
  // references to its parameters could dangle. `tabla` serves just for the label, for example
  // "TarifaRuta.RUTA1"; the rows come from the table handed to the filler.
  return PorRegistro(tabla + "." + destino, [origen, destino](engine::TEngineTable& t) {
    t.FieldByName(destino).SetAsString(t.FieldByName(origen).AsString());
  });
}

TRutinaTabla TarifaRuta() {
  // The route text goes RUTA -> RUTA1 -> RUTA (a memo) -> ITINERARIO; RUTA
  // ends a new empty string.
  TPaso ruta1{.version = 4, .operaciones = {SiFalta(Memo("RUTA1"))}};
  ruta1.despues.push_back(CopiarTexto("TarifaRuta", "RUTA", "RUTA1"));
  TPaso ruta{.version = 6, .operaciones = {Memo("RUTA")}};
  ruta.despues.push_back(CopiarTexto("TarifaRuta", "RUTA1", "RUTA"));
  // Has to read RUTA while it is still the memo of step 6. Step 9 drops that memo and step 10 adds
  // the RUTA of 30 characters that step 13 indexes.
  TPaso itinerario{.version = 8, .operaciones = {Memo("ITINERARIO")}};
  itinerario.despues.push_back(CopiarTexto("TarifaRuta", "RUTA", "ITINERARIO"));
  // Step 12 has no operations and just keeps its place in the numbering.
  return {.tabla = "TarifaRuta",
          .pasos = {
              {.version = 2, .operaciones = {BorrarPrimerIndice()}},
              {.version = 3, .operaciones = {Logico("fPRUEBA")}},
              ruta1,
              {.version = 5, .operaciones = {Borrar("RUTA")}},
              ruta,
              {.version = 7, .operaciones = {Borrar("RUTA1")}},
              itinerario,
              {.version = 9, .operaciones = {Borrar("RUTA")}},
              {.version = 10, .operaciones = {Texto("RUTA", 30)}},
              {.version = 11, .operaciones = {Entero("KM_APROX")}},
              {.version = 12},
              {.version = 13, .operaciones = {Indice("Orden_Ruta", "RUTA")}},
          }};
}

TRutinaTabla UltimaRuta() {
  TPaso itinerario{.version = 2, .operaciones = {Memo("ITINERARIO")}};
  itinerario.despues.push_back(CopiarTexto("UltimaRuta", "RUTA", "ITINERARIO"));
  std::vector<TOperacion> p15;
  // Besides older fields, this drops much of what the earlier steps added, such as ITINERARIO from
  // step 2 and KM_APROX from step 5. The route is listed as COD_RUTA because step 14 has just
  // renamed it. SERVICIO goes too, and step 17 adds it again where MATRICULA_S is still present.
  for (const char* campo : {"MARCA", "MODELO", "FECHA_SALE", "HORA_SALE", "FECHA_LLEGA", "HORA_LLEGA", "REPOSTADO",
                            "CONSUMIDO", "COMBUSTIBLE", "ANIO", "MES", "CANTIDAD_ACEITE", "OBSERVACIONES", "IMPORTE",
                            "EMPRESA", "COD_UNIDAD", "HORAS_INI", "HORAS_FIN", "ITINERARIO", "KM_APROX", "TIPO_VEHI",
                            "S_TIPO_VEHI", "S_MARCA", "S_MODELO", "OPERARIOS", "COD_RUTA", "SERVICIO", "MIN_INI",
                            "MIN_FIN"}) {
    p15.push_back(Borrar(campo));
  }
  return {
      .tabla = "UltimaRuta",
      .pasos = {
          itinerario,
          {.version = 3, .operaciones = {Borrar("RUTA")}},
          {.version = 4, .operaciones = {Entero("RUTA")}},
          {.version = 5, .operaciones = {Entero("KM_APROX")}},
          {.version = 6,
           .operaciones = {Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30), Texto("S_MARCA", 20), Texto("S_MODELO", 20),
                           Memo("OPERARIOS")}},
          {.version = 7, .operaciones = {Borrar("SERVICIO")}},
          {.version = 8, .operaciones = {Entero("SERVICIO")}},
          {.version = 9, .operaciones = {Borrar("RUTA")}},
          {.version = 10, .operaciones = {Entero("RUTA")}},
          {.version = 11, .operaciones = {Borrar("SERVICIO")}},
          {.version = 12, .operaciones = {Entero("SERVICIO")}},
          {.version = 13, .operaciones = {Real("MIN_INI"), Real("MIN_FIN")}},
          {.version = 14, .operaciones = {Renombrar("RUTA", "COD_RUTA")}},
          {.version = 15, .operaciones = p15},
          {.version = 16, .operaciones = {SiTiene(Renombrar("CONDUCTOR_S", "S_CONDUCTOR"))}},
          // Only a table that still has MATRICULA_S (renamed last).
          {.version = 17,
           .operaciones = {SiTiene(Tamano("MATRICULA_S", 20)), SiTiene(Entero("SERVICIO"), "MATRICULA_S"),
                           SiTiene(Texto("S_SERVICIO", 60), "MATRICULA_S"), SiTiene(Texto("S_REMOLQUE", 20), "MATRICULA_S"),
                           SiTiene(Renombrar("MATRICULA_S", "S_MATRICULA"))}},
      }};
}

}  // namespace

// Appends ten tables to the caller's list and leaves what is already there untouched. The builders
// above have internal linkage, so a new route table is reached from outside just by being pushed
// here.
void AnadirRutinasRutas(std::vector<TRutinaTabla>& r) {
  r.push_back(HojasRuta());
  r.push_back(HistoRutas());
  r.push_back(ItinerariosRuta());
  // Written out in place because it does not match ItinerariosRuta: this history has two steps,
  // without the S_EXPEDIENTE, COD_ITINERARIO or FECHA of the other table. A change to one has to
  // be made by hand in the other.
  r.push_back({.tabla = "HistoItinerariosRuta",
               .pasos = {{.version = 2, .operaciones = {Tamano("ITINERARIO", 60), Borrar("EDIT_ITINERARIO")}},
                         {.version = 3,
                          .operaciones = {Texto("ACCION", 10), Logico("MODIFICADO"), Texto("RUTA", 60), Real("TOTAL")}}}});
  r.push_back(GastosRuta("GastosRuta"));
  r.push_back(GastosRuta("HistoGastosRuta"));
  r.push_back(CombusRuta());
  r.push_back(HistoCombusRuta());
  r.push_back(TarifaRuta());
  r.push_back(UltimaRuta());
}

}  // namespace schema::estructura
