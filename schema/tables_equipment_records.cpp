// Equipment controls, works and breakdowns of the main database, with the
// breakdown groups and services catalogues the vehicle and equipment
// breakdowns share. (History twins: tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {
// Appends ten table definitions to the caller's list, from the two shared catalogues to the
// machine breakdown, without reading or clearing what the list already holds, so a second call
// would add the ten again. Short tables are written in place; the longer ones start as a local
// field list that is adjusted and then handed to the definition. Related records are mostly held
// as an integer code beside a text copy prefixed S_, and the indexes sort on the text. Index keys
// name fields in plain strings, so a renamed field must be renamed there too.
void AddEquipmentRecordTables(std::vector<TTableDef>& tables) {
  // GRUPO has the same 20 characters as S_GRUPO_AVERIAS in AveriasEqui, which holds the group's
  // text beside its code; widen both together.
  tables.push_back({
      .name = "GrupoAverias",
      .data_module = "TFormDatos",
      .data_source = "DsGrupoAverias",
      .fields = {Codigo(), S("GRUPO", 20).Label("Grupo"), Prueba()},
  });
  // SERVICIO and its copy S_SERVICIO in AveriasEqui are both 60 characters wide, so a service name
  // fits the breakdown whole.
  tables.push_back({
      .name = "Servicios",
      .data_module = "TFormDatos",
      .data_source = "DsServicios",
      .fields = {Codigo(), S("SERVICIO", 60).Label("Servicio"), Prueba()},
      .indexes = {Ix("Orden_Servicio", "SERVICIO")},
  });

  // CONTROL sets the width, 40, that S_CONTROL repeats in the control data, expiry and notes
  // tables below.
  tables.push_back({
      .name = "ControlesEqui",
      .data_module = "TFormDatos1",
      .data_source = "DsControlesEqui",
      .fields = {Codigo(), S("CONTROL", 40), Prueba()},
  });

  {
    // MATRI_EQUI is text here, not a code with an S_ copy. DIAS_FALTAN is text as well, so it
    // would sort as characters ("10" before "9"); the expiry index uses the date CADUCIDAD
    // instead.
    std::vector<TFieldDef> f = {
        Codigo(), I("COD_EQUIPO"), S("COD_UNIDAD", 10), S("MATRI_EQUI", 20), S("S_EQUIPO", 40), I("EMPRE_EQUI"),
        S("S_EMPRE_EQUI", 30), I("COD_CONTROL"), S("S_CONTROL", 40), I("EMPRESA_SERV"), S("S_EMPRE_SERV", 30),
        D("RENOVACION"), D("CADUCIDAD"), B("CADUCADO"), S("DIAS_FALTAN", 20), S("POLIZA_SEG", 20), F("IMPORTE"),
        F("CONTROL_EMISIONES"), F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("I_TIPO_IMPUESTO"),
        F("IMPUESTOS"), F("TASA_TRAFICO"), F("CONSORCIO"), F("TOTAL"), S("ANVERSO", 250), S("REVERSO", 250),
        M("OBSERVACIONES"), S("HAY_NOTAS", 2), Prueba()};
    for (TFieldDef& field : f) {
      // Formatting by type reaches the eight amounts without naming them, and an added float field
      // gets it too. I_TIPO_IMPUESTO is also a float but is left out by its exact name, so
      // renaming it in the list alone would give it the amount format.
      if (field.type == TFieldType::Float && field.name != "I_TIPO_IMPUESTO") field = field.Format("###,##0.00");
    }
    tables.push_back({
        .name = "DatosControlesEqui",
        .data_module = "TFormDatos1",
        .data_source = "DsDatosControlesEqui",
        .fields = f,
        .virtual_fields = {TaxRateLookup()},
        .indexes = {Ix("Orden_Empre", "S_EMPRE_EQUI;MATRI_EQUI;S_CONTROL;RENOVACION"),
                    Ix("Orden_Matri", "MATRI_EQUI;S_CONTROL;RENOVACION"), Ix("Orden_Control", "S_CONTROL;RENOVACION"),
                    Ix("Orden_Fecha", "RENOVACION"), Ix("Orden_Caducidad", "CADUCIDAD")},
    });
  }

  // Several fields differ in name from their counterparts in DatosControlesEqui: CADUCA for
  // CADUCIDAD, DIASFALTAN for DIAS_FALTAN, COD_EQUI for COD_UNIDAD. A copy that matches fields by
  // name would miss them. MATRI_VEHI is an integer with its text in S_MATRI_VEHI, while MATRI_EQUI
  // holds text directly.
  tables.push_back({
      .name = "CaducaControlesEqui",
      .data_module = "TFormDatos1",
      .component = "TblCaducaConEqui",
      .data_source = "DsCaducaConEqui",
      .fields = {Codigo(), I("COD_EQUIPO"), S("COD_EQUI", 10), S("MATRI_EQUI", 20), S("S_EQUIPO", 40), I("COD_CONTROL"),
                 S("S_CONTROL", 40), D("CADUCA"), S("DIASFALTAN", 20), S("S_EMPRE_EQUI", 30), S("S_EMPRE_SERV", 30),
                 S("HAY_NOTAS", 2), D("NUEVA_FECHA"), M("NOTAS"), I("MATRI_VEHI"), S("S_MATRI_VEHI", 20), Prueba()},
      .indexes = {Ix("Orden_Fecha", "CADUCA;MATRI_EQUI"), Ix("Orden_Matri", "MATRI_EQUI;S_CONTROL;CADUCA"),
                  Ix("Orden_Control", "S_CONTROL;CADUCA")},
  });

  // Control notes and their history (the same layout).
  for (const auto& [name, component] : {std::pair{"NotasControlesEqui", "TblNotasConEqui"},
                                        std::pair{"HistoNotasConEqui", "TblHistoNotasConEqui"}}) {
    // One definition serves both passes, so a field or index changed here changes in the notes and
    // in their history, and rows keep matching columns. MODIFICADO is a date with time here,
    // unlike the boolean of that name in the accident lines.
    tables.push_back({
        .name = name,
        .data_module = "TFormDatos1",
        .component = component,
        .fields = {Codigo(), I("COD_EQUIPO"), S("COD_UNIDAD", 10), S("MATRI_EQUI", 20), S("S_EQUIPO", 30),
                   I("COD_CONTROL"), S("S_CONTROL", 40), D("FECHA_CADUCA"), D("NUEVA_FECHA"), M("NOTAS"),
                   DT("MODIFICADO"), Prueba()},
        .indexes = {Ix("Orden_Matri", "MATRI_EQUI;NUEVA_FECHA"), Ix("Orden_CodUni", "COD_UNIDAD"),
                    Ix("Orden_Control", "S_CONTROL;NUEVA_FECHA"), Ix("Orden_Caduca", "FECHA_CADUCA"),
                    Ix("Orden_Modificado", "MODIFICADO"), Ix("Orden_Equipo", "S_EQUIPO;MATRI_EQUI;NUEVA_FECHA")},
    });
  }

  // Work periods of a machine and their archive (plus the end date).
  {
    // HORAS_TRABAJO is a stored column; the calculated HorasTrabajo of the live table is a
    // separate field whose name differs by the underscore and case.
    std::vector<TFieldDef> f = {Codigo(), I("COD_EQUIPO"), S("COD_EQUI", 10), S("MATRI_EQUI", 20), S("S_EQUIPO", 30),
                                S("S_MARCA_EQUI", 20), S("S_MODELO_EQUI", 20), D("FECHA_INI").Mask("!99/99/9999;1;_"),
                                F("HORAS_ANTERIOR").Format("###,##0.00"), F("HORAS_ACTUAL").Format("###,##0.00"),
                                F("HORAS_TRABAJO").Format("###,##0.00"), M("TRABAJO"), M("NOTAS"), Prueba()};
    tables.push_back({
        .name = "TrabajosEqui",
        .data_module = "TFormDatos1",
        .data_source = "DsTrabajosEqui",
        .fields = f,
        .virtual_fields = {Calc("HorasTrabajo", TFieldType::Float)},
        .indexes = {Ix("Orden_Fecha", "FECHA_INI")},
    });
    // This must follow the push of TrabajosEqui: placed before it, the end date would become a
    // column of the live table too. It lands last, after the sample flag.
    f.push_back(D("FECHA_FIN"));
    tables.push_back({
        .name = "HistoTrabajosEqui",
        .data_module = "TFormDatos1",
        .fields = f,
        .indexes = {Ix("Orden_Fecha", "FECHA_INI")},
    });
  }

  // The breakdown of a machine, in the data module's order.
  {
    // The key is twelfth here, not first, so code must not take position 0 for it. MATRI_EQUI is
    // an integer code with its text in S_MATRI_EQUI, whereas the control and work tables keep the
    // text in MATRI_EQUI itself.
    std::vector<TFieldDef> f = {
        D("FECHAINICIO").Label("Fecha Entrada"), S("ESTADO", 10), D("FECHAFIN").Label("Fecha Salida"),
        M("REPARACION"), M("MATERIALES"), F("IMPORTE"), I("TALLER"), S("ALBARAN", 12).Label("Albarán"),
        S("FACTURA", 12), D("GARANTIA_REP").Label("Garant. Rep."), D("GARANTIA_MAT").Label("Garant. Mat."), Codigo(),
        M("OPERARIOS"), D("FECHA_PEDIDO").Label("Fecha Pedido"), M("OBSERVACIONES"), D("INICIO_TR_E"), D("FIN_TR_E"),
        F("COSTE"), F("TIEMPO_REP"), F("TOTAL_REP"), F("TOTAL_MOBRA"), F("HORAS"), F("IMPUESTOS"), M("TRAB_EXTERNO"),
        Prueba(), F("HORAS_REPARACION"), F("HORAS_TRAB_EXT"), F("MINUTOS_TRAB_EXT"), F("MINUTOS"), I("GRUPO_AVERIAS"),
        S("S_GRUPO_AVERIAS", 20), F("IMPORTE_MAT"), F("IMPUESTOS_MAT"), I("TIPO_IMPUESTO"), F("IMPORTE_MOB"),
        F("IMPUESTOS_MOB"), S("S_HORAS_REP", 15), F("IMPORTE_TRAB_EXT"), F("IMPUESTOS_TRAB_EXT"), S("S_TALLER", 40),
        S("S_EQUIPO", 40), I("SERVICIO"), S("S_SERVICIO", 60), F("TOT_MAT_REP_EXT"), S("ANVERSO", 250),
        S("REVERSO", 250), F("DCTO_MAT"), F("DCTO_MOB"), F("DCTO_REP_EXT"), F("B_IMPO_MAT"), F("B_IMPO_MOB"),
        F("B_IMPO_REP_EXT"), I("TIPO_DESCTO"), F("TOTAL_MOB"), F("TOTAL_MAT"), F("IMP_MOB_REP_EXT"),
        F("IMP_MAT_REP_EXT"), F("B_IMPO_MOB_REP_EXT"), F("B_IMPO_MAT_REP_EXT"), F("DCTO_MAT_REP_EXT"),
        F("IMPU_MOB_REP_EXT"), F("IMPU_MAT_REP_EXT"), F("TOT_MOB_REP_EXT"), I("COD_EQUIPO"), S("S_COD_EQUI", 10),
        I("MATRI_EQUI"), S("S_MATRI_EQUI", 20), I("MARCA_EQUI"), S("S_MARCA_EQUI", 20), I("MODELO_EQUI"),
        S("S_MODELO_EQUI", 20), I("EMPRESA"), S("S_EMPRESA", 30), I("DIAS_TALLER"), I("ESTADO_AVER"), M("AVERIA")};
    // The loop runs on the finished list, so the labels set above stay and a date or float added
    // later is covered. Hours and minutes are floats too and get two decimals: 30 in MINUTOS reads
    // 30.00. Integers, texts and memos pass through unchanged.
    for (TFieldDef& field : f) {
      if (field.type == TFieldType::Date) field = field.Mask("!99/99/9999;1;_");
      if (field.type == TFieldType::Float) field = field.Format("###,##0.00");
    }
    // The workshop, group and service indexes add FECHAINICIO as second key, so breakdowns of one
    // workshop come in order of entry date.
    tables.push_back({
        .name = "AveriasEqui",
        .data_module = "TFormDatos1",
        .fields = f,
        .virtual_fields = {Calc("TotTrabExt", TFieldType::Float), TaxRateLookup()},
        .indexes = {Ix("Orden_Fecha", "FECHAINICIO"), Ix("Orden_Taller", "S_TALLER;FECHAINICIO"),
                    Ix("Orden_Salida", "FECHAFIN"), Ix("Orden_Grupo", "S_GRUPO_AVERIAS;FECHAINICIO"),
                    Ix("Orden_Servicio", "S_SERVICIO;FECHAINICIO"), Ix("Orden_Factura", "FACTURA")},
    });
  }
}

}  // namespace schema::groups
