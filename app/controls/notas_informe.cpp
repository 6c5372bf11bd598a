/*
 * Stages control notes in the local table AuxNotasControles and prints them as a report
 * sub-detail. The table is shared state: VaciarNotasAux clears it, CopiarNotasControlAux then
 * appends the notes of one control per call, and a TNotasInforme built afterwards reads them into
 * memory. Notes copied after that construction are not printed.
 */
#include "app/controls/notas_informe.h"

#include <QTime>
#include <cmath>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

QString MomentoNota(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  const double valor = campo.AsFloat();
  const QDate dia = calc::DiaDeMotor(std::floor(valor));
  // The fraction becomes seconds by rounding, since a double may hold a time slightly low: 0.75
  // gives 64800 seconds, 18:00, and a value a hair below it still does instead of showing 17:59.
  const int segundos = static_cast<int>(std::lround((valor - std::floor(valor)) * 86400.0));
  return common::TextoFecha(dia) + " " + QTime(0, 0).addSecs(segundos).toString(QStringLiteral("hh:mm"));
}

void VaciarNotasAux(const calc::CalcContext& ctx) {
  TConsulta(ctx, TBase::Local, {"Delete from AuxNotasControles"}).Ejecutar();
}

// Appends without clearing, so calling it twice for the same control stages its notes twice.
void CopiarNotasControlAux(const calc::CalcContext& ctx, int vehiculo, int tipo, bool historico) {
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select * Into Memory DbNotas from ") + (historico ? "HistoNotasControles" : "NotasControles"),
               "Where Matricula = :m and Control = :t", "Order By Fecha_Caduca, Codigo"});
  q.Param("m").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tipo);
  calc::TTabla aux(ctx, TBase::Local, "AuxNotasControles");
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    aux->Append();
    calc::CopiarCamposIguales(r, aux.t(), {"CODIGO"});
    aux->Post();
  }
}

TNotasInforme::TNotasInforme(const calc::CalcContext& ctx)
    : filas_({"FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO", "NOTAS"}) {
  TConsulta q(ctx, TBase::Local, {"Select * Into Memory DbAuxNotas from AuxNotasControles", "Order By Codigo"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    // Notes are grouped by vehicle and type, the pair the callback in Anadir looks up. The four
    // values must stay in the order of the columns given to filas_.
    notas_[{calc::Entero(r.FieldByName("MATRICULA")), calc::Entero(r.FieldByName("CONTROL"))}].push_back(
        {common::TextoFecha(calc::Fecha(r.FieldByName("FECHA_CADUCA"))),
         common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA"))), MomentoNota(r.FieldByName("MODIFICADO")),
         calc::Texto(r.FieldByName("NOTAS"))});
  }
}

void TNotasInforme::Anadir(platform::report::Report& r) {
  // The callback refills filas_ for the parent row it is given. Clearing comes first, otherwise a
  // control without notes would print those of the control before it. It captures this, so the
  // object can't be moved or destroyed while the report still uses it.
  platform::report::SubDetail& sub = r.AddSubDetail("Notas", &filas_, [this](const RowView& v) {
    filas_.Clear();
    if (v.Text("HAY_NOTAS") != "SI") return;
    const auto it = notas_.find({v.Value("MATRICULA").toInt(), v.Value("TIPO_CONTROL").toInt()});
    if (it == notas_.end()) return;
    for (const auto& fila : it->second) filas_.AddRow(fila);
  });
  sub.header.AddLabel({0, 0, 20, 5}, "NOTAS").Bold().font.setItalic(true);
  const char* titulos[] = {"CADUCIDAD", "NUEVA FECHA", "MODIFICADO", "NOTAS"};
  const char* campos[] = {"FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO", "NOTAS"};
  const double x[] = {20, 50, 80, 120}, ancho[] = {30, 30, 40, 70};
  for (int i = 0; i < 4; ++i) {
    sub.header.AddLabel({x[i], 0, ancho[i], 5}, titulos[i]).Bold();
    // Only the free text, the last column, wraps; it spans 120 to 190.
    sub.detail.AddDataText({x[i], 0, ancho[i], 5}, campos[i]).word_wrap = i == 3;
  }
}

}  // namespace controles
