// Protective equipment of the main database: the item catalogue, the items
// issued to personnel and their expiry notices. (History and journals:
// tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {

// The issued item; texts whose size its list leaves open are 20 wide, as
// the list says of them.
std::vector<TFieldDef> IssuedItemFields() {
  return {Codigo(), D("FECHAENTREGA"), D("FECHACADUCA"), F("CANTIDAD").Format("###,##0.00"), Prueba(),
          S("S_EQUIPO", 40), I("PERSONAL"), S("S_PERSONAL", 40), I("EMPRESA"), S("S_EMPRESA", 40), S("NIF", 12),
          S("PASAPORTE", 15), S("PER_RESIDENCIA", 15), I("CARGO"), S("S_CARGO", 40), S("ESTADO_PERSONA", 1),
          S("TIPO_TRABAJO", 1), B("DESCONT_ALMA"), I("COD_EQUIPO"), M("NOTAS"), F("PRECIO"), F("IMPORTE"),
          I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"),
          S("REFERENCIA", 20), S("TIPO", 30), S("MEDIDA", 20), I("GRUPO_REPU"), S("S_GRUPO_REPU", 30),
          I("PROVEEDOR"), S("S_PROVEEDOR", 40), I("VIDA"), S("TIEMPO", 1), S("S_VIDA", 20), S("COD_BARRAS", 60),
          S("ACCION", 10), I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD")};
}

void AddPpeTables(std::vector<TTableDef>& tables) {
  // Item catalogue: the name and life, then its model, size, reference,
  // supplier and money fields (rates looked up by code), in the order the
  // item's structure grew.
  tables.push_back({
      .name = "EquiposEpi",
      .data_module = "TFormDatos",
      .data_source = "DsEquiposEpi",
      .fields = {Codigo(), S("EQUIPO", 40), I("VIDA"), Prueba(), I("CANTIDAD"), S("TIEMPO", 1), S("TIPO", 30),
                 S("MEDIDA", 20), S("REFERENCIA", 20), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
                 F("PRECIO").Format("###,##0.00"), F("IMPORTE").Format("###,##0.00"), I("TIPO_DESCUENTO"),
                 F("DESCUENTO").Format("###,##0.00"), F("BASE_IMPONIBLE").Format("###,##0.00"), I("TIPO_IMPUESTO"),
                 F("IMPUESTOS").Format("###,##0.00"), F("TOTAL").Format("###,##0.00"), S("S_VIDA", 10)},
      .virtual_fields = {Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO",
                                "DESCUENTO"),
                         Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS")},
      .indexes = {Ix("Orden_Equipo", "EQUIPO"), Ix("Orden_Referencia", "REFERENCIA"),
                  Ix("Orden_Proveedor", "S_PROVEEDOR")},
  });

  // Index keys are read from the names (there are none in the list).
  tables.push_back({
      .name = "DatosEpi",
      .data_module = "TFormDatos",
      .data_source = "DsDatosEpi",
      .fields = IssuedItemFields(),
      .virtual_fields = {Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO",
                                "DESCUENTO"),
                         Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS"),
                         Calc("iImporte", TFieldType::Float), Calc("IDescuento", TFieldType::Float),
                         Calc("BaseImponible", TFieldType::Float), Calc("TotImpuestos", TFieldType::Float),
                         Calc("TotImporte", TFieldType::Float), Calc("SVida", TFieldType::String, 20),
                         Calc("F_Caducado", TFieldType::Boolean), Calc("DiasFaltan", TFieldType::String, 20)},
  });

  tables.push_back({
      .name = "CaducaEpi",
      .data_module = "TFormDatos",
      .data_source = "DsCaducaEpi",
      .fields = {Codigo(), I("EPI_CADUCADO"), I("COD_PERSONAL"), S("PERSONAL", 40), I("COD_EQUIPO"), S("EQUIPO", 40),
                 D("CADUCA"), S("DIASFALTAN", 20), S("ESTADO_PERSONA", 1), I("EMPRESA"), S("S_EMPRESA", 30),
                 I("CARGO"), S("S_CARGO", 40), Prueba()},
      .indexes = {Ix("Orden_Equipo", "EQUIPO"), Ix("Orden_Conductor", "PERSONAL"), Ix("Orden_Caduca", "CADUCA"),
                  Ix("Orden_Dias", "DIASFALTAN")},
  });
}

}  // namespace schema::groups
