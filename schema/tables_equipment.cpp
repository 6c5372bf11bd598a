// Equipment of the main database: the machines and their catalogues, the
// fuels they use and their refuellings, their maintenance records with the
// lines, next-due rows and pending notices. (History twins:
// tables_derived.cpp.)
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// Builds a small catalogue table of three fields: Codigo(), the name field the caller passes, and
// Prueba(). The caller can still extend the returned value before storing it, as the models and
// locations do below.
TTableDef Catalogue(std::string name, TFieldDef name_field) {
  // Members not named here keep their defaults, so a catalogue starts without indexes, virtual
  // fields, component or data source of its own.
  return {
      .name = std::move(name),
      .data_module = "TFormDatos1",
      .fields = {Codigo(), name_field, Prueba()},
  };
}

}  // namespace

// An equipment refuelling: the header, then line 1, 2 and 3 in turn.
std::vector<TFieldDef> EquipmentRefuellingFields() {
  // Seven header fields come once, ahead of the numbered ones. COD_EQUI and S_MATRI_EQUI must stay
  // here under these names, because EquipmentRefuellingIndexes uses them in its keys.
  std::vector<TFieldDef> f = {Codigo(), I("COD_EQUIPO"), S("S_EQUIPO", 40), S("COD_EQUI", 10), S("S_MATRI_EQUI", 20),
                              Prueba(), S("ACCION", 10)};
  for (int line = 1; line <= 3; ++line) {
    const std::string n = std::to_string(line);
    for (TFieldDef field :
         {D("FECHA" + n), F("HORAS_ANT" + n).Format("###,##0.00"), F("HORAS_ACT" + n).Format("###,##0.00"),
          F("HORAS_TRABAJO" + n).Format("###,##0.00"), F("CANTIDAD" + n).Format("###,##0.00"),
          F("IMPORTE" + n).Format("###,##0.00"), F("CONSUMO_MEDIO" + n).Format("###,##0.00"),
          F("PRECIO" + n).Format("###,##0.000000"), I("COMBUSTIBLE" + n), I("DEPOSITO" + n), I("SURTIDOR" + n),
          I("FORMA_PAGO" + n), I("REPOSTADO_POR" + n), I("ORDEN_COMBUS" + n), B("COMBUS_PROPIO" + n),
          S("S_COMBUSTIBLE" + n, 20), S("S_DEPOSITO" + n, 20), S("S_SURTIDOR" + n, 20), S("S_FORMAPAGO" + n, 20),
          S("S_REPOS_POR" + n, 40), S("S_COMBUS_PROPIO" + n, 2), I("COD_DESCUENTO_" + n), F("TIPO_DESCUENTO_" + n),
          F("DESCUENTO_" + n), F("TOTAL_" + n), M("NOTAS_" + n)}) {
      f.push_back(field);
    }
  }
  return f;
}

// Builds the index set for the same three lines, in line order. With history false there are six
// per line, 18 in all; with true the Orden_Codigo and Orden_Surtidor indexes drop out, leaving
// four per line and 12 in all.
std::vector<TIndexDef> EquipmentRefuellingIndexes(bool history) {
  std::vector<TIndexDef> indexes;
  for (const char* line : {"1", "2", "3"}) {
    // The std::string is needed for the joins below: adding a literal to a const char* would not
    // compile.
    const std::string n = line;
    indexes.push_back(Ix("Orden_Fecha" + n, "FECHA" + n + ";S_MATRI_EQUI"));
    // The guard is repeated for Orden_Surtidor at the end of the pass, not merged with this one,
    // which keeps the live order Fecha, Codigo, Forma_Pago, Deposito, ReposPor, Surtidor.
    if (!history) indexes.push_back(Ix("Orden_Codigo" + n, "COD_EQUI;FECHA" + n));
    indexes.push_back(Ix("Forma_Pago" + n, "S_FORMAPAGO" + n + ";FECHA" + n));
    indexes.push_back(Ix("Orden_Deposito" + n, "S_DEPOSITO" + n + ";FECHA" + n));
    indexes.push_back(Ix("Orden_ReposPor" + n, "S_REPOS_POR" + n + ";FECHA" + n));
    if (!history) indexes.push_back(Ix("Orden_Surtidor" + n, "S_SURTIDOR" + n + ";FECHA" + n));
  }
  return indexes;
}

// Appends 24 definitions to the caller's list and leaves earlier entries alone. Nothing checks for
// names already present, so a second call on the same list would add every table again.
void AddEquipmentTables(std::vector<TTableDef>& tables) {
  tables.push_back(Catalogue("TiposEqui", S("EQUIPO", 40)));
  tables.push_back(Catalogue("MarcasEqui", S("MARCA", 20)));
  {
    // A model belongs to a brand (MarcasEqui.CODIGO).
    TTableDef models = Catalogue("ModelosEqui", S("MODELO", 20));
    // The brand code is pushed after the catalogue's own fields, so the order is Codigo(), MODELO,
    // Prueba(), CODMARCA. The name has no underscore.
    models.fields.push_back(I("CODMARCA"));
    // push_back stores a copy, so any change to models has to be made before this call.
    tables.push_back(models);
  }
  {
    TTableDef locations = Catalogue("LocaEqui", S("LOCALIZACION", 40));
    // Assignment replaces the whole index list; nothing is lost because Catalogue sets none.
    locations.indexes = {Ix("Orden_Loca", "LOCALIZACION")};
    tables.push_back(locations);
  }
  // The two task catalogues share one layout but stay separate tables, as do the two tables of
  // performed tasks further down.
  tables.push_back(Catalogue("TareasManttoEqui", S("TAREA", 40)));
  tables.push_back(Catalogue("OtrasTareasManttoEqui", S("TAREA", 40)));

  // The machines. Index keys read from their names: the machine's plate,
  // its own number, its type, its hours and the vehicle's plate.
  tables.push_back({
      .name = "Equipos1",
      .data_module = "TFormDatos1",
      .component = "TblEquipos",
      .data_source = "DsEquipos",
      .fields = {Codigo(), S("MATRI_EQUI", 20).Label("Matrícula Equipo"), S("COD_EQUIPO", 10).Label("Código Equipo"),
                 I("TIPO_EQUI"), S("S_TIPO_EQUI", 40), I("MARCA_EQUI"), I("MODELO_EQUI"), S("S_MARCA_EQUI", 20),
                 S("S_MODELO_EQUI", 20), I("EMPRESA"), S("S_EMPRESA", 30), I("LOCALIZACION"), S("S_LOCALIZACION", 40),
                 S("ESTADO_EQUI", 1), D("FECHA_ALTA"), F("HORAS_TRABAJO").Format("###,###,##0.00"), I("MATRI_VEHI"),
                 S("S_MATRI_VEHI", 20), S("COD_UNIDAD_VEHI", 10), I("I_ESTADO_VEHI"), B("USA_COMBUS"), M("DATOS_TEC"),
                 M("NOTAS"), Prueba(), D("FECHA_CREAREG")},
      .indexes = {Ix("Orden_MatriE", "MATRI_EQUI"), Ix("Orden_Codigo", "COD_EQUIPO"), Ix("Orden_Equipo", "S_TIPO_EQUI"),
                  Ix("Orden_Horas", "HORAS_TRABAJO"), Ix("Orden_MatriV", "S_MATRI_VEHI"),
                  Ix("Orden_Empre", "S_EMPRESA;MATRI_EQUI"), Ix("Orden_Marca", "S_MARCA_EQUI"),
                  Ix("Orden_Modelo", "S_MODELO_EQUI"), Ix("Orden_Fecha", "FECHA_ALTA;MATRI_EQUI"),
                  Ix("Orden_Loca", "S_LOCALIZACION;MATRI_EQUI")},
  });

  // Ties a machine to a fuel through COD_EQUI and COD_COMBUS, and repeats the descriptive texts
  // beside the codes.
  tables.push_back({
      .name = "CombusUsaEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_EQUI"), I("COD_COMBUS"), S("COMBUSTIBLE", 20), I("ORDEN_COMBUS"), B("COMBUS_PROPIO"),
                 S("S_COMBUS_PROPIO", 2), S("S_EQUIPO", 40), S("S_MATRI_EQUI", 20), S("S_COD_EQUI", 20),
                 S("ACCION", 10), Prueba()},
  });
  // Not a column-for-column copy of CombusUsaEqui: it lacks S_COMBUS_PROPIO and ACCION and has
  // another order. The second field is COD_COMBUS here and COD_EQUI there, so rows must be matched
  // by field name, not by position.
  tables.push_back({
      .name = "HistoCombusUsaEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_COMBUS"), S("COMBUSTIBLE", 20), B("COMBUS_PROPIO"), I("ORDEN_COMBUS"), I("COD_EQUI"),
                 S("S_EQUIPO", 40), S("S_MATRI_EQUI", 20), S("S_COD_EQUI", 20), Prueba()},
  });

  // Fields and indexes come from the two builders above, which must agree on names and on the
  // suffixes 1 to 3. Passing false asks for the full set of 18 indexes.
  tables.push_back({
      .name = "CombusEqui",
      .data_module = "TFormDatos1",
      .data_source = "DsCombusEqui",
      .fields = EquipmentRefuellingFields(),
      .indexes = EquipmentRefuellingIndexes(false),
  });

  // The maintenance record of a machine; index keys read from their names.
  tables.push_back({
      .name = "ManttoEquipos",
      .data_module = "TFormDatos1",
      .data_source = "DsManttoEquipos",
      .fields = {Codigo(), I("COD_EQUIPO"), D("FECHA"), F("HORAS"), I("TALLER"), S("S_TALLER", 40), S("FACTURA", 15),
                 S("NUM_PEDIDO", 15), M("NOTAS"), S("ANVERSO", 250), S("REVERSO", 250), F("IMPORTE_MO"),
                 F("PRECIO_MOB"), F("DESCUENTO_MOB"), F("BASE_IMPO_MOB"), F("IMPUESTOS_MOB"), I("TIPO_DESCUENTO"),
                 I("TIPO_IMPUESTO"), F("HORAS_TRABAJO"), F("TOTAL_MOB"), F("TOTAL_MAT"), F("TOTAL"), Prueba(),
                 M("OPERARIOS")},
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Horas", "HORAS"), Ix("Orden_Taller", "S_TALLER;FECHA"),
                  Ix("Orden_Factura", "FACTURA")},
  });

  // Its lines, each tied to the record by COD_MANTTO.
  for (const auto& [name, component] : {std::pair{"TareasMttoEquiRealizadas", "TblTareasMttoEquiRealizadas"},
                                        std::pair{"OtrasTarMttoEquiReali", "TblOtrasTarManEquiReali"}}) {
    // Both tables get identical fields; only the name and component vary. The component is listed
    // in the pair because it can't be derived from the table name: OtrasTarMttoEquiReali goes with
    // TblOtrasTarManEquiReali.
    tables.push_back({
        .name = name,
        .data_module = "TFormDatos1",
        .component = component,
        .fields = {Codigo(), I("COD_MANTTO"), I("COD_EQUIPO"), I("TAREA"), S("S_TAREA", 40), D("FECHA"),
                   S("ACCION", 10), Prueba()},
    });
  }
  // Labour lines, in the order of their own Part (which also gives the
  // machine's type text, cut to 12); the breakdown's twin has COD_AVERIA
  // in place of COD_MANTTO and one calculated field more.
  for (const bool breakdown : {false, true}) {
    // The list is built afresh on each pass, so nothing from the maintenance table carries over to
    // the breakdown one. The fourth field is COD_MANTTO on the first pass and COD_AVERIA on the
    // second.
    std::vector<TFieldDef> f = {Codigo(), I("COD_EQUIPO"), S("S_EQUIPO", 12), I(breakdown ? "COD_AVERIA" : "COD_MANTTO"),
                                D("FECHA"), I("OPERARIO"), S("S_OPERARIO", 40), F("HORAS_TRABAJO"), F("PRECIO_HORA"),
                                F("IMPORTE"), I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"),
                                I("TIPO_IMPUESTO"), F("IMPUESTOS"), F("TOTAL"), M("NOTAS"), S("ACCION", 10),
                                B("MODIFICADO").Default("False"), Prueba()};
    // The loop takes references so that the format reaches the fields in f; with copies it would
    // be lost. Fields of other types pass through unchanged. As a number pattern it writes 1234.5
    // as 1,234.50.
    for (TFieldDef& field : f) {
      if (field.type == TFieldType::Float) field = field.Format("#,##0.00");
    }
    // The shared discount and tax look-ups come first and the calculated fields are appended
    // behind them.
    std::vector<TVirtualFieldDef> v = DiscountAndTaxLookups();
    // Must run before the loop below to put I_Importe ahead of the four common fields. The
    // breakdown table thus has five calculated fields and the maintenance table four.
    if (breakdown) v.push_back(Calc("I_Importe", TFieldType::Float));
    for (const char* name : {"IDescuento", "BaseImponible", "TotImpuestos", "TotImporte"}) {
      v.push_back(Calc(name, TFieldType::Float));
    }
    // The name is chosen by the same flag as the code field and I_Importe, so the three choices
    // have to change together.
    tables.push_back({
        .name = breakdown ? "HorRepAverEqui" : "HorRepManttoEqui",
        .data_module = "TFormDatos1",
        .fields = f,
        .virtual_fields = v,
    });
  }
  // Unlike the breakdown parts table that follows, this one holds GRUPO_REPU as well as
  // S_GRUPO_REPU, gives DESCONT_ALMA no default and defines no indexes.
  tables.push_back({
      .name = "RepuManttoEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_MANTTO"), I("COD_EQUIPO"), D("FECHA"), I("COD_ARTICULO"), S("REFERENCIA", 20),
                 S("REPUESTOS", 40), S("TIPO", 30), S("MEDIDA", 20), F("CANTIDAD"), F("PRECIO"), F("IMPORTE"),
                 F("DESCUENTO"), F("BASE_IMPONIBLE"), F("IMPUESTOS"), F("TOTAL"), B("DESCONT_ALMA"), I("PROVEEDOR"),
                 S("S_PROVEEDOR", 40), M("NOTAS"), S("ACCION", 10), B("MODIFICADO").Default("False"),
                 I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD"), I("TIPO_DESCUENTO"), I("TIPO_IMPUESTO"), Prueba(),
                 I("GRUPO_REPU"), S("S_GRUPO_REPU", 30), S("COD_BARRAS", 60)},
      .virtual_fields = DiscountAndTaxLookups(),
  });

  // Parts lines of a machine's breakdown: the maintenance parts line with
  // COD_AVERIA, plus what its structure steps add and keep (family name,
  // bar code); index keys as its last index step.
  tables.push_back({
      .name = "RepuAveriasEqui",
      .data_module = "TFormDatos1",
      .component = "TblRepuAverEqui",
      .fields = {Codigo(), I("COD_AVERIA"), I("COD_EQUIPO"), D("FECHA"), I("COD_ARTICULO"), S("REFERENCIA", 20),
                 S("REPUESTOS", 40), S("TIPO", 30), S("MEDIDA", 20), F("CANTIDAD"), F("PRECIO"), F("IMPORTE"),
                 F("DESCUENTO"), F("BASE_IMPONIBLE"), F("IMPUESTOS"), F("TOTAL"), B("DESCONT_ALMA").Default("False"),
                 I("PROVEEDOR"), S("S_PROVEEDOR", 40), M("NOTAS"), S("ACCION", 10), B("MODIFICADO").Default("False"),
                 I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD"), I("TIPO_DESCUENTO"), I("TIPO_IMPUESTO"),
                 S("S_GRUPO_REPU", 30), S("COD_BARRAS", 60), Prueba()},
      .virtual_fields = DiscountAndTaxLookups(),
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Proveedor", "S_PROVEEDOR;FECHA")},
  });
  // External work has no FECHA. Its four rate look-ups are named as its
  // list gives them (TipoImpuesto for the labour tax).
  {
    // v is this block's own vector, so the rename below affects this table only.
    std::vector<TVirtualFieldDef> v = ExternalWorkLookups();
    // Works by position: it relies on ExternalWorkLookups returning the labour tax look-up first.
    // If that order changed, another look-up would be renamed. Its key field is left as supplied,
    // unlike in the breakdown block below.
    v[0].name = "TipoImpuesto";
    tables.push_back({
        .name = "RepExtManttoEqui",
        .data_module = "TFormDatos1",
        .component = "TblRepExtMttoEqui",
        .fields = {Codigo(), I("COD_MANTTO"), I("COD_EQUIPO"), I("TALLER"), S("S_TALLER", 40), D("FECHA_INI"),
                   D("FECHA_FIN"), F("HORAS_TALLER"), F("PRECIO_HORA"), F("IMPORTE_MOB"), F("DESCUENTO_MOB"),
                   F("BASE_IMPONIBLE_MOB"), F("IMPUESTOS_MOB"), F("TOTAL_MOB"), I("TIPO_DESCTO_MOB"),
                   I("TIPO_IMPU_MOB"), F("IMPORTE_MAT"), F("DESCUENTO_MAT"), F("BASE_IMPONIBLE_MAT"),
                   F("IMPUESTOS_MAT"), F("TOTAL_MAT"), I("TIPO_DESCTO_MAT"), I("TIPO_IMPU_MAT"), F("TOTAL"),
                   M("TRABAJO"), S("S_MATRICULA", 20), Prueba(), S("ACCION", 10),
                   B("MODIFICADO").Default("False")},
        .virtual_fields = v,
    });
  }

  // External work of a machine's breakdown: the maintenance's external
  // work with COD_AVERIA, the labour tax as TIPO_IMPUESTO_MOB and the
  // machine's texts.
  {
    // Starts again from a fresh set of look-ups, because this table needs a different key as well
    // as the new name.
    std::vector<TVirtualFieldDef> v = ExternalWorkLookups();
    v[0].name = "TipoImpuesto";
    // The key has to match the field in the list below, where the labour tax is TIPO_IMPUESTO_MOB
    // and not TIPO_IMPU_MOB as in RepExtManttoEqui. The material tax keeps the name TIPO_IMPU_MAT
    // in both tables.
    v[0].key_field = "TIPO_IMPUESTO_MOB";
    std::vector<TFieldDef> f = {Codigo(), I("COD_EQUIPO"), S("S_EQUIPO", 40), I("COD_AVERIA"), I("TALLER"),
                                S("S_TALLER", 40), D("FECHA_INI"), D("FECHA_FIN"), F("HORAS_TALLER"), F("PRECIO_HORA"),
                                F("IMPORTE_MOB"), I("TIPO_DESCTO_MOB"), F("DESCUENTO_MOB"), F("BASE_IMPONIBLE_MOB"),
                                I("TIPO_IMPUESTO_MOB"), F("IMPUESTOS_MOB"), F("TOTAL_MOB"), F("IMPORTE_MAT"),
                                I("TIPO_DESCTO_MAT"), F("DESCUENTO_MAT"), F("BASE_IMPONIBLE_MAT"), I("TIPO_IMPU_MAT"),
                                F("IMPUESTOS_MAT"), F("TOTAL_MAT"), F("TOTAL"), M("TRABAJO"), I("MATRI_EQUI"),
                                S("S_MATRI_EQUI", 20), S("ACCION", 10), B("MODIFICADO").Default("False"), Prueba()};
    // One pass formats each Float field, so a float added to the list above gets the pattern
    // without further work. RepExtManttoEqui sets no formats on its fields.
    for (TFieldDef& field : f) {
      if (field.type == TFieldType::Float) field = field.Format("###,##0.00");
    }
    // Five calculated fields for labour and four for materials; there is no ImporteMat. They are
    // appended after the look-ups, so the position used for v[0] is not disturbed.
    for (const char* name : {"ImporteMob", "DescuentoMob", "BaseImpoMob", "ImpuestosMob", "TotalMob", "DescuentoMat",
                             "BaseImpoMat", "ImpuestosMat", "TotalMat"}) {
      v.push_back(Calc(name, TFieldType::Float));
    }
    tables.push_back({
        .name = "RepExternaEqui",
        .data_module = "TFormDatos1",
        .fields = f,
        .virtual_fields = v,
    });
  }

  // Intervals per machine and task (hours a whole number in a float).
  {
    // Months, days and hours each have their own interval field, and all three take the same
    // two-decimal pattern, under which 500 is written 500.00.
    std::vector<TFieldDef> f = {Codigo(), I("COD_EQUI"), I("TAREA"), S("S_TAREA", 40), I("MARCA"), S("S_MARCA", 20),
                                I("MODELO"), S("S_MODELO", 20), I("TIPO_EQUI"), S("S_TIPO_EQUI", 40),
                                I("INTERVALOMESES").Format("###,##0.00"), I("INTERVALODIAS").Format("###,##0.00"),
                                F("INTERVALOHORAS").Format("###,##0.00"), M("NOTAS"), I("APLICADO"), S("ACCION", 10),
                                Prueba()};
    // Each index has a single key: the task text or one of the three intervals. The keys must keep
    // the spelling of the fields above, which have no underscore inside INTERVALOMESES and its
    // like.
    tables.push_back({
        .name = "IntervalosEqui",
        .data_module = "TFormDatos1",
        .data_source = "DsIntervalosEqui",
        .fields = f,
        .indexes = {Ix("Orden_Tarea", "S_TAREA"), Ix("Orden_Meses", "INTERVALOMESES"), Ix("Orden_Dias", "INTERVALODIAS"),
                    Ix("Orden_Horas", "INTERVALOHORAS")},
    });
  }

  // Expiry notices of machines: only its structure steps give fields.
  tables.push_back({
      .name = "CaducaEqui",
      .data_module = "TFormDatos1",
      .fields = {F("HORAS_CADUCA"), Codigo(), Prueba(), I("EQUIPO"), S("MATRI_EQUI", 20), S("S_EQUIPO", 40),
                 S("MARCA_EQUI", 20), S("MODELO_EQUI", 20), S("COD_EQUI", 10), S("MATRI_VEHI", 20), S("MARCA_VEHI", 20),
                 S("MODELO_VEHI", 20), S("COD_VEHI", 10)},
  });

  // Holds FECHA and HORAS beside the due pair FECHAPROXMANTTO and HORASPROXMANTTO, so a due point
  // can be given by date, by hours or by both. COD_MANTTO and TAREA tie the row to a record and a
  // task.
  tables.push_back({
      .name = "ProxManttoEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_EQUIPO"), I("COD_MANTTO"), I("TAREA"), S("S_TAREA", 40), D("FECHA"), F("HORAS"),
                 F("HORASPROXMANTTO"), D("FECHAPROXMANTTO"), Prueba()},
  });
  tables.push_back({
      .name = "QManttoEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_EQUIPO"), S("COD_EQUI", 10), S("S_EQUIPO", 40), S("MATRI_EQUI", 20),
                 S("S_MARCA_EQUI", 20), S("S_MODELO_EQUI", 20), I("COD_MANTTO"), Prueba(), S("NUM_PEDIDO", 15),
                 I("EMPRESA"), S("S_EMPRESA", 30), I("TIPO_EQUI"), S("S_TIPO_EQUI", 40), I("MARCA_EQUI"),
                 I("MODELO_EQUI"), S("ESTADO_EQUI", 1), D("FECHA_ALTA")},
  });
  // S_EQUIPO has length 15 here, against 40 in QManttoEqui and in the TiposEqui catalogue's
  // EQUIPO, so longer texts don't fit whole. The only index is on ESTADO.
  tables.push_back({
      .name = "QMttoPdteEqui",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), I("COD_EQUIPO"), I("COD_MANTTO"), S("S_EQUIPO", 15), S("S_TAREA", 40), Prueba(), I("TAREA"),
                 S("ESTADO", 20)},
      .indexes = {Ix("Orden_Estado", "ESTADO")},
  });
}

}  // namespace schema::groups
