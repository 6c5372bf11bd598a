// Report tables of a workstation's local database built from the main
// tables they copy: each list report copies the chosen rows into one of
// them "field by field by name" and prints it through one of its indexes.
// Their fields take the type and size of the source field of the same
// name (sizes their own lists give override it); the fields a list names
// that no source has are given here with their list's type. Index keys the
// lists do not fix are read from the index names, the report's group order
// first (see each table). None of them carries fPrueba unless its own list
// names it.
#include <stdexcept>

#include "schema/table_groups.h"

namespace schema::groups {
namespace {

const TTableDef& Main(const std::vector<TTableDef>& tables, std::string_view name) {
  for (const TTableDef& table : tables) {
    if (table.database == TDatabaseKind::Main && SameName(table.name, name)) return table;
  }
  throw std::logic_error("schema: report table without its source " + std::string(name));
}

// The source's definition of `name`; a name it lacks is a mistake here.
TFieldDef Like(const TTableDef& source, std::string_view name) {
  if (const TFieldDef* field = source.FindField(name)) return *field;
  throw std::logic_error("schema: " + source.name + " has no field " + std::string(name));
}

std::vector<TFieldDef> Pick(const TTableDef& source, std::initializer_list<const char*> names) {
  std::vector<TFieldDef> fields;
  for (const char* name : names) fields.push_back(Like(source, name));
  return fields;
}

// The source's stored fields less `without`.
std::vector<TFieldDef> AllBut(const TTableDef& source, std::initializer_list<const char*> without) {
  std::vector<TFieldDef> fields;
  for (const TFieldDef& field : source.fields) {
    bool skip = false;
    for (const char* name : without) skip = skip || SameName(field.name, name);
    if (!skip) fields.push_back(field);
  }
  return fields;
}

void Resize(std::vector<TFieldDef>& fields, std::string_view name, std::uint8_t size) {
  for (TFieldDef& field : fields) {
    if (SameName(field.name, name)) field.size = size;
  }
}

// Floats shown as amounts, as the report lists give them.
void AmountFormat(std::vector<TFieldDef>& fields, const char* format = "###,##0.00") {
  for (TFieldDef& field : fields) {
    if (field.type == TFieldType::Float && field.display_format.empty()) field = field.Format(format);
  }
}

TTableDef Report(std::string name, std::vector<TFieldDef> fields, std::vector<TIndexDef> indexes,
                 std::string component = {}) {
  return {
      .name = std::move(name),
      .database = TDatabaseKind::Local,
      .data_module = "TFormDatosLocal",
      .component = std::move(component),
      .fields = std::move(fields),
      .indexes = std::move(indexes),
  };
}

}  // namespace

void AddReportTables(std::vector<TTableDef>& tables) {
  std::vector<TTableDef> reports;

  // Breakdown list (vehicle and equipment rows), in its own list's order.
  // The five indexes keep each report's groups together: company, the
  // report's second key, vehicle, then the breakdown by its start date.
  reports.push_back(Report(
      "ListaAverias",
      {Codigo(), I("ORDEN"), I("COD_AVERIA"), I("MATRICULA"), I("COD_EQUIPO"), S("S_MATRICULA", 12),
       S("COD_UNIDAD", 10), S("EMPRESA", 30), S("MARCA", 20), S("MODELO", 20), S("TIPO_VEHI", 30),
       D("FECHAINICIO"), D("FECHAFIN"), S("ESTADO", 1), I("ESTADO_AVER"), M("AVERIA"), M("REPARACION"),
       M("OBSERVACIONES"), I("KILOMETROS").Format("#,###,###"), F("HORAS"), I("TALLER"), S("S_TALLER", 40),
       S("FACTURA", 12), S("NUM_PEDIDO", 15), I("DIAS_TALLER"), S("S_CONDUCTOR", 40), S("S_SERVICIO", 60),
       S("S_GRUPO_AVERIAS", 100), Prueba()},
      {Ix("Orden_Fecha", "EMPRESA;S_MATRICULA;FECHAINICIO;COD_AVERIA"),
       Ix("Orden_Taller", "EMPRESA;S_TALLER;S_MATRICULA;FECHAINICIO;COD_AVERIA"),
       Ix("Orden_Grupo", "EMPRESA;S_GRUPO_AVERIAS;S_MATRICULA;FECHAINICIO;COD_AVERIA"),
       Ix("Orden_Pedido", "EMPRESA;NUM_PEDIDO;S_MATRICULA;FECHAINICIO;COD_AVERIA"),
       Ix("Orden_CodUnidad", "EMPRESA;COD_UNIDAD;S_MATRICULA;FECHAINICIO;COD_AVERIA")}));

  // Equipment breakdown list, as its list gives it; the brand, model and
  // plate texts and the group text without a size take the equipment
  // breakdown's (20).
  reports.push_back(Report(
      "ListaAveriasEqui",
      {Codigo(), S("S_EMPRESA", 30), S("S_EQUIPO", 40), S("MARCA_EQUI", 20), S("MODELO_EQUI", 20),
       S("MATRI_EQUI", 20), S("COD_EQUI", 10), I("EQUIPO"), I("COD_AVERIA"), D("FECHAINICIO"), D("FECHAFIN"),
       S("ESTADO", 1), M("REPARACION"), M("AVERIA"), S("S_TALLER", 40), S("FACTURA", 12), M("OBSERVACIONES"),
       I("SERVICIO"), S("S_SERVICIO", 60), I("DIAS_TALLER"), S("ALBARAN", 12), D("GARANTIA_REP"),
       D("GARANTIA_MAT"), S("MATRI_VEHI", 12), Prueba(), S("S_GRUPO_AVERIAS", 20), I("ESTADO_AVER")},
      {Ix("Orden_Fecha", "S_EMPRESA;MATRI_EQUI;FECHAINICIO")}, "TblLisAverEqui"));

  // Expiry notices report: the notice's fields of its list, then the make
  // and model names; read by company, plate and control (the report's groups).
  {
    const TTableDef& source = Main(tables, "CaducaControles");
    std::vector<TFieldDef> fields =
        Pick(source, {"CODIGO", "S_MATRICULA", "S_TIPO_CONTROL", "CADUCIDAD", "DIAS_FALTAN", "MATRICULA",
                      "TIPO_CONTROL", "HAY_NOTAS", "COD_UNIDAD", "fPrueba", "NUEVA_FECHA", "NOTAS", "ESTADO_VEHI",
                      "CADUCADO", "S_EMPRE_SERV", "EMPRE_MATRI", "S_EMPRE_MATRI"});
    Resize(fields, "S_EMPRE_MATRI", 30);
    fields.push_back(S("MARCA", 20));
    fields.push_back(S("MODELO", 20));
    reports.push_back(
        Report("ListaCaducaControles", fields, {Ix("Orden_Matri", "S_EMPRE_MATRI;S_MATRICULA;S_TIPO_CONTROL")}));
  }

  // Equipment list: the machine's fields from MATRI_EQUI to NOTAS under an
  // own key, plus the machine's code. Index "Empre_X" leads with the
  // company, then X; "Matri_X" is X, then the machine's plate (the report
  // groups on X, so the plate comes within it); X: MatriE the plate,
  // MatriV the vehicle's plate, Equi the type, Marca, Modelo, Fecha the
  // entry date, Loca the location.
  {
    const TTableDef& source = Main(tables, "Equipos1");
    std::vector<TFieldDef> fields = {Codigo()};
    bool in_range = false;
    for (const TFieldDef& field : source.fields) {
      in_range = in_range || SameName(field.name, "MATRI_EQUI");
      if (in_range) fields.push_back(field);
      if (SameName(field.name, "NOTAS")) break;
    }
    for (TFieldDef& field : fields) {
      if (SameName(field.name, "FECHA_ALTA")) field.type = TFieldType::DateTime;
      if (SameName(field.name, "HORAS_TRABAJO")) field = field.Format("#,###,##0.00");
    }
    fields.push_back(I("COD_EQUI"));
    std::vector<TIndexDef> indexes;
    const std::pair<const char*, const char*> keys[] = {
        {"MatriE", "MATRI_EQUI"}, {"MatriV", "S_MATRI_VEHI"},  {"Equi", "S_TIPO_EQUI"},     {"Marca", "S_MARCA_EQUI"},
        {"Modelo", "S_MODELO_EQUI"}, {"Fecha", "FECHA_ALTA"}, {"Loca", "S_LOCALIZACION"}};
    for (const auto& [suffix, key] : keys) indexes.push_back(Ix(std::string("Empre_") + suffix, std::string("S_EMPRESA;") + key));
    for (const auto& [suffix, key] : keys) {
      const std::string fields_key = SameName(key, "MATRI_EQUI") ? "MATRI_EQUI" : std::string(key) + ";MATRI_EQUI";
      indexes.push_back(Ix(std::string("Matri_") + suffix, fields_key));
    }
    reports.push_back(Report("ListaEquiVehi", fields, indexes));
  }

  // Equipment breakdown history report, as its list gives it.
  reports.push_back(Report(
      "ListaHistoAverEqui",
      {Codigo(), I("COD_AVERIA"), D("FECHAINICIO"), D("FECHAFIN"), S("FACTURA", 12), F("HORAS").Format("###,##0.00"),
       S("S_TALLER", 40), S("S_GRUPO_AVERIAS", 20), S("S_SERVICIO", 60), M("REPARACION"), M("OBSERVACIONES"),
       S("S_EMPRESA", 30), S("S_COD_EQUI", 10), S("S_EQUIPO", 40), S("S_MATRI_EQUI", 20), S("S_MARCA_EQUI", 20),
       S("S_MODELO_EQUI", 20), Prueba(), I("EQUIPO"), I("DIAS_TALLER"), M("AVERIA")},
      {Ix("Orden_Empre", "S_EMPRESA;S_MATRI_EQUI;FECHAINICIO"), Ix("Orden_Matri", "S_MATRI_EQUI;FECHAINICIO")}));

  // Returns history report: the history's fields, amounts as amounts.
  {
    std::vector<TFieldDef> fields = Main(tables, "HistoDevoRep").fields;
    AmountFormat(fields);
    reports.push_back(Report("ListaHistoDevoRep", fields, {Ix("Orden_Albaran", "ALBARAN")}));
  }

  // Equipment maintenance history report, as its list gives it.
  reports.push_back(Report(
      "ListaHistoManttoEqui",
      {Codigo(), I("COD_MANTTO"), I("COD_EQUIPO"), I("TALLER"), D("FECHA"), F("HORAS"), S("S_TALLER", 40),
       S("FACTURA", 15), M("NOTAS"), S("ANVERSO", 250), S("REVERSO", 250), S("S_EMPRESA", 40), S("COD_UNIDAD", 10),
       S("MATRI_EQUI", 20), S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), S("S_EQUIPO", 40), Prueba()},
      {Ix("Orden_Empre", "S_EMPRESA;MATRI_EQUI;FECHA"), Ix("Orden_Matri", "MATRI_EQUI;FECHA")}));

  // Tyre history report: the tyre history's fields less the per-wheel
  // states, plus the locations 2 to 24; two empty calculated figures. The
  // six indexes have the tyre history's keys, each within its vehicle
  // (company, then plate) so one vehicle prints as one group.
  {
    std::vector<TFieldDef> fields;
    for (const TFieldDef& field : Main(tables, "HistoRuedas").fields) {
      if (field.name.rfind("ESTADO_", 0) != 0) fields.push_back(field);
    }
    for (int n = 2; n <= 24; ++n) fields.push_back(I("LOCALIZACION_" + std::to_string(n)));
    TTableDef report = Report(
        "ListaHistoNeu", fields,
        {Ix("Orden_Fecha", "S_EMPRESA;S_MATRICULA;FECHA"), Ix("Orden_Fecha_Susti", "S_EMPRESA;S_MATRICULA;FECHA_SUSTI"),
         Ix("Orden_KmSusti", "S_EMPRESA;S_MATRICULA;KM_SUSTI"), Ix("Orden_HorasSusti", "S_EMPRESA;S_MATRICULA;HORAS_SUSTI"),
         Ix("Orden_Taller", "S_EMPRESA;S_MATRICULA;S_TALLER;FECHA"), Ix("Orden_Factura", "S_EMPRESA;S_MATRICULA;FACTURA")});
    report.virtual_fields = {Calc("KmRueda", TFieldType::Integer), Calc("HorasRueda", TFieldType::Float)};
    reports.push_back(report);
  }

  // A purchase order, its lines and its receptions, each field as the
  // order, line or reception table has it (text sizes of the lists).
  {
    const TTableDef& order = Main(tables, "PedidoRep");
    reports.push_back(Report("ListaPedidos",
                             Pick(order, {"CODIGO", "NUM_PEDIDO", "PROVEEDOR", "FECHA_PEDIDO", "OBSERVACIONES",
                                          "ESTADO", "REFERENCIA", "DENOMINACION", "OPERARIO", "fPrueba",
                                          "S_PROVEEDOR", "S_OPERARIO"}),
                             {Ix("Orden_Pedido", "NUM_PEDIDO")}));
    // I_PROVEEDOR and I_ARTICULO: the supplier's and the article's codes
    // (the line's COD_PROVEEDOR and COD_ARTICULO).
    const TTableDef& line = Main(tables, "Repuestos");
    std::vector<TFieldDef> lines = Pick(line, {"CODIGO", "PEDIDO", "ARTICULO", "REFERENCIA", "FECHA", "PROVEEDOR",
                                               "CANTIDAD", "PRECIO", "OBSERVACIONES", "CANTIDAD_REC"});
    lines.push_back(I("I_PROVEEDOR"));
    lines.push_back(I("I_ARTICULO"));
    for (TFieldDef field : Pick(line, {"fPrueba", "MEDIDA", "TIPO", "FAMILIA", "S_FAMILIA", "COD_PEDIDO",
                                       "IMPUESTOS", "TIPO_IMPUESTO", "ANIO", "IMPORTE", "TIPO_DESCUENTO",
                                       "DESCUENTO", "BASE_IMPONIBLE", "TOTAL"})) {
      lines.push_back(field);
    }
    reports.push_back(Report("ListaRepuPed", lines, {Ix("Orden_Articulo", "ARTICULO")}));
    const TTableDef& reception = Main(tables, "RecepRep");
    reports.push_back(Report(
        "ListaReceRep",
        Pick(reception, {"CODIGO", "NUM_PEDIDO", "FECHA_PEDIDO", "FECHA", "REFERENCIA", "ARTICULO", "PEDIDO_POR",
                         "PROVEEDOR", "CANTIDAD_REC", "PRECIO", "OBSERVACIONES", "OPERARIO", "RECIBIDO_POR",
                         "fPrueba", "COD_ARTICULO", "MEDIDA", "TIPO", "FAMILIA", "S_FAMILIA", "IMPUESTOS",
                         "TIPO_IMPUESTO", "COD_PEDIDO", "IMPORTE", "TIPO_DESCUENTO", "DESCUENTO", "BASE_IMPONIBLE",
                         "TOTAL", "ALBARAN"}),
        {Ix("Orden_Articulo", "ARTICULO")}));
  }

  // Parts issue reports: the issue's stored fields in its list's order
  // (plate texts 20 wide), grouped by vehicle, machine, family, article or
  // supplier, then the issue date.
  {
    const TTableDef& source = Main(tables, "SalidaRep");
    std::vector<TFieldDef> fields = Pick(
        source, {"CODIGO", "REFERENCIA", "ARTICULO", "S_MATRI_VEHI", "MARCA_MATRI", "MODELO_MATRI", "FECHA",
                 "COD_AVERIA", "REPARACION", "OBSERVACIONES", "CANTIDAD", "PRECIO", "COD_MANTTO", "MANTENIMIENTO",
                 "IMPUESTOS", "IMPORTE", "MATRI_VEHI", "fPrueba", "COD_ARTICULO", "GRUPO_REPU", "EQUIPO",
                 "COD_EQUIPO", "COD_MANTTO_EQUI", "COD_AVER_EQUI", "MEDIDA", "TIPO", "TIPO_IMPUESTO", "COD_NEU",
                 "S_GRUPO_REPU", "PROVEEDOR", "S_PROVEEDOR", "TIPO_DESCUENTO", "DESCUENTO", "REVISION",
                 "COD_DOTACION", "COD_ACCIDENTE", "COD_UNIDAD", "MARCA_ARTI", "MODELO_ARTI", "BASE_IMPONIBLE",
                 "TOTAL", "COD_EPI", "PERSONAL", "S_PERSONAL", "F_VEHICULO", "F_EQUIPO", "F_OTROS", "COD_BARRAS",
                 "MATRI_EQUI", "S_MATRI_EQUI"});
    AmountFormat(fields);
    reports.push_back(Report("ListaSalidaRep", fields,
                             {Ix("Orden_Matri_Vehi", "S_MATRI_VEHI;FECHA"), Ix("Orden_Matri_Equi", "S_MATRI_EQUI;FECHA"),
                              Ix("Orden_Familia", "S_GRUPO_REPU;FECHA"), Ix("Orden_Articulo", "ARTICULO;FECHA"),
                              Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA")}));
  }

  // Stock report: the article's columns but its pictures and scanned
  // document; grouped by article, supplier or family.
  {
    std::vector<TFieldDef> fields = AllBut(Main(tables, "StockRep"),
                                           {"IMAGEN1", "IMAGEN2", "IMAGEN3", "IMAGEN4", "DOC_ESCANEADO"});
    AmountFormat(fields);
    reports.push_back(Report("ListaStockRep", fields,
                             {Ix("Orden_Articulo", "ARTICULO"), Ix("Orden_Proveedor", "S_PROVEEDOR;ARTICULO"),
                              Ix("Orden_Grupo", "S_GRUPO;ARTICULO")},
                             "TblListaStockRepu"));
  }

  // The staged report rows of the common list services, with the fields
  // those services write (no index is named for the next-due rows: the
  // report reads them in the order they were written; the works report
  // reads its rows by company or machine, then start date).
  reports.push_back(Report("ListaProxManttoEqui",
                           {Codigo(), S("EMPRESA", 30), S("S_EQUIPO", 40), F("HORAS"), S("MATRI_EQUI", 20),
                            S("COD_EQUI", 10), S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), D("FECHA"),
                            S("TAREA", 40), D("FECHAPROXMANTTO"), F("HORASPROXMANTTO")},
                           {}));
  reports.push_back(Report("ListaTrabajosEqui",
                           {Codigo(), S("EMPRESA", 40), I("COD_EQUIPO"), S("S_EQUIPO", 30), S("MATRI_EQUI", 20),
                            S("COD_EQUI", 10), S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), F("HORAS_TRABAJO"),
                            D("FECHA_INI"), M("TRABAJO"), M("NOTAS"), F("HORAS_ANTERIOR"), F("HORAS_ACTUAL"),
                            F("HORAS_EQUIPO"), D("FECHA_FIN"), S("COD_UNIDAD", 10)},
                           {Ix("Empre_Fecha", "EMPRESA;MATRI_EQUI;FECHA_INI"), Ix("Matri_Fecha", "MATRI_EQUI;FECHA_INI")}));
  {
    const TTableDef& interval = Main(tables, "IntervalosMantto");
    std::vector<TFieldDef> fields = {Codigo(), S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20),
                                     S("MODELO", 20), S("S_MATRICULA", 12), I("MATRICULA"), I("KM_ACTUAL"),
                                     F("HORAS"), S("TIPO_VEHI", 30), I("TAREA"), S("S_TAREA", 40)};
    for (TFieldDef field : Pick(interval, {"INTERVALOKM", "INTERVALOMESES", "INTERVALODIAS", "INTERVALOHORAS",
                                           "OBSERVACIONES"})) {
      fields.push_back(field);
    }
    // The vehicle report dialog selects Empre_Tarea with a company filter,
    // else Matri_Tarea.
    reports.push_back(Report("ListaIntervalos", fields,
                             {Ix("Empre_Tarea", "EMPRESA;S_MATRICULA;S_TAREA"), Ix("Matri_Tarea", "S_MATRICULA;S_TAREA")}));
  }

  // Accident reports (live and history), as their list gives them; the
  // table carries the sort orders of the accident grids it is printed in
  // (same names and keys as the accidents' own).
  {
    std::vector<TFieldDef> fields = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("EMPRESA", 30), S("COD_UNIDAD", 10), S("S_MARCA", 20),
        S("S_MODELO", 20), S("TIPO_VEHI", 30), D("FECHA"), S("S_CONDUCTOR", 40), S("S_TALLER", 40),
        S("MATRICULA_CON", 12), S("MARCA_CON", 20), S("MODELO_CON", 20), S("PROPIETARIO", 40),
        S("CONDUCTOR_CON", 40), M("DATOS_CONDUCTOR"), M("DATOS_CONDUC_CON"), S("SEGURO_CON", 40),
        S("POLIZA_CON", 20), M("DANOS_PRO"), M("DANOS_AJE"), M("OBSERVACIONES"), M("DESCRIPCION"), D("COMUNICADO"),
        S("FACTURA", 12), S("IMAGEN1", 250), S("IMAGEN2", 250), S("IMAGEN3", 250), S("IMAGEN4", 250),
        I("KILOMETROS"), F("HORAS"), I("COD_ACCIDENTE"), D("ENTRA_TALLER"), D("SALE_TALLER"), I("DIAS_TALLER"),
        M("MATERIALES"), S("CAMINO", 60), S("ANVERSO", 250), S("REVERSO", 250)};
    for (const char* side : {"MAT", "MOB"}) {
      const std::string suffix = std::string("_") + side;
      fields.push_back(F("IMPORTE" + suffix));
      fields.push_back(I("TIPO_DESCTO" + suffix));
      fields.push_back(F("DESCUENTO" + suffix));
      fields.push_back(F("BASE_IMPO" + suffix));
      fields.push_back(I("TIPO_IMPUESTO" + suffix));
      fields.push_back(F("IMPUESTOS" + suffix));
      fields.push_back(F("TOTAL" + suffix));
    }
    fields.push_back(F("TOTAL"));
    fields.push_back(Prueba());
    reports.push_back(Report("ListaAccidentes", fields, Main(tables, "Accidentes").indexes));
  }

  // Controls history report, as its list gives it; rows by plate and
  // control type, or by company first.
  {
    std::vector<TFieldDef> fields = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), S("COD_UNIDAD", 10), S("MARCA", 20), S("MODELO", 20),
        S("TIPO_VEHI", 30), I("EMPRE_MATRI"), S("S_EMPRE_MATRI", 30), I("TIPO_CONTROL"), S("S_TIPO_CONTROL", 40),
        I("EMPRE_SERV"), S("S_EMPRE_SERV", 40), D("RENOVACION"), D("CADUCIDAD"), D("NUEVA_FECHA"),
        S("DIAS_FALTAN", 20), S("POLIZA_SEG", 20), F("IMPORTE"), F("CONTROL_EMISIONES"), F("BASE_IMPONIBLE"),
        F("IMPUESTOS"), F("TASA_TRAFICO"), F("CONSORCIO"), F("TOTAL"), I("TIPO_IMPUESTO")};
    AmountFormat(fields);
    for (TFieldDef field : {F("I_TIPO_IMPUESTO"), S("ESTADO_VEHI", 2), M("OBSERVACIONES"), M("NOTAS"),
                            S("HAY_NOTAS", 2), S("ANVERSO", 250), S("REVERSO", 250), Prueba()}) {
      fields.push_back(field);
    }
    reports.push_back(Report("ListaHistoControles", fields,
                             {Ix("Matri_Control", "S_MATRICULA;S_TIPO_CONTROL;RENOVACION"),
                              Ix("Empre_Control", "S_EMPRE_MATRI;S_MATRICULA;S_TIPO_CONTROL;RENOVACION")}));
  }

  // Readings reports (kilometres and hours), as their lists give them, read
  // by company, vehicle and date.
  reports.push_back(Report(
      "ListaKilometros",
      {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20),
       S("MODELO", 20), S("TIPO_VEHI", 30), D("FECHA"), I("KM_ANTERIOR").Format("#,###,###"),
       I("KM_ACTUAL").Format("#,###,###"), I("RECORRIDO_VEHI"), M("NOTAS"), I("COD_KM"), I("MATRI_REMOL"),
       S("S_MATRI_REMOL", 20), S("MOTIVO", 20), Prueba()},
      {Ix("Orden_Empre", "EMPRESA;S_MATRICULA;FECHA")}));
  reports.push_back(Report(
      "ListaHorasTrab",
      {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("EMPRESA", 30), S("COD_UNIDAD", 10), S("MARCA", 20),
       S("MODELO", 20), S("TIPO_VEHI", 30), F("HORAS_VEHI").Format("###,##0.00"), D("FECHA"),
       F("HORAS_ANT").Format("###,##0.00"), F("HORAS_ACT").Format("###,##0.00"),
       F("HORAS_TRABAJO").Format("###,##0.00"), M("NOTAS"), Prueba()},
      {Ix("Orden_Empre", "EMPRESA;S_MATRICULA;FECHA")}));

  // Tyre list, in the data module's order; Orden_Fecha keeps each vehicle's
  // rows together (company, plate), then the date.
  reports.push_back(Report(
      "ListaNeu",
      {D("FECHA"), S("MARCA", 20), M("OBSERVACIONES"), I("MATRICULA"), S("EMPRESA", 30), S("COD_UNIDAD", 10),
       S("MODELO", 20), I("KM_ACTUAL").Format("###,###"), I("KM_RUEDA").Format("###,###"),
       I("KILOMETROS").Format("###,###"), F("HORAS").Format("###,##0.00"), S("TALLER", 40), S("FACTURA", 12),
       Codigo(), Prueba(), S("TIPO_VEHI", 30), F("HOR_ACTUAL").Format("###,##0.00"), I("COD_NEU"), I("CANTIDAD"),
       M("LOCALIZACION"), F("HORAS_RUEDA"), S("S_MATRICULA", 12)},
      {Ix("Orden_Fecha", "EMPRESA;S_MATRICULA;FECHA")}));

  // Material orders list, one row per order line; the remaining quantity
  // is calculated.
  {
    TTableDef report = Report(
        "ListaPed",
        {Codigo(), I("NUM_PEDIDO"), D("FECHA"), S("MATRICULA", 20), S("ESTADO", 1), I("COD_MAT"), S("REFERENCIA", 20),
         S("MATERIAL", 40), F("CANT_PEDIDA").Format("###,##0.00"), F("CANT_RECIBIDA").Format("###,##0.00"),
         D("FE_RECIBIDO"), M("NOTAS_MAT"), F("TOT_RECIBIDO").Format("###,##0.00"), M("NOTAS_RECI"), Prueba()},
        {});
    report.virtual_fields = {Calc("Resto", TFieldType::Float)};
    reports.push_back(report);
  }

  // Protective equipment report: its list's subset of the issued items.
  // "Orden_Personal" and "Orden_Equipo" lead with the person's company and
  // name or the item; the dates order the other two.
  {
    std::vector<TFieldDef> fields = {
        Codigo(), S("S_EQUIPO", 40), D("FECHAENTREGA"), D("FECHACADUCA"), M("NOTAS"), F("CANTIDAD"), Prueba(),
        S("S_PERSONAL", 40), S("S_EMPRESA", 40), S("S_CARGO", 40), S("MEDIDA", 20), S("TIPO", 30), I("PROVEEDOR"),
        S("S_PROVEEDOR", 40), F("PRECIO"), F("IMPORTE"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("IMPUESTOS"),
        F("TOTAL"), S("REFERENCIA", 20)};
    AmountFormat(fields, "###,###,##0.00");
    reports.push_back(Report("ListaDatosEpi", fields,
                             {Ix("Orden_Personal", "S_EMPRESA;S_PERSONAL;FECHAENTREGA"),
                              Ix("Orden_Equipo", "S_EQUIPO;FECHAENTREGA"), Ix("Orden_Entrega", "FECHAENTREGA"),
                              Ix("Orden_Caduca", "FECHACADUCA")}));
  }

  // Work hours per person: one row per labour line, with the rate
  // look-ups; Orden_Personal gives the report's company and person groups.
  {
    std::vector<TFieldDef> fields = {Codigo(), I("OPERARIO"), S("S_OPERARIO", 40), I("MATRICULA"),
                                     S("S_MATRICULA", 12), D("FECHA"), F("HORAS_TRABAJO"), F("PRECIO_HORA"),
                                     F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"),
                                     I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), M("NOTAS"), Prueba(),
                                     I("EMPRESA"), S("S_EMPRESA", 30)};
    AmountFormat(fields);
    TTableDef report = Report("ListaHorTraPer", fields, {Ix("Orden_Personal", "S_EMPRESA;S_OPERARIO;FECHA")});
    report.virtual_fields = {
        Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO"),
        Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS")};
    reports.push_back(report);
  }

  // Vehicle expenses, one row per vehicle (or machine) and category; the
  // fields the run does not write take their type from their use. Orders:
  // company, vehicle, category; or vehicle, category.
  {
    std::vector<TFieldDef> fields = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), S("S_TIPO_VEHI", 30), S("COD_UNIDAD", 10), S("S_MARCA", 20),
        S("S_MODELO", 20), S("S_EMPRESA", 30), I("ORDEN_TAREA"), S("S_TAREA", 30), F("IMPORTE_MOB"),
        F("IMPUESTOS_MOB"), F("IMPORTE_MAT"), F("IMPUESTOS_MAT"), F("TOTAL"), S("S_MATRI_EQUI", 20),
        I("KILOMETROS"), F("HORAS"), I("ORDEN_COMBUS"), S("S_COMBUSTIBLE", 20), D("FECHA"), F("IMPORTE"),
        F("IMPUESTOS"), Prueba(), S("S_CONTROL", 40), M("NOTAS")};
    AmountFormat(fields);
    reports.push_back(Report("ListaGastos", fields,
                             {Ix("Orden_Empre", "S_EMPRESA;S_MATRICULA;ORDEN_TAREA"),
                              Ix("Orden_Matri", "S_MATRICULA;ORDEN_TAREA")}));
  }
  // Part lines of the vehicles' expenses; the four parts reports group by
  // date, vehicle, article or supplier.
  {
    std::vector<TFieldDef> fields = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), S("S_TIPO_VEHI", 30), S("COD_UNIDAD", 10),
        S("MARCA_VEHI", 20), S("MODELO_VEHI", 20), S("S_EMPRESA", 30), S("ARTICULO", 40), S("REFERENCIA", 30),
        S("TIPO", 30), S("MEDIDA", 20), S("S_PROVEEDOR", 40), D("FECHA"), M("NOTAS"), F("CANTIDAD"), F("PRECIO"),
        F("IMPORTE"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("IMPUESTOS"), F("TOTAL"), I("TIPO_DESCUENTO"),
        I("TIPO_IMPUESTO"), I("PROVEEDOR"), I("EQUIPO"), S("COD_EQUIPO", 10), S("MARCA_ARTI", 20),
        S("MODELO_ARTI", 20), I("COD_ARTICULO")};
    AmountFormat(fields);
    TTableDef report = Report("ListaRepu", fields,
                              {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Matri", "S_MATRICULA;FECHA"),
                               Ix("Orden_Articulo", "ARTICULO;FECHA"), Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA")});
    report.virtual_fields = {
        Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO"),
        Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS")};
    reports.push_back(report);
  }
  // Parts of a vehicle report: the vehicle parts' layout.
  {
    TTableDef report = Report("ListaRepuVehi", AllBut(Main(tables, "RepuMatri"), {}), {});
    // The vehicle's texts, so the vehicle report dialog can print the parts
    // under each of the vehicle list's sort orders, one vehicle's together.
    const TTableDef& vehicle = Main(tables, "Matriculas");
    for (TFieldDef field : Pick(vehicle, {"S_EMPRESA", "COD_UNIDAD", "S_TIPOVEHI", "S_MARCA", "S_MODELO", "KILOMETROS",
                                          "TOTAL_HORAS", "S_LOCALIZACION"})) {
      report.fields.push_back(field);
    }
    report.indexes = {Ix("Orden_Empre", "S_EMPRESA;S_MATRICULA;ARTICULO"), Ix("Orden_Matri", "S_MATRICULA;ARTICULO"),
                      Ix("Orden_CodUnidad", "COD_UNIDAD;S_MATRICULA;ARTICULO"),
                      Ix("Orden_TipoVehi", "S_TIPOVEHI;S_MATRICULA;ARTICULO"),
                      Ix("Orden_Marca", "S_MARCA;S_MATRICULA;ARTICULO"), Ix("Orden_Modelo", "S_MODELO;S_MATRICULA;ARTICULO"),
                      Ix("Orden_Km", "KILOMETROS;S_MATRICULA;ARTICULO"), Ix("Orden_Horas", "TOTAL_HORAS;S_MATRICULA;ARTICULO"),
                      Ix("Orden_LocaVehi", "S_LOCALIZACION;S_MATRICULA;ARTICULO")};
    reports.push_back(report);
  }

  // Vehicle list reports: the vehicle's fields (its list copies every
  // namesake), plus its code and the two print choices; an index under
  // each of the vehicle list's sort orders, and the state order.
  {
    const TTableDef& vehicle = Main(tables, "Matriculas");
    std::vector<TFieldDef> fields = vehicle.fields;
    fields.push_back(I("COD_MATRI"));
    fields.push_back(B("SELE_UNO"));
    fields.push_back(B("FOTO"));
    std::vector<TIndexDef> indexes = vehicle.indexes;
    // The state report groups by company, then state: a company's vehicles
    // stay together whatever their state.
    indexes.push_back(Ix("Orden_EstadoVehi", "S_EMPRESA;ESTADO_VEHI;MATRICULA"));
    reports.push_back(Report("ListaVehi", fields, indexes));
  }
  // Drivers of the vehicles, and the vehicles' state pictures: the driver
  // row's fields, the vehicle's texts and its fifteen pictures.
  {
    const TTableDef& vehicle = Main(tables, "Matriculas");
    std::vector<TFieldDef> fields = Main(tables, "ConductorVehi").fields;
    for (TFieldDef field : {S("EMPRESA", 30), S("S_MATRICULA", 12), S("TIPO_VEHI", 30), S("MARCA", 20),
                            S("MODELO", 20)}) {
      fields.push_back(field);
    }
    for (int n = 1; n <= 15; ++n) {
      fields.push_back(Like(vehicle, "RUTA_FOTO_ESTADO_" + std::to_string(n)));
      fields.push_back(Like(vehicle, "NOM_FOTO_ESTADO_" + std::to_string(n)));
    }
    reports.push_back(Report("ListaConductorVehi", fields,
                             {Ix("Orden_Conductor", "CONDUCTOR;S_MATRICULA"),
                              Ix("Orden_Matricula", "S_MATRICULA;CONDUCTOR")}));
  }
  // Route income: the itinerary line's fields, the tax the print choice
  // keeps, the itinerary text and the vehicle's texts.
  {
    std::vector<TFieldDef> fields = Main(tables, "ItinerariosRuta").fields;
    for (TFieldDef field : {F("IMPUESTOS"), S("S_ITINERARIO", 60), S("S_MARCA", 20), S("S_MODELO", 20),
                            S("S_TIPOVEHI", 30), S("COD_UNIDAD", 10), S("S_EMPRESA", 30)}) {
      fields.push_back(field);
    }
    reports.push_back(Report("ListaIngresos", fields,
                             {Ix("Orden_Empre", "S_EMPRESA;S_MATRICULA;FECHA"), Ix("Orden_Matri", "S_MATRICULA;FECHA")}));
  }

  // Cost per kilometre and hour, one row per vehicle and category.
  {
    TTableDef report = Report("GastoKm",
                              {Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), S("CONCEPTO", 30),
                               F("GASTO_KM").Format("###,##0.000"), F("GASTO_HORA").Format("###,##0.000"),
                               D("FECHA_DEL"), D("FECHA_AL")},
                              {Ix("Orden_Matri", "S_MATRICULA;CODIGO")});
    report.data_source = "DsGastoKm";
    reports.push_back(report);
  }
  // Cost simulations of one run of the program.
  {
    std::vector<TFieldDef> fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), F("COSTE_MANO_OBRA"),
                                     F("PRECIO_COMBUS"), F("CONSUMO_HOR_KM"), F("COSTE_DEPRECIACION"),
                                     F("COSTE_MANTENIMIENTO"), F("COSTE_CONSUMO"), F("COSTE_HOR_KM")};
    AmountFormat(fields);
    TTableDef report = Report("Simulacion", fields, {Ix("Orden_Matri", "S_MATRICULA")});
    report.data_source = "DsSimulacion";
    reports.push_back(report);
  }

  for (TTableDef& table : reports) tables.push_back(std::move(table));
}

}  // namespace schema::groups
