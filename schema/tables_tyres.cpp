// Tyres of the main database: the tyre job of a vehicle with its up to 24
// wheel positions, and its labour and material lines. (Sizes and wheel
// positions: tables_catalogues.cpp; history twins: tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// `make` applied to NAME1 ... NAME24.
template <class Maker>
void Positions(std::vector<TFieldDef>& fields, const std::string& prefix, int first, Maker make) {
  // The upper end is fixed at 24 and included; only the start varies. ESTADO_ from 2 gives
  // ESTADO_2 to ESTADO_24, 23 fields. The maker decides type and width, so one loop serves flags,
  // codes and texts.
  for (int position = first; position <= 24; ++position) fields.push_back(make(prefix + std::to_string(position)));
}

}  // namespace

// Appends three tables in order: the job, its labour lines and its material lines. As with the
// other groups, existing entries stay and repeated names aren't checked.
void AddTyreTables(std::vector<TTableDef>& tables) {
  // The tyre job, in the declared order of its list; the per-position
  // groups (RUEDA_k, COD_LOCA_k, S_LOCALIZACION_k, ESTADO_k) as that list
  // places them.
  {
    // Built in steps, because the numbered runs can't be written inside one initializer list. Each
    // later push continues the order, so a field added in the middle shifts all those behind it.
    std::vector<TFieldDef> f = {
        D("FECHA"), I("KILOMETROS").Format("###,###,###"), M("OBSERVACIONES"), I("MATRICULA"),
        F("HORAS").Format("###,##0.00"), S("FACTURA", 12), I("TALLER"), S("S_TALLER", 40), Prueba(),
        I("COD_ARTICULO"), I("GRUPO_REPU"), Codigo(), B("DESCONT_ALMA"), S("REFERENCIA", 30), S("TIPO", 30),
        I("CANTIDAD").Format("###"), I("TIPO_IMPU_MOB"), F("IMPORTE_MOB"), F("IMPUESTOS_MOB"), F("TOTAL_MOB"),
        S("ANVERSO", 250), S("REVERSO", 250), I("TIPO_DESCTO_MAT"), F("DESCUENTO_MAT"), F("BASE_IMPO_MAT"),
        I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"), F("BASE_IMPO_MOB"), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
        F("TOTAL_MAT"), S("S_MARCA_NEU", 60), S("S_MEDIDA_NEU", 20), I("MEDIDA_NEU"),
        S("S_MATRICULA", 20).Label("Matrícula"), I("MARCA_VEHI"), S("S_MARCA_VEHI", 20).Label("Marca"),
        I("MODELO_VEHI"), S("S_MODELO_VEHI", 20).Label("Modelo"), S("COD_UNIDAD", 10).Label("Código"),
        I("TIPO_VEHI"), S("S_TIPO_VEHI", 30).Label("Tipo de Vehículo"), F("IMPORTE_MAT"), F("IMPUESTOS_MAT"),
        F("PRECIO_MAT"), I("TIPO_IMPU_MAT"), S("S_GRUPO_REPU", 30)};
    // All 24 flags come from this run, none by hand, so it starts at 1.
    Positions(f, "RUEDA_", 1, [](std::string name) { return B(std::move(name)); });
    // Position 1 of S_LOCALIZACION_ and of ESTADO_ stands here, apart from the rest of its group.
    // That is why their runs below start at 2; starting them at 1 would declare the same column
    // twice. LOCALIZACION_1 has no numbered followers: the codes per position are in COD_LOCA_.
    for (TFieldDef field : {I("LOCALIZACION_1"), S("S_LOCALIZACION_1", 30), I("EMPRESA"), S("S_EMPRESA", 40),
                            D("FECHA_SUSTI"), I("KM_SUSTI").Format("###,###"), F("HORAS_SUSTI"), S("ESTADO_1", 1),
                            F("TOTAL")}) {
      f.push_back(field);
    }
    // Starts at 1, since no COD_LOCA_ field was pushed by hand.
    Positions(f, "COD_LOCA_", 1, [](std::string name) { return I(std::move(name)); });
    // Adds positions 2 to 24. The width of 30 repeats that of S_LOCALIZACION_1 above; change both
    // or the first wheel will differ from the others.
    Positions(f, "S_LOCALIZACION_", 2, [](std::string name) { return S(std::move(name), 30); });
    // This column and the next are stored, while KmRueda and HorasRueda among the virtual fields
    // are calculated. Only the underscore and the case tell the names apart.
    f.push_back(I("KM_RUEDA").Format("###,###"));
    f.push_back(F("HORAS_RUEDA"));
    // The brand's code, beside its text.
    f.push_back(I("MARCA_NEU"));
    // Completes the last group. Each of the four groups now has 24 columns, 96 in all, whether or
    // not its first one was written by hand.
    Positions(f, "ESTADO_", 2, [](std::string name) { return S(std::move(name), 1); });

    // Material and labour each have their own tax and discount lookup, keyed on the stored codes
    // TIPO_IMPU_MAT, TIPO_IMPU_MOB, TIPO_DESCTO_MAT and TIPO_DESCTO_MOB. Renaming one of those in
    // the list above breaks its lookup. A Calc entry gives just a name and a type, no formula.
    std::vector<TVirtualFieldDef> v = {
        Calc("KmRueda", TFieldType::Integer), Calc("TotalMat", TFieldType::Float),
        Calc("ImpuestosMat", TFieldType::Float),
        Lookup("TipoImpuestoMat", TFieldType::Float, 0, "TIPO_IMPU_MAT", "Impuestos", "CODIGO", "IMPUESTOS"),
        Lookup("TipoImpuestoMob", TFieldType::Float, 0, "TIPO_IMPU_MOB", "Impuestos", "CODIGO", "IMPUESTOS"),
        Calc("TotalMob", TFieldType::Float), Calc("ImpuestosMob", TFieldType::Float),
        Calc("TotalRueda", TFieldType::Float),
        Lookup("TipoDesctoMat", TFieldType::Float, 0, "TIPO_DESCTO_MAT", "Descuentos", "CODIGO", "DESCUENTO"),
        Lookup("TipoDesctoMob", TFieldType::Float, 0, "TIPO_DESCTO_MOB", "Descuentos", "CODIGO", "DESCUENTO"),
        Calc("DescuentoMat", TFieldType::Float), Calc("BaseImpoMat", TFieldType::Float),
        Calc("DescuentoMob", TFieldType::Float), Calc("BaseImpoMob", TFieldType::Float),
        Calc("HorasRueda", TFieldType::Float)};
    // The index keys of its last index step (before the positions moved
    // out of the old columns).
    tables.push_back({
        .name = "Ruedas",
        .data_module = "TFormDatos",
        .data_source = "DSRuedas",
        .fields = f,
        .virtual_fields = v,
        .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Km", "KILOMETROS"), Ix("Orden_Horas", "HORAS"),
                    Ix("Orden_Factura", "FACTURA"), Ix("Orden_Taller", "S_TALLER;FECHA")},
    });
  }

  // A line has a single amount, so one discount and one tax code are enough, without the MAT and
  // MOB endings the job needs. The two lookups turn these codes into rates from the same
  // Descuentos and Impuestos tables the job uses.
  tables.push_back({
      .name = "HorasRepRuedas",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), D("FECHA"), M("NOTAS"), I("COD_NEU"), Prueba(),
                 B("OK_RUEDA"), F("PRECIO_HORA").Format("#,##0.00"), I("TIPO_IMPUESTO"), F("IMPORTE"), F("IMPUESTOS"),
                 F("TOTAL"), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), F("HORAS_TRABAJO"),
                 S("ACCION", 10), B("MODIFICADO").Default("False"), I("OPERARIO"), S("S_OPERARIO", 40)},
      .virtual_fields = {Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO",
                                "DESCUENTO"),
                         Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS")},
  });

  // Material lines: the layout its journal gives (that journal is the
  // only full list; its bar code is 20 wide).
  tables.push_back({
      .name = "RepuRuedas",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_NEU"), D("FECHA"), I("MATRICULA"), S("S_MATRICULA", 20), I("GRUPO_REPU"),
                 S("S_GRUPO_REPU", 30), I("COD_ARTICULO"), S("ARTICULO", 60), Prueba(), B("DESCONT_ALMA"),
                 S("REFERENCIA", 30), S("TIPO", 30), I("MEDIDA_NEU"), S("S_MEDIDA_NEU", 20), I("PROVEEDOR"),
                 S("S_PROVEEDOR", 40), I("CANTIDAD"), F("PRECIO"), F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"),
                 F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), S("ACCION", 10),
                 I("COD_ARTICULO_OLD"), M("OBSERVACIONES"), B("MODIFICADO").Default("False"), F("CANTIDAD_OLD"),
                 S("COD_BARRAS", 60)},
      .virtual_fields = {Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO",
                                "DESCUENTO"),
                         Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS")},
  });
}

}  // namespace schema::groups
