// Vehicle breakdown tables of the main database: the breakdown record, its
// parts, labour and external-work lines, and the breakdown groups done.
// (History twins: tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {

// Defines the breakdown tables and the rate look-ups that their cost lines share with other
// groups. Each look-up turns an integer code stored in the row into a rate from Impuestos or
// Descuentos: a row with TIPO_IMPUESTO 3 shows IMPUESTOS of the Impuestos row whose CODIGO is 3.
// AddBreakdownTables combines these look-ups with calculated Float fields that exist beside the
// stored amounts. Here those calculated fields get only a name and a type; no formula is attached.
TVirtualFieldDef TaxRateLookup() {
  return Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS");
}

// The virtual TipoDescuento and the stored TIPO_DESCUENTO differ by the underscore, so SameName
// keeps them apart: the first holds the rate, the second the code. The result column is singular
// here, unlike IMPUESTOS in the tax table.
TVirtualFieldDef DiscountRateLookup() {
  return Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO");
}

// RepuAverias and HorasRepAver below want the tax first, so they list the two look-ups themselves
// instead of calling this.
std::vector<TVirtualFieldDef> DiscountAndTaxLookups() { return {DiscountRateLookup(), TaxRateLookup()}; }

// The list is taken by value, so the caller's own copy is not extended. Given
// DiscountAndTaxLookups() and two names it returns four fields, the look-ups first and the names
// in the order given.
std::vector<TVirtualFieldDef> WithCalculated(std::vector<TVirtualFieldDef> fields,
                                             std::initializer_list<const char*> names) {
  for (const char* name : names) fields.push_back(Calc(name, TFieldType::Float));
  return fields;
}

// The external-work line's money look-ups, labour and materials apart.
std::vector<TVirtualFieldDef> ExternalWorkLookups() {
  // Labour and materials read the same two rate tables through different keys, so one line can
  // carry two tax rates: TIPO_IMPU_MOB 1 and TIPO_IMPU_MAT 2 pick separate Impuestos rows.
  return {Lookup("TipoImpuMob", TFieldType::Float, 0, "TIPO_IMPU_MOB", "Impuestos", "CODIGO", "IMPUESTOS"),
          Lookup("TipoImpuMat", TFieldType::Float, 0, "TIPO_IMPU_MAT", "Impuestos", "CODIGO", "IMPUESTOS"),
          Lookup("TipoDesctoMob", TFieldType::Float, 0, "TIPO_DESCTO_MOB", "Descuentos", "CODIGO", "DESCUENTO"),
          Lookup("TipoDesctoMat", TFieldType::Float, 0, "TIPO_DESCTO_MAT", "Descuentos", "CODIGO", "DESCUENTO")};
}

// None of these tables sets a database or a version, so they start as main tables at version 1,
// and BuildAllTables stamps the catalogue version later. The members in each initialiser must keep
// the order in which TTableDef declares them, or it does not compile.
void AddBreakdownTables(std::vector<TTableDef>& tables) {
  // The breakdown record, in the data module's order; index keys as its
  // last index step gives them.
  const char* mask = "!99/99/9999;1;_";
  // The field order is the record order, so CODIGO stays thirteenth here rather than first.
  // Taller, service, driver and company each have an integer field and an S_ text field;
  // Orden_Taller sorts on the text. Index keys are plain strings that nothing here checks against
  // the fields, so renaming a field means changing its keys too.
  tables.push_back({
      .name = "Averias",
      .data_module = "TFormDatos",
      .data_source = "DSAverias",
      .fields = {D("FECHAINICIO").Label("Fecha Entrada").Mask(mask), S("ESTADO", 1), M("AVERIA"),
                 D("FECHAFIN").Label("Fecha Salida").Mask(mask), M("REPARACION"),
                 I("KILOMETROS").Format("###,###,###"), M("MATERIALES"), I("TALLER"), S("ALBARAN", 12).Label("Albarán"),
                 S("FACTURA", 12).Label("Factura"), D("GARANTIA_REP").Label("Garantía Rep.").Mask(mask),
                 I("MATRICULA"), Codigo(), S("COD_UNIDAD", 10).Label("Cod. Unidad"), M("OPERARIOS"),
                 M("OBSERVACIONES"), F("TOTAL_REP").Format("###,###,##0.00"), F("HORAS").Format("###,###,##0.00"),
                 F("MINUTOS").Format("###,###,###"), I("CONDUCTOR"), S("S_CONDUCTOR", 40).Label("Conductor"),
                 I("SERVICIO"), S("S_SERVICIO", 60).Label("Servicio"), S("ANVERSO", 250), S("REVERSO", 250),
                 F("TOTAL_MOB").Format("###,##0.00"), F("TOTAL_MAT").Format("###,##0.00"),
                 F("TOTAL_REP_EXT").Format("###,###,##0.00"), S("S_TALLER", 40).Label("Taller"), I("DIAS_TALLER"),
                 F("TOTAL_HORAS_REP").Format("#,###,##0.00"), I("EMPRESA"), S("S_EMPRESA", 40).Label("Empresa"),
                 S("NUM_PEDIDO", 15).Label("Número de Pedido"), I("ESTADO_AVER"), S("S_MATRICULA", 12),
                 S("S_GRUPO_AVERIAS", 20), I("GRUPO_AVERIAS"), Prueba()},
      .indexes = {Ix("Orden_FechaIni", "FECHAINICIO"), Ix("Orden_FechaFin", "FECHAFIN"), Ix("Orden_Taller", "S_TALLER"),
                  Ix("Orden_Grupo", "S_GRUPO_AVERIAS;FECHAINICIO"), Ix("Orden_Km", "KILOMETROS"),
                  Ix("Orden_Horas", "HORAS"), Ix("Orden_Pedido", "NUM_PEDIDO")},
  });

  // Breakdown groups done (vehicle and equipment breakdowns share it;
  // COD_EQUIPO set for the equipment's).
  tables.push_back({
      .name = "GrupoAveriaRealizada",
      .data_module = "TFormDatos1",
      .component = "TblGrupoAverReali",
      .data_source = "DsGrupoAverReali",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 15), I("GRUPO_AVERIA"), S("S_GRUPO_AVERIA", 40), D("FECHA"),
                 I("COD_AVERIA"), S("ACCION", 10), Prueba(), I("COD_EQUIPO")},
  });

  // Stored and calculated amounts sit side by side under near-identical names, such as
  // BASE_IMPONIBLE and BaseImponible. They are separate fields, and only the stored one is part of
  // the record.
  tables.push_back({
      .name = "RepuAverias",
      .data_module = "TFormDatos",
      .data_source = "DsRepuAverias",
      .fields = {Codigo(), I("MATRICULA"), S("REPUESTOS", 40), I("COD_AVERIA"), F("CANTIDAD").Format("###,##0.00"),
                 F("PRECIO").Format("#,###,##0.00"), F("IMPUESTOS").Format("#,###,##0.00"), D("FECHA").Mask(mask),
                 S("REFERENCIA", 20), M("NOTAS"), Prueba(), I("COD_ARTICULO"), I("GRUPO_REPU"),
                 B("DESCONT_ALMA").Default("False"), S("MEDIDA", 20), S("TIPO", 30), I("TIPO_IMPUESTO"),
                 I("PROVEEDOR"), S("S_PROVEEDOR", 40), I("TIPO_DESCUENTO"), F("DESCUENTO").Format("###,##0.00"),
                 F("BASE_IMPONIBLE").Format("###,##0.00"), F("IMPORTE").Format("###,##0.00"), S("S_GRUPO_REPU", 30),
                 S("ACCION", 10), B("MODIFICADO").Default("False"), I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD"),
                 F("TOTAL").Format("#,##0.00"), S("COD_BARRAS", 60)},
      .virtual_fields = [] {
        // The function is called on the spot because the initialiser needs a single expression. It
        // yields seven virtual fields, the two look-ups and then five calculated ones.
        std::vector<TVirtualFieldDef> v = {TaxRateLookup(), DiscountRateLookup()};
        for (const char* name : {"iImporte", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte"}) {
          v.push_back(Calc(name, TFieldType::Float));
        }
        return v;
      }(),
  });

  // The calculated names are not uniform across the line tables: this one has I_Importe where
  // RepuAverias has iImporte. The underscore makes them different names even to a case-blind
  // comparison, so code shared between the two cannot use one spelling.
  tables.push_back({
      .name = "HorasRepAver",
      .data_module = "TFormDatos",
      .data_source = "DsHorasRepAver",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), D("FECHA"), M("NOTAS"), I("COD_AVERIA"), Prueba(),
                 F("PRECIO_HORA").Format("#,##0.00"), I("TIPO_IMPUESTO"), F("IMPUESTOS").Format("#,##0.00"),
                 F("TOTAL").Format("#,##0.00"), F("IMPORTE").Format("#,##0.00"), I("TIPO_DESCUENTO"),
                 F("DESCUENTO").Format("#,##0.00"), F("BASE_IMPONIBLE").Format("#,##0.00"),
                 F("HORAS_TRABAJO").Format("#,##0.00"), S("ACCION", 10), B("MODIFICADO").Default("False"),
                 I("OPERARIO"), S("S_OPERARIO", 40)},
      .virtual_fields = [] {
        std::vector<TVirtualFieldDef> v = {TaxRateLookup(), DiscountRateLookup()};
        for (const char* name : {"I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte", "HorasTrab"}) {
          v.push_back(Calc(name, TFieldType::Float));
        }
        return v;
      }(),
  });

  {
    // The fields are built in a local list first so that the loop below can format them before the
    // table takes its copy.
    std::vector<TFieldDef> f = {Codigo(), I("MATRICULA"), I("COD_AVERIA"), I("TALLER"), S("S_TALLER", 40),
                                D("FECHA_INI").Label("Entrada").Mask(mask), D("FECHA_FIN").Label("Salida").Mask(mask),
                                M("TRABAJO"), Prueba(), F("TOTAL"), F("PRECIO_HORA"), S("S_MATRICULA", 20),
                                F("IMPORTE_MAT"), I("TIPO_IMPU_MAT"), F("IMPUESTOS_MAT"), F("TOTAL_MAT"),
                                I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"), F("BASE_IMPONIBLE_MOB"), I("TIPO_DESCTO_MAT"),
                                F("DESCUENTO_MAT"), F("BASE_IMPONIBLE_MAT"), F("HORAS_TALLER"), S("ACCION", 10),
                                B("MODIFICADO").Default("False"), F("IMPORTE_MOB"), F("IMPUESTOS_MOB"),
                                I("TIPO_IMPU_MOB"), F("TOTAL_MOB")};
    for (TFieldDef& field : f) {
      // Format returns a changed copy, so the result must be assigned back. Testing the type
      // covers the hours as well as the amounts and leaves codes and dates alone. A Float given
      // its own format in the list above would lose it here.
      if (field.type == TFieldType::Float) field = field.Format("###,##0.00");
    }
    std::vector<TVirtualFieldDef> v = ExternalWorkLookups();
    // Ten calculated fields follow the four look-ups. Materials have no calculated counterpart of
    // ImporteMob; their amount exists only as the stored IMPORTE_MAT.
    for (const char* name : {"ImporteMob", "DescuentoMob", "BaseImpoMob", "ImpuestosMob", "TotalMob", "DescuentoMat",
                             "BaseImpoMat", "ImpuestosMat", "TotalMat", "TotalRepExterna"}) {
      v.push_back(Calc(name, TFieldType::Float));
    }
    // Both lists are copied into the table here, so a change made to f or v after this point would
    // not reach it.
    tables.push_back({
        .name = "RepExterna",
        .data_module = "TFormDatos",
        .data_source = "DsRepExterna",
        .fields = f,
        .virtual_fields = v,
    });
  }
}

}  // namespace schema::groups
