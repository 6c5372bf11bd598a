// Personnel of the main database: the person record with the seven driver
// documents whose expiry the notices follow.
#include "schema/table_groups.h"

namespace schema::groups {

// The stored fields of a person, in the order of the record; the local
// report copy (ListaConductores) repeats them.
std::vector<TFieldDef> PersonFields() {
  return {
      Codigo(),
      S("CONDUCTOR", 40).Label("Nombre"),
      I("DNI"),  // kept; not used by the editor
      S("NIF", 12).Label("D.N.I."),
      S("PASAPORTE", 15).Label("Pasaporte"),
      S("PER_CONDUCIR", 40).Label("Permisos de conducir"),
      S("DOMICILIO", 40).Label("Domicilio"),
      S("POBLACION", 20).Label("Población"),
      S("PROVINCIA", 20).Label("Provincia"),
      S("COD_POSTAL", 10).Label("Cod. Postal"),
      S("TELEFONO", 24).Label("Teléfono"),
      S("MOVIL", 24).Label("Movil"),
      S("FOTO", 45),
      M("OBSERVACIONES"),
      S("CAMINO", 250),
      Prueba(),
      I("EMPRESA"),
      S("S_EMPRESA", 30),
      D("CADUCA_PER_CON").Label("Caduca"),
      I("VALIDEZ"),
      S("PER_RESIDENCIA", 15).Label("P.Resid."),
      D("FECHA_ALTA").Label("Fecha Alta"),
      D("FECHA_EXP").Label("Expedición"),
      D("FECHA_RENOV").Label("Renovado"),
      S("ESTADO_PERSONA", 1),
      S("TIPO_TRABAJO", 1),
      F("PRECIO_HORA").Format("#,###,##0.00"),
      S("SITUACION", 20),
      I("PUNTOS_PER_CON").Label("Puntos"),
      D("FECHA_PUNTOS").Label("Fecha"),
      I("REVISAR_PUNTOS"),
      D("CADUCA_PUNTOS"),
      D("FECHA_CAP").Label("Renovado"),
      I("VALIDEZ_CAP").Label("Años Validez"),
      D("CADUCA_CAP"),
      D("CADUCA_DES_TAR"),
      I("VALIDEZ_DES_TAR").Label("Días Validez"),
      D("RENOV_DES_TAR").Label("Descargada"),
      D("RENOV_TAR").Label("Renovada"),
      I("VALIDEZ_TAR").Label("Años Validez"),
      D("CADUCA_TAR"),
      D("FECHA_BAJA").Label("Fecha Baja"),
      B("TIPO_CONTRATO"),
      I("DURACION_CONTRATO"),
      D("FECHA_ADR").Label("Renovado"),
      I("VALIDEZ_ADR").Label("Años Validez"),
      D("CADUCA_ADR"),
      S("S_CARGO", 40),
      I("CARGO"),
      D("FECHA_EXP_CAP").Label("Expedición"),
      D("FECHA_EXP_ADR").Label("Expedición"),
  };
}

namespace {

// A driver-document notice table: the fields every one has, then its own;
// sorted by company and person, by person or by the document's expiry.
TTableDef Notice(std::string name, std::string data_module, std::string expiry, std::vector<TFieldDef> own) {
  TTableDef table{
      .name = std::move(name),
      .data_module = std::move(data_module),
      .fields = {Codigo(), I("COD_CONDUCTOR"), I("EMPRESA"), S("S_EMPRESA", 30), S("CONDUCTOR", 40), I("CARGO"),
                 S("S_CARGO", 40), M("OBSERVACIONES"), Prueba()},
  };
  for (TFieldDef& field : own) table.fields.push_back(std::move(field));
  table.indexes = {Ix("Orden_Empre", "S_EMPRESA;CONDUCTOR"), Ix("Orden_Conductor", "CONDUCTOR"),
                   Ix("Orden_Fecha", std::move(expiry))};
  return table;
}

}  // namespace

void AddPersonnelTables(std::vector<TTableDef>& tables) {
  // The calculated fields' types: the expiries are dates, the three texts
  // take the widths of the stored texts they spell out.
  tables.push_back({
      .name = "Conductores",
      .data_module = "TFormDatos",
      .data_source = "DsConductores",
      .fields = PersonFields(),
      .virtual_fields = {Calc("CaducaPuntos", TFieldType::Date), Calc("CaducaCap", TFieldType::Date),
                         Calc("CaducaAdr", TFieldType::Date), Calc("CaducaDesTar", TFieldType::Date),
                         Calc("CaducaTarCon", TFieldType::Date), Calc("CaducaContrato", TFieldType::Date),
                         Calc("CaducaPerCon", TFieldType::Date), Calc("sSituacionLaboral", TFieldType::String, 20),
                         Calc("sTipoTrabajo", TFieldType::String, 20), Calc("sNif", TFieldType::String, 12)},
      .indexes = {Ix("Orden_Conductor", "CONDUCTOR"), Ix("Orden_Empre", "S_EMPRESA;CONDUCTOR"),
                  Ix("Orden_Situacion", "SITUACION;CONDUCTOR"), Ix("Orden_CaducaPer", "CADUCA_PER_CON;CONDUCTOR")},
  });

  // The notices of the seven driver documents. The licence notice also
  // carries the person's working state as three flags (active by default).
  tables.push_back(Notice("CaducaPerCon", "TFormDatos", "CADUCA_PER_CON",
                          {S("PER_CONDUCIR", 40), D("CADUCA_PER_CON"), I("VALIDEZ"), D("FECHA_RENOV"),
                           B("ACTIVO").Default("True"), B("BAJA_MEDICA").Default("False"),
                           B("BAJA_EMPRESA").Default("False")}));
  tables.push_back(Notice("CaducaDesTar", "TFormDatos1", "CADUCA_DESCARGA",
                          {D("FECHA_RENOV"), D("CADUCA_DESCARGA"), I("VALIDEZ")}));
  tables.push_back(Notice("CaducaTarCon", "TFormDatos", "CADUCA_TAR_CON",
                          {D("FECHA_RENOV"), D("CADUCA_TAR_CON"), I("VALIDEZ")}));
  tables.push_back(Notice("CaducaPuntosCon", "TFormDatos1", "CADUCA_PUNTOS",
                          {I("PUNTOS_PER_CON"), D("FECHA_PUNTOS"), D("CADUCA_PUNTOS"), I("REVISAR_PUNTOS")}));
  tables.push_back(Notice("CaducaCap", "TFormDatos1", "CADUCA_CAP", {D("FECHA_CAP"), D("CADUCA_CAP"), I("VALIDEZ_CAP")}));
  tables.push_back(Notice("CaducaAdr", "TFormDatos", "CADUCA_ADR", {D("FECHA_ADR"), D("CADUCA_ADR"), I("VALIDEZ_ADR")}));
  tables.push_back(Notice("CaducaContratoPer", "TFormDatos", "FECHA_BAJA",
                          {S("TIPO_CONTRATO", 40), D("FECHA_ALTA"), D("FECHA_BAJA"), I("DURACION_CONTRATO")}));
}

}  // namespace schema::groups
