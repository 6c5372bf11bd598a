// The structural history of the program's settings record.
#include <vector>

#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/interprete.h"
#include "schema/estructura/rutinas_grupos.h"
#include "schema/texto_legal_epi.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

// Builds the list of versioned steps that takes the Config table from version 2 to version 52, and
// appends it to the caller's list. A step holds operations on columns and, where stored values
// must be moved or cleared, a hook that runs before (antes) or after (despues) them. Config makes
// its three steps with hooks as named variables and sets them into the list at their own version.
// The hooks carry the row work: PorRegistro wraps a function that is given a row, SobreTabla one
// that is given the table and walks it by itself. Building the list touches no table; values
// change only when a hook is called.
TOperacion LogicoSinDefecto(std::string nombre) { return Logico(std::move(nombre), ""); }

// The data level of the migration ladder moves from EJECUCIONES into
// ACTU_TABLAS, and EJECUCIONES is emptied: the ladder goes on from where it
// was instead of running again from its first level.
void MoverEjecuciones(engine::TEngineTable& t) {
  // A null EJECUCIONES means there is no level to move, so ACTU_TABLAS keeps what it has. This
  // also makes a second pass harmless, because the first one leaves EJECUCIONES null.
  engine::TField& ejecuciones = t.FieldByName("EJECUCIONES");
  if (ejecuciones.IsNull()) return;
  t.FieldByName("ACTU_TABLAS").SetAsInteger(ejecuciones.AsInteger());
  // The clearing comes after the copy or the level would be lost. A row with EJECUCIONES at 12
  // ends with ACTU_TABLAS at 12 and EJECUCIONES null.
  ejecuciones.Clear();
}

// The first row's empty ACTA_EPI gets the legal text of the delivery act.
void PonerActaEpi(engine::TEngineTable& t, const TEntornoRutina&) {
  // This hook is given the whole table, so it opens it here and has to close it on both the normal
  // and the failing path.
  t.Open();
  try {
    t.First();
    if (!t.Eof()) {
      t.Edit();
      engine::TField& acta = t.FieldByName("ACTA_EPI");
      // Null and empty text both count as missing, and a text already stored is kept. The legal
      // text is converted from UTF-8 to ANSI before it goes into the field.
      if (acta.IsNull() || acta.AsString().empty()) acta.SetAsString(engine::Utf8ToAnsi(TextoLegalEpi()));
      t.Post();
    }
  } catch (...) {
    // Cancel drops the unfinished edit. An error raised by Cancel itself is swallowed, so that the
    // table still gets closed and the rethrow below carries the first error.
    try {
      t.Cancel();
    } catch (...) {
    }
    t.Close();
    throw;
  }
  t.Close();
}

// Steps stand in ascending order of version, and 13, 18 and 34 have none. A step must use the
// names valid at its own version: DEPO_COMBUS_C_I, added at 33, is F_CANTIDAD from 40 on.
TRutinaTabla Config() {
  TPaso actu{.version = 38, .operaciones = {Entero("ACTU_TABLAS")}};
  // The move runs after the operations because ACTU_TABLAS is created by this same step.
  actu.despues.push_back(PorRegistro("Config.ACTU_TABLAS", MoverEjecuciones));
  TPaso tipo{.version = 41, .operaciones = {CambiarTipo("TIPO_MANTTO", engine::TFieldType::ftInteger)}};
  // The emptying runs before the operations: TIPO_MANTTO is a two-character text since step 35,
  // and no text should be left when its type changes.
  tipo.antes.push_back(VaciarTipoMantto("Config"));
  TPaso acta{.version = 43, .operaciones = {Memo("ACTA_EPI")}};
  acta.despues.push_back(SobreTabla("Config.ACTA_EPI", PonerActaEpi));
  return {
      .tabla = "Config",
      .pasos = {
          {.version = 2,
           .operaciones = {Entero("KMANTELACION"), Entero("DIASANTELACION"), Entero("DIASBACKUP"), Entero("DIAS_ITV"),
                           Entero("DIAS_SEG"), Entero("DIAS_SANI")}},
          {.version = 3, .operaciones = {Entero("DIAS_TRANS"), Entero("DIAS_REV"), Entero("KM_REV")}},
          {.version = 4, .operaciones = {Entero("DIAS_EQUIPOS"), Entero("KM_EQUIPOS")}},
          {.version = 5, .operaciones = {Real("DEP_COMBUS"), LogicoSinDefecto("CLAVE_ACTIVA")}},
          {.version = 6, .operaciones = {Entero("ORDEN_MATRI")}},
          {.version = 7, .operaciones = {Entero("FILTRO_EMPRE")}},
          {.version = 8, .operaciones = {Entero("HORAS_ANTELACION")}},
          {.version = 9, .operaciones = {LogicoSinDefecto("EMPRE_ACTIVA")}},
          {.version = 10, .operaciones = {LogicoSinDefecto("SONIDO")}},
          {.version = 11, .operaciones = {Entero("DIAS_EPI")}},
          {.version = 12, .operaciones = {Blob("LOGOTIPO"), LogicoSinDefecto("LOGO_ACTIVADO")}},
          {.version = 14, .operaciones = {Entero("HORAS_EQUIPOS")}},
          {.version = 15,
           .operaciones = {Entero("W_LOGO"), Entero("H_LOGO"), Entero("W_FOTO_VEHI"), Entero("H_FOTO_VEHI"),
                           Entero("W_FOTO_OPE"), Entero("H_FOTO_OPE"), Entero("W_FOTO_ACCI"), Entero("H_FOTO_ACCI"),
                           Entero("W_FOTO_INFOR"), Entero("H_FOTO_INFOR"), Entero("W_FOTO_CONDUC"),
                           Entero("H_FOTO_CONDUC")}},
          {.version = 16, .operaciones = {LogicoSinDefecto("FORMPRINMAXI")}},
          {.version = 17, .operaciones = {LogicoSinDefecto("COD_VISIBLE")}},
          {.version = 19, .operaciones = {Entero("PNL_MATRI_W"), Entero("PNL_CONTROLES_W")}},
          {.version = 20, .operaciones = {Borrar("COD_VISIBLE")}},
          {.version = 21, .operaciones = {LogicoSinDefecto("ALMACEN_REPU")}},
          {.version = 22, .operaciones = {Tamano("CAMINO", 250)}},
          {.version = 23, .operaciones = {Autoinc("CODIGO")}},
          {.version = 24, .operaciones = {Entero("ORDEN_STOCK")}},
          {.version = 25, .operaciones = {Logico("FAMILIA_REPU")}},
          {.version = 26, .operaciones = {Logico("INTER_TIPO_VEHI")}},
          {.version = 27, .operaciones = {Real("HORAS_REV")}},
          {.version = 28, .operaciones = {Entero("DIAS_PER_CON")}},
          {.version = 29, .operaciones = {Logico("BAJA_TOTAL")}},
          {.version = 30, .operaciones = {Entero("DIAS_TAR_CON")}},
          {.version = 31, .operaciones = {Logico("BAJA_CONDUCTOR")}},
          {.version = 32, .operaciones = {Entero("DIAS_MANTTO_EQUI")}},
          {.version = 33, .operaciones = {Logico("DEPO_COMBUS_C_I", "True"), Real("MONEDA_STOCK_COMBUS")}},
          {.version = 35, .operaciones = {Texto("TIPO_MANTTO", 2)}},
          {.version = 36, .operaciones = {Logico("VALES_COMBUS")}},
          {.version = 37, .operaciones = {Blob("LOGO_EPI"), Entero("W_LOGO_EPI"), Entero("H_LOGO_EPI")}},
          actu,
          {.version = 39, .operaciones = {Fecha("FECHA"), Logico("BAJA_EQUI"), Logico("EMPRE_EQUI_ACTIVA")}},
          {.version = 40,
           .operaciones = {Renombrar("DEPO_COMBUS_C_I", "F_CANTIDAD"),
                           CambiarTipo("HORAS_EQUIPOS", engine::TFieldType::ftFloat)}},
          tipo,
          {.version = 42, .operaciones = {Logico("EMPRE_CONDU_ACTIVA")}},
          acta,
          {.version = 44, .operaciones = {Entero("DIAS_PUNTOS_CON")}},
          {.version = 45, .operaciones = {Entero("DIAS_CAP")}},
          {.version = 46, .operaciones = {Entero("DIAS_DES_TAR")}},
          {.version = 47, .operaciones = {Logico("ITINERARIO_RUTA")}},
          {.version = 48, .operaciones = {Entero("DIAS_CONTRATO_PER")}},
          {.version = 49, .operaciones = {Texto("CARPETA_DOC", 250)}},
          {.version = 50, .operaciones = {Logico("COMBUS_COND"), Entero("COMPILACION")}},
          {.version = 51, .operaciones = {Entero("DIAS_ADR")}},
          {.version = 52, .operaciones = {Logico("F_IMPUESTOS"), Entero("IMPUESTOS"), Real("TIPO_IMPUESTOS")}},
      }};
}

}  // namespace

// TIPO_MANTTO held a text; it is emptied, on purpose, before it becomes an
// integer (logged).
TRelleno VaciarTipoMantto(const std::string& tabla) {
  // The lambda keeps its own copy of the table name, since it is called after this function has
  // returned and a reference could dangle by then.
  return SobreTabla(tabla + ".TIPO_MANTTO vacío", [tabla](engine::TEngineTable& t, const TEntornoRutina& entorno) {
    int vaciados = 0;
    // The first function picks the rows and the second changes them, so the count covers just the
    // rows that held a value.
    RellenarRegistros(
        t, [](engine::TEngineTable& fila) { return !fila.FieldByName("TIPO_MANTTO").IsNull(); },
        [&vaciados](engine::TEngineTable& fila) {
          fila.FieldByName("TIPO_MANTTO").Clear();
          ++vaciados;
        });
    // Nothing is logged when no row changed or when no log function is set. Three filled rows in
    // Config give "Valores vaciados en Config: TIPO_MANTTO de 3 filas".
    if (vaciados > 0 && entorno.registro) {
      entorno.registro("Valores vaciados en " + tabla + ": TIPO_MANTTO de " + std::to_string(vaciados) + " filas");
    }
  });
}

void AnadirRutinasConfiguracion(std::vector<TRutinaTabla>& r) {
  r.push_back(Config());
}

}  // namespace schema::estructura
