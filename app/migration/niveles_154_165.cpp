/*
 * Converts the tyre records and their history, recalculates the money of their lines, and links
 * fuel deliveries and issues to their tanks. LineasDeRuedas turns the money fields of a tyre row
 * into separate parts and labour lines, and DineroLineasRuedas later recalculates those lines, so
 * the lines have to exist first. On the fuel side NombreDepositos gives each matched tank its
 * fuel's name, and EntradasDepositos and DepositoSalidasCombus then find tanks by that name, so it
 * has to run before them. Recorrer154 is the common walk for steps that rewrite whole tables.
 */
#include "app/migration/niveles_154_165.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;
using app::shell::TCurrency;

TCurrency Mon154(const calc::TTabla& t, std::string_view campo) { return LeerMonedaCero(t.Campo(campo)); }

// Calls `arreglo` on each row between Edit and Post, so the callback sets fields and must neither
// post nor move the cursor. Each row is posted and counted, even when the callback changes
// nothing.
template <typename F>
void Recorrer154(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Labour lines: hours x price when there are hours, else the stored
// amount; then the chain.
void LineaHoras154(TTasas& tasas, calc::TTabla& t) {
  if (Mon154(t, "HORAS_TRABAJO") > 0)
    EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon154(t, "HORAS_TRABAJO"), Mon154(t, "PRECIO_HORA")));
  // Runs after IMPORTE is settled, whether it was just calculated or kept as stored.
  CadenaDinero(tasas, t.t());
}

}  // namespace

void LineasDeRuedas(const TNivelEnCurso& nivel, std::string_view origen, std::string_view tabla_repuestos,
                    std::string_view tabla_horas, const TAsignaciones& mas_repuestos) {
  // Both line tables are emptied before anything is added, so a repeated call does not double the
  // lines. It also means that lines entered by other means are lost.
  BorrarTodo(nivel, tabla_repuestos);
  BorrarTodo(nivel, tabla_horas);
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, tabla_repuestos);
  calc::TTabla horas(nivel.ctx(), calc::TBase::Principal, tabla_horas);
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  // The table name is joined into the statement as text, so `origen` must be a plain table name
  // chosen by the code.
  q.Linea("Select * Into Memory DbTabla From " + std::string(origen));
  for (engine::TEngineQuery& h = q.Abrir(); !h.Eof(); h.Next()) {
    // Either field is enough. A record with PRECIO_MAT 50 and TOTAL_MAT 0 gets a parts line, and
    // if its IMPORTE_MOB is 30 it gets a labour line as well. With none of the four amounts above
    // 0 it gets no line.
    const auto positivo = [&](const char* campo) { return calc::Numero(h.FieldByName(campo)) > 0; };
    // A date that reads as 0 counts as no date, and FECHA is then not assigned on the new line.
    const bool con_fecha = calc::Numero(h.FieldByName("FECHA")) != 0;
    if (positivo("PRECIO_MAT") || positivo("TOTAL_MAT")) {
      repuestos->Append();
      repuestos.Campo("COD_NEU").Assign(h.FieldByName("CODIGO"));
      if (con_fecha) repuestos.Campo("FECHA").Assign(h.FieldByName("FECHA"));
      Asignar(h, repuestos.t(),
              {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"}, {"GRUPO_REPU", "GRUPO_REPU"},
               {"S_GRUPO_REPU", "S_GRUPO_REPU"}, {"COD_ARTICULO", "COD_ARTICULO"}, {"ARTICULO", "S_MARCA_NEU"},
               {"REFERENCIA", "REFERENCIA"}, {"S_MEDIDA_NEU", "S_MEDIDA_NEU"}, {"PROVEEDOR", "PROVEEDOR"},
               {"S_PROVEEDOR", "S_PROVEEDOR"}, {"CANTIDAD", "CANTIDAD"}, {"PRECIO", "PRECIO_MAT"},
               {"IMPORTE", "IMPORTE_MAT"}, {"TIPO_DESCUENTO", "TIPO_DESCTO_MAT"}, {"DESCUENTO", "DESCUENTO_MAT"},
               {"BASE_IMPONIBLE", "BASE_IMPO_MAT"}, {"TIPO_IMPUESTO", "TIPO_IMPU_MAT"}, {"IMPUESTOS", "IMPUESTOS_MAT"},
               {"TOTAL", "TOTAL_MAT"}});
      // The caller's pairs come after the common ones, so a pair naming the same destination would
      // replace the value set above.
      Asignar(h, repuestos.t(), mas_repuestos);
      MarcarPrueba(repuestos.t());
      repuestos->Post();
    }
    if (positivo("IMPORTE_MOB") || positivo("TOTAL_MOB")) {
      horas->Append();
      horas.Campo("COD_NEU").Assign(h.FieldByName("CODIGO"));
      if (con_fecha) horas.Campo("FECHA").Assign(h.FieldByName("FECHA"));
      // One hour at a price equal to the whole labour amount keeps hours times price true:
      // IMPORTE_MOB 30 gives 1 x 30 = 30. LineaHoras154 therefore finds the same IMPORTE when it
      // multiplies again.
      horas.Campo("HORAS_TRABAJO").SetAsFloat(1);
      Asignar(h, horas.t(),
              {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"}, {"PRECIO_HORA", "IMPORTE_MOB"},
               {"TIPO_IMPUESTO", "TIPO_IMPU_MOB"}, {"IMPORTE", "IMPORTE_MOB"}, {"IMPUESTOS", "IMPUESTOS_MOB"},
               {"TIPO_DESCUENTO", "TIPO_DESCTO_MOB"}, {"DESCUENTO", "DESCUENTO_MOB"},
               {"BASE_IMPONIBLE", "BASE_IMPO_MOB"}, {"TOTAL", "TOTAL_MOB"}});
      MarcarPrueba(horas.t());
      horas->Post();
    }
    nivel.Punto();
  }
}

void EmpresaRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"EMPRESA", "S_EMPRESA"});
  CopiarPorCodigo(nivel, "Ruedas", "MATRICULA", vehiculos, {{"EMPRESA", "EMPRESA"}, {"S_EMPRESA", "S_EMPRESA"}});
}

// Works in two passes, since article and vehicle are matched independently: a row may gain its
// article without a known vehicle, or the reverse. Both passes finish before LineasDeRuedas, which
// copies the article code, the part group and the quantity to the new lines.
void HistoricoRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorTexto articulos(nivel.ctx(), "StockRep", "ARTICULO", {"CODIGO", "GRUPO", "S_GRUPO"});
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MARCA", "MODELO", "COD_UNIDAD", "TIPO_VEHI", "S_TIPOVEHI"});
  const TCopiaPorTexto ubicaciones(nivel.ctx(), "LocaNeu", "LOCALIZACION", {"CODIGO", "LOCALIZACION", "NUM_ORDEN"});
  {
    calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "HistoRuedas");
    for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
      if (articulos.Buscar(ruedas.Campo("S_MARCA_NEU")) == nullptr) continue;
      ruedas->Edit();
      articulos.Asignar(ruedas.Campo("S_MARCA_NEU"), ruedas.t(),
                        {{"COD_ARTICULO", "CODIGO"}, {"GRUPO_REPU", "GRUPO"}, {"S_GRUPO_REPU", "S_GRUPO"}});
      ruedas->Post();
      nivel.Punto();
    }
    for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
      const engine::TValue vehiculo = ruedas.Campo("MATRICULA").Value();
      if (!vehiculos.Tiene(vehiculo)) continue;
      ruedas->Edit();
      vehiculos.Asignar(vehiculo, ruedas.t(),
                        {{"MARCA_VEHI", "MARCA"}, {"MODELO_VEHI", "MODELO"}, {"COD_UNIDAD", "COD_UNIDAD"},
                         {"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPO_VEHI", "S_TIPOVEHI"}});
      ruedas.Campo("COD_RUEDA").Assign(ruedas.Campo("CODIGO"));
      ruedas.Campo("CANTIDAD").SetAsInteger(1);
      // The history is matched by the position's text, where RuedasNuevoFormato uses its code.
      // LOCALIZACION_1 receives the code here, and the text is replaced by the one stored in
      // LocaNeu.
      if (const auto* ubicacion = ubicaciones.Buscar(ruedas.Campo("S_LOCALIZACION_1"))) {
        const engine::TValue& orden = ubicacion->at("NUM_ORDEN");
        // A null or non-integer number becomes 0, which fails the range test below. The position
        // fields then stay as they were and no RUEDA_ column is set.
        const std::int64_t n = orden.IsNull() || orden.GetKind() != engine::TValue::Kind::Integer ? 0 : orden.Integer();
        if (n >= 1 && n <= 24) {
          ruedas.Campo("LOCALIZACION_1").SetValue(ubicacion->at("CODIGO"));
          ruedas.Campo("S_LOCALIZACION_1").SetValue(ubicacion->at("LOCALIZACION"));
          ruedas.Campo("RUEDA_" + std::to_string(n)).SetAsBoolean(true);
        }
      }
      ruedas->Post();
      nivel.Punto();
    }
  }
  LineasDeRuedas(nivel, "HistoRuedas", "HistoRepuRuedas", "HistoHorRepRuedas", {});
}

// Current parts, current labour and history labour pass through CadenaDinero with one shared set
// of rates. History parts take another path and keep their stored discount and taxes.
void DineroLineasRuedas(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  Recorrer154(nivel, "RepuRuedas", [&](calc::TTabla& t) {
    EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon154(t, "CANTIDAD"), Mon154(t, "PRECIO")));
    CadenaDinero(tasas, t.t());
  });
  Recorrer154(nivel, "HorasRepRuedas", [&](calc::TTabla& t) { LineaHoras154(tasas, t); });
  Recorrer154(nivel, "HistoRepuRuedas", [&](calc::TTabla& t) {
    const TCurrency importe = app::shell::Producto(Mon154(t, "CANTIDAD"), Mon154(t, "PRECIO"));
    // With 2 units at 50, a stored discount of 10 and stored taxes of 18, the amount is 100, the
    // base 90 and the total 108. No rate is looked up.
    const TCurrency base = importe - Mon154(t, "DESCUENTO");
    EscribirMoneda(t.Campo("IMPORTE"), importe);
    EscribirMoneda(t.Campo("BASE_IMPONIBLE"), base);
    EscribirMoneda(t.Campo("TOTAL"), base + Mon154(t, "IMPUESTOS"));
  });
  Recorrer154(nivel, "HistoHorRepRuedas", [&](calc::TTabla& t) { LineaHoras154(tasas, t); });
}

// The code comes from the vehicle rows carrying the same company text, not from Empresas as in
// EmpresaAverias. A company that no vehicle names is therefore not found, and the history row
// stays untouched.
void EmpresaHistoRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorTexto empresas(nivel.ctx(), "Matriculas", "S_EMPRESA", {"EMPRESA"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "HistoRuedas");
  for (t->First(); !t->Eof(); t->Next()) {
    if (empresas.Buscar(t.Campo("S_EMPRESA")) == nullptr) continue;
    t->Edit();
    empresas.Asignar(t.Campo("S_EMPRESA"), t.t(), {{"EMPRESA", "EMPRESA"}});
    t->Post();
    nivel.Punto();
  }
}

// Marks all rows of Ruedas, including those RuedasNuevoFormato passed over because their vehicle
// was unknown.
void EstadoRuedas(TNivelEnCurso& nivel) {
  Recorrer154(nivel, "Ruedas", [](calc::TTabla& t) { t.Campo("ESTADO_1").SetAsString("U"); });
}

void EmpresaMantenimiento(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"S_EMPRESA"});
  for (const char* tabla : {"Mantenimiento", "HistoMantto"})
    CopiarPorCodigo(nivel, tabla, "MATRICULA", vehiculos, {{"S_EMPRESA", "S_EMPRESA"}});
}

void NombreDepositos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "DepoCombus");
  for (t->First(); !t->Eof(); t->Next()) {
    const engine::TValue combustible = t.Campo("COMBUSTIBLE").Value();
    // A tank whose fuel is unknown keeps its old name, and its IMPORTE is not recalculated either.
    if (!combustibles.Tiene(combustible)) continue;
    t->Edit();
    combustibles.Asignar(combustible, t.t(), {{"DEPOSITO", "COMBUSTIBLE"}});
    EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon154(t, "CANTIDAD"), Mon154(t, "PRECIO")));
    t->Post();
    nivel.Punto();
  }
}

void EntradasDepositos(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  const TCopiaPorTexto depositos(nivel.ctx(), "DepoCombus", "DEPOSITO", {"CODIGO", "DEPOSITO"});
  Recorrer154(nivel, "EntraCombus", [&](calc::TTabla& t) {
    // The amount uses PRECIO_INICIAL, not a column named PRECIO as in the tank and issue steps.
    // For 1000 units at 1.20 and a rate of 10 per cent, the amount is 1200, the taxes 120 and the
    // total 1320.
    const TCurrency importe = app::shell::Producto(Mon154(t, "CANTIDAD"), Mon154(t, "PRECIO_INICIAL"));
    const TCurrency impuestos =
        app::shell::Porcentaje(importe, tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
    EscribirMoneda(t.Campo("IMPORTE"), importe);
    EscribirMoneda(t.Campo("IMPUESTOS"), impuestos);
    EscribirMoneda(t.Campo("TOTAL"), importe + impuestos);
    // The delivery's fuel text is looked up among tank names, which works because NombreDepositos
    // named the tanks after their fuels.
    depositos.Asignar(t.Campo("S_COMBUSTIBLE"), t.t(), {{"COD_DEPOSITO", "CODIGO"}, {"DEPOSITO", "DEPOSITO"}});
  });
}

void ImporteSalidasCombus(TNivelEnCurso& nivel) {
  Recorrer154(nivel, "SaleCombus", [](calc::TTabla& t) {
    EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon154(t, "CANTIDAD"), Mon154(t, "PRECIO")));
  });
}

void DepositoSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorTexto depositos(nivel.ctx(), "DepoCombus", "DEPOSITO", {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "SaleCombus");
  for (t->First(); !t->Eof(); t->Next()) {
    // Issues that name no known tank are skipped before Edit, so they keep whatever COD_DEPOSITO
    // they had.
    if (depositos.Buscar(t.Campo("DEPOSITO")) == nullptr) continue;
    t->Edit();
    depositos.Asignar(t.Campo("DEPOSITO"), t.t(), {{"COD_DEPOSITO", "CODIGO"}});
    t->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
