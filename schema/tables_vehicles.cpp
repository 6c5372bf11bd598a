// Vehicle tables of the main database: the vehicle record, trailers, and the
// per-vehicle lines of fuels, drivers, tool allotment and parts.
#include "schema/table_groups.h"

namespace schema::groups {

void AddVehicleTables(std::vector<TTableDef>& tables) {
  // The vehicle record, in the order of its field list; types and sizes
  // from the record's own field table, the rest from its steps. MATRICULA
  // is 12 as the record says (a step once widened it to 20). The older
  // fields the editor no longer writes come last.
  {
    TTableDef matriculas{
        .name = "Matriculas",
        .data_module = "TFormDatos",
        .data_source = "DSMatriculas",
        .fields =
            {
                Codigo(), S("MATRICULA", 20).Required(), S("COD_UNIDAD", 10), I("EMPRESA"), I("TIPO_VEHI"),
                I("MARCA"), I("MODELO"), I("LOCALIZACION"), S("S_EMPRESA", 30), S("S_TIPOVEHI", 30),
                S("S_MARCA", 20), S("S_MODELO", 20), S("S_LOCALIZACION", 40), I("KM_INICIO"), I("KILOMETROS"),
                F("HORAS_INICIO"), F("TOTAL_HORAS"), D("FECHA_MATRICULA"), D("FECHA_ALTA"), D("FECHA_BAJA"),
                S("ESTADO_VEHI", 1), I("CONTROL_MANTTO"), I("TIPO_MANTTO"), B("REMOLQUE").Default("False"),
                S("S_REMOLQUE", 2), S("NUM_CHASIS", 40), S("CARROCERIA", 60), M("DESCRIP_CAR"), I("NUM_RUEDAS"),
                M("DATOS_TEC"), F("CAPACIDAD"), F("PRECIO_COMPRA"), F("ANOS_VIDA"), F("KM_ANO"), F("HORAS_ANO"),
                F("VIDA_UTIL"), M("OBSERVACIONES"), D("FECHA_CREAREG"), B("COMBUS_PROPIO").Default("False"),
                B("COMBUS_PROPIO2").Default("False"), B("COMBUS_PROPIO3").Default("False"), I("DEPO_PREF1"),
                S("S_DEPO_PREF1", 20), I("DEPO_PREF2"), S("S_DEPO_PREF2", 20), I("DEPO_PREF3"),
                S("S_DEPO_PREF3", 20), I("CONDUCTOR"), S("S_CONDUCTOR", 40), S("TELCONDUCTOR", 24),
                S("MOVCONDUCTOR", 24), I("I_PROPIETARIO"), S("PROPIETARIO", 50), S("CIF_NIF", 12),
                S("PER_RESIDENCIA", 10), S("PASAPORTE", 10), S("DIRECCION", 50), S("TELEFONO", 12),
                S("MOVIL", 12), S("EMAIL", 40), S("POBLACION", 30), S("CODPOSTAL", 10), S("PROVINCIA", 15),
                M("NOTAS_PROPI"), S("NOM_FOTO", 60), S("CAMINO", 250),
            },
    };
    for (int i = 1; i <= 15; ++i) {
      matriculas.fields.push_back(S("RUTA_FOTO_ESTADO_" + std::to_string(i), 250));
      matriculas.fields.push_back(S("NOM_FOTO_ESTADO_" + std::to_string(i), 60));
    }
    for (TFieldDef field :
         {S("ANVERSO", 250), S("REVERSO", 250), S("CARPETA_DOC", 250), S("ANIOS_VIDA", 20), S("S_TIPO_MANTTO", 20),
          B("DISPONIBLE").Default("True"), B("AVERIADO").Default("False"), B("TALLER").Default("False"),
          B("ACCIDENTE").Default("False"), B("BAJA").Default("False"), F("MINUTOS"), Bl("IMAGEN"),
          F("EMISIONES_CO2"), Prueba()}) {
      matriculas.fields.push_back(field);
    }
    // The eight indexes of the record's list plus Orden_Horas (step 49),
    // keys as step 49 gives them, and Orden_Codigo (step 52): the vehicle
    // found by its code without testing every record.
    matriculas.indexes = {
        Ix("Orden_Empre", "S_EMPRESA;MATRICULA"),       Ix("Orden_Matri", "MATRICULA"),
        Ix("Orden_CodUnidad", "COD_UNIDAD"),            Ix("Orden_TipoVehi", "S_TIPOVEHI;MATRICULA"),
        Ix("Orden_Marca", "S_MARCA;MATRICULA"),         Ix("Orden_Modelo", "S_MODELO;MATRICULA"),
        Ix("Orden_Km", "KILOMETROS;MATRICULA"),         Ix("Orden_Horas", "TOTAL_HORAS;MATRICULA"),
        Ix("Orden_LocaVehi", "S_LOCALIZACION;MATRICULA"), Ix("Orden_Codigo", "CODIGO"),
    };
    tables.push_back(matriculas);
  }

  // One row per trailer.
  tables.push_back({
      .name = "Remolques",
      .data_module = "TFormDatos",
      .fields = {Codigo(), S("MATRICULA", 20), I("KILOMETROS"), I("COD_MATRI"), I("EMPRESA"), S("S_EMPRESA", 30),
                 S("COD_UNIDAD", 10), S("ESTADO_VEHI", 2), Prueba()},
  });

  // Fuels of a vehicle (staged lines: ACCION, MODIFICADO), all fifteen
  // fields of its list in their order, the calculated one included.
  tables.push_back({
      .name = "CombusVehi",
      .data_module = "TFormDatos",
      .data_source = "DsCombusVehi",
      .fields = {Codigo(), S("COMBUSTIBLE", 20), I("MATRICULA"), S("S_MATRICULA", 20), S("COD_UNIDAD", 20),
                 I("COD_COMBUS"), B("COMBUS_PROPIO"), I("ORDEN_COMBUS"), B("COMBUS_REMOLQUE"), S("ACCION", 10),
                 B("MODIFICADO").Default("False"), Prueba(), I("DEPO_PREF"),
                 S("S_DEPO_PREF", 20).Label("Depósito Preferente")},
      .virtual_fields = {Calc("sCombusPropio", TFieldType::String, 2)},
  });

  // Drivers of a vehicle.
  tables.push_back({
      .name = "ConductorVehi",
      .data_module = "TFormDatos",
      .data_source = "DsConductorVehi",
      .fields = {Codigo(), I("MATRICULA"), I("COD_CONDUCTOR"), S("CONDUCTOR", 40), S("TELEFONO", 24),
                 S("MOVIL", 24), S("ACCION", 10), B("MODIFICADO").Default("False"), Prueba()},
  });

  // Tool allotment lines; HERRAMIENTA is an article of StockRep, or empty
  // for a free-text tool.
  tables.push_back({
      .name = "Dotacion",
      .data_module = "TFormDatos",
      .data_source = "DsDotacion",
      .fields =
          {
              Codigo(), I("MATRICULA"), S("S_MATRICULA", 12), S("COD_UNIDAD", 10), I("TIPO_VEHI"),
              S("S_TIPOVEHI", 30), I("HERRAMIENTA"), S("S_HERRAMIENTA", 40), D("FECHA_ALTA"), S("ESTADO", 1),
              F("CANTIDAD").Format("###,##0.00"), F("PRECIO"), D("FECHA_BAJA"), S("MOTIVO_BAJA", 40), M("NOTAS"),
              I("CANTIDAD_BAJA"), F("IMPORTE"), S("TIPO", 30), S("MEDIDA", 20), S("REFERENCIA", 20),
              I("GRUPO_REPU"), S("S_GRUPOREPU", 30), B("DESCONT_ALMA"), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
              I("TIPO_DESCUENTO"), F("DESCUENTO"), F("BASE_IMPONIBLE"), I("TIPO_IMPUESTO"), F("IMPUESTOS"),
              F("TOTAL"), S("COD_BARRAS", 60), S("ACCION", 10), I("COD_ARTICULO_OLD"), F("CANTIDAD_OLD"),
              B("MODIFICADO").Default("False"), Prueba(),
          },
      .virtual_fields =
          {
              Lookup("TipoDescuento", TFieldType::Float, 0, "TIPO_DESCUENTO", "Descuentos", "CODIGO", "DESCUENTO"),
              Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO", "IMPUESTOS"),
              Calc("I_Importe", TFieldType::Float),
              Calc("I_Descuento", TFieldType::Float),
              Calc("BaseImponible", TFieldType::Float),
              Calc("TotImpuestos", TFieldType::Float),
              Calc("TotImporte", TFieldType::Float),
          },
      .indexes = {Ix("Orden_Fecha", "FECHA_ALTA"), Ix("Orden_Herra", "S_HERRAMIENTA")},
  });

  // Parts a vehicle uses. The index keys are not given: each is read from
  // its name (the article's reference, name, make, model, type, size and
  // supplier).
  tables.push_back({
      .name = "RepuMatri",
      .data_module = "TFormDatos",
      .data_source = "DsRepuMatri",
      .fields = {Codigo(), I("MATRICULA"), I("COD_ARTICULO"), S("ARTICULO", 40), S("REFERENCIA", 30),
                 S("S_MATRICULA", 20), S("MARCA_ARTI", 20), S("MODELO_ARTI", 20), S("TIPO", 20),
                 S("MEDIDA", 20), S("S_PROVEEDOR", 40), I("MARCA_VEHI"), I("MODELO_VEHI"), I("TIPO_VEHI"),
                 I("PROVEEDOR"), Prueba()},
      .indexes = {Ix("Orden_Referencia", "REFERENCIA"), Ix("Orden_Articulo", "ARTICULO"),
                  Ix("Orden_Marca", "MARCA_ARTI"), Ix("Orden_Modelo", "MODELO_ARTI"), Ix("Orden_Tipo", "TIPO"),
                  Ix("Orden_Medida", "MEDIDA"), Ix("Orden_Proveedor", "S_PROVEEDOR")},
  });
}

}  // namespace schema::groups
