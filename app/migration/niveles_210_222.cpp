/*
 * Corrects fuel, stock, control, breakdown, tyre and accident rows in the main database, one
 * function per level. Most levels walk a table row by row, write derived fields and post. Money
 * flows upwards: line amounts and their chains are settled first, and the totals of tyres and
 * accidents are summed afterwards from line tables when the record has none of its own. Inside a
 * row the order matters too, since each later step reads back the fields that the previous one
 * wrote.
 */
#include "app/migration/niveles_210_222.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;
using app::shell::TCurrency;

TCurrency Mon210(const calc::TTabla& t, std::string_view campo) { return LeerMonedaCero(t.Campo(campo)); }

// Walks a table editing every row.
template <typename F>
void Recorrer210(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// External work: labour from hours x price when both are set, each block's
// chain when its amount is above 0, and the total of both.
void RepExterna210(TTasas& tasas, calc::TTabla& t) {
  // When either factor is missing or 0, the stored labour amount stays and still feeds the chain
  // below. With 2 hours at 30 the amount becomes 60.
  const TCurrency horas = Mon210(t, "HORAS_TALLER"), precio = Mon210(t, "PRECIO_HORA");
  if (horas > 0 && precio > 0) EscribirMoneda(t.Campo("IMPORTE_MOB"), app::shell::Producto(horas, precio));
  // Reads the amount again because the line above may have just changed it. If it is not above 0
  // the chain is skipped and the block's stored total goes into the sum as it stands.
  if (Mon210(t, "IMPORTE_MOB") > 0) CadenaDinero(tasas, t.t(), kDineroMob);
  if (Mon210(t, "IMPORTE_MAT") > 0) CadenaDinero(tasas, t.t(), kDineroMat);
  EscribirMoneda(t.Campo("TOTAL"), Mon210(t, "TOTAL_MOB") + Mon210(t, "TOTAL_MAT"));
}

TCurrency Total210(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view columna,
                   std::string_view campo, int codigo) {
  // Adds up `columna` over the rows of `tabla` whose `campo` equals the code, and turns the result
  // into currency.
  return app::shell::Moneda(SumaPorClaves(nivel.ctx(), tabla, columna, {{campo, codigo}}));
}

// A tyre record's totals: from its amounts, else from its stored totals,
// else from its lines.
void TotalesRuedas(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view clave,
                   std::string_view horas, std::string_view repuestos) {
  Recorrer210(nivel, tabla, [&](calc::TTabla& t) {
    // One amount above 0 is enough to replace both totals: a material amount of 40 with no labour
    // stores 40 and 0, even if a labour total of 15 was there before.
    if (Mon210(t, "IMPORTE_MAT") > 0 || Mon210(t, "IMPORTE_MOB") > 0) {
      EscribirMoneda(t.Campo("TOTAL_MAT"), Mon210(t, "IMPORTE_MAT"));
      EscribirMoneda(t.Campo("TOTAL_MOB"), Mon210(t, "IMPORTE_MOB"));
    } else if (!(Mon210(t, "TOTAL_MOB") > 0 || Mon210(t, "TOTAL_MAT") > 0)) {
      // `clave` is the column holding the tyre record's code as its lines know it: CODIGO in the
      // current table, COD_RUEDA in the history.
      const int codigo = calc::Entero(t.Campo(clave));
      EscribirMoneda(t.Campo("TOTAL_MOB"), Total210(nivel, horas, "Total", "Cod_Neu", codigo));
      EscribirMoneda(t.Campo("TOTAL_MAT"), Total210(nivel, repuestos, "Total", "Cod_Neu", codigo));
    }
    // Written in all three cases, so TOTAL matches its two parts even when those were left as
    // stored.
    EscribirMoneda(t.Campo("TOTAL"), Mon210(t, "TOTAL_MOB") + Mon210(t, "TOTAL_MAT"));
  });
}

// An accident's totals: from its stored totals, else from its lines (the
// external work kept apart, where the table has it).
void TotalesAccidentes(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view clave,
                       std::string_view horas, std::string_view repuestos, std::string_view externa) {
  Recorrer210(nivel, tabla, [&](calc::TTabla& t) {
    // One stored total above 0 is taken as proof that the record was already totalled, and its
    // lines are then not read.
    if (!(Mon210(t, "TOTAL_MOB") > 0 || Mon210(t, "TOTAL_MAT") > 0)) {
      const int codigo = calc::Entero(t.Campo(clave));
      EscribirMoneda(t.Campo("TOTAL_MOB"), Total210(nivel, horas, "Total", "Cod_Accidente", codigo));
      EscribirMoneda(t.Campo("TOTAL_MAT"), Total210(nivel, repuestos, "Total", "Cod_Accidente", codigo));
      // An empty table name means there is no external work to add, and TOTAL_REP_EXT is not
      // touched, so that table need not have the column.
      if (!externa.empty())
        EscribirMoneda(t.Campo("TOTAL_REP_EXT"), Total210(nivel, externa, "Total_Mob", "Cod_Accidente", codigo) +
                                                     Total210(nivel, externa, "Total_Mat", "Cod_Accidente", codigo));
    }
    // External work stays out of this sum: labour 100, material 50 and external 30 give a TOTAL of
    // 150.
    EscribirMoneda(t.Campo("TOTAL"), Mon210(t, "TOTAL_MOB") + Mon210(t, "TOTAL_MAT"));
  });
}

}  // namespace

void SurtidoresExternos(TNivelEnCurso& nivel) {
  // The outside pumps by name: the first row of a name answers.
  std::map<std::string, std::pair<std::int64_t, engine::TValue>> surtidores;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, DEPOSITO From OtrosDepCombus"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const engine::TField& nombre = r.FieldByName("DEPOSITO");
      if (!nombre.IsNull())
        surtidores.try_emplace(nombre.AsString(), r.FieldByName("CODIGO").AsLargeInt(), nombre.Value());
    }
  }
  for (const char* tabla : {"Combustible", "CombusEqui", "CombusRuta"}) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      // Each of the three fuel lines is matched and posted on its own, so a row with two outside
      // pumps is posted and counted twice.
      for (const char* n : {"1", "2", "3"}) {
        const engine::TField& deposito = t.Campo(std::string("S_DEPOSITO") + n);
        if (deposito.IsNull()) continue;
        const auto surtidor = surtidores.find(deposito.AsString());
        if (surtidor == surtidores.end()) continue;
        t->Edit();
        // The pump's code and name come from the map, not from the row, so clearing the tank
        // fields below cannot lose them. Once S_DEPOSITO is cleared, a further run skips the line
        // at the null test.
        t.Campo(std::string("SURTIDOR") + n).SetAsLargeInt(surtidor->second.first);
        t.Campo(std::string("S_SURTIDOR") + n).SetValue(surtidor->second.second);
        t.Campo(std::string("DEPOSITO") + n).Clear();
        t.Campo(std::string("S_DEPOSITO") + n).Clear();
        t->Post();
        nivel.Punto();
      }
    }
  }
}

void FamiliaEntradas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo familias(nivel.ctx(), "GruposRepu", {"GRUPO"});
  CopiarPorCodigo(nivel, "EntraRep", "FAMILIA", familias, {{"S_FAMILIA", "GRUPO"}});
}

void MedidaEntradasCombus(TNivelEnCurso& nivel) {
  const bool en_cantidad = ParametroConfig(nivel, "F_CANTIDAD");
  // Sets only the flag that the configuration selects; the other one keeps its value.
  Recorrer210(nivel, "EntraCombus",
              [&](calc::TTabla& t) { t.Campo(en_cantidad ? "F_CANTIDAD" : "F_MONEDA").SetAsBoolean(true); });
}

void TotalesHistoControles(TNivelEnCurso& nivel) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "HistoControles");
  for (t->First(); !t->Eof(); t->Next()) {
    // Only rows whose total is null or 0 are worked out; an existing total is respected, together
    // with its base.
    if (!t.Campo("TOTAL").IsNull() && calc::Numero(t.Campo("TOTAL")) != 0) continue;
    t->Edit();
    // The base takes the amount and the emissions check; the traffic fee and CONSORCIO enter only
    // the total. With 30 and 10 the base is 40, and with taxes 8.40, fee 5 and CONSORCIO 1 the
    // total is 54.40. The taxes are used as stored.
    const TCurrency base = Mon210(t, "IMPORTE") + Mon210(t, "CONTROL_EMISIONES");
    EscribirMoneda(t.Campo("BASE_IMPONIBLE"), base);
    EscribirMoneda(t.Campo("TOTAL"), base + Mon210(t, "IMPUESTOS") + Mon210(t, "TASA_TRAFICO") + Mon210(t, "CONSORCIO"));
    t->Post();
    nivel.Punto();
  }
}

void ImportesLineasAverias(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  // For history labour the stored amount is the starting point and only its chain is redone. The
  // current table, further down, first rebuilds the amount from hours and price.
  Recorrer210(nivel, "HistoHorRepAver", [&](calc::TTabla& t) {
    if (Mon210(t, "IMPORTE") > 0) CadenaDinero(tasas, t.t());
  });
  Recorrer210(nivel, "HistoRepuAver", [&](calc::TTabla& t) {
    // History parts are recalculated without any condition, so the stored amount is always
    // replaced by quantity x price.
    EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon210(t, "CANTIDAD"), Mon210(t, "PRECIO")));
    CadenaDinero(tasas, t.t());
  });
  Recorrer210(nivel, "HistoRepExterna", [&](calc::TTabla& t) { RepExterna210(tasas, t); });
  Recorrer210(nivel, "HorasRepAver", [&](calc::TTabla& t) {
    // Without both hours and price the stored amount is kept, and it still gets its chain if it is
    // above 0.
    const TCurrency horas = Mon210(t, "HORAS_TRABAJO"), precio = Mon210(t, "PRECIO_HORA");
    if (horas > 0 && precio > 0) EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(horas, precio));
    if (Mon210(t, "IMPORTE") > 0) CadenaDinero(tasas, t.t());
  });
  Recorrer210(nivel, "RepuAverias", [&](calc::TTabla& t) {
    // A stored amount without quantity or price ends at 0 x price.
    if (Mon210(t, "IMPORTE") > 0 || (Mon210(t, "CANTIDAD") > 0 && Mon210(t, "PRECIO") > 0)) {
      // The amount goes first because the chain is run on the row as it then stands. Rows with
      // neither an amount nor both factors are left as they are.
      EscribirMoneda(t.Campo("IMPORTE"), app::shell::Producto(Mon210(t, "CANTIDAD"), Mon210(t, "PRECIO")));
      CadenaDinero(tasas, t.t());
    }
  });
  Recorrer210(nivel, "RepExterna", [&](calc::TTabla& t) { RepExterna210(tasas, t); });
}

void TotalesRuedasAccidentes(TNivelEnCurso& nivel) {
  TotalesRuedas(nivel, "Ruedas", "CODIGO", "HorasRepRuedas", "RepuRuedas");
  TotalesRuedas(nivel, "HistoRuedas", "COD_RUEDA", "HistoHorRepRuedas", "HistoRepuRuedas");
  TotalesAccidentes(nivel, "Accidentes", "CODIGO", "HorasRepAccidentes", "RepuAccidentes", "RepExternaAcci");
  // The history passes an empty external table, so its TOTAL_REP_EXT is never written.
  TotalesAccidentes(nivel, "HistoAccidentes", "COD_ACCIDENTE", "HistoHorRepAcci", "HistoRepuAcci", "");
}

void ImportesDatosControles(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  // The same money step as DineroPlazoControles, without the days-left text.
  Recorrer210(nivel, "DatosControles", [&](calc::TTabla& t) { DineroControl(tasas, t.t()); });
}

void DotacionDatosEpi(TNivelEnCurso& nivel) {
  calc::TTabla dotacion(nivel.ctx(), calc::TBase::Principal, "DotacionEpi");
  // The allotment names its item in EQUIPO; a table without it (this
  // version's) has nothing to carry.
  if (dotacion->FindField("EQUIPO") == nullptr) return;
  calc::TTabla epi(nivel.ctx(), calc::TBase::Principal, "DatosEpi");
  for (dotacion->First(); !dotacion->Eof(); dotacion->Next()) {
    // Data travels from the allotment to DatosEpi here. Several allotments of one item write to
    // the same located row, so the last one read prevails.
    if (!epi->Locate("COD_EQUIPO", dotacion.Campo("EQUIPO").Value())) continue;
    epi->Edit();
    Asignar(dotacion.t(), epi.t(),
            {{"VIDA", "VIDA"}, {"S_VIDA", "S_VIDA"}, {"TIEMPO", "TIEMPO"}, {"DESCONT_ALMA", "ALMACEN"},
             {"GRUPO_REPU", "GRUPO_REPU"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"}});
    epi->Post();
    nivel.Punto();
  }
}

void DiasTallerAverias(TNivelEnCurso& nivel) {
  for (const char* tabla : {"Averias", "HistoAverias"}) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      const double fin = calc::Numero(t.Campo("FECHAFIN"));
      if (fin <= 0) continue;
      // Dates are handled as day numbers, and floor drops the time of day: from 100.75 to 103.25
      // counts 3 days, not 2.5.
      const double dias = std::floor(fin) - std::floor(calc::Numero(t.Campo("FECHAINICIO")));
      // An end before the start gives no usable count, so the stored days are kept, as they are
      // for a breakdown with no end date.
      if (dias < 0) continue;
      t->Edit();
      // A repair that ends on the day it starts counts as 1 day, the same as one that ends the day
      // after.
      t.Campo("DIAS_TALLER").SetAsInteger(dias == 0 ? 1 : int(dias));
      t->Post();
      nivel.Punto();
    }
  }
}

}  // namespace migracion
