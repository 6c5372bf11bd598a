/*
 * Loads the notes of the machine controls staged in AuxDatConEqui and prints them as a report
 * sub-detail. The staging table supplies just the machine and type pairs; the notes are read from
 * the live or the archived table in the main database. The reading is done in the constructor, so
 * the table must be filled before the object is built.
 */
#include "app/controls/notas_informe_equi.h"

#include <set>

#include "app/calc/calc_datos.h"
#include "app/controls/notas_informe.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"

namespace controles {

TNotasInformeEqui::TNotasInformeEqui(const calc::CalcContext& ctx, bool historico)
    : filas_({"NUEVA_FECHA", "MODIFICADO", "NOTAS"}) {
  // The set removes repeated pairs. If machine 5 with type 2 is staged twice, its notes are still
  // read once; a second pass would append them again under the same key and print them double.
  std::set<std::pair<int, int>> pares;
  {
    calc::TConsulta q(ctx, calc::TBase::Local, {"Select Cod_Equipo, Cod_Control Into Memory DbAuxEqui from AuxDatConEqui"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      pares.insert({calc::Entero(r.FieldByName("COD_EQUIPO")), calc::Entero(r.FieldByName("COD_CONTROL"))});
    }
  }
  for (const auto& [equipo, tipo] : pares) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Select * Into Memory DbNotasEqui from ") +
                           (historico ? "HistoNotasConEqui" : "NotasControlesEqui"),
                       "Where Cod_Equipo = :e and Cod_Control = :t", "Order By Nueva_Fecha, Codigo"});
    q.Param("e").SetAsInteger(equipo);
    q.Param("t").SetAsInteger(tipo);
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      // The values follow the column order given to filas_: new date, moment, text.
      notas_[{equipo, tipo}].push_back({common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA"))),
                                        MomentoNota(r.FieldByName("MODIFICADO")), calc::Texto(r.FieldByName("NOTAS"))});
    }
  }
}

// Uses find, not the index operator, so asking about a pair without notes gives 0 and adds no
// empty entry to the map.
std::size_t TNotasInformeEqui::Notas(int equipo, int tipo) const {
  const auto it = notas_.find({equipo, tipo});
  return it == notas_.end() ? 0 : it->second.size();
}

void TNotasInformeEqui::Anadir(platform::report::Report& r) {
  // Runs for a parent row and swaps the contents of filas_ for that row's notes. The early return
  // after Clear leaves the sub-detail empty for a control without notes.
  platform::report::SubDetail& sub = r.AddSubDetail("NotasEqui", &filas_, [this](const platform::report::RowView& v) {
    filas_.Clear();
    const auto it = notas_.find({v.Value("COD_EQUIPO").toInt(), v.Value("COD_CONTROL").toInt()});
    if (it == notas_.end()) return;
    for (const auto& fila : it->second) filas_.AddRow(fila);
  });
  sub.header.AddLabel({0, 0, 50, 5}, "NOTAS DE CONTROLES").Bold().font.setItalic(true);
  const char* titulos[] = {"NUEVA FECHA", "MODIFICADO", "NOTAS"};
  const char* campos[] = {"NUEVA_FECHA", "MODIFICADO", "NOTAS"};
  const double x[] = {50, 80, 120}, ancho[] = {30, 40, 150};
  for (int i = 0; i < 3; ++i) {
    sub.header.AddLabel({x[i], 0, ancho[i], 5}, titulos[i]).Bold();
    // Wrapping applies to the text column alone, which spans 120 to 270.
    sub.detail.AddDataText({x[i], 0, ancho[i], 5}, campos[i]).word_wrap = i == 2;
  }
}

}  // namespace controles
