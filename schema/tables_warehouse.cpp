// Spare-parts warehouse tables of the main database: articles and their
// stock, minimum stock, issues, entries, returns to suppliers, other
// returns and regularisations, each movement with its history twin, and
// the purchase order lines the material-line editor touches.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// Every Float field of `fields` shown with `format`.
std::vector<TFieldDef> Formatted(std::vector<TFieldDef> fields, const char* format) {
  // The list is taken by value, so the caller's own copy stays as it was and the formatted one is
  // what comes back.
  for (TFieldDef& field : fields) {
    // Only Float fields with no display format yet are changed, so a caller makes an exception by
    // setting a format before the call. An empty format counts as none: Format("") does not keep a
    // field from being filled here.
    if (field.type == TFieldType::Float && field.display_format.empty()) field = field.Format(format);
  }
  return fields;
}

// The issue line and its history share fields, formats and indexes. The
// issue history lacks the protective-equipment fields (COD_EPI, PERSONAL,
// S_PERSONAL).
std::vector<TFieldDef> IssueFields(bool history) {
  // The list is built in three pieces: this shared start, the live-only fields, and a shared tail.
  // The live-only ones land in the middle, so from F_VEHICULO on a field sits three places later
  // in the live list than in the history. Match the two tables by field name, not by position.
  std::vector<TFieldDef> f = {
      Codigo(), S("REFERENCIA", 30), S("ARTICULO", 40), S("MARCA_MATRI", 20), S("MODELO_MATRI", 20), D("FECHA"),
      I("COD_AVERIA"), M("REPARACION"), M("OBSERVACIONES"), F("CANTIDAD"), F("PRECIO"), I("COD_MANTTO"),
      M("MANTENIMIENTO"), F("IMPUESTOS"), F("IMPORTE"), Prueba(), I("COD_ARTICULO"), I("GRUPO_REPU"), I("EQUIPO"),
      S("COD_EQUIPO", 10), I("COD_MANTTO_EQUI"), I("COD_AVER_EQUI"), S("MEDIDA", 20), S("TIPO", 30),
      I("TIPO_IMPUESTO"), I("COD_NEU"), S("S_GRUPO_REPU", 30), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
      I("TIPO_DESCUENTO"), F("DESCUENTO"), M("REVISION"), I("COD_DOTACION"), I("COD_ACCIDENTE"),
      S("COD_UNIDAD", 10), S("MARCA_ARTI", 20), S("MODELO_ARTI", 20), F("BASE_IMPONIBLE"), F("TOTAL")};
  if (!history) {
    f.push_back(I("COD_EPI"));
    f.push_back(I("PERSONAL"));
    f.push_back(S("S_PERSONAL", 40).Label("Operario"));
  }
  // Both tables need this tail, because S_MATRI_VEHI and S_MATRI_EQUI are keys in IssueIndexes.
  for (TFieldDef field : {B("F_VEHICULO").Default("False"), B("F_EQUIPO").Default("False"),
                          B("F_OTROS").Default("False"), S("COD_BARRAS", 60), S("S_MATRI_VEHI", 20), I("MATRI_VEHI"),
                          I("MATRI_EQUI"), S("S_MATRI_EQUI", 20)}) {
    f.push_back(field);
  }
  // These two get their own format first, and Formatted then skips them because their display
  // format is no longer empty. In the history CANTIDAD ends with "###,##0.00" and IMPORTE with
  // "#,###,##0.00"; in the live table both end with the latter.
  if (history) {
    for (TFieldDef& field : f) {
      if (field.name == "CANTIDAD" || field.name == "PRECIO") field = field.Format("###,##0.00");
    }
  }
  return Formatted(f, "#,###,##0.00");
}

// One list serves SalidaRep and HistoSaleRep because every key field is in the parts of
// IssueFields that both share; a key on COD_EPI, PERSONAL or S_PERSONAL would find no field in the
// history.
std::vector<TIndexDef> IssueIndexes() {
  // Keys are plain text, so the compiler does not notice when a field is renamed or dropped in
  // IssueFields. In a key of several fields the later ones order the rows that agree on the
  // earlier ones: rows with the same FECHA follow ARTICULO here.
  return {Ix("Orden_Fecha", "FECHA;ARTICULO"),
          Ix("Orden_Matri_Vehi", "S_MATRI_VEHI;FECHA;ARTICULO"),
          Ix("Orden_Matri_Equi", "S_MATRI_EQUI;FECHA;ARTICULO"),
          Ix("Orden_Grupo", "S_GRUPO_REPU"),
          Ix("Orden_Articulo", "ARTICULO;FECHA"),
          Ix("Orden_Referencia", "REFERENCIA;FECHA"),
          Ix("Orden_Marca", "MARCA_ARTI"),
          Ix("Orden_Modelo", "MODELO_ARTI"),
          Ix("Orden_Tipo", "TIPO"),
          Ix("Orden_Medida", "MEDIDA"),
          Ix("Orden_Proveedor", "S_PROVEEDOR;ARTICULO;FECHA")};
}

// Entries and their history: the history has no delivery-note, order or
// reception fields.
std::vector<TFieldDef> EntryFields(bool history) {
  // Each Float field below takes this format through its own Format call, since this list does not
  // pass through Formatted. A Float field added without that call would have no display format.
  const char* format = history ? "#,##0.00" : "###,##0.00";
  // For the history the conditions pass an empty label to four text fields and leave FECHA without
  // label and mask; REFERENCIA and ARTICULO are labelled alike in both tables.
  std::vector<TFieldDef> f = {
      Codigo(), S("REFERENCIA", 30).Label("Referencia"), S("ARTICULO", 40).Label("Artículo"),
      history ? D("FECHA") : D("FECHA").Label("Fecha").Mask("!99/99/9999;1;_"), M("NOTAS"),
      F("CANTIDAD").Format(format), F("PRECIO").Format(format), I("TIPO_IMPUESTO"), Prueba(), I("COD_ARTICULO"),
      I("FAMILIA"), S("S_FAMILIA", 30).Label(history ? "" : "Familia"), S("MEDIDA", 20), S("TIPO", 30),
      I("PROVEEDOR"), S("S_PROVEEDOR", 40).Label(history ? "" : "Proveedor"), I("TIPO_DESCUENTO"),
      F("DESCUENTO").Format(format), I("MARCA_ARTI"), I("MODELO_ARTI"),
      S("S_MARCA_ARTI", 20).Label(history ? "" : "Marca"), S("S_MODELO_ARTI", 20).Label(history ? "" : "Modelo"),
      F("IMPORTE").Format(format), F("BASE_IMPONIBLE").Format(format), F("IMPUESTOS").Format(format),
      F("TOTAL").Format(format), S("COD_BARRAS", 60)};
  // Added at the end, so the history's fields are the first ones of the live table, in the same
  // order. A shared field pushed after this block would break that match.
  if (!history) {
    f.push_back(I("NUM_PEDIDO"));
    f.push_back(I("COD_RECEREP"));
    f.push_back(S("ALBARAN", 12));
  }
  return f;
}

// Returns to suppliers and their history; the history's labels differ a
// little and its floats show "#,###,##0.00".
std::vector<TFieldDef> ReturnFields(bool history) {
  // Both tables have the same fields in the same order, so ReturnIndexes fits either one. The flag
  // changes only labels, the masks of the two dates and the float format.
  std::vector<TFieldDef> f = {
      Codigo(), I("COD_ARTICULO"), S("ARTICULO", 40).Label(history ? "Artículo" : "Articulo"),
      S("REFERENCIA", 30).Label("Referencia"), I("PROVEEDOR"), S("S_PROVEEDOR", 40).Label("Proveedor"),
      F("CANTIDAD"), M("NOTAS").Label("Notas"), Prueba(), I("GRUPO"), S("S_GRUPO", 30).Label("Familia"),
      S("MEDIDA_NEU", 20).Label(history ? "Medida Neumático" : ""),
      history ? D("FECHA_DEV").Label("Fecha") : D("FECHA_DEV").Label("Fecha").Mask("!99/99/9999;1;_"),
      F("PRECIO"), F("IMPORTE"), F("BASE_IMPONIBLE"), F("TIPO_DESCUENTO"), F("DESCUENTO"), F("TIPO_IMPUESTO"),
      F("IMPUESTOS"), F("TOTAL"), S("ALBARAN", 12).Label("Albaran"), S("TIPO", 30).Label(history ? "Tipo" : ""),
      S("MEDIDA", 20).Label(history ? "Medida" : ""), S("COD_BARRAS", 60), S("ESTADO", 10),
      history ? D("FECHA_ABONO") : D("FECHA_ABONO").Mask("!99/99/9999;1;_"), S("DOC_ABONO", 12)};
  // No field above sets a format of its own, so every Float field gets the one chosen here.
  return Formatted(f, history ? "#,###,##0.00" : "###,###,##0.00");
}

// Index keys the lists name without giving them: read from the names.
std::vector<TIndexDef> ReturnIndexes() {
  // Each key is a single field, so rows that share a value, such as several returns of one date,
  // get no further order from the key.
  return {Ix("Orden_Fecha", "FECHA_DEV"),        Ix("Orden_Albaran", "ALBARAN"),
          Ix("Orden_Grupo", "S_GRUPO"),           Ix("Orden_Articulo", "ARTICULO"),
          Ix("Orden_Referencia", "REFERENCIA"),   Ix("Orden_Tipo", "TIPO"),
          Ix("Orden_Medida", "MEDIDA"),           Ix("Orden_MedidaNeu", "MEDIDA_NEU"),
          Ix("Orden_Proveedor", "S_PROVEEDOR")};
}

// The article and the supplier are held only as text here: there is no COD_ARTICULO, and PROVEEDOR
// is a string, while in ReturnFields it is a number with its text in S_PROVEEDOR.
std::vector<TFieldDef> OtherReturnFields(bool history) {
  std::vector<TFieldDef> f = {
      Codigo(), S("ARTICULO", 40), S("REFERENCIA", 30), S("PROVEEDOR", 40), F("CANTIDAD"), M("NOTAS"), Prueba(),
      history ? D("FECHA_DEV") : D("FECHA_DEV").Mask("!99/99/9999;1;_"), F("PRECIO"), F("IMPORTE"),
      F("BASE_IMPONIBLE"), F("DESCUENTO"), F("IMPUESTOS"), F("TOTAL"), S("ALBARAN", 12), S("ESTADO", 10),
      history ? D("FECHA_ABONO") : D("FECHA_ABONO").Mask("!99/99/9999;1;_"), S("DOC_ABONO", 12),
      I("TIPO_DESCUENTO"), I("TIPO_IMPUESTO")};
  // In this pair the extra field belongs to the history, the reverse of issues and entries. Being
  // last, it leaves the twenty shared fields at the same positions in both tables.
  if (history) f.push_back(I("COD_OTRA_DEV_REP"));
  return Formatted(f, "###,##0.00");
}

// All five keys are among the shared fields, so the same list fits the live table and its history.
std::vector<TIndexDef> OtherReturnIndexes() {
  return {Ix("Orden_Fecha", "FECHA_DEV"), Ix("Orden_Albaran", "ALBARAN"), Ix("Orden_Articulo", "ARTICULO"),
          Ix("Orden_Referencia", "REFERENCIA"), Ix("Orden_Estado", "ESTADO")};
}

}  // namespace

// Appends eleven definitions to the end of `tables` and leaves what is already there alone.
// Nothing checks for repeats, so a second call on the same vector adds all eleven again. Where a
// movement has a history, one helper builds both field lists and its flag picks the variant, so an
// edit to the shared part of a helper reaches both tables.
void AddWarehouseTables(std::vector<TTableDef>& tables) {
  // Articles with their stock, in the order of their list. The index keys
  // are read from the index names.
  {
    // CANTIDAD is the only field here with a display format. The list must stay out of Formatted,
    // which would give one to PRECIO, TOTAL and the other Float fields as well.
    std::vector<TFieldDef> f = {
        S("ARTICULO", 40).Label("Artículo"), Codigo(), S("REFERENCIA", 30), I("PROVEEDOR"),
        F("CANTIDAD").Format("#,###,##0.00"), F("PRECIO"), M("OBSERVACIONES").Label("Notas"), Prueba(), I("GRUPO"),
        S("S_GRUPO", 30).Label("Familia"), F("STOCK_MINIMO"), S("MEDIDA", 20), S("TIPO", 30), I("TIPO_DESCUENTO"),
        F("DESCUENTO"), B("F_STOCK_MINIMO"), S("S_PROVEEDOR", 40), I("TIPO_IMPUESTO"), F("IMPORTE"),
        F("BASE_IMPONIBLE"), F("IMPUESTOS"), F("TOTAL"), I("MARCA_ARTI"), I("MODELO_ARTI"), S("S_MARCA_ARTI", 20),
        S("S_MODELO_ARTI", 20), I("I_MEDIDA_NEU"), S("MEDIDA_NEU", 20), B("F_MEDIDA_NEU"), S("ASIGNADO", 1),
        I("MATRI_VEHI"), S("S_MATRI_VEHI", 20), I("MARCA_VEHI"), S("S_MARCA_VEHI", 20), I("MODELO_VEHI"),
        S("S_MODELO_VEHI", 20), I("TIPO_VEHI"), S("S_TIPO_VEHI", 20), B("REVISADO"),
        D("FECHA_REV").Label("Fecha Revisado").Mask("!99/99/9999;1;_"), S("COD_BARRAS", 60), S("FACTURA", 12),
        S("ANVERSO", 250), S("IMAGEN1", 250), S("IMAGEN2", 250), S("IMAGEN3", 250), S("IMAGEN4", 250),
        S("DOC_ESCANEADO", 250), S("ESTANTERIA", 10), S("FILA", 10), S("COLUMNA", 10), S("CAJA", 10)};
    // fStockMinimo is a calculated field, distinct from the stored F_STOCK_MINIMO. The virtual
    // fields are gathered by hand because it goes before the list that WithCalculated returns and
    // S_Revisado goes after it.
    std::vector<TVirtualFieldDef> v = {Calc("fStockMinimo", TFieldType::Boolean)};
    for (const TVirtualFieldDef& field : WithCalculated(DiscountAndTaxLookups(), {"TotImpuestos", "BaseImponible", "IDescuento",
                                                                  "ITotal", "TotImporte"})) {
      v.push_back(field);
    }
    v.push_back(Calc("S_Revisado", TFieldType::String, 2));
    // The component is given where its name does not follow the table's: it is built on
    // "StockRepu", as the data source is. Designated initialisers must keep the member order of
    // TTableDef, so .component stays between .data_module and .data_source.
    tables.push_back({
        .name = "StockRep",
        .data_module = "TFormDatos",
        .component = "TblStockRepu",
        .data_source = "DsStockRepu",
        .fields = f,
        .virtual_fields = v,
        .indexes = {Ix("Orden_Referencia", "REFERENCIA"), Ix("Orden_Articulo", "ARTICULO"),
                    Ix("Orden_Marca", "S_MARCA_ARTI"), Ix("Orden_Modelo", "S_MODELO_ARTI"), Ix("Orden_Tipo", "TIPO"),
                    Ix("Orden_Medida", "MEDIDA"), Ix("Orden_MedidaNeu", "MEDIDA_NEU"),
                    Ix("Orden_Proveedor", "S_PROVEEDOR")},
    });
  }

  // Some names differ from those of StockRep: the make and model keys are MARCA and MODELO, and
  // the indexes are Orden_Familia and Orden_Ref instead of a group index or Orden_Referencia. Code
  // that picks an index by name cannot share the names between the two tables.
  tables.push_back({
      .name = "StockMinRep",
      .data_module = "TFormDatos",
      .data_source = "DsStockMinRep",
      .fields = {S("ARTICULO", 40), Codigo(), S("REFERENCIA", 20), M("OBSERVACIONES"), Prueba(),
                 S("S_GRUPO", 30).Label("Familia"), I("COD_ARTI"), S("MEDIDA", 20), S("TIPO", 30),
                 S("S_PROVEEDOR", 40), S("MARCA", 20), S("MODELO", 20), F("CANTIDAD"), F("STOCK_MINIMO")},
      .indexes = {Ix("Orden_Familia", "S_GRUPO"), Ix("Orden_Ref", "REFERENCIA"), Ix("Orden_Articulo", "ARTICULO"),
                  Ix("Orden_Marca", "MARCA"), Ix("Orden_Modelo", "MODELO"), Ix("Orden_Tipo", "TIPO"),
                  Ix("Orden_Medida", "MEDIDA"), Ix("Orden_Proveedor", "S_PROVEEDOR")},
  });

  // Issues: the calculated money fields are declared but never computed.
  tables.push_back({
      .name = "SalidaRep",
      .data_module = "TFormDatos",
      .data_source = "DsSalidaRep",
      .fields = IssueFields(false),
      .virtual_fields = WithCalculated(DiscountAndTaxLookups(), {"IDescuento", "I_Importe", "BaseImponible", "TotImporte",
                                                "TotImpuestos"}),
      .indexes = IssueIndexes(),
  });
  // Unlike the live table, the history has only the lookups and no calculated fields; its amounts
  // are the stored ones.
  tables.push_back({
      .name = "HistoSaleRep",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoSaleRep",
      .fields = IssueFields(true),
      .virtual_fields = DiscountAndTaxLookups(),
      .indexes = IssueIndexes(),
  });

  // Entries and their history; the index keys are not given.
  tables.push_back({
      .name = "EntraRep",
      .data_module = "TFormDatos",
      .data_source = "DsEntraRep",
      .fields = EntryFields(false),
      .virtual_fields = WithCalculated(DiscountAndTaxLookups(), {"TotImporte", "BaseImponible", "IDescuento", "TotImpuestos",
                                                "I_Importe"}),
  });
  // The five calculated fields are those of EntraRep, listed in another order.
  tables.push_back({
      .name = "HistoEntraRep",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoEntraRep",
      .fields = EntryFields(true),
      .virtual_fields = WithCalculated(DiscountAndTaxLookups(), {"I_Importe", "IDescuento", "BaseImponible", "TotImpuestos",
                                                "TotImporte"}),
  });

  // Neither this table nor its history has lookups or calculated fields, so their amounts come
  // only from stored fields.
  tables.push_back({
      .name = "DevolucionesRep",
      .data_module = "TFormDatos",
      .data_source = "DsDevolucionesRep",
      .fields = ReturnFields(false),
      .indexes = ReturnIndexes(),
  });
  tables.push_back({
      .name = "HistoDevoRep",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoDevoRep",
      .fields = ReturnFields(true),
      .indexes = ReturnIndexes(),
  });

  // Regularisations by inventory; DIFERENCIA has no display format.
  {
    // Format("") on DIFERENCIA does not keep it bare: Formatted takes an empty format as unset and
    // fills in "#,##0.00". The loop that follows removes it again.
    std::vector<TFieldDef> f = Formatted(
        {Codigo(), S("ARTICULO", 40), S("REFERENCIA", 30), I("PROVEEDOR"), S("S_PROVEEDOR", 40), F("CANTIDAD_ANT"),
         F("CANTIDAD"), F("DIFERENCIA").Format(""), M("OBSERVACIONES"), Prueba(), I("GRUPO"), S("S_GRUPO", 30),
         I("MARCA_ARTI"), I("MODELO_ARTI"), S("S_MARCA_ARTI", 20), S("S_MODELO_ARTI", 20), S("MEDIDA_NEU", 20),
         B("REVISADO"), D("FECHA_REV"), I("COD_ARTICULO"), F("PRECIO"), F("IMPORTE"), F("BASE_IMPONIBLE"),
         I("TIPO_DESCUENTO"), F("DESCUENTO"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL")},
        "#,##0.00");
    // Has to run after Formatted; without it DIFERENCIA would show two decimals like the other
    // Float fields.
    for (TFieldDef& field : f) {
      if (field.name == "DIFERENCIA") field.display_format.clear();
    }
    // The calculated names are this table's own: I_Descuento, I_Impuestos and I_Total, where
    // issues and entries have IDescuento, TotImpuestos and TotImporte. Orden_Medida is keyed on
    // MEDIDA_NEU because this table has no MEDIDA field.
    tables.push_back({
        .name = "RegularizarStockRep",
        .data_module = "TFormDatos1",
        .component = "TblRegularizacionRep",
        .data_source = "DsRegularizacionRep",
        .fields = f,
        .virtual_fields = WithCalculated(DiscountAndTaxLookups(), {"I_Importe", "I_Descuento", "BaseImponible", "I_Impuestos",
                                                  "I_Total"}),
        .indexes = {Ix("Orden_Fecha", "FECHA_REV"), Ix("Orden_Grupo", "S_GRUPO"), Ix("Orden_Articulo", "ARTICULO"),
                    Ix("Orden_Referencia", "REFERENCIA"), Ix("Orden_Marca", "S_MARCA_ARTI"),
                    Ix("Orden_Modelo", "S_MODELO_ARTI"), Ix("Orden_Medida", "MEDIDA_NEU"),
                    Ix("Orden_Proveedor", "S_PROVEEDOR")},
    });
  }

  // This live table belongs to TFormDatos1, as its history does, while the live issues, entries
  // and supplier returns belong to TFormDatos.
  tables.push_back({
      .name = "OtrasDevoRep",
      .data_module = "TFormDatos1",
      .data_source = "DsOtrasDevoRep",
      .fields = OtherReturnFields(false),
      .indexes = OtherReturnIndexes(),
  });
  tables.push_back({
      .name = "HistoOtrasDevoRep",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoOtrasDevoRep",
      .fields = OtherReturnFields(true),
      .indexes = OtherReturnIndexes(),
  });
}

}  // namespace schema::groups
