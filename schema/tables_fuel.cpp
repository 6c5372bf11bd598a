// Fuel tables of the main database: own tanks, outside pumps, payment
// methods, the vehicle refuellings with their three fuel lines, their
// history, and the vehicle fuels' history copy.
#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// Appends `field` three times, its name followed by 1, 2, 3 (the fuel
// lines), with the presentation of `field`.
void Lines(std::vector<TFieldDef>& fields, const TFieldDef& field) {
  for (int line = 1; line <= 3; ++line) {
    TFieldDef copy = field;
    copy.name += std::to_string(line);
    fields.push_back(copy);
  }
}

// The refuelling record of a vehicle, in the order of its field list (103
// fields); `formats` adds the display formats and masks of the fuel page
// (the import's staging copy has none).
std::vector<TFieldDef> RefuellingFields(bool formats) {
  auto fmt = [formats](TFieldDef field, const char* format) { return formats ? field.Format(format) : field; };
  std::vector<TFieldDef> f = {I("MATRICULA"), S("S_MATRICULA", 20).Label(formats ? "Matrícula" : ""), Codigo(),
                              Prueba(), I("COD_RUTA"), I("COD_COMBUS_RUTA"), S("ACCION", 10)};
  Lines(f, formats ? D("FECHA").Label("Fecha").Mask("!99/99/9999;1;_") : D("FECHA"));
  Lines(f, I("ORDEN_COMBUS"));
  Lines(f, I("COMBUSTIBLE"));
  Lines(f, S("S_COMBUSTIBLE", 20).Label(formats ? "Combustible" : ""));
  Lines(f, fmt(I("KM_ANTERIOR"), "#,###,###"));
  Lines(f, fmt(I("KM_ACTUAL"), "#,###,###"));
  Lines(f, fmt(I("RECORRIDO_"), "#,###,###"));
  Lines(f, fmt(F("H_ANTERIOR"), "###,##0.00"));
  Lines(f, fmt(F("H_ACTUAL"), "###,##0.00"));
  Lines(f, fmt(F("HORAS_TRABAJO_"), "#,##0.00"));
  // Minutes of the old hour counters: kept, unused by the fuel screens.
  for (const char* name : {"MIN_ANTERIOR", "MIN_ANTERIOR2", "MIN_ANTERIOR3", "MIN_ACTUAL", "MIN_ACTUAL2", "MIN_ACTUAL3"}) {
    f.push_back(fmt(F(name), "###,###"));
  }
  Lines(f, fmt(F("CANTIDAD"), "#,##0.00"));
  Lines(f, fmt(F("PRECIO"), "###,##0.000000"));
  f.push_back(fmt(F("IMPORTE1"), "#,##0.00"));
  f.push_back(fmt(F("IMPORTE2"), "###,##0.00"));
  f.push_back(fmt(F("IMPORTE3"), "###,##0.00"));
  Lines(f, I("COD_DESCUENTO_"));
  Lines(f, fmt(F("TIPO_DESCUENTO_"), "#,##0.00"));
  Lines(f, fmt(F("DESCUENTO_"), "#,##0.00"));
  Lines(f, fmt(F("TOTAL_"), "#,##0.00"));
  Lines(f, fmt(F("CONSUMO_MEDIO_KM_"), "#,##0.00"));
  Lines(f, fmt(F("CONSUMO_MEDIO_H_"), "#,##0.00"));
  Lines(f, B("COMBUS_PROPIO"));
  Lines(f, S("S_COMBUS_PROPIO", 2).Label(formats ? "Combustible Propio" : ""));
  Lines(f, I("DEPOSITO"));
  Lines(f, S("S_DEPOSITO", 20).Label(formats ? "Depósito" : ""));
  Lines(f, I("SURTIDOR"));
  Lines(f, S("S_SURTIDOR", 20).Label(formats ? "Surtidor" : ""));
  Lines(f, I("FORMA_PAGO"));
  Lines(f, S("S_FORMA_PAGO", 20).Label(formats ? "Forma de Pago" : ""));
  Lines(f, I("REPOSTADO_POR"));
  Lines(f, S("S_REPOS_POR", 40).Label(formats ? "Repostado por" : ""));
  Lines(f, M("NOTAS_"));
  return f;
}

}  // namespace

// The refuelling record and its staging copy share their layout.
std::vector<TFieldDef> RefuellingLayout(bool formats) { return RefuellingFields(formats); }

void AddFuelTables(std::vector<TTableDef>& tables) {
  // Own tanks, all eleven fields of its list (I_Importe calculated).
  tables.push_back({
      .name = "DepoCombus",
      .data_module = "TFormDatos",
      .component = "TblDepCombus",
      .data_source = "DsDepCombus",
      .fields = {Codigo(), S("DEPOSITO", 20).Label("Depósito"), I("COMBUSTIBLE"), F("CANTIDAD").Format("###,##0.000"),
                 F("PRECIO").Format("###,##0.000000"), F("PRECIO_ORI").Format("###,##0.000000"),
                 F("IMPORTE").Format("###,##0.000"), F("IMPORTE_MONEDA").Format("###,##0.000"),
                 F("CONTADOR_DEPO").Format("###,##0.00").Label("Contador Depósito"), Prueba()},
      .virtual_fields = {Calc("I_Importe", TFieldType::Float)},
      .indexes = {Ix("Orden_Deposito", "DEPOSITO")},
  });
  tables.push_back({
      .name = "OtrosDepCombus",
      .data_module = "TFormDatos",
      .data_source = "DsOtrosDepCombus",
      .fields = {Codigo(), S("DEPOSITO", 20).Label("Depósito"), Prueba()},
  });

  // The refuellings; Orden_Fecha1..3 are the plate and the line's date, as
  // the route fuel lines' steps give them for the same layout.
  tables.push_back({
      .name = "Combustible",
      .data_module = "TFormDatos",
      .component = "TblCombus",
      .data_source = "DsCombus",
      .fields = RefuellingFields(true),
      .indexes = {Ix("Orden_Fecha1", "S_MATRICULA;FECHA1"), Ix("Orden_Fecha2", "S_MATRICULA;FECHA2"),
                  Ix("Orden_Fecha3", "S_MATRICULA;FECHA3"), Ix("Orden_Matri", "MATRICULA"),
                  Ix("Forma_Pago1", "S_FORMA_PAGO1;S_COMBUSTIBLE1;FECHA1"),
                  Ix("Forma_Pago2", "S_FORMA_PAGO2;S_COMBUSTIBLE2;FECHA2"),
                  Ix("Forma_Pago3", "S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3"),
                  Ix("Orden_Deposito1", "S_DEPOSITO1;FECHA1"), Ix("Orden_Deposito2", "S_DEPOSITO2;FECHA2"),
                  Ix("Orden_Deposito3", "S_DEPOSITO3;FECHA3"), Ix("Orden_Surtidor1", "S_SURTIDOR1;FECHA1"),
                  Ix("Orden_Surtidor2", "S_SURTIDOR2;FECHA2"), Ix("Orden_Surtidor3", "S_SURTIDOR3;FECHA3")},
  });

  // The refuelling history, in the order of its own list (older fields
  // first, as its steps added them), plus COD_COMBUS, the record's code
  // before the move.
  {
    std::vector<TFieldDef> f = {D("FECHA1"), I("MATRICULA"), I("KM_ANTERIOR1"), I("KM_ACTUAL1"), F("CANTIDAD1"),
                                F("IMPORTE1"), I("COMBUSTIBLE1"), I("REPOSTADO_POR1"), F("H_ANTERIOR1"),
                                F("H_ACTUAL1"), B("COMBUS_PROPIO1"), I("FORMA_PAGO1"), I("DEPOSITO1"),
                                F("PRECIO1"), Codigo(), Prueba(), F("CANTIDAD2"), F("CANTIDAD3"), F("PRECIO2"),
                                F("PRECIO3"), F("IMPORTE2"), F("IMPORTE3"), S("S_COMBUSTIBLE1", 20),
                                B("COMBUS_PROPIO2"), B("COMBUS_PROPIO3"), I("DEPOSITO2"), I("DEPOSITO3"),
                                I("FORMA_PAGO2"), I("FORMA_PAGO3"), I("REPOSTADO_POR2"), I("REPOSTADO_POR3"),
                                I("COMBUSTIBLE2"), I("COMBUSTIBLE3"), S("S_COMBUSTIBLE2", 20),
                                S("S_COMBUSTIBLE3", 20)};
    Lines(f, S("S_DEPOSITO", 20));
    Lines(f, S("S_FORMA_PAGO", 20));
    Lines(f, S("S_REPOS_POR", 40));
    for (TFieldDef field : {I("ORDEN_COMBUS1"), D("FECHA2"), D("FECHA3"), I("KM_ANTERIOR2"), I("KM_ANTERIOR3"),
                            I("KM_ACTUAL2"), I("KM_ACTUAL3"), F("H_ANTERIOR2"), F("H_ANTERIOR3"), F("H_ACTUAL2"),
                            F("H_ACTUAL3")}) {
      f.push_back(field);
    }
    Lines(f, S("S_COMBUS_PROPIO", 2));
    for (TFieldDef field : {I("ORDEN_COMBUS2"), I("ORDEN_COMBUS3"), S("S_MATRICULA", 20), I("COD_COMBUS")}) {
      f.push_back(field);
    }
    Lines(f, I("SURTIDOR"));
    Lines(f, S("S_SURTIDOR", 20));
    Lines(f, I("RECORRIDO_"));
    Lines(f, F("CONSUMO_MEDIO_KM_"));
    Lines(f, F("HORAS_TRABAJO_"));
    Lines(f, F("CONSUMO_MEDIO_H_"));
    Lines(f, I("COD_DESCUENTO_"));
    Lines(f, F("TIPO_DESCUENTO_"));
    Lines(f, F("DESCUENTO_"));
    Lines(f, F("TOTAL_"));
    Lines(f, M("NOTAS_"));
    for (TFieldDef& field : f) {
      if (field.name.starts_with("KM_") || field.name.starts_with("RECORRIDO_")) {
        field = field.Format("###,###");
      } else if (field.type == TFieldType::Float) {
        field = field.Format("###,##0.00");
      }
    }
    tables.push_back({
        .name = "HistoCombustible",
        .data_module = "TFormDatos",
        .component = "TblHistoCombus",
        .fields = f,
        .indexes = {Ix("Orden_Fecha1", "S_MATRICULA;FECHA1"), Ix("Orden_Fecha2", "S_MATRICULA;FECHA2"),
                    Ix("Orden_Fecha3", "S_MATRICULA;FECHA3"), Ix("Orden_Deposito1", "S_DEPOSITO1;FECHA1"),
                    Ix("Orden_Deposito2", "S_DEPOSITO2;FECHA2"), Ix("Orden_Deposito3", "S_DEPOSITO3;FECHA3"),
                    Ix("Forma_Pago1", "S_FORMA_PAGO1;S_COMBUSTIBLE1;FECHA1"),
                    Ix("Forma_Pago2", "S_FORMA_PAGO2;S_COMBUSTIBLE2;FECHA2"),
                    Ix("Forma_Pago3", "S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3")},
    });
  }

  // Issues out of own tanks (vehicle, route and equipment refuellings).
  tables.push_back({
      .name = "SaleCombus",
      .data_module = "TFormDatos",
      .data_source = "DsSaleCombus",
      .fields = {D("FECHA").Mask("!99/99/9999;1;_"), F("CANTIDAD").Format("###,##0.00"),
                 F("PRECIO").Format("###,##0.000000"), I("MATRICULA"), I("MARCA"), I("MODELO"), Codigo(), Prueba(),
                 S("COD_UNIDAD", 10), I("KM_ANTERIOR"), I("KM_ACTUAL"), S("S_MARCA", 20), S("S_MODELO", 20),
                 F("HORAS_ANT"), F("HORAS_ACT"), S("S_MATRICULA", 20), I("COD_DEPOSITO"), S("DEPOSITO", 20),
                 I("COMBUSTIBLE"), S("S_COMBUSTIBLE", 20), F("IMPORTE"), S("S_TIPO_VEHI", 30), I("COD_EQUIPO"),
                 I("TIPO_VEHI"), S("S_EQUIPO", 40), I("TIPO_EQUI"), I("COD_COMBUS_RUTA"), I("COD_COMBUS_VEHI"),
                 I("COD_COMBUS_EQUI"), F("TIPO_DESCUENTO"), F("DESCUENTO"), F("TOTAL")},
      .indexes = {Ix("Orden_Fecha", "FECHA;DEPOSITO;S_MATRICULA"), Ix("Orden_Deposito", "DEPOSITO;S_MATRICULA;FECHA"),
                  Ix("Orden_CodVehi", "COD_UNIDAD;DEPOSITO;S_MATRICULA;FECHA"),
                  Ix("Orden_TipoVehi", "S_TIPO_VEHI;DEPOSITO;S_MATRICULA;FECHA"),
                  Ix("Orden_Matri", "S_MATRICULA;DEPOSITO;FECHA")},
  });

  // Deliveries into own tanks; each row is stamped with the stock mode it
  // was saved in. CODIGO is the auto-increment key of the stored table.
  tables.push_back({
      .name = "EntraCombus",
      .data_module = "TFormDatos",
      .data_source = "DsEntraCombus",
      .fields = {Codigo(), D("FECHA").Mask("!99/99/9999;1;_").Label("Fecha"), I("ANIO"), I("COD_DEPOSITO"),
                 S("DEPOSITO", 20), I("COMBUSTIBLE"), S("S_COMBUSTIBLE", 20), I("PROVEEDOR"), S("S_PROVEEDOR", 40),
                 F("CANTIDAD").Format("###,##0.00"), F("PRECIO_INICIAL").Format("###,##0.000000"), I("TIPO_IMPUESTO"),
                 F("IMP_DESCARGA"), F("IMPORTE"), F("IMPUESTOS"), F("TOTAL"), F("PRECIO_FINAL"), F("IMPORTE_MONEDA"),
                 B("F_CANTIDAD"), B("F_MONEDA"), Prueba()},
      // The tax rate of TIPO_IMPUESTO and the delivery's amounts, as its grid
      // and the editor show them before they are stored.
      .virtual_fields = {Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS"),
                         Calc("I_Importe", TFieldType::Float), Calc("I_Impuestos", TFieldType::Float),
                         Calc("ImporteTotal", TFieldType::Float), Calc("PrecioFinal", TFieldType::Float)},
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Depo", "DEPOSITO;FECHA"),
                  Ix("Orden_Proveedor", "S_PROVEEDOR;DEPOSITO;FECHA")},
  });

  // History copy of a vehicle's fuels.
  tables.push_back({
      .name = "HistoCombusUsaVehi",
      .data_module = "TFormDatos1",
      .fields = {Codigo(), S("COMBUSTIBLE", 20), I("MATRICULA"), S("S_MATRICULA", 20), S("COD_UNIDAD", 20),
                 I("COD_COMBUS"), B("COMBUS_PROPIO"), I("ORDEN_COMBUS"), B("COMBUS_REMOLQUE"), Prueba()},
  });

  // Moved deliveries, as the data module declares them: one unit price
  // PRECIO where the delivery has an initial and a final one (the move's
  // same-name copy leaves it empty), the delivery's indexes.
  tables.push_back({
      .name = "HistoEntraCombus",
      .data_module = "TFormDatos1",
      .data_source = "DsHistoEntraCombus",
      .fields = {Codigo(), D("FECHA"), I("ANIO"), I("COD_DEPOSITO"), S("DEPOSITO", 20), I("COMBUSTIBLE"),
                 S("S_COMBUSTIBLE", 20), I("PROVEEDOR"), S("S_PROVEEDOR", 40), F("CANTIDAD").Format("###,##0.000"),
                 F("PRECIO").Format("###,##0.000"), I("TIPO_IMPUESTO"), F("IMP_DESCARGA").Format("###,##0.00"),
                 F("IMPORTE").Format("###,##0.000"), F("IMPUESTOS").Format("###,##0.00"),
                 F("TOTAL").Format("###,##0.00"), F("IMPORTE_MONEDA").Format("###,##0.000"), B("F_CANTIDAD"),
                 B("F_MONEDA"), Prueba()},
      .virtual_fields = {Lookup("TipoImpuesto", TFieldType::Float, 0, "TIPO_IMPUESTO", "Impuestos", "CODIGO",
                                "IMPUESTOS")},
      .indexes = {Ix("Orden_Fecha", "FECHA"), Ix("Orden_Depo", "DEPOSITO;FECHA"),
                  Ix("Orden_Proveedor", "S_PROVEEDOR;DEPOSITO;FECHA")},
  });
}

}  // namespace schema::groups
