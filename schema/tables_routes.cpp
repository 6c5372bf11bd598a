// Route tables of the main database: route sheets with their itinerary,
// expense and fuel lines, the last route values per vehicle and the route
// catalogues. (History twins and journals: tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// The fuel line's three slots; slot fields are listed by kind, slot 1 to 3.
std::vector<TFieldDef> RouteFuelFields() {
  // These four belong to the whole line and carry no slot number. With the three unnumbered fields
  // further down and 25 slot kinds of three fields each, the list comes to 4 + 3 + 75 = 82 fields.
  std::vector<TFieldDef> f = {Codigo(), I("COD_RUTA"), I("MATRICULA"), S("S_MATRICULA", 20)};
  // Takes one field as a pattern and appends three numbered copies to f, which it holds by
  // reference. Everything but the name is copied, so a width or display format set on the pattern
  // reaches all three slots.
  auto slots = [&f](const TFieldDef& field) {
    for (int slot = 1; slot <= 3; ++slot) {
      TFieldDef copy = field;
      // The digit is joined to the name as it stands: FECHA becomes FECHA1, while a pattern that
      // ends in an underscore, such as TOTAL_, becomes TOTAL_1. The copy is renamed, not the
      // pattern, or slot 2 would come out as FECHA12.
      copy.name += std::to_string(slot);
      f.push_back(copy);
    }
  };
  slots(D("FECHA"));
  slots(I("KM_ANTERIOR").Format("#,###,###"));
  slots(I("KM_ACTUAL").Format("#,###,###"));
  slots(F("CANTIDAD").Format("#,##0.00"));
  slots(F("PRECIO").Format("###,##0.000000"));
  slots(F("IMPORTE").Format("#,##0.00"));
  slots(I("COMBUSTIBLE"));
  slots(S("S_COMBUSTIBLE", 20));
  slots(I("REPOSTADO_POR"));
  slots(S("S_REPOS_POR", 40));
  slots(B("COMBUS_PROPIO"));
  slots(S("S_COMBUS_PROPIO", 2));
  slots(I("DEPOSITO"));
  slots(S("S_DEPOSITO", 20));
  slots(I("FORMA_PAGO"));
  slots(S("S_FORMA_PAGO", 20));
  slots(I("ORDEN_COMBUS"));
  // Back to fields of the whole line, pushed once each. They stand between two runs of slot
  // fields, so moving them changes the field order of the table.
  f.push_back(Prueba());
  f.push_back(S("ACCION", 10));
  f.push_back(B("MODIFICADO").Default("False"));
  slots(I("SURTIDOR"));
  slots(S("S_SURTIDOR", 20));
  // From here the patterns end in an underscore, which gives RECORRIDO_1 to RECORRIDO_3. Dropping
  // it would rename the columns.
  slots(I("RECORRIDO_").Format("###,###"));
  slots(F("CONSUMO_MEDIO_").Format("#,##0.00"));
  slots(I("COD_DESCUENTO_"));
  slots(F("TIPO_DESCUENTO_").Format("#,##0.00"));
  slots(F("DESCUENTO_").Format("#,##0.00"));
  slots(F("TOTAL_").Format("#,##0.00"));
  return f;
}

// Builds 13 indexes: four groups of three, one per slot, and a single one on the vehicle's code.
// The column names are put together as text, so they must match by hand what RouteFuelFields
// produces; the compiler can't notice a difference.
std::vector<TIndexDef> RouteFuelIndexes() {
  std::vector<TIndexDef> indexes;
  // Slot 2 gives Orden_Fecha2 on S_MATRICULA;FECHA2. S_MATRICULA takes no digit because the three
  // slots share it. The std::string wrappers are needed, as two plain literals or char pointers
  // can't be joined with +.
  for (const char* slot : {"1", "2", "3"}) indexes.push_back(Ix(std::string("Orden_Fecha") + slot, std::string("S_MATRICULA;FECHA") + slot));
  indexes.push_back(Ix("Orden_Matri", "MATRICULA"));
  // Each column of this key is a slot field, so the digit goes after every one: slot 3 gives
  // S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3. Missing one would name a column the table doesn't have.
  for (const char* slot : {"1", "2", "3"}) {
    const std::string s = slot;
    indexes.push_back(Ix("Forma_Pago" + s, "S_FORMA_PAGO" + s + ";S_COMBUSTIBLE" + s + ";FECHA" + s));
  }
  for (const char* slot : {"1", "2", "3"}) {
    const std::string s = slot;
    indexes.push_back(Ix("Orden_Deposito" + s, "S_DEPOSITO" + s + ";FECHA" + s));
  }
  for (const char* slot : {"1", "2", "3"}) {
    const std::string s = slot;
    indexes.push_back(Ix("Orden_Surtidor" + s, "S_SURTIDOR" + s + ";FECHA" + s));
  }
  return indexes;
}

}  // namespace

// Many columns come in pairs, a code such as CONDUCTOR and its text S_CONDUCTOR. RouteSheetIndexes
// sorts on the texts, so renaming an S_ column here means changing its keys there too.
std::vector<TFieldDef> RouteSheetFields() {
  // One mask serves both dates and the next one both times, so departure and arrival can't drift
  // apart. Both point to string literals, which outlive the call.
  const char* date = "!99/99/9999;1;_";
  const char* time = "!99:99;1;_";
  return {I("MATRICULA"), I("MARCA"), I("MODELO"), I("CONDUCTOR"), D("FECHA_SALE").Mask(date).Label("Fecha Salida"),
          T("HORA_SALE").Mask(time), D("FECHA_LLEGA").Mask(date), T("HORA_LLEGA").Mask(time),
          I("KM_FIN").Format("###,###,###"), I("KM_INICIO").Format("###,###,###"), M("OBSERVACIONES"), I("EMPRESA"),
          S("COD_UNIDAD", 10).Label("Código"), Codigo(), I("KM_INI_REMOL").Format("###,###,###"),
          I("KM_FIN_REMOL").Format("###,###,###"), I("REMOLQUE"), Prueba(), I("TIPO_VEHI"),
          S("S_TIPO_VEHI", 30).Label("Tipo de Vehículo"), S("S_MARCA", 20).Label("Marca"),
          S("S_MODELO", 20).Label("Modelo"), M("OPERARIOS"), I("SERVICIO"), S("S_EMPRESA", 30).Label("Empresa"),
          S("ANVERSO", 250), S("REVERSO", 250), S("S_EXPEDIENTE", 10).Label("Expediente"),
          S("S_REMOLQUE", 20).Label("Remolque"), S("S_SERVICIO", 40).Label("Servicio"),
          I("RECORRIDO").Format("###,###"), I("RECORRIDO_REMOL").Format("###,###"),
          F("HORAS_TRAB").Format("###,##0.00"), S("ESTADO_VEHI", 2), S("S_MATRICULA", 12).Label("Matrícula"),
          S("S_CONDUCTOR", 40).Label("Conductor"), F("INGRESOS").Format("###,##0.00"),
          F("GASTOS").Format("###,##0.00"), S("ITINERARIO", 100), F("TOTAL").Format("###,##0.00")};
}

// FECHA_SALE is part of every key, so sheets that share a driver, vehicle, brand or service still
// come out by departure date within that group.
std::vector<TIndexDef> RouteSheetIndexes() {
  // Column order decides the listing: Orden_Fecha gives the sheets of one day by vehicle, and
  // Orden_Matri, with the same two columns swapped, the sheets of one vehicle by day.
  return {Ix("Orden_Fecha", "FECHA_SALE;S_MATRICULA"),
          Ix("Orden_Conductor", "S_CONDUCTOR;FECHA_SALE;S_MATRICULA"),
          Ix("Orden_Matri", "S_MATRICULA;FECHA_SALE"),
          Ix("Orden_CodUnidad", "COD_UNIDAD;FECHA_SALE"),
          Ix("Orden_TipoVehi", "S_TIPO_VEHI;FECHA_SALE"),
          Ix("Orden_Marca", "S_MARCA;FECHA_SALE"),
          Ix("Orden_Modelo", "S_MODELO;FECHA_SALE"),
          Ix("Orden_ExpedienteE", "S_EMPRESA;S_EXPEDIENTE;FECHA_SALE"),
          Ix("Orden_Expediente", "S_EXPEDIENTE;FECHA_SALE"),
          Ix("Orden_Empre", "S_EMPRESA;S_MATRICULA;FECHA_SALE"),
          Ix("Orden_Servicio", "S_SERVICIO;FECHA_SALE")};
}

// Appends ten tables to the caller's list, leaving what is already there. Nothing checks for names
// already present, so a second call on the same list would add all ten again.
void AddRouteTables(std::vector<TTableDef>& tables) {
  // Follows the line's TIPO_IMPUESTO to the row of Impuestos with that CODIGO and yields its
  // IMPUESTOS. Itinerary and expense lines share this one definition, and each must keep a
  // TIPO_IMPUESTO column for it to work.
  const TVirtualFieldDef tax_rate =
      Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS");

  // Designated initializers have to follow the order in which TTableDef declares its members; a
  // member left out, as virtual_fields is here, takes its default.
  tables.push_back({
      .name = "HojasRuta",
      .data_module = "TFormDatos",
      .component = "TblH_Ruta",
      .data_source = "DsH_Ruta",
      .fields = RouteSheetFields(),
      .indexes = RouteSheetIndexes(),
  });

  // Itinerary lines. Orden_Ruta's further keys are not given: the sheet,
  // then the line.
  tables.push_back({
      .name = "ItinerariosRuta",
      .data_module = "TFormDatos",
      .data_source = "DsItinerariosRuta",
      .fields = {Codigo(), I("COD_RUTA"), I("CLIENTE").Label("Cliente"), S("S_CLIENTE", 40).Label("Cliente"),
                 S("ITINERARIO", 60).Label("Itinerario"), I("KM_INICIO").Format("###,###").Label("Km. Inicio"),
                 I("KM_FIN").Format("###,###").Label("Km. Fin"), F("PRECIO").Format("###,##0.00").Label("Precio"),
                 I("TIPO_IMPUESTO"), M("NOTAS"), Prueba(), I("MATRICULA"), S("S_MATRICULA", 20),
                 I("RECORRIDO_ITI").Format("###,###"), F("IMPUESTOS_ITI").Format("###,##0.00"), S("S_EXPEDIENTE", 10),
                 S("ACCION", 10), B("MODIFICADO").Default("False"), S("RUTA", 60), F("TOTAL").Format("###,##0.00"),
                 I("COD_ITINERARIO"), D("FECHA")},
      .virtual_fields = {Calc("Recorrido", TFieldType::Integer), tax_rate, Calc("Impuestos", TFieldType::Float),
                         Calc("I_Total", TFieldType::Float)},
      .indexes = {Ix("Orden_Ruta", "COD_RUTA;CODIGO")},
  });

  // Expense lines. Orden_Gasto: the type's text then the date; Orden_Fecha:
  // the date then the type.
  tables.push_back({
      .name = "GastosRuta",
      .data_module = "TFormDatos",
      .data_source = "DsGastosRuta",
      .fields = {Codigo(), I("COD_RUTA"), I("MATRICULA"), S("S_MATRICULA", 20), D("FECHA"), I("GASTO"),
                 S("S_GASTO", 40), S("FACTURA", 10), F("CANTIDAD").Format("###,##0.00"),
                 F("PRECIO").Format("###,##0.00"), I("TIPO_IMPUESTO").Format("###,##0.00"), M("NOTAS"),
                 S("COD_UNIDAD", 10), Prueba(), F("TOTAL").Format("###,##0.00"), S("ACCION", 10),
                 B("MODIFICADO").Default("False"), I("FORMA_PAGO"), S("S_FORMA_PAGO", 20), F("IMPORTE"),
                 F("IMPUESTOS")},
      .virtual_fields = {Calc("BaseImponible", TFieldType::Float), tax_rate, Calc("I_Total", TFieldType::Float),
                         Calc("TotImpuestos", TFieldType::Float)},
      .indexes = {Ix("Orden_Gasto", "S_GASTO;FECHA"), Ix("Orden_Fecha", "FECHA;S_GASTO")},
  });

  // Fields and indexes come from separate helpers that each repeat the slot count. A fourth slot
  // would need the loop in RouteFuelFields and every list of digits in RouteFuelIndexes changed
  // together.
  tables.push_back({
      .name = "CombusRuta",
      .data_module = "TFormDatos",
      .data_source = "DsCombusRuta",
      .fields = RouteFuelFields(),
      .indexes = RouteFuelIndexes(),
  });

  // Keeps separate start and end kilometres for the vehicle and for its trailer (the REMOL pair),
  // under the same names as in the route sheet. It declares no data source and no index.
  tables.push_back({
      .name = "UltimaRuta",
      .data_module = "TFormDatos",
      .fields = {I("MATRICULA"), I("CONDUCTOR"), I("KM_FIN"), I("KM_INICIO"), S("S_CONDUCTOR", 40), Codigo(),
                 I("KM_INI_REMOL"), I("KM_FIN_REMOL"), I("REMOLQUE"), Prueba(), I("SERVICIO"), S("S_SERVICIO", 60),
                 S("S_REMOLQUE", 20), S("S_MATRICULA", 20)},
  });

  // CLIENTE is 40 wide, as is S_CLIENTE in the itinerary lines, so a client's name fits there
  // whole. Widen the two together.
  tables.push_back({
      .name = "Clientes",
      .data_module = "TFormDatos",
      .data_source = "DsClientes",
      .fields = {Codigo(), S("CLIENTE", 40), S("DIRECCION", 40), S("COD_POSTAL", 10), S("POBLACION", 30),
                 S("PROVINCIA", 20), S("TELEFONO1", 12), S("TELEFONO2", 12), S("FAX", 12), S("MOVIL", 12),
                 S("E_MAIL", 60), M("NOTAS"), Prueba()},
      .indexes = {Ix("Orden_Cliente", "CLIENTE")},
  });
  // The text has the same width, 60, as ITINERARIO in ItinerariosRuta, so a catalogue entry fits
  // in a line uncut.
  tables.push_back({
      .name = "Itinerarios",
      .data_module = "TFormDatos",
      .data_source = "DsItinerarios",
      .fields = {Codigo(), Prueba(), S("ITINERARIO", 60)},
      .indexes = {Ix("Orden_Itinerario", "ITINERARIO")},
  });
  // SERVICIO matches the 40 characters of S_SERVICIO in the route sheet. Unlike the two catalogues
  // around it, this one declares no index on its text.
  tables.push_back({
      .name = "ServicioRuta",
      .data_module = "TFormDatos",
      .data_source = "DsServicioRuta",
      .fields = {S("SERVICIO", 40), Codigo(), Prueba()},
  });
  // GASTO is the text that S_GASTO holds room for in the expense lines, 40 wide in both.
  tables.push_back({
      .name = "TipoGastoRuta",
      .data_module = "TFormDatos",
      .data_source = "DsTipoGastoRuta",
      .fields = {Codigo(), S("GASTO", 40), Prueba()},
      .indexes = {Ix("Orden_Gasto", "GASTO")},
  });
  // Old route tariffs: no screen uses them any more.
  tables.push_back({
      .name = "TarifaRuta",
      .data_module = "TFormDatos",
      .fields = {F("TARIFA").Format("###,##0.00"), Codigo(), Prueba(), M("ITINERARIO"), S("RUTA", 30),
                 I("KM_APROX").Format("###,###")},
      .indexes = {Ix("Orden_Ruta", "RUTA")},
  });
}

}  // namespace schema::groups
