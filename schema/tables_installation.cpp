// Installation tables of the main database: the installation record, the
// users and their rights profiles (kept by the administration program), the
// program parameters, and the year and month lists the reports choose from.
#include "schema/table_groups.h"

namespace schema::groups {

void AddInstallationTables(std::vector<TTableDef>& tables) {
  // The single installation record. The two port fields of its history
  // are added and deleted again by its own steps; the target holds neither.
  tables.push_back({
      .name = "BdRedConfig",
      .data_module = "TFormDatos",
      .component = "TblBdRedConfig",
      .fields =
          {
              A("IdRegistro"),
              S("sVersionAdmin", 4),
              S("NomBackup", 80),
              S("PathBackup", 250),
              DT("FechaBackup"),
              I("NumModifi"),
              D("Fecha_Parametros"),
          },
  });

  // The users of the shared database. sPassword stays empty in every row
  // this system writes: the server's hashed user list authenticates, and
  // any connected user can read this table.
  tables.push_back({
      .name = "BdRedUsuarios",
      .data_module = "TFormDatos",
      .component = "TblUsuarios",
      .data_source = "DsUsuarios",
      .fields =
          {
              A("IdRegistro"),
              S("sUsuario", 15),
              S("sPassword", 15),
              S("sNombreCompleto", 50),
              M("mNotas"),
              B("fAdmin"),
              B("fCrear"),
              B("fModificar"),
              B("fEliminar"),
              B("fImportar"),
              B("fExportar"),
              B("fGrupos"),
              B("fAvisos"),
              I("pPrivilegios"),
              B("fIpConexion"),
              S("sIpConexion", 15).Mask("!999.999.999.999;1; "),
          },
      .virtual_fields =
          {
              Lookup("sPrivilegios", TFieldType::String, 30, "pPrivilegios", "BdRedPrivilegios", "IdRegistro",
                     "sPerfil"),
              Calc("sDerechos", TFieldType::String, 100),
          },
      .indexes = {Ix("IdUsuario", "sUsuario")},
  });

  // Rights profiles. sPerfil's size is not given anywhere; 30 matches the
  // lookup field that shows it.
  tables.push_back({
      .name = "BdRedPrivilegios",
      .data_module = "TFormDatos",
      .component = "TblPrivilegios",
      .fields =
          {
              A("IdRegistro"),
              S("sPerfil", 30),
              B("fPerfilEstandar"),
              B("fAdmin"),
              B("fCrear"),
              B("fModificar"),
              B("fEliminar"),
              B("fImportar"),
              B("fExportar"),
              B("fGrupos"),
              B("fAvisos"),
              M("mNotas"),
          },
  });

  // The old users table: only its step field is known.
  tables.push_back({
      .name = "User",
      .data_module = "TFormDatos",
      .fields = {Codigo(), S("USUARIO", 140)},
  });

  // Month names for the report filters. Protected from the sample-data
  // removal, yet its own step adds fPrueba, so the flag is kept.
  tables.push_back({
      .name = "Meses",
      .data_module = "TFormDatos",
      .fields = {Codigo(), S("MES", 10), Prueba()},
  });

  // Years for the report filters; the one table with a primary index
  // (descending, on ANIO), which later steps that drop "the index at
  // position 0" rely on. ANIO's type is not given; the year is a number.
  tables.push_back({
      .name = "Anios",
      .data_module = "TFormDatos",
      .fields = {I("ANIO"), Codigo(), Prueba()},
      .primary = {.name = "", .fields = {"ANIO"}, .descending = true, .unique = true},
  });

  // The program parameters, one row. The first fields (report header,
  // picture folder, version text, the old run counter) predate the
  // structure steps; their order and the size of VERSION are a choice.
  // Then every field the steps add and keep, in step order. The old run
  // counter EJECUCIONES stays: step 38 only empties it.
  tables.push_back({
      .name = "Config",
      .data_module = "TFormDatos",
      .fields =
          {
              S("USUARIO", 100), M("TITULAR"), S("CAMINO", 250), S("VERSION", 10), I("EJECUCIONES"),
              I("KMANTELACION"), I("DIASANTELACION"), I("DIASBACKUP"), I("DIAS_ITV"), I("DIAS_SEG"),
              I("DIAS_SANI"), I("DIAS_TRANS"), I("DIAS_REV"), I("KM_REV"), I("DIAS_EQUIPOS"), I("KM_EQUIPOS"),
              F("DEP_COMBUS"), B("CLAVE_ACTIVA"), I("ORDEN_MATRI"), I("FILTRO_EMPRE"), I("HORAS_ANTELACION"),
              B("EMPRE_ACTIVA"), B("SONIDO"), I("DIAS_EPI"), Bl("LOGOTIPO"), B("LOGO_ACTIVADO"),
              F("HORAS_EQUIPOS"),  // an integer until step 40
              I("W_LOGO"), I("H_LOGO"), I("W_FOTO_VEHI"), I("H_FOTO_VEHI"), I("W_FOTO_OPE"), I("H_FOTO_OPE"),
              I("W_FOTO_ACCI"), I("H_FOTO_ACCI"), I("W_FOTO_INFOR"), I("H_FOTO_INFOR"), I("W_FOTO_CONDUC"),
              I("H_FOTO_CONDUC"), B("FORMPRINMAXI"), I("PNL_MATRI_W"), I("PNL_CONTROLES_W"), B("ALMACEN_REPU"),
              Codigo(), I("ORDEN_STOCK"), B("FAMILIA_REPU").Default("False"),
              B("INTER_TIPO_VEHI").Default("False"), F("HORAS_REV"), I("DIAS_PER_CON"),
              B("BAJA_TOTAL").Default("False"), I("DIAS_TAR_CON"), B("BAJA_CONDUCTOR").Default("False"),
              I("DIAS_MANTTO_EQUI"),
              B("F_CANTIDAD").Default("True"),  // DEPO_COMBUS_C_I, renamed at step 40
              F("MONEDA_STOCK_COMBUS"),
              I("TIPO_MANTTO"),  // a 2-character text until step 41
              B("VALES_COMBUS").Default("False"), Bl("LOGO_EPI"), I("W_LOGO_EPI"), I("H_LOGO_EPI"),
              I("ACTU_TABLAS"), D("FECHA"), B("BAJA_EQUI").Default("False"),
              B("EMPRE_EQUI_ACTIVA").Default("False"), B("EMPRE_CONDU_ACTIVA").Default("False"), M("ACTA_EPI"),
              I("DIAS_PUNTOS_CON"), I("DIAS_CAP"), I("DIAS_DES_TAR"), B("ITINERARIO_RUTA").Default("False"),
              I("DIAS_CONTRATO_PER"), S("CARPETA_DOC", 250), B("COMBUS_COND").Default("False"), I("COMPILACION"),
              I("DIAS_ADR"), B("F_IMPUESTOS").Default("False"), I("IMPUESTOS"), F("TIPO_IMPUESTOS"),
          },
  });
}

}  // namespace schema::groups
