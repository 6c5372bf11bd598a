// The structural history of the equipment (machines and tools kept apart
// from the vehicles) and of its maintenance.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds the step lists for sixteen tables of equipment, its maintenance, faults, fuel, tools and
// spare parts, and appends them through AnadirRutinasEquipos. Long runs of drops, renames or
// numbered columns are first gathered in local lists named after their step, such as p31 for step
// 31, and then set into the routine. Where values must outlive a column, a hook copies them,
// either after the step that adds the target or before the operations of the step that drops the
// source. UnirAveria and HorasConMinutos hold the two transformations that do more than copy. The
// order of the steps is what keeps a source column alive until its hook has read it.
TRutinaTabla Equipos1() {
  // Step 8 adds the columns ending in _EQUI beside the old ones, and step 10 drops the old ones.
  // Both sets exist only between these two steps, so the copy has to be made here.
  TPaso copias{.version = 8,
               .operaciones = {Entero("MARCA_EQUI"), Entero("MODELO_EQUI"), Texto("MATRI_EQUI", 20),
                               Texto("S_MARCA_EQUI", 20), Texto("S_MODELO_EQUI", 20)}};
  // The hook runs after the operations, because all five targets are created by this step.
  copias.despues.push_back(PorRegistro("Equipos1.MARCA_EQUI", [](engine::TEngineTable& t) {
    t.FieldByName("MARCA_EQUI").SetAsInteger(t.FieldByName("MARCA").AsInteger());
    t.FieldByName("MODELO_EQUI").SetAsInteger(t.FieldByName("MODELO").AsInteger());
    // Each pair gives the target first and the source second. The three targets are 20 characters
    // wide, so the texts go through PonerTextoCortado, while the two codes above are integers and
    // are copied as they are.
    for (const auto& [destino, origen] : std::vector<std::pair<const char*, const char*>>{
             {"MATRI_EQUI", "MATRICULA"}, {"S_MARCA_EQUI", "S_MARCA"}, {"S_MODELO_EQUI", "S_MODELO"}}) {
      PonerTextoCortado(t.FieldByName(destino), t.FieldByName(origen).AsString());
    }
  }));
  // ESTADO_EQUI replaces the letter in S_ESTADO with a digit. The letter is read here for the last
  // time, since step 31 drops S_ESTADO.
  TPaso estado{.version = 28, .operaciones = {Texto("ESTADO_EQUI", 1)}};
  estado.despues.push_back(PorRegistro(
      "Equipos1.ESTADO_EQUI",
      [](engine::TEngineTable& t) {
        // "S" becomes "0" and anything else "2". Because of the filter below, "anything else" can
        // only be "B": a row with "B" ends with "2".
        t.FieldByName("ESTADO_EQUI").SetAsString(t.FieldByName("S_ESTADO").AsString() == "S" ? "0" : "2");
      },
      [](engine::TEngineTable& t) {
        // Rows with an empty S_ESTADO or another letter are skipped and keep ESTADO_EQUI as the
        // step created it. Without this filter they would get "2", as if they held "B".
        const std::string e = t.FieldByName("S_ESTADO").AsString();
        return e == "S" || e == "B";
      }));
  // Nineteen columns go at step 31. S_ESTADO is among them, so this list can't move ahead of step
  // 28, whose hook reads it. None of the indexes built at step 30 names any of these columns.
  std::vector<TOperacion> p31;
  for (const char* campo : {"CERTIFICADO", "RENOVAR_CADA", "FICHA", "COMBUSTIBLE", "COMBUSTIBLE2", "COMBUSTIBLE3",
                            "HORAS_INI", "MINUTOS_INI", "S_COMBUSTIBLE", "S_COMBUSTIBLE2", "S_COMBUSTIBLE3",
                            "COMBUS_PROPIO", "COMBUS_PROPIO2", "COMBUS_PROPIO3", "COD_VEHI", "S_HORAS_TRAB",
                            "MINUTOS_TRAB", "ESTADO", "S_ESTADO"}) {
    p31.push_back(Borrar(campo));
  }
  // Indexes are cleared ahead of the steps that touch their columns: 9 comes before 10 drops
  // MATRICULA, S_MARCA and S_MODELO, and 25 before 27 renames S_EQUIPO and COD_EQUI. Step 30 then
  // builds the set with the new names. COMBUSTIBLE, added at step 5, is later joined by a second
  // and a third at step 20, and all three are dropped at 31.
  return {
      .tabla = "Equipos1",
      .pasos = {
          {.version = 2,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Equi", "CODIGO")}},
          {.version = 3, .operaciones = {Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 4, .operaciones = {Borrar("COMUSTIBLE")}},
          {.version = 5, .operaciones = {Entero("COMBUSTIBLE")}},
          {.version = 6, .operaciones = {Entero("EQUIPO"), Entero("MATRI_VEHI"), Entero("COD_VEHI"), Texto("FICHA", 30)}},
          {.version = 7,
           .operaciones = {Indice("Orden_Matri", "MATRICULA"), Indice("Orden_CodMatri", "COD_EQUI"),
                           Indice("Orden_Marca", "S_MARCA"), Indice("Orden_Modelo", "S_MODELO")}},
          copias,
          {.version = 9, .operaciones = {BorrarIndices()}},
          {.version = 10,
           .operaciones = {Borrar("MARCA"), Borrar("MODELO"), Borrar("MATRICULA"), Borrar("S_MARCA"), Borrar("S_MODELO")}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Codigo", "CODIGO"),
                           Indice("Orden_Matri", "MATRI_EQUI"), Indice("Orden_CodMatri", "COD_EQUI"),
                           Indice("Orden_Marca", "S_MARCA_EQUI"), Indice("Orden_Modelo", "S_MODELO_EQUI")}},
          {.version = 12, .operaciones = {Texto("S_MATRI_VEHI", 12)}},
          {.version = 13, .operaciones = {Texto("S_HORAS_TRAB", 10)}},
          {.version = 14, .operaciones = {Real("HORAS_INI"), Real("MINUTOS_INI")}},
          {.version = 15,
           .operaciones = {BorrarIndices()},
           .fases = {{BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Codigo", "COD_EQUI"),
                      Indice("Orden_Matri", "MATRI_EQUI"), Indice("Orden_Marca", "S_MARCA_EQUI"),
                      Indice("Orden_Modelo", "S_MODELO_EQUI")}}},
          {.version = 16,
           .operaciones = {Indice("Orden_Equi_Mar_Mod", "S_EQUIPO;S_MARCA_EQUI;S_MODELO_EQUI;MATRI_EQUI")}},
          {.version = 17, .operaciones = {Logico("ESTADO", "True"), Texto("S_ESTADO", 1)}},
          {.version = 18, .operaciones = {Real("MINUTOS_TRAB")}},
          {.version = 19, .operaciones = {Logico("USA_COMBUS")}},
          {.version = 20,
           .operaciones = {Entero("COMBUSTIBLE2"), Entero("COMBUSTIBLE3"), Texto("S_COMBUSTIBLE", 20),
                           Texto("S_COMBUSTIBLE2", 20), Texto("S_COMBUSTIBLE3", 20), Logico("COMBUS_PROPIO2"),
                           Logico("COMBUS_PROPIO3")}},
          {.version = 21,
           .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Entero("LOCALIZACION"),
                           Texto("S_LOCALIZACION", 40)}},
          {.version = 22, .operaciones = {Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI")}},
          {.version = 23, .operaciones = {Indice("Orden_MatriVehi", "S_MATRI_VEHI")}},
          {.version = 24, .operaciones = {Entero("I_ESTADO_VEHI")}},
          {.version = 25, .operaciones = {BorrarIndices()}},
          {.version = 26, .operaciones = {Texto("COD_UNIDAD_VEHI", 10)}},
          {.version = 27,
           .operaciones = {Renombrar("EQUIPO", "TIPO_EQUI"), Renombrar("S_EQUIPO", "S_TIPO_EQUI"),
                           Renombrar("COD_EQUI", "COD_EQUIPO")}},
          estado,
          {.version = 29, .operaciones = {Tamano("S_MATRI_VEHI", 20), Fecha("FECHA_CREAREG")}},
          {.version = 30,
           .operaciones = {Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI"), Indice("Orden_MatriV", "S_MATRI_VEHI"),
                           Indice("Orden_MatriE", "MATRI_EQUI"), Indice("Orden_Codigo", "COD_EQUIPO"),
                           Indice("Orden_Equipo", "S_TIPO_EQUI"), Indice("Orden_Marca", "S_MARCA_EQUI"),
                           Indice("Orden_Modelo", "S_MODELO_EQUI"), Indice("Orden_Fecha", "FECHA_ALTA;MATRI_EQUI"),
                           Indice("Orden_Loca", "S_LOCALIZACION;MATRI_EQUI"), Indice("Orden_Horas", "HORAS_TRABAJO")}},
          {.version = 31, .operaciones = p31},
      }};
}

// The vehicle moves from MATRICULA and MATRICULA_S to MATRI_VEHI and S_MATRI_VEHI at step 7, and
// the old pair is dropped at step 9. The new pair itself goes at step 25, so a step after that
// can't read the vehicle from this table.
TRutinaTabla ManttoEquipos() {
  TPaso vehiculo{.version = 7, .operaciones = {Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 12)}};
  // The copy follows the operations that create both targets, and step 9 is the limit for reading
  // the sources.
  vehiculo.despues.push_back(PorRegistro("ManttoEquipos.MATRI_VEHI", [](engine::TEngineTable& t) {
    t.FieldByName("MATRI_VEHI").SetAsInteger(t.FieldByName("MATRICULA").AsInteger());
    // MATRICULA holds the number and MATRICULA_S the text. The text target is only 12 characters
    // wide, so the value goes through PonerTextoCortado.
    PonerTextoCortado(t.FieldByName("S_MATRI_VEHI"), t.FieldByName("MATRICULA_S").AsString());
  }));
  // This is the list for step 25. TOTAL_MAT is in it and is added again at step 26: it comes back
  // as a new column, without the amounts it held. Leaving it out here would make step 26 add a
  // column that is already there.
  std::vector<TOperacion> p25;
  for (const char* campo : {"EQUIPO", "ANIO", "MES", "GARANTIA", "MATERIALES", "IMPORTE_MAT", "TAREAS", "MINUTOS",
                            "IMPUESTOS_MAT", "HORA_INI_MOB", "HORA_FIN_MOB", "DESCUENTO_MAT", "BASE_IMPO_MAT",
                            "TOTAL_MAT", "I_Horas_Trab", "IMPORTE_TOTAL", "EQUIPO_S", "MATRI_VEHI", "S_MATRI_VEHI"}) {
    p25.push_back(Borrar(campo));
  }
  // Step 5 splits its work into operations and two phases, with the drops in the first phase and
  // the index on EQUIPO in the second. Step 23 clears the indexes because those of step 11 name
  // EQUIPO and EQUIPO_S, which step 25 drops. The set built at step 24 uses FECHA, HORAS, S_TALLER
  // and FACTURA, and none of these is dropped later.
  return {
      .tabla = "ManttoEquipos",
      .pasos = {
          {.version = 3, .operaciones = {Real("HORAS_TRABAJO")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5,
           .operaciones = {Memo("NOTAS"), Memo("MATERIALES"), Texto("S_TALLER", 40), Real("IMPORTE_MAT"),
                           Real("IMPORTE_MO"), Real("IMPUESTOS"), Memo("TAREAS"), Real("HORAS"), Entero("TALLER")},
           .fases = {{Borrar("Km"), Borrar("Mantenimiento"), Borrar("Empresa"), Borrar("Albaran"), Borrar("Revisado"),
                      Borrar("Horas_Trabajo")},
                     {Indice("Orden_Equipo", "EQUIPO")}}},
          {.version = 6, .operaciones = {Autoinc("CODIGO")}},
          vehiculo,
          {.version = 8, .operaciones = {BorrarIndices()}},
          {.version = 9, .operaciones = {Borrar("MATRICULA"), Borrar("MATRICULA_S")}},
          {.version = 10,
           .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRI_VEHI"),
                           Indice("Orden_Fecha", "S_MATRI_VEHI;FECHA"),
                           Indice("Orden_Equi_Ma_Fe", "EQUIPO_S;S_MATRI_VEHI;FECHA"), Indice("Orden_Equipo", "EQUIPO")}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Equi", "EQUIPO_S"), Indice("Orden_Fecha", "EQUIPO_S;FECHA"),
                           Indice("Orden_Equipo", "EQUIPO")}},
          {.version = 12, .operaciones = {Real("MINUTOS")}},
          {.version = 13, .operaciones = {Entero("COD_EQUIPO")}},
          {.version = 14, .operaciones = {Entero("TIPO_IMPUESTO"), Real("IMPUESTOS_MAT"), Real("IMPUESTOS_MOB")}},
          {.version = 15,
           .operaciones = {Hora("HORA_INI_MOB"), Hora("HORA_FIN_MOB"), Real("PRECIO_MOB"), Real("TOTAL_MOB")}},
          {.version = 16, .operaciones = {Memo("OPERARIOS")}},
          {.version = 17, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 18, .operaciones = {Entero("TIPO_DESCUENTO")}},
          {.version = 19,
           .operaciones = {Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"), Real("DESCUENTO_MAT"), Real("BASE_IMPO_MAT"),
                           Real("TOTAL_MAT")}},
          {.version = 20, .operaciones = {Borrar("IMPORTE"), Borrar("IMPUESTOS")}},
          {.version = 21, .operaciones = {SiFalta(Real("HORAS_TRABAJO")), Real("I_HORAS_TRAB")}},
          {.version = 22, .operaciones = {Real("IMPORTE_TOTAL")}},
          {.version = 23, .operaciones = {BorrarIndices()}},
          {.version = 24,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Horas", "HORAS"),
                           Indice("Orden_Taller", "S_TALLER"), Indice("Orden_Factura", "FACTURA")}},
          {.version = 25, .operaciones = p25},
          {.version = 26, .operaciones = {Real("TOTAL_MAT"), Real("TOTAL")}},
          {.version = 27, .operaciones = {Texto("NUM_PEDIDO", 15)}},
      }};
}

// The breakdown text merged into the repair text (rows with both empty are
// left as they are): AVERIA + CR + REPARACION, or AVERIA alone.
TRelleno UnirAveria(const std::string& tabla) {
  // The hook is returned, not run, so that the caller can hang it before the step that drops
  // AVERIA. The table name only goes into the hook's label; the rows come from the table given to
  // the hook.
  return PorRegistro(
      tabla + ".REPARACION",
      [](engine::TEngineTable& t) {
        // Both texts are read into the joined result before either field is written. The result is
        // optional and is used below without a check, so the filter at the end must keep out the
        // rows that have nothing to join.
        const std::optional<std::string> unido =
            UnirAveriaReparacion(t.FieldByName("AVERIA").AsString(), t.FieldByName("REPARACION").AsString());
        // This test has to come before REPARACION is overwritten on the next line, or it would
        // look at the joined text. With "Fuga" and "Junta" both fields end as "Fuga", CR, "Junta".
        // With "Fuga" and an empty REPARACION, AVERIA isn't written and REPARACION becomes "Fuga".
        if (!t.FieldByName("REPARACION").AsString().empty()) t.FieldByName("AVERIA").SetAsString(*unido);
        t.FieldByName("REPARACION").SetAsString(*unido);
      },
      [](engine::TEngineTable& t) {
        // One text that isn't empty is enough for the row to be changed. A null field counts as
        // empty here if its text reads as empty.
        return !t.FieldByName("AVERIA").AsString().empty() || !t.FieldByName("REPARACION").AsString().empty();
      });
}

// At step 8 TAREA becomes S_TAREA before I_TAREA takes the name TAREA; the order of these two
// renames matters because a name has to be free before it is given again. Step 7 has already
// dropped the indexes that name TAREA. Those of step 9 don't use EQUIPO, so step 10 can remove it.
// MARCA and MODELO exist only from step 8 to step 10.
TRutinaTabla ProxManttoEqui() {
  return {.tabla = "ProxManttoEqui",
          .pasos = {
              {.version = 2,
               .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "EQUIPO"), Indice("Orden_Tarea", "EQUIPO;TAREA")}},
              {.version = 3, .operaciones = {Entero("I_TAREA")}},
              {.version = 4,
               .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "EQUIPO"), Indice("Orden_Tarea", "EQUIPO;TAREA"),
                               Indice("Orden_Fecha", "FECHA")}},
              {.version = 5, .operaciones = {Entero("COD_EQUI"), Entero("COD_MANTTO")}},
              {.version = 6, .operaciones = {Indice("Orden_Mantto", "EQUIPO;COD_EQUI")}},
              {.version = 7, .operaciones = {BorrarIndices()}},
              {.version = 8,
               .operaciones = {Renombrar("TAREA", "S_TAREA"), Renombrar("I_TAREA", "TAREA"),
                               Renombrar("COD_EQUI", "COD_EQUIPO"), Entero("MARCA"), Entero("MODELO")}},
              {.version = 9,
               .operaciones = {Indice("Orden_Tarea", "S_TAREA"), Indice("Orden_Fecha", "FECHA;S_TAREA"),
                               Indice("Orden_FeProxMantto", "FECHAPROXMANTTO;S_TAREA"),
                               Indice("Orden_HorProxMantto", "HORASPROXMANTTO;S_TAREA")}},
              {.version = 10, .operaciones = {Borrar("EQUIPO"), Borrar("MARCA"), Borrar("MODELO")}},
          }};
}

// The columns for the equipment's make, model and plate are filled at step 5 from older ones
// without the ending, and step 6 drops those. Later, at step 14, the two texts become S_MARCA_EQUI
// and S_MODELO_EQUI, which frees the names MARCA_EQUI and MODELO_EQUI for the integer columns of
// step 15. Before step 14 those names mean texts, and after step 15 they mean numbers.
TRutinaTabla QManttoEqui() {
  // COD_VEHI takes its value from COD_UNIDAD, and S_EQUIPO, COD_EQUI and fPRUEBA are added here
  // without being filled by the hook.
  TPaso copias{.version = 5,
               .operaciones = {Texto("S_EQUIPO", 40), Texto("COD_VEHI", 10), Texto("COD_EQUI", 10),
                               Texto("MARCA_EQUI", 20), Texto("MODELO_EQUI", 20), Texto("MATRI_EQUI", 20),
                               Logico("fPRUEBA")}};
  copias.despues.push_back(PorRegistro("QManttoEqui.MARCA_EQUI", [](engine::TEngineTable& t) {
    // The pairs are target first, source second. The targets are texts of 20 characters, but
    // COD_VEHI has only 10, hence PonerTextoCortado for all four. The sources must still exist,
    // which holds until step 6.
    for (const auto& [destino, origen] : std::vector<std::pair<const char*, const char*>>{
             {"MARCA_EQUI", "MARCA"}, {"MODELO_EQUI", "MODELO"}, {"COD_VEHI", "COD_UNIDAD"}, {"MATRI_EQUI", "MATRICULA"}}) {
      PonerTextoCortado(t.FieldByName(destino), t.FieldByName(origen).AsString());
    }
  }));
  // COD_VEHI is filled at step 5 and dropped at step 11, so it is of use only to the steps in
  // between. I_COD_EQUI, added at 9, is renamed COD_EQUIPO at 12; it is an integer and not the
  // same column as the text COD_EQUI of step 5. Orden_Matri, the index of step 10, names
  // MATRI_EQUI, which no later step renames or drops.
  return {
      .tabla = "QManttoEqui",
      .pasos = {
          {.version = 2,
           .operaciones = {Texto("MATRI_VEHI", 12), Texto("COD_U_VEHI", 10), Texto("MARCA_VEHI", 20),
                           Texto("MODELO_VEHI", 20)}},
          {.version = 3, .operaciones = {Borrar("Matricula")}},
          {.version = 4, .operaciones = {Texto("MATRICULA", 20)}},
          copias,
          {.version = 6,
           .operaciones = {Borrar("Marca"), Borrar("Modelo"), Borrar("Cod_Unidad"), Borrar("Cod_U_Vehi"),
                           Borrar("Matricula")}},
          {.version = 7, .operaciones = {Entero("COD_MANTTO")}},
          {.version = 8, .operaciones = {Entero("COD_MATRI")}},
          {.version = 9, .operaciones = {Entero("I_COD_EQUI")}},
          {.version = 10, .operaciones = {Indice("Orden_Matri", "MATRI_EQUI")}},
          {.version = 11,
           .operaciones = {Borrar("EQUIPO"), Borrar("MATRI_VEHI"), Borrar("MARCA_VEHI"), Borrar("MODELO_VEHI"),
                           Borrar("COD_VEHI"), Borrar("COD_MATRI")}},
          {.version = 12, .operaciones = {Renombrar("I_COD_EQUI", "COD_EQUIPO")}},
          {.version = 13,
           .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Entero("TIPO_EQUI"), Texto("S_TIPO_EQUI", 40)}},
          {.version = 14,
           .operaciones = {Renombrar("MARCA_EQUI", "S_MARCA_EQUI"), Renombrar("MODELO_EQUI", "S_MODELO_EQUI")}},
          {.version = 15, .operaciones = {Entero("MARCA_EQUI"), Entero("MODELO_EQUI")}},
          {.version = 16,
           .operaciones = {Indice("Orden_Equipo", "MATRI_EQUI"), Indice("Orden_Marca", "S_MARCA_EQUI"),
                           Indice("Orden_Modelo", "S_MODELO_EQUI")}},
          {.version = 17, .operaciones = {Texto("ESTADO_EQUI", 1), Fecha("FECHA_ALTA")}},
          {.version = 18, .operaciones = {Texto("NUM_PEDIDO", 15)}},
      }};
}

// Two amounts leave and come back: TOT_MATERIAL and TOT_IMPUESTOS are dropped at step 3 and added
// anew at step 5, without their old values. The new TOT_MATERIAL then becomes IMPORTE at step 12,
// values included, while TOT_IMPUESTOS goes at step 13. EDIT_MANTTO, from step 8, lives on as
// MODIFICADO.
TRutinaTabla RepuManttoEqui() {
  return {.tabla = "RepuManttoEqui",
          .pasos = {
              {.version = 2, .operaciones = {Entero("GRUPO_REPU")}},
              {.version = 3,
               .operaciones = {Borrar("MATRICULA"), Borrar("TOT_IMPUESTOS"), Borrar("TOT_MATERIAL"),
                               Borrar("IMPORTE_TOTAL")}},
              {.version = 4, .operaciones = {Logico("DESCONT_ALMA")}},
              {.version = 5, .operaciones = {Real("TOT_MATERIAL"), Real("TOT_IMPUESTOS")}},
              {.version = 6, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
              {.version = 7, .operaciones = {Entero("TIPO_IMPUESTO")}},
              {.version = 8, .operaciones = {Logico("EDIT_MANTTO")}},
              {.version = 9,
               .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"),
                               Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Real("TOTAL")}},
              {.version = 10,
               .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
              {.version = 11,
               .operaciones = {Texto("ACCION", 10), Texto("S_GRUPO_REPU", 30), Texto("S_ARTICULO", 40),
                               Entero("COD_ARTICULO_OLD"), Real("CANTIDAD_OLD")}},
              {.version = 12,
               .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("TOT_MATERIAL", "IMPORTE"),
                               Renombrar("EDIT_MANTTO", "MODIFICADO")}},
              {.version = 13, .operaciones = {Borrar("TOT_IMPUESTOS"), Borrar("S_ARTICULO")}},
              {.version = 14, .operaciones = {Texto("COD_BARRAS", 60)}},
          }};
}

// The vehicle's data is added in steps 2 and 4 and dropped at step 9, with no hook that copies it
// elsewhere.
TRutinaTabla DatosControlesEqui() {
  // Twelve columns go at step 9. HAY_NOTAS is one of them and is added again at step 12, so it
  // starts without its old values. The indexes are already gone by then, since step 7 clears them.
  std::vector<TOperacion> p9;
  for (const char* campo : {"ANIO", "MATRI_VEHI", "COD_VEHI", "S_MATRI_VEHI", "EMPRESA_VEHI", "TIPO_VEHI",
                            "MARCA_MOD_VEHI", "NUEVA_FECHA", "NOTAS", "HAY_NOTAS", "VALIDEZ_ANIOS", "VALIDEZ_MESES"}) {
    p9.push_back(Borrar(campo));
  }
  // BorrarPrimerIndice at step 14 goes by position and not by name. Orden_Empre therefore has to
  // stay the first index created at step 11; with another one put before it, step 14 would remove
  // the wrong index and step 15 would rename a column that is still indexed. Step 16 builds
  // Orden_Empre again on S_EMPRE_EQUI.
  return {
      .tabla = "DatosControlesEqui",
      .pasos = {
          {.version = 2, .operaciones = {Entero("MATRI_VEHI"), Texto("COD_VEHI", 10), Texto("S_MATRI_VEHI", 12)}},
          {.version = 3, .operaciones = {Texto("S_CONTROL", 40)}},
          {.version = 4,
           .operaciones = {Texto("EMPRESA_VEHI", 30), Texto("TIPO_VEHI", 30), Texto("MARCA_MOD_VEHI", 42)}},
          {.version = 5, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250), Entero("TIPO_IMPUESTO")}},
          {.version = 6, .operaciones = {Entero("VALIDEZ_ANIOS"), Entero("VALIDEZ_MESES")}},
          {.version = 7, .operaciones = {BorrarIndices()}},
          {.version = 8,
           .operaciones = {Renombrar("TIPO_CONTROL", "COD_CONTROL"), Renombrar("EQUIPO", "COD_EQUIPO"),
                           Renombrar("COD_EQUI", "COD_UNIDAD")}},
          {.version = 9, .operaciones = p9},
          {.version = 10,
           .operaciones = {Real("CONTROL_EMISIONES"), Real("BASE_IMPONIBLE"), Real("TASA_TRAFICO"), Real("TOTAL"),
                           Entero("EMPRESA"), Texto("S_EMPRESA", 30), Texto("POLIZA_SEG", 20), Real("CONSORCIO"),
                           Real("I_TIPO_IMPUESTO"), Texto("DIAS_FALTAN", 20)}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI;S_CONTROL;RENOVACION"),
                           Indice("Orden_Matri", "MATRI_EQUI;S_CONTROL;RENOVACION"),
                           Indice("Orden_Control", "S_CONTROL;RENOVACION"), Indice("Orden_Fecha", "RENOVACION"),
                           Indice("Orden_Caducidad", "CADUCIDAD")}},
          {.version = 12, .operaciones = {Texto("HAY_NOTAS", 2)}},
          {.version = 13, .operaciones = {Real("DESCUENTO")}},
          // Orden_Empre, first of step 11, names the field step 15 renames.
          {.version = 14, .operaciones = {BorrarPrimerIndice()}},
          {.version = 15, .operaciones = {Renombrar("EMPRESA", "EMPRE_EQUI"), Renombrar("S_EMPRESA", "S_EMPRE_EQUI")}},
          {.version = 16, .operaciones = {Indice("Orden_Empre", "S_EMPRE_EQUI;MATRI_EQUI;S_CONTROL;RENOVACION")}},
      }};
}

// The hours of an old refuelling with its whole minutes added.
void HorasConMinutos(engine::TEngineTable& t) {
  // COD_EQUIPO is the former EQUIPO, renamed in this same step. Its value is replaced here by
  // I_COD_EQUI, which step 10 drops.
  t.FieldByName("COD_EQUIPO").SetAsInteger(t.FieldByName("I_COD_EQUI").AsInteger());
  // The first pair mixes new and old names: HORAS_ANT1 exists only after the rename of step 9,
  // whereas MINUTOS_ANT keeps its name until it is dropped at step 10. The function can't run at
  // any other point of the history.
  for (const auto& [horas, minutos] : std::vector<std::pair<const char*, const char*>>{
           {"HORAS_ANT1", "MINUTOS_ANT"}, {"HORAS_ACT1", "MINUTOS_ACT"}, {"HORAS_ANT2", "MINUTOS_ANT2"},
           {"HORAS_ACT2", "MINUTOS_ACT2"}, {"HORAS_ANT3", "MINUTOS_ANT3"}, {"HORAS_ACT3", "MINUTOS_ACT3"}}) {
    // Minutes are read as a whole number and divided by 60.0, not 60, as an integer division would
    // turn anything under an hour into 0. 7 hours and 45 minutes become 7.75. The result
    // overwrites its own input, so a second pass over the same row would add the minutes again.
    t.FieldByName(horas).SetAsFloat(t.FieldByName(horas).AsFloat() + t.FieldByName(minutos).AsInteger() / 60.0);
  }
}

// A refuelling record grows from one fuel to three. Step 5 adds the second and third sets of
// columns, step 9 gives the first set the number 1, and from then on the columns go by the
// suffixes 1 to 3. That is what lets the later steps be built with loops.
TRutinaTabla CombusEqui() {
  // These are the second and third sets only. The first set already exists under names without a
  // number, and gets its number at step 9.
  std::vector<TOperacion> p5 = {Real("CANTIDAD2"),    Real("CANTIDAD3"),    Real("PRECIO2"),      Real("PRECIO3"),
                                Real("IMPORTE2"),     Real("IMPORTE3"),     Real("HORAS_ANT2"),   Real("HORAS_ANT3"),
                                Real("MINUTOS_ANT2"), Real("MINUTOS_ANT3"), Real("HORAS_ACT2"),   Real("HORAS_ACT3"),
                                Real("MINUTOS_ACT2"), Real("MINUTOS_ACT3")};
  // Serie adds a run of columns numbered from 1 to 3, here S_COMBUSTIBLE1 to S_COMBUSTIBLE3, and
  // the lambda makes the operation for each name. It suits columns that are new in all three sets;
  // those whose first set exists already are listed by hand.
  Serie(p5, "S_COMBUSTIBLE", 1, 3, [](std::string n) { return Texto(std::move(n), 20); });
  Serie(p5, "CH_COMBUS", 1, 3, [](std::string n) { return Logico(std::move(n)); });
  // The elements of a braced list are const, so op is taken by value: it is a copy that can then
  // be moved into p5.
  for (TOperacion op : {Logico("COMBUS_PROPIO2"), Logico("COMBUS_PROPIO3"), Entero("DEPOSITO2"), Entero("DEPOSITO3"),
                        Entero("FORMA_PAGO2"), Entero("FORMA_PAGO3"), Entero("REPOSTADO_POR2"),
                        Entero("REPOSTADO_POR3"), Entero("COMBUSTIBLE2"), Entero("COMBUSTIBLE3"),
                        Entero("ORDEN_COMBUS1"), Entero("ORDEN_COMBUS2"), Entero("ORDEN_COMBUS3"), Fecha("FECHA2"),
                        Fecha("FECHA3"), Texto("S_FORMAPAGO2", 20), Texto("S_FORMAPAGO3", 20)}) {
    p5.push_back(std::move(op));
  }
  Serie(p5, "S_REPOS_POR", 1, 3, [](std::string n) { return Texto(std::move(n), 40); });
  Serie(p5, "S_DEPOSITO", 1, 3, [](std::string n) { return Texto(std::move(n), 20); });
  Serie(p5, "S_COMBUS_PROPIO", 1, 3, [](std::string n) { return Texto(std::move(n), 2); });
  // S_MATRICULA is a single column for the whole record and is renamed S_MATRI_EQUI at step 9.
  p5.push_back(Texto("S_MATRICULA", 20));
  // Fifteen renames, old name first. Most give the first set its number, such as FECHA to FECHA1,
  // next to the FECHA2 and FECHA3 of step 5. EQUIPO, MATRICULA and S_MATRICULA belong to the whole
  // record and get no number.
  std::vector<TOperacion> p9;
  for (const auto& [viejo, nuevo] : std::vector<std::pair<const char*, const char*>>{
           {"FECHA", "FECHA1"}, {"EQUIPO", "COD_EQUIPO"}, {"MATRICULA", "MATRI_EQUI"}, {"CANTIDAD", "CANTIDAD1"},
           {"IMPORTE", "IMPORTE1"}, {"COMBUSTIBLE", "COMBUSTIBLE1"}, {"REPOSTADO_POR", "REPOSTADO_POR1"},
           {"COMBUS_PROPIO", "COMBUS_PROPIO1"}, {"FORMA_PAGO", "FORMA_PAGO1"}, {"DEPOSITO", "DEPOSITO1"},
           {"PRECIO", "PRECIO1"}, {"S_FORMAPAGO", "S_FORMAPAGO1"}, {"HORAS_ANT", "HORAS_ANT1"},
           {"HORAS_ACT", "HORAS_ACT1"}, {"S_MATRICULA", "S_MATRI_EQUI"}}) {
    p9.push_back(Renombrar(viejo, nuevo));
  }
  TPaso renombres{.version = 9, .operaciones = p9};
  // HorasConMinutos uses HORAS_ANT1 and HORAS_ACT1, names that the renames of this step create, so
  // it runs after them.
  renombres.despues.push_back(PorRegistro("CombusEqui.HORAS", HorasConMinutos));
  // The minutes and I_COD_EQUI are dropped in the step right after the hook that reads them. If
  // this list moved ahead of step 9, the hours would lose their minutes and COD_EQUIPO its code.
  std::vector<TOperacion> p10;
  for (const char* campo : {"MES", "ANIO", "H_ANTERIOR", "H_ACTUAL", "MINUTOS_ANT", "MINUTOS_ACT", "I_COD_EQUI",
                            "MINUTOS_ANT2", "MINUTOS_ANT3", "MINUTOS_ACT2", "MINUTOS_ACT3", "CH_COMBUS1", "CH_COMBUS2",
                            "CH_COMBUS3", "H_ANTERIOR2", "H_ACTUAL2", "H_ANTERIOR3", "H_ACTUAL3"}) {
    p10.push_back(Borrar(campo));
  }
  // The list starts by dropping the indexes there are and then builds twelve, in four groups of
  // three. For i = 2 the first loop gives Orden_Fecha2 on FECHA2;S_MATRI_EQUI. Separate loops keep
  // the three indexes of a group together in the order of creation.
  std::vector<TOperacion> p12 = {BorrarIndices()};
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    p12.push_back(Indice("Orden_Fecha" + n, "FECHA" + n + ";S_MATRI_EQUI"));
  }
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    // Only the date is numbered here. COD_EQUI is one column for the record, so the three indexes
    // share their first field and differ in the second.
    p12.push_back(Indice("Orden_Codigo" + n, "COD_EQUI;FECHA" + n));
  }
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    p12.push_back(Indice("Forma_Pago" + n, "S_FORMAPAGO" + n + ";FECHA" + n));
  }
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    p12.push_back(Indice("Orden_Deposito" + n, "S_DEPOSITO" + n + ";FECHA" + n));
  }
  // Two lists are filled in one loop but belong to different steps. The indexes of p17 name
  // S_SURTIDOR1 to S_SURTIDOR3, which step 16 adds, so they can't go in at step 13 with those of
  // p13.
  std::vector<TOperacion> p13, p16, p17, p18;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    p13.push_back(Indice("Orden_ReposPor" + n, "S_REPOS_POR" + n + ";FECHA" + n));
    p17.push_back(Indice("Orden_Surtidor" + n, "S_SURTIDOR" + n + ";FECHA" + n));
  }
  // Step 16 adds an integer and a text of 20 characters for each of the three sets.
  Serie(p16, "SURTIDOR", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p16, "S_SURTIDOR", 1, 3, [](std::string n) { return Texto(std::move(n), 20); });
  // The prefixes of step 18 end in an underscore, so the columns are called TOTAL_1 or
  // DESCUENTO_3, unlike CANTIDAD1 or PRECIO3. Step 19 follows the same form with NOTAS_1 to
  // NOTAS_3.
  Serie(p18, "COD_DESCUENTO_", 1, 3, [](std::string n) { return Entero(std::move(n)); });
  Serie(p18, "TIPO_DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p18, "DESCUENTO_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  Serie(p18, "TOTAL_", 1, 3, [](std::string n) { return Real(std::move(n)); });
  // Step 8 clears the indexes because step 9 renames columns they name, FECHA and S_FORMAPAGO
  // among them. After step 12 the indexes use S_MATRI_EQUI and not MATRI_EQUI, so step 14 can drop
  // the latter.
  return {
      .tabla = "CombusEqui",
      .pasos = {
          {.version = 2, .operaciones = {Real("HORAS_ANT"), Real("HORAS_ACT"), Real("MINUTOS_ANT"), Real("MINUTOS_ACT")}},
          {.version = 3,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Codigo", "CODIGO"),
                           Indice("Forma_Pago", "S_FORMAPAGO;FECHA")}},
          {.version = 4, .operaciones = {Entero("I_COD_EQUI")}},
          {.version = 5, .operaciones = p5},
          {.version = 6, .operaciones = {Indice("Orden_Fecha2", "FECHA2"), Indice("Orden_Fecha3", "FECHA3")}},
          {.version = 7,
           .operaciones = {Real("H_ANTERIOR2"), Real("H_ACTUAL2"), Real("H_ANTERIOR3"), Real("H_ACTUAL3")}},
          {.version = 8, .operaciones = {BorrarIndices()}},
          renombres,
          {.version = 10, .operaciones = p10},
          {.version = 11,
           .operaciones = {Real("CONSUMO_MEDIO1"), Real("CONSUMO_MEDIO2"), Real("CONSUMO_MEDIO3"),
                           Real("HORAS_TRABAJO1"), Real("HORAS_TRABAJO2"), Real("HORAS_TRABAJO3")}},
          {.version = 12, .operaciones = p12},
          {.version = 13, .operaciones = p13},
          {.version = 14, .operaciones = {Borrar("MATRI_EQUI")}},
          {.version = 15, .operaciones = {Texto("ACCION", 10)}},
          {.version = 16, .operaciones = p16},
          {.version = 17, .operaciones = p17},
          {.version = 18, .operaciones = p18},
          {.version = 19, .operaciones = {Memo("NOTAS_1"), Memo("NOTAS_2"), Memo("NOTAS_3")}},
      }};
}

// The indexes go at step 4, ahead of the renames of step 5, and come back at step 8. As in
// DatosControlesEqui, step 11 drops the first index by position, and Orden_Empre must therefore
// stay first in step 8. The four indexes of step 9 are added later and don't change that. Step 13
// builds Orden_Empre again on the name given at step 12.
TRutinaTabla HistoControlesEqui() {
  return {
      .tabla = "HistoControlesEqui",
      .pasos = {
          {.version = 2,
           .operaciones = {Fecha("NUEVA_FECHA"), Memo("NOTAS"), Texto("HAY_NOTAS", 2), Entero("EMPRESA_SERV"),
                           Texto("S_EMPRE_SERV", 30), Entero("MATRI_VEHI"), Texto("COD_VEHI", 10),
                           Texto("S_MATRI_VEHI", 12), Texto("S_CONTROL", 40)}},
          {.version = 3, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250), Entero("TIPO_IMPUESTO")}},
          {.version = 4, .operaciones = {BorrarIndices()}},
          {.version = 5,
           .operaciones = {Renombrar("TIPO_CONTROL", "COD_CONTROL"), Renombrar("EQUIPO", "COD_EQUIPO"),
                           Renombrar("COD_EQUI", "COD_UNIDAD")}},
          {.version = 6,
           .operaciones = {Borrar("ANIO"), Borrar("MATRI_VEHI"), Borrar("COD_VEHI"), Borrar("S_MATRI_VEHI")}},
          {.version = 7,
           .operaciones = {Real("CONTROL_EMISIONES"), Real("BASE_IMPONIBLE"), Real("TASA_TRAFICO"), Real("TOTAL"),
                           Entero("EMPRESA"), Texto("S_EMPRESA", 30), Texto("POLIZA_SEG", 20), Real("CONSORCIO")}},
          {.version = 8,
           .operaciones = {BorrarIndices(), Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI;S_CONTROL;RENOVACION"),
                           Indice("Orden_Matri", "MATRI_EQUI;S_CONTROL;RENOVACION"),
                           Indice("Orden_Control", "S_CONTROL;RENOVACION"), Indice("Orden_Fecha", "RENOVACION;S_CONTROL")}},
          {.version = 9,
           .operaciones = {Indice("Orden_Codigo", "COD_UNIDAD;S_CONTROL;RENOVACION"),
                           Indice("Orden_Equipo", "S_EQUIPO;S_CONTROL;RENOVACION"),
                           Indice("Orden_Caduca", "CADUCIDAD;S_CONTROL"), Indice("Orden_E_Serv", "S_EMPRE_SERV;S_CONTROL")}},
          {.version = 10, .operaciones = {Real("DESCUENTO")}},
          {.version = 11, .operaciones = {BorrarPrimerIndice()}},
          {.version = 12, .operaciones = {Renombrar("EMPRESA", "EMPRE_EQUI"), Renombrar("S_EMPRESA", "S_EMPRE_EQUI")}},
          {.version = 13, .operaciones = {Indice("Orden_Empre", "S_EMPRE_EQUI;MATRI_EQUI;S_CONTROL;RENOVACION")}},
      }};
}

// CONDUCTOR and S_CONDUCTOR come in at step 7 and are dropped at step 12, with step 11 clearing
// the indexes just before. The code of the equipment splits into two names at step 13: EQUIPO
// becomes COD_EQUIPO and COD_EQUI becomes S_COD_EQUI.
TRutinaTabla AveriasEqui() {
  // This step removes AVERIA, so its text has to be merged into REPARACION by a hook that runs
  // before the operations. As a hook in despues, it would look for a field that is gone.
  TPaso averia{.version = 18, .operaciones = {Borrar("AVERIA")}};
  averia.antes.push_back(UnirAveria("AveriasEqui"));
  // AVERIA returns as a memo at step 21 and starts without text: what was written before step 18
  // is found in REPARACION. ESTADO_AVER is added as I_ESTADO_AVER at step 20 and gets its final
  // name at step 22, so a step between them has to use the first name.
  return {
      .tabla = "AveriasEqui",
      .pasos = {
          {.version = 2, .operaciones = {Real("HORAS_TRAB_EXT"), Real("MINUTOS_TRAB_EXT")}},
          {.version = 3, .operaciones = {Real("MINUTOS")}},
          {.version = 4,
           .operaciones = {Entero("GRUPO_AVERIAS"), Texto("S_GRUPO_AVERIAS", 20), Real("IMPORTE_MAT"),
                           Real("IMPUESTOS_MAT"), Entero("TIPO_IMPUESTO"), Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"),
                           Texto("S_HORAS_REP", 15)}},
          {.version = 5, .operaciones = {Real("IMPORTE_TRAB_EXT"), Real("IMPUESTOS_TRAB_EXT"), Texto("S_TALLER", 40)}},
          {.version = 6, .operaciones = {Texto("S_EQUIPO", 40), Texto("S_EMPRESA", 30)}},
          {.version = 7,
           .operaciones = {Entero("CONDUCTOR"), Texto("S_CONDUCTOR", 40), Entero("SERVICIO"), Texto("S_SERVICIO", 60)}},
          {.version = 8, .operaciones = {Real("TOT_MAT_REP_EXT")}},
          {.version = 9, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 10,
           .operaciones = {Real("DCTO_MAT"), Real("DCTO_MOB"), Real("DCTO_REP_EXT"), Real("B_IMPO_MAT"),
                           Real("B_IMPO_MOB"), Real("B_IMPO_REP_EXT"), Entero("TIPO_DESCTO"), Real("TOTAL_MOB"),
                           Real("TOTAL_MAT"), Real("IMP_MOB_REP_EXT"), Real("IMP_MAT_REP_EXT"),
                           Real("B_IMPO_MOB_REP_EXT"), Real("B_IMPO_MAT_REP_EXT"), Real("DCTO_MAT_REP_EXT"),
                           Real("IMPU_MOB_REP_EXT"), Real("IMPU_MAT_REP_EXT"), Real("TOT_MOB_REP_EXT")}},
          {.version = 11, .operaciones = {BorrarIndices()}},
          {.version = 12,
           .operaciones = {Borrar("MATRICULA"), Borrar("MATRICULA_S"), Borrar("CONDUCTOR"), Borrar("S_CONDUCTOR"),
                           Borrar("MI_EMPRESA"), Borrar("MES"), Borrar("ANIO"), Borrar("HORA_ENTRA"),
                           Borrar("HORA_SALE")}},
          {.version = 13, .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("COD_EQUI", "S_COD_EQUI")}},
          {.version = 14,
           .operaciones = {Entero("MATRI_EQUI"), Texto("S_MATRI_EQUI", 20), Entero("MARCA_EQUI"),
                           Texto("S_MARCA_EQUI", 20), Entero("MODELO_EQUI"), Texto("S_MODELO_EQUI", 20)}},
          {.version = 15, .operaciones = {Indice("Orden_Fecha", "FECHAINICIO")}},
          {.version = 16, .operaciones = {Tamano("ESTADO", 10)}},
          {.version = 17,
           .operaciones = {Indice("Orden_Taller", "S_TALLER;FECHAINICIO"), Indice("Orden_Salida", "FECHAFIN"),
                           Indice("Orden_Grupo", "S_GRUPO_AVERIAS;FECHAINICIO"),
                           Indice("Orden_Servicio", "S_SERVICIO;FECHAINICIO"), Indice("Orden_Factura", "FACTURA")}},
          averia,
          {.version = 19, .operaciones = {Entero("DIAS_TALLER")}},
          {.version = 20, .operaciones = {Entero("I_ESTADO_AVER")}},
          {.version = 21, .operaciones = {Memo("AVERIA")}},
          {.version = 22, .operaciones = {Renombrar("I_ESTADO_AVER", "ESTADO_AVER")}},
      }};
}

// The table moves from one reading in hours and minutes to a previous and a current one. Steps 6
// and 7 add columns for the new readings, and step 8 carries the old values over before dropping
// them.
TRutinaTabla TrabajosEqui() {
  // HORAS and MINUTOS go in this step, so the copy is hung before the operations. MINUTOS_ANTERIOR
  // must be there by then, and step 7 adds it.
  TPaso horas{.version = 8, .operaciones = {Borrar("HORAS"), Borrar("MINUTOS")}};
  horas.antes.push_back(PorRegistro("TrabajosEqui.HORAS_ANTERIOR", [](engine::TEngineTable& t) {
    // The copy has no filter: a value already in HORAS_ANTERIOR or MINUTOS_ANTERIOR is replaced by
    // the one from the old column.
    t.FieldByName("HORAS_ANTERIOR").SetAsFloat(t.FieldByName("HORAS").AsFloat());
    t.FieldByName("MINUTOS_ANTERIOR").SetAsFloat(t.FieldByName("MINUTOS").AsFloat());
  }));
  // FECHA_FIN is dropped here, and its date is saved in FECHA_INI first, for the rows that have no
  // other date.
  TPaso fecha{.version = 12, .operaciones = {Borrar("FECHA_FIN")}};
  // The last function is the filter. A row that already has FECHA_INI keeps it, and one with both
  // dates null is left alone, so a null date is never written as if it were a real one.
  fecha.antes.push_back(PorRegistro(
      "TrabajosEqui.FECHA_INI",
      [](engine::TEngineTable& t) { t.FieldByName("FECHA_INI").SetAsDateTime(t.FieldByName("FECHA_FIN").AsDateTime()); },
      [](engine::TEngineTable& t) { return t.FieldByName("FECHA_INI").IsNull() && !t.FieldByName("FECHA_FIN").IsNull(); }));
  // Two lists of drops for steps 9 and 10. p9 takes out the refuelling data. p10 includes
  // MINUTOS_ANTERIOR, which the hook of step 8 writes to, so it can't be moved ahead of that step.
  std::vector<TOperacion> p9, p10;
  for (const char* campo : {"REPOSTADO", "PRECIO", "IMPORTE", "COMBUSTIBLE", "FECHA_REPOS", "COMBUS_PROPIO", "DEPOSITO",
                            "FORMA_PAGO", "REPOSTADO_POR", "CANTIDAD"}) {
    p9.push_back(Borrar(campo));
  }
  for (const char* campo :
       {"EQUIPO", "HORA_INI", "HORA_FIN", "MATRI_VEHI", "S_MATRI_VEHI", "MINUTOS_ACTUAL", "MINUTOS_ANTERIOR"}) {
    p10.push_back(Borrar(campo));
  }
  // HORAS_TRABAJADAS, added at step 7, is HORAS_TRABAJO from step 11 on. The two named steps keep
  // their places at 8 and 12, since their hooks count on the columns as they stand at those
  // versions.
  return {.tabla = "TrabajosEqui",
          .pasos = {
              {.version = 2, .operaciones = {Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 20)}},
              {.version = 3, .operaciones = {Texto("S_MARCA_EQUI", 20), Texto("S_MODELO_EQUI", 20)}},
              {.version = 4, .operaciones = {Entero("COD_EQUIPO")}},
              {.version = 5, .operaciones = {Real("HORAS"), Real("MINUTOS")}},
              {.version = 6, .operaciones = {Real("HORAS_ACTUAL"), Real("MINUTOS_ACTUAL")}},
              {.version = 7, .operaciones = {Real("MINUTOS_ANTERIOR"), Real("HORAS_TRABAJADAS")}},
              horas,
              {.version = 9, .operaciones = p9},
              {.version = 10, .operaciones = p10},
              {.version = 11, .operaciones = {Renombrar("HORAS_TRABAJADAS", "HORAS_TRABAJO")}},
              fecha,
          }};
}

// The name PRECIO changes its meaning. At step 6 the old column becomes IMPORTE and takes its
// values along, and step 7 adds a new PRECIO that starts without any. With the order reversed,
// step 7 would meet a column that still has that name.
TRutinaTabla Herramientas() {
  // CANTIDAD takes over the count held in PIEZAS. The column is added and filled here, and PIEZAS
  // is dropped at step 5, so a row with 6 in PIEZAS ends with 6 in CANTIDAD.
  TPaso cantidad{.version = 4, .operaciones = {Entero("CANTIDAD")}};
  cantidad.despues.push_back(PorRegistro("Herramientas.CANTIDAD", [](engine::TEngineTable& t) {
    t.FieldByName("CANTIDAD").SetAsInteger(t.FieldByName("PIEZAS").AsInteger());
  }));
  return {.tabla = "Herramientas",
          .pasos = {
              {.version = 2, .operaciones = {Entero("PIEZAS")}},
              {.version = 3, .operaciones = {BorrarIndices(), Indice("Orden_Herra", "HERRAMIENTA")}},
              cantidad,
              {.version = 5, .operaciones = {Borrar("PIEZAS")}},
              {.version = 6,
               .operaciones = {Renombrar("PRECIO", "IMPORTE"), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"),
                               Real("BASE_IMPONIBLE"), Entero("TIPO_IMPUESTO"), Real("IMPUESTOS"), Real("TOTAL")}},
              {.version = 7,
               .operaciones = {Texto("FACTURA", 12), Real("PRECIO"), Texto("REFERENCIA", 20), Texto("MARCA", 20),
                               Texto("MODELO", 20), Texto("TIPO", 30), Texto("MEDIDA", 20), Entero("PROVEEDOR"),
                               Texto("S_PROVEEDOR", 40), Texto("ANVERSO", 250), Texto("REVERSO", 250), Memo("NOTAS")}},
              {.version = 8,
               .operaciones = {Indice("Orden_Ref", "REFERENCIA"), Indice("Orden_Factura", "FACTURA"),
                               Indice("Orden_Marca", "MARCA"), Indice("Orden_Modelo", "MODELO"),
                               Indice("Orden_Tipo", "TIPO"), Indice("Orden_Medida", "MEDIDA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR")}},
          }};
}

// Step 11 renames two columns that earlier steps added: COD_ARTICULO, from 8, becomes
// COD_ARTICULO_OLD, and TOT_MATERIAL, from 10, becomes TOTAL. Their values go with them. The
// indexes of step 3 name only S_HERRAMIENTA and FECHA_ALTA, which no later step renames or drops,
// so they need no rebuilding.
TRutinaTabla Dotacion() {
  return {.tabla = "Dotacion",
          .pasos = {
              {.version = 2, .operaciones = {Entero("PIEZAS")}},
              {.version = 3,
               .operaciones = {BorrarIndices(), Indice("Orden_Herra", "S_HERRAMIENTA"), Indice("Orden_Fecha", "FECHA_ALTA")}},
              {.version = 4, .operaciones = {Entero("CANTIDAD_BAJA")}},
              {.version = 5, .operaciones = {Borrar("PIEZAS")}},
              {.version = 6, .operaciones = {Real("IMPORTE")}},
              {.version = 7, .operaciones = {Texto("TIPO", 30), Texto("MEDIDA", 20), Entero("TIPO_IMPUESTO")}},
              {.version = 8,
               .operaciones = {Entero("COD_ARTICULO"), Texto("REFERENCIA", 20), Entero("GRUPO_REPU"),
                               Texto("S_GRUPOREPU", 30), Logico("DESCONT_ALMA"), Logico("EDIT_MATRI")}},
              {.version = 9,
               .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"),
                               Real("BASE_IMPONIBLE")}},
              {.version = 10, .operaciones = {Real("IMPUESTOS"), Real("TOT_MATERIAL")}},
              {.version = 11,
               .operaciones = {Renombrar("COD_ARTICULO", "COD_ARTICULO_OLD"), Renombrar("TOT_MATERIAL", "TOTAL"),
                               Texto("ACCION", 10), Real("CANTIDAD_OLD"), Logico("MODIFICADO")}},
              {.version = 12, .operaciones = {Borrar("EDIT_MATRI")}},
              {.version = 13, .operaciones = {Texto("COD_BARRAS", 60)}},
          }};
}

// Step 5 adds in one go most of the columns that Dotacion gets between its steps 7 and 10, so the
// version numbers of the two tables don't match. A change to both needs its own version in each.
// Step 7 replaces the five indexes of step 3 with three that all combine the tool with a date.
// TOT_MATERIAL becomes TOTAL at step 8, as it does in Dotacion at step 11.
TRutinaTabla HistoDotacion() {
  return {.tabla = "HistoDotacion",
          .pasos = {
              {.version = 2, .operaciones = {Entero("COD_DOTACION")}},
              {.version = 3,
               .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA_BAJA"), Indice("Orden_Tipo", "S_TIPOVEHI"),
                               Indice("Orden_Matri", "S_MATRICULA"), Indice("Orden_Codigo", "COD_UNIDAD"),
                               Indice("Orden_Herra", "S_HERRAMIENTA")}},
              {.version = 4, .operaciones = {Real("IMPORTE")}},
              {.version = 5,
               .operaciones = {Texto("TIPO", 30), Texto("MEDIDA", 20), Entero("TIPO_IMPUESTO"), Texto("REFERENCIA", 20),
                               Entero("GRUPO_REPU"), Texto("S_GRUPOREPU", 30), Logico("DESCONT_ALMA"),
                               Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"),
                               Real("BASE_IMPONIBLE"), Real("IMPUESTOS"), Real("TOT_MATERIAL")}},
              {.version = 6, .operaciones = {Renombrar("COD_DOTACION", "CANTIDAD_BAJA")}},
              {.version = 7,
               .operaciones = {BorrarIndices(), Indice("Orden_Herra", "S_HERRAMIENTA;FECHA_BAJA"),
                               Indice("Orden_FechaA", "FECHA_ALTA;S_HERRAMIENTA"),
                               Indice("Orden_FechaB", "FECHA_BAJA;S_HERRAMIENTA")}},
              {.version = 8, .operaciones = {Renombrar("TOT_MATERIAL", "TOTAL")}},
              {.version = 9, .operaciones = {Texto("COD_BARRAS", 60)}},
          }};
}

// TOT_MATERIAL ends under a different name than in RepuManttoEqui: here it becomes TOTAL at step
// 7, because IMPORTE already exists as a column of its own since step 5. Code that handles both
// tables can't take the two histories as equal. TOT_IMPUESTOS is dropped at step 6, and
// EDIT_AVERIA lives on as MODIFICADO.
TRutinaTabla RepuAveriasEqui() {
  return {.tabla = "RepuAveriasEqui",
          .pasos = {
              {.version = 2,
               .operaciones = {Logico("DESCONT_ALMA"), Real("TOT_MATERIAL"), Real("TOT_IMPUESTOS"), Logico("EDIT_AVERIA")}},
              {.version = 3, .operaciones = {Texto("MEDIDA", 20), Texto("TIPO", 30)}},
              {.version = 4, .operaciones = {Entero("TIPO_IMPUESTO")}},
              {.version = 5,
               .operaciones = {Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"),
                               Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Real("IMPORTE")}},
              {.version = 6, .operaciones = {Borrar("TOT_IMPUESTOS")}},
              {.version = 7,
               .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("TOT_MATERIAL", "TOTAL"),
                               Renombrar("EDIT_AVERIA", "MODIFICADO")}},
              {.version = 8,
               .operaciones = {Texto("ACCION", 10), Texto("S_GRUPO_REPU", 30), Entero("COD_ARTICULO_OLD"),
                               Real("CANTIDAD_OLD")}},
              {.version = 9,
               .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
              {.version = 10, .operaciones = {Texto("COD_BARRAS", 60)}},
          }};
}

// This history reaches much the same columns as AveriasEqui in fewer steps. Its step 2 holds what
// that table adds from 2 to 6, and its step 4 what comes there from 7 to 10.
TRutinaTabla HistoAverEqui() {
  // Ten columns go at once, AVERIA among them, whereas AveriasEqui removes them in two steps, 12
  // and 18. Only AVERIA has a hook that saves its text.
  TPaso averia{.version = 8,
               .operaciones = {Borrar("MATRICULA"), Borrar("MATRICULA_S"), Borrar("CONDUCTOR"), Borrar("S_CONDUCTOR"),
                               Borrar("MI_EMPRESA"), Borrar("MES"), Borrar("ANIO"), Borrar("HORA_ENTRA"),
                               Borrar("HORA_SALE"), Borrar("AVERIA")}};
  // The merge has to be in antes, since the operations of this same step drop the AVERIA field it
  // reads.
  averia.antes.push_back(UnirAveria("HistoAverEqui"));
  // Step 5 clears the indexes before the renames of step 6, as Orden_Empre_Equi and Orden_Equipo
  // were built on the older layout, and step 7 builds a new set. None of the columns in that set
  // is dropped at step 8. AVERIA is added again at step 10, without its former text.
  return {
      .tabla = "HistoAverEqui",
      .pasos = {
          {.version = 2,
           .operaciones = {Real("HORAS_TRAB_EXT"), Real("MINUTOS_TRAB_EXT"), Real("MINUTOS"), Entero("GRUPO_AVERIAS"),
                           Texto("S_GRUPO_AVERIAS", 20), Real("IMPORTE_MAT"), Real("IMPUESTOS_MAT"),
                           Entero("TIPO_IMPUESTO"), Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"), Texto("S_HORAS_REP", 15),
                           Real("IMPORTE_TRAB_EXT"), Real("IMPUESTOS_TRAB_EXT"), Texto("S_TALLER", 40),
                           Entero("COD_AVERIA"), Texto("S_EQUIPO", 40), Texto("S_EMPRESA", 30)}},
          {.version = 3,
           .operaciones = {Indice("Orden_Empre_Equi", "S_EMPRESA;S_EQUIPO"), Indice("Orden_Equipo", "S_EQUIPO"),
                           Indice("Orden_Taller", "S_TALLER")}},
          {.version = 4,
           .operaciones = {Entero("CONDUCTOR"), Texto("S_CONDUCTOR", 40), Entero("SERVICIO"), Texto("S_SERVICIO", 60),
                           Real("TOT_MAT_REP_EXT"), Texto("ANVERSO", 250), Texto("REVERSO", 250), Real("DCTO_MAT"),
                           Real("DCTO_MOB"), Real("DCTO_REP_EXT"), Real("B_IMPO_MAT"), Real("B_IMPO_MOB"),
                           Real("B_IMPO_REP_EXT"), Entero("TIPO_DESCTO"), Real("TOTAL_MOB"), Real("TOTAL_MAT"),
                           Real("IMP_MOB_REP_EXT"), Real("IMP_MAT_REP_EXT"), Real("B_IMPO_MOB_REP_EXT"),
                           Real("B_IMPO_MAT_REP_EXT"), Real("DCTO_MAT_REP_EXT"), Real("IMPU_MOB_REP_EXT"),
                           Real("IMPU_MAT_REP_EXT"), Real("TOT_MOB_REP_EXT")}},
          {.version = 5, .operaciones = {BorrarIndices()}},
          {.version = 6,
           .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("COD_EQUI", "S_COD_EQUI"), Tamano("ESTADO", 10),
                           Texto("S_MATRI_EQUI", 20), Entero("MARCA_EQUI"), Texto("S_MARCA_EQUI", 20),
                           Entero("MODELO_EQUI"), Texto("S_MODELO_EQUI", 20)}},
          {.version = 7,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHAINICIO"), Indice("Orden_Salida", "FECHAFIN"),
                           Indice("Orden_Grupo", "S_GRUPO_AVERIAS;FECHAINICIO"),
                           Indice("Orden_Taller", "S_TALLER;FECHAINICIO"), Indice("Orden_Factura", "FACTURA")}},
          averia,
          {.version = 9, .operaciones = {Entero("I_ESTADO_AVER")}},
          {.version = 10, .operaciones = {Memo("AVERIA")}},
          {.version = 11, .operaciones = {Renombrar("I_ESTADO_AVER", "ESTADO_AVER")}},
      }};
}

// INTERVALOHORAS becomes a real number by way of a second column: 3 copies the values to
// INTERVALOHORAS1, 4 drops the original, 5 adds it again as a real and copies them back, and 6
// drops the helper. All four steps are needed in this order; cutting one out loses the values or
// leaves the helper behind.
TRutinaTabla IntervalosEqui() {
  // The helper column is created and filled in this step, while the original still exists.
  TPaso copia{.version = 3, .operaciones = {Real("INTERVALOHORAS1")}};
  copia.despues.push_back(PorRegistro("IntervalosEqui.INTERVALOHORAS1", [](engine::TEngineTable& t) {
    // The value is read as an integer and stored as a real, so 250 becomes 250.0.
    t.FieldByName("INTERVALOHORAS1").SetAsFloat(t.FieldByName("INTERVALOHORAS").AsInteger());
  }));
  // This is the way back, into a column that step 4 removed and this step creates anew.
  // INTERVALOHORAS1 is needed until the hook is done, and step 6 then drops it.
  TPaso vuelta{.version = 5, .operaciones = {Real("INTERVALOHORAS")}};
  vuelta.despues.push_back(PorRegistro("IntervalosEqui.INTERVALOHORAS", [](engine::TEngineTable& t) {
    // Reading the helper as an integer loses nothing here, since step 3 filled it with whole
    // numbers: 250.0 is read as 250 and stored as 250.0.
    t.FieldByName("INTERVALOHORAS").SetAsFloat(t.FieldByName("INTERVALOHORAS1").AsInteger());
  }));
  // INTERVALOKM is dropped at step 4 together with the old hours column and isn't brought back.
  // Step 8 clears the indexes because Orden_Tarea names TAREA_S, which step 9 renames; step 11
  // builds it again on S_TAREA and adds one index for each kind of interval.
  return {.tabla = "IntervalosEqui",
          .pasos = {
              {.version = 2, .operaciones = {Indice("Orden_Tarea", "TAREA_S")}},
              copia,
              {.version = 4, .operaciones = {Borrar("INTERVALOHORAS"), Borrar("INTERVALOKM")}},
              vuelta,
              {.version = 6, .operaciones = {Borrar("INTERVALOHORAS1")}},
              {.version = 7, .operaciones = {Entero("COD_EQUI")}},
              {.version = 8, .operaciones = {BorrarIndices()}},
              {.version = 9, .operaciones = {Renombrar("TAREA_S", "S_TAREA")}},
              {.version = 10,
               .operaciones = {Texto("S_MARCA", 20), Texto("S_MODELO", 20), Entero("TIPO_EQUI"), Texto("S_TIPO_EQUI", 40),
                               Texto("ACCION", 10)}},
              {.version = 11,
               .operaciones = {BorrarIndices(), Indice("Orden_Tarea", "S_TAREA"), Indice("Orden_Meses", "INTERVALOMESES"),
                               Indice("Orden_Dias", "INTERVALODIAS"), Indice("Orden_Horas", "INTERVALOHORAS")}},
              {.version = 12, .operaciones = {Entero("APLICADO")}},
          }};
}

}  // namespace

// Appends the sixteen routines to r, after whatever it already holds. The lists are built on this
// call and no table is opened. A new table needs both its function above and a line here, or its
// steps never reach the caller.
void AnadirRutinasEquipos(std::vector<TRutinaTabla>& r) {
  r.push_back(Equipos1());
  r.push_back(ManttoEquipos());
  r.push_back(ProxManttoEqui());
  r.push_back(QManttoEqui());
  r.push_back(RepuManttoEqui());
  r.push_back(DatosControlesEqui());
  r.push_back(CombusEqui());
  r.push_back(HistoControlesEqui());
  r.push_back(AveriasEqui());
  r.push_back(TrabajosEqui());
  r.push_back(Herramientas());
  r.push_back(Dotacion());
  r.push_back(HistoDotacion());
  r.push_back(RepuAveriasEqui());
  r.push_back(HistoAverEqui());
  r.push_back(IntervalosEqui());
}

}  // namespace schema::estructura
