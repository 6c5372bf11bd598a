// The structural history of the vehicles' maintenance, their next
// maintenance and their breakdowns.
#include <string_view>
#include <vector>

#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/interprete.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds the pass that splits the hours in `campo` record by record, with HorasPositivas as the
// condition a record must meet. The table must already have MINUTOS, so the three callers hang it
// after the step that adds that field. Both lambdas hold their own copy of `campo`, because the
// fill is kept in the step list and runs long after this call has returned; a reference would
// dangle.
TRelleno MinutosEnDias(const std::string& tabla, const std::string& campo) {
  return PorRegistro(
      tabla + ".MINUTOS", [campo](engine::TEngineTable& t) { PartirHorasEnDias(t, campo); },
      [campo](engine::TEngineTable& t) { return HorasPositivas(t, campo); });
}

// Lets a step with a fill be written in place inside a step list, where a named variable would
// otherwise be needed. The step is taken by value, gets the fill at the end of its `despues` list
// and is returned. The fill can therefore use the fields that the step's own operations add.
TPaso Con(TPaso paso, TRelleno relleno) {
  paso.despues.push_back(std::move(relleno));
  return paso;
}

// The tax field changes its meaning on the way. IMPUESTOS is added as a real in step 6, deleted in
// 10 and added again as an integer in 11. Step 13 copies that integer to TIPO_IMPUESTO, and 14
// deletes IMPUESTOS and adds two real amounts, one for materials and one for labour. Joining or
// swapping these steps would lose the value or leave the wrong type.
TRutinaTabla Mantenimiento() {
  std::vector<TOperacion> tareas;
  // Step 9 deletes these nineteen columns without carrying their values anywhere. OTROS_FILTROS is
  // among them because step 2 adds it, so a table that starts at version 1 has it by then. The
  // deletions are unconditional: the table is expected to have each of these columns.
  for (const char* campo : {"BUJIAS", "C_ACEITE", "F_ACEITE", "F_AIRE", "F_COMBUSTIBLE", "L_REFRIGERANTE", "L_FRENOS",
                            "P_DELANTERAS", "P_TRASERAS", "ATF_CAJA", "ATF_CONVERTIDOR", "ATF_DIFERENCIAL", "ENGRASE",
                            "CORREA_DISTRIB", "OTRAS_CORREAS", "BATERIA1", "BATERIA2", "FRIO", "OTROS_FILTROS"}) {
    tareas.push_back(Borrar(campo));
  }
  // An index list that replaces the earlier indexes starts with BorrarIndices, as in steps 12, 20
  // and 28, so that the new ones are built after the drop. Keys must also wait for their fields:
  // step 20 can index S_MATRICULA because step 19 adds it, and step 5 builds Orden_Taller in a
  // phase after S_TALLER has been added.
  return {
      .tabla = "Mantenimiento",
      .pasos = {
          {.version = 2, .operaciones = {Texto("OTROS_FILTROS", 1)}},
          {.version = 3,
           .operaciones = {Memo("TAREA"), Autoinc("CODIGO"), Real("HORAS")},
           .fases = {{BorrarIndices(), Indice("Orden_Fecha", "MATRICULA;FECHA"), Indice("Orden_Codigo", "MATRICULA")}}},
          {.version = 4, .operaciones = {Entero("TALLER"), Texto("FACTURA", 12)}},
          {.version = 5, .operaciones = {Texto("S_TALLER", 40)}, .fases = {{Indice("Orden_Taller", "S_TALLER;FECHA")}}},
          {.version = 6, .operaciones = {Memo("MATERIALES"), Real("IMPORTE_MAT"), Real("IMPORTE_MO"), Real("IMPUESTOS")}},
          {.version = 7, .operaciones = {Logico("fPRUEBA")}},
          {.version = 8, .operaciones = {BorrarPrimerIndice()}},
          {.version = 9, .operaciones = tareas},
          {.version = 10, .operaciones = {Borrar("IMPUESTOS")}},
          {.version = 11, .operaciones = {Entero("IMPUESTOS")}},
          {.version = 12,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "MATRICULA;FECHA"), Indice("Orden_Codigo", "MATRICULA"),
                           Indice("Orden_Taller", "S_TALLER;FECHA")}},
          Con({.version = 13, .operaciones = {Entero("TIPO_IMPUESTO")}},
              PorRegistro("Mantenimiento.TIPO_IMPUESTO",
                          [](engine::TEngineTable& t) {
                            // IMPUESTOS has held an integer since step 11, so it is read as one.
                            // This is its last use before step 14 deletes it.
                            t.FieldByName("TIPO_IMPUESTO").SetAsInteger(t.FieldByName("IMPUESTOS").AsInteger());
                          })),
          {.version = 14,
           .operaciones = {Borrar("IMPUESTOS")},
           .fases = {{Real("IMPUESTOS_MAT"), Real("IMPUESTOS_MOB")}}},
          Con({.version = 15, .operaciones = {Real("MINUTOS")}}, MinutosEnDias("Mantenimiento", "HORAS")),
          {.version = 16, .operaciones = {Memo("OPERARIOS")}},
          {.version = 17, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
          {.version = 18, .operaciones = {Borrar("PROVEEDOR"), Borrar("S_PROVEEDOR")}},
          {.version = 19,
           .operaciones = {Hora("HORA_INI_MOB"), Hora("HORA_FIN_MOB"), Real("PRECIO_MOB"), Real("TOTAL_MOB"),
                           Texto("S_MATRICULA", 20)}},
          {.version = 20,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA;MATRICULA"),
                           Indice("Orden_Matri", "S_MATRICULA;FECHA"), Indice("Orden_Taller", "S_TALLER;FECHA")}},
          {.version = 21, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 22, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO")}},
          {.version = 23, .operaciones = {Real("DESCUENTO_MAT"), Real("BASEIMPO_MAT")}},
          {.version = 24,
           .operaciones = {Real("HORAS_TRABAJO"), Texto("S_HORAS_TRABAJO", 10), Real("BASE_IMPO_MOB"), Real("TOTAL_MAT")}},
          {.version = 25, .operaciones = {Real("TOTAL_MANTTO")}},
          {.version = 26,
           .operaciones = {Entero("TIPO_VEHI"), Texto("S_TIPOVEHI", 30), Texto("COD_UNIDAD", 10), Entero("MARCA"),
                           Entero("MODELO"), Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 27, .operaciones = {Texto("S_EMPRESA", 40)}},
          {.version = 28,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Km", "KILOMETROS"),
                           Indice("Orden_Horas", "HORAS"), Indice("Orden_Factura", "FACTURA"),
                           Indice("Orden_Taller", "S_TALLER;FECHA")}},
          {.version = 29, .operaciones = {Borrar("ANIO"), Borrar("MES")}},
          {.version = 30, .operaciones = {Texto("NUM_PEDIDO", 15)}},
          {.version = 31, .operaciones = {Real("TOTAL_REP_EXT")}},
      }};
}

// The old per-task columns of the next maintenance: count, date, task text.
struct TTareaAntigua {
  // Name of an integer column. A value above zero is what makes the task exist, and the same value
  // ends up in KMPROXMANTTO.
  const char* cuenta;
  // Name of the column read as a date, although these columns are called UNIDAD_.
  const char* fecha;
  // Text for the new row's TAREA field. It is UTF-8 here and is converted only when the row is
  // written.
  const char* tarea;
};
// The order here is the order in which one old row's tasks are produced. Each column named must
// still be in the table when the rows are read, which is why ProxMantto reads them after step zero
// and deletes them in step 2. The texts must fit the 40 characters that step zero gives TAREA; the
// longest, "Correa de Distribución", has 22.
constexpr TTareaAntigua kTareasAntiguas[] = {
    {"C_ACEITE", "UNIDAD_ACEITE", "Cambio de Aceite"},
    {"F_ACEITE", "UNIDAD_F_ACEITE", "Filtro de Aceite"},
    {"F_AIRE", "UNIDAD_F_AIRE", "Filtro de Aire"},
    {"F_COMBUSTIBLE", "UNIDAD_F_COMBUS", "Filtro de Combustible"},
    // The other filters were dated with the oil filter.
    {"OTROS_FILTROS", "UNIDAD_F_ACEITE", "Otros Filtros"},
    {"L_REFRIGERANTE", "UNIDAD_L_REFRI", "Liquido Refrigerante"},
    {"L_FRENOS", "UNIDAD_L_FRENOS", "Liquido de Frenos"},
    {"P_DELANTERAS", "UNIDAD_P_DELANTERAS", "Frenos Delanteros"},
    {"P_TRASERAS", "UNIDAD_P_TRASERAS", "Frenos Traseros"},
    {"ATF_CAJA", "UNIDAD_AC_CAJA", "Atf Caja"},
    {"ATF_CONVERTIDOR", "UNIDAD_AC_CONVER", "Atf Convertidor"},
    {"ATF_DIFERENCIAL", "UNIDAD_AC_DIFEREN", "Atf Diferencial"},
    {"BUJIAS", "UNIDAD_BUJIAS", "Bujías"},
    {"ENGRASE", "UNIDAD_ENGRASE", "Engrase"},
    {"CORREA_DISTRIB", "UNIDAD_CORR_DIS", "Correa de Distribución"},
    {"OTRAS_CORREAS", "UNIDAD_OTRAS_CORR", "Otras Correas"},
};

}  // namespace

// Turns one old row, with a pair of columns per task, into one entry per pending task: none if no
// count is positive, sixteen at most. With C_ACEITE at 5000, OTROS_FILTROS at 3000 and the other
// counts at 0, it gives "Cambio de Aceite" with 5000 and then "Otros Filtros" with 3000, the
// latter dated from UNIDAD_F_ACEITE. It reads the current record and neither moves nor changes it.
std::vector<TProximaTarea> TareasDeFilaAntigua(engine::TEngineTable& fila) {
  std::vector<TProximaTarea> tareas;
  for (const TTareaAntigua& t : kTareasAntiguas) {
    const int cuenta = fila.FieldByName(t.cuenta).AsInteger();
    // The count alone decides: a task with a date but a count of zero or less gives no entry.
    if (cuenta <= 0) continue;
    // A task with a positive count and no usable date is still kept. A date of zero or below
    // becomes exactly 0.0, and a later one passes unchanged.
    const engine::TDateTime fecha = fila.FieldByName(t.fecha).AsDateTime();
    // The values are positional, so their order must follow the members of TProximaTarea: vehicle,
    // task text, date, count.
    tareas.push_back({fila.FieldByName("MATRICULA").AsInteger(), t.tarea, fecha > 0 ? fecha : 0.0, cuenta});
  }
  return tareas;
}

// Carries the old per-task columns of ProxMantto over to rows of the separate table ProxMantto1.
// It first collects the tasks of the whole source table in memory and only then opens the
// destination and appends, so reading and writing never overlap. The source must still have its
// old columns, which holds between step zero and step 2 of ProxMantto.
void InsertarProxMantto1(engine::TEngineTable& prox_mantto, const TEntornoRutina& entorno) {
  const std::optional<std::string> destino = BuscarFichero(entorno.carpeta, "ProxMantto1.DAT");
  // The destination is looked up before any row is read, so its absence stops the routine even
  // when there would be nothing to insert.
  if (!destino) throw std::runtime_error("falta ProxMantto1 en " + entorno.carpeta);
  std::vector<TProximaTarea> tareas;
  RellenarRegistros(
      prox_mantto,
      [&tareas](engine::TEngineTable& fila) {
        // The returned vector lives until the loop ends, so its entries can be moved out instead
        // of copied.
        for (TProximaTarea& t : TareasDeFilaAntigua(fila)) tareas.push_back(std::move(t));
        // Nothing in the row has been set. This pass uses the record walk for reading only, and
        // the result is the captured `tareas`.
        return false;
      },
      {});
  // With no pending tasks the destination is not opened at all.
  if (tareas.empty()) return;
  engine::TEngineTable filas;
  // The destination is opened in the session of the running routine, which must be set before
  // Open.
  filas.SetSessionName(entorno.sesion);
  filas.SetTableName(*destino);
  filas.Open();
  try {
    for (const TProximaTarea& t : tareas) {
      // Each task becomes its own record. An old row with two positive counts gives two rows with
      // the same MATRICULA and different TAREA.
      filas.Append();
      filas.FieldByName("MATRICULA").SetAsInteger(t.matricula);
      // The task texts are UTF-8 in this source while the table's text fields take ANSI. Without
      // the conversion the "í" of "Bujías" would be stored as two bytes instead of one.
      filas.FieldByName("TAREA").SetAsString(engine::Utf8ToAnsi(t.tarea));
      filas.FieldByName("FECHAPROXMANTTO").SetAsDateTime(t.fecha);
      // The old count becomes the kilometres of the next maintenance. HORASPROXMANTTO is not set
      // here, since the old columns read have no figure for it.
      filas.FieldByName("KMPROXMANTTO").SetAsInteger(t.cuenta);
      filas.Post();
    }
  } catch (...) {
    // The record being appended is abandoned before closing. Cancel has its own handler so that an
    // error in it cannot replace the one that brought us here.
    try {
      filas.Cancel();
    } catch (...) {
    }
    filas.Close();
    // The inner handler has ended by now, so this rethrows the original error from the append
    // loop.
    throw;
  }
  filas.Close();
}

namespace {

// The 32 per-task columns of the old next-maintenance and interval
// layouts, in the order their steps delete them (BUJIAS first).
const std::vector<const char*>& ColumnasTareasAntiguas() {
  // Built once, on the first call, and shared by reference between ProxMantto and Intervalos. The
  // sixteen counts come first and the sixteen UNIDAD_ columns after them. A change here alters the
  // deletions of both tables.
  static const std::vector<const char*> columnas = {
      "BUJIAS", "C_ACEITE", "F_ACEITE", "F_AIRE", "F_COMBUSTIBLE", "L_REFRIGERANTE", "L_FRENOS", "P_DELANTERAS",
      "P_TRASERAS", "ATF_CAJA", "ATF_CONVERTIDOR", "ATF_DIFERENCIAL", "ENGRASE", "CORREA_DISTRIB", "OTRAS_CORREAS",
      "OTROS_FILTROS", "UNIDAD_ACEITE", "UNIDAD_F_ACEITE", "UNIDAD_F_AIRE", "UNIDAD_F_COMBUS", "UNIDAD_OTROS_FILTROS",
      "UNIDAD_L_REFRI", "UNIDAD_L_FRENOS", "UNIDAD_P_DELANTERAS", "UNIDAD_P_TRASERAS", "UNIDAD_AC_CAJA",
      "UNIDAD_AC_CONVER", "UNIDAD_AC_DIFEREN", "UNIDAD_BUJIAS", "UNIDAD_ENGRASE", "UNIDAD_CORR_DIS",
      "UNIDAD_OTRAS_CORR"};
  return columnas;
}

// Moves the table from a pair of columns per task to one row per task. Step zero adds the fields
// of the new layout, the fill after it sends the old tasks to ProxMantto1, and step 2 deletes the
// old columns. The fill has to come before step 2 because it reads fifteen of the sixteen UNIDAD_
// columns and each of the counts. Version 4 has no operations and merely keeps its place in the
// numbering.
TRutinaTabla ProxMantto() {
  std::vector<TOperacion> antiguas;
  // Unlike in Intervalos, these deletions carry no condition, so a table that reaches step 2 is
  // expected to have all 32 columns.
  for (const char* campo : ColumnasTareasAntiguas()) antiguas.push_back(Borrar(campo));
  // `tiene_paso_cero` is set together with the step-zero list. In the later steps SiFalta adds a
  // field only where it is absent, so KILOMETROS, HORAS, fPRUEBA and the two codes may already be
  // there. Step 7 builds its keys on the fields from step zero.
  return {
      .tabla = "ProxMantto",
      .paso_cero = {Texto("TAREA", 40), Fecha("FECHAPROXMANTTO"), Entero("KMPROXMANTTO"), Real("HORASPROXMANTTO"),
                    Fecha("FECHA"), Autoinc("CODIGO")},
      .tiene_paso_cero = true,
      .despues_paso_cero = {SobreTabla("ProxMantto.ProxMantto1", InsertarProxMantto1)},
      .pasos = {
          {.version = 2, .operaciones = antiguas},
          {.version = 3, .operaciones = {SiFalta(Entero("KILOMETROS")), SiFalta(Real("HORAS"))}},
          {.version = 4},
          {.version = 5, .operaciones = {SiFalta(Logico("fPRUEBA"))}},
          {.version = 6, .operaciones = {SiFalta(Entero("COD_TAREA")), SiFalta(Entero("COD_MANTTO"))}},
          {.version = 7,
           .operaciones = {BorrarIndices(), Indice("Orden_Codigo", "MATRICULA"), Indice("Orden_Tarea", "MATRICULA;TAREA"),
                           Indice("Orden_Km", "MATRICULA;KMPROXMANTTO"), Indice("Orden_Fecha", "MATRICULA;FECHAPROXMANTTO"),
                           Indice("Orden_Horas", "MATRICULA;HORASPROXMANTTO")}},
          // The task's name is 50 wide where the tasks are kept; the step
          // that made this column gave it 40.
          {.version = 8, .operaciones = {Tamano("TAREA", 50)}},
      }};
}

// The complete index set of the breakdowns, starting with the drop so that it replaces whatever
// was there. `grupo` is the text field of the breakdown group, whose name changes in step 38: step
// 35 passes GRUPO_AVERIAS and step 39 passes S_GRUPO_AVERIAS, which gives the key
// "S_GRUPO_AVERIAS;FECHAINICIO". The table must already have S_TALLER (step 32) and NUM_PEDIDO
// (step 34).
std::vector<TOperacion> IndicesAverias(const std::string& grupo) {
  return {BorrarIndices(),
          Indice("Orden_FechaIni", "FECHAINICIO"),
          Indice("Orden_FechaFin", "FECHAFIN"),
          Indice("Orden_Taller", "S_TALLER"),
          Indice("Orden_Grupo", grupo + ";FECHAINICIO"),
          Indice("Orden_Km", "KILOMETROS"),
          Indice("Orden_Horas", "HORAS"),
          Indice("Orden_Pedido", "NUM_PEDIDO")};
}

// Several values move to another field before their old one is deleted, so the order of the steps
// matters. Step 18 saves HORAS_REPARACION and TOTAL_MOBRA before step 29 drops them, and step 22
// copies IMPORTE to TOTAL_REP before step 30 drops IMPORTE. The steps that need fills or long
// deletion lists are prepared first and then placed in the list under their version.
TRutinaTabla Averias() {
  // Used twice, as step zero and again as step 4. The drop at the front lets the second use
  // replace the same two indexes.
  const std::vector<TOperacion> indices_iniciales = {BorrarIndices(), Indice("Orden_Fecha", "MATRICULA;FECHAINICIO"),
                                                     Indice("Orden_Codigo", "MATRICULA")};
  // The first part of step 18, on the table as stamped 16 (17 is never
  // stamped): the repair hours and labour into their new fields.
  TPaso minutos{.version = 18, .operaciones = {Real("MINUTOS")}};
  // Both target fields come from step 16 and both sources are still present, because they are not
  // deleted until step 29. This pass hangs before the step's operations and does not need MINUTOS.
  minutos.antes.push_back(PorRegistro("Averias.HORAS_REP", [](engine::TEngineTable& t) {
    CopiarSiNoNulo(t, "HORAS_REPARACION", "HORAS_REP");
    CopiarSiNoNulo(t, "TOTAL_MOBRA", "IMPORTE_MOB");
  }));
  // HORAS has existed since step 5, while MINUTOS is added by this very step, so the split must
  // follow the operations.
  minutos.despues.push_back(MinutosEnDias("Averias", "HORAS"));
  // The integer column ANIO is reused for the breakdown's state instead of adding a new one. It
  // still holds its old numbers after the renaming, so the fill that follows has to overwrite
  // them.
  TPaso estado{.version = 33, .operaciones = {Renombrar("ANIO", "I_ESTADO_AVER")}};
  estado.despues.push_back(PorRegistro(
      "Averias.I_ESTADO_AVER",
      [](engine::TEngineTable& t) {
        // "T" becomes 0 and "R" becomes 1. The condition below lets no other text through, so the
        // second branch stands for "R" alone.
        t.FieldByName("I_ESTADO_AVER").SetAsInteger(t.FieldByName("ESTADO").AsString() == "T" ? 0 : 1);
      },
      [](engine::TEngineTable& t) {
        // Records whose ESTADO is empty or has another text do not meet the condition, and no
        // state is derived for them.
        const std::string e = t.FieldByName("ESTADO").AsString();
        return e == "T" || e == "R";
      }));
  // The detailed amounts and times dropped in step 36. HORAS_REP and IMPORTE_MOB, filled in step
  // 18, end here as well, whereas TOTAL_MOB and TOTAL_MAT from step 25 are not listed and remain.
  std::vector<TOperacion> borrar36;
  for (const char* campo : {"TIPO_IMPUESTO", "TIPO_DECTO", "HORA_ENTRA", "HORA_SALE", "FECHA_PEDIDO", "GARANTIA_MAT",
                            "MES", "IMPORTE_MAT", "IMPORTE_MOB", "IMPUESTO_MAT", "IMPUESTOS_MOB", "HORAS_REP",
                            "S_HORAS_REP", "TIEMPO_REP"}) {
    borrar36.push_back(Borrar(campo));
  }
  // This column and HORAS_REP_EXT are deleted only where the table has them; the others in this
  // list are required to be there.
  borrar36.push_back(SiTiene(Borrar("TOT_MAT_REP_EXT")));
  for (const char* campo : {"DCTO_MAT", "DCTO_MOB", "DCTO_REP_EXT", "B_IMPO_MAT", "B_IMPO_MOB", "B_IMPO_REP_EXT",
                            "IMP_MOB_REP_EXT", "IMP_MAT_REP_EXT", "B_IMPO_MOB_REP_EXT", "B_IMPO_MAT_REP_EXT",
                            "DCTO_MAT_REP_EXT", "IMPU_MOB_REP_EXT", "IMPU_MAT_REP_EXT", "TOT_MOB_REP_EXT"}) {
    borrar36.push_back(Borrar(campo));
  }
  borrar36.push_back(SiTiene(Borrar("HORAS_REP_EXT")));
  // EMPRESA must go in step 30 because step 32 gives that name to MI_EMPRESA, and the renaming
  // needs the name free. Each deletion is conditional, so a table lacking some of these fields
  // passes the step too.
  std::vector<TOperacion> borrar30;
  for (const char* campo :
       {"INICIO_TR_E", "FIN_TR_E", "EMPRESA", "IMPORTE", "IMPUESTOS", "TRAB_EXTERNO", "PROVEEDOR", "S_PROVEEDOR"}) {
    borrar30.push_back(SiTiene(Borrar(campo)));
  }
  // Two steps depend on the order within their lists. In 32, S_MI_EMPRESA is renamed to S_EMPRESA
  // first, and S_EMPRESA is added only if it is still absent; adding it first would leave the
  // renaming no free name. In 38, GRUPO_AVERIAS becomes S_GRUPO_AVERIAS before I_GRUPO_AVERIAS
  // takes over the name GRUPO_AVERIAS. Step 37 drops the indexes beforehand because their keys use
  // the old names, and 39 builds them on the new ones.
  return {
      .tabla = "Averias",
      .paso_cero = indices_iniciales,
      .tiene_paso_cero = true,
      .pasos = {
          {.version = 2,
           .operaciones = {Autoinc("CODIGO"), Hora("HORA_ENTRA"), Hora("HORA_SALE"), Texto("COD_UNIDAD", 10),
                           Memo("OPERARIOS"), Fecha("FECHA_PEDIDO"), Memo("OBSERVACIONES"), Fecha("INICIO_TR_E"),
                           Fecha("FIN_TR_E"), Entero("EMPRESA"), Real("COSTE"), Real("TIEMPO_REP")}},
          {.version = 3, .operaciones = {Real("TOTAL_REP"), Real("TOTAL_MOBRA")}},
          {.version = 4, .operaciones = indices_iniciales},
          {.version = 5, .operaciones = {Real("HORAS")}},
          {.version = 6, .operaciones = {Texto("MATRICULA_S", 12)}},
          {.version = 7, .operaciones = {Indice("Orden_Matricula", "MATRICULA_S")}},
          {.version = 8, .operaciones = {Real("IMPUESTOS")}},
          {.version = 9, .operaciones = {Memo("TRAB_EXTERNO")}},
          {.version = 10, .operaciones = {Logico("fPRUEBA")}},
          {.version = 11, .operaciones = {Entero("MI_EMPRESA")}},
          {.version = 12, .operaciones = {Real("HORAS_REPARACION")}},
          {.version = 13, .operaciones = {Texto("GRUPO_AVERIAS", 20)}},
          {.version = 14, .operaciones = {Entero("I_GRUPO_AVERIAS")}},
          {.version = 15, .operaciones = {BorrarIndices()}},
          {.version = 16,
           .operaciones = {Real("IMPORTE_MAT"), Entero("TIPO_IMPUESTO"), Real("IMPORTE_MOB"), Real("IMPUESTO_MAT"),
                           Real("IMPUESTOS_MOB"), Real("HORAS_REP"), Texto("S_HORAS_REP", 10)}},
          minutos,
          {.version = 19,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "MATRICULA_S;FECHAINICIO"),
                           Indice("Orden_Matricula", "MATRICULA_S")}},
          {.version = 20,
           .operaciones = {Entero("CONDUCTOR"), Texto("S_CONDUCTOR", 40), Entero("SERVICIO"), Texto("S_SERVICIO", 60)}},
          {.version = 21, .operaciones = {Indice("Orden_Grupo", "GRUPO_AVERIAS;MATRICULA_S;FECHAINICIO")}},
          Con({.version = 22, .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
              PorRegistro("Averias.TOTAL_REP",
                          [](engine::TEngineTable& t) { CopiarSiNoNulo(t, "IMPORTE", "TOTAL_REP"); })),
          {.version = 23, .operaciones = {Real("TOT_MAT_REP_EXT")}},
          {.version = 24, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 25,
           .operaciones = {Real("DCTO_MAT"), Real("DCTO_MOB"), Real("DCTO_REP_EXT"), Real("B_IMPO_MAT"),
                           Real("B_IMPO_MOB"), Real("B_IMPO_REP_EXT"), Entero("TIPO_DECTO"), Real("TOTAL_MOB"),
                           Real("TOTAL_MAT"), Real("IMP_MOB_REP_EXT"), Real("IMP_MAT_REP_EXT"),
                           Real("B_IMPO_MOB_REP_EXT"), Real("B_IMPO_MAT_REP_EXT"), Real("DCTO_MAT_REP_EXT"),
                           Real("IMPU_MOB_REP_EXT"), Real("IMPU_MAT_REP_EXT"), Real("TOT_MOB_REP_EXT")}},
          {.version = 26, .operaciones = {Real("HORAS_REP_EXT")}},
          {.version = 27, .operaciones = {Texto("S_MI_EMPRESA", 40)}},
          {.version = 28},
          {.version = 29, .operaciones = {SiTiene(Borrar("HORAS_REPARACION")), SiTiene(Borrar("TOTAL_MOBRA"))}},
          {.version = 30, .operaciones = borrar30},
          {.version = 32,
           .operaciones = {Texto("S_TALLER", 40), Entero("DIAS_TALLER"), Real("TOTAL_HORAS_REP"),
                           Renombrar("MI_EMPRESA", "EMPRESA"), SiTiene(Renombrar("S_MI_EMPRESA", "S_EMPRESA")),
                           SiFalta(Texto("S_EMPRESA", 30)), Renombrar("COSTE", "TOTAL_REP_EXT")}},
          estado,
          {.version = 34, .operaciones = {Texto("NUM_PEDIDO", 15)}},
          {.version = 35, .operaciones = IndicesAverias("GRUPO_AVERIAS")},
          {.version = 36, .operaciones = borrar36},
          {.version = 37, .operaciones = {BorrarIndices()}},
          {.version = 38,
           .operaciones = {Renombrar("I_ESTADO_AVER", "ESTADO_AVER"), Renombrar("MATRICULA_S", "S_MATRICULA"),
                           Renombrar("GRUPO_AVERIAS", "S_GRUPO_AVERIAS"), Renombrar("I_GRUPO_AVERIAS", "GRUPO_AVERIAS")}},
          {.version = 39, .operaciones = IndicesAverias("S_GRUPO_AVERIAS")},
      }};
}

// Up to step 11 the plain names MARCA, MODELO, EMPRESA and TIPO_VEHI belong to text fields. Step
// 12 renames these to S_ names and then gives the plain names to integers: EMPRESA comes from
// I_EMPRESA with its values, while the other three are added new. The renamings must precede the
// additions in that list, and the indexes dropped in step 11 return in step 13 on the S_ names.
TRutinaTabla QMantto() {
  std::vector<TOperacion> borrar14;
  // Thirteen of these fourteen columns were added by steps 2, 6, 8 and 9. TAREAS is added by no
  // step, so the table must have had it from the start.
  for (const char* campo : {"TAREAS", "PROPIETARIO", "DIRECCION", "TELEFONO", "MOVIL", "CONDUCTOR", "CONDUCTORES",
                            "TEL_CONDUCTOR", "MOV_CONDUCTOR", "DISPONIBLE", "AVERIADO", "TALLER", "ACCIDENTE", "BAJA"}) {
    borrar14.push_back(Borrar(campo));
  }
  return {
      .tabla = "QMantto",
      .pasos = {
          {.version = 2,
           .operaciones = {Texto("MARCA", 20), Texto("MODELO", 20), Texto("PROPIETARIO", 50), Texto("DIRECCION", 50),
                           Texto("TELEFONO", 12), Texto("MOVIL", 12)}},
          {.version = 3, .operaciones = {Texto("EMPRESA", 30), Texto("COD_UNIDAD", 10)}},
          {.version = 4, .operaciones = {Autoinc("CODIGO")}},
          {.version = 5, .operaciones = {Texto("TIPO_VEHI", 30)}},
          {.version = 6, .operaciones = {Texto("CONDUCTOR", 40), Texto("TEL_CONDUCTOR", 12), Texto("MOV_CONDUCTOR", 12)}},
          {.version = 7,
           .operaciones = {Entero("COD_MATRI"), Logico("fPrueba")},
           .fases = {{BorrarIndices(), Indice("Orden_Empre", "EMPRESA;COD_UNIDAD;MATRICULA"),
                      Indice("Orden_Matri", "COD_UNIDAD;MATRICULA")}}},
          {.version = 8, .operaciones = {Memo("CONDUCTORES")}},
          {.version = 9,
           .operaciones = {Entero("I_EMPRESA"), Logico("DISPONIBLE", "True"), Logico("AVERIADO"), Logico("TALLER"),
                           Logico("ACCIDENTE"), Logico("BAJA")}},
          {.version = 10, .operaciones = {Texto("ESTADO_VEHI", 2)}},
          {.version = 11, .operaciones = {BorrarIndices()}},
          {.version = 12,
           .operaciones = {Renombrar("MATRICULA", "S_MATRICULA"), Renombrar("MARCA", "S_MARCA"),
                           Renombrar("MODELO", "S_MODELO"), Renombrar("EMPRESA", "S_EMPRESA"),
                           Renombrar("TIPO_VEHI", "S_TIPO_VEHI"), Renombrar("I_EMPRESA", "EMPRESA"), Entero("MARCA"),
                           Entero("MODELO"), Entero("TIPO_VEHI")}},
          {.version = 13,
           .operaciones = {Indice("Orden_Matri", "S_MATRICULA"), Indice("Orden_Codigo", "COD_UNIDAD"),
                           Indice("Orden_Marca", "S_MARCA"), Indice("Orden_Modelo", "S_MODELO"),
                           Indice("Orden_TipoVehi", "S_TIPO_VEHI"), Indice("Orden_Empre", "S_EMPRESA")}},
          {.version = 14, .operaciones = borrar14},
          {.version = 15, .operaciones = {Texto("NUM_PEDIDO", 15)}},
          // The daily update replaces a vehicle's rows by its code.
          {.version = 16, .operaciones = {Indice("Orden_CodMatri", "COD_MATRI")}},
      }};
}

// MINUTOS and its two companions are temporary: step 3 adds and fills the first, step 4 adds the
// others, and step 6 deletes all three. What stays is the hours in HORAS_TRABAJO, HORAS_ANT and
// HORAS_ACT, the last two being the keys of step 7.
TRutinaTabla HorasTrab() {
  TPaso minutos{.version = 3, .operaciones = {Real("MINUTOS")}};
  // The fill uses the old name HORAS_TRAB because step 6 has not yet renamed it to HORAS_TRABAJO.
  minutos.despues.push_back(MinutosEnDias("HorasTrab", "HORAS_TRAB"));
  return {
      .tabla = "HorasTrab",
      .pasos = {
          {.version = 2, .operaciones = {Logico("fPrueba")}},
          minutos,
          {.version = 4,
           .operaciones = {Real("HORAS_ANT"), Real("MINUTOS_ANT"), Real("HORAS_ACT"), Real("MINUTOS_ACT")}},
          {.version = 5, .operaciones = {BorrarIndices()}},
          {.version = 6,
           .operaciones = {Renombrar("HORAS_TRAB", "HORAS_TRABAJO"), Renombrar("S_MATRI", "S_MATRICULA"),
                           Borrar("MINUTOS"), Borrar("MINUTOS_ANT"), Borrar("MINUTOS_ACT")}},
          {.version = 7,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_HorasAnt", "HORAS_ANT"),
                           Indice("Orden_HorasActu", "HORAS_ACT")}},
          {.version = 8, .operaciones = {Memo("NOTAS")}},
          {.version = 9,
           .operaciones = {Texto("MOTIVO", 20), Entero("COD_MANTTO"), Entero("COD_AVER"), Entero("COD_RUEDAS"),
                           Entero("COD_COMBUS"), Entero("COD_ACCI")}},
          {.version = 10, .operaciones = {Indice("Orden_Motivo", "MOTIVO;FECHA")}},
      }};
}

// The list contains no drop, so the caller must have removed the earlier indexes first. `tarea` is
// the task text field under the name it has at that step: TAREA_S in step 4, S_TAREA in step 8.
std::vector<TOperacion> IndicesIntervalos(const std::string& tarea) {
  return {Indice("Orden_Tarea", tarea), Indice("Orden_Km", "INTERVALOKM"), Indice("Orden_Meses", "INTERVALOMESES"),
          Indice("Orden_Dias", "INTERVALODIAS"), Indice("Orden_Horas", "INTERVALOHORAS")};
}

// Step 4 uses Unir to put the drop in front of the index list, which clears the four indexes of
// step 2. Later the same work is spread over three versions: 6 drops the indexes, 7 renames
// TAREA_S and 8 builds the set again on S_TAREA. The renaming thus happens while no index has
// TAREA_S as its key.
TRutinaTabla IntervalosMantto() {
  return {.tabla = "IntervalosMantto",
          .pasos = {
              {.version = 2,
               .operaciones = {Indice("Orden_KM", "INTERVALOKM"), Indice("Orden_Meses", "INTERVALOMESES"),
                               Indice("Orden_Dias", "INTERVALODIAS"), Indice("Orden_Horas", "INTERVALOHORAS")}},
              {.version = 3, .operaciones = {SiFalta(Texto("S_MATRICULA", 20))}},
              {.version = 4, .operaciones = Unir({{BorrarIndices()}, IndicesIntervalos("TAREA_S")})},
              {.version = 5, .operaciones = {Entero("APLICADO")}},
              {.version = 6, .operaciones = {BorrarIndices()}},
              {.version = 7, .operaciones = {Renombrar("TAREA_S", "S_TAREA")}},
              {.version = 8, .operaciones = IndicesIntervalos("S_TAREA")},
          }};
}

// Step zero adds the one-row-per-task fields and step 6 removes the old columns. Unlike in
// ProxMantto, no fill carries the old values over.
TRutinaTabla Intervalos() {
  // The old per-task columns, deleted only from a table that still has
  // them (BUJIAS goes last).
  std::vector<TOperacion> antiguas;
  for (const char* campo : ColumnasTareasAntiguas()) {
    // BUJIAS serves as the mark of the old layout: the other 31 columns are deleted if BUJIAS is
    // present. Deleting it first would make the condition fail for the rest and leave them in the
    // table. The comparison goes through string_view because comparing two char pointers would
    // compare addresses.
    if (std::string_view(campo) != "BUJIAS") antiguas.push_back(SiTiene(Borrar(campo), "BUJIAS"));
  }
  // Last of the list, and conditional on its own presence, so a table without the old columns goes
  // through step 6 with nothing to delete.
  antiguas.push_back(SiTiene(Borrar("BUJIAS")));
  // Step 6 names MATRICULA and S_MATRICULA again with SiFalta, so a table stamped 5 without them
  // gets them, and one that has them is left as it is. The old columns go in a separate phase
  // after that.
  return {.tabla = "Intervalos",
          .paso_cero = {Texto("TAREA_S", 40), Entero("TAREA"), Entero("INTERVALOKM"), Entero("INTERVALOMESES"),
                        Entero("INTERVALODIAS"), Entero("INTERVALOHORAS"), Autoinc("CODIGO")},
          .tiene_paso_cero = true,
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPRUEBA")}},
              {.version = 3,
               .operaciones = {Entero("TIPO_VEHI"), Texto("S_MARCA", 20), Texto("S_MODELO", 20), Texto("S_TIPOVEHI", 30)}},
              {.version = 4,
               .operaciones = {BorrarIndices(), Indice("Orden_Modelo", "MARCA;MODELO"), Indice("Orden_Tarea", "TAREA_S")}},
              {.version = 5, .operaciones = {Entero("MATRICULA"), Texto("S_MATRICULA", 20)}},
              {.version = 6,
               .operaciones = {SiFalta(Entero("MATRICULA")), SiFalta(Texto("S_MATRICULA", 20))},
               .fases = {antiguas}},
          }};
}

// The history follows much the same path as Averias but under its own version numbers, so a step
// here can't be matched to the one with the same number there. Three steps carry data: 6 changes
// the type of TIEMPO_REP, 7 saves the repair hours and labour, and 12 fills MINUTOS.
TRutinaTabla HistoAverias() {
  // TIEMPO_REP rebuilt as a time at the end of the record, through
  // TIEMPO_REP1, in four stamps of 6.
  TPaso tiempo{.version = 6,
               .operaciones = {Real("TIEMPO_REP1")},
               .fases = {{Borrar("TIEMPO_REP")}, {Hora("TIEMPO_REP")}, {Borrar("TIEMPO_REP1")}}};
  // The copy at position 0 needs TIEMPO_REP1, added by the step's operations, and must be done
  // before the first phase deletes TIEMPO_REP.
  tiempo.entre_fases.push_back({0, PorRegistro("HistoAverias.TIEMPO_REP1", [](engine::TEngineTable& t) {
                                  t.FieldByName("TIEMPO_REP1").SetAsFloat(t.FieldByName("TIEMPO_REP").AsFloat());
                                })});
  // Position 2 lies after the second phase, which creates TIEMPO_REP again as a time, and before
  // the third, which deletes TIEMPO_REP1. Any earlier the target would not exist, and any later
  // the source would be gone.
  tiempo.entre_fases.push_back({2, PorRegistro("HistoAverias.TIEMPO_REP", [](engine::TEngineTable& t) {
                                  t.FieldByName("TIEMPO_REP").SetAsDateTime(t.FieldByName("TIEMPO_REP1").AsFloat());
                                })});
  TPaso horas{.version = 7, .operaciones = {Borrar("HORAS_REPARACION"), Borrar("TOTAL_MOBRA")}};
  // Here the copy and the deletion of its sources share one step, so the copy hangs in `antes`;
  // after the operations there would be nothing left to read. HORAS_REP and IMPORTE_MOB exist
  // since step 5. In Averias the same two sources survive until a later step.
  horas.antes.push_back(PorRegistro("HistoAverias.HORAS_REP", [](engine::TEngineTable& t) {
    CopiarSiNoNulo(t, "HORAS_REPARACION", "HORAS_REP");
    CopiarSiNoNulo(t, "TOTAL_MOBRA", "IMPORTE_MOB");
  }));
  TPaso minutos{.version = 12, .operaciones = {Real("MINUTOS")}};
  // The hours are split with PartirHorasSinDias, not with the variant in MinutosEnDias, so that
  // helper can't be used here. The condition on HORAS is the same.
  minutos.despues.push_back(PorRegistro(
      "HistoAverias.MINUTOS", [](engine::TEngineTable& t) { PartirHorasSinDias(t, "HORAS"); },
      [](engine::TEngineTable& t) { return HorasPositivas(t, "HORAS"); }));
  // Step 21 deletes these 39 columns unconditionally, among them TIEMPO_REP, HORAS_REP and
  // IMPORTE_MOB, which steps 6 and 7 had filled. ANIO is deleted here, whereas Averias renames it
  // to hold the state.
  std::vector<TOperacion> p21;
  for (const char* campo :
       {"SEMPRESA", "MES", "ANIO", "IMPORTE", "GARANTIA_MAT", "HORA_ENTRA", "HORA_SALE", "FECHA_PEDIDO", "INICIO_TR_E",
        "FIN_TR_E", "IMPUESTOS", "TRAB_EXTERNO", "IMPORTE_MAT", "IMPORTE_MOB", "IMPUESTO_MAT", "IMPUESTOS_MOB",
        "HORAS_REP", "S_HORAS_REP", "TIEMPO_REP", "HORAS_TALLER", "TIPO_IMPUESTO", "HORAS_TA_EX", "IMPUESTO_TA_EX",
        "TOT_MAT_REP_EXT", "DCTO_MAT", "DCTO_MOB", "DCTO_REP_EXT", "B_IMPO_MAT", "B_IMPO_MOB", "B_IMPO_REP_EXT",
        "IMP_MOB_REP_EXT", "IMP_MAT_REP_EXT", "B_IMPO_MOB_REP_EXT", "B_IMPO_MAT_REP_EXT", "DCTO_MAT_REP_EXT",
        "IMPU_MOB_REP_EXT", "IMPU_MAT_REP_EXT", "TOT_MOB_REP_EXT", "HORAS_REP_EXT"}) {
    p21.push_back(Borrar(campo));
  }
  // Like IndicesAverias with Orden_Factura added, but without the drop at the front. Steps 18 and
  // 22 must therefore drop the indexes before steps 20 and 24 call this, with the group's old and
  // new field name respectively.
  auto indices = [](const std::string& grupo) {
    return std::vector<TOperacion>{Indice("Orden_FechaIni", "FECHAINICIO"), Indice("Orden_FechaFin", "FECHAFIN"),
                                   Indice("Orden_Taller", "S_TALLER"),       Indice("Orden_Grupo", grupo + ";FECHAINICIO"),
                                   Indice("Orden_Km", "KILOMETROS"),         Indice("Orden_Horas", "HORAS"),
                                   Indice("Orden_Factura", "FACTURA"),       Indice("Orden_Pedido", "NUM_PEDIDO")};
  };
  // Step 10 turns TIPO_IMPUESTO from integer into real by deleting it and adding it again in a
  // phase, with no copy of its values. Step 19 provides S_TALLER and NUM_PEDIDO, which the keys of
  // step 20 need. In step 23 the text GRUPO_AVERIAS must give up its name before I_GRUPO_AVERIAS
  // takes it.
  return {
      .tabla = "HistoAverias",
      .pasos = {
          {.version = 2, .operaciones = {Real("HORAS_REPARACION")}},
          {.version = 3, .operaciones = {Texto("GRUPO_AVERIAS", 20)}},
          {.version = 4, .operaciones = {Entero("I_GRUPO_AVERIAS")}},
          {.version = 5,
           .operaciones = {Real("IMPORTE_MAT"), Entero("TIPO_IMPUESTO"), Real("IMPORTE_MOB"), Real("IMPUESTO_MAT"),
                           Real("IMPUESTOS_MOB"), Real("HORAS_REP"), Texto("S_HORAS_REP", 10)}},
          tiempo,
          horas,
          {.version = 8, .operaciones = {Memo("HORAS_TALLER")}},
          {.version = 9, .operaciones = {Texto("TIPO_VEHI", 30)}},
          {.version = 10, .operaciones = {Borrar("TIPO_IMPUESTO")}, .fases = {{Real("TIPO_IMPUESTO")}}},
          {.version = 11, .operaciones = {Real("HORAS_TA_EX"), Real("IMPUESTO_TA_EX")}},
          minutos,
          {.version = 13,
           .operaciones = {Entero("CONDUCTOR"), Texto("S_CONDUCTOR", 40), Entero("SERVICIO"), Texto("S_SERVICIO", 60)}},
          {.version = 14,
           .operaciones = {Real("TOT_MAT_REP_EXT"), Texto("ANVERSO", 250), Texto("REVERSO", 250), Real("DCTO_MAT"),
                           Real("DCTO_MOB"), Real("DCTO_REP_EXT"), Real("B_IMPO_MAT"), Real("B_IMPO_MOB"),
                           Real("B_IMPO_REP_EXT"), Real("TOTAL_MOB"), Real("TOTAL_MAT"), Real("IMP_MOB_REP_EXT"),
                           Real("IMP_MAT_REP_EXT"), Real("B_IMPO_MOB_REP_EXT"), Real("B_IMPO_MAT_REP_EXT"),
                           Real("DCTO_MAT_REP_EXT"), Real("IMPU_MOB_REP_EXT"), Real("IMPU_MAT_REP_EXT"),
                           Real("TOT_MOB_REP_EXT")}},
          {.version = 15, .operaciones = {Entero("COD_AVERIA")}},
          {.version = 16, .operaciones = {Real("HORAS_REP_EXT")}},
          {.version = 17, .operaciones = {Entero("MI_EMPRESA"), Texto("S_MI_EMPRESA", 40)}},
          {.version = 18, .operaciones = {BorrarIndices()}},
          {.version = 19,
           .operaciones = {Entero("DIAS_TALLER"), Real("TOTAL_HORAS_REP"), Renombrar("S_MI_EMPRESA", "S_EMPRESA"),
                           Renombrar("MI_EMPRESA", "EMPRESA"), Renombrar("COSTE", "TOTAL_REP_EXT"),
                           Renombrar("STALLER", "S_TALLER"), Texto("NUM_PEDIDO", 15)}},
          {.version = 20, .operaciones = indices("GRUPO_AVERIAS")},
          {.version = 21, .operaciones = p21},
          {.version = 22, .operaciones = {BorrarIndices()}},
          {.version = 23,
           .operaciones = {Renombrar("MATRICULA_S", "S_MATRICULA"), Borrar("sMiEmpresa"),
                           Renombrar("GRUPO_AVERIAS", "S_GRUPO_AVERIAS"), Renombrar("I_GRUPO_AVERIAS", "GRUPO_AVERIAS")}},
          {.version = 24, .operaciones = indices("S_GRUPO_AVERIAS")},
      }};
}

}  // namespace

// Appends the routines of this group, the long ones from their own functions and the short ones
// written in place. None of these tables is in the list of AnadirPasosIndices, so the last step
// given here is the last one of the table.
void AnadirRutinasMantenimiento(std::vector<TRutinaTabla>& r) {
  r.push_back(Mantenimiento());
  r.push_back(ProxMantto());
  r.push_back(Averias());
  r.push_back(QMantto());
  r.push_back(HorasTrab());
  // EQUIPO is deleted and COD_EQUI takes the name COD_EQUIPO. HistoTarMttoEquiReali below starts
  // with the same step, but its fPrueba comes at version 3 instead of 5.
  r.push_back({.tabla = "TareasMttoEquiRealizadas",
               .pasos = {{.version = 2, .operaciones = {Borrar("EQUIPO"), Renombrar("COD_EQUI", "COD_EQUIPO")}},
                         {.version = 3, .operaciones = {Borrar("S_EQUIPO")}},
                         {.version = 4, .operaciones = {Texto("ACCION", 10)}},
                         {.version = 5, .operaciones = {Logico("fPrueba")}}}});
  // A table at 2, 3 or 4 is only stamped 5.
  r.push_back({.tabla = "GastoTarea", .pasos = {{.version = 2, .operaciones = {Logico("fPrueba")}}}});
  r.push_back({.tabla = "HistoTarMttoEquiReali",
               .pasos = {{.version = 2, .operaciones = {Borrar("EQUIPO"), Renombrar("COD_EQUI", "COD_EQUIPO")}},
                         {.version = 3, .operaciones = {Logico("fPrueba")}}}});
  r.push_back({.tabla = "TareasMantto",
               .pasos = {{.version = 2, .operaciones = {Indice("Orden_Tarea", "TAREA")}},
                         {.version = 3, .operaciones = {Logico("fPrueba")}}}});
  // The list starts at 3 and no step carries version 2. A new step must be numbered after 4 and
  // not fill that gap, or tables already stamped higher would miss it.
  r.push_back({.tabla = "TareasManttoRealizadas",
               .pasos = {{.version = 3, .operaciones = {Texto("ACCION", 10)}},
                         {.version = 4, .operaciones = {Logico("fPrueba")}}}});
  r.push_back(IntervalosMantto());
  // The index on MATRICULA comes last and drops nothing, so the indexes already there remain.
  r.push_back({.tabla = "QManttoPdte",
               .pasos = {{.version = 2, .operaciones = {Tamano("ESTADO", 30)}},
                         {.version = 3, .operaciones = {Logico("fPrueba")}},
                         // The daily update replaces a vehicle's rows by its code.
                         {.version = 4, .operaciones = {Indice("Orden_Vehiculo", "MATRICULA")}}}});
  r.push_back(Intervalos());
  r.push_back(HistoAverias());
}

}  // namespace schema::estructura
