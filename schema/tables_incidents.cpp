// Accidents and fines of the main database: the accident with its labour,
// external-work and parts lines, the fines and the documents linked to
// them. (History twins and journals: tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {

// Appends six table definitions to the caller's list: the accident, its three kinds of lines, the
// fines and their linked documents. The lines point to their accident through COD_ACCIDENTE, and a
// document to its fine through COD_MULTA; these are plain integers, with no constraint declared
// here. The line tables hold stored amounts and also declare calculated fields for most of them,
// under other names. Calling it twice on one list would add the tables twice.
void AddIncidentTables(std::vector<TTableDef>& tables) {
  // The accident: identity and vehicle, own vehicle, opposing vehicle, in
  // the order of its list; then the amounts and the fields the editor
  // neither shows nor writes (their order among themselves is the list's).
  {
    // The own vehicle has integer codes with text copies, but the opposing one, whose fields end
    // in _CON, is described by text and memo alone and refers to no vehicle record. Labour and
    // parts have amount, discount, base and tax fields here, while external work has just
    // TOTAL_REP_EXT; its breakdown is in RepExternaAcci.
    std::vector<TFieldDef> f = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), I("MARCA"), I("MODELO"), S("S_MARCA", 20).Label("Marca"),
        S("S_MODELO", 20).Label("Modelo"), I("EMPRESA"), S("S_EMPRESA", 30), S("COD_UNIDAD", 10),
        S("ESTADO_VEHI", 1), Prueba(), D("FECHA"), I("CONDUCTOR"), S("S_CONDUCTOR", 40), M("DATOS_CONDUCTOR"),
        M("DANOS_PRO"), M("DESCRIPCION"), I("TALLER"), S("S_TALLER", 40), D("ENTRA_TALLER").Label("Entra Taller"),
        D("SALE_TALLER").Label("Sale Taller"), I("DIAS_TALLER"), I("KILOMETROS"), F("HORAS"), S("FACTURA", 12),
        S("ANVERSO", 250), S("IMAGEN1", 250), S("IMAGEN2", 250), S("IMAGEN3", 250), S("IMAGEN4", 250),
        S("MATRICULA_CON", 12), S("MARCA_CON", 20), S("MODELO_CON", 20), S("PROPIETARIO_CON", 40),
        S("CONDUCTOR_CON", 40), M("DATOS_CONDUC_CON"), S("SEGURO_CON", 40), S("POLIZA_CON", 20), D("COMUNICADO"),
        M("DANOS_AJE"), M("OBSERVACIONES"), F("TOTAL_MOB"), F("TOTAL_MAT"), F("TOTAL_REP_EXT"), F("TOTAL"),
        F("IMPORTE_MAT"), I("TIPO_DESCTO_MAT"), F("DESCUENTO_MAT"), F("BASE_IMPO_MAT"), I("TIPO_IMPUESTO_MAT"),
        F("IMPUESTOS_MAT"), F("IMPORTE_MOB"), I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"), F("BASE_IMPO_MOB"),
        I("TIPO_IMPUESTO_MOB"), F("IMPUESTOS_MOB"), M("MATERIALES"), S("CAMINO", 250), S("REVERSO", 250)};
    for (TFieldDef& field : f) {
      // HORAS is the one float left without the amount format, and it is matched by exact name.
      // The others group thousands up to the millions: 1234567.5 reads 1,234,567.50 with those
      // separators.
      if (field.type == TFieldType::Float && field.name != "HORAS") field = field.Format("#,###,##0.00");
    }
    // These indexes have a single key apiece, so accidents with the same driver or workshop are
    // not ordered further by date.
    tables.push_back({
        .name = "Accidentes",
        .data_module = "TFormDatos",
        .data_source = "DsAccidentes",
        .fields = f,
        .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Conductor", "S_CONDUCTOR"), Ix("Orden_Km", "KILOMETROS"),
                    Ix("Orden_Horas", "HORAS"), Ix("Orden_Factura", "FACTURA"), Ix("Orden_Taller", "S_TALLER")},
    });
  }

  // The calculated names do not follow one pattern: IDescuento, TotImpuestos and TotImporte here
  // are I_Descuento, I_Impuestos and I_Total in RepuAccidentes. Code shared between the two tables
  // cannot use one set of names.
  tables.push_back({
      .name = "HorasRepAccidentes",
      .data_module = "TFormDatos1",
      .component = "TblHorasRepAcci",
      .data_source = "DsHorasRepAcci",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), I("MARCA"), I("MODELO"), S("S_MARCA", 20),
                 S("S_MODELO", 20), S("COD_UNIDAD", 10), I("COD_ACCIDENTE"), D("FECHA"), F("HORAS_TRABAJO"),
                 F("PRECIO_HORA"), F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"),
                 I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), I("OPERARIO"), S("S_OPERARIO", 40), Prueba(),
                 S("ACCION", 10), B("MODIFICADO").Default("False"), M("NOTAS")},
      .virtual_fields =
          WithCalculated(DiscountAndTaxLookups(), {"I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte"}),
  });

  {
    // Labour (_MOB) and materials (_MAT) have their own discount type, tax type and total, so the
    // two halves of one job can be taxed differently; TOTAL stands beside both.
    std::vector<TFieldDef> f = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), I("COD_ACCIDENTE"), I("TALLER"),
                                S("S_TALLER", 40), M("TRABAJO"), D("FECHA_INI"), D("FECHA_FIN"), F("HORAS_TALLER"),
                                F("PRECIO_HORA"), F("IMPORTE_MOB"), I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"),
                                F("BASE_IMPONIBLE_MOB"), I("TIPO_IMPU_MOB"), F("IMPUESTOS_MOB"), F("TOTAL_MOB"),
                                Prueba(), F("IMPORTE_MAT"), I("TIPO_DESCTO_MAT"), F("DESCUENTO_MAT"),
                                F("BASE_IMPONIBLE_MAT"), I("TIPO_IMPU_MAT"), F("IMPUESTOS_MAT"), F("TOTAL_MAT"),
                                F("TOTAL"), S("ACCION", 10), B("MODIFICADO").Default("False")};
    for (TFieldDef& field : f) {
      // No float is exempt here, so HORAS_TALLER is shown like the money: 7.5 hours reads 7.50.
      if (field.type == TFieldType::Float) field = field.Format("###,##0.00");
    }
    std::vector<TVirtualFieldDef> v = ExternalWorkLookups();
    // The rename goes by position: the helper must return at least one lookup, with the labour tax
    // rate first. Reordering the helper's list would rename a different lookup without an error.
    // The vector is local, so other users of the helper keep the original name.
    v[0].name = "TipoImpuMob";
    // These go after the lookups, which leaves the positions of the lookups unchanged. There is no
    // ImporteMat in the list: the materials amount exists just as the stored IMPORTE_MAT, while
    // labour has both IMPORTE_MOB and ImporteMob.
    for (const char* name : {"ImporteMob", "DescuentoMob", "BaseImpoMob", "ImpuestosMob", "TotalMob", "DescuentoMat",
                             "BaseImpoMat", "ImpuestosMat", "TotalMat", "TotalRepExterna"}) {
      v.push_back(Calc(name, TFieldType::Float));
    }
    tables.push_back({
        .name = "RepExternaAcci",
        .data_module = "TFormDatos1",
        .data_source = "DsRepExternaAcci",
        .fields = f,
        .virtual_fields = v,
    });
  }

  {
    // The article's text is in ARTICULO, without the S_ prefix used for the group and supplier.
    // CANTIDAD_OLD and COD_ARTICULO_OLD are columns of their own beside CANTIDAD and COD_ARTICULO,
    // so a row can hold two quantities and two articles. MODIFICADO starts as False; DESCONT_ALMA
    // declares no default.
    std::vector<TFieldDef> f = {
        Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), S("S_MARCA", 20), S("S_MODELO", 20), S("COD_UNIDAD", 10),
        D("FECHA"), I("GRUPO_REPU"), S("S_GRUPO_REPU", 30), I("COD_ARTICULO"), S("ARTICULO", 40),
        S("REFERENCIA", 20), S("TIPO", 30), S("MEDIDA", 20), F("CANTIDAD"), F("PRECIO"), F("IMPORTE"),
        I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"),
        I("PROVEEDOR"), S("S_PROVEEDOR", 40), I("COD_ACCIDENTE"), F("CANTIDAD_OLD"), Prueba(), B("DESCONT_ALMA"),
        S("ACCION", 10), B("MODIFICADO").Default("False"), I("COD_ARTICULO_OLD"), M("NOTAS"), S("COD_BARRAS", 60)};
    for (TFieldDef& field : f) {
      // Quantities and unit prices share the money format, so a price of 1.2345 is displayed as
      // 1.23; the format governs display, not the stored value.
      if (field.type == TFieldType::Float) field = field.Format("#,###,##0.00");
    }
    tables.push_back({
        .name = "RepuAccidentes",
        .data_module = "TFormDatos1",
        .data_source = "DsRepuAccidentes",
        .fields = f,
        .virtual_fields = WithCalculated(DiscountAndTaxLookups(),
                                         {"I_Importe", "I_Descuento", "BaseImponible", "I_Impuestos", "I_Total"}),
    });
  }

  // Fines; index keys read from their names.
  tables.push_back({
      .name = "Multas",
      .data_module = "TFormDatos",
      .data_source = "DsMultas",
      .fields = {Codigo(), I("MATRICULA"), S("S_MATRICULA", 20), I("MARCA"), I("MODELO"), S("S_MARCA", 20),
                 S("S_MODELO", 20), I("TIPO_VEHI"), S("S_TIPOVEHI", 30), I("EMPRESA"), S("S_EMPRESA", 30),
                 S("TITULAR", 50), D("FECHA"), S("EXPEDIENTE", 20), F("IMPORTE"), I("CONDUCTOR"), S("S_CONDUCTOR", 40),
                 S("S_NIF", 15), M("INFRACCION"), M("NOTAS"), S("ANVERSO", 250), S("DOC_VIN", 1), Prueba(), I("NIF"),
                 S("RECURSO", 1), S("REVERSO", 250), S("COD_UNIDAD", 10)},
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Expediente", "EXPEDIENTE"),
                  Ix("Orden_Conductor", "S_CONDUCTOR"), Ix("Orden_Titular", "TITULAR")},
  });

  // Documents linked to a fine. Its list names no sample flag; it gets
  // one, as every unprotected table must have it.
  tables.push_back({
      .name = "DocVinc",
      .data_module = "TFormDatos",
      .data_source = "DsDocVinc",
      .fields = {Codigo(), I("COD_MULTA"), S("DOCUMENTO", 250), S("CARPE_TA", 250), M("NOM_DOC"), M("CARPETA"), Prueba()},
  });
}

}  // namespace schema::groups
