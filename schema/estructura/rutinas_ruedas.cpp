// The structural history of the tyre changes.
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

// MARCA := MARCA + separador + `otro` on every row (a text too long for
// MARCA is cut to its size, logged).
TRelleno UnirAMarca(const std::string& tabla, const std::string& separador, const std::string& otro) {
  // The lambda captures by value because the fill runs after this function has returned and its
  // arguments may be gone. The label joins table and columns, for example "Ruedas.MARCA MODELO".
  return SobreTabla(tabla + ".MARCA " + otro, [=](engine::TEngineTable& t, const TEntornoRutina& entorno) {
    int cortados = 0;
    RellenarRegistros(t, {}, [&](engine::TEngineTable& fila) {
      // The separator is added even when the second column is empty: "AB" with "/" and an empty
      // MODELO gives "AB/". Running the fill twice would append the text twice, so it depends on
      // its step being applied once. A true result from PonerTextoCortado is counted as a cut row.
      if (PonerTextoCortado(fila.FieldByName("MARCA"),
                            fila.FieldByName("MARCA").AsString() + separador + fila.FieldByName(otro).AsString())) {
        ++cortados;
      }
    });
    // The log callback may be unset, so it is tested before the call. One line gives the number of
    // rows cut, and nothing is written when there were none.
    if (cortados > 0 && entorno.registro) {
      entorno.registro("Valores cortados en " + tabla + ": MARCA de " + std::to_string(cortados) + " filas");
    }
  });
}

// Steps that carry a fill are built first as named variables, since despues is filled by
// push_back, and then placed in the list at their version. Long runs of numbered columns are
// likewise prepared beforehand.
TRutinaTabla Ruedas() {
  // NEUMATICO and GRUPO move to new names in two versions: 16 adds COD_ARTICULO and GRUPO_REPU and
  // copies the values record by record, 17 drops the old pair. The copy must stay in 16, while
  // both sets of columns exist.
  TPaso articulo{.version = 16, .operaciones = {Entero("COD_ARTICULO"), Entero("GRUPO_REPU")}};
  articulo.despues.push_back(PorRegistro("Ruedas.COD_ARTICULO", [](engine::TEngineTable& t) {
    t.FieldByName("COD_ARTICULO").SetAsInteger(t.FieldByName("NEUMATICO").AsInteger());
    t.FieldByName("GRUPO_REPU").SetAsInteger(t.FieldByName("GRUPO").AsInteger());
  }));
  // MODELO is joined to MARCA here because version 21 drops it. MARCA holds 40 characters at this
  // point (version 13) and MODELO up to 20, so 40 + 1 + 20 = 61 can exceed the size and be cut.
  // MODELO_I is dropped in version 21 too.
  TPaso modelo{.version = 20,
               .operaciones = {Entero("MODELO_I"), Entero("LOCALIZACION"), Texto("S_LOCALIZACION", 30)}};
  modelo.despues.push_back(UnirAMarca("Ruedas", "/", "MODELO"));
  // MARCA is widened before MEDIDA is appended. A full MARCA of 40, the space and a MEDIDA of 20
  // make 61, one more than 60, so a cut is still possible. MEDIDA itself stays and is renamed in
  // version 34.
  TPaso medida{.version = 23, .operaciones = {Tamano("MARCA", 60)}};
  medida.despues.push_back(UnirAMarca("Ruedas", " ", "MEDIDA"));
  // MINUTOS is filled from HORAS, with HorasPositivas as the condition on the record. The column
  // is short-lived: version 33 drops it.
  TPaso minutos{.version = 24, .operaciones = {Real("MINUTOS")}};
  minutos.despues.push_back(PorRegistro(
      "Ruedas.MINUTOS", [](engine::TEngineTable& t) { PartirHorasEnDias(t, "HORAS"); },
      [](engine::TEngineTable& t) { return HorasPositivas(t, "HORAS"); }));

  // Renames come before additions. The single LOCALIZACION, S_LOCALIZACION and ESTADO become
  // number 1 of their series, which is why the loops for those names start at 2 further down.
  // MARCA, a text, becomes S_MARCA_NEU and the integer IMARCA becomes MARCA_NEU, following the S_
  // prefix for the text beside a code; MEDIDA and MEDIDA_I go the same way.
  std::vector<TOperacion> p34 = {
      Renombrar("MARCA", "S_MARCA_NEU"),     Renombrar("IMARCA", "MARCA_NEU"),
      Renombrar("MEDIDA", "S_MEDIDA_NEU"),   Renombrar("ESTADO", "ESTADO_1"),
      Renombrar("MEDIDA_I", "MEDIDA_NEU"),   Renombrar("PRECIO", "PRECIO_MAT"),
      Renombrar("IMPORTE", "IMPORTE_MAT"),   Renombrar("IMPUESTOS", "IMPUESTOS_MAT"),
      Renombrar("TIPO_IMPUESTO", "TIPO_IMPU_MAT"), Renombrar("LOCALIZACION", "LOCALIZACION_1"),
      Renombrar("S_LOCALIZACION", "S_LOCALIZACION_1"),
      Texto("S_MATRICULA", 20),              Entero("MARCA_VEHI"),
      Texto("S_MARCA_VEHI", 20),             Entero("MODELO_VEHI"),
      Texto("S_MODELO_VEHI", 20),            Texto("COD_UNIDAD", 10),
      Entero("TIPO_VEHI"),                   Texto("S_TIPO_VEHI", 30),
      Real("TOTAL"),                         Texto("S_GRUPO_REPU", 30)};
  Serie(p34, "RUEDA_", 1, 24, [](std::string n) { return Logico(std::move(n)); });
  // Code and text are added in pairs, 23 x 2 = 46 columns, so that each LOCALIZACION_n sits next
  // to its S_LOCALIZACION_n. Number 1 already exists through the renames above.
  for (int i = 2; i <= 24; ++i) {
    p34.push_back(Entero("LOCALIZACION_" + std::to_string(i)));
    p34.push_back(Texto("S_LOCALIZACION_" + std::to_string(i), 30));
  }
  Serie(p34, "COD_LOCA_", 1, 24, [](std::string n) { return Entero(std::move(n)); });
  Serie(p34, "EN_USO_RUEDA_", 1, 24, [](std::string n) { return Logico(std::move(n)); });
  // Elements of an initializer list are const, so the loop takes each one by value and can then
  // move its own copy.
  for (TOperacion op : {Entero("EMPRESA"), Texto("S_EMPRESA", 40), Fecha("FECHA_SUSTI"), Entero("KM_SUSTI"),
                        Real("HORAS_SUSTI")}) {
    p34.push_back(std::move(op));
  }
  // Starts at 2 because ESTADO was renamed to ESTADO_1 in the same step.
  Serie(p34, "ESTADO_", 2, 24, [](std::string n) { return Texto(std::move(n), 1); });

  // Versions 39 and 40 take away much of what 34 added, and 42 and 44 bring part of it back:
  // COD_LOCA_, S_LOCALIZACION_ and ESTADO_. The pairs cannot be cancelled out, because a table
  // stamped 40 lacks these columns while one stamped 38 still has them. Columns added again start
  // without their former values. LOCALIZACION_ from 2 on and EN_USO_RUEDA_ do not return.
  std::vector<TOperacion> p39, p40, p42, p44;
  // Number 1 is left out, so LOCALIZACION_1 and S_LOCALIZACION_1 survive; the index Orden_Loca of
  // version 35 is built on the latter.
  for (int i = 2; i <= 24; ++i) {
    p39.push_back(Borrar("LOCALIZACION_" + std::to_string(i)));
    p39.push_back(Borrar("S_LOCALIZACION_" + std::to_string(i)));
  }
  Serie(p40, "COD_LOCA_", 1, 24, [](std::string n) { return Borrar(std::move(n)); });
  Serie(p40, "EN_USO_RUEDA_", 1, 24, [](std::string n) { return Borrar(std::move(n)); });
  Serie(p40, "ESTADO_", 2, 24, [](std::string n) { return Borrar(std::move(n)); });
  Serie(p42, "COD_LOCA_", 1, 24, [](std::string n) { return Entero(std::move(n)); });
  Serie(p42, "S_LOCALIZACION_", 2, 24, [](std::string n) { return Texto(std::move(n), 30); });
  Serie(p44, "ESTADO_", 2, 24, [](std::string n) { return Texto(std::move(n), 1); });

  // The four named steps stand at their versions: articulo 16, modelo 20, medida 23, minutos 24.
  // Version 15 clears the indexes and so lists Orden_Taller again. Version 32 removes the indexes
  // before 33 drops NUM_RUEDA, which Orden_Numero used, and before 34 renames columns; 35 then
  // builds the new set over the new names. TOTAL is already part of version 34, so version 41 adds
  // it only where it is lacking. IMPORTE from the zero step ends as IMPORTE_MAT.
  return {
      .tabla = "Ruedas",
      .paso_cero = {Entero("ANIO"), Texto("MES", 10), Real("IMPORTE")},
      .tiene_paso_cero = true,
      .pasos = {
          {.version = 2, .operaciones = {Texto("MEDIDA", 20)}},
          {.version = 3, .operaciones = {Texto("ESTADO", 1)}},
          {.version = 4, .operaciones = {Entero("MEDIDA_I")}},
          {.version = 5, .operaciones = {Memo("MOTIVO")}},
          {.version = 6, .operaciones = {Real("HORAS"), Texto("MODELO", 20)}},
          {.version = 7, .operaciones = {Entero("TALLER"), Entero("IMARCA"), Texto("FACTURA", 12)}},
          {.version = 8, .operaciones = {Texto("S_TALLER", 40)}, .fases = {{Indice("Orden_Taller", "S_TALLER;FECHA")}}},
          {.version = 9, .operaciones = {Real("IMPUESTOS")}},
          {.version = 10, .operaciones = {Logico("fPRUEBA")}},
          {.version = 11, .operaciones = {Entero("NUM_RUEDA")}},
          {.version = 12, .operaciones = {Entero("GRUPO"), Entero("NEUMATICO")}},
          {.version = 13, .operaciones = {Tamano("MARCA", 40)}},
          {.version = 14, .operaciones = {Logico("PRIMER_NEU")}},
          {.version = 15,
           .operaciones = {BorrarIndices(), Indice("Orden_Codigo", "MATRICULA"), Indice("Orden_Fecha", "FECHA"),
                           Indice("Orden_Taller", "S_TALLER;FECHA"), Indice("Orden_Numero", "NUM_RUEDA")}},
          articulo,
          {.version = 17, .operaciones = {Borrar("NEUMATICO"), Borrar("GRUPO")}},
          {.version = 18, .operaciones = {Autoinc("CODIGO")}},
          {.version = 19, .operaciones = {BorrarPrimerIndice(), Borrar("ORDEN")}},
          modelo,
          {.version = 21, .operaciones = {Borrar("MODELO"), Borrar("MODELO_I")}},
          {.version = 22, .operaciones = {Logico("DESCONT_ALMA")}},
          medida,
          minutos,
          {.version = 25, .operaciones = {Texto("REFERENCIA", 30), Texto("TIPO", 30)}},
          {.version = 26, .operaciones = {Entero("CANTIDAD"), Real("PRECIO")}},
          {.version = 27, .operaciones = {Entero("TIPO_IMPUESTO")}},
          {.version = 28,
           .operaciones = {Entero("TIPO_IMPU_MOB"), Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"), Real("TOTAL_MOB")}},
          {.version = 29, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 30,
           .operaciones = {Entero("TIPO_DESCTO_MAT"), Real("DESCUENTO_MAT"), Real("BASE_IMPO_MAT"),
                           Entero("TIPO_DESCTO_MOB"), Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"),
                           Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40)}},
          {.version = 31, .operaciones = {Real("TOTAL_MAT")}},
          {.version = 32, .operaciones = {BorrarIndices()}},
          {.version = 33,
           .operaciones = {Borrar("ANIO"), Borrar("MES"), Borrar("MINUTOS"), Borrar("MOTIVO"), Borrar("NUM_RUEDA"),
                           Borrar("PRIMER_NEU")}},
          {.version = 34, .operaciones = p34},
          // Run below 35 and stamped 38: 35 to 37 are never stamped.
          {.version = 35,
           .operaciones = {Indice("Orden_Fecha", "FECHA"), Indice("Orden_Km", "KILOMETROS"),
                           Indice("Orden_Horas", "HORAS"), Indice("Orden_Factura", "FACTURA"),
                           Indice("Orden_Taller", "S_TALLER;FECHA"), Indice("Orden_Loca", "S_LOCALIZACION_1")},
           .sella = 38},
          {.version = 39, .operaciones = p39},
          {.version = 40, .operaciones = p40},
          {.version = 41, .operaciones = {SiFalta(Real("TOTAL"))}},
          {.version = 42, .operaciones = p42},
          {.version = 43, .operaciones = {Entero("KM_RUEDA"), Real("HORAS_RUEDA")}},
          {.version = 44, .operaciones = p44},
      }};
}

// Builds the same eight indexes over whichever date column is passed: version 8 uses FECHA,
// version 12 FECHA_RENOV, giving for example "MATRICULA;FECHA_RENOV". It does not clear the old
// indexes, whose names are the same, so both callers put BorrarIndices in front.
std::vector<TOperacion> IndicesHistoRuedas(const std::string& fecha) {
  return {Indice("Orden_Matri", "MATRICULA;" + fecha),
          Indice("Matri_Numero", "MATRICULA;NUM_RUEDA"),
          Indice("Codigo_Fecha", "COD_UNIDAD;" + fecha),
          Indice("Cod_Num", "COD_UNIDAD;NUM_RUEDA"),
          Indice("Empre_Matri_Fecha", "EMPRESA;MATRICULA;" + fecha),
          Indice("Empre_Matri_Num", "EMPRESA;MATRICULA;NUM_RUEDA"),
          Indice("Empre_Cod_Fecha", "EMPRESA;COD_UNIDAD;" + fecha),
          Indice("Empre_Cod_Num", "EMPRESA;COD_UNIDAD;NUM_RUEDA")};
}

TRutinaTabla HistoRuedas() {
  // MARCA is sized to 40 before the join, and MODELO has to be read here because version 11 drops
  // it. With a MODELO of 20 characters, a MARCA longer than 19 no longer fits: 19 + 1 + 20 = 40.
  TPaso modelo{.version = 10, .operaciones = {Texto("LOCALIZACION", 30), Tamano("MARCA", 40)}};
  modelo.despues.push_back(UnirAMarca("HistoRuedas", "/", "MODELO"));
  // The extra 20 characters make room for MEDIDA, which is kept and renamed in version 22.
  TPaso medida{.version = 13, .operaciones = {Tamano("MARCA", 60)}};
  medida.despues.push_back(UnirAMarca("HistoRuedas", " ", "MEDIDA"));
  TPaso minutos{.version = 14, .operaciones = {Real("MINUTOS")}};
  minutos.despues.push_back(PorRegistro(
      "HistoRuedas.MINUTOS", [](engine::TEngineTable& t) { PartirHorasEnDias(t, "HORAS"); },
      [](engine::TEngineTable& t) { return HorasPositivas(t, "HORAS"); }));
  // Same fill as for MINUTOS, but source and target are both named, since the minutes go to
  // MIN_RENOV and not to MINUTOS.
  TPaso renov{.version = 15, .operaciones = {Real("MIN_RENOV")}};
  renov.despues.push_back(PorRegistro(
      "HistoRuedas.MIN_RENOV", [](engine::TEngineTable& t) { PartirHorasEnDias(t, "HORAS_RENOV", "MIN_RENOV"); },
      [](engine::TEngineTable& t) { return HorasPositivas(t, "HORAS_RENOV"); }));
  std::vector<TOperacion> p22;
  // The order of the pairs matters for the registration: MATRICULA must become S_MATRICULA before
  // I_MATRICULA can take the name MATRICULA. Reversed, two columns would claim one name.
  for (const auto& [viejo, nuevo] : std::vector<std::pair<const char*, const char*>>{
           {"MARCA", "S_MARCA_NEU"}, {"MEDIDA", "S_MEDIDA_NEU"}, {"PRECIO", "PRECIO_MAT"}, {"IMPORTE", "IMPORTE_MAT"},
           {"IMPUESTOS", "IMPUESTOS_MAT"}, {"TIPO_IMPUESTO", "TIPO_IMPU_MAT"}, {"MATRICULA", "S_MATRICULA"},
           {"I_MATRICULA", "MATRICULA"}, {"MARCA_VEHI", "S_MARCA_VEHI"}, {"MODELO_VEHI", "S_MODELO_VEHI"},
           {"FECHA_RENOV", "FECHA_SUSTI"}, {"KM_RENOV", "KM_SUSTI"}, {"EMPRESA", "S_EMPRESA"},
           {"HORAS_RENOV", "HORAS_SUSTI"}, {"MIN_RENOV", "MIN_SUSTI"}, {"TALLER", "S_TALLER"},
           {"LOCALIZACION", "S_LOCALIZACION_1"}}) {
    p22.push_back(Renombrar(viejo, nuevo));
  }
  // MARCA_VEHI, MODELO_VEHI, TALLER and EMPRESA return as integers under names the renames above
  // have just freed; the earlier columns live on with the S_ prefix. These additions therefore
  // have to follow the renames in the list.
  for (TOperacion op : {Entero("MARCA_VEHI"), Entero("MODELO_VEHI"), Entero("TIPO_VEHI"), Texto("S_TIPO_VEHI", 30),
                        Entero("TALLER"), Entero("EMPRESA")}) {
    p22.push_back(std::move(op));
  }
  Serie(p22, "RUEDA_", 1, 24, [](std::string n) { return Logico(std::move(n)); });
  // Added alone because the old LOCALIZACION was a text and became S_LOCALIZACION_1, so number 1
  // lacks just its code. The loop below supplies both columns from 2 on.
  p22.push_back(Entero("LOCALIZACION_1"));
  for (int i = 2; i <= 24; ++i) {
    p22.push_back(Entero("LOCALIZACION_" + std::to_string(i)));
    p22.push_back(Texto("S_LOCALIZACION_" + std::to_string(i), 30));
  }
  Serie(p22, "COD_LOCA_", 1, 24, [](std::string n) { return Entero(std::move(n)); });
  for (TOperacion op : {Entero("COD_RUEDA"), Entero("COD_ARTICULO"), Entero("GRUPO_REPU"), Texto("S_GRUPO_REPU", 30)}) {
    p22.push_back(std::move(op));
  }
  std::vector<TOperacion> p24, p26, p27, p28, p30;
  // NUM_RUEDA was part of several indexes, which version 21 has already removed; those built in
  // version 23 use none of the columns dropped here. MIN_SUSTI is the former MIN_RENOV, dropped
  // under its new name.
  for (const char* campo : {"ANIO", "MES", "ESTADO", "MOTIVO", "PROPIETARIO", "DIRECCION", "TELEFONO", "MOVIL",
                            "NUM_RUEDA", "TIPO", "MINUTOS", "MIN_SUSTI"}) {
    p24.push_back(Borrar(campo));
  }
  // Drops the pairs from 2 to 24 and keeps number 1, as in Ruedas.
  for (int i = 2; i <= 24; ++i) {
    p26.push_back(Borrar("LOCALIZACION_" + std::to_string(i)));
    p26.push_back(Borrar("S_LOCALIZACION_" + std::to_string(i)));
  }
  Serie(p27, "COD_LOCA_", 1, 24, [](std::string n) { return Borrar(std::move(n)); });
  // COD_LOCA_ is dropped in version 27 and added again in 28, together with the S_LOCALIZACION_
  // texts removed in 26. A table that passes through both versions keeps the columns but not their
  // values.
  Serie(p28, "COD_LOCA_", 1, 24, [](std::string n) { return Entero(std::move(n)); });
  Serie(p28, "S_LOCALIZACION_", 2, 24, [](std::string n) { return Texto(std::move(n), 30); });
  Serie(p30, "ESTADO_", 2, 24, [](std::string n) { return Texto(std::move(n), 1); });
  // Version 12 rebuilds the eight indexes on FECHA_RENOV and adds Fecha_Matri. Version 21 clears
  // the indexes so that 22 can rename the columns beneath them, and 23 builds the new ones with
  // the new names, such as FECHA_SUSTI. ESTADO is dropped in version 24, so ESTADO_1 has to be
  // added as a new column in 31, after version 30 has added the numbers from 2; in Ruedas it comes
  // from a rename.
  return {
      .tabla = "HistoRuedas",
      .pasos = {
          {.version = 2, .operaciones = {Real("HORAS")}},
          {.version = 3, .operaciones = {Texto("TALLER", 40), Texto("FACTURA", 12)}},
          {.version = 4, .operaciones = {Real("IMPUESTOS"), Texto("MODELO", 20)}},
          {.version = 5, .operaciones = {Logico("fPRUEBA")}},
          {.version = 6, .operaciones = {Entero("NUM_RUEDA")}},
          {.version = 7, .operaciones = {Real("HORAS_RENOV")}},
          {.version = 8, .operaciones = Unir({{BorrarIndices()}, IndicesHistoRuedas("FECHA")})},
          {.version = 9, .operaciones = {Entero("I_MATRICULA")}},
          modelo,
          {.version = 11, .operaciones = {Borrar("MODELO")}},
          {.version = 12,
           .operaciones = Unir({{BorrarIndices()},
                                IndicesHistoRuedas("FECHA_RENOV"),
                                {Indice("Fecha_Matri", "FECHA_RENOV;MATRICULA")}})},
          medida,
          minutos,
          renov,
          {.version = 16, .operaciones = {Texto("REFERENCIA", 30), Texto("TIPO", 30)}},
          {.version = 17, .operaciones = {Entero("CANTIDAD"), Real("PRECIO")}},
          {.version = 18, .operaciones = {Entero("TIPO_IMPUESTO")}},
          {.version = 19,
           .operaciones = {Entero("TIPO_IMPU_MOB"), Real("IMPORTE_MOB"), Real("IMPUESTOS_MOB"), Real("TOTAL_MOB")}},
          {.version = 20,
           .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250), Entero("TIPO_DESCTO_MAT"),
                           Real("DESCUENTO_MAT"), Real("BASE_IMPO_MAT"), Entero("TIPO_DESCTO_MOB"),
                           Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"), Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40),
                           Real("TOTAL_MAT")}},
          {.version = 21, .operaciones = {BorrarIndices()}},
          {.version = 22, .operaciones = p22},
          {.version = 23,
           .operaciones = {Indice("Orden_Fecha", "FECHA"), Indice("Orden_Fecha_Susti", "FECHA_SUSTI"),
                           Indice("Orden_KmSusti", "KM_SUSTI"), Indice("Orden_HorasSusti", "HORAS_SUSTI"),
                           Indice("Orden_Taller", "S_TALLER;FECHA"), Indice("Orden_Factura", "FACTURA")}},
          {.version = 24, .operaciones = p24},
          {.version = 25, .operaciones = {Real("TOTAL")}},
          {.version = 26, .operaciones = p26},
          {.version = 27, .operaciones = p27},
          {.version = 28, .operaciones = p28},
          {.version = 29, .operaciones = {Entero("KM_RUEDA"), Real("HORAS_RUEDA")}},
          {.version = 30, .operaciones = p30},
          {.version = 31, .operaciones = {Texto("ESTADO_1", 1)}},
      }};
}

}  // namespace

// Each table has its own version count, so the two routines do not depend on each other's order.
void AnadirRutinasRuedas(std::vector<TRutinaTabla>& r) {
  r.push_back(Ruedas());
  r.push_back(HistoRuedas());
}

}  // namespace schema::estructura
