// Periodic controls and readings of the main database: control types, the
// current control of each vehicle and type, its expiry notices and notes,
// their history twins, and the kilometre, trailer and hour readings.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// The stored fields of a vehicle's control; the history has S_EMPRE_MATRI
// 40 where the current table has 30, and a year of its own; the current
// table's service company is 40 wide, as its steps made it.
std::vector<TFieldDef> ControlFields(bool history) {
  // The two callers share this list, so a column added here reaches DatosControles and
  // HistoControles together, and also AuxControles, which AddDerivedTables builds from
  // DatosControles' stored fields. The flag changes two text widths in opposite directions: with
  // history true, S_EMPRE_SERV goes from 40 to 30 and S_EMPRE_MATRI from 30 to 40.
  std::vector<TFieldDef> f = {
      Codigo(), I("TIPO_CONTROL"), I("MATRICULA"), D("RENOVACION"), D("CADUCIDAD"), B("CADUCADO"), F("IMPORTE"),
      M("OBSERVACIONES"), D("NUEVA_FECHA"), M("NOTAS"), S("HAY_NOTAS", 2), S("COD_UNIDAD", 10), F("IMPUESTOS"),
      Prueba(), I("EMPRE_SERV"), S("S_EMPRE_SERV", history ? 30 : 40), S("S_MATRICULA", 20), S("ANVERSO", 250), S("REVERSO", 250),
      I("TIPO_IMPUESTO"), S("S_TIPO_CONTROL", 40), F("I_TIPO_IMPUESTO").Format("#,##0.00"), S("ESTADO_VEHI", 2),
      F("CONTROL_EMISIONES"), F("BASE_IMPONIBLE"), F("TASA_TRAFICO"), S("POLIZA_SEG", 20), F("CONSORCIO"),
      F("TOTAL"), S("DIAS_FALTAN", 20), I("MARCA_VEHI"), S("S_MARCA_VEHI", 20), I("MODELO_VEHI"),
      S("S_MODELO_VEHI", 20), I("TIPO_VEHI"), S("S_TIPO_VEHI", 30), F("DESCUENTO"), I("EMPRE_MATRI"),
      S("S_EMPRE_MATRI", history ? 40 : 30)};
  // Gives the amount format to the Float fields that set none of their own. I_TIPO_IMPUESTO
  // already has "#,##0.00", so the empty check leaves it alone, while IMPORTE or TOTAL get
  // "###,##0.00". The loop variable must stay a reference, or the formats would go to copies and
  // be lost.
  for (TFieldDef& field : f) {
    if (field.type == TFieldType::Float && field.display_format.empty()) field = field.Format("###,##0.00");
  }
  if (history) f.push_back(I("ANIO"));
  return f;
}

// Both control tables use these keys, so a key column must exist in ControlFields whatever its
// flag; a key on ANIO, for instance, would fit the history only. In a key of several columns the
// later ones order rows that tie on the earlier: Orden_EmpreServ groups by service company, then
// control text, then renewal date.
std::vector<TIndexDef> ControlIndexes() {
  return {Ix("Orden_EmpreServ", "S_EMPRE_SERV;S_TIPO_CONTROL;RENOVACION"),
          Ix("Orden_Control", "S_TIPO_CONTROL;RENOVACION"), Ix("Orden_Caduca", "CADUCIDAD"),
          Ix("Orden_Renov", "RENOVACION")};
}

// Serves the current notes and their history alike, so the Required marks on NUEVA_FECHA and NOTAS
// hold in both. The control tables have columns of the same names without that mark.
std::vector<TFieldDef> NoteFields() {
  return {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("COD_UNIDAD", 10), I("CONTROL"), S("S_CONTROL", 40),
          D("FECHA_CADUCA"), D("NUEVA_FECHA").Required(), M("NOTAS").Required(), DT("MODIFICADO"), Prueba()};
}

// The keys use the stored texts S_MATRICULA and S_CONTROL, not the codes beside them, so rows sort
// by what the user reads. Renaming a column in NoteFields means changing it here too.
std::vector<TIndexDef> NoteIndexes() {
  return {Ix("Orden_Matri", "S_MATRICULA;S_CONTROL;FECHA_CADUCA"),
          Ix("Orden_CodUnidad", "COD_UNIDAD;S_CONTROL;FECHA_CADUCA"), Ix("Orden_Control", "S_CONTROL;FECHA_CADUCA"),
          Ix("Orden_Caduca", "FECHA_CADUCA;S_CONTROL")};
}

}  // namespace

// Must run before AddDerivedTables, which finds DatosControles, Kilometros, KmRemolques and
// HorasTrab by name in the same vector and throws std::logic_error when one is absent. The two
// histories defined here come from the shared helpers above instead of Twin.
void AddControlTables(std::vector<TTableDef>& tables) {
  // CONTROL is 40 wide, the same as the S_TIPO_CONTROL and S_CONTROL texts in the tables below;
  // keep these widths in step.
  tables.push_back({
      .name = "Controles",
      .data_module = "TFormDatos",
      .data_source = "DsControles",
      .fields = {Codigo(), S("CONTROL", 40), Prueba()},
  });

  // TipoImpuesto is looked up, not stored: the row's TIPO_IMPUESTO is matched to CODIGO in
  // Impuestos and yields that row's IMPUESTOS. The journal made from this table copies the stored
  // fields only, so neither the lookup nor the calculated fields pass to it.
  tables.push_back({
      .name = "DatosControles",
      .data_module = "TFormDatos",
      .data_source = "DsDatosControles",
      .fields = ControlFields(false),
      .virtual_fields = {Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS"),
                         Calc("sDiasFaltan", TFieldType::String, 20), Calc("BaseImponible", TFieldType::Float),
                         Calc("TotImpuestos", TFieldType::Float), Calc("ImporteTotal", TFieldType::Float)},
      .indexes = ControlIndexes(),
  });

  // Expiry notices, one row per vehicle and control type.
  tables.push_back({
      .name = "CaducaControles",
      .data_module = "TFormDatos",
      .data_source = "DsCaducaControles",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("COD_UNIDAD", 10), I("TIPO_CONTROL"),
                 S("S_TIPO_CONTROL", 40), D("CADUCIDAD"), B("CADUCADO"), S("DIAS_FALTAN", 20), S("HAY_NOTAS", 2),
                 I("EMPRE_SERV"), S("S_EMPRE_SERV", 30), I("EMPRE_MATRI"), S("S_EMPRE_MATRI", 40), I("MARCA_VEHI"),
                 S("S_MARCA_VEHI", 20), I("MODELO_VEHI"), S("S_MODELO_VEHI", 20), I("TIPO_VEHI"),
                 S("S_TIPO_VEHI", 30), S("ESTADO_VEHI", 2), D("NUEVA_FECHA"), M("NOTAS"), Prueba()},
      .indexes = {Ix("Orden_Matri", "S_MATRICULA;S_TIPO_CONTROL;CADUCIDAD"),
                  Ix("Orden_Control", "S_TIPO_CONTROL;S_MATRICULA;CADUCIDAD"),
                  Ix("Orden_CodUnidad", "COD_UNIDAD;S_TIPO_CONTROL;CADUCIDAD"),
                  Ix("Orden_Caduca", "CADUCIDAD;S_TIPO_CONTROL;S_MATRICULA")},
  });

  tables.push_back({
      .name = "NotasControles",
      .data_module = "TFormDatos",
      .data_source = "DsNotasControles",
      .fields = NoteFields(),
      .indexes = NoteIndexes(),
  });

  // No virtual fields are given, so an archived control offers just its stored columns, such as
  // TOTAL and DIAS_FALTAN, and no tax lookup.
  tables.push_back({
      .name = "HistoControles",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoControles",
      .fields = ControlFields(true),
      .indexes = ControlIndexes(),
  });

  // The notes history; Orden_Fecha's key is not given: the new date.
  {
    // Each call returns a new vector, so the extra index added to this one leaves NotasControles
    // with its four while the history gets five.
    std::vector<TIndexDef> indexes = NoteIndexes();
    indexes.push_back(Ix("Orden_Fecha", "NUEVA_FECHA"));
    tables.push_back({
        .name = "HistoNotasControles",
        .data_module = "TFormDatos1",
        .data_source = "DsHistoNotasControles",
        .fields = NoteFields(),
        .indexes = indexes,
    });
  }

  // Readings. A row may belong to a maintenance, breakdown, tyre, fuel or
  // accident record through its code.
  const TFieldDef record_codes[] = {I("COD_MANTTO"), I("COD_AVER"), I("COD_RUEDAS"), I("COD_COMBUS"), I("COD_ACCI")};
  {
    // Ten fields of its own, then the five record codes, make 15 stored columns; HistoKilometros
    // adds COD_KM for 16. The format and mask set here pass to that twin as well.
    std::vector<TFieldDef> f = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), D("FECHA").Mask("!99/99/9999;1;_"),
                                I("KM_ANTERIOR").Format("###,###,###"), I("KM_ACTUAL").Format("###,###,###"),
                                I("RECORRIDO"), M("NOTAS"), Prueba(), S("MOTIVO", 20)};
    f.insert(f.end(), std::begin(record_codes), std::end(record_codes));
    tables.push_back({
        .name = "Kilometros",
        .data_module = "TFormDatos",
        .data_source = "DsKilometros",
        .fields = f,
        .virtual_fields = {Calc("iRecorrido", TFieldType::Integer)},
        .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_KmAnt", "KM_ANTERIOR"), Ix("Orden_KmActu", "KM_ACTUAL"),
                    Ix("Orden_Motivo", "MOTIVO;FECHA")},
    });
  }
  // Does not take the shared record codes. COD_KM is already a stored column here, so its history
  // twin needs no added one, unless the source itself changes.
  tables.push_back({
      .name = "KmRemolques",
      .data_module = "TFormDatos",
      .data_source = "DsKmRemolques",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("COD_UNIDAD", 10), I("EMPRESA"), S("S_EMPRESA", 30),
                 D("FECHA"), I("KM_INICIO").Format("###,###,###"), I("KM_FIN").Format("###,###,###"), I("RECORRIDO"),
                 I("MATRI_VEHI"), S("S_MATRI_VEHI", 12), I("COD_KM"), I("COD_REMOL"), I("COD_KM_REMOL"), M("NOTAS"),
                 Prueba(), S("MOTIVO", 20)},
      .virtual_fields = {Calc("iRecorrido", TFieldType::Integer)},
      .indexes = {Ix("Orden_Fecha", "FECHA")},
  });
  {
    // Hours are Float with two decimals where kilometres are Integer, so part hours such as 7.5
    // can be kept.
    std::vector<TFieldDef> f = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), D("FECHA"),
                                F("HORAS_ANT").Format("###,###,##0.00"), F("HORAS_ACT").Format("###,###,##0.00"),
                                F("HORAS_TRABAJO").Format("###,###,##0.00"), M("NOTAS"), Prueba(), S("MOTIVO", 20)};
    f.insert(f.end(), std::begin(record_codes), std::end(record_codes));
    // The component is named explicitly because it does not follow the table's name. Designated
    // initialisers must keep the member order of TTableDef, so it stays between data_module and
    // data_source. iHorasTrabajo is Float despite its prefix, matching the stored HORAS_TRABAJO.
    tables.push_back({
        .name = "HorasTrab",
        .data_module = "TFormDatos",
        .component = "TblHorasTrabVehi",
        .data_source = "DsHorasTrabVehi",
        .fields = f,
        .virtual_fields = {Calc("iHorasTrabajo", TFieldType::Float)},
        .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_HorasAnt", "HORAS_ANT"), Ix("Orden_HorasActu", "HORAS_ACT"),
                    Ix("Orden_Motivo", "MOTIVO;FECHA")},
    });
  }
}

}  // namespace schema::groups
