/*
 * Reads the control notes of one machine into rows in memory and either counts them or prints
 * them. Both public functions use the same reader, so the count always follows the selection the
 * report prints. The rows carry every value as text already formatted, and the report places them
 * by field name. The order of the fields is shared between the list of names and the reader, and
 * the two must change together.
 */
#include "app/controls/informe_notas_controles_equi.h"

#include "app/calc/calc_datos.h"
#include "app/controls/notas_informe.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace controles {

namespace {

// The window's order: by type, then new date.
void LeerNotasInformeEqui(const calc::CalcContext& ctx, int equipo, platform::report::MemoryRows& filas) {
  // Codigo comes last so that notes with the same control and new date keep a fixed order.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbNotasEqui from NotasControlesEqui", "Where Cod_Equipo = :e",
                     "Order By S_Control, Nueva_Fecha, Codigo"});
  q.Param("e").SetAsInteger(equipo);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    filas.AddRow({calc::Texto(r.FieldByName("MATRI_EQUI")), calc::Texto(r.FieldByName("COD_UNIDAD")),
                  calc::Texto(r.FieldByName("S_EQUIPO")), calc::Texto(r.FieldByName("S_CONTROL")),
                  common::TextoFecha(calc::Fecha(r.FieldByName("FECHA_CADUCA"))),
                  common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA"))), MomentoNota(r.FieldByName("MODIFICADO")),
                  calc::Texto(r.FieldByName("NOTAS"))});
  }
}

// Names the values by position for AddRow above: a column added or moved here needs the same
// change there, or values would print under the wrong heading.
const QStringList kCamposNotasInformeEqui = {"MATRI_EQUI", "COD_UNIDAD",  "S_EQUIPO",   "S_CONTROL",
                                            "FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO", "NOTAS"};

}  // namespace

// Reads the notes in full just to count them, without building a report, so a caller can find out
// beforehand whether there is anything to print.
int NotasControlesEquiImprimibles(const calc::CalcContext& ctx, int equipo) {
  platform::report::MemoryRows filas(kCamposNotasInformeEqui);
  LeerNotasInformeEqui(ctx, equipo, filas);
  return filas.RowCount();
}

// filas must stay alive until Prepare has run, because the report reads from it; that is why both
// are locals of this function.
platform::report::PreparedReport InformeNotasControlesEqui(const calc::CalcContext& ctx, int equipo) {
  using platform::report::RowView;
  platform::report::MemoryRows filas(kCamposNotasInformeEqui);
  LeerNotasInformeEqui(ctx, equipo, filas);
  const QString titulo = QStringLiteral("Notas Controles de Equipos");
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas, QRectF{60, 14, 90, 7});
  // The query is limited to one machine, so this group serves as its heading rather than to
  // separate several.
  platform::report::Group& equipo_grupo = r.AddGroupByField("MATRI_EQUI");
  equipo_grupo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Matrícula: " + v.Text("MATRI_EQUI") + "  Código: " + v.Text("COD_UNIDAD") + "  Equipo: " + v.Text("S_EQUIPO");
  }).Bold();
  const char* titulos[] = {"CONTROL", "FECHA CADUCA", "NUEVA FECHA", "MODIFICADO"};
  const char* campos[] = {"S_CONTROL", "FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO"};
  // Each column starts where the one before ends (0 + 70, 70 + 35, 105 + 35) and the last ends at
  // 190, the width of the header line. Change positions and widths together.
  const double x[] = {0, 70, 105, 140}, ancho[] = {70, 35, 35, 50};
  for (int i = 0; i < 4; ++i) {
    equipo_grupo.header.AddLabel({x[i], 6, ancho[i], 6}, titulos[i]).Bold();
    r.Detail().AddDataText({x[i], 0, ancho[i], 6}, campos[i]);
  }
  equipo_grupo.header.height = 12;
  platform::report::Band& texto = r.Detail().Child();
  // Notes can be longer than one line, hence the word wrap; the band is left out altogether when
  // the text is empty.
  texto.AddDataText({10, 0, 180, 6}, "NOTAS").word_wrap = true;
  texto.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").isEmpty(); };
  return r.Prepare();
}

}  // namespace controles
