// Main tables known only from their structure steps: each holds the fields
// its steps add and keep, in step order, with CODIGO and fPrueba; a field
// that a kept index names but no step adds is added with the type its name
// and use suggest (each such choice is commented). The old user table,
// months and years are with the installation tables.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

TTableDef StepOnly(std::string name, std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes = {}) {
  TTableDef table{
      .name = std::move(name),
      .data_module = "TFormDatos",
      .fields = {Codigo()},
      .indexes = std::move(indexes),
  };
  for (TFieldDef& field : fields) table.fields.push_back(std::move(field));
  if (table.FindField("fPrueba") == nullptr) table.fields.push_back(Prueba());
  return table;
}

}  // namespace

void AddStepOnlyTables(std::vector<TTableDef>& tables) {
  // Tyre brands: MARCA resized to 40 by its last step.
  tables.push_back(StepOnly("MarcaNeu", {Prueba(), S("MARCA", 40)}));
  tables.push_back(StepOnly("Rutas", {}));
  tables.push_back(StepOnly("Revisiones", {}));
  tables.push_back(StepOnly("Recursos", {}));
  tables.push_back(StepOnly("HistoRecursos", {}));
  tables.push_back(StepOnly("GastoTarea", {}));
  tables.push_back(StepOnly("RepuOtrosServ",
                            {S("MEDIDA", 20), S("TIPO", 30), I("TIPO_IMPUESTO"), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
                             I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("IMPORTE"), F("TOTAL")}));
  tables.push_back(StepOnly("Extras", {F("IMPUESTOS"), Prueba(), S("ANVERSO", 250), S("REVERSO", 250)}));

  // Revision history. MATRICULA (the vehicle's code, by its first index),
  // FECHA_REV (a date) and TIPO_REV (the revision type's text; 40 as the
  // other type texts) are named by its indexes, not added by a step.
  tables.push_back(StepOnly(
      "HistoRev",
      {I("MATRICULA"), D("FECHA_REV"), S("TIPO_REV", 40), Prueba(), I("COD_REV"), F("HORAS_REV"), F("HORAS_PROX_REV"),
       F("IMPORTE_MAT"), F("IMPUESTOS_MAT"), F("IMPORTE_MOB"), F("IMPUESTOS_MOB"), F("TIPO_IMPUESTO"),
       S("S_MATRICULA", 20), S("S_TALLER", 40), S("S_MARCA", 20), S("S_MODELO", 20), I("I_TIPO_REV"),
       S("ANVERSO", 250), S("REVERSO", 250), F("HORAS_MOB"), F("PRECIO_MOB"), I("TIPO_DESCTO_MOB"), F("BASE_IMPO_MAT"),
       F("BASE_IMPO_MOB"), F("DESCUENTO_MAT"), F("DESCUENTO_MOB"), F("TOTAL_MOB"), F("TOTAL_MAT"), S("COD_UNIDAD", 10),
       S("S_TIPOVEHI", 30)},
      {Ix("Orden_Matri", "S_MATRICULA"), Ix("Orden_Fecha", "FECHA_REV"), Ix("Orden_TipoRev", "TIPO_REV"),
       Ix("Orden_Taller", "S_TALLER")}));

  // Other expenses. CONDUCTOR_S (the driver's name, 40 as every person's
  // name) is named by its index.
  tables.push_back(StepOnly(
      "OtrosGastos",
      {S("CONDUCTOR_S", 40), F("IMPUESTOS"), Prueba(), F("IMPORTE_MAT"), F("IMPUESTO_MAT"), F("IMPORTE_MOB"),
       F("IMPUESTOS_MOB"), I("TIPO_IMPUESTO"), I("KILOMETROS"), F("HORAS"), F("MINUTOS"), S("ANVERSO", 250),
       S("REVERSO", 250), F("DESCUENTO_MAT"), F("BASE_IMPO_MAT"), F("TOTAL_MAT"), F("HORAS_MOB"), F("PRECIO_MOB"),
       F("DESCUENTO_MOB"), F("BASE_IMPO_MOB"), F("TOTAL_MOB"), I("TIPO_DESCTO_MOB")},
      {Ix("Orden_Conductor", "CONDUCTOR_S")}));

  // Order numbers: only its flag step is known.
  tables.push_back(StepOnly("NumPedido", {}));

  // Technical data of a vehicle. MATRICULA (the vehicle's code) is where
  // the vehicle deletion finds its rows, as in every vehicle table.
  tables.push_back(StepOnly("DatosTec", {I("MATRICULA"), I("COMBUSTIBLE2"), I("NUM_RUEDAS"), Prueba(),
                                         I("COMBUSTIBLE1"), I("COMBUSTIBLE3"), I("COMBUSTIBLE4"), S("S_COMBUS", 15),
                                         S("S_COMBUS1", 15), S("S_COMBUS2", 15), S("S_COMBUS3", 15),
                                         S("S_COMBUS4", 15)}));

  // Periodic revisions of a vehicle. TIPO_REV (resized to 60 by a step)
  // and MATRICULA are older than its steps.
  tables.push_back(StepOnly(
      "DatosRev",
      {I("MATRICULA"), S("TIPO_REV", 60), I("MARCA"), I("MODELO"), Prueba(), F("HORAS_REV"), F("HORAS_PROX_REV"),
       F("IMPORTE_MAT"), F("IMPUESTOS_MAT"), F("IMPORTE_MOB"), F("TIPO_IMPUESTO"), F("IMPUESTOS_MOB"), I("I_TIPO_REV"),
       S("S_MATRICULA", 20), S("S_TALLER", 40), S("S_MARCA", 20), S("S_MODELO", 20), S("ANVERSO", 250),
       S("REVERSO", 250), F("HORAS_MOB"), F("PRECIO_MOB"), I("TIPO_DESCTO_MOB"), F("BASE_IMPO_MAT"), F("BASE_IMPO_MOB"),
       F("DESCUENTO_MAT"), F("DESCUENTO_MOB"), F("TOTAL_MOB"), F("TOTAL_MAT"), S("COD_UNIDAD", 10), S("S_TIPOVEHI", 30),
       I("I_TALLER"), I("EMPRESA"), S("S_EMPRESA", 30), B("DISPONIBLE").Default("True"), B("AVERIADO").Default("False"),
       B("TALLER").Default("False"), B("ACCIDENTE").Default("False"), B("BAJA").Default("False"),
       S("ESTADO_VEHI", 2)}));

  // Parts of a revision: its step fields and the material total the
  // averages sum (TOT_MATERIAL).
  tables.push_back(StepOnly("RepuRev", {S("MEDIDA", 20), S("TIPO", 30), I("TIPO_IMPUESTO"), I("PROVEEDOR"),
                                        S("S_PROVEEDOR", 40), F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"),
                                        F("BASE_IMPONIBLE"), S("S_GRUPO_REPU", 30), F("TOT_MATERIAL"), Prueba()}));

  // Make-and-model maintenance intervals (MARCA and MODELO by its index;
  // the task text renamed by no step, kept as TAREA_S).
  tables.push_back(StepOnly("Intervalos",
                            {I("MARCA"), I("MODELO"), S("TAREA_S", 40), I("TAREA"), I("INTERVALOKM"),
                             I("INTERVALOMESES"), I("INTERVALODIAS"), I("INTERVALOHORAS"), Prueba(), I("TIPO_VEHI"),
                             S("S_MARCA", 20), S("S_MODELO", 20), S("S_TIPOVEHI", 30), I("MATRICULA"),
                             S("S_MATRICULA", 20)},
                            {Ix("Orden_Modelo", "MARCA;MODELO"), Ix("Orden_Tarea", "TAREA_S")}));

  // Protective equipment handed out with the tools (S_VIDA renamed from
  // the old life text; S_EQUIPO is the item name its rename list names).
  tables.push_back(StepOnly("DotacionEpi", {S("S_EQUIPO", 40), S("S_VIDA", 20), I("VIDA"), B("ALMACEN").Default("False"),
                                            S("TIEMPO", 1), I("GRUPO_REPU"), S("S_GRUPO_REPU", 30), S("ACCION", 10),
                                            B("MODIFICADO").Default("False"), I("EQUIPO_OLD"), F("CANTIDAD_OLD"),
                                            Prueba()}));

  // Archived equipment control periods.
  {
    TTableDef histo{
        .name = "HistoControlesEqui",
        .data_module = "TFormDatos1",
        .data_source = "DsHistoControlesEqui",
        .fields = {Codigo(), I("COD_EQUIPO"), S("COD_UNIDAD", 10), S("S_EQUIPO", 40), S("MATRI_EQUI", 20),
                   I("EMPRE_EQUI"), S("S_EMPRE_EQUI", 30), I("COD_CONTROL"), S("S_CONTROL", 40), S("POLIZA_SEG", 20),
                   D("RENOVACION"), D("CADUCIDAD"), D("NUEVA_FECHA"), B("CADUCADO"), I("EMPRESA_SERV"),
                   S("S_EMPRE_SERV", 30), F("IMPORTE"), F("CONTROL_EMISIONES"), F("DESCUENTO"), F("BASE_IMPONIBLE"),
                   I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TASA_TRAFICO"), F("CONSORCIO"), F("TOTAL"),
                   M("OBSERVACIONES"), M("NOTAS"), S("HAY_NOTAS", 2), S("ANVERSO", 250), S("REVERSO", 250), Prueba()},
        .indexes = {Ix("Orden_Codigo", "COD_UNIDAD"), Ix("Orden_Matri", "MATRI_EQUI"), Ix("Orden_Equipo", "S_EQUIPO"),
                    Ix("Orden_Control", "S_CONTROL"), Ix("Orden_Fecha", "RENOVACION"), Ix("Orden_Caduca", "CADUCIDAD"),
                    Ix("Orden_E_Serv", "S_EMPRE_SERV")},
    };
    tables.push_back(histo);
  }
}

}  // namespace schema::groups
