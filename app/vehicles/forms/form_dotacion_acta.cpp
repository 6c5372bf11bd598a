/*
 * Lays out the whole handover receipt in the constructor: the tool lines go into an in-memory row
 * source, the vehicle's company and driver are looked up, and the title, heading and detail bands
 * are built around them. The detail band finds its values by the two column names given to filas_,
 * so those names must match in both places. The report reads its rows from filas_, a member of the
 * same object.
 */
#include "app/vehicles/forms/form_dotacion_acta.h"

#include "app/calc/calc_datos.h"
#include "app/vehicles/conductor_vehi.h"
#include "app/vehicles/propietarios_informe.h"
#include "common/controles_fecha.h"

namespace vehicles {

TInformeActaDotacion::TInformeActaDotacion(const calc::CalcContext& ctx, const TVehiculoAbierto& vehiculo,
                                           const std::vector<TFilaDotacion>& lineas, const QDate& fecha)
    : filas_({"S_HERRAMIENTA", "CANTIDAD"}) {
  for (const TFilaDotacion& l : lineas) filas_.AddRow({l.herramienta, common::FormatearImporte(l.cantidad)});
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select S_Empresa Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo.codigo);
  q.Abrir();
  // With no Matriculas row for the code, the company prints empty instead of reading a field from
  // an empty result.
  const QString empresa = q.q().IsEmpty() ? QString() : calc::Texto(q.Campo("S_EMPRESA"));
  const std::vector<TFilaConductorVehi> conductores = FilasConductorVehi(ctx, vehiculo.codigo);
  // The first driver line wins; the name held in the open vehicle is only the fallback for an
  // empty list.
  const QString nombre = conductores.empty() ? vehiculo.s_conductor : conductores.front().conductor;

  report_.title = "Acta de entrega";
  report_.SetSource(&filas_);
  CabeceraPieInformeVehiculos(report_, ctx);
  platform::report::Band& titulo = report_.Title();
  titulo.height = 60;
  const std::pair<const char*, QString> datos[] = {
      {"EMPRESA:", empresa}, {"MATRICULA:", vehiculo.matricula}, {"NOMBRE:", nombre}};
  // Three pairs, 8 apart, sit at 0, 8 and 16, leaving y at 24 for the sentence and 34 for date and
  // signature, within the band's 60.
  double y = 0;
  for (const auto& [etiqueta, valor] : datos) {
    titulo.AddLabel(QRectF(0, y, 30, 6), etiqueta).Bold();
    titulo.AddLabel(QRectF(32, y, 150, 6), valor);
    y += 8;
  }
  titulo.AddLabel(QRectF(0, y, 190, 6), "He recibido la relación de herramientas que a continuación se detallan:");
  titulo.AddLabel(QRectF(0, y + 10, 30, 6), "FECHA:").Bold();
  titulo.AddLabel(QRectF(32, y + 10, 40, 6), common::TextoFecha(fecha));
  titulo.AddLabel(QRectF(100, y + 10, 30, 6), "FIRMA:").Bold();
  report_.ColumnHeader().AddLabel(QRectF(0, 0, 120, 6), "HERRAMIENTA").Bold();
  report_.ColumnHeader().AddLabel(QRectF(130, 0, 30, 6), "CANTIDAD").Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  report_.Detail().AddDataText(QRectF(0, 0, 120, 6), "S_HERRAMIENTA");
  report_.Detail().AddDataText(QRectF(130, 0, 30, 6), "CANTIDAD").Align(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace vehicles
