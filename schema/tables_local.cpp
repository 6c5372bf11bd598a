// Tables of a workstation's local database (DatosLocales): the access key,
// saved grid layouts, consumption figures, the staging table of the
// spreadsheet exports and the report tables of the vehicle and maintenance
// screens. Report and journal tables are emptied by the programs; they
// carry fPrueba only where their own field list has it.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

TTableDef Local(std::string name, std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes = {}) {
  return {
      .name = std::move(name),
      .database = TDatabaseKind::Local,
      .data_module = "TFormDatosLocal",
      .fields = std::move(fields),
      .indexes = std::move(indexes),
  };
}

// The consumption totals of the fuel page and of its history screen, each
// in the order of its own field list.
std::vector<TFieldDef> ConsumptionTotals(bool history) {
  std::vector<TFieldDef> fields;
  const std::vector<const char*> current = {"TotRecoKm", "TotConsuKm", "TotImporteKm", "TotX100Km",
                                            "TotHoras",  "TotX1Hora",  "TotConsuHoras", "TotImporteHoras"};
  const std::vector<const char*> archived = {"TotRecoKm", "TotConsuKm",    "TotImporteKm",    "TotX100Km",
                                             "TotHoras",  "TotConsuHoras", "TotImporteHoras", "TotX1Hora"};
  for (const char* name : history ? archived : current) fields.push_back(F(name).Format("###,##0.00"));
  fields.push_back(Prueba());
  return fields;
}

std::vector<TFieldDef> EquipmentConsumption(bool current) {
  std::vector<TFieldDef> fields;
  for (const char* name : {"Repostado", "TotImporte", "TotHoras", "TotX1Hora", "TotConsumo"}) {
    fields.push_back(F(name).Format("###,###,##0.00"));
  }
  fields.push_back(Prueba());
  if (current) fields.push_back(S("S_Horas_Trab", 12));
  return fields;
}

}  // namespace

void AddLocalTables(std::vector<TTableDef>& tables) {
  // The access key: its base field is not given (its steps add CODIGO,
  // fPrueba and VER_CLAVE as the last fields); CLAVE string 12 like
  // VER_CLAVE is a choice.
  tables.push_back(Local("Clave", {S("CLAVE", 12), Codigo(), Prueba(), S("VER_CLAVE", 12)}));

  tables.push_back(Local("ConfigGrid", {Codigo(), S("NOM_GRID", 20), I("POS_COL"), B("VISIBLE_COL"), I("W_COL"),
                                        S("NOM_COL", 60)}));

  {
    TTableDef consumo = Local("ConsumoMedio", ConsumptionTotals(false));
    consumo.component = "TblConsuMedio";
    consumo.virtual_fields = {Calc("ImagenTotHoras", TFieldType::String, 15)};
    tables.push_back(consumo);
  }
  {
    TTableDef history = Local("HistoConsumoMedio", ConsumptionTotals(true));
    history.component = "TblHistoConsuMedio";
    history.data_source = "DsHistoConsuMedio";
    tables.push_back(history);
  }
  tables.push_back(Local("ConsuMedioEqui", EquipmentConsumption(true)));
  tables.push_back(Local("HistoConsuMedioEqui", EquipmentConsumption(false)));
  tables.push_back(Local("ConsuMedioRuta", {A("Codigo"), F("TotRecoKm").Format("###,##0.00"),
                                            F("TotConsuKm").Format("###,##0.00"),
                                            F("TotImporteKm").Format("###,##0.00"),
                                            F("TotX100Km").Format("###,##0.00"), Prueba()}));

  // The wide staging table of the spreadsheet exports: each export fills
  // its own fields. Orden_Matri_Fecha is the plate and the date.
  {
    std::vector<TFieldDef> f = {
        S("NUM_PEDIDO", 10), I("MATRICULA"), S("S_MATRICULA", 20), D("FECHA").Align(TAlignment::Center),
        I("KILOMETROS").Format("###,###"), F("HORAS").Format("###,##0.00"), F("TOTAL_MANTTO").Format("###,##0.00"),
        S("FACTURA", 12), I("TALLER"), S("S_TALLER", 40), S("ESTADO", 1), D("FECHAINICIO").Align(TAlignment::Center),
        D("FECHAFIN").Align(TAlignment::Center), I("DIAS_TALLER"), F("TOTAL_MOB"), F("TOTAL_MAT"),
        F("TOTAL_REP_EXT"), F("TOTAL_REP"), I("CANTIDAD"), I("KM_RUEDA").Format("###,###"),
        F("HORAS_RUEDA").Format("###,##0.00"), F("TOTAL").Format("###,##0.00"), S("S_CONDUCTOR", 40),
        D("COMUNICADO"), D("ENTRA_TALLER"), D("SALE_TALLER"), S("S_EMPRE_SERV", 30), S("S_TIPO_CONTROL", 40),
        D("RENOVACION"), D("CADUCIDAD"), S("DIAS_FALTAN", 20), I("TIPO_CONTROL"), S("COMBUSTIBLE", 20),
        I("KM_ANTERIOR").Format("###,##0.00"), I("KM_ACTUAL").Format("###,##0.00"), I("RECORRIDO").Format("###,###"),
        F("PRECIO").Format("###,##0.00"), F("IMPORTE").Format("###,##0.00"), F("DESCUENTO").Format("###,##0.00"),
        F("H_ANTERIOR").Format("###,##0.00"), F("H_ACTUAL").Format("###,##0.00"),
        F("CONSU_MEDIO_H").Format("###,##0.00"), S("COMBUS_PROPIO", 2), S("DEPOSITO", 40), S("SURTIDOR", 20),
        S("FORMAPAGO", 20), S("REPOS_POR", 40), I("ORDEN_COMBUS"), F("HORAS_TRABAJO"), F("CONSUMOMEDIO"),
        S("S_EXPEDIENTE", 10), S("S_SERVICIO", 40), D("FECHA_SALE").Align(TAlignment::Center), F("HORA_SALE"),
        D("FECHA_LLEGA").Align(TAlignment::Center), F("HORA_LLEGA"), S("S_REMOLQUE", 20), F("HORAS_TRAB"),
        F("INGRESOS"), F("GASTOS"), S("POLIZA_SEG", 20), S("ALBARAN", 30), S("S_FAMILIA", 30), S("REFERENCIA", 30),
        S("ARTICULO", 40), S("S_MARCA", 20), S("S_MODELO", 20), S("TIPO", 30), S("MEDIDA", 20),
        S("S_PROVEEDOR", 40), F("IMPUESTOS"), S("S_MATRI_EQUI", 20), F("TASA_TRAFICO"), F("CONSORCIO"),
        F("CONTROL_EMISIONES"), F("BASE_IMPONIBLE"), S("S_GRUPO_AVERIAS", 20), I("GRUPO_AVERIAS"),
        I("ESTADO_AVER")};
    TTableDef excel = Local("AuxExcel", f,
                            {Ix("Orden_Combus", "COMBUSTIBLE;FECHA"), Ix("Orden_Matri_Fecha", "S_MATRICULA;FECHA")});
    excel.data_source = "DsAuxExcel";
    tables.push_back(excel);
  }

  // Personnel report rows: the person's stored fields under an own key,
  // the person's code in COD_CONDUCTOR.
  {
    std::vector<TFieldDef> f = {Codigo(), I("COD_CONDUCTOR")};
    for (const TFieldDef& field : PersonFields()) {
      if (field.type != TFieldType::AutoInc) f.push_back(field);
    }
    tables.push_back(Local("ListaConductores", f,
                           {Ix("Orden_Empre", "S_EMPRESA;CONDUCTOR"), Ix("Orden_Conductor", "CONDUCTOR")}));
  }

  // Notes of the controls a report lists: the notes' layout, the plate
  // 20 wide.
  tables.push_back(Local("AuxNotasControles", {Codigo(), M("NOTAS"), I("MATRICULA"), I("CONTROL"), D("FECHA_CADUCA"),
                                               D("NUEVA_FECHA"), Prueba(), DT("MODIFICADO"), S("COD_UNIDAD", 10),
                                               S("S_CONTROL", 40), S("S_MATRICULA", 20)}));

  // Equipment fuel report rows, one per fuel line; index keys read from
  // their names, then the date.
  {
    std::vector<TFieldDef> f = {Codigo(), S("EMPRESA", 30), S("COD_EQUI", 10), S("MARCA_EQUI", 20),
                                S("MODELO_EQUI", 20), S("MATRI_EQUI", 20), S("S_EQUIPO", 40), S("COMBUSTIBLE", 20),
                                D("FECHA"), F("CANTIDAD"), F("IMPORTE"), F("H_ANTERIOR"), F("H_ACTUAL"),
                                F("HORAS_TRABAJO"), F("CONSU_MEDIO_H"), F("TIPO_DESCUENTO"), F("DESCUENTO"), F("TOTAL"),
                                F("PRECIO").Format("###,##0.000"), S("C_PROPIO", 2), S("DEPOSITO", 20),
                                S("SURTIDOR", 20), S("FORMAPAGO", 20), S("REPOS_POR", 40), M("NOTAS"), Prueba(),
                                S("COD_VEHI", 10), S("MARCA_VEHI", 20), S("MODELO_VEHI", 20), S("MATRI_VEHI", 12)};
    for (TFieldDef& field : f) {
      if (field.type == TFieldType::Float && field.display_format.empty()) field = field.Format("###,##0.00");
    }
    tables.push_back(Local("LisCombusEqui", f,
                           {Ix("Orden_Combus", "COMBUSTIBLE;FECHA"), Ix("Orden_Deposito", "DEPOSITO;FECHA"),
                            Ix("Orden_Surtidor", "SURTIDOR;FECHA"), Ix("Orden_ReposPor", "REPOS_POR;FECHA"),
                            Ix("Orden_Pago", "FORMAPAGO;FECHA")}));
    std::vector<TIndexDef> history_indexes;
    for (const auto& [column, key] : {std::pair{"Fecha", "FECHA"}, std::pair{"Deposito", "DEPOSITO;FECHA"},
                                      std::pair{"Pago", "FORMAPAGO;FECHA"}, std::pair{"ReposPor", "REPOS_POR;FECHA"}}) {
      history_indexes.push_back(Ix(std::string("Empre_") + column, std::string("EMPRESA;") + key));
      history_indexes.push_back(Ix(std::string("Matri_") + column, std::string("MATRI_EQUI;") + key));
    }
    tables.push_back(Local("LisHistoCombusEqui",
                           {Codigo(), S("EMPRESA", 30), S("COD_EQUI", 10), D("FECHA"), F("CANTIDAD"), F("PRECIO"),
                            F("IMPORTE"), S("S_EQUIPO", 40), S("COMBUSTIBLE", 20), S("REPOS_POR", 40), F("H_ANTERIOR"),
                            F("H_ACTUAL"), S("C_PROPIO", 2), S("FORMAPAGO", 20), S("DEPOSITO", 20), S("SURTIDOR", 20),
                            S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), S("MATRI_EQUI", 20), F("HORAS_TRABAJO"),
                            F("CONSU_MEDIO_H"), Prueba()},
                           history_indexes));
  }
  tables.push_back(Local(
      "ListaManttoEqui",
      {Codigo(), I("COD_MANTTO"), I("COD_EQUIPO"), S("EMPRESA", 40), D("FECHA"), D("GARANTIA"), S("COD_EQUI", 10),
       S("COD_VEHI", 10), S("MATRI_EQUI", 20), S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), S("MARCA_VEHI", 20),
       S("MODELO_VEHI", 20), S("MATRI_VEHI", 12), S("S_EQUIPO", 30), S("FACTURA", 15), S("NUM_PEDIDO", 15),
       S("S_TALLER", 40), F("HORAS"), F("HORAS_TRABAJO"), F("PRECIO_HORA"), F("IMPORTE"), F("TIPO_DESCUENTO"),
       F("DESCUENTO"), F("BASE_IMPONIBLE"), F("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL_MOB"), T("HORA_INI"),
       T("HORA_FIN"), M("NOTAS"), M("MATERIALES"), M("TAREAS"), M("OTRAS_TAREAS"), Prueba()},
      {Ix("Orden_Empre", "EMPRESA;FECHA"), Ix("Orden_Matri", "MATRI_EQUI;FECHA")}));

  // Entry report rows: the entry's fields, its sample flag kept. Index keys
  // read from their names ("_Tod": the whole list, then the date).
  tables.push_back(Local(
      "ListaEntraRep",
      {Codigo(), S("REFERENCIA", 30), S("ARTICULO", 40), D("FECHA"), M("NOTAS"), F("CANTIDAD").Format("###,##0.00"),
       F("PRECIO").Format("###,##0.00"), I("TIPO_IMPUESTO"), Prueba(), I("COD_ARTICULO"), I("FAMILIA"),
       S("S_FAMILIA", 30), S("MEDIDA", 20), S("TIPO", 30), I("PROVEEDOR"), S("S_PROVEEDOR", 40), I("TIPO_DESCUENTO"),
       F("DESCUENTO"), I("MARCA_ARTI"), I("MODELO_ARTI"), S("S_MARCA_ARTI", 20), S("S_MODELO_ARTI", 20),
       F("IMPORTE").Format("###,##0.00"), F("BASE_IMPONIBLE").Format("###,##0.00"), F("IMPUESTOS").Format("###,##0.00"),
       F("TOTAL").Format("###,##0.00"), S("COD_BARRAS", 60), I("NUM_PEDIDO"), I("COD_RECEREP"), S("ALBARAN", 12)},
      {Ix("Orden_Familia", "S_FAMILIA;FECHA"), Ix("Orden_Articulo", "ARTICULO;FECHA"),
       Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA"), Ix("Orden_Albaran", "ALBARAN;FECHA"),
       Ix("Orden_Arti_Tod", "ARTICULO;FECHA"), Ix("Orden_Prov_Tod", "S_PROVEEDOR;FECHA"),
       Ix("Orden_Ref_Tod", "REFERENCIA;FECHA")}));

  // Journal of a machine's interval edits, in the order of its list.
  tables.push_back(Local("AuxIntervalosEqui",
                         {Codigo(), I("TAREA"), S("S_TAREA", 40), I("MARCA"), I("MODELO"), I("INTERVALOMESES"),
                          I("INTERVALODIAS"), M("NOTAS"), Prueba(), F("INTERVALOHORAS"), I("COD_EQUI"),
                          S("S_MARCA", 20), S("S_MODELO", 20), I("TIPO_EQUI"), S("S_TIPO_EQUI", 40),
                          S("ACCION", 10)}));

  // Staging of the fuel import: the refuelling's 103 fields, no formats.
  tables.push_back(Local("AuxImporCombus", RefuellingLayout(false), {Ix("Orden_Fecha1", "S_MATRICULA;FECHA1")}));
  // The refuelling editor's journal: the refuelling's layout.
  tables.push_back(Local("AuxCombustible", RefuellingLayout(false), {Ix("Orden_Fecha1", "S_MATRICULA;FECHA1")}));

  // Fuel report rows, one per fuel line; the index keys are not stored in
  // the program: read from their names, then the date.
  tables.push_back(Local(
      "ListaCombus",
      {S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20), S("MODELO", 20), D("FECHA"),
       I("KM_ANTERIOR").Format("#,###,###"), I("KM_ACTUAL").Format("#,###,###"), F("CANTIDAD").Format("###,##0.00"),
       F("IMPORTE").Format("###,##0.00"), I("MATRICULA"), F("CONSUMOMEDIO").Format("##0.00"),
       F("RECORRIDO").Format("###,##0.00"), S("REPOS_POR", 40), F("H_ANTERIOR").Format("###,##0.00"),
       F("H_ACTUAL").Format("###,##0.00"), S("C_PROPIO", 2), S("FORMAPAGO", 20), S("DEPOSITO", 20),
       F("PRECIO").Format("###,##0.000"), F("HORAS_TRABAJO").Format("###,##0.00"),
       F("CONSU_MEDIO_H").Format("###,##0.00"), S("COMBUSTIBLE", 20), Codigo(), Prueba(), S("TIPO_VEHI", 30),
       I("ORDEN_COMBUS"), S("SURTIDOR", 20), F("TIPO_DESCUENTO").Format("###,##0.00"),
       F("DESCUENTO").Format("###,##0.00"), F("TOTAL").Format("###,##0.00"), M("NOTAS"), S("S_MATRICULA", 20)},
      {Ix("Orden_Combus", "COMBUSTIBLE;FECHA"), Ix("Orden_Deposito", "DEPOSITO;FECHA"),
       Ix("Orden_Surtidor", "SURTIDOR;FECHA"), Ix("Orden_ReposPor", "REPOS_POR;FECHA"),
       Ix("Orden_FormaPago", "FORMAPAGO;FECHA")}));

  // Maintenance report table; index keys read from the index names.
  tables.push_back(Local("ListaMantto",
                         {Codigo(), D("FECHA"), I("KILOMETROS").Format("#,###,###"), M("OBSERVACIONES"),
                          S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20), S("MODELO", 20),
                          F("HORAS").Format("#,###,##0.00"), S("TALLER", 40), S("FACTURA", 12), S("TIPO_VEHI", 30),
                          S("S_MATRICULA", 20), I("COD_MANTTO"), I("ORDEN"), I("MATRICULA"), I("COD_TAREA"),
                          M("TAREA"), S("S_TAREA", 40), S("NUM_PEDIDO", 15)},
                         {Ix("Orden_CodUnidad", "COD_UNIDAD;FECHA"), Ix("Orden_Matri", "S_MATRICULA;FECHA"),
                          Ix("Orden_Fecha", "FECHA"), Ix("Orden_Taller", "TALLER;FECHA"),
                          Ix("Orden_Factura", "FACTURA")}));
  for (const char* name : {"ListaTarMttoReali", "ListaOTMttoReali"}) {
    tables.push_back(Local(name, {Codigo(), I("MATRICULA"), S("S_MATRICULA", 15), I("TAREA"), S("S_TAREA", 40),
                                  D("FECHA"), I("COD_MANTTO"), S("ACCION", 10)}));
  }
  // Next-due report table; S_MATRICULA's size is not given, 20 as in the
  // other report tables.
  tables.push_back(Local("ListaProxMantto",
                         {S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20), S("MODELO", 20),
                          S("S_MATRICULA", 20), I("MATRICULA"), I("KILOMETROS"), F("HORAS"), S("TIPO_VEHI", 30),
                          S("TAREA", 40), D("FECHAPROXMANTTO"), D("FECHA"), I("KMPROXMANTTO"),
                          F("HORASPROXMANTTO"), I("ORDEN")},
                         {Ix("Orden_Tarea", "TAREA"), Ix("Orden_Km", "KMPROXMANTTO"),
                          Ix("Orden_Horas", "HORASPROXMANTTO"), Ix("Orden_Fecha", "FECHAPROXMANTTO")}));
  // Tool-allotment report table; "Matri"/"Empre" keys lead with the plate
  // or the company, then the tool, the entry date or the leaving date.
  {
    std::vector<TFieldDef> fields = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("COD_UNIDAD", 10), S("S_TIPOVEHI", 30),
        I("HERRAMIENTA"), S("S_HERRAMIENTA", 40), D("FECHA_ALTA"), F("PRECIO"), D("FECHA_BAJA"),
        S("MOTIVO_BAJA", 40), M("NOTAS"), I("CANTIDAD_BAJA"), F("IMPORTE"), S("TIPO", 30), S("MEDIDA", 20),
        S("REFERENCIA", 20), S("S_GRUPOREPU", 30), S("S_PROVEEDOR", 40), F("DESCUENTO"), F("IMPUESTOS"),
        F("TOTAL"), S("S_EMPRESA", 30), S("S_MARCA", 20), S("S_MODELO", 20), B("LISTA_HISTO")};
    for (TFieldDef& field : fields) {
      if (field.type == TFieldType::Float) field = field.Format("###,###,##0.00");
    }
    tables.push_back(Local("ListaDotacion", fields,
                           {Ix("Matri_Herra", "S_MATRICULA;S_HERRAMIENTA"), Ix("Empre_Herra", "S_EMPRESA;S_HERRAMIENTA"),
                            Ix("Matri_FechaA", "S_MATRICULA;FECHA_ALTA"), Ix("Empre_FechaA", "S_EMPRESA;FECHA_ALTA"),
                            Ix("Matri_FechaB", "S_MATRICULA;FECHA_BAJA"),
                            Ix("Empre_FechaB", "S_EMPRESA;FECHA_BAJA"),
                            // The vehicle report dialog's tool list order.
                            Ix("Orden_Herra", "S_MATRICULA;S_HERRAMIENTA")}));
  }
}

}  // namespace schema::groups
