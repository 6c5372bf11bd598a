// Catalogue tables of the main database: companies, vehicle makes, models,
// types and locations, fuel types and payment methods, owners, workshops,
// suppliers, job positions, taxes, discounts, part families, tools and the
// maintenance task lists. (Own tanks and outside pumps: tables_fuel.cpp.) Each is keyed by CODIGO and carries fPrueba.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// A catalogue of one name field: CODIGO, the name, fPrueba, and the index
// its steps give on the name (none when `index` is empty).
TTableDef NameCatalogue(std::string table, std::string data_source, TFieldDef name_field, std::string index) {
  TTableDef def{
      .name = std::move(table),
      .data_module = "TFormDatos",
      .data_source = std::move(data_source),
      .fields = {Codigo(), name_field, Prueba()},
  };
  if (!index.empty()) def.indexes.push_back(Ix(std::move(index), name_field.name));
  return def;
}

}  // namespace

void AddCatalogueTables(std::vector<TTableDef>& tables) {
  // Companies: the name, address and contact data the company editor
  // keeps and the notes (the table's first structure, laid out as the
  // service companies'), then the fields its upgrade steps append: the
  // sample flag, the logo printed on the company list and the tax code.
  tables.push_back({
      .name = "Empresas",
      .data_module = "TFormDatos",
      .data_source = "DsEmpresas",
      .fields = {Codigo(), S("EMPRESA", 30), S("PER_CONTACTO", 40), S("DIRECCION", 60), S("POBLACION", 30),
                 S("PROVINCIA", 30), S("COD_POSTAL", 12), S("TELEFONO1", 12), S("TELEFONO2", 12), S("FAX", 12),
                 S("MOVIL", 12), S("E_MAIL", 40), M("OBSERVACIONES"), Prueba(), Bl("LOGOTIPO"), S("CIF_NIF", 20)},
      .indexes = {Ix("Orden_Empre", "EMPRESA"), Ix("Orden_Poblacion", "POBLACION"),
                  Ix("Orden_Provincia", "PROVINCIA")},
  });
  tables.push_back(NameCatalogue("TipoVehi", "DsTipoVehi", S("TIPO_VEHI", 30), "Orden_TipoVehi"));
  tables.push_back(NameCatalogue("Marcas", "DSMarcas", S("MARCA", 20), "Orden_Marca"));

  // Models belong to a make (CODMARCA); S_MARCA is the make's text.
  tables.push_back({
      .name = "Modelos",
      .data_module = "TFormDatos",
      .data_source = "DSModelos",
      .fields = {S("MODELO", 20), I("CODMARCA"), Codigo(), Prueba(), S("S_MARCA", 20)},
      .virtual_fields = {Lookup("sMarca", TFieldType::String, 20, "CODMARCA", "Marcas", "CODIGO", "MARCA")},
      .indexes = {Ix("Orden_Modelo", "MODELO")},
  });
  tables.push_back(NameCatalogue("LocaVehi", "DsLocaVehi", S("LOCALIZACION", 40), "Orden_Loca"));

  // Fuel types: its component is named after the screen, not the table.
  {
    TTableDef fuels = NameCatalogue("Combustibles", "DsTipoCombus", S("COMBUSTIBLE", 20), "");
    fuels.component = "TblTipoCombus";
    tables.push_back(fuels);
  }
  // Payment methods of refuellings.
  {
    TTableDef payment = NameCatalogue("FormaPagoCombus", "DsFormaPago", S("FORMA_PAGO", 20).Label("Forma de Pago"),
                                        "Orden_FormaPago");
    payment.component = "TblFormaPago";
    tables.push_back(payment);
  }

  tables.push_back(NameCatalogue("Talleres", "DsTalleres", S("TALLER", 40), "Orden_Taller"));
  // Tyre sizes and wheel positions (positions kept in NUM_ORDEN order).
  tables.push_back(NameCatalogue("Neumaticos", "", S("MEDIDA", 20), ""));
  {
    TTableDef positions = NameCatalogue("LocaNeu", "", S("LOCALIZACION", 30), "");
    positions.fields.push_back(I("NUM_ORDEN"));
    positions.indexes = {Ix("Orden_Numero", "NUM_ORDEN")};
    tables.push_back(positions);
  }
  tables.push_back(NameCatalogue("Cargos", "DsCargos", S("CARGO", 40), ""));
  tables.push_back(NameCatalogue("GruposRepu", "DsGruposRepu", S("GRUPO", 30), "Orden_Grupo"));
  tables.push_back(
      NameCatalogue("Impuestos", "DsImpuestos", F("IMPUESTOS").Format("#,##0.00"), "Orden_Impuesto"));
  tables.push_back(NameCatalogue("Descuentos", "DsDescuentos", F("DESCUENTO").Format("#,##0.00"), "Orden_Descto"));
  {
    // Tools: the name, and the purchase its steps added.
    TTableDef tools = NameCatalogue("Herramientas", "DsHerramientas", S("HERRAMIENTA", 40), "Orden_Herra");
    for (TFieldDef field : {I("CANTIDAD"), F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"),
                            I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), S("FACTURA", 12), F("PRECIO"),
                            S("REFERENCIA", 20), S("MARCA", 20), S("MODELO", 20), S("TIPO", 30), S("MEDIDA", 20),
                            I("PROVEEDOR"), S("S_PROVEEDOR", 40), S("ANVERSO", 250), S("REVERSO", 250), M("NOTAS")}) {
      tools.fields.push_back(field);
    }
    tables.push_back(tools);
  }
  tables.push_back(NameCatalogue("TareasMantto", "DsTareasMantto", S("TAREA", 40), ""));
  {
    TTableDef other = NameCatalogue("OtrasTareasMantto", "DsOtrasTareasMantto", S("TAREA", 40), "");
    other.data_module = "TFormDatos1";
    tables.push_back(other);
  }

  // Suppliers. Here DESCUENTO is the discount's code and TIPO_DESCUENTO
  // its rate, the reverse of every other table. PROVINCIA's size is not
  // given: 15 as in the vehicle's owner copy.
  tables.push_back({
      .name = "Proveedores",
      .data_module = "TFormDatos",
      .data_source = "DsProveedores",
      .fields = {Codigo(), S("PROVEEDOR", 40), S("NIF", 15), S("DIRECCION", 40), S("POBLACION", 30),
                 S("PROVINCIA", 15), S("COPOSTAL", 12), S("TELEFONO", 12), S("FAX", 12), S("NUM_CUENTA", 25),
                 S("TIPO_RECAMBIO", 40), S("EMAL", 40), S("WEB", 40), M("OBSERVACIONES"), Prueba(),
                 I("DESCUENTO"), F("TIPO_DESCUENTO")},
  });

  // Service companies (controls and breakdowns).
  tables.push_back({
      .name = "EmpreServ",
      .data_module = "TFormDatos",
      .fields = {Codigo(), S("EMPRESA", 30), S("PER_CONTACTO", 40), S("DIRECCION", 60), S("POBLACION", 30),
                 S("PROVINCIA", 30), S("COD_POSTAL", 12), S("TELEFONO1", 12), S("TELEFONO2", 12), S("FAX", 12),
                 S("MOVIL", 12), S("E_MAIL", 40), M("NOTAS"), Prueba()},
      .indexes = {Ix("Orden_Empre", "EMPRESA"), Ix("Orden_Poblacion", "POBLACION"), Ix("Orden_Provincia", "PROVINCIA")},
  });

  // Owners. Sizes the vehicle's owner copy gives; CIF_NIF 20 by its step.
  tables.push_back({
      .name = "Propietarios",
      .data_module = "TFormDatos",
      .data_source = "DsPropietarios",
      .fields = {Codigo(), S("PROPIETARIO", 50), S("PER_RES", 10), S("PASAPORTE", 10), S("DIRECCION", 50),
                 S("TELEFONO", 12), S("MOVIL", 12), S("E_MAIL", 40), S("POBLACION", 30), S("COD_POSTAL", 10),
                 S("PROVINCIA", 15), M("NOTAS"), Prueba(), S("CIF_NIF", 20)},
      .indexes = {Ix("Orden_Propietario", "PROPIETARIO")},
  });
}

}  // namespace schema::groups
