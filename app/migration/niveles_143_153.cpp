/*
 * Copies family, driver and vehicle data into dependent rows, recalculates maintenance amounts,
 * numbers the tyre positions and converts the tyre records. The copies by code go through
 * CopiarPorCodigo, while the other steps walk their tables with Edit and Post on each changed row.
 * NumerarPosiciones has to come before RuedasNuevoFormato, which picks a wheel column from the
 * number stored in NUM_ORDEN. RuedasNuevoFormato ends in LineasDeRuedas, which reads the tyre rows
 * it has just filled.
 */
#include "app/migration/niveles_143_153.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/importes_linea.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/niveles_154_165.h"

namespace migracion {

void FamiliaRepuAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo familias(nivel.ctx(), "GruposRepu", {"GRUPO"});
  CopiarPorCodigo(nivel, "RepuAverias", "GRUPO_REPU", familias, {{"S_GRUPO_REPU", "GRUPO"}});
}

void ConductorAccidentes(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personas(nivel.ctx(), "Conductores", {"CONDUCTOR"});
  CopiarPorCodigo(nivel, "Accidentes", "CONDUCTOR", personas, {{"S_CONDUCTOR", "CONDUCTOR"}});
}

void TotalesMantenimiento(TNivelEnCurso& nivel) {
  using app::shell::LeerMonedaCero;
  {
    // An empty total counts 0 (a statement's sum would leave the row empty).
    calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
    for (mantto->First(); !mantto->Eof(); mantto->Next()) {
      mantto->Edit();
      app::shell::EscribirMoneda(mantto.Campo("TOTAL_MANTTO"),
                                 LeerMonedaCero(mantto.Campo("TOTAL_MOB")) + LeerMonedaCero(mantto.Campo("TOTAL_MAT")));
      mantto->Post();
      nivel.Punto();
    }
  }
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    // Empty quantities and prices enter as 0. When the calculation gives no result, IMPORTE is
    // written as 0, so no line keeps an earlier amount. Of the result, Importe is the one value
    // stored.
    const auto b = calc::LineaRepuMantto(LeerMonedaCero(lineas.Campo("CANTIDAD")), LeerMonedaCero(lineas.Campo("PRECIO")),
                                         0, 0);
    lineas->Edit();
    app::shell::EscribirMoneda(lineas.Campo("IMPORTE"), b ? b->Importe : 0);
    lineas->Post();
    nivel.Punto();
  }
}

void VehiculoMantenimiento(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"MARCA", "S_MARCA", "MODELO", "S_MODELO", "COD_UNIDAD", "TIPO_VEHI", "S_TIPOVEHI"});
  CopiarPorCodigo(nivel, "Mantenimiento", "MATRICULA", vehiculos,
                  {{"MARCA", "MARCA"}, {"S_MARCA", "S_MARCA"}, {"MODELO", "MODELO"}, {"S_MODELO", "S_MODELO"},
                   {"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPOVEHI", "S_TIPOVEHI"}, {"COD_UNIDAD", "COD_UNIDAD"}});
}

void VehiculoRepuAccidentes(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA", "S_MARCA", "S_MODELO", "COD_UNIDAD"});
  CopiarPorCodigo(nivel, "RepuAccidentes", "MATRICULA", vehiculos,
                  {{"S_MATRICULA", "MATRICULA"}, {"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"},
                   {"COD_UNIDAD", "COD_UNIDAD"}});
}

void NumerarPosiciones(TNivelEnCurso& nivel) {
  // The order is read first: numbering while walking in number order would
  // move the rows under the walk.
  std::vector<std::pair<std::pair<long long, long long>, int>> orden;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, NUM_ORDEN From LocaNeu"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const engine::TField& numero = r.FieldByName("NUM_ORDEN");
      const long long codigo = r.FieldByName("CODIGO").AsLargeInt();
      // A position without a number sorts ahead of all numbered ones, and CODIGO settles equal
      // numbers, so the outcome does not depend on the order the query returns. The code is kept
      // once more as an int for Locate.
      orden.push_back({{numero.IsNull() ? LLONG_MIN : numero.AsLargeInt(), codigo}, int(codigo)});
    }
  }
  std::sort(orden.begin(), orden.end());
  calc::TTabla posiciones(nivel.ctx(), calc::TBase::Principal, "LocaNeu");
  // The new number is the place in the sorted list. Codes 7 (no number), 2 (number 3) and 5
  // (number 3) become 1, 2 and 3. A code that Locate fails to find still uses up its place.
  for (std::size_t n = 0; n < orden.size(); ++n) {
    if (!posiciones->Locate("CODIGO", orden[n].second)) continue;
    posiciones->Edit();
    posiciones.Campo("NUM_ORDEN").SetAsInteger(int(n + 1));
    posiciones->Post();
    nivel.Punto();
  }
}

void RuedasNuevoFormato(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"MATRICULA", "MARCA", "S_MARCA", "MODELO", "S_MODELO", "COD_UNIDAD", "TIPO_VEHI",
                                   "S_TIPOVEHI"});
  {
    // Both tables live in this inner block, so they are released before LineasDeRuedas opens its
    // own query on Ruedas.
    calc::TTabla posiciones(nivel.ctx(), calc::TBase::Principal, "LocaNeu");
    calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
    for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
      const engine::TValue vehiculo = ruedas.Campo("MATRICULA").Value();
      // A tyre without a known vehicle is left as it is, with no quantity, state or wheel flag
      // set, yet LineasDeRuedas below still reads it for its lines.
      if (!vehiculos.Tiene(vehiculo)) continue;
      ruedas->Edit();
      vehiculos.Asignar(vehiculo, ruedas.t(),
                        {{"S_MATRICULA", "MATRICULA"}, {"MARCA_VEHI", "MARCA"}, {"S_MARCA_VEHI", "S_MARCA"},
                         {"MODELO_VEHI", "MODELO"}, {"S_MODELO_VEHI", "S_MODELO"}, {"COD_UNIDAD", "COD_UNIDAD"},
                         {"TIPO_VEHI", "TIPO_VEHI"}, {"S_TIPO_VEHI", "S_TIPOVEHI"}});
      // LineasDeRuedas copies this quantity to the parts line, so it has to be set before that
      // call.
      ruedas.Campo("CANTIDAD").SetAsInteger(1);
      ruedas.Campo("ESTADO_1").SetAsString("U");
      // The position's number decides the wheel flag: one outside 1 to 24
      // sets nothing.
      const engine::TField& posicion = ruedas.Campo("LOCALIZACION_1");
      if (!posicion.IsNull() && posiciones->Locate("CODIGO", posicion.Value())) {
        const int n = calc::Entero(posiciones.Campo("NUM_ORDEN"));
        if (n >= 1 && n <= 24) {
          ruedas.Campo("S_LOCALIZACION_1").Assign(posiciones.Campo("LOCALIZACION"));
          // The column name is built from the number: NUM_ORDEN 5 sets RUEDA_5. The range test
          // above keeps names such as RUEDA_0 or RUEDA_25 from being asked for.
          ruedas.Campo("RUEDA_" + std::to_string(n)).SetAsBoolean(true);
        }
      }
      ruedas->Post();
      nivel.Punto();
    }
  }
  // Runs last because the lines take S_MATRICULA from the tyre row, which the walk above fills.
  // The extra pairs carry two columns that the history call in HistoricoRuedas does not pass.
  LineasDeRuedas(nivel, "Ruedas", "RepuRuedas", "HorasRepRuedas",
                 {{"DESCONT_ALMA", "DESCONT_ALMA"}, {"MEDIDA_NEU", "MEDIDA_NEU"}});
}

}  // namespace migracion
