/*
 * Splits tyre records that stand for several tyres into one record per tyre. MigrarRuedas walks an
 * in-memory picture of the records to split; for each it first divides the parts lines, then sums
 * them into the original's totals, and last appends the copies. The copies carry the same wheel
 * positions as their original, so a final pass over the whole table hands the positions out within
 * each vehicle.
 */
#include "app/migration/division_ruedas.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

constexpr int kPosiciones = 24;

// The parts lines of one tyre, each of quantity p >= 1 split into p lines
// of quantity 1.
void DividirLineas(const TNivelEnCurso& nivel, TTasas& tasas, int rueda) {
  // The lines are read from an in-memory copy because the ones appended below carry the same
  // Cod_Neu and would otherwise join the rows being walked.
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                    {"Select * Into Memory DbRepuRued from RepuRuedas", "Where Cod_Neu = :CodNeu"});
  q.Param("CodNeu").SetAsInteger(rueda);
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "RepuRuedas");
  // Works on the record lineas has open for editing and posts it. It must come after the field
  // copy, which brings the old quantity and amounts.
  const auto unidad = [&] {
    lineas.Campo("CANTIDAD").SetAsInteger(1);
    app::shell::EscribirMoneda(lineas.Campo("IMPORTE"), app::shell::LeerMonedaCero(lineas.Campo("PRECIO")));
    CadenaDinero(tasas, lineas.t());
    lineas->Post();
  };
  for (engine::TEngineQuery& l = q.Abrir(); !l.Eof(); l.Next()) {
    const int cantidad = calc::Entero(l.FieldByName("CANTIDAD"));
    if (cantidad < 1) continue;
    if (!lineas->Locate("CODIGO", l.FieldByName("CODIGO").Value())) continue;
    lineas->Edit();
    unidad();
    for (int i = 2; i <= cantidad; ++i) {
      lineas->Append();
      calc::CopiarCamposIguales(l, lineas.t(), {"CODIGO"});
      lineas.Campo("COD_NEU").SetAsInteger(rueda);
      MarcarPrueba(lineas.t());
      unidad();
    }
    nivel.Punto();
  }
}

// A tyre's totals from its own lines.
void TotalesRueda(const TNivelEnCurso& nivel, calc::TTabla& ruedas, int rueda) {
  const auto total = [&](std::string_view tabla) {
    return app::shell::Moneda(SumaPorClaves(nivel.ctx(), tabla, "Total", {{"Cod_Neu", rueda}}));
  };
  // The lines must already be divided, or the sums would hold their old money. The caller opens
  // the tyre record for editing and posts it.
  const app::shell::TCurrency mob = total("HorasRepRuedas"), mat = total("RepuRuedas");
  ruedas.Campo("CANTIDAD").SetAsInteger(1);
  app::shell::EscribirMoneda(ruedas.Campo("TOTAL_MOB"), mob);
  app::shell::EscribirMoneda(ruedas.Campo("TOTAL_MAT"), mat);
  app::shell::EscribirMoneda(ruedas.Campo("TOTAL"), mob + mat);
}

bool Puesta(const engine::TDataSet& fila, int n) {
  const engine::TField& f = fila.FieldByName("RUEDA_" + std::to_string(n));
  return !f.IsNull() && f.AsBoolean();
}

// Each record keeps the first position no earlier record of its vehicle
// kept (24 is never kept), and that position only.
void RepartirPosiciones(const TNivelEnCurso& nivel) {
  std::map<int, std::array<bool, kPosiciones + 1>> guardadas;
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    auto& del_vehiculo = guardadas.try_emplace(calc::Entero(ruedas.Campo("MATRICULA"))).first->second;
    int libre = 0;
    // Stops at 23, while the loop that writes the marks goes to 24, so keeping a position also
    // clears a mark on 24.
    for (int n = 1; n < kPosiciones && libre == 0; ++n)
      if (Puesta(ruedas.t(), n) && !del_vehiculo[n]) libre = n;
    ruedas->Edit();
    ruedas.Campo("CANTIDAD").SetAsInteger(1);
    // Three records of one vehicle, each marked 1 and 2, end with 1, with 2 and, for the third,
    // with both marks as they were.
    if (libre != 0) {
      del_vehiculo[libre] = true;
      for (int n = 1; n <= kPosiciones; ++n) ruedas.Campo("RUEDA_" + std::to_string(n)).SetAsBoolean(n == libre);
    }
    ruedas->Post();
    nivel.Punto();
  }
}

}  // namespace

void MigrarRuedas(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  bool dividida = false;
  calc::TConsulta foto(nivel.ctx(), calc::TBase::Principal,
                       {"Select * Into Memory DbTabla from Ruedas", "Where Cantidad >= 2"});
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (engine::TEngineQuery& t = foto.Abrir(); !t.Eof(); t.Next()) {
    const int cantidad = calc::Entero(t.FieldByName("CANTIDAD"));
    const int codigo = calc::Entero(t.FieldByName("CODIGO"));
    if (cantidad < 2 || !ruedas->Locate("CODIGO", codigo)) continue;
    dividida = true;
    DividirLineas(nivel, tasas, codigo);
    ruedas->Edit();
    TotalesRueda(nivel, ruedas, codigo);
    ruedas->Post();
    // The copies have no lines of their own: their totals are 0.
    for (int u = 2; u <= cantidad; ++u) {
      ruedas->Append();
      // The source is the picture, which still has the old quantity and totals, hence the writes
      // after it.
      calc::CopiarCamposIguales(t, ruedas.t(), {"CODIGO"});
      MarcarPrueba(ruedas.t());
      ruedas.Campo("CANTIDAD").SetAsInteger(1);
      for (const char* total : {"TOTAL_MOB", "TOTAL_MAT", "TOTAL"}) ruedas.Campo(total).SetAsFloat(0);
      ruedas->Post();
      nivel.Punto();
    }
  }
  if (dividida) RepartirPosiciones(nivel);
}

}  // namespace migracion
