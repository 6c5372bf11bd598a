/*
 * Builds and shows the printed list of fuel issues, either from a staged table or from the
 * history. The constructor opens the query, lays out the bands from a TDisposicionSalidas and
 * leaves lambdas on report_ that work on four running sums while the report prints. The detail
 * band adds each line to the sums, one group footer and the summary print them, and the group pair
 * is zeroed in a header or after that footer. The two free functions pick source and layout, then
 * lend the report to `mostrar`; it dies when they return, so the callback must not keep the
 * reference.
 */
#include "app/fuel/forms/informe_salidas_combus.h"

#include "app/calc/calc_datos.h"
#include "app/fuel/forms/fecha_informe_combus.h"
#include "app/kit/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "platform/binding/dataset_rows.h"

namespace fuel {

using platform::report::Band;
using platform::report::RowView;

namespace {

// Column n starts at n * 31: quantity (3) at 93, amount (5) at 155. The six columns end at 186,
// inside the 190 that the group headers share out.
constexpr double kAnchoColumna = 31;
const Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;

QString NumeroCampo(const RowView& f, const char* campo, int decimales) {
  return common::FormatearNumero(f.Value(campo).toDouble(), decimales);
}

// "KILOMETROS" / "HORAS": the distance of the line when the counter is set.
QString Diferencia(const RowView& f, const char* actual, const char* anterior) {
  const double a = f.Value(actual).toDouble();
  // Only the current reading is tested. 1500 against 1200 gives 300, while 0 against 1200 gives a
  // blank cell instead of -1200.
  if (a <= 0) return {};
  return common::FormatearNumero(a - f.Value(anterior).toDouble(), 2);
}

}  // namespace

// The lambdas left on the report capture `this` and copied numbers, not `d`, so the layout need
// not outlive the constructor, but the object must stay where it was built.
TInformeSalidasCombus::TInformeSalidasCombus(const calc::CalcContext& ctx, const TDisposicionSalidas& d,
                                             TOrigenSalidas origen, const QString& filtro,
                                             std::function<platform::report::StandardPageData()> cabecera) {
  const bool historico = origen == TOrigenSalidas::Historico;
  auto consulta = std::make_unique<calc::TConsulta>(
      ctx, historico ? calc::TBase::Principal : calc::TBase::Local,
      std::initializer_list<std::string_view>{
          historico ? "Select * Into Memory BdListaHistoSale from HistoSaleCombus"
                    : "Select * Into Memory BdListaSale from AuxSaleCombus"});
  // `filtro` comes without the word Where; when empty, the whole table is listed. The order clause
  // has to be added after it to keep the SQL valid.
  if (!filtro.isEmpty()) consulta->Linea("Where " + calc::Ansi(filtro));
  consulta->Linea(OrdenSalidas(d.indice));
  Abrir(std::move(consulta), "Salidas de Combustible", std::move(cabecera));
  // Zeroed at the start of each run, so printing the same report twice does not add the second run
  // to the first.
  report_.before_print = [this](platform::report::Report&) {
    cantidad_grupo_ = importe_grupo_ = cantidad_total_ = importe_total_ = 0;
  };
  const auto reiniciar = [this] { cantidad_grupo_ = importe_grupo_ = 0; };
  for (std::size_t i = 0; i < d.grupos.size(); ++i) {
    const TGrupoSalidas& g = d.grupos[i];
    platform::report::Group& grupo = report_.AddGroupByField(g.clave);
    // The fields share 190, counted as three at least: one field gets 63.3, four get 47.5 each.
    const double ancho = 190.0 / static_cast<double>(g.cabecera.size() < 3 ? 3 : g.cabecera.size());
    double x = 0;
    for (const TCampoCabecera& c : g.cabecera) {
      const QString etiqueta = QString::fromUtf8(c.etiqueta);
      // The value gets what the label leaves: with four fields, 47.5 - 32 = 15.5 beside a long
      // label. Five fields still leave 6; a sixth would leave no room.
      const double ancho_etiqueta = etiqueta.size() > 12 ? 32 : 18;
      grupo.header.AddLabel(QRectF(x, 0, ancho_etiqueta, 6), etiqueta).Bold();
      const QRectF valor(x + ancho_etiqueta, 0, ancho - ancho_etiqueta, 6);
      // The string_view makes this a comparison of text; two const char* would compare addresses.
      if (std::string_view(c.campo) == "FECHA") {
        grupo.header.AddExpression(valor, FechaInformeCombus("FECHA"));
      } else {
        grupo.header.AddDataText(valor, c.campo);
      }
      x += ancho;
    }
    // Only the group whose footer shows the sums restarts them; an outer or inner header must
    // leave them alone.
    if (i == d.grupo_pie && d.reinicia_en_cabecera) {
      grupo.header.before_print = [reiniciar](Band&, const RowView&) {
        reiniciar();
        return true;
      };
    }
    if (i + 1 == d.grupos.size()) {
      Band& titulos = grupo.header.Child();
      double xt = 0;
      for (const char* t : {"FECHA", "KILOMETROS", "HORAS", "CANTIDAD", "PRECIO", "IMPORTE"}) {
        // xt is 0 only for the first title. Without dates in the detail its text is left out but
        // its width is kept, so KILOMETROS still starts at 31.
        if (xt == 0 && !d.fecha_en_detalle) {
          xt += kAnchoColumna;
          continue;
        }
        platform::report::Element& e = titulos.AddLabel(QRectF(xt, 0, kAnchoColumna, 6), t).Bold();
        if (xt > 0) e.Align(kDerecha);
        xt += kAnchoColumna;
      }
    }
    // There is a single pair of group sums, so just one group level can have a footer; a second
    // summed level would need its own pair.
    if (i != d.grupo_pie) continue;
    grupo.footer.AddLabel(QRectF(0, 0, 3 * kAnchoColumna, 6), d.pie).Bold().Align(kDerecha);
    const int dec = d.decimales_importe;
    grupo.footer.AddExpression(QRectF(3 * kAnchoColumna, 0, kAnchoColumna, 6), [this](const RowView&) {
      return common::FormatearNumero(cantidad_grupo_, 2);
    }).Bold().Align(kDerecha);
    grupo.footer.AddExpression(QRectF(5 * kAnchoColumna, 0, kAnchoColumna, 6), [this, dec](const RowView&) {
      return common::FormatearNumero(importe_grupo_, dec);
    }).Bold().Align(kDerecha);
    if (!d.reinicia_en_cabecera) {
      // After the footer printed, the next group starts from zero.
      Band& despues = grupo.footer.Child();
      despues.AddLabel(QRectF(0, 0, 1, 1), QString());
      // The reset waits for this band because the footer's expressions must read the sums first.
      // The band exists for that side effect, and false keeps it from printing.
      despues.before_print = [reiniciar](Band&, const RowView&) {
        reiniciar();
        return false;
      };
    }
  }
  Band& detalle = report_.Detail();
  detalle.height = 5;
  if (d.fecha_en_detalle) detalle.AddExpression(QRectF(0, 0, kAnchoColumna, 5), FechaInformeCombus("FECHA"));
  detalle.AddExpression(QRectF(kAnchoColumna, 0, kAnchoColumna, 5), [](const RowView& f) {
    return Diferencia(f, "KM_ACTUAL", "KM_ANTERIOR");
  }).Align(kDerecha);
  detalle.AddExpression(QRectF(2 * kAnchoColumna, 0, kAnchoColumna, 5), [](const RowView& f) {
    return Diferencia(f, "HORAS_ACT", "HORAS_ANT");
  }).Align(kDerecha);
  detalle.AddExpression(QRectF(3 * kAnchoColumna, 0, kAnchoColumna, 5), [](const RowView& f) {
    return NumeroCampo(f, "CANTIDAD", 2);
  }).Align(kDerecha);
  // Lines have their own decimals, separate from those of the group and report amounts.
  const int dec_precio = d.decimales_precio_linea, dec_importe = d.decimales_importe_linea;
  detalle.AddExpression(QRectF(4 * kAnchoColumna, 0, kAnchoColumna, 5), [dec_precio](const RowView& f) {
    return NumeroCampo(f, "PRECIO", dec_precio);
  }).Align(kDerecha);
  detalle.AddExpression(QRectF(5 * kAnchoColumna, 0, kAnchoColumna, 5), [dec_importe](const RowView& f) {
    return NumeroCampo(f, "IMPORTE", dec_importe);
  }).Align(kDerecha);
  // The sums take the field values, not the rounded texts: two quantities of 0.004 print as 0.00
  // each and still add up to 0.01.
  detalle.before_print = [this](Band&, const RowView& f) {
    const double cantidad = f.Value("CANTIDAD").toDouble(), importe = f.Value("IMPORTE").toDouble();
    cantidad_grupo_ += cantidad;
    importe_grupo_ += importe;
    cantidad_total_ += cantidad;
    importe_total_ += importe;
    return true;
  };
  Band& resumen = report_.Summary();
  resumen.height = 8;
  resumen.AddLabel(QRectF(0, 1, 3 * kAnchoColumna, 6), d.resumen).Bold().Align(kDerecha);
  const int dec = d.decimales_importe;
  resumen.AddExpression(QRectF(3 * kAnchoColumna, 1, kAnchoColumna, 6), [this](const RowView&) {
    return common::FormatearNumero(cantidad_total_, 2);
  }).Bold().Align(kDerecha);
  resumen.AddExpression(QRectF(5 * kAnchoColumna, 1, kAnchoColumna, 6), [this, dec](const RowView&) {
    return common::FormatearNumero(importe_total_, dec);
  }).Bold().Align(kDerecha);
}

namespace {

// AuxSaleCombus belongs to one print: emptied on the way out, also after an
// error.
class TListadoSalidasTemporal {
 public:
  explicit TListadoSalidasTemporal(const calc::CalcContext& ctx) : ctx_(ctx) {}
  ~TListadoSalidasTemporal() {
    // An exception leaving a destructor would end the program, and during unwinding it would hide
    // the first error, so a failed clean-up is dropped.
    try {
      VaciarListadoSalidas(ctx_);
    } catch (...) {
    }
  }
  TListadoSalidasTemporal(const TListadoSalidasTemporal&) = delete;
  TListadoSalidasTemporal& operator=(const TListadoSalidasTemporal&) = delete;

 private:
  const calc::CalcContext& ctx_;
};

}  // namespace

bool ImprimirSalidasCombus(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& criterios,
                           const QString& indice, const TMostrarInformeCombus& mostrar) {
  // Declared before the staging, so the table is emptied on each way out, including the return
  // without rows. Being destroyed last, it also runs after the report and its query are gone.
  TListadoSalidasTemporal temporal(ctx);
  app::lists::TProgreso progreso;
  const int filas = PrepararListadoSalidas(ctx, criterios, progreso);
  if (filas == 0) {
    common::MostrarMensaje("Atencción", "No hay datos para listar", common::TipoMensaje::Atencion);
    return false;
  }
  TInformeSalidasCombus informe(ctx, DisposicionSalidas(indice), TOrigenSalidas::Listado, {},
                                [&ctx] { return kit::CabeceraInforme(ctx, {}, true); });
  mostrar(informe.Informe());
  return true;
}

void ImprimirHistoSalidasCombus(const calc::CalcContext& ctx, const QString& filtro, const QString& indice,
                                const TMostrarInformeCombus& mostrar) {
  // No staging and no row count here: the report reads the history table directly.
  TInformeSalidasCombus informe(ctx, DisposicionHistoSalidas(indice), TOrigenSalidas::Historico, filtro,
                                [&ctx] { return kit::CabeceraInforme(ctx, {}, true); });
  mostrar(informe.Informe());
}

}  // namespace fuel
