// Tables defined by another table's layout: the history twins of the main
// database (the source's fields plus the original record's code and the
// extras their lists name) and the local journals of staged child edits
// (the detail table's fields plus the staging fields). They are built
// from the source definitions here, never copied by hand, so a field added
// to a source reaches its twins.
#include <stdexcept>
#include <tuple>

#include "schema/table_groups.h"

namespace schema::groups {
namespace {

const TTableDef& Source(const std::vector<TTableDef>& tables, std::string_view name) {
  for (const TTableDef& table : tables) {
    if (table.database == TDatabaseKind::Main && SameName(table.name, name)) return table;
  }
  throw std::logic_error("schema: derived table without its source " + std::string(name));
}

bool Has(const std::vector<TFieldDef>& fields, std::string_view name) {
  for (const TFieldDef& field : fields) {
    if (SameName(field.name, name)) return true;
  }
  return false;
}

std::vector<TFieldDef> Without(std::vector<TFieldDef> fields, std::initializer_list<const char*> names) {
  std::erase_if(fields, [&](const TFieldDef& field) {
    for (const char* name : names) {
      if (SameName(field.name, name)) return true;
    }
    return false;
  });
  return fields;
}

// Appends each field the list does not hold yet.
void Plus(std::vector<TFieldDef>& fields, std::initializer_list<TFieldDef> extras) {
  for (const TFieldDef& field : extras) {
    if (!Has(fields, field.name)) fields.push_back(field);
  }
}

// A history twin in the main database: the source's fields (less
// `without`), then `plus`; the source's lookups and calculated fields and,
// unless given, its indexes.
TTableDef Twin(const std::vector<TTableDef>& tables, std::string_view source_name, std::string name,
               std::string data_module, std::string component, std::initializer_list<const char*> without,
               std::initializer_list<TFieldDef> plus) {
  const TTableDef& source = Source(tables, source_name);
  TTableDef twin{
      .name = std::move(name),
      .data_module = std::move(data_module),
      .component = std::move(component),
      .fields = Without(source.fields, without),
      .virtual_fields = source.virtual_fields,
      .indexes = source.indexes,
  };
  Plus(twin.fields, plus);
  return twin;
}

// A local journal: the detail table's stored fields (less `without`), the
// staging fields a journal keeps of every row it copies unless its own
// list says it holds just the line's fields, then its own extras.
enum class TStaging { Added, AsTheLine };
TTableDef Journal(const std::vector<TTableDef>& tables, std::string_view source_name, std::string name,
                  std::initializer_list<TFieldDef> extras = {}, TStaging staging = TStaging::Added,
                  std::initializer_list<const char*> without = {}) {
  const TTableDef& source = Source(tables, source_name);
  TTableDef journal{
      .name = std::move(name),
      .database = TDatabaseKind::Local,
      .data_module = "TFormDatosLocal",
      .fields = Without(source.fields, without),
  };
  if (staging == TStaging::Added) {
    Plus(journal.fields,
         {S("ACCION", 10), B("MODIFICADO").Default("False"), I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD")});
  }
  Plus(journal.fields, extras);
  return journal;
}

}  // namespace

void AddDerivedTables(std::vector<TTableDef>& tables) {
  std::vector<TTableDef> derived;

  // The vehicle history: one row per archived vehicle, keyed by the
  // vehicle's code. Its list gives MATRICULA 20 where the vehicle record
  // has 12: the history keeps the wider plate.
  {
    TTableDef histo = Twin(tables, "Matriculas", "HistoMatriculas", "TFormDatos1", "TblHistoMatri", {},
                           {I("COD_MATRI")});
    for (TFieldDef& field : histo.fields) {
      if (field.name == "MATRICULA") field.size = 20;
    }
    histo.data_source = "DsHistoMatri";
    histo.indexes = {Ix("Orden_Matri", "MATRICULA"), Ix("Orden_CodUnidad", "COD_UNIDAD"),
                     Ix("Orden_TipoVehi", "S_TIPOVEHI;MATRICULA"), Ix("Orden_Empre_Matri", "S_EMPRESA;MATRICULA")};
    derived.push_back(histo);
  }

  // The maintenance history: the record's fields plus its code before the
  // move, year, month text and company; a CODIGO of its own (the source's).
  derived.push_back(Twin(tables, "Mantenimiento", "HistoMantto", "TFormDatos", "TblHistoMantto", {},
                         {I("COD_MANTTO"), I("ANIO"), S("MES", 10), I("EMPRESA")}));
  // The maintenance lines' twins keep the lines' fields as they are.
  derived.push_back(Twin(tables, "HorasRepMantto", "HistoHorRepMantto", "TFormDatos1", "", {}, {}));
  derived.push_back(Twin(tables, "RepuMantto", "HistoRepuMantto", "TFormDatos1", "", {}, {}));
  // Its component follows the line's (TblRepExtMtto): TblHistoRepExtMtto.
  derived.push_back(Twin(tables, "RepExternaMantto", "HistoRepExtMantto", "TFormDatos1", "TblHistoRepExtMtto", {}, {}));
  derived.push_back(
      Twin(tables, "TareasManttoRealizadas", "HistoTareasManttoReali", "TFormDatos1", "TblHistoTarManReali", {}, {}));
  derived.push_back(Twin(tables, "OtrasTarManttoReali", "HistoOtrasTarManReali", "TFormDatos1", "", {}, {}));

  // The tool-allotment history: no staging fields, no lookups; its own
  // duration text; indexes by tool, entry and leaving date.
  {
    TTableDef histo = Twin(tables, "Dotacion", "HistoDotacion", "TFormDatos1", "",
                           {"ACCION", "MODIFICADO", "COD_ARTICULO_OLD", "CANTIDAD_OLD"}, {});
    for (TFieldDef& field : histo.fields) {
      if (field.type == TFieldType::Float) field = field.Format("###,###,##0.00");
    }
    histo.data_source = "DsHistoDotacion";
    histo.virtual_fields = {Calc("Duracion", TFieldType::String, 30)};
    histo.indexes = {Ix("Orden_Herra", "S_HERRAMIENTA"), Ix("Orden_FechaA", "FECHA_ALTA"),
                     Ix("Orden_FechaB", "FECHA_BAJA")};
    derived.push_back(histo);
  }

  // The breakdown history (a closed breakdown: no ESTADO_AVER) and its
  // lines. The parts history lacks the family name and the staging fields
  // and has two fields of its own the move never fills.
  {
    TTableDef histo = Twin(tables, "Averias", "HistoAverias", "TFormDatos", "", {"ESTADO_AVER"},
                           {I("COD_AVERIA"), S("MARCA", 20), S("MODELO", 20), S("TIPO_VEHI", 30)});
    histo.data_source = "DsHistoAverias";
    histo.indexes.push_back(Ix("Orden_Factura", "FACTURA"));
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "GrupoAveriaRealizada", "HistoGrupAverReali", "TFormDatos1", "", {}, {});
    histo.data_source = "DsHistoGrupAverReali";
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "HorasRepAver", "HistoHorRepAver", "TFormDatos", "", {"ACCION", "MODIFICADO"}, {});
    histo.data_source = "DsHistoHorRepAver";
    std::erase_if(histo.virtual_fields, [](const TVirtualFieldDef& field) {
      return field.kind == TVirtualFieldDef::TKind::Calculated;
    });
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "RepuAverias", "HistoRepuAver", "TFormDatos", "",
                           {"S_GRUPO_REPU", "ACCION", "MODIFICADO", "COD_ARTICULO_OLD", "CANTIDAD_OLD"},
                           {B("OK_AVERIA"), S("S_GRUPO_AVER", 30)});
    histo.data_source = "DsHistoRepuAver";
    std::erase_if(histo.virtual_fields, [](const TVirtualFieldDef& field) {
      return field.kind == TVirtualFieldDef::TKind::Calculated;
    });
    histo.indexes = {Ix("Orden_Fecha", "FECHA")};
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "RepExterna", "HistoRepExterna", "TFormDatos1", "", {"ACCION", "MODIFICADO"}, {});
    histo.data_source = "DsHistoRepExterna";
    histo.virtual_fields = ExternalWorkLookups();
    derived.push_back(histo);
  }

  // Journals of the vehicle editor's and the maintenance editor's lines.
  derived.push_back(Journal(tables, "CombusVehi", "AuxCombusVehi", {B("ELIMINADO")}));
  derived.push_back(Journal(tables, "ConductorVehi", "AuxConductorVehi"));
  derived.push_back(Journal(tables, "Dotacion", "AuxDotacion", {I("COD_DOTACION")}));
  derived.push_back(Journal(tables, "RepuMatri", "AuxRepuMatri"));
  derived.push_back(Journal(tables, "IntervalosMantto", "AuxIntervalosMantto"));
  derived.push_back(Journal(tables, "HorasRepMantto", "AuxHorasRepMantto"));
  derived.push_back(Journal(tables, "RepuMantto", "AuxRepuMantto"));
  derived.push_back(Journal(tables, "TareasManttoRealizadas", "AuxTarManReali"));
  derived.push_back(Journal(tables, "OtrasTarManttoReali", "AuxOtrasTarManReali"));
  {
    TTableDef journal = Journal(tables, "RepExternaMantto", "AuxRepExtMantto");
    journal.component = "TblAuxRepExtMtto";
    derived.push_back(journal);
  }
  derived.push_back(Journal(tables, "PromedioMantto", "AuxPromedioMantto", {}, TStaging::AsTheLine));
  // Journals of the equipment editors' lines: the line's fields with the
  // staging ones (the maintenance labour journal without the machine's
  // text).
  derived.push_back(Journal(tables, "HorRepManttoEqui", "AuxHorRepManttoEqui", {}, TStaging::AsTheLine, {"S_EQUIPO"}));
  derived.push_back(Journal(tables, "HorRepAverEqui", "AuxHorRepAverEqui", {}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "RepExternaEqui", "AuxRepExternaEqui", {}, TStaging::AsTheLine));
  // The maintenance's external work keeps its own journal: a replay needs
  // the line's COD_MANTTO and labour tax, which the breakdown's lacks.
  derived.push_back(Journal(tables, "RepExtManttoEqui", "AuxRepExtManttoEqui", {}, TStaging::AsTheLine));

  // Journals of the breakdown editor's lines.
  // Their lists give them the line's stored fields (the parts journal
  // one flag more).
  derived.push_back(Journal(tables, "RepuAverias", "AuxRepuAver", {B("EDIT_AVERIA")}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "HorasRepAver", "AuxHorasRepAver", {}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "RepExterna", "AuxRepExterna", {}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "GrupoAveriaRealizada", "AuxGrupoAverReali"));

  // Protective equipment: the history has the issued item's stored fields
  // and none of its look-ups; the journal lacks the bar code; the receipt
  // rows are the journal's plus their receipt flag.
  {
    TTableDef histo = Twin(tables, "DatosEpi", "HistoDatosEpi", "TFormDatos1", "", {}, {});
    histo.virtual_fields.clear();
    for (TFieldDef& field : histo.fields) {
      if (field.type == TFieldType::Float) field.display_format = "###,##0.00";
    }
    histo.indexes = {Ix("Orden_Entrega", "FECHAENTREGA"), Ix("Orden_Equipo", "S_EQUIPO"),
                     Ix("Orden_Caduca", "FECHACADUCA")};
    derived.push_back(histo);
  }
  derived.push_back(Journal(tables, "DatosEpi", "AuxDatosEpi", {}, TStaging::AsTheLine, {"COD_BARRAS"}));
  derived.push_back(
      Journal(tables, "DatosEpi", "AuxEpi", {B("ACTA_ENTREGA")}, TStaging::AsTheLine, {"COD_BARRAS"}));
  // The personnel copy kept with the protective-equipment history: the
  // person's fields less the documents it never copies, plus four of its
  // own the move never writes.
  {
    TTableDef histo = Twin(tables, "Conductores", "HistoConductores", "TFormDatos1", "",
                           {"FECHA_CAP", "VALIDEZ_CAP", "CADUCA_CAP", "CADUCA_DES_TAR", "VALIDEZ_DES_TAR",
                            "RENOV_DES_TAR", "RENOV_TAR", "VALIDEZ_TAR", "CADUCA_TAR", "TIPO_CONTRATO",
                            "DURACION_CONTRATO", "FECHA_ADR", "VALIDEZ_ADR", "CADUCA_ADR", "FECHA_EXP_CAP",
                            "FECHA_EXP_ADR"},
                           {I("COD_CONDUCTOR"), I("VALIDEZ_M"), D("CADUCA_TAR_CON"), I("VALIDEZ_T"),
                            D("FECHA_RENOV_TAR")});
    histo.virtual_fields = {Calc("sNif", TFieldType::String, 12), Calc("CaducaTarCon", TFieldType::Date),
                            Calc("sSituacionLaboral", TFieldType::String, 20), Calc("CaducaPerCon", TFieldType::Date),
                            Calc("CaducaPuntos", TFieldType::Date)};
    histo.indexes = {Ix("Orden_Conductor", "CONDUCTOR")};
    derived.push_back(histo);
  }

  // Accident history: the accident less its materials note, document
  // folder and the twelve intermediate amounts, plus its code; the lines'
  // twins keep every field and only the look-ups.
  derived.push_back(Twin(tables, "Accidentes", "HistoAccidentes", "TFormDatos1", "",
                         {"MATERIALES", "CAMINO", "IMPORTE_MAT", "TIPO_DESCTO_MAT", "DESCUENTO_MAT", "BASE_IMPO_MAT",
                          "TIPO_IMPUESTO_MAT", "IMPUESTOS_MAT", "IMPORTE_MOB", "TIPO_DESCTO_MOB", "DESCUENTO_MOB",
                          "BASE_IMPO_MOB", "TIPO_IMPUESTO_MOB", "IMPUESTOS_MOB"},
                         {I("COD_ACCIDENTE")}));
  for (const auto& [source, name] : {std::pair{"HorasRepAccidentes", "HistoHorRepAcci"},
                                     std::pair{"RepuAccidentes", "HistoRepuAcci"},
                                     std::pair{"RepExternaAcci", "HistoRepExtAcci"}}) {
    TTableDef histo = Twin(tables, source, name, "TFormDatos1", "", {}, {});
    std::erase_if(histo.virtual_fields, [](const TVirtualFieldDef& field) {
      return field.kind == TVirtualFieldDef::TKind::Calculated;
    });
    derived.push_back(histo);
  }
  derived.push_back(Journal(tables, "HorasRepAccidentes", "AuxHorasRepAcci", {}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "RepExternaAcci", "AuxRepExternaAcci", {}, TStaging::AsTheLine));
  {
    TTableDef journal = Journal(tables, "RepuAccidentes", "AuxRepuAccidentes", {}, TStaging::AsTheLine);
    for (TFieldDef& field : journal.fields) {
      if (field.name == "COD_BARRAS") field.size = 20;  // as its own list gives it
    }
    derived.push_back(journal);
  }
  // Fines history and its documents; the fine's amount without format.
  {
    TTableDef histo = Twin(tables, "Multas", "HistoMultas", "TFormDatos1", "", {}, {I("COD_MULTA")});
    histo.data_source = "DsHistoMultas";
    derived.push_back(histo);
  }
  derived.push_back(Twin(tables, "DocVinc", "HistoDocVin", "TFormDatos1", "", {}, {}));
  {
    TTableDef lista = Twin(tables, "Multas", "ListaMultas", "TFormDatosLocal", "", {}, {I("COD_MULTA")});
    lista.database = TDatabaseKind::Local;
    for (TFieldDef& field : lista.fields) {
      if (field.name == "S_MATRICULA") field.size = 20;
    }
    lista.indexes.clear();
    for (const auto& [column, key] : {std::pair{"Fecha", "FECHA"}, std::pair{"Expediente", "EXPEDIENTE"},
                                      std::pair{"Conductor", "S_CONDUCTOR"}, std::pair{"Titular", "TITULAR"}}) {
      lista.indexes.push_back(Ix(std::string("Matri_") + column, std::string("S_MATRICULA;") + key));
      lista.indexes.push_back(Ix(std::string("Empre_") + column, std::string("S_EMPRESA;S_MATRICULA;") + key));
    }
    derived.push_back(lista);
  }

  // Equipment history: the machine plus its code; refuellings without the
  // staging mark and notes plus their code before the move; maintenance
  // without its labour money; the lines without their staging fields plus
  // the machine's name.
  {
    TTableDef histo = Twin(tables, "Equipos1", "HistoEquipos", "TFormDatos1", "", {"FECHA_CREAREG"}, {I("COD_EQUI")});
    histo.data_source = "DsHistoEquipos";
    // The archive keeps the carrier's plate at its former width.
    for (TFieldDef& campo : histo.fields) {
      if (campo.name == "S_MATRI_VEHI") campo.size = 12;
    }
    histo.indexes = {Ix("Orden_MatriVehi", "S_MATRI_VEHI"), Ix("Orden_Matri", "MATRI_EQUI"),
                     Ix("Orden_Equipo", "S_TIPO_EQUI"), Ix("Orden_Codigo", "COD_EQUIPO")};
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "CombusEqui", "HistoCombusEqui", "TFormDatos1", "",
                           {"ACCION", "NOTAS_1", "NOTAS_2", "NOTAS_3"}, {I("COD_COMBUS")});
    histo.data_source = "DsHistoCombusEqui";
    histo.indexes = EquipmentRefuellingIndexes(true);
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "ManttoEquipos", "HistoManttoEqui", "TFormDatos1", "",
                           {"IMPORTE_MO", "PRECIO_MOB", "DESCUENTO_MOB", "BASE_IMPO_MOB", "IMPUESTOS_MOB",
                            "TIPO_DESCUENTO", "TIPO_IMPUESTO", "HORAS_TRABAJO"},
                           {I("COD_MANTTO")});
    derived.push_back(histo);
  }
  const std::initializer_list<const char*> staging = {"ACCION", "MODIFICADO", "COD_ARTICULO_OLD", "CANTIDAD_OLD"};
  derived.push_back(Twin(tables, "TareasMttoEquiRealizadas", "HistoTarMttoEquiReali", "TFormDatos1", "", staging,
                         {S("S_EQUIPO", 40)}));
  derived.push_back(Twin(tables, "OtrasTarMttoEquiReali", "HistoOtrasTarMttoEquiReali", "TFormDatos1",
                         "TblHistoOtrasTarManEquiReali", staging, {S("S_EQUIPO", 40)}));
  {
    TTableDef histo = Twin(tables, "HorRepManttoEqui", "HistoHorRepMttoEqui", "TFormDatos1", "", staging,
                           {S("S_EQUIPO", 40)});
    histo.indexes = {Ix("Orden_Fecha", "FECHA")};
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "RepuManttoEqui", "HistoRepuMttoEqui", "TFormDatos1", "", staging,
                           {S("S_EQUIPO", 40), I("GRUPO_REPU"), S("S_GRUPO_REPU", 30), S("S_ARTICULO", 40),
                            S("COD_BARRAS", 60)});
    histo.indexes = {Ix("Orden_Fecha", "FECHA")};
    derived.push_back(histo);
  }
  derived.push_back(Twin(tables, "RepExtManttoEqui", "HistoRepExtManttoEqui", "TFormDatos1", "TblHistoRepExtMttoEqui",
                         staging, {S("S_EQUIPO", 40), I("MATRI_EQUI"), S("S_MATRI_EQUI", 20)}));

  // Equipment breakdown history: the breakdown plus its code before the
  // move and the two fields its history's steps add (the breakdown text
  // and its state); the lines keep their fields.
  {
    TTableDef histo = Twin(tables, "AveriasEqui", "HistoAverEqui", "TFormDatos1", "", {},
                           {I("COD_AVERIA")});
    histo.data_source = "DsHistoAverEqui";
    histo.indexes = {Ix("Orden_Fecha", "FECHAINICIO"), Ix("Orden_Salida", "FECHAFIN"),
                     Ix("Orden_Grupo", "S_GRUPO_AVERIAS;FECHAINICIO"), Ix("Orden_Taller", "S_TALLER;FECHAINICIO"),
                     Ix("Orden_Factura", "FACTURA")};
    derived.push_back(histo);
  }
  for (const auto& [source, name] : {std::pair{"HorRepAverEqui", "HistoHorAverEqui"},
                                     std::pair{"RepuAveriasEqui", "HistoRepuAverEqui"},
                                     std::pair{"RepExternaEqui", "HistoRepExtEqui"}}) {
    TTableDef histo = Twin(tables, source, name, "TFormDatos1", "", {}, {});
    histo.data_source = std::string("Ds") + name;
    derived.push_back(histo);
  }
  // The issue history: the issue less its three origin keys, plus the
  // route sheet's code.
  {
    TTableDef histo = Twin(tables, "SaleCombus", "HistoSaleCombus", "TFormDatos1", "",
                           {"COD_COMBUS_VEHI", "COD_COMBUS_EQUI", "COD_COMBUS_RUTA"}, {I("COD_RUTA")});
    histo.data_source = "DsHistoSaleCombus";
    derived.push_back(histo);
  }

  // The revision parts history: the parts line plus its revision's code.
  derived.push_back(Twin(tables, "RepuRev", "HistoRepuRev", "TFormDatos1", "", {}, {I("COD_REV")}));

  // Tyre history: the job less what the move loses, plus its code, with
  // narrower company and plate texts and no look-ups; the lines less their
  // staging fields.
  {
    TTableDef histo = Twin(tables, "Ruedas", "HistoRuedas", "TFormDatos1", "", {"DESCONT_ALMA", "MEDIDA_NEU", "TIPO"},
                           {I("COD_RUEDA")});
    histo.virtual_fields.clear();
    // The indexes its last index step builds: a history is sorted by the
    // change's date, kilometres and hours.
    histo.indexes = {Ix("Orden_Fecha", "FECHA"),        Ix("Orden_Fecha_Susti", "FECHA_SUSTI"),
                     Ix("Orden_KmSusti", "KM_SUSTI"),   Ix("Orden_HorasSusti", "HORAS_SUSTI"),
                     Ix("Orden_Taller", "S_TALLER;FECHA"), Ix("Orden_Factura", "FACTURA")};
    for (TFieldDef& field : histo.fields) {
      if (field.name == "S_EMPRESA") field.size = 30;
      if (field.name == "S_MATRICULA") field.size = 12;
    }
    derived.push_back(histo);
  }
  {
    TTableDef histo =
        Twin(tables, "HorasRepRuedas", "HistoHorRepRuedas", "TFormDatos1", "", {"ACCION", "MODIFICADO", "OK_RUEDA"}, {});
    derived.push_back(histo);
  }
  derived.push_back(Twin(tables, "RepuRuedas", "HistoRepuRuedas", "TFormDatos1", "",
                         {"ACCION", "MODIFICADO", "COD_ARTICULO_OLD", "CANTIDAD_OLD"}, {}));
  derived.push_back(Journal(tables, "RepuRuedas", "AuxRepuRuedas", {}, TStaging::AsTheLine));

  // Staging of the tank issue reports: the issue less its discount and
  // total, with its indexes.
  {
    TTableDef aux = Journal(tables, "SaleCombus", "AuxSaleCombus", {}, TStaging::AsTheLine,
                            {"TIPO_DESCUENTO", "DESCUENTO", "TOTAL"});
    aux.indexes = Source(tables, "SaleCombus").indexes;
    derived.push_back(aux);
  }

  // Readings history: the stored fields, no calculated ones; kilometre
  // readings keep their code before the move.
  for (const auto& [source, name, component, plus] :
       {std::tuple{"Kilometros", "HistoKilometros", "", true}, std::tuple{"KmRemolques", "HistoKmRemolques", "", false},
        std::tuple{"HorasTrab", "HistoHorasTrab", "TblHistoHorasTrabVehi", false}}) {
    TTableDef histo = plus ? Twin(tables, source, name, "TFormDatos1", component, {}, {I("COD_KM")})
                           : Twin(tables, source, name, "TFormDatos1", component, {}, {});
    histo.virtual_fields.clear();
    derived.push_back(histo);
  }

  // Purchase order history: the order plus its code before the move; the
  // lines and receptions keep their fields, with the rate codes as floats
  // and no look-ups; the line stores its outstanding quantity.
  {
    TTableDef histo = Twin(tables, "PedidoRep", "HistoPedidosRep", "TFormDatos1", "", {}, {I("COD_PEDIDO")});
    histo.data_source = "DsHistoPedidosRep";
    derived.push_back(histo);
  }
  for (const auto& [source, name, rest] :
       {std::tuple{"Repuestos", "HistoRepuestos", true}, std::tuple{"RecepRep", "HistoRecepRep", false}}) {
    TTableDef histo = rest ? Twin(tables, source, name, "TFormDatos1", "", {}, {F("RESTO")})
                           : Twin(tables, source, name, "TFormDatos1", "", {}, {});
    histo.virtual_fields.clear();
    for (TFieldDef& field : histo.fields) {
      if (field.name == "TIPO_DESCUENTO" || field.name == "TIPO_IMPUESTO") field.type = TFieldType::Float;
      if (field.type == TFieldType::Float) field.display_format = "#,##0.00";
    }
    histo.data_source = std::string("Ds") + name;
    derived.push_back(histo);
  }

  // Route history: the sheet without its free itinerary plus its code
  // before the move, the plate 20 wide, no labels.
  {
    TTableDef histo = Twin(tables, "HojasRuta", "HistoRutas", "TFormDatos", "", {"ITINERARIO"}, {I("COD_RUTA")});
    for (TFieldDef& field : histo.fields) {
      field.label.clear();
      if (field.name == "S_MATRICULA") field.size = 20;
      if (field.name == "RECORRIDO" || field.name == "RECORRIDO_REMOL") field.display_format = "###,###,###";
    }
    histo.data_source = "DsHistoRutas";
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "ItinerariosRuta", "HistoItinerariosRuta", "TFormDatos", "",
                           {"COD_ITINERARIO", "FECHA"}, {});
    std::erase_if(histo.virtual_fields, [](const TVirtualFieldDef& field) {
      return field.kind == TVirtualFieldDef::TKind::Calculated;
    });
    for (TFieldDef& field : histo.fields) {
      field.label.clear();
      if (field.name == "S_MATRICULA") field.label = "Matrícula";
      if (field.name == "RECORRIDO_ITI") field.label = "Recorrido";
      if (field.name == "IMPUESTOS_ITI") field.label = "Impuestos";
      if (field.name == "S_EXPEDIENTE") field.label = "Expediente";
    }
    histo.indexes.clear();
    histo.data_source = "DsHistoItinerariosRuta";
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "GastosRuta", "HistoGastosRuta", "TFormDatos", "", {}, {});
    std::erase_if(histo.virtual_fields, [](const TVirtualFieldDef& field) {
      return field.kind == TVirtualFieldDef::TKind::Calculated;
    });
    histo.indexes.clear();
    histo.data_source = "DsHistoGastosRuta";
    derived.push_back(histo);
  }
  {
    TTableDef histo = Twin(tables, "CombusRuta", "HistoCombusRuta", "TFormDatos", "", {"ACCION", "MODIFICADO"},
                           {B("CH_COMBUS1"), B("CH_COMBUS2"), B("CH_COMBUS3"), B("EDIT_COMBUS_RUTA")});
    for (TFieldDef& field : histo.fields) {
      if (field.name.starts_with("PRECIO")) {
        field.display_format = "###,##0.000";
      } else if (field.name.starts_with("KM_") || field.name.starts_with("RECORRIDO")) {
        field.display_format = "###,###";
      } else if (field.type == TFieldType::Float) {
        field.display_format = "###,##0.00";
      }
    }
    histo.data_source = "DsHistoCombusRuta";
    derived.push_back(histo);
  }
  // Route journals (also the route reports' scratch tables).
  derived.push_back(Journal(tables, "ItinerariosRuta", "AuxItinerariosRuta", {I("EXPEDIENTE")}, TStaging::AsTheLine,
                            {"FECHA"}));
  derived.push_back(Journal(tables, "GastosRuta", "AuxGastosRuta", {}, TStaging::AsTheLine));
  derived.push_back(Journal(tables, "CombusRuta", "AuxCombusRuta", {I("COD_COMBUS_RUTA")}, TStaging::AsTheLine));
  // Route report rows: the sheet without its total, plus its code.
  {
    TTableDef lista = Twin(tables, "HojasRuta", "ListaRutas", "TFormDatosLocal", "", {"TOTAL"}, {I("COD_RUTA")});
    lista.database = TDatabaseKind::Local;
    lista.indexes = {Ix("Orden_Fecha", "FECHA_SALE;S_MATRICULA"),
                     Ix("Orden_Conductor", "S_CONDUCTOR;FECHA_SALE"), Ix("Orden_Servicio", "S_SERVICIO;FECHA_SALE"),
                     Ix("Orden_Empre", "S_EMPRESA;FECHA_SALE")};
    derived.push_back(lista);
  }

  // Journals of the equipment maintenance and breakdown editors' part
  // lines: the line's fields with the staging ones (old article, old
  // quantity, modified), as the warehouse run reads them.
  derived.push_back(Journal(tables, "RepuManttoEqui", "AuxRepuManttoEqui"));
  derived.push_back(Journal(tables, "RepuAveriasEqui", "AuxRepuAverEqui"));
  // The equipment maintenance editor's staged task lines; their list names
  // ACCION, COD_EQUIPO and TAREA, all fields of the task line, which the
  // journal copies whole with the usual staging fields.
  derived.push_back(Journal(tables, "TareasMttoEquiRealizadas", "AuxTarManEquiReali"));
  // Its other tasks' journal, as its list gives it: the task line less
  // its sample flag, the machine's text 20 wide.
  {
    TTableDef journal = Journal(tables, "OtrasTarMttoEquiReali", "AuxOtrasTarMttoEquiReali", {}, TStaging::AsTheLine,
                                {"fPrueba"});
    journal.fields = {Codigo(), S("S_EQUIPO", 20), I("COD_EQUIPO"), I("TAREA"), S("S_TAREA", 40), D("FECHA"),
                      I("COD_MANTTO"), S("ACCION", 10)};
    derived.push_back(journal);
  }
  // A tyre change's labour journal, in the order of its own list (the
  // change's labour line with the staging fields).
  derived.push_back(TTableDef{
      .name = "AuxHorasRepRuedas",
      .database = TDatabaseKind::Local,
      .data_module = "TFormDatosLocal",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), D("FECHA"), M("NOTAS"), I("COD_NEU"), Prueba(),
                 B("OK_RUEDA"), F("PRECIO_HORA"), I("TIPO_IMPUESTO"), F("IMPORTE"), F("IMPUESTOS"), F("TOTAL"),
                 I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("HORAS_TRABAJO"), S("ACCION", 10),
                 B("MODIFICADO").Default("False"), I("OPERARIO"), S("S_OPERARIO", 40)},
  });
  // The tyre change itself, journalled with the substitution it records.
  derived.push_back(Journal(tables, "Ruedas", "AuxRuedas",
                            {I("COD_RUEDA"), D("FECHA_SUSTI"), I("KM_SUSTI"), F("HORAS_SUSTI")}));
  // Protective equipment handed out: the allotment line with its old item.
  derived.push_back(Journal(tables, "DotacionEpi", "AuxDotacionEpi", {I("COD_DOTACION"), I("EQUIPO_OLD")}));
  // The equipment editor's fuel rows: the same columns, plus the machine's
  // code and the deletion mark the Cancel step reads.
  derived.push_back(
      Journal(tables, "CombusUsaEqui", "AuxCombusUsaEqui", {I("EQUIPO"), B("ELIMINADO")}, TStaging::AsTheLine));
  // The vehicle deletion empties it: a staging copy of an equipment
  // refuelling (its layout; no list gives another).
  derived.push_back(Journal(tables, "CombusEqui", "AuxCombusEqui", {}, TStaging::AsTheLine));
  // A control's row as it was when the renewal dialog opened: the stored
  // fields of the control plus the code of the staged row.
  derived.push_back(Journal(tables, "DatosControles", "AuxControles", {I("COD_CONTROL")}, TStaging::AsTheLine));
  // The equipment control snapshot and report rows: the control's stored
  // fields but the company and the derived texts, plus the renewal date,
  // notes and the company. The keys of Orden_Empre and Orden_Matri are
  // read from their names and the control's own indexes of those names.
  {
    TTableDef journal =
        Journal(tables, "DatosControlesEqui", "AuxDatConEqui",
                {D("NUEVA_FECHA"), M("NOTAS"), I("EMPRESA"), S("S_EMPRESA", 30)}, TStaging::AsTheLine,
                {"EMPRE_EQUI", "S_EMPRE_EQUI", "DIAS_FALTAN", "DESCUENTO", "I_TIPO_IMPUESTO"});
    journal.virtual_fields = {
        Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS")};
    journal.indexes = {Ix("Orden_Empre", "S_EMPRESA;MATRI_EQUI;S_CONTROL;RENOVACION"),
                       Ix("Orden_Matri", "MATRI_EQUI;S_CONTROL;RENOVACION")};
    derived.push_back(journal);
  }

  for (TTableDef& table : derived) tables.push_back(std::move(table));
}

}  // namespace schema::groups
