// Parts purchasing of the main database: purchase orders with their lines
// and receptions, invoices, and the older material orders. (History twins:
// tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// Gives order lines, receptions and invoices their virtual fields: the two rate lookups first,
// then one Float calculated field per name, in the order passed. Six names, as Repuestos passes,
// make eight entries. A calculated field of another type has to be added by the caller.
std::vector<TVirtualFieldDef> RatesAndAmounts(std::initializer_list<const char*> calculated) {
  // Each lookup takes the code in the row's TIPO_ column, finds it under CODIGO in the rate table
  // and yields that table's DESCUENTO or IMPUESTOS, not the row's own stored namesake. The key
  // names are fixed here, so a table using this helper must store both TIPO_DESCUENTO and
  // TIPO_IMPUESTO.
  std::vector<TVirtualFieldDef> v = {
      Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO"),
      Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS")};
  for (const char* name : calculated) v.push_back(Calc(name, TFieldType::Float));
  return v;
}

}  // namespace

// Appends to the caller's list and leaves what is there untouched. It must run before
// AddReportTables, which copies field definitions from PedidoRep, Repuestos and RecepRep and
// throws std::logic_error when one of those tables, or a field it picks by name, is absent.
// Renaming a column here therefore means changing those picks too.
void AddPurchasingTables(std::vector<TTableDef>& tables) {
  // Purchase orders; NUM_PEDIDO equals the row's CODIGO.
  tables.push_back({
      .name = "PedidoRep",
      .data_module = "TFormDatos",
      .component = "TblPedidosRep",
      .data_source = "DsPedidosRep",
      .fields = {Codigo(), I("NUM_PEDIDO"), D("FECHA_PEDIDO"), S("ESTADO", 1), S("REFERENCIA", 20),
                 S("DENOMINACION", 40), I("OPERARIO"), S("S_OPERARIO", 40), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
                 M("OBSERVACIONES"), Prueba()},
      .indexes = {Ix("Orden_Pedido", "NUM_PEDIDO"), Ix("Orden_Estado", "ESTADO")},
  });

  // Orden_Articulo leads with PEDIDO so that the lines of one order stay together: rows (7, B),
  // (5, C), (7, A) read as 5 C, 7 A, 7 B. The other two indexes run across orders.
  tables.push_back({
      .name = "Repuestos",
      .data_module = "TFormDatos",
      .data_source = "DsRepuestos",
      .fields = {Codigo(), I("PEDIDO"), I("COD_PEDIDO"), D("FECHA"), I("COD_ARTICULO"), S("ARTICULO", 40),
                 S("REFERENCIA", 20), S("TIPO", 30), S("MEDIDA", 20), I("FAMILIA"), S("S_FAMILIA", 30),
                 I("COD_PROVEEDOR"), S("PROVEEDOR", 40), S("COD_BARRAS", 60), F("CANTIDAD").Format("#,###,##0.00"),
                 F("CANTIDAD_REC"), F("PRECIO").Format("#,###,##0.00"), F("IMPORTE"), I("TIPO_DESCUENTO"),
                 F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), I("ANIO"),
                 M("OBSERVACIONES"), Prueba()},
      .virtual_fields = RatesAndAmounts({"I_Importe", "I_Descuento", "BaseImponible", "I_Impuestos", "I_Total", "Resto"}),
      .indexes = {Ix("Orden_Articulo", "PEDIDO;ARTICULO"), Ix("Orden_Familia", "S_FAMILIA"),
                  Ix("Orden_Proveedor", "PROVEEDOR")},
  });

  // Receptions of order lines; money fields as in the lines.
  tables.push_back({
      .name = "RecepRep",
      .data_module = "TFormDatos",
      .data_source = "DsRecepRep",
      .fields = {Codigo(), I("NUM_PEDIDO"), I("COD_PEDIDO"), D("FECHA_PEDIDO"), I("COD_ARTICULO"), S("ARTICULO", 40),
                 S("REFERENCIA", 20), S("TIPO", 30), S("MEDIDA", 20), I("FAMILIA"), S("S_FAMILIA", 30),
                 S("PEDIDO_POR", 40), S("PROVEEDOR", 40), D("FECHA"), S("ALBARAN", 12), I("RECIBIDO_POR"),
                 S("S_RECIBIDO_POR", 40), F("CANTIDAD_REC"), F("PRECIO"), F("IMPORTE"), I("TIPO_DESCUENTO"),
                 F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), B("SUMAR_STOCK"),
                 I("OPERARIO"), M("OBSERVACIONES"), Prueba()},
      .virtual_fields = RatesAndAmounts({"I_Importe", "I_Descuento", "BaseImponible", "I_Impuestos", "I_Total"}),
  });

  // Invoices: total and partial side; its Part gives it a primary index on
  // CODIGO.
  {
    std::vector<TFieldDef> f = {Codigo(), D("FECHA"), S("NUM_FACTURA", 15), F("IMPORTE"), I("TIPO_DESCUENTO"),
                                F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"),
                                S("DOC_ESCANEADO", 250), B("IMPUTADA"), Prueba(), S("S_IMPUTADA", 2), M("NOTAS"),
                                I("PROVEEDOR"), S("S_PROVEEDOR", 40), B("TIPO_IMPU"), S("S_TIPO_IMPU", 10),
                                F("IMPORTE_PAR"), I("TIPO_DESCTO_PAR"), F("DESCUENTO_PAR"), F("BASE_IMPO_PAR"),
                                I("TIPO_IMPU_PAR"), F("IMPUESTOS_PAR"), F("TOTAL_PAR"), F("DIFERENCIA"), I("TALLER"),
                                S("S_TALLER", 40)};
    // Sets one format on the eleven Float columns, leaving codes, dates and texts alone. The loop
    // needs the reference, since a copy would lose the format, and it must come before the
    // push_back below, which copies f.
    for (TFieldDef& field : f) {
      if (field.type == TFieldType::Float) field = field.Format("###,##0.00");
    }
    // Five names for the total side, then the same five figures for the partial side. The
    // spellings differ from those of the order lines (IDescuento here, I_Descuento there), and the
    // format loop above does not reach these fields.
    std::vector<TVirtualFieldDef> v = RatesAndAmounts(
        {"I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte", "I_Importe_Par", "I_Descto_Par",
         "BaseImpo_Par", "Impuesto_Par", "TotalPar"});
    // The partial side has its own code columns but shares the rate tables, so the helper's fixed
    // keys cannot serve it.
    v.push_back(Lookup("TipoDesctoPar", TFieldType::Float, 0, "TIPO_DESCTO_PAR", "Descuentos", "CODIGO", "DESCUENTO"));
    // The key is the integer TIPO_IMPU_PAR; TIPO_IMPU is a separate Boolean column.
    v.push_back(Lookup("TipoImpuPar", TFieldType::Float, 0, "TIPO_IMPU_PAR", "Impuestos", "CODIGO", "IMPUESTOS"));
    tables.push_back({
        .name = "Facturas",
        .data_module = "TFormDatos",
        .fields = f,
        .virtual_fields = v,
        .primary = {.name = "", .fields = {"CODIGO"}, .unique = true},
        .indexes = {Ix("Orden_Fecha", "FECHA;S_PROVEEDOR"), Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA")},
    });
  }

  // The older material orders, their lines and receptions.
  tables.push_back({
      .name = "Pedidos",
      .data_module = "TFormDatos",
      .data_source = "DsPedidos",
      .fields = {Codigo(), D("FECHA"), I("MATRICULA"), S("S_MATRICULA", 20), I("MARCA"), I("MODELO"), I("EMPRESA"),
                 S("S_EMPRESA", 30), S("ESTADO", 1), Prueba()},
      .indexes = {Ix("Orden_Numero", "CODIGO"), Ix("Orden_Matricula", "S_MATRICULA"), Ix("Orden_Empresa", "S_EMPRESA")},
  });
  // Orden_Numero is keyed on NUM_PEDIDO here but on CODIGO in Pedidos, so the same index name
  // sorts by a different column in each table.
  tables.push_back({
      .name = "Materiales",
      .data_module = "TFormDatos",
      .data_source = "DsMateriales",
      .fields = {Codigo(), I("NUM_PEDIDO"), S("REFERENCIA", 20), S("MATERIAL", 40), F("CANTIDAD").Format("###,##0.00"),
                 F("CANTIDAD_R").Format("###,##0.00"), D("RECIBIDO").Mask("!99/99/9999;1;_"), M("NOTAS"), Prueba()},
      .virtual_fields = {Calc("Resto", TFieldType::Float)},
      .indexes = {Ix("Orden_Numero", "NUM_PEDIDO"), Ix("Orden_Referencia", "REFERENCIA"),
                  Ix("Orden_Material", "MATERIAL"), Ix("Orden_Recibido", "RECIBIDO")},
  });
  // REFERENCIA and MATERIAL have the widths they have in Materiales, so a text that fits the line
  // also fits its reception; change them together.
  tables.push_back({
      .name = "Recepcion",
      .data_module = "TFormDatos",
      .data_source = "DsRecepcion",
      .fields = {Codigo(), I("NUM_PEDIDO"), I("COD_MAT"), D("FECHA"), F("CANTIDAD").Format("###,##0.00"),
                 S("REFERENCIA", 20), S("MATERIAL", 40), M("NOTAS"), Prueba()},
  });
}

}  // namespace schema::groups
