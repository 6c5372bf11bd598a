// The structural history of the labour and external-work lines, the service
// companies, the fines and the pending equipment maintenance, and the
// lookup of every group's routines.
#include <vector>

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rutinas.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

// Describes, table by table, the numbered steps that bring an older structure up to date, and
// finds a table's routine by name. AnadirRutinasManoDeObra appends its tables to a list, Construir
// passes that list through the other groups and lastly through AnadirPasosIndices, and
// RutinaPrincipal builds it once and searches it. Building the list alters no table: operations
// and record copies are stored as data, to be run later with the routine. The two HORAS_TALLER
// copies work as a pair around a temporary column, HORAS_TALLER1, and the first writes 0.0 where
// the source is null.
void CopiarHorasTallerAFraccion(engine::TEngineTable& tabla) {
  const engine::TField& origen = tabla.FieldByName("HORAS_TALLER");
  tabla.FieldByName("HORAS_TALLER1").SetAsFloat(origen.IsNull() ? 0.0 : origen.AsDateTime());
}

void CopiarHorasTallerAFloat(engine::TEngineTable& tabla) {
  tabla.FieldByName("HORAS_TALLER").SetAsFloat(tabla.FieldByName("HORAS_TALLER1").AsFloat());
}

namespace {

using engine::TFieldType;


// Attaches a record copy to a step and returns the step, so that it can be written inline in a
// step list. The copy goes into despues, apart from the operations, because it writes to the
// column those operations add. It also has to belong to a step before the one that drops its
// source: in RepExterna the copy of version 5 reads HORAS_TALLER, which version 6 removes.
TPaso ConCopia(TPaso paso, std::string nombre, std::function<void(engine::TEngineTable&)> copia) {
  paso.despues.push_back(PorRegistro(std::move(nombre), std::move(copia)));
  return paso;
}

// The twelve indexes of the fines tables, in their order.
std::vector<TOperacion> IndicesMultas() {
  // BorrarIndices comes first so that the list also works on a table that already has indexes with
  // these names. The rest are four orders, by FECHA, EXPEDIENTE, S_CONDUCTOR and TITULAR, given
  // bare, under S_EMPRESA and under S_MATRICULA: 4 x 3 = 12. Both fines tables add S_CONDUCTOR and
  // S_EMPRESA in version 4, so this list cannot be used before version 5.
  return {BorrarIndices(),
          Indice("Orden_Fecha", "FECHA;S_CONDUCTOR"),
          Indice("Orden_Expediente", "EXPEDIENTE"),
          Indice("Orden_Conductor", "S_CONDUCTOR;FECHA;EXPEDIENTE"),
          Indice("Orden_Titular", "TITULAR;FECHA;S_CONDUCTOR"),
          Indice("Empre_Fecha", "S_EMPRESA;FECHA;S_CONDUCTOR"),
          Indice("Empre_Expediente", "S_EMPRESA;EXPEDIENTE"),
          Indice("Empre_Conductor", "S_EMPRESA;S_CONDUCTOR;FECHA;EXPEDIENTE"),
          Indice("Empre_Titular", "S_EMPRESA;TITULAR;FECHA;S_CONDUCTOR"),
          Indice("Matri_Fecha", "S_MATRICULA;FECHA;S_CONDUCTOR"),
          Indice("Matri_Expediente", "S_MATRICULA;EXPEDIENTE"),
          Indice("Matri_Conductor", "S_MATRICULA;S_CONDUCTOR;FECHA;EXPEDIENTE"),
          Indice("Matri_Titular", "S_MATRICULA;TITULAR;FECHA;S_CONDUCTOR")};
}

}  // namespace

// The steps of each table here start at 2 and rise by one. A table stamped 5 needs the steps from
// 6 on, so an edit to an old step does not reach tables already past it; a new change belongs in a
// new step at the end. For the same reason a column that one step adds and a later one drops keeps
// both steps, since a table may be stamped between them.
void AnadirRutinasManoDeObra(std::vector<TRutinaTabla>& r) {
  // Version 7 renames EDIT_AVERIA only where it exists, so a table without it reaches version 9
  // with no OK_AVERIA, and the drop there is guarded by SiTiene as well. TALLER comes in version 4
  // and TALLER_PROPIO in 6, and both go in 8; GRUPO_AVER (4) and S_GRUPO_AVER (6) go in 9.
  r.push_back({.tabla = "HorasRepAver",
               .pasos = {
                   {.version = 2,
                    .operaciones = {SiFalta(AnadirLogico("fPrueba")), Real("PRECIO_HORA"),
                                    Entero("TIPO_IMPUESTO"), Real("IMPORTE"), Real("IMPUESTOS"), Real("TOTAL")}},
                   {.version = 3, .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE")}},
                   {.version = 4, .operaciones = {Entero("TALLER"), Entero("GRUPO_AVER")}},
                   {.version = 5, .operaciones = {Real("HORAS_TRABAJO")}},
                   {.version = 6,
                    .operaciones = {AnadirTexto("ACCION", 10), AnadirLogico("MODIFICADO"), AnadirTexto("S_GRUPO_AVER", 30),
                                    Entero("OPERARIO"), AnadirTexto("S_OPERARIO", 40), AnadirLogico("TALLER_PROPIO")}},
                   {.version = 7,
                    .operaciones = {SiTiene(Renombrar("EDIT_AVERIA", "OK_AVERIA"))}},
                   {.version = 8, .operaciones = {Borrar("TALLER"), Borrar("TALLER_PROPIO")}},
                   {.version = 9,
                    .operaciones = {SiTiene(Borrar("OK_AVERIA")), Borrar("I_Horas_Trab"),
                                    Borrar("I_Hora_Ini"), Borrar("I_Hora_Fin"), Borrar("GRUPO_AVER"),
                                    Borrar("S_GRUPO_AVER")}},
               }});
  // Versions 5 to 8 change the type of HORAS_TALLER without losing its values: copy to
  // HORAS_TALLER1, drop the original, add it again as Real and copy back, drop the temporary. None
  // of the four can be moved or merged, as each relies on the one before. Version 10 gives the
  // unmarked amounts the MOB suffix, to stand beside the MAT columns of version 3; TIPO_IMPUESTO,
  // added in version 2, ends as TIPO_IMPU_MOB.
  r.push_back({.tabla = "RepExterna",
               .pasos = {
                   {.version = 2, .operaciones = {Real("PRECIO_HORA"), Entero("TIPO_IMPUESTO"), AnadirTexto("S_MATRICULA", 20)}},
                   {.version = 3,
                    .operaciones = {Real("IMPORTE_MAT"), Entero("TIPO_IMPU_MAT"), Real("IMPUESTOS_MAT"), Real("TOTAL_MAT")}},
                   {.version = 4,
                    .operaciones = {Entero("TIPO_DESCTO_MOB"), Real("DESCUENTO_MOB"), Real("BASE_IMPONIBLE_MOB"),
                                    Entero("TIPO_DESCTO_MAT"), Real("DESCUENTO_MAT"), Real("BASE_IMPONIBLE_MAT")}},
                   ConCopia({.version = 5, .operaciones = {Real("HORAS_TALLER1")}}, "HORAS_TALLER1", CopiarHorasTallerAFraccion),
                   {.version = 6, .operaciones = {Borrar("HORAS_TALLER")}},
                   ConCopia({.version = 7, .operaciones = {Real("HORAS_TALLER")}}, "HORAS_TALLER", CopiarHorasTallerAFloat),
                   {.version = 8, .operaciones = {Borrar("HORAS_TALLER1")}},
                   {.version = 9, .operaciones = {AnadirTexto("ACCION", 10), AnadirLogico("MODIFICADO")}},
                   {.version = 10,
                    .operaciones = {Renombrar("EDIT_AVERIA", "OK_AVERIA"), Renombrar("IMPUESTOS", "IMPUESTOS_MOB"),
                                    Renombrar("IMPORTE", "IMPORTE_MOB"), Renombrar("TIPO_IMPUESTO", "TIPO_IMPU_MOB"),
                                    Real("TOTAL_MOB")}},
                   {.version = 11, .operaciones = {Borrar("OK_AVERIA"), Borrar("I_TIEMPO_REP")}},
               }});
  // Version 3 builds Orden_Empre again because its BorrarIndices has just removed the one from
  // version 2. A step that starts by clearing the indexes has to list the full set that should
  // remain, here three.
  r.push_back({.tabla = "EmpreServ",
               .pasos = {
                   {.version = 2, .operaciones = {BorrarIndices(), Indice("Orden_Empre", "EMPRESA")}},
                   {.version = 3,
                    .operaciones = {BorrarIndices(), Indice("Orden_Empre", "EMPRESA"), Indice("Orden_Poblacion", "POBLACION"),
                                    Indice("Orden_Provincia", "PROVINCIA")}},
               }});
  // EDIT_AVERIA becomes MODIFICADO by a rename in version 7, so no step adds MODIFICADO, unlike in
  // HorasRepAver. TALLER and GRUPO_AVER both arrive in version 3 and leave in 5 and 6.
  r.push_back({.tabla = "HorRepAverEqui",
               .pasos = {
                   {.version = 2,
                    .operaciones = {Real("PRECIO_HORA"), Entero("TIPO_IMPUESTO"), Real("IMPORTE"), Real("IMPUESTOS"),
                                    Real("TOTAL")}},
                   {.version = 3,
                    .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Entero("TALLER"),
                                    Entero("GRUPO_AVER")}},
                   {.version = 4, .operaciones = {Real("HORAS_TRABAJO")}},
                   {.version = 5, .operaciones = {Borrar("TALLER")}},
                   {.version = 6,
                    .operaciones = {Borrar("HORA_INI"), Borrar("HORA_FIN"), Borrar("I_Horas_Trab"), Borrar("I_Hora_Ini"),
                                    Borrar("I_Hora_Fin"), Borrar("GRUPO_AVER")}},
                   {.version = 7, .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("EDIT_AVERIA", "MODIFICADO")}},
                   {.version = 8, .operaciones = {AnadirTexto("ACCION", 10), Entero("OPERARIO"), AnadirTexto("S_OPERARIO", 40)}},
               }});
  // The equipment external work: the same history as RepExterna, with the
  // equipment's own names.
  auto externa_equi = [](const std::string& tabla, bool con_accion, std::vector<TOperacion> borra7,
                         std::vector<TOperacion> ultimo) {
    // TOTAL can be added in version 9 because version 8 has renamed the earlier TOTAL to TOTAL_MOB
    // and freed the name. Swapping the two steps would make the names collide.
    std::vector<TOperacion> nueve = {Entero("MATRI_EQUI"), AnadirTexto("S_MATRI_EQUI", 20), Real("TOTAL")};
    // The flag is true for RepExternaEqui and false for HistoRepExtEqui, which gets no ACCION
    // column. Inserting at the front puts ACCION ahead of the other new columns.
    if (con_accion) nueve.insert(nueve.begin(), AnadirTexto("ACCION", 10));
    std::vector<TOperacion> ocho = {Renombrar("EQUIPO", "COD_EQUIPO")};
    // Without the flag the rename has to be left out: HistoRepExtEqui drops EDIT_AVERIA in version
    // 7, so nothing is left to rename in version 8.
    if (con_accion) ocho.push_back(Renombrar("EDIT_AVERIA", "MODIFICADO"));
    // These renames apply to both tables. The tax type ends here as TIPO_IMPUESTO_MOB, while
    // RepExterna and HistoRepExterna call it TIPO_IMPU_MOB, so code shared between them cannot
    // assume one name.
    for (TOperacion op : {Renombrar("IMPORTE", "IMPORTE_MOB"), Renombrar("IMPUESTOS", "IMPUESTOS_MOB"),
                          Renombrar("TOTAL", "TOTAL_MOB"), Renombrar("TIPO_IMPUESTO", "TIPO_IMPUESTO_MOB")}) {
      ocho.push_back(op);
    }
    // Versions 4 to 7 repeat the HORAS_TALLER type change of RepExterna one version number lower.
    // The last part of it, dropping HORAS_TALLER1, comes from the caller in borra7, so a caller
    // that leaves it out would keep the temporary column. The lists are moved in because the
    // lambda owns them by value and uses them once.
    return TRutinaTabla{
        .tabla = tabla,
        .pasos = {
            {.version = 2,
             .operaciones = {Real("PRECIO_HORA"), Entero("TIPO_IMPUESTO"), AnadirTexto("S_EQUIPO", 40), Real("IMPORTE_MAT"),
                             Entero("TIPO_IMPU_MAT"), Real("IMPUESTOS_MAT"), Real("TOTAL_MAT")}},
            {.version = 3,
             .operaciones = {Entero("TIPO_DESCTO_MOB"), Real("DESCUENTO_MOB"), Real("BASE_IMPONIBLE_MOB"),
                             Entero("TIPO_DESCTO_MAT"), Real("DESCUENTO_MAT"), Real("BASE_IMPONIBLE_MAT")}},
            ConCopia({.version = 4, .operaciones = {Real("HORAS_TALLER1")}}, "HORAS_TALLER1", CopiarHorasTallerAFraccion),
            {.version = 5, .operaciones = {Borrar("HORAS_TALLER")}},
            ConCopia({.version = 6, .operaciones = {Real("HORAS_TALLER")}}, "HORAS_TALLER", CopiarHorasTallerAFloat),
            {.version = 7, .operaciones = std::move(borra7)},
            {.version = 8, .operaciones = std::move(ocho)},
            {.version = 9, .operaciones = std::move(nueve)},
            {.version = 10, .operaciones = std::move(ultimo)},
        }};
  };
  // Version 7 drops only the temporary column here; I_TIEMPO_REP stays until version 10.
  r.push_back(externa_equi("RepExternaEqui", true, {Borrar("HORAS_TALLER1")}, {Borrar("I_TIEMPO_REP")}));
  // Shared by both fines tables as their version 3. Renaming NIF to S_NIF frees the name, and
  // version 4 then adds an integer NIF beside it, so the old values stay under S_NIF.
  std::vector<TOperacion> multas3 = {Renombrar("NIF", "S_NIF"), Tamano("S_MATRICULA", 20)};
  // The order of versions 3, 4 and 5 matters: NIF is freed, then the new columns are added, then
  // the indexes over them are built.
  r.push_back({.tabla = "Multas",
               .pasos = {
                   {.version = 2, .operaciones = {AnadirTexto("ANVERSO", 250), AnadirTexto("REVERSO", 250)}},
                   {.version = 3, .operaciones = multas3},
                   {.version = 4,
                    .operaciones = {Entero("NIF"), AnadirTexto("S_MARCA", 20), AnadirTexto("S_MODELO", 20),
                                    AnadirTexto("COD_UNIDAD", 10), Entero("TIPO_VEHI"), AnadirTexto("S_TIPOVEHI", 30),
                                    AnadirTexto("S_CONDUCTOR", 40), Entero("EMPRESA"), AnadirTexto("S_EMPRESA", 30)}},
                   {.version = 5, .operaciones = IndicesMultas()},
               }});
  // Ends with the columns of Multas plus COD_MULTA as far as these steps go, but by another path:
  // ANVERSO and REVERSO arrive in version 4 here and in version 2 there. The same version number
  // therefore does not mean the same structure in the two tables.
  r.push_back({.tabla = "HistoMultas",
               .pasos = {
                   {.version = 2, .operaciones = {Entero("COD_MULTA")}},
                   {.version = 3, .operaciones = multas3},
                   {.version = 4,
                    .operaciones = {Entero("NIF"), AnadirTexto("S_MARCA", 20), AnadirTexto("S_MODELO", 20),
                                    AnadirTexto("COD_UNIDAD", 10), Entero("TIPO_VEHI"), AnadirTexto("S_TIPOVEHI", 30),
                                    AnadirTexto("S_CONDUCTOR", 40), AnadirTexto("ANVERSO", 250),
                                    AnadirTexto("REVERSO", 250), Entero("EMPRESA"), AnadirTexto("S_EMPRESA", 30)}},
                   {.version = 5, .operaciones = IndicesMultas()},
               }});
  // The worked hours keep their values, as I_Horas_Trab is renamed to HORAS_TRABAJO in version 5.
  // HorRepAverEqui instead adds a new HORAS_TRABAJO and later drops I_Horas_Trab, so the two
  // histories cannot share a list.
  r.push_back({.tabla = "HistoHorAverEqui",
               .pasos = {
                   {.version = 2,
                    .operaciones = {Real("PRECIO_HORA"), Entero("TIPO_IMPUESTO"), Real("IMPORTE"), Real("IMPUESTOS"),
                                    Real("TOTAL")}},
                   {.version = 3,
                    .operaciones = {Entero("TIPO_DESCUENTO"), Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Entero("TALLER"),
                                    Entero("GRUPO_AVER")}},
                   {.version = 4,
                    .operaciones = {Borrar("TALLER"), Borrar("HORA_INI"), Borrar("HORA_FIN"), Borrar("EDIT_AVERIA"),
                                    Borrar("I_Hora_Ini"), Borrar("I_Hora_Fin"), Borrar("GRUPO_AVER")}},
                   {.version = 5,
                    .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("I_Horas_Trab", "HORAS_TRABAJO")}},
                   {.version = 6, .operaciones = {Entero("OPERARIO"), AnadirTexto("S_OPERARIO", 40)}},
               }});
  // TOT_MATERIAL is renamed to TOTAL and keeps its values, while TOT_IMPUESTOS is dropped. The
  // index Orden_Proveedor of version 6 depends on S_PROVEEDOR from version 2.
  r.push_back({.tabla = "HistoRepuAverEqui",
               .pasos = {
                   {.version = 2,
                    .operaciones = {AnadirTexto("MEDIDA", 20), AnadirTexto("TIPO", 30), Entero("TIPO_IMPUESTO"),
                                    Entero("PROVEEDOR"), AnadirTexto("S_PROVEEDOR", 40), Entero("TIPO_DESCUENTO"),
                                    Real("DESCUENTO"), Real("BASE_IMPONIBLE"), Real("IMPORTE")}},
                   {.version = 3, .operaciones = {Borrar("TOT_IMPUESTOS"), Borrar("EDIT_AVERIA")}},
                   {.version = 4, .operaciones = {Renombrar("EQUIPO", "COD_EQUIPO"), Renombrar("TOT_MATERIAL", "TOTAL")}},
                   {.version = 5, .operaciones = {AnadirTexto("S_GRUPO_REPU", 30)}},
                   {.version = 6,
                    .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"),
                                    Indice("Orden_Proveedor", "S_PROVEEDOR;FECHA")}},
                   {.version = 7, .operaciones = {AnadirTexto("COD_BARRAS", 60)}},
               }});
  // With the flag false, EDIT_AVERIA has to be in the version 7 drops, since version 8 does not
  // rename it. The last step replaces the indexes with a single one by FECHA_INI.
  r.push_back(externa_equi("HistoRepExtEqui", false,
                           {Borrar("HORAS_TALLER1"), Borrar("I_TIEMPO_REP"), Borrar("EDIT_AVERIA")},
                           {BorrarIndices(), Indice("Orden_Fecha", "FECHA_INI")}));
  // ESTADO changes name twice: version 4 makes it HORAS and version 6 turns it back. A table
  // stamped 4 or 5 holds the column as HORAS, so both renames have to stay. Version 7 indexes
  // ESTADO and so must follow the second rename.
  r.push_back({.tabla = "QMttoPdteEqui",
               .pasos = {
                   {.version = 2, .operaciones = {AnadirTexto("DIAS", 30)}},
                   {.version = 3, .operaciones = {Borrar("EQUIPO")}},
                   {.version = 4, .operaciones = {Renombrar("COD_EQUI", "COD_EQUIPO"), Renombrar("ESTADO", "HORAS")}},
                   {.version = 5, .operaciones = {Entero("COD_MANTTO")}},
                   {.version = 6, .operaciones = {Renombrar("HORAS", "ESTADO"), Borrar("DIAS")}},
                   {.version = 7, .operaciones = {Indice("Orden_Estado", "ESTADO")}},
                   {.version = 8, .operaciones = {AnadirLogico("fPrueba")}},
                   // No earlier step added the task code the programs read
                   // and write; tables that were made with it keep theirs.
                   {.version = 9, .operaciones = {SiFalta(Entero("TAREA"))}},
               }});
  // OPERARIOS is a memo that lives for one version: added in 3, dropped in 4. OPERARIO and
  // S_OPERARIO, added beside it, remain, and no step copies the memo's text into them.
  r.push_back({.tabla = "HorasRepMantto",
               .pasos = {
                   {.version = 2, .operaciones = {Real("HORAS_TRABAJO")}},
                   {.version = 3,
                    .operaciones = {AnadirTexto("ACCION", 10), AnadirLogico("MODIFICADO"),
                                    Anadir("OPERARIOS", TFieldType::ftMemo), AnadirLogico("TALLER_PROPIO"),
                                    Entero("OPERARIO"), AnadirTexto("S_OPERARIO", 40)}},
                   {.version = 4, .operaciones = {Borrar("OPERARIOS"), Borrar("TALLER_PROPIO")}},
                   {.version = 5, .operaciones = {Borrar("TALLER")}},
               }});
  // Version 5 drops OK_AVERIA under the name version 3 gave it, so the rename has to run first.
  // These steps carry no SiTiene guard, unlike those of HorasRepAver. S_GRUPO_AVER exists from
  // version 4 until version 5.
  r.push_back({.tabla = "HistoHorRepAver",
               .pasos = {
                   {.version = 2, .operaciones = {Borrar("TALLER")}},
                   {.version = 3, .operaciones = {Renombrar("EDIT_AVERIA", "OK_AVERIA")}},
                   {.version = 4, .operaciones = {AnadirTexto("S_GRUPO_AVER", 30), Entero("OPERARIO"),
                                                  AnadirTexto("S_OPERARIO", 40)}},
                   {.version = 5,
                    .operaciones = {Borrar("OK_AVERIA"), Borrar("I_Horas_Trab"), Borrar("I_Hora_Ini"), Borrar("I_Hora_Fin"),
                                    Borrar("GRUPO_AVER"), Borrar("S_GRUPO_AVER")}},
               }});
  // TOTAL is a new column in version 3 and TOT_MATERIAL is dropped in version 4, with no copy
  // between them; in HistoRepuAverEqui the same pair is a rename. S_GRUPO_AVER is kept here.
  r.push_back({.tabla = "HistoRepuAver",
               .pasos = {
                   {.version = 2, .operaciones = {Renombrar("EDIT_AVERIA", "OK_AVERIA")}},
                   {.version = 3, .operaciones = {AnadirTexto("S_GRUPO_AVER", 30), Real("TOTAL")}},
                   {.version = 4, .operaciones = {Borrar("TOT_MATERIAL"), Borrar("TOT_IMPUESTOS")}},
                   {.version = 5, .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA")}},
                   {.version = 6, .operaciones = {AnadirTexto("COD_BARRAS", 60)}},
               }});
  // Arrives at the MOB names of RepExterna in two steps. TOTAL_MOB is added, not renamed, just as
  // it is there.
  r.push_back({.tabla = "HistoRepExterna",
               .pasos = {
                   {.version = 2, .operaciones = {Borrar("I_TIEMPO_REP"), Borrar("EDIT_AVERIA")}},
                   {.version = 3,
                    .operaciones = {Renombrar("IMPORTE", "IMPORTE_MOB"), Renombrar("IMPUESTOS", "IMPUESTOS_MOB"),
                                    Renombrar("TIPO_IMPUESTO", "TIPO_IMPU_MOB"), Real("TOTAL_MOB")}},
               }});
  // Both tables get the same two steps. S_EQUIPO is dropped and added again with 12 characters
  // instead of being resized with Tamano, so its former contents are not carried over. The two
  // versions must stay apart and in this order.
  for (const char* tabla : {"HorRepManttoEqui", "HistoHorRepMttoEqui"}) {
    r.push_back({.tabla = tabla,
                 .pasos = {{.version = 2, .operaciones = {Borrar("S_EQUIPO")}},
                           {.version = 3, .operaciones = {AnadirTexto("S_EQUIPO", 12)}}}});
  }
  r.push_back({.tabla = "HorasRepAccidentes", .pasos = {{.version = 2, .operaciones = {Borrar("OK_ACCIDENTE")}}}});
  // COD_BARRAS has the same 60 characters as in HistoRepuAver and HistoRepuAverEqui, so a code
  // fits alike in the three tables.
  r.push_back({.tabla = "RepuAccidentes",
               .pasos = {{.version = 2, .operaciones = {Borrar("OK_ACCIDENTE")}},
                         {.version = 3, .operaciones = {AnadirTexto("COD_BARRAS", 60)}}}});
  r.push_back({.tabla = "RepExternaAcci", .pasos = {{.version = 2, .operaciones = {Borrar("OK_ACCIDENTE")}}}});
}

namespace {

// Collects the routines of the thirteen groups into one list. The array of function pointers works
// because the functions share one signature; a new group has to be added here or RutinaPrincipal
// will not find its tables. Order counts if two groups name the same table, since the search stops
// at the first match.
std::vector<TRutinaTabla> Construir() {
  std::vector<TRutinaTabla> r;
  for (auto* anadir : {&AnadirRutinasManoDeObra, &AnadirRutinasVehiculos, &AnadirRutinasMantenimiento, &AnadirRutinasRuedas,
                        &AnadirRutinasCombustible, &AnadirRutinasPersonal, &AnadirRutinasRutas, &AnadirRutinasCatalogos,
                        &AnadirRutinasConfiguracion, &AnadirRutinasControles, &AnadirRutinasAlmacen,
                        &AnadirRutinasHistoricos, &AnadirRutinasEquipos}) anadir(r);
  // Has to come after the loop, because it is given the list as the groups have left it; a group
  // appended later would be outside its reach.
  AnadirPasosIndices(r);
  return r;
}

}  // namespace

// Returns the routine for a table, or nullptr if no group has one, so callers must test the
// result. The static list is built on the first call, and the language makes that initialisation
// safe between threads. It is const and lives until the program ends, so the pointer stays valid
// and must not be freed.
const TRutinaTabla* RutinaPrincipal(std::string_view tabla) {
  static const std::vector<TRutinaTabla> rutinas = Construir();
  for (const TRutinaTabla& rutina : rutinas) {
    // The comparison ignores case, so "multas" finds Multas.
    if (engine::SameTextNoCase(rutina.tabla, tabla)) return &rutina;
  }
  return nullptr;
}

}  // namespace schema::estructura
