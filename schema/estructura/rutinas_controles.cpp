// The structural history of the periodic controls: their notes and their
// expiries for vehicles, equipment and protective equipment.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds the step lists for ten tables of controls and expiries and appends them to the caller's
// list through AnadirRutinasControles. Longer histories have a function of their own, and short
// ones are written in place. Data moves in a fixed pattern: one step adds the new column, a hook
// fills it from the old one, and a later step drops the old one, so steps can't be swapped or
// merged freely. Indexes follow a similar pattern, being dropped before the columns they name are
// renamed or removed and built again afterwards with the new names. The five state flags and the
// ESTADO_VEHI rule are shared by several of the tables.
TRutinaTabla NotasControles() {
  return {.tabla = "NotasControles",
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPrueba")}},
              {.version = 4,
               .operaciones = {Anadir("MODIFICADO", engine::TFieldType::ftDateTime), Texto("COD_UNIDAD", 10),
                               Texto("S_MATRICULA", 12), Texto("S_CONTROL", 40)}},
              {.version = 5,
               .operaciones = {Indice("Orden_Matri", "S_MATRICULA;S_CONTROL;FECHA_CADUCA"),
                               Indice("Orden_CodUnidad", "COD_UNIDAD;S_CONTROL;FECHA_CADUCA"),
                               Indice("Orden_Control", "S_CONTROL;FECHA_CADUCA"),
                               Indice("Orden_Caduca", "FECHA_CADUCA;S_CONTROL")}},
          }};
}

// Two texts give up their names to the integer columns beside them. At step 17 MATRICULA becomes
// S_MATRICULA first, and only then can MATRICULA_I take the name MATRICULA; TIPO_CONTROL goes the
// same way. In the reverse order two columns would claim one name.
TRutinaTabla CaducaControles() {
  // This step has no operations, only the hook. It has to stay between step 13, which adds
  // ESTADO_VEHI, and step 15, which drops the five state flags, because that is the only stretch
  // where both the flags and their successor exist.
  TPaso estado{.version = 14};
  estado.despues.push_back(PorRegistro("CaducaControles.ESTADO_VEHI", ReglaEstadoVehiculo));
  // Step 16 drops the indexes because step 17 renames columns they name, such as CADUCA, and step
  // 18 builds them with the new names. Step 20 then replaces those nine with four that don't use
  // S_EMPRESA, so step 23 can drop that column without an index depending on it.
  return {
      .tabla = "CaducaControles",
      .pasos = {
          {.version = 2, .operaciones = {Entero("MATRICULA_I"), Entero("TIPO_CONTROL_I"), Texto("HAY_NOTAS", 2)}},
          {.version = 3, .operaciones = {SiFalta(Texto("COD_UNIDAD", 10))}},
          {.version = 4, .operaciones = {Real("IMPUESTOS")}},
          {.version = 5, .operaciones = {Logico("fPrueba")}},
          {.version = 7,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "CADUCA;MATRICULA"),
                           Indice("Orden_Matri", "MATRICULA;TIPO_CONTROL;CADUCA"),
                           Indice("Orden_CodUnidad", "COD_UNIDAD;TIPO_CONTROL;CADUCA")}},
          {.version = 8, .operaciones = {Borrar("IMPUESTOS")}},
          {.version = 9, .operaciones = {Fecha("NUEVA_FECHA"), Memo("NOTAS")}},
          {.version = 10,
           .operaciones = {Indice("Orden_Control", "TIPO_CONTROL;CADUCA"), Indice("Orden_Caduca", "CADUCA")}},
          {.version = 11, .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30)}},
          {.version = 12,
           .operaciones = {Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"),
                           Logico("BAJA")}},
          {.version = 13, .operaciones = {Texto("ESTADO_VEHI", 2)}},
          estado,
          {.version = 15,
           .operaciones = {Borrar("DISPONIBLE"), Borrar("AVERIADO"), Borrar("TALLER"), Borrar("ACCIDENTE"),
                           Borrar("BAJA")}},
          {.version = 16, .operaciones = {BorrarIndices()}},
          {.version = 17,
           .operaciones = {Renombrar("MATRICULA", "S_MATRICULA"), Renombrar("MATRICULA_I", "MATRICULA"),
                           Renombrar("TIPO_CONTROL", "S_TIPO_CONTROL"), Renombrar("TIPO_CONTROL_I", "TIPO_CONTROL"),
                           Renombrar("CADUCA", "CADUCIDAD"), Renombrar("DIASFALTAN", "DIAS_FALTAN"),
                           Logico("CADUCADO")}},
          {.version = 18,
           .operaciones = {BorrarIndices(),
                           Indice("Empre_CodUnidad", "S_EMPRESA;COD_UNIDAD;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Empre_Control", "S_EMPRESA;S_MATRICULA;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Empre_Caduca", "S_EMPRESA;S_MATRICULA;CADUCIDAD"),
                           Indice("Matri_CodUnidad", "COD_UNIDAD;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Matri_Control", "S_MATRICULA;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Matri_Caduca", "S_MATRICULA;CADUCIDAD"),
                           Indice("Orden_CodUnidad", "COD_UNIDAD;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Orden_Control", "S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Orden_Caduca", "CADUCIDAD")}},
          {.version = 20,
           .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRICULA;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Orden_Control", "S_TIPO_CONTROL;S_MATRICULA;CADUCIDAD"),
                           Indice("Orden_CodUnidad", "COD_UNIDAD;S_TIPO_CONTROL;CADUCIDAD"),
                           Indice("Orden_Caduca", "CADUCIDAD;S_TIPO_CONTROL;S_MATRICULA")}},
          {.version = 21,
           .operaciones = {Renombrar("MARCA", "S_MARCA_VEHI"), Renombrar("MODELO", "S_MODELO_VEHI"),
                           Entero("EMPRE_MATRI"), Texto("S_EMPRE_MATRI", 40), Entero("MARCA_VEHI"),
                           Entero("MODELO_VEHI"), Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30)}},
          {.version = 22, .operaciones = {Texto("S_EMPRE_SERV", 30)}},
          {.version = 23, .operaciones = {Renombrar("EMPRESA", "EMPRE_SERV"), Borrar("S_EMPRESA")}},
      }};
}

// There are no hooks here, so the ten columns of step 5 take no values from older columns. They
// are added before step 6 drops Matricula and Km_Caduca.
TRutinaTabla CaducaEqui() {
  return {.tabla = "CaducaEqui",
          .pasos = {
              {.version = 2, .operaciones = {Real("HORAS_CADUCA")}},
              {.version = 3, .operaciones = {Autoinc("CODIGO")}},
              {.version = 4, .operaciones = {Logico("fPrueba")}},
              {.version = 5,
               .operaciones = {Entero("EQUIPO"), Texto("MATRI_EQUI", 20), Texto("S_EQUIPO", 40),
                               Texto("MARCA_EQUI", 20), Texto("MODELO_EQUI", 20), Texto("COD_EQUI", 10),
                               Texto("MATRI_VEHI", 20), Texto("MARCA_VEHI", 20), Texto("MODELO_VEHI", 20),
                               Texto("COD_VEHI", 10)}},
              {.version = 6, .operaciones = {Borrar("Matricula"), Borrar("Km_Caduca")}},
          }};
}

// The person moves from the CONDUCTOR pair of columns to the PERSONAL pair in three steps: 9 adds
// and fills the new pair, 10 drops the old one, and 11 builds the indexes again. Orden_Conductor
// keeps its name there but sorts by PERSONAL from then on.
TRutinaTabla CaducaEpi() {
  TPaso personal{.version = 9, .operaciones = {Entero("COD_PERSONAL"), Texto("PERSONAL", 40)}};
  // The hook runs after the operations because both target columns are created by this step, and
  // it must be done before step 10 removes its sources.
  personal.despues.push_back(PorRegistro("CaducaEpi.PERSONAL", [](engine::TEngineTable& t) {
    t.FieldByName("COD_PERSONAL").SetAsInteger(t.FieldByName("COD_CONDUCTOR").AsInteger());
    // CONDUCTOR and PERSONAL are both 40 characters wide, so a plain copy fits without any
    // cutting.
    t.FieldByName("PERSONAL").SetAsString(t.FieldByName("CONDUCTOR").AsString());
  }));
  // Step 7 clears the indexes of step 6 because steps 8 and 10 drop OPERARIO and CONDUCTOR, which
  // two of them name. S_CARGO starts as the one-character TIPO_TRABAJO, renamed at 16, and is
  // widened to 40 at 17; a text longer than one character only fits after that.
  return {
      .tabla = "CaducaEpi",
      .pasos = {
          {.version = 2, .operaciones = {Texto("TIPO_OPERARIO", 1)}},
          {.version = 3, .operaciones = {Texto("CONDUCTOR", 40), Entero("COD_CONDUCTOR")}},
          {.version = 4, .operaciones = {Logico("fPrueba")}},
          {.version = 5, .operaciones = {Entero("COD_EPI")}},
          {.version = 6,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "EQUIPO"), Indice("Orden_Conductor", "CONDUCTOR"),
                           Indice("Orden_Operario", "OPERARIO"), Indice("Orden_Caduca", "CADUCA")}},
          {.version = 7, .operaciones = {BorrarIndices()}},
          {.version = 8, .operaciones = {Borrar("OPERARIO"), Borrar("COD_OPERARIO"), Borrar("TIPO_OPERARIO")}},
          personal,
          {.version = 10, .operaciones = {Borrar("CONDUCTOR"), Borrar("COD_CONDUCTOR")}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "EQUIPO"), Indice("Orden_Conductor", "PERSONAL"),
                           Indice("Orden_Caduca", "CADUCA")}},
          {.version = 12, .operaciones = {Texto("ESTADO_PERSONA", 1), Texto("TIPO_TRABAJO", 1)}},
          {.version = 13, .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30)}},
          {.version = 14, .operaciones = {Indice("Orden_Dias", "DIASFALTAN")}},
          {.version = 15, .operaciones = {Renombrar("COD_EPI", "EPI_CADUCADO")}},
          {.version = 16, .operaciones = {Renombrar("TIPO_TRABAJO", "S_CARGO"), Entero("CARGO")}},
          {.version = 17, .operaciones = {Tamano("S_CARGO", 40)}},
      }};
}

// The table name is a parameter because two tables share this history, and a step added here
// changes both. The indexes of step 3 use names that exist only after the renames of step 2, such
// as MATRI_EQUI and COD_UNIDAD.
TRutinaTabla NotasEqui(const std::string& tabla) {
  return {.tabla = tabla,
          .pasos = {
              {.version = 2,
               .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("CONTROL", "COD_CONTROL"),
                               Renombrar("COD_EQUI", "COD_UNIDAD"), Renombrar("S_MATRICULA", "MATRI_EQUI")}},
              {.version = 3,
               .operaciones = {Indice("Orden_Matri", "MATRI_EQUI;NUEVA_FECHA"), Indice("Orden_CodUni", "COD_UNIDAD"),
                               Indice("Orden_Control", "S_CONTROL;NUEVA_FECHA"), Indice("Orden_Caduca", "FECHA_CADUCA"),
                               Indice("Orden_Modificado", "MODIFICADO"),
                               Indice("Orden_Equipo", "S_EQUIPO;MATRI_EQUI;NUEVA_FECHA")}},
          }};
}

// The five state flags (DISPONIBLE with its own default).
std::vector<TOperacion> EstadoLogicos(const char* disponible) {
  // The caller chooses the default of DISPONIBLE: DatosControles passes "True" and HistoControles
  // "False". The other four take the default of Logico in both tables. The result is a list, so
  // Unir can join it to the other operations of a step.
  return {Logico("DISPONIBLE", disponible), Logico("AVERIADO"), Logico("TALLER"), Logico("ACCIDENTE"), Logico("BAJA")};
}

std::vector<TOperacion> BorrarEstadoLogicos() {
  // These are the same five names that EstadoLogicos adds, and the two lists must stay in step. It
  // may only be used after the hook that works out ESTADO_VEHI.
  return {Borrar("DISPONIBLE"), Borrar("AVERIADO"), Borrar("TALLER"), Borrar("ACCIDENTE"), Borrar("BAJA")};
}

// The name EMPRESA has two lives in this table. The old text is copied out at step 6, emptied and
// renamed S_EMPRESA at step 7; from step 17 on EMPRESA is an integer column. Step 27 renames both
// to EMPRE_MATRI and S_EMPRE_MATRI.
TRutinaTabla DatosControles() {
  // The service company's name moves out of EMPRESA, which is emptied and
  // becomes the vehicle company's name.
  TPaso empre_serv{.version = 6, .operaciones = {Entero("EMPRE_SERV"), Texto("S_EMPRE_SERV", 40)}};
  // The copy runs after the operations since S_EMPRE_SERV is made by this step, and before step 7,
  // where EMPRESA loses its name.
  empre_serv.despues.push_back(PorRegistro("DatosControles.S_EMPRE_SERV", [](engine::TEngineTable& t) {
    // The target has its own width of 40, so the text goes through PonerTextoCortado and not
    // through a plain assignment.
    PonerTextoCortado(t.FieldByName("S_EMPRE_SERV"), t.FieldByName("EMPRESA").AsString());
    // With the column emptied here, step 7 has no text left to shorten when it narrows it to 30,
    // and the renamed S_EMPRESA doesn't show the service company as the vehicle's.
    t.FieldByName("EMPRESA").Clear();
  }));
  // Steps 16 and 17 add these same two columns. SiFalta lets this step meet a table that already
  // has them, and makes sure that ESTADO_VEHI is there for the hook below.
  TPaso estado{.version = 18, .operaciones = {SiFalta(Texto("ESTADO_VEHI", 2)), SiFalta(Entero("EMPRESA"))}};
  // The rule runs here because step 19 drops the state flags that step 12 added.
  estado.despues.push_back(PorRegistro("DatosControles.ESTADO_VEHI", ReglaEstadoVehiculo));
  // Step 21 drops the indexes before step 22 removes columns, and step 24 builds a set that names
  // neither EMPRESA nor S_EMPRESA. That is why step 27 can rename both without touching an index.
  // EMPRE_SERV and S_EMPRE_SERV, from step 6, keep their names to the end.
  return {
      .tabla = "DatosControles",
      .pasos = {
          {.version = 2, .operaciones = {Fecha("NUEVA_FECHA"), Memo("NOTAS"), Texto("HAY_NOTAS", 2)}},
          {.version = 3, .operaciones = {SiFalta(Texto("COD_UNIDAD", 10))}},
          {.version = 4, .operaciones = {Real("IMPUESTOS")}},
          {.version = 5, .operaciones = {Logico("fPRUEBA")}},
          empre_serv,
          {.version = 7, .operaciones = {Tamano("EMPRESA", 30), Renombrar("EMPRESA", "S_EMPRESA")}},
          {.version = 8, .operaciones = {Texto("S_MATRICULA", 20)}},
          {.version = 9,
           .operaciones = {Texto("ANVERSO", 60), Texto("CAMINO_ANVERSO", 250), Texto("REVERSO", 60),
                           Texto("CAMINO_REVERSO", 250)}},
          {.version = 10, .operaciones = {Entero("TIPO_IMPUESTO")}},
          {.version = 11,
           .operaciones = {Tamano("ANVERSO", 250), Tamano("REVERSO", 250), Borrar("CAMINO_ANVERSO"),
                           Borrar("CAMINO_REVERSO")}},
          {.version = 12, .operaciones = Unir({{SiFalta(Texto("S_EMPRESA", 30))}, EstadoLogicos("True")})},
          {.version = 13, .operaciones = {Entero("VALIDEZ_ANIOS"), Entero("VALIDEZ_MESES")}},
          {.version = 14, .operaciones = {Texto("S_TIPO_CONTROL", 40)}},
          {.version = 15, .operaciones = {Real("I_TIPO_IMPUESTO")}},
          {.version = 16, .operaciones = {SiFalta(Texto("ESTADO_VEHI", 2))}},
          {.version = 17, .operaciones = {SiFalta(Entero("EMPRESA"))}},
          estado,
          {.version = 19, .operaciones = BorrarEstadoLogicos()},
          {.version = 20,
           .operaciones = {Real("CONTROL_EMISIONES"), Real("BASE_IMPONIBLE"), Real("TASA_TRAFICO"),
                           Texto("POLIZA_SEG", 20), Real("CONSORCIO"), Real("TOTAL")}},
          {.version = 21, .operaciones = {BorrarIndices()}},
          {.version = 22, .operaciones = {Borrar("VALIDEZ_ANIOS"), Borrar("VALIDEZ_MESES"), Borrar("ANIO")}},
          {.version = 23, .operaciones = {Texto("DIAS_FALTAN", 20)}},
          {.version = 24,
           .operaciones = {BorrarIndices(), Indice("Orden_EmpreServ", "S_EMPRE_SERV;S_TIPO_CONTROL;RENOVACION"),
                           Indice("Orden_Control", "S_TIPO_CONTROL;RENOVACION"), Indice("Orden_Caduca", "CADUCIDAD"),
                           Indice("Orden_Renov", "RENOVACION")}},
          {.version = 25,
           .operaciones = {Entero("MARCA_VEHI"), Texto("S_MARCA_VEHI", 20), Entero("MODELO_VEHI"),
                           Texto("S_MODELO_VEHI", 20), Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30)}},
          {.version = 26, .operaciones = {Real("DESCUENTO")}},
          {.version = 27,
           .operaciones = {Renombrar("EMPRESA", "EMPRE_MATRI"), Renombrar("S_EMPRESA", "S_EMPRE_MATRI")}},
      }};
}

// EMPRESA changes from a text to an integer over three steps: 7 copies the text to S_EMPRESA, 8
// drops the column, and 9 adds a new one under the same name. Dropping it before the copy would
// lose the company names.
TRutinaTabla HistoControles() {
  // Unir joins three lists into the operations of this step, so the five state flags can come from
  // EstadoLogicos. S_MATRICULA, added with 12 characters at step 4, is widened to 20 here.
  TPaso empresa{.version = 7,
                .operaciones = Unir({{Tamano("S_MATRICULA", 20), Texto("ANVERSO", 60), Texto("REVERSO", 60),
                                      Entero("TIPO_IMPUESTO"), Texto("S_EMPRESA", 40)},
                                     EstadoLogicos("False"),
                                     {Entero("VALIDEZ_ANIOS"), Entero("VALIDEZ_MESES")}})};
  // S_EMPRESA is created by this step, so the copy has to follow the operations. EMPRESA is still
  // the old text column at this point.
  empresa.despues.push_back(PorRegistro("HistoControles.S_EMPRESA", [](engine::TEngineTable& t) {
    PonerTextoCortado(t.FieldByName("S_EMPRESA"), t.FieldByName("EMPRESA").AsString());
  }));
  // The step has only its hook and sits between 12, which adds ESTADO_VEHI, and 14, which drops
  // the state flags.
  TPaso estado{.version = 13};
  estado.despues.push_back(PorRegistro("HistoControles.ESTADO_VEHI", ReglaEstadoVehiculo));
  // Step 5 puts its indexes in a phase apart from its operations, since Orden_CodUnidad names
  // COD_UNIDAD, the column the same step adds. Step 16 has an index on S_EMPRESA, but step 18
  // replaces that set with one that leaves it out, so the renames at 22 meet no index on the
  // company.
  return {
      .tabla = "HistoControles",
      .pasos = {
          {.version = 2, .operaciones = {Real("IMPUESTOS")}},
          {.version = 3, .operaciones = {Logico("fPRUEBA")}},
          {.version = 4, .operaciones = {Texto("S_MATRICULA", 12)}},
          {.version = 5,
           .operaciones = {Texto("COD_UNIDAD", 10)},
           .fases = {{BorrarIndices(), Indice("Orden_Fecha", "RENOVACION;TIPO_CONTROL;S_MATRICULA"),
                      Indice("Orden_Control", "TIPO_CONTROL;RENOVACION;S_MATRICULA"),
                      Indice("Orden_Matri", "S_MATRICULA;TIPO_CONTROL;RENOVACION"),
                      Indice("Orden_CodUnidad", "COD_UNIDAD;TIPO_CONTROL;RENOVACION")}}},
          {.version = 6, .operaciones = {Fecha("NUEVA_FECHA"), Memo("NOTAS"), Texto("HAY_NOTAS", 2)}},
          empresa,
          {.version = 8, .operaciones = {Borrar("EMPRESA")}},
          {.version = 9, .operaciones = {Entero("EMPRESA"), Texto("S_TIPO_CONTROL", 40)}},
          {.version = 10, .operaciones = {Entero("EMPRE_SERV"), Texto("S_EMPRE_SERV", 30)}},
          {.version = 11, .operaciones = {Real("I_TIPO_IMPUESTO")}},
          {.version = 12, .operaciones = {Texto("ESTADO_VEHI", 2)}},
          estado,
          {.version = 14,
           .operaciones = Unir({BorrarEstadoLogicos(), {Borrar("VALIDEZ_ANIOS"), Borrar("VALIDEZ_MESES")}})},
          {.version = 15,
           .operaciones = {Real("CONTROL_EMISIONES"), Real("BASE_IMPONIBLE"), Real("TASA_TRAFICO"),
                           Texto("POLIZA_SEG", 20), Real("CONSORCIO"), Real("TOTAL"), Texto("DIAS_FALTAN", 20)}},
          {.version = 16,
           .operaciones = {BorrarIndices(), Indice("Orden_Empre", "S_EMPRESA;S_MATRICULA;S_TIPO_CONTROL;RENOVACION"),
                           Indice("Orden_Matri", "S_MATRICULA;S_TIPO_CONTROL;RENOVACION"),
                           Indice("Orden_Control", "S_TIPO_CONTROL;RENOVACION"), Indice("Orden_Fecha", "RENOVACION"),
                           Indice("Orden_Caducidad", "CADUCIDAD")}},
          {.version = 17, .operaciones = {Indice("Orden_EmpreServ", "S_EMPRE_SERV;S_TIPO_CONTROL;RENOVACION")}},
          {.version = 18,
           .operaciones = {BorrarIndices(), Indice("Orden_EmpreServ", "S_EMPRE_SERV;S_TIPO_CONTROL;RENOVACION"),
                           Indice("Orden_Control", "S_TIPO_CONTROL;RENOVACION"), Indice("Orden_Caduca", "CADUCIDAD"),
                           Indice("Orden_Renov", "RENOVACION")}},
          {.version = 19, .operaciones = {Tamano("ANVERSO", 250), Tamano("REVERSO", 250)}},
          {.version = 20,
           .operaciones = {Entero("MARCA_VEHI"), Texto("S_MARCA_VEHI", 20), Entero("MODELO_VEHI"),
                           Texto("S_MODELO_VEHI", 20), Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30)}},
          {.version = 21, .operaciones = {Real("DESCUENTO")}},
          {.version = 22,
           .operaciones = {Renombrar("EMPRESA", "EMPRE_MATRI"), Renombrar("S_EMPRESA", "S_EMPRE_MATRI")}},
      }};
}

}  // namespace

// The routines are added at the end of r and whatever it already holds is kept. Nothing is run
// here. A table whose routine isn't added here gets none of its steps, even if its function
// exists.
void AnadirRutinasControles(std::vector<TRutinaTabla>& r) {
  r.push_back(NotasControles());
  r.push_back(CaducaControles());
  r.push_back(CaducaEqui());
  r.push_back(CaducaEpi());
  // ControlesEqui and Controles, further down, have the same two steps, written out twice; a later
  // change to one table doesn't reach the other.
  r.push_back({.tabla = "ControlesEqui",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Control", "CONTROL")}},
                         {.version = 3, .operaciones = {Logico("fPrueba")}}}});
  // S_MATRI_VEHI is dropped at step 2 and added again at step 8, so it comes back without its old
  // values. Step 4 clears the indexes before step 5 renames TIPO_CONTROL, and step 6 builds them
  // on S_CONTROL, the new name.
  r.push_back({.tabla = "CaducaControlesEqui",
               .pasos = {
                   {.version = 2, .operaciones = {Borrar("S_MATRI_VEHI"), Borrar("I_MATRI_VEHI"), Borrar("COD_VEHI")}},
                   {.version = 3, .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO")}},
                   {.version = 4, .operaciones = {BorrarIndices()}},
                   {.version = 5,
                    .operaciones = {Renombrar("TIPO_CONTROL", "S_CONTROL"), Renombrar("I_TIPO_CONTROL", "COD_CONTROL")}},
                   {.version = 6,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "CADUCA;MATRI_EQUI"),
                                    Indice("Orden_Matri", "MATRI_EQUI;S_CONTROL;CADUCA")}},
                   {.version = 7, .operaciones = {Indice("Orden_Control", "S_CONTROL;CADUCA")}},
                   {.version = 8, .operaciones = {Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 20)}},
                   {.version = 9, .operaciones = {Texto("S_EMPRESA", 30), Texto("S_EMPRE_SERV", 30)}},
                   {.version = 10, .operaciones = {Renombrar("S_EMPRESA", "S_EMPRE_EQUI")}},
               }});
  // The notes and their history get the same steps under two table names.
  r.push_back(NotasEqui("NotasControlesEqui"));
  r.push_back(NotasEqui("HistoNotasConEqui"));
  r.push_back({.tabla = "Controles",
               .pasos = {{.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Control", "CONTROL")}},
                         {.version = 3, .operaciones = {Logico("fPrueba")}}}});
  r.push_back(DatosControles());
  r.push_back(HistoControles());
}

}  // namespace schema::estructura
