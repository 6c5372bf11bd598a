// Vehicle maintenance tables of the main database: the maintenance record,
// its task, parts and other-task lines, and the intervals per vehicle.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// The tasks and other tasks done per maintenance record share a layout.
TTableDef TasksDone(std::string name, std::string data_module, std::string component) {
  return {
      .name = std::move(name),
      .data_module = std::move(data_module),
      .component = std::move(component),
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 15), I("TAREA"), S("S_TAREA", 40), D("FECHA"),
                 I("COD_MANTTO"), S("ACCION", 10), Prueba()},
  };
}

}  // namespace

void AddMaintenanceTables(std::vector<TTableDef>& tables) {
  // The maintenance record: the fields that predate its structure steps
  // (their order is a choice), then every field the steps add and keep, in
  // step order; sizes from the steps (S_EMPRESA 40).
  tables.push_back({
      .name = "Mantenimiento",
      .data_module = "TFormDatos",
      .component = "TblMantto",
      .data_source = "DsMantto",
      .fields =
          {
              I("MATRICULA"), D("FECHA").Mask("!99/99/9999;1;_"), I("KILOMETROS").Format("###,###,###"),
              M("OBSERVACIONES"), M("TAREA"), Codigo(), F("HORAS").Format("###,###,##0.00"), I("TALLER"),
              S("FACTURA", 12), S("S_TALLER", 40), M("MATERIALES"), F("IMPORTE_MAT"), F("IMPORTE_MO"), Prueba(),
              I("TIPO_IMPUESTO"), F("IMPUESTOS_MAT"), F("IMPUESTOS_MOB"), F("MINUTOS"), M("OPERARIOS"),
              T("HORA_INI_MOB"), T("HORA_FIN_MOB"), F("PRECIO_MOB"), F("TOTAL_MOB"), S("S_MATRICULA", 20),
              S("ANVERSO", 250), S("REVERSO", 250), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("DESCUENTO_MAT"),
              F("BASEIMPO_MAT"), F("HORAS_TRABAJO"), S("S_HORAS_TRABAJO", 10), F("BASE_IMPO_MOB"), F("TOTAL_MAT"),
              F("TOTAL_MANTTO"), I("TIPO_VEHI"), S("S_TIPOVEHI", 30), S("COD_UNIDAD", 10), I("MARCA"), I("MODELO"),
              S("S_MARCA", 20), S("S_MODELO", 20), S("S_EMPRESA", 40), S("NUM_PEDIDO", 15), F("TOTAL_REP_EXT"),
          },
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Km", "KILOMETROS"), Ix("Orden_Horas", "HORAS"),
                  Ix("Orden_Factura", "FACTURA"), Ix("Orden_Taller", "S_TALLER;FECHA")},
  });

  // Labour lines of a maintenance record.
  tables.push_back({
      .name = "HorasRepMantto",
      .data_module = "TFormDatos",
      .data_source = "DsHorasRepMantto",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), I("COD_MANTTO"), D("FECHA"), I("OPERARIO"),
                 S("S_OPERARIO", 40), F("HORAS_TRABAJO"), F("PRECIO_HORA"), F("IMPORTE"), I("TIPO_DESCUENTO"),
                 F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), M("NOTAS"),
                 S("ACCION", 10), B("MODIFICADO").Default("False"), Prueba()},
  });

  // External-work lines of a maintenance record: labour and materials
  // figures apart, the line total their sum.
  tables.push_back({
      .name = "RepExternaMantto",
      .data_module = "TFormDatos",
      .component = "TblRepExtMtto",
      .data_source = "DsRepExtMtto",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), I("COD_MANTTO"), I("TALLER"), S("S_TALLER", 40),
                 D("FECHA_INI").Mask("!99/99/9999;1;_"), D("FECHA_FIN").Mask("!99/99/9999;1;_"), M("TRABAJO"),
                 F("HORAS_TALLER"), F("PRECIO_HORA"), F("IMPORTE_MOB"), I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"),
                 F("BASE_IMPONIBLE_MOB"), I("TIPO_IMPU_MOB"), F("IMPUESTOS_MOB"), F("TOTAL_MOB"), F("IMPORTE_MAT"),
                 I("TIPO_DESCTO_MAT"), F("DESCUENTO_MAT"), F("BASE_IMPONIBLE_MAT"), I("TIPO_IMPU_MAT"),
                 F("IMPUESTOS_MAT"), F("TOTAL_MAT"), F("TOTAL"), S("ACCION", 10), B("MODIFICADO").Default("False"),
                 Prueba()},
  });

  tables.push_back(TasksDone("TareasManttoRealizadas", "TFormDatos", ""));
  tables.push_back(TasksDone("OtrasTarManttoReali", "TFormDatos1", "TblOtrasTarManReali"));

  // Parts lines of a maintenance record (staged: ACCION, MODIFICADO and the
  // article and quantity before the edit).
  tables.push_back({
      .name = "RepuMantto",
      .data_module = "TFormDatos",
      .data_source = "DsRepuMantto",
      .fields =
          {
              Codigo(), I("MATRICULA"), S("REPUESTOS", 40), I("COD_MANTTO"), F("CANTIDAD"), F("PRECIO"),
              F("IMPUESTOS"), I("COD_ARTICULO"), D("FECHA"), M("NOTAS"), S("REFERENCIA", 20), I("GRUPO_REPU"),
              B("DESCONT_ALMA"), S("MEDIDA", 20), S("TIPO", 30), I("TIPO_IMPUESTO"), I("PROVEEDOR"),
              S("S_PROVEEDOR", 40), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("TOTAL"),
              S("S_GRUPO_REPU", 30), M("TAREAS"), S("ACCION", 10), B("MODIFICADO").Default("False"),
              I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD"), F("IMPORTE"), S("COD_BARRAS", 60), S("S_ARTICULO", 40),
              S("ARTI_REPU", 40), Prueba(),
          },
      .virtual_fields =
          {
              Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS"),
              Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO"),
              Calc("I_Importe", TFieldType::Float),
              Calc("IDescuento", TFieldType::Float),
              Calc("BaseImponible", TFieldType::Float),
              Calc("TotImpuestos", TFieldType::Float),
              Calc("TotMaterial", TFieldType::Float),
              Calc("TotImporte", TFieldType::Float),
          },
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA")},
  });

  // Intervals per vehicle (or make and model, or type) and task.
  tables.push_back({
      .name = "IntervalosMantto",
      .data_module = "TFormDatos",
      .data_source = "DsIntervalosMantto",
      .fields = {Codigo(), I("MATRICULA"), I("MARCA"), I("MODELO"), I("TIPO_VEHI"), I("TAREA"),
                 I("INTERVALOKM").Format("###,###,###"), I("INTERVALOMESES"), I("INTERVALODIAS"),
                 I("INTERVALOHORAS"), I("APLICADO"), S("S_MATRICULA", 20), S("S_MARCA", 20), S("S_MODELO", 20),
                 S("S_TIPOVEHI", 30), S("S_TAREA", 40), M("OBSERVACIONES"), Prueba()},
      .indexes = {Ix("Orden_Tarea", "S_TAREA"), Ix("Orden_Km", "INTERVALOKM"), Ix("Orden_Meses", "INTERVALOMESES"),
                  Ix("Orden_Dias", "INTERVALODIAS"), Ix("Orden_Horas", "INTERVALOHORAS")},
  });

  // Next due per vehicle and task. TAREA is 50 as its record gives it (its
  // first step made it 40).
  tables.push_back({
      .name = "ProxMantto",
      .data_module = "TFormDatos",
      .data_source = "DsProxMantto",
      .fields = {I("MATRICULA").Format("###,###,###"), S("TAREA", 50), D("FECHAPROXMANTTO"),
                 I("KMPROXMANTTO").Format("###,###,###"), F("HORASPROXMANTTO").Format("###,###,##0.00"), D("FECHA"),
                 Codigo(), I("KILOMETROS").Format("###,###,###"), F("HORAS").Format("###,###,##0.00"), Prueba(),
                 I("COD_TAREA").Format("###,###,###"), I("COD_MANTTO").Format("###,###,###")},
      .virtual_fields = {Calc("KmFaltan", TFieldType::Integer), Calc("HorasFaltan", TFieldType::Float),
                         Calc("DiasFaltan", TFieldType::Integer)},
      .indexes = {Ix("Orden_Codigo", "MATRICULA"), Ix("Orden_Tarea", "MATRICULA;TAREA"),
                  Ix("Orden_Km", "MATRICULA;KMPROXMANTTO"), Ix("Orden_Fecha", "MATRICULA;FECHAPROXMANTTO"),
                  Ix("Orden_Horas", "MATRICULA;HORASPROXMANTTO")},
  });

  // The old per-task columns of ProxMantto became rows here; no layout
  // beyond the columns its rows are written with.
  tables.push_back({
      .name = "ProxMantto1",
      .data_module = "TFormDatos",
      .fields = {Codigo(), I("MATRICULA"), S("TAREA", 40), D("FECHAPROXMANTTO"), I("KMPROXMANTTO"), Prueba()},
  });

  // Vehicles with maintenance due; index keys as its last index step.
  tables.push_back({
      .name = "QMantto",
      .data_module = "TFormDatos",
      .data_source = "DsQMantto",
      .fields = {Codigo(), I("COD_MATRI"), I("EMPRESA"), I("MARCA"), I("MODELO"), I("TIPO_VEHI"),
                 S("S_MATRICULA", 12), S("S_MARCA", 20), S("S_MODELO", 20), S("S_EMPRESA", 30),
                 S("S_TIPO_VEHI", 30), S("COD_UNIDAD", 10), S("ESTADO_VEHI", 2), S("NUM_PEDIDO", 15), Prueba()},
      .indexes = {Ix("Orden_Matri", "S_MATRICULA"), Ix("Orden_Codigo", "COD_UNIDAD"), Ix("Orden_Marca", "S_MARCA"),
                  Ix("Orden_Modelo", "S_MODELO"), Ix("Orden_TipoVehi", "S_TIPO_VEHI"),
                  Ix("Orden_Empre", "S_EMPRESA"), Ix("Orden_CodMatri", "COD_MATRI")},
  });

  // Pending tasks of the vehicle chosen in QMantto.
  tables.push_back({
      .name = "QManttoPdte",
      .data_module = "TFormDatos",
      .data_source = "DsQManttoPdte",
      .fields = {Codigo(), I("MATRICULA"), I("TAREA"), S("S_MATRICULA", 20), S("S_TAREA", 40), S("ESTADO", 30),
                 Prueba()},
      .indexes = {Ix("Orden_Tarea", "S_TAREA"), Ix("Orden_Vehiculo", "MATRICULA")},
  });

  // Averages row per task done and maintenance record. Texts take the
  // widths of the plate and task copies of the other maintenance tables.
  tables.push_back({
      .name = "PromedioMantto",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_TAREA"), I("COD_MANTTO"), S("ACCION", 1), D("FECHA_MANTTO"), I("COD_MATRI"),
                 S("S_MATRICULA", 20), S("S_TAREA", 40), B("KILOMETROS_OK"), B("FECHA_OK"), B("HORAS_OK"), Prueba()},
  });
}

}  // namespace schema::groups
