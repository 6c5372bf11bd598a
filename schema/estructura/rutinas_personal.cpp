// The structural history of the staff (drivers, mechanics, operators).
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

// Adding or moving a step here means checking which columns later steps still read. The three
// ACTIVO/BAJA flags arrive in version 15, are condensed into ESTADO_PERSONA in 17 and are dropped
// in 18; the four CH_ flags follow the same path through 16, 19 and 20. Merging the dropping step
// into the filling one, or putting it earlier, would remove the flags before their values had been
// carried over.
TRutinaTabla Conductores() {
  // Version 17 is built apart from the list because its fill is attached with push_back. The fill
  // writes ESTADO_PERSONA, the column this same step adds, so it depends on the step's operations
  // having been applied.
  TPaso estado{.version = 17, .operaciones = {Texto("ESTADO_PERSONA", 1)}};
  estado.despues.push_back(PorRegistro("Conductores.ESTADO_PERSONA", [](engine::TEngineTable& t) {
    // Three logical columns become one character. A person whose only true flag is BAJA_MEDICA
    // gets "1". The pairs are an ordered list, so ACTIVO is considered ahead of the two leave
    // flags; reordering them can change the code of a row with several flags set.
    CodigoDeBanderas(t, "ESTADO_PERSONA", {{"ACTIVO", "0"}, {"BAJA_MEDICA", "1"}, {"BAJA_EMPRESA", "2"}}, "");
  }));
  // Same pattern as version 17, this time for the job flags added in version 16. A row with only
  // CH_MECANICO true ends up with TIPO_TRABAJO "1".
  TPaso trabajo{.version = 19, .operaciones = {Texto("TIPO_TRABAJO", 1)}};
  trabajo.despues.push_back(PorRegistro("Conductores.TIPO_TRABAJO", [](engine::TEngineTable& t) {
    CodigoDeBanderas(t, "TIPO_TRABAJO",
                     {{"CH_CONDUCTOR", "0"}, {"CH_MECANICO", "1"}, {"CH_OPERARIO", "2"}, {"CH_OTROS", "3"}}, "");
  }));
  // The two steps prepared above are copied into the list at their numeric place, 17 between 16
  // and 18 and 19 between 18 and 20. Later steps rely on names as earlier ones left them: version
  // 27 renames the card fields of 13 and 14 before adding new ones with similar names, and version
  // 31 must move the text CARGO to S_CARGO first, because only then is the name CARGO free for
  // I_CARGO.
  return {
      .tabla = "Conductores",
      .pasos = {
          {.version = 2,
           .operaciones = {Entero("DNI"), Texto("NIF", 12), Texto("PASAPORTE", 15), Texto("PER_CONDUCIR", 40),
                           Texto("DOMICILIO", 40), Texto("POBLACION", 20), Texto("PROVINCIA", 20),
                           Texto("COD_POSTAL", 10), Texto("TELEFONO", 24), Texto("MOVIL", 24), Texto("FOTO", 45),
                           Memo("OBSERVACIONES"), Texto("CAMINO", 60)}},
          {.version = 3, .operaciones = {Tamano("CAMINO", 250)}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Conductor", "CONDUCTOR")}},
          {.version = 6, .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Texto("CARGO", 20)}},
          {.version = 7, .operaciones = {Entero("I_CARGO")}},
          {.version = 8, .operaciones = {Tamano("CARGO", 40)}},
          {.version = 9, .operaciones = {Indice("Orden_Empre", "S_EMPRESA;CONDUCTOR")}},
          {.version = 10, .operaciones = {Fecha("CADUCA_PER_CON"), Entero("VALIDEZ"), Texto("PER_RESIDENCIA", 15)}},
          {.version = 11, .operaciones = {Fecha("FECHA_ALTA")}},
          {.version = 12, .operaciones = {Fecha("FECHA_EXP"), Fecha("FECHA_RENOV")}},
          {.version = 13, .operaciones = {Entero("VALIDEZ_M"), Fecha("CADUCA_TAR_CON"), Entero("VALIDEZ_T")}},
          {.version = 14, .operaciones = {Fecha("FECHA_RENOV_TAR")}},
          {.version = 15, .operaciones = {Logico("ACTIVO", "True"), Logico("BAJA_MEDICA"), Logico("BAJA_EMPRESA")}},
          {.version = 16,
           .operaciones = {Logico("CH_CONDUCTOR", "True"), Logico("CH_MECANICO"), Logico("CH_OPERARIO"),
                           Logico("CH_OTROS")}},
          estado,
          {.version = 18, .operaciones = {Borrar("ACTIVO"), Borrar("BAJA_MEDICA"), Borrar("BAJA_EMPRESA")}},
          trabajo,
          {.version = 20,
           .operaciones = {Borrar("CH_CONDUCTOR"), Borrar("CH_MECANICO"), Borrar("CH_OPERARIO"), Borrar("CH_OTROS")}},
          {.version = 21, .operaciones = {Real("PRECIO_HORA")}},
          {.version = 22, .operaciones = {Texto("SITUACION", 20)}},
          {.version = 23,
           .operaciones = {Indice("Orden_Situacion", "SITUACION;CONDUCTOR"),
                           Indice("Orden_CaducaPer", "CADUCA_PER_CON;CONDUCTOR")}},
          {.version = 24,
           .operaciones = {Entero("PUNTOS_PER_CON"), Fecha("FECHA_PUNTOS"), Entero("REVISAR_PUNTOS"),
                           Fecha("CADUCA_PUNTOS")}},
          {.version = 25, .operaciones = {Fecha("FECHA_CAP"), Entero("VALIDEZ_CAP"), Fecha("CADUCA_CAP")}},
          {.version = 26, .operaciones = {Borrar("VALIDEZ_M")}},
          {.version = 27,
           .operaciones = {Renombrar("CADUCA_TAR_CON", "CADUCA_DES_TAR"), Renombrar("VALIDEZ_T", "VALIDEZ_DES_TAR"),
                           Renombrar("FECHA_RENOV_TAR", "RENOV_DES_TAR"), Fecha("RENOV_TAR"), Entero("VALIDEZ_TAR"),
                           Fecha("CADUCA_TAR")}},
          {.version = 28, .operaciones = {Fecha("FECHA_BAJA")}},
          {.version = 29, .operaciones = {Logico("TIPO_CONTRATO", "True"), Entero("DURACION_CONTRATO")}},
          {.version = 30, .operaciones = {Fecha("FECHA_ADR"), Entero("VALIDEZ_ADR"), Fecha("CADUCA_ADR")}},
          {.version = 31, .operaciones = {Renombrar("CARGO", "S_CARGO"), Renombrar("I_CARGO", "CARGO")}},
          {.version = 32, .operaciones = {Fecha("FECHA_EXP_CAP"), Fecha("FECHA_EXP_ADR")}},
      }};
}

// A single step that sets the size of the existing USUARIO field to 140; no data is moved.
TRutinaTabla User() {
  return {.tabla = "User", .pasos = {{.version = 2, .operaciones = {Tamano("USUARIO", 140)}}}};
}

// The owner's NIF: its number and check letter.
void CifDeDni(engine::TEngineTable& t) {
  // DNI must still exist when this runs, so the fill belongs to version 2 of Propietarios, one
  // step before the column is dropped.
  const int dni = t.FieldByName("DNI").AsInteger();
  // Number and letter are joined without a separator: 12345678 with check letter Z gives
  // "12345678Z", nine characters, well within the 20 of CIF_NIF.
  t.FieldByName("CIF_NIF").SetAsString(std::to_string(dni) + LetraNif(dni));
}

TRutinaTabla Propietarios() {
  TPaso cif{.version = 2, .operaciones = {Texto("CIF_NIF", 20)}};
  // The third argument chooses the rows to fill, the second does the writing.
  cif.despues.push_back(PorRegistro("Propietarios.CIF_NIF", CifDeDni, [](engine::TEngineTable& t) {
    // Rows with a zero or negative DNI are left out, so CIF_NIF never receives a letter computed
    // from a missing number, nor a minus sign.
    return t.FieldByName("DNI").AsInteger() > 0;
  }));
  // DNI goes in a version of its own after the fill, since CIF_NIF is derived from it and the
  // number could not be read afterwards.
  return {.tabla = "Propietarios", .pasos = {cif, {.version = 3, .operaciones = {Borrar("DNI")}}}};
}

// The job of the person an issue went to, from the first true flag.
TRelleno TipoTrabajoEpi(const std::string& tabla) {
  // The table name only goes into the fill's label, which keeps the two users of this helper
  // apart. The fill itself works on the table it is handed, and needs all four F_ flags and
  // TIPO_TRABAJO to be present: attach it to a step after the flags are added and before they are
  // dropped.
  return PorRegistro(tabla + ".TIPO_TRABAJO", [](engine::TEngineTable& t) {
    // The codes match those of Conductores, so "0" means driver in the staff table and in the
    // issues alike. A change to one mapping has to be made in the other.
    CodigoDeBanderas(t, "TIPO_TRABAJO",
                     {{"F_CONDUCTOR", "0"}, {"F_MECANICO", "1"}, {"F_OPERARIO", "2"}, {"F_OTROS", "3"}}, "");
  });
}

// The article fields protective equipment issues took from the warehouse.
std::vector<TOperacion> ArticuloEpi() {
  // DatosEpi and HistoDatosEpi both use this list as the whole of their version 16, so an edit
  // here alters both tables. Each call returns a fresh vector.
  return {Real("PRECIO"), Real("IMPORTE"), Real("IMPUESTOS"), Texto("REFERENCIA", 20),
          Entero("GRUPO_REPU"), Texto("MEDIDA", 20), Texto("TIPO", 30), Entero("TIPO_IMPUESTO"),
          Entero("PROVEEDOR"), Texto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"), Real("DESCUENTO"),
          Real("BASE_IMPONIBLE"), Texto("S_GRUPO_REPU", 30), Texto("ACCION", 10),
          Entero("COD_ARTICULO_OLD"), Real("CANTIDAD_OLD"), Real("TOTAL")};
}

// The person an issue went to: the operator, then the driver (a row with
// both keeps the driver).
void PersonaDeEntrega(engine::TEngineTable& t) {
  // The order of the pairs decides the outcome, because a later match overwrites an earlier one.
  // With OPERARIO 7 and CONDUCTOR 12, PERSONAL is first set to 7 and then to 12, and S_PERSONAL
  // ends as the driver's name.
  for (const auto& [codigo, nombre] :
       std::vector<std::pair<const char*, const char*>>{{"OPERARIO", "S_OPERARIO"}, {"CONDUCTOR", "S_CONDUCTOR"}}) {
    // A code of zero or less counts as no person and leaves what the previous pair wrote. With
    // OPERARIO 7 and CONDUCTOR 0 the operator stays.
    if (t.FieldByName(codigo).AsInteger() > 0) {
      // Code and name are taken from the same pair, so PERSONAL and S_PERSONAL always describe one
      // person.
      t.FieldByName("PERSONAL").SetAsInteger(t.FieldByName(codigo).AsInteger());
      t.FieldByName("S_PERSONAL").SetAsString(t.FieldByName(nombre).AsString());
    }
  }
}

// Two conversions run through these steps. The operator and driver columns are merged into
// PERSONAL in version 9 and dropped in 10; the job flags, two from version 7 and two from version
// 9, become TIPO_TRABAJO in 12 and are dropped in 13. Version 8 has no operations but keeps its
// number, so the sequence has no gap.
TRutinaTabla DatosEpi() {
  TPaso personal{.version = 9,
                 .operaciones = {Entero("PERSONAL"), Texto("S_PERSONAL", 40), Logico("F_MECANICO"), Logico("F_OTROS")}};
  // The row condition mirrors the tests inside PersonaDeEntrega: a row with neither code above
  // zero would have nothing written, so it is not selected.
  personal.despues.push_back(PorRegistro("DatosEpi.PERSONAL", PersonaDeEntrega, [](engine::TEngineTable& t) {
    return t.FieldByName("OPERARIO").AsInteger() > 0 || t.FieldByName("CONDUCTOR").AsInteger() > 0;
  }));
  TPaso trabajo{.version = 12, .operaciones = {Texto("ESTADO_PERSONA", 1), Texto("TIPO_TRABAJO", 1)}};
  // By this version all four flags exist, F_MECANICO and F_OTROS having come with version 9.
  trabajo.despues.push_back(TipoTrabajoEpi("DatosEpi"));
  return {
      .tabla = "DatosEpi",
      .pasos = {
          {.version = 2, .operaciones = {Entero("CONDUCTOR")}},
          {.version = 3, .operaciones = {Logico("fPRUEBA")}},
          {.version = 4, .operaciones = {Texto("S_EQUIPO", 40)}},
          {.version = 5, .operaciones = {Indice("Orden_Equipo", "S_EQUIPO;FECHAENTREGA")}},
          {.version = 6, .operaciones = {Texto("S_OPERARIO", 40), Texto("S_CONDUCTOR", 40)}},
          {.version = 7, .operaciones = {Logico("F_CONDUCTOR"), Logico("F_OPERARIO")}},
          {.version = 8},
          personal,
          {.version = 10,
           .operaciones = {Borrar("OPERARIO"), Borrar("S_OPERARIO"), Borrar("CONDUCTOR"), Borrar("S_CONDUCTOR")}},
          {.version = 11,
           .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 40), Texto("NIF", 12), Texto("PASAPORTE", 15),
                           Texto("PER_RESIDENCIA", 15), Entero("CARGO"), Texto("S_CARGO", 40)}},
          trabajo,
          {.version = 13,
           .operaciones = {Borrar("F_CONDUCTOR"), Borrar("F_MECANICO"), Borrar("F_OPERARIO"), Borrar("F_OTROS")}},
          {.version = 14, .operaciones = {Logico("DESCONT_ALMA")}},
          {.version = 15, .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("OBSERVACIONES", "NOTAS")}},
          {.version = 16,
           .operaciones = ArticuloEpi()},
          {.version = 17, .operaciones = {Entero("VIDA"), Texto("S_VIDA", 20), Texto("TIEMPO", 1)}},
          {.version = 18, .operaciones = {Texto("COD_BARRAS", 60)}},
      }};
}

// The history starts from different names than DatosEpi (CONDUCTOR_S, EQUIPO_S), so its steps are
// not interchangeable with those above. Indexes are removed before the columns they are built on:
// version 6 clears them ahead of the drops in 7 and 9, and version 13 removes Orden_Conductor,
// keyed on EQUIPO_S, before 15 renames that field. Version 17 then indexes the new name.
TRutinaTabla HistoDatosEpi() {
  TPaso personal{.version = 8,
                 .operaciones = {Entero("PERSONAL"), Texto("S_PERSONAL", 40), Logico("F_MECANICO"), Logico("F_OTROS"),
                                 Entero("EMPRESA"), Texto("S_EMPRESA", 40), Texto("NIF", 12), Texto("PASAPORTE", 15),
                                 Texto("PER_RESIDENCIA", 15), Entero("CARGO"), Texto("S_CARGO", 40)}};
  // There is no choice of person and no row condition here: OPERARIO was already dropped in
  // version 7, so the driver is the only source. A CONDUCTOR of 0 is copied as 0.
  personal.despues.push_back(PorRegistro("HistoDatosEpi.PERSONAL", [](engine::TEngineTable& t) {
    t.FieldByName("PERSONAL").SetAsInteger(t.FieldByName("CONDUCTOR").AsInteger());
    t.FieldByName("S_PERSONAL").SetAsString(t.FieldByName("CONDUCTOR_S").AsString());
  }));
  TPaso trabajo{.version = 11, .operaciones = {Texto("ESTADO_PERSONA", 1), Texto("TIPO_TRABAJO", 1)}};
  // The flags come from versions 5 and 8 and last until 12, so this fill in version 11 still finds
  // all four.
  trabajo.despues.push_back(TipoTrabajoEpi("HistoDatosEpi"));
  return {
      .tabla = "HistoDatosEpi",
      .pasos = {
          {.version = 2, .operaciones = {Entero("CONDUCTOR"), Texto("CONDUCTOR_S", 40)}},
          {.version = 3, .operaciones = {Logico("fPRUEBA")}},
          {.version = 4, .operaciones = {Indice("Orden_Conductor", "CONDUCTOR_S;EQUIPO_S;FECHAENTREGA")}},
          {.version = 5, .operaciones = {Logico("F_CONDUCTOR"), Logico("F_OPERARIO")}},
          {.version = 6, .operaciones = {BorrarIndices()}},
          {.version = 7, .operaciones = {Borrar("OPERARIO"), Borrar("OPERARIO_S")}},
          personal,
          {.version = 9, .operaciones = {Borrar("CONDUCTOR"), Borrar("CONDUCTOR_S")}},
          {.version = 10,
           .operaciones = {BorrarIndices(), Indice("Orden_Entrega", "FECHAENTREGA"), Indice("Orden_Caduca", "FECHACADUCA"),
                           Indice("Orden_Conductor", "S_PERSONAL;EQUIPO_S;FECHAENTREGA")}},
          trabajo,
          {.version = 12,
           .operaciones = {Borrar("F_CONDUCTOR"), Borrar("F_MECANICO"), Borrar("F_OPERARIO"), Borrar("F_OTROS")}},
          {.version = 13, .operaciones = {BorrarIndice("Orden_Conductor")}},
          {.version = 14, .operaciones = {Logico("DESCONT_ALMA")}},
          {.version = 15,
           .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("OBSERVACIONES", "NOTAS"),
                           Renombrar("EQUIPO_S", "S_EQUIPO")}},
          {.version = 16,
           .operaciones = ArticuloEpi()},
          {.version = 17,
           .operaciones = {Indice("Orden_Personal", "S_PERSONAL;FECHAENTREGA"),
                           Indice("Orden_Equipo", "S_EQUIPO;FECHAENTREGA"),
                           Indice("Orden_Cargo", "S_CARGO;S_PERSONAL;FECHAENTREGA"),
                           Indice("Orden_Empre", "S_EMPRESA;S_PERSONAL;FECHAENTREGA")}},
          {.version = 18, .operaciones = {Entero("VIDA"), Texto("S_VIDA", 20), Texto("TIEMPO", 1)}},
          {.version = 19, .operaciones = {Texto("COD_BARRAS", 60)}},
      }};
}

// The quantity written in VIDA's text: its digits. Digits beyond the
// integer range leave that row's CANTIDAD empty (logged) instead of
// failing the table for good.
void CantidadDeVida(engine::TEngineTable& t, const TEntornoRutina& entorno) {
  // Captured by reference in the row action below and read once the whole table has been gone
  // through.
  int sin_cantidad = 0;
  // The first function selects rows: a VIDA without any digit is skipped, so its CANTIDAD stays
  // unset and it is not counted as a failure.
  RellenarRegistros(
      t, [](engine::TEngineTable& fila) { return TieneDigitos(fila.FieldByName("VIDA").AsString()); },
      [&sin_cantidad](engine::TEngineTable& fila) {
        // A text such as "6 meses" gives 6. A number like 99999999999 does not fit an int and
        // comes back as an empty optional.
        const std::optional<int> cantidad = DigitosDeTexto(fila.FieldByName("VIDA").AsString());
        if (cantidad) {
          fila.FieldByName("CANTIDAD").SetAsInteger(*cantidad);
        } else {
          // The row is only counted, and the pass goes on with the next one.
          ++sin_cantidad;
        }
      });
  // One message covers the whole table instead of one per row. The log callback may be unset, and
  // calling an empty one would throw, hence the second test.
  if (sin_cantidad > 0 && entorno.registro) {
    entorno.registro("Valores no convertidos en EquiposEpi: VIDA fuera de rango en " + std::to_string(sin_cantidad) +
                     " filas, CANTIDAD vacía");
  }
}

// The order around VIDA is what matters: version 3 takes the quantity while VIDA is still text,
// and version 5 turns that field into an integer. Run the other way round, the fill would no
// longer see the original wording.
TRutinaTabla EquiposEpi() {
  TPaso cantidad{.version = 3, .operaciones = {Entero("CANTIDAD"), Texto("TIEMPO", 1)}};
  // SobreTabla hands over the whole table together with the environment, which CantidadDeVida
  // needs to total its failures and log them; the record fills above get just a row.
  cantidad.despues.push_back(SobreTabla("EquiposEpi.CANTIDAD", CantidadDeVida));
  return {.tabla = "EquiposEpi",
          .pasos = {
              {.version = 2, .operaciones = {Logico("fPrueba")}},
              cantidad,
              {.version = 4,
               .operaciones = {Texto("TIPO", 30), Texto("MEDIDA", 20), Texto("REFERENCIA", 20), Entero("PROVEEDOR"),
                               Texto("S_PROVEEDOR", 40), Real("PRECIO"), Real("IMPORTE"), Entero("TIPO_DESCUENTO"),
                               Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Entero("TIPO_IMPUESTO"), Real("IMPUESTOS"),
                               Real("TOTAL")}},
              {.version = 5,
               .operaciones = {CambiarTipo("VIDA", engine::TFieldType::ftInteger), Texto("S_VIDA", 10)}},
              {.version = 6,
               .operaciones = {Indice("Orden_Equipo", "EQUIPO"), Indice("Orden_Referencia", "REFERENCIA"),
                               Indice("Orden_Proveedor", "S_PROVEEDOR")}},
          }};
}

}  // namespace

// Appends to the caller's list and leaves what is already in it untouched. A new staff table takes
// effect only once its routine is pushed here.
void AnadirRutinasPersonal(std::vector<TRutinaTabla>& r) {
  r.push_back(Conductores());
  r.push_back(User());
  r.push_back(Propietarios());
  // VIDA is renamed to S_VIDA in version 2 so that version 3 can add an integer column under the
  // freed name. Unlike EquiposEpi, the old text is kept whole and no number is extracted from it.
  r.push_back({.tabla = "DotacionEpi",
               .pasos = {{.version = 2, .operaciones = {Renombrar("VIDA", "S_VIDA")}},
                         {.version = 3,
                          .operaciones = {Entero("VIDA"), Logico("ALMACEN"), Texto("TIEMPO", 1), Entero("GRUPO_REPU"),
                                          Texto("S_GRUPO_REPU", 30)}},
                         {.version = 4,
                          .operaciones = {Texto("ACCION", 10), Logico("MODIFICADO"), Entero("EQUIPO_OLD"),
                                          Real("CANTIDAD_OLD")}}}});
  // The two renames in version 3 depend on their order: I_CARGO can take the name CARGO only after
  // the text column has left it.
  r.push_back({.tabla = "HistoConductores",
               .pasos = {{.version = 2, .operaciones = {Fecha("FECHA_BAJA")}},
                         {.version = 3, .operaciones = {Renombrar("CARGO", "S_CARGO"), Renombrar("I_CARGO", "CARGO")}}}});
  // Each keeps the former CARGO text as S_CARGO and I_CARGO as CARGO.
  for (const char* tabla : {"CaducaContratoPer", "CaducaDesTar", "CaducaTarCon"}) {
    // The three tables share one identical step, so they are generated from their names; a table
    // that needs a further step has to leave this loop and get its own entry.
    r.push_back({.tabla = tabla,
                 .pasos = {{.version = 2, .operaciones = {Renombrar("CARGO", "S_CARGO"), Renombrar("I_CARGO", "CARGO")}}}});
  }
  r.push_back(DatosEpi());
  r.push_back(HistoDatosEpi());
  r.push_back(EquiposEpi());
  // Here the three state flags are added and stay as separate columns; no step condenses them into
  // ESTADO_PERSONA as Conductores does.
  r.push_back({.tabla = "CaducaPerCon",
               .pasos = {{.version = 2, .operaciones = {Fecha("FECHA_RENOV")}},
                         {.version = 3,
                          .operaciones = {Logico("ACTIVO", "True"), Logico("BAJA_MEDICA"), Logico("BAJA_EMPRESA")}},
                         {.version = 4, .operaciones = {Renombrar("CARGO", "S_CARGO"), Renombrar("I_CARGO", "CARGO")}}}});
}

}  // namespace schema::estructura
