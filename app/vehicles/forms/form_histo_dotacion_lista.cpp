/*
 * Lays out and launches the printed list of vehicle tool lines, read from the local table
 * ListaDotacion. The report class nests a vehicle group inside a company group and keeps three
 * running sums, which the detail band feeds and the footers print. The two functions below open
 * the table, choose its index, wrap it as a row source and hand the finished report to a callback.
 * The history variant stages the rows first and can refuse to print; the other prints what is
 * already staged.
 */
#include "app/vehicles/forms/form_histo_dotacion_lista.h"

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/cabecera_informe.h"
#include "app/vehicles/propietarios_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "platform/binding/dataset_rows.h"

namespace vehicles {
namespace {

using platform::report::Band;
using platform::report::RowView;

const Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;

// The lambda keeps a reference to `suma`, so the band prints the value held at print time, not the
// zero present at construction. Pass a variable that outlives the report, never a temporary. The
// amount sits at x 170, width 25, directly under the IMPORTE column.
void Suma(Band& banda, const QString& texto, const double& suma) {
  banda.AddLabel(QRectF(0, 0, 150, 6), texto).Bold();
  banda.AddExpression(QRectF(170, 0, 25, 6), [&suma](const RowView&) { return common::FormatearImporte(suma); })
      .Bold()
      .Align(kDerecha);
}

}  // namespace

TInformeListaHistoDotacion::TInformeListaHistoDotacion(platform::report::RowSource& filas, bool historico,
                                                       std::function<platform::report::StandardPageData()> cabecera) {
  report_.title = historico ? "Histórico de Dotación de Herramientas" : "Dotación de Herramientas";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas);
  common::AnadirCabeceraPieInforme(report_, std::move(cabecera));
  // Zeroes the sums at the start of each run, so printing the same report again does not add to
  // the previous totals.
  report_.before_print = [this](platform::report::Report&) { empresa_ = vehiculo_ = total_ = 0; };

  platform::report::Group& empresa = report_.AddGroupByField("S_EMPRESA");
  empresa.header.AddDataText(QRectF(0, 0, 150, 6), "S_EMPRESA").Bold();
  empresa.header.before_print = [this](Band&, const RowView&) {
    vehiculo_ = 0;
    return true;
  };
  Suma(empresa.footer, "Totales Empresa", empresa_);
  // This child band exists for its side effect: it comes after the footer, zeroes the sum already
  // printed there and returns false so that nothing of it appears. Zeroing in the footer's own
  // before_print would print 0.
  empresa.footer.Child().AddLabel(QRectF(0, 0, 1, 1), QString());
  empresa.footer.Child().before_print = [this](Band&, const RowView&) {
    empresa_ = 0;
    return false;
  };

  platform::report::Group& vehiculo = report_.AddGroupByField("S_MATRICULA");
  // Two rows of 6: the vehicle's data above, the column titles below, hence the shift by 6 further
  // down.
  vehiculo.header.height = 12;
  // x accumulates the widths, so the fields start at 0, 50, 75, 105 and 145.
  double x = 0;
  for (const auto& [campo, ancho] : std::initializer_list<std::pair<const char*, double>>{
           {"S_TIPOVEHI", 50}, {"COD_UNIDAD", 25}, {"S_MATRICULA", 30}, {"S_MARCA", 40}, {"S_MODELO", 40}}) {
    vehiculo.header.AddDataText(QRectF(x, 0, ancho, 6), campo).Bold();
    x += ancho;
  }
  const std::pair<const char*, QRectF> columnas[] = {
      {"ALTA", QRectF(0, 0, 25, 6)},      {"ARTICULO", QRectF(27, 0, 100, 6)},
      {"CANTIDAD", QRectF(130, 0, 20, 6)}, {"PRECIO", QRectF(150, 0, 20, 6)},
      {"IMPORTE", QRectF(170, 0, 25, 6)},  {"BAJA", QRectF(200, 0, 25, 6)}};
  for (const auto& [titulo, caja] : columnas) {
    vehiculo.header.AddLabel(caja.translated(0, 6), titulo).Bold();
  }
  Suma(vehiculo.footer, "Totales Vehículo", vehiculo_);
  vehiculo.footer.Child().AddLabel(QRectF(0, 0, 1, 1), QString());
  vehiculo.footer.Child().before_print = [this](Band&, const RowView&) {
    vehiculo_ = 0;
    return false;
  };

  Band& detalle = report_.Detail();
  detalle.AddDataText(columnas[0].second, "FECHA_ALTA");
  detalle.AddDataText(columnas[1].second, "S_HERRAMIENTA");
  detalle.AddDataText(columnas[2].second, "CANTIDAD_BAJA").Align(kDerecha);
  for (const auto& [campo, caja] : {std::pair{"PRECIO", columnas[3].second}, std::pair{"IMPORTE", columnas[4].second}}) {
    detalle.AddExpression(caja, [campo](const RowView& f) {
             return common::FormatearImporte(f.Value(campo).toDouble());
           }).Align(kDerecha);
  }
  detalle.AddDataText(columnas[5].second, "FECHA_BAJA");
  // Each line is added to all three sums at once. Lines of 10 and 5 for one vehicle and 20 for the
  // next, same company, give vehicle totals of 15 and 20 and a company total of 35.
  detalle.before_print = [this](Band&, const RowView& f) {
    const double importe = f.Value("IMPORTE").toDouble();
    empresa_ += importe;
    vehiculo_ += importe;
    total_ += importe;
    return true;
  };
  Band& notas = detalle.Child();
  notas.AddExpression(QRectF(10, 0, 250, 6), [](const RowView& f) {
         return "Motivo " + f.Text("MOTIVO_BAJA") + "   Notas " + f.Text("NOTAS");
       }).Stretch();
  // The notes row is dropped only when reason and notes are both empty.
  notas.before_print = [](Band&, const RowView& f) {
    return !f.Text("MOTIVO_BAJA").isEmpty() || !f.Text("NOTAS").isEmpty();
  };
  report_.Summary().enabled = true;
  Suma(report_.Summary(), "Totales", total_);
}

bool ImprimirHistoDotacion(const calc::CalcContext& ctx, const TVehiculoHistorico& seleccionado, bool todos,
                           const TCriteriosHistoDotacion& c, const std::string& indice_informe,
                           const std::function<void(platform::report::Report&)>& mostrar) {
  if (FilasHistoDotacion(ctx, seleccionado.cod_matri, c, {}).empty()) {
    common::MostrarMensaje("Atención", "No existen datos para confeccionar el informe", common::TipoMensaje::Atencion);
    return false;
  }
  if (PrepararListaHistoDotacion(ctx, seleccionado, todos, c) == 0) {
    common::MostrarMensaje("Atención", "No existen datos para confeccionar el informe", common::TipoMensaje::Atencion);
    return false;
  }
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaDotacion");
  lista->SetIndexName(indice_informe);
  lista->First();
  platform::binding::TDataSetRows filas(lista.t());
  // The page data is computed once, here, and the lambda returns that copy. `informe`, `filas` and
  // `lista` are locals, so `mostrar` must be done with the report before it returns.
  TInformeListaHistoDotacion informe(filas, true, [datos = kit::CabeceraInforme(ctx, catalogos::LogoInstalacion(ctx), true)] { return datos; });
  mostrar(informe.Informe());
  return true;
}

// Stages nothing and does not check for an empty table; the caller fills ListaDotacion beforehand.
void ImprimirListaDotacion(const calc::CalcContext& ctx, const std::string& indice,
                           const std::function<void(platform::report::Report&)>& mostrar) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaDotacion");
  lista->SetIndexName(indice);
  lista->First();
  platform::binding::TDataSetRows filas(lista.t());
  const platform::report::StandardPageData datos = kit::CabeceraInforme(ctx, catalogos::LogoInstalacion(ctx), true);
  TInformeListaHistoDotacion informe(filas, false, [datos] { return datos; });
  mostrar(informe.Informe());
}

}  // namespace vehicles
