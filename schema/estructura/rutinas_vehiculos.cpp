// The structural history of the vehicles, their accidents and technical
// data, and the years table.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/interprete.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds versions 2 to 34 without gaps. The locals below are declared out of order (step 18 before
// step 16); what counts is the version each one carries and its place in the list.
TRutinaTabla Accidentes() {
  std::vector<TOperacion> imagenes_grandes, borrar_imagenes;
  // Steps 2 and 3 add eight image fields of 40 characters. Step 11 widens IMAGEN1 to IMAGEN4 to
  // 250 and step 12 drops IMAGEN5 to IMAGEN8, so the two ranges must meet without overlapping.
  Serie(imagenes_grandes, "IMAGEN", 1, 4, [](std::string n) { return Tamano(std::move(n), 250); });
  Serie(borrar_imagenes, "IMAGEN", 5, 8, [](std::string n) { return Borrar(std::move(n)); });
  // Shared by steps 10 and 13. SiFalta is what lets the list run twice: where step 10 has added
  // the two fields, step 13 finds them and adds nothing.
  const std::vector<TOperacion> anverso = {SiFalta(Texto("ANVERSO", 250)), SiFalta(Texto("REVERSO", 250))};
  // The rule runs once ESTADO_VEHI exists, after step 17 has added the flags DISPONIBLE, AVERIADO,
  // ACCIDENTE and BAJA and before step 24 drops them. Moving it past step 24 would leave those
  // four fields out of its reach.
  TPaso estado{.version = 18, .operaciones = {Texto("ESTADO_VEHI", 1)}};
  estado.despues.push_back(PorRegistro("Accidentes.ESTADO_VEHI", ReglaEstadoVehiculo));
  // TALLER becomes an integer under a borrowed name: step 16 copies its value to I_TALLER, step 23
  // drops TALLER and step 30 renames I_TALLER to TALLER. A row whose TALLER reads as 7 ends with
  // the integer 7 under the old name. In steps between 16 and 30 the integer has to be looked for
  // in I_TALLER.
  TPaso taller{.version = 16, .operaciones = {Entero("I_TALLER")}};
  taller.despues.push_back(PorRegistro("Accidentes.I_TALLER", [](engine::TEngineTable& t) {
    t.FieldByName("I_TALLER").SetAsInteger(t.FieldByName("TALLER").AsInteger());
  }));
  // Splits the single amount into two groups of seven fields, those ending in _MAT and those
  // ending in _MOB, plus TOTAL: fifteen in all.
  TPaso importes{.version = 19,
                 .operaciones = {Real("IMPORTE_MAT"), Entero("TIPO_DESCTO_MAT"), Real("DESCUENTO_MAT"),
                                 Real("BASE_IMPO_MAT"), Entero("TIPO_IMPUESTO_MAT"), Real("IMPUESTOS_MAT"),
                                 Real("TOTAL_MAT"), Real("IMPORTE_MOB"), Entero("TIPO_DESCTO_MOB"),
                                 Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"), Entero("TIPO_IMPUESTO_MOB"),
                                 Real("IMPUESTOS_MOB"), Real("TOTAL_MOB"), Real("TOTAL")}};
  // The old amounts go entirely to the _MAT group: with IMPORTE 500 and IMPUESTOS 80, a row gets
  // IMPORTE_MAT 500 and IMPUESTOS_MAT 80. This filler writes no other field, so the totals are not
  // worked out here. It has to run before step 24, which drops both sources.
  importes.despues.push_back(PorRegistro("Accidentes.IMPORTE_MAT", [](engine::TEngineTable& t) {
    t.FieldByName("IMPORTE_MAT").SetAsFloat(t.FieldByName("IMPORTE").AsFloat());
    t.FieldByName("IMPUESTOS_MAT").SetAsFloat(t.FieldByName("IMPUESTOS").AsFloat());
  }));
  // Step 29 clears the indexes before step 30 renames EMPRESA_S and I_TALLER, and step 31 builds
  // the final six. In step 23, MARCA-CON with a hyphen is a different field from the MARCA_CON of
  // step 4, and it is dropped just where a table has it.
  return {
      .tabla = "Accidentes",
      .pasos = {
          {.version = 2,
           .operaciones = {Texto("FACTURA", 12), Memo("DESCRIPCION"), Texto("IMAGEN1", 40), Texto("IMAGEN2", 40),
                           Texto("IMAGEN3", 40), Texto("IMAGEN4", 40), Texto("CAMINO", 60)}},
          {.version = 3,
           .operaciones = {Texto("IMAGEN5", 40), Texto("IMAGEN6", 40), Texto("IMAGEN7", 40), Texto("IMAGEN8", 40)}},
          {.version = 4, .operaciones = {Texto("MARCA_CON", 20)}},
          {.version = 5, .operaciones = {Entero("EMPRESA"), SiFalta(Texto("EMPRESA_S", 30))}},
          {.version = 6, .operaciones = {Texto("COD_UNIDAD", 10)}},
          {.version = 7, .operaciones = {Tamano("CAMINO", 250)}},
          {.version = 8, .operaciones = {Real("IMPUESTOS")}},
          {.version = 9, .operaciones = {Logico("fPRUEBA")}},
          {.version = 10, .operaciones = anverso},
          {.version = 11, .operaciones = imagenes_grandes},
          {.version = 12, .operaciones = borrar_imagenes},
          {.version = 13, .operaciones = anverso},
          {.version = 14, .operaciones = {SiFalta(Texto("EMPRESA_S", 30))}},
          {.version = 15, .operaciones = {BorrarIndices()}},
          taller,
          {.version = 17,
           .operaciones = {Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("ACCIDENTE"), Logico("BAJA")}},
          estado,
          importes,
          {.version = 20, .operaciones = {Autoinc("CODIGO")}},
          {.version = 21, .operaciones = {Entero("KILOMETROS"), Real("HORAS")}},
          {.version = 22,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Codigo", "MATRICULA")}},
          {.version = 23, .operaciones = {Borrar("TALLER"), SiTiene(Borrar("MARCA-CON"))}},
          {.version = 24,
           .operaciones = {Borrar("IMPORTE"), Borrar("IMPUESTOS"), Borrar("DISPONIBLE"), Borrar("AVERIADO"),
                           Borrar("ACCIDENTE"), Borrar("BAJA")}},
          {.version = 25, .operaciones = {Texto("S_MATRICULA", 20)}},
          {.version = 26, .operaciones = {Texto("S_CONDUCTOR", 40)}},
          {.version = 27, .operaciones = {Texto("S_TALLER", 40)}},
          {.version = 28,
           .operaciones = {Renombrar("PROPIETARIO", "PROPIETARIO_CON"), Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 29, .operaciones = {BorrarIndices()}},
          {.version = 30, .operaciones = {Renombrar("EMPRESA_S", "S_EMPRESA"), Renombrar("I_TALLER", "TALLER")}},
          {.version = 31,
           .operaciones = {Indice("Orden_Fecha", "FECHA"), Indice("Orden_Conductor", "S_CONDUCTOR;FECHA"),
                           Indice("Orden_Km", "KILOMETROS;FECHA"), Indice("Orden_Horas", "HORAS;FECHA"),
                           Indice("Orden_Factura", "FACTURA"), Indice("Orden_Taller", "S_TALLER;FECHA")}},
          {.version = 32, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
          {.version = 33, .operaciones = {Real("TOTAL_REP_EXT")}},
          {.version = 34, .operaciones = {Fecha("ENTRA_TALLER"), Fecha("SALE_TALLER"), Entero("DIAS_TALLER")}},
      }};
}

TRutinaTabla Anios() {
  // Step 3 clears before it builds, so that no index from an earlier layout stays beside the one
  // over ANIO.
  return {.tabla = "Anios",
          .pasos = {
              {.version = 2, .operaciones = {Autoinc("CODIGO")}},
              {.version = 3, .operaciones = {BorrarIndices(), Indice("", "ANIO")}},
              {.version = 4, .operaciones = {Logico("fPrueba")}},
          }};
}

TRutinaTabla DatosTec() {
  // Purely additions, with no fillers, so existing rows get no values from these steps.
  // COMBUSTIBLE2 arrives at step 2, which is why step 5 adds 1, 3 and 4 and skips it.
  return {.tabla = "DatosTec",
          .pasos = {
              {.version = 2, .operaciones = {Entero("COMBUSTIBLE2")}},
              {.version = 3, .operaciones = {Entero("NUM_RUEDAS")}},
              {.version = 4, .operaciones = {Logico("fPRUEBA")}},
              {.version = 5, .operaciones = {Entero("COMBUSTIBLE1"), Entero("COMBUSTIBLE3"), Entero("COMBUSTIBLE4")}},
              {.version = 6,
               .operaciones = {Texto("S_COMBUS", 15), Texto("S_COMBUS1", 15), Texto("S_COMBUS2", 15),
                               Texto("S_COMBUS3", 15), Texto("S_COMBUS4", 15)}},
          }};
}

// Vehicle indexes of steps 7 and 11.
std::vector<TOperacion> IndicesMatriculas7() {
  // Brings no clearing of its own, so both callers put BorrarIndices() in front. Step 11 also adds
  // Orden_CodUnidad, now over "COD_UNIDAD;MATRICULA" in place of the single field of step 9. The
  // names ending in _S hold until step 48 renames them.
  return {Indice("Orden_Matri", "MATRICULA"), Indice("Orden_Marca", "MARCA_S;MATRICULA"),
          Indice("Orden_Modelo", "MODELO_S;MATRICULA"), Indice("Orden_Codigo", "CODIGO"),
          Indice("Orden_Empre", "EMPRESA_S;COD_UNIDAD")};
}

std::vector<TOperacion> IndicesMatriculas3() {
  // Starts with the clearing, which is what allows steps 3 and 4 to run the same list one after
  // the other without meeting their own index names. Here the plate, make and model keys begin
  // with EMPRESA_S, a field that step 2 adds; step 7 takes that prefix away from all three.
  return {BorrarIndices(),
          Indice("Orden_Matri", "EMPRESA_S;MATRICULA"),
          Indice("Orden_Marca", "EMPRESA_S;MARCA_S;MATRICULA"),
          Indice("Orden_Modelo", "EMPRESA_S;MODELO_S;MATRICULA"),
          Indice("Orden_Codigo", "CODIGO"),
          Indice("Orden_Empre", "EMPRESA_S;COD_UNIDAD")};
}

// The nine vehicle indexes of steps 39 and 49, by the names of the time.
std::vector<TOperacion> IndicesMatriculas(const std::string& s_empresa, const std::string& s_tipo,
                                          const std::string& s_marca, const std::string& s_modelo) {
  // The parameters carry the four names that step 48 changes: step 39 gives "EMPRESA_S;MATRICULA"
  // for Orden_Empre and step 49 gives "S_EMPRESA;MATRICULA". All four are strings, so a wrong
  // order compiles and puts a key under the wrong index. TOTAL_HORAS comes from step 5 and
  // S_LOCALIZACION from step 31, so the list cannot serve an earlier step. It does not include
  // Orden_Codigo, which stays away from the clearing of step 39 until step 52.
  return {Indice("Orden_Empre", s_empresa + ";MATRICULA"),
          Indice("Orden_Matri", "MATRICULA"),
          Indice("Orden_CodUnidad", "COD_UNIDAD"),
          Indice("Orden_TipoVehi", s_tipo + ";MATRICULA"),
          Indice("Orden_Marca", s_marca + ";MATRICULA"),
          Indice("Orden_Modelo", s_modelo + ";MATRICULA"),
          Indice("Orden_Km", "KILOMETROS;MATRICULA"),
          Indice("Orden_Horas", "TOTAL_HORAS;MATRICULA"),
          Indice("Orden_LocaVehi", "S_LOCALIZACION;MATRICULA")};
}

// Builds step 0 and versions 2 to 52 without gaps. Five steps need code around their operations
// and are prepared first as locals; the rest are plain lists, some of them shared through the
// index helpers above.
TRutinaTabla Matriculas() {
  TPaso minutos{.version = 21, .operaciones = {Real("MINUTOS")}};
  // The filter and the action are given the same field, TOTAL_HORAS from step 5, and must stay in
  // agreement: the filter picks the rows whose hours the action then splits. Rows that
  // HorasPositivas turns down are left as they are.
  minutos.despues.push_back(PorRegistro(
      "Matriculas.MINUTOS", [](engine::TEngineTable& t) { PartirHorasSinDias(t, "TOTAL_HORAS"); },
      [](engine::TEngineTable& t) { return HorasPositivas(t, "TOTAL_HORAS"); }));
  TPaso tipo_mantto{.version = 24, .operaciones = {Texto("TIPO_MANTTO", 4)}};
  // SobreTabla is used in place of PorRegistro because the value depends on another table and
  // needs the environment that comes with the call.
  tipo_mantto.despues.push_back(
      SobreTabla("Matriculas.TIPO_MANTTO", [](engine::TEngineTable& t, const TEntornoRutina& entorno) {
        // Config is consulted once, before the rows are walked: if it has the field
        // INTER_TIPO_VEHI the whole table gets "MM", otherwise "TV". What decides is that the
        // field exists, not what it contains.
        const std::string texto = TablaTieneCampo(entorno, "Config", "INTER_TIPO_VEHI") ? "MM" : "TV";
        // The empty second argument stands where a row filter would go, so no row is singled out.
        // `texto` is captured by reference, which is valid because it outlives this call.
        RellenarRegistros(t, {}, [&texto](engine::TEngineTable& fila) {
          fila.FieldByName("TIPO_MANTTO").SetAsString(texto);
        });
      }));
  // Moves the number in DNI to a text field before step 36 drops DNI. A DNI of 12345678 becomes
  // "12345678"; with 0 or less the filter passes the row over, so CIF_NIF does not receive a "0"
  // that would look like a real number.
  TPaso cif{.version = 35, .operaciones = {Texto("CIF_NIF", 12)}};
  cif.despues.push_back(PorRegistro(
      "Matriculas.CIF_NIF",
      [](engine::TEngineTable& t) {
        t.FieldByName("CIF_NIF").SetAsString(std::to_string(t.FieldByName("DNI").AsInteger()));
      },
      [](engine::TEngineTable& t) { return t.FieldByName("DNI").AsInteger() > 0; }));
  // TIPO_MANTTO held "MM" or "TV": emptied, on purpose, before it becomes
  // an integer.
  TPaso tipo_entero{.version = 41, .operaciones = {CambiarTipo("TIPO_MANTTO", engine::TFieldType::ftInteger)}};
  // Hung from `antes`, unlike the fillers of the other steps, because it has to act while the
  // field is still text. The values written at step 24 are therefore not carried into the integer.
  tipo_entero.antes.push_back(VaciarTipoMantto("Matriculas"));
  // The one table in these routines with a step zero. The list and its flag go together: paso_cero
  // holds the operations and tiene_paso_cero declares that they exist. Step 26 is empty and just
  // keeps its number. Step 47 clears the indexes so that step 48 can rename the four fields they
  // use, and step 49 builds the nine again by the new names. The next free version is 53.
  return {
      .tabla = "Matriculas",
      .paso_cero = {Logico("COMBUS_PROPIO")},
      .tiene_paso_cero = true,
      .pasos = {
          {.version = 2, .operaciones = {Entero("EMPRESA"), Texto("EMPRESA_S", 30), Texto("COD_UNIDAD", 10)}},
          {.version = 3, .operaciones = IndicesMatriculas3()},
          {.version = 4, .operaciones = IndicesMatriculas3()},
          {.version = 5, .operaciones = {Real("TOTAL_HORAS")}},
          {.version = 6, .operaciones = {Fecha("FECHA_ALTA")}},
          {.version = 7, .operaciones = Unir({{BorrarIndices()}, IndicesMatriculas7()})},
          {.version = 8, .operaciones = {Entero("CONDUCTOR"), Texto("TELCONDUCTOR", 24), Texto("MOVCONDUCTOR", 24)}},
          {.version = 9, .operaciones = {Indice("Orden_CodUnidad", "COD_UNIDAD")}},
          {.version = 10, .operaciones = {Tamano("FOTO", 60)}},
          {.version = 11,
           .operaciones = Unir({{BorrarIndices()}, IndicesMatriculas7(), {Indice("Orden_CodUnidad", "COD_UNIDAD;MATRICULA")}})},
          {.version = 12, .operaciones = {Entero("TIPO_VEHI"), Texto("TIPOVEHI_S", 30)}},
          {.version = 13, .operaciones = {Indice("Orden_TipoVehi", "TIPOVEHI_S;MATRICULA")}},
          {.version = 14, .operaciones = {Tamano("CAMINO", 250)}},
          {.version = 15, .operaciones = {Logico("REMOLQUE")}},
          {.version = 16, .operaciones = {Logico("fPRUEBA")}},
          {.version = 17, .operaciones = {Texto("NUM_CHASIS", 40), Texto("CARROCERIA", 60), Memo("DESCRIP_CAR")}},
          {.version = 18, .operaciones = {Tamano("MATRICULA", 20)}},
          {.version = 19,
           .operaciones = {Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"),
                           Logico("BAJA")}},
          {.version = 20, .operaciones = {Indice("Orden_Empre_Matri", "EMPRESA_S;MATRICULA")}},
          minutos,
          {.version = 22, .operaciones = {Texto("S_CONDUCTOR", 40)}},
          {.version = 23,
           .operaciones = {Indice("Orden_FechaAlta", "FECHA_ALTA;MATRICULA"), Indice("Orden_Conductor", "S_CONDUCTOR")}},
          tipo_mantto,
          {.version = 25, .operaciones = {Fecha("FECHA_BAJA")}},
          {.version = 26},
          {.version = 27, .operaciones = {Logico("OTRO_COMBUS_PROPIO")}},
          {.version = 28, .operaciones = {Entero("NUM_RUEDAS"), Memo("DATOS_TEC")}},
          {.version = 29, .operaciones = {Borrar("OTRO_COMBUS_PROPIO")}},
          {.version = 30, .operaciones = {Logico("COMBUS_PROPIO2"), Logico("COMBUS_PROPIO3")}},
          {.version = 31, .operaciones = {Entero("LOCALIZACION"), Texto("S_LOCALIZACION", 40)}},
          {.version = 32, .operaciones = {Indice("Orden_LocaVehi", "S_LOCALIZACION")}},
          {.version = 33, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 34,
           .operaciones = {Entero("I_PROPIETARIO"), Texto("PASAPORTE", 10), Texto("PER_RESIDENCIA", 10),
                           Memo("NOTAS_PROPI"), Fecha("FECHA_MATRICULA")}},
          cif,
          {.version = 36, .operaciones = {Borrar("DNI")}},
          {.version = 37, .operaciones = {Texto("ESTADO_VEHI", 1)}},
          {.version = 38, .operaciones = {Texto("ANIOS_VIDA", 20), Texto("S_TIPO_MANTTO", 20), Texto("S_REMOLQUE", 2)}},
          {.version = 39,
           .operaciones = Unir({{BorrarIndices()}, IndicesMatriculas("EMPRESA_S", "TIPOVEHI_S", "MARCA_S", "MODELO_S")})},
          {.version = 40, .operaciones = {Fecha("FECHA_CREAREG")}},
          tipo_entero,
          {.version = 42, .operaciones = {Entero("KM_INICIO"), Real("HORAS_INICIO")}},
          {.version = 43,
           .operaciones = {Real("CAPACIDAD"), Real("PRECIO_COMPRA"), Real("ANOS_VIDA"), Real("KM_ANO"),
                           Real("HORAS_ANO"), Real("VIDA_UTIL")}},
          {.version = 44, .operaciones = {Renombrar("FOTO", "NOM_FOTO"), Blob("IMAGEN")}},
          {.version = 45, .operaciones = {Entero("CONTROL_MANTTO")}},
          {.version = 46,
           .operaciones = {Entero("DEPO_PREF1"), Texto("S_DEPO_PREF1", 20), Entero("DEPO_PREF2"),
                           Texto("S_DEPO_PREF2", 20), Entero("DEPO_PREF3"), Texto("S_DEPO_PREF3", 20),
                           Real("EMISIONES_CO2")}},
          {.version = 47, .operaciones = {BorrarIndices()}},
          {.version = 48,
           .operaciones = {Renombrar("MARCA_S", "S_MARCA"), Renombrar("MODELO_S", "S_MODELO"),
                           Renombrar("EMPRESA_S", "S_EMPRESA"), Renombrar("TIPOVEHI_S", "S_TIPOVEHI")}},
          {.version = 49, .operaciones = IndicesMatriculas("S_EMPRESA", "S_TIPOVEHI", "S_MARCA", "S_MODELO")},
          {.version = 50, .operaciones = FotosEstado()},
          {.version = 51, .operaciones = {Texto("CARPETA_DOC", 250)}},
          // Every lookup of a vehicle by its code (the daily update, the
          // notices, the pages' moves) is answered through this index
          // instead of testing each record.
          {.version = 52, .operaciones = {Indice("Orden_Codigo", "CODIGO")}},
      }};
}

TRutinaTabla DatosRev() {
  // Here I_TALLER is the lasting home of the workshop number, unlike in Accidentes, where it is
  // renamed back. Step 16 drops the old TALLER and step 17 adds a logical field of the same name,
  // a flag beside AVERIADO and BAJA. After step 17, reading TALLER for the workshop would give the
  // flag.
  TPaso taller{.version = 15, .operaciones = {Entero("I_TALLER")}};
  taller.despues.push_back(PorRegistro("DatosRev.I_TALLER", [](engine::TEngineTable& t) {
    t.FieldByName("I_TALLER").SetAsInteger(t.FieldByName("TALLER").AsInteger());
  }));
  // The order of steps 15, 16 and 17 is fixed: copy, drop, then reuse the name. COD_REV lives from
  // step 8 to step 12, so a step after that cannot count on it.
  return {
      .tabla = "DatosRev",
      .pasos = {
          {.version = 2, .operaciones = {Entero("MARCA"), Entero("MODELO"), Autoinc("CODIGO")}},
          {.version = 3, .operaciones = {Real("IMPUESTOS")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5,
           .operaciones = {Real("HORAS_REV"), Real("HORAS_PROX_REV"), Real("IMPORTE_MAT"), Real("IMPUESTOS_MAT"),
                           Real("IMPORTE_MOB"), Real("TIPO_IMPUESTO"), Real("IMPUESTOS_MOB")}},
          {.version = 6, .operaciones = {Tamano("TIPO_REV", 60), Entero("I_TIPO_REV")}},
          {.version = 7,
           .operaciones = {Texto("S_MATRICULA", 20), Texto("S_TALLER", 40), Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 8, .operaciones = {Entero("COD_REV")}},
          {.version = 9, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 10,
           .operaciones = {Real("HORAS_MOB"), Real("PRECIO_MOB"), Entero("TIPO_DESCTO_MOB"), Real("BASE_IMPO_MAT"),
                           Real("BASE_IMPO_MOB"), Real("DESCUENTO_MAT"), Real("DESCUENTO_MOB")}},
          {.version = 11, .operaciones = {Real("TOTAL_MOB"), Real("TOTAL_MAT")}},
          {.version = 12, .operaciones = {Borrar("COD_REV")}},
          {.version = 13, .operaciones = {Borrar("IMPORTE"), Borrar("IMPUESTOS")}},
          {.version = 14, .operaciones = {Texto("COD_UNIDAD", 10), Texto("S_TIPOVEHI", 30)}},
          taller,
          {.version = 16, .operaciones = {Borrar("TALLER")}},
          {.version = 17,
           .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Logico("DISPONIBLE", "True"), Logico("AVERIADO"),
                           Logico("TALLER"), Logico("ACCIDENTE"), Logico("BAJA")}},
          {.version = 18, .operaciones = {Texto("ESTADO_VEHI", 2)}},
      }};
}

TRutinaTabla HistoRev() {
  // Holds much the same fields as DatosRev but under a numbering of its own, so a version of one
  // table says nothing about the other: S_MATRICULA is step 7 in both, yet the ANVERSO and REVERSO
  // pair comes with different neighbours at step 9. COD_REV stays here, while DatosRev drops it.
  // Step 8 clears first because it defines Orden_Matri anew, over S_MATRICULA in place of the
  // "MATRICULA;FECHA_REV" of step 2.
  return {
      .tabla = "HistoRev",
      .pasos = {
          {.version = 2, .operaciones = {Indice("Orden_Matri", "MATRICULA;FECHA_REV")}},
          {.version = 3, .operaciones = {Real("IMPUESTOS")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5, .operaciones = {Entero("COD_REV")}},
          {.version = 6,
           .operaciones = {Real("HORAS_REV"), Real("HORAS_PROX_REV"), Real("IMPORTE_MAT"), Real("IMPUESTOS_MAT"),
                           Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"), Real("TIPO_IMPUESTO")}},
          {.version = 7,
           .operaciones = {Texto("S_MATRICULA", 20), Texto("S_TALLER", 40), Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 8,
           .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRICULA"), Indice("Orden_Fecha", "FECHA_REV"),
                           Indice("Orden_TipoRev", "TIPO_REV"), Indice("Orden_Taller", "S_TALLER")}},
          {.version = 9,
           .operaciones = {Entero("I_TIPO_REV"), Texto("ANVERSO", 250), Texto("REVERSO", 250), Real("HORAS_MOB"),
                           Real("PRECIO_MOB"), Entero("TIPO_DESCTO_MOB"), Real("BASE_IMPO_MAT"), Real("BASE_IMPO_MOB"),
                           Real("DESCUENTO_MAT"), Real("DESCUENTO_MOB"), Real("TOTAL_MOB"), Real("TOTAL_MAT")}},
          {.version = 10, .operaciones = {Borrar("IMPORTE"), Borrar("IMPUESTOS")}},
          {.version = 11, .operaciones = {Texto("COD_UNIDAD", 10), Texto("S_TIPOVEHI", 30)}},
      }};
}

TRutinaTabla OtrosGastos() {
  // Adds fields and one index and drops nothing, so no value has to be saved along the way. The
  // index of step 6 rests on CONDUCTOR_S, which no step adds: the table must bring it from its
  // first layout.
  return {.tabla = "OtrosGastos",
          .pasos = {
              {.version = 2, .operaciones = {Real("IMPUESTOS")}},
              {.version = 3, .operaciones = {Logico("fPRUEBA")}},
              {.version = 4, .operaciones = {Real("IMPORTE_MAT"), Real("IMPUESTO_MAT")}},
              {.version = 5, .operaciones = {Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"), Entero("TIPO_IMPUESTO")}},
              {.version = 6, .operaciones = {Indice("Orden_Conductor", "CONDUCTOR_S")}},
              {.version = 7, .operaciones = {Entero("KILOMETROS"), Real("HORAS"), Real("MINUTOS")}},
              {.version = 8, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
              {.version = 9,
               .operaciones = {Real("DESCUENTO_MAT"), Real("BASE_IMPO_MAT"), Real("TOTAL_MAT"), Real("HORAS_MOB"),
                               Real("PRECIO_MOB"), Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"), Real("TOTAL_MOB")}},
              {.version = 10, .operaciones = {Entero("TIPO_DESCTO_MOB")}},
          }};
}

TRutinaTabla Remolques() {
  // A step with a filler and no operations. ESTADO_VEHI is added at step 6, and this one fills it
  // in a version of its own, after the flags of step 5 exist and before step 10 drops them.
  TPaso estado{.version = 7};
  estado.despues.push_back(PorRegistro("Remolques.ESTADO_VEHI", ReglaEstadoVehiculo));
  // Step 8 widens MATRICULA before step 9 clears the indexes and builds Orden_Matri over it, so
  // the index is made on the field at its final size.
  return {.tabla = "Remolques",
          .pasos = {
              {.version = 2, .operaciones = {Entero("COD_MATRI")}},
              {.version = 3, .operaciones = {Logico("fPRUEBA")}},
              {.version = 4, .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Texto("COD_UNIDAD", 10)}},
              {.version = 5,
               .operaciones = {Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"),
                               Logico("BAJA")}},
              {.version = 6, .operaciones = {Texto("ESTADO_VEHI", 2)}},
              estado,
              {.version = 8, .operaciones = {Tamano("MATRICULA", 20)}},
              {.version = 9, .operaciones = {BorrarIndices(), Indice("Orden_Matri", "MATRICULA")}},
              {.version = 10,
               .operaciones = {Borrar("DISPONIBLE"), Borrar("AVERIADO"), Borrar("TALLER"), Borrar("ACCIDENTE"),
                               Borrar("BAJA"), Borrar("NUM_RUEDAS")}},
          }};
}

}  // namespace

// Appends eleven tables to the caller's list without clearing it. The longer histories come from
// the builders above, which are private to this unit, and the short ones without fillers are
// written in place.
void AnadirRutinasVehiculos(std::vector<TRutinaTabla>& r) {
  r.push_back(Accidentes());
  r.push_back(Anios());
  r.push_back(DatosTec());
  r.push_back(Matriculas());
  r.push_back(DatosRev());
  r.push_back(HistoRev());
  r.push_back({.tabla = "Extras",
               .pasos = {{.version = 2, .operaciones = {Real("IMPUESTOS")}},
                         {.version = 3, .operaciones = {Logico("fPRUEBA")}},
                         {.version = 4, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}}}});
  r.push_back(OtrosGastos());
  r.push_back(Remolques());
  // Step 4 clears the indexes before step 5 renames KILOMETROS and S_MATRI, and step 6 builds
  // three by the new names. MOTIVO arrives at step 8 and its index at step 9. Step 10 clears and
  // builds the four together, so a change to an index of step 6 or 9 alone would be undone there.
  r.push_back({.tabla = "Kilometros",
               .pasos = {
                   {.version = 2, .operaciones = {Entero("KM_ANTERIOR")}},
                   {.version = 3, .operaciones = {Memo("NOTAS")}},
                   {.version = 4, .operaciones = {BorrarIndices()}},
                   {.version = 5,
                    .operaciones = {Renombrar("KILOMETROS", "KM_ACTUAL"), Renombrar("S_MATRI", "S_MATRICULA")}},
                   {.version = 6,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_KmAnt", "KM_ANTERIOR"),
                                    Indice("Orden_KmActu", "KM_ACTUAL")}},
                   {.version = 7, .operaciones = {Entero("RECORRIDO")}},
                   {.version = 8,
                    .operaciones = {Texto("MOTIVO", 20), Entero("COD_MANTTO"), Entero("COD_AVER"), Entero("COD_RUEDAS"),
                                    Entero("COD_COMBUS"), Entero("COD_ACCI")}},
                   {.version = 9, .operaciones = {Indice("Orden_Motivo", "MOTIVO;FECHA")}},
                   {.version = 10,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_KmAnt", "KM_ANTERIOR"),
                                    Indice("Orden_KmActu", "KM_ACTUAL"), Indice("Orden_Motivo", "MOTIVO;FECHA")}},
               }});
  // The same order in short form: clear at step 6, rename MATRICULA_S at step 7, index at step 8.
  // After the clearing, Orden_Fecha is the one index these steps build. S_MATRI_VEHI, from step 2,
  // is a separate field that the rename does not touch.
  r.push_back({.tabla = "KmRemolques",
               .pasos = {
                   {.version = 2, .operaciones = {Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 12)}},
                   {.version = 3, .operaciones = {Entero("COD_KM")}},
                   {.version = 4, .operaciones = {Entero("COD_REMOL")}},
                   {.version = 5, .operaciones = {Entero("COD_KM_REMOL")}},
                   {.version = 6, .operaciones = {BorrarIndices()}},
                   {.version = 7, .operaciones = {Renombrar("MATRICULA_S", "S_MATRICULA"), Texto("S_EMPRESA", 30)}},
                   {.version = 8, .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA")}},
                   {.version = 9, .operaciones = {Texto("MOTIVO", 20)}},
               }});
}

}  // namespace schema::estructura
