/*
 * Builds and shows the report of fuel deliveries, current or archived. The two public functions
 * choose the layout and the filter, and `ImprimirEntradas` creates the report and shows it if it
 * has rows. The constructor loads the tax rates, opens the sorted query and sets up one of four
 * band layouts, by tank or supplier and by quantity or money. While printing, the detail band adds
 * each row to three running sums, `interior_`, `exterior_` and `informe_`; the footers print them
 * through references and they are restarted at different points.
 */
#include "app/fuel/forms/informe_entradas_combus.h"

#include <vector>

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

const Qt::Alignment kDerechaEntradas = Qt::AlignRight | Qt::AlignVCenter;

// One report column: `Columnas` makes a title and a detail cell from it. Its position in the list
// is also the index of its x in the returned vector, which the sums use, so inserting a column
// means revising the `xs` indexes.
struct TColumnaEntradas {
  const char* titulo;
  double ancho;
  platform::report::TextFunction texto;
  bool derecha = true;
};

// The returned function keeps the `campo` pointer, not a copy of the text, so pass a string
// literal or something that outlives the report.
platform::report::TextFunction NumeroEntrada(const char* campo, int decimales) {
  return [campo, decimales](const RowView& f) {
    return common::FormatearNumero(f.Value(campo).toDouble(), decimales);
  };
}

platform::report::TextFunction TextoEntrada(const char* campo) {
  return [campo](const RowView& f) { return f.Text(campo); };
}

// Column titles (under the innermost group header) and the detail line.
// The x of each column is returned for the sums.
std::vector<double> Columnas(Band& titulos, Band& detalle, const std::vector<TColumnaEntradas>& columnas) {
  std::vector<double> xs;
  // Columns are laid side by side: widths 22, 22 and 24 give x positions 0, 22 and 44, and x ends
  // at 68.
  double x = 0;
  for (const TColumnaEntradas& c : columnas) {
    platform::report::Element& t = titulos.AddLabel(QRectF(x, 0, c.ancho, 6), QString::fromUtf8(c.titulo)).Bold();
    platform::report::Element& d = detalle.AddExpression(QRectF(x, 0, c.ancho, 5), c.texto);
    if (c.derecha) {
      t.Align(kDerechaEntradas);
      d.Align(kDerechaEntradas);
    }
    xs.push_back(x);
    x += c.ancho;
  }
  return xs;
}

// `valor` is captured by reference and read when the footer prints, not when the layout is built.
// It must be a member of the report object, never a temporary; restarting a sum assigns to that
// same member, so the reference stays good.
void Suma(Band& banda, double x, double ancho, const double& valor) {
  banda.AddExpression(QRectF(x, 0, ancho, 6), [&valor](const RowView&) {
    return common::FormatearNumero(valor, 2);
  }).Bold().Align(kDerechaEntradas);
}

// A child of a footer that restarts the footer's sums once it printed.
template <class TReiniciar>
void ReiniciarTrasPie(Band& pie, TReiniciar reiniciar) {
  Band& despues = pie.Child();
  despues.AddLabel(QRectF(0, 0, 1, 1), QString());
  // The reset has to wait for this child band because the footer itself still needs the sums.
  // Returning false keeps the band from printing, so only the callback matters.
  despues.before_print = [reiniciar](Band&, const RowView&) {
    reiniciar();
    return false;
  };
}

}  // namespace

TInformeEntradasCombus::TInformeEntradasCombus(const calc::CalcContext& ctx, const TDisposicionEntradas& d,
                                               const QString& filtro,
                                               std::function<platform::report::StandardPageData()> cabecera) {
  // The rates are read once into a map by code, so the detail lines need no query of their own.
  calc::TConsulta impuestos(ctx, calc::TBase::Principal,
                            {"Select Codigo, Impuestos Into Memory BdTasasInforme from Impuestos"});
  engine::TEngineQuery& i = impuestos.Abrir();
  for (i.First(); !i.Eof(); i.Next())
    tasas_[calc::Entero(i.FieldByName("Codigo"))] = calc::Numero(i.FieldByName("Impuestos"));
  // Held by pointer because `Abrir` takes the query over. Only the source table differs between
  // current and archived deliveries; filter and order are added the same way.
  auto consulta = std::make_unique<calc::TConsulta>(
      ctx, calc::TBase::Principal,
      std::initializer_list<std::string_view>{
          d.historico ? "Select * Into Memory BdListaHistoEntra from HistoEntraCombus"
                      : "Select * Into Memory BdListaEntra from EntraCombus"});
  if (!filtro.isEmpty()) consulta->Linea("Where " + calc::Ansi(filtro));
  // Groups break when their field changes from one row to the next, so this order must keep the
  // rows of a group together.
  consulta->Linea(OrdenEntradas(d.indice));
  Abrir(std::move(consulta), d.titulo, std::move(cabecera));
  // Zeroes all the sums at the start of a run, so that printing the same report again does not add
  // to the previous figures.
  report_.before_print = [this](platform::report::Report&) { interior_ = exterior_ = informe_ = {}; };

  const bool h = d.historico;
  const auto tasa = [this](const RowView& f) {
    // Uses `find` so that an unknown tax code prints as zero and adds no entry to the map.
    const auto it = tasas_.find(f.Value("TIPO_IMPUESTO").toInt());
    return common::FormatearNumero(it == tasas_.end() ? 0.0 : it->second, 2);
  };
  const TColumnaEntradas fecha{"FECHA", 22, FechaInformeCombus("FECHA"), false};
  Band& detalle = report_.Detail();
  detalle.height = 5;
  // The summed field follows the stock mode, so in money layouts the `total` of each sum holds
  // IMPORTE_MONEDA.
  const char* campo_suma = d.por_cantidad ? "TOTAL" : "IMPORTE_MONEDA";
  detalle.before_print = [this, campo_suma](Band&, const RowView& f) {
    const double cantidad = f.Value("CANTIDAD").toDouble(), total = f.Value(campo_suma).toDouble();
    // Each row goes into the three levels at once. If a supplier has 100 in one tank and 50 in
    // another, `interior_` prints 100 and then 50, as it restarts between tanks, while `exterior_`
    // reaches 150 and `informe_` goes on adding across suppliers.
    for (TSumas* s : {&interior_, &exterior_, &informe_}) {
      s->cantidad += cantidad;
      s->total += total;
    }
    return true;
  };
  if (d.agrupa == TAgrupaEntradas::Deposito && d.por_cantidad) {
    platform::report::Group& grupo = report_.AddGroupByField("DEPOSITO");
    grupo.header.AddLabel(QRectF(0, 0, 22, 6), "Depósito:").Bold();
    grupo.header.AddDataText(QRectF(22, 0, 100, 6), "DEPOSITO").Bold();
    // This layout restarts the inner sum as the group header prints, before its first row, so it
    // needs no `ReiniciarTrasPie`.
    grupo.header.before_print = [this](Band&, const RowView&) {
      interior_ = {};
      return true;
    };
    // The widths put the columns at 0, 22, 44, 68, 90, 112, 132 and 154, so `xs[1]` is CANTIDAD
    // and `xs[6]`, at 132, is TOTAL. Archived rows take the price from PRECIO and current ones
    // from PRECIO_FINAL, with different decimals.
    const auto xs = Columnas(
        grupo.header.Child(), detalle,
        {fecha,
         {"CANTIDAD", 22, NumeroEntrada("CANTIDAD", h ? 3 : 2)},
         {"PRECIO", 24, h ? NumeroEntrada("PRECIO", 3) : NumeroEntrada("PRECIO_FINAL", 6)},
         {h ? "% APLICADO" : "% IMPUESTOS", 22, tasa},
         {"IMPORTE", 22, NumeroEntrada("IMPORTE", h ? 3 : 2)},
         {"IMP. DESC.", 20, NumeroEntrada("IMP_DESCARGA", 2)},
         {"TOTAL", 22, NumeroEntrada("TOTAL", 2)},
         {"PROVEEDOR", 36, TextoEntrada("S_PROVEEDOR"), false}});
    grupo.footer.AddLabel(QRectF(0, 0, 22, 6), "Sumas").Bold();
    Suma(grupo.footer, xs[1], 22, interior_.cantidad);
    Suma(grupo.footer, xs[6], 22, interior_.total);
  } else if (d.agrupa == TAgrupaEntradas::Deposito) {
    // Without quantities, the grouping by tank breaks on S_COMBUSTIBLE, and only the amount is
    // summed.
    platform::report::Group& grupo = report_.AddGroupByField("S_COMBUSTIBLE");
    grupo.header.AddDataText(QRectF(0, 0, 100, 6), "S_COMBUSTIBLE").Bold();
    const auto xs = Columnas(grupo.header.Child(), detalle,
                             {fecha,
                              {"IMPORTE", 30, NumeroEntrada("IMPORTE_MONEDA", 2)},
                              {"PROVEEDOR", 60, TextoEntrada("S_PROVEEDOR"), false}});
    grupo.footer.AddLabel(QRectF(0, 0, 22, 6), "Sumas").Bold();
    Suma(grupo.footer, xs[1], 30, interior_.total);
    ReiniciarTrasPie(grupo.footer, [this] { interior_ = {}; });
  } else if (d.por_cantidad) {
    // The supplier group is added first and encloses the tank group: `interior_` serves the tank
    // footer and `exterior_` the supplier footer, each restarted after its own. A new page follows
    // every supplier's total.
    platform::report::Group& proveedor = report_.AddGroupByField("S_PROVEEDOR");
    proveedor.header.AddLabel(QRectF(0, 0, 22, 6), "Proveedor:").Bold();
    proveedor.header.AddDataText(QRectF(22, 0, 120, 6), "S_PROVEEDOR").Bold();
    proveedor.new_page_after_footer = true;
    platform::report::Group& deposito = report_.AddGroupByField("DEPOSITO");
    deposito.header.AddLabel(QRectF(0, 0, 22, 6), "Depósito:").Bold();
    deposito.header.AddDataText(QRectF(22, 0, 100, 6), "DEPOSITO").Bold();
    // For archived rows the price is worked out from the row's amount and quantity instead of
    // being read from a price field.
    const platform::report::TextFunction precio =
        h ? platform::report::TextFunction([](const RowView& f) {
              return PrecioHistoEntrada(f.Value("IMPORTE").toDouble(), f.Value("CANTIDAD").toDouble());
            })
          : NumeroEntrada("PRECIO_INICIAL", 6);
    const auto xs = Columnas(deposito.header.Child(), detalle,
                             {fecha,
                              {"CANTIDAD", 22, NumeroEntrada("CANTIDAD", h ? 3 : 2)},
                              {"PRECIO", 24, precio},
                              {"IMPORTE", 22, NumeroEntrada("IMPORTE", h ? 3 : 2)},
                              {"% APLICADO", 22, tasa},
                              {"IMPUESTOS", 22, NumeroEntrada("IMPUESTOS", 2)},
                              {"IMP. DESCARGA", 28, NumeroEntrada("IMP_DESCARGA", 2)},
                              {"TOTAL", 24, NumeroEntrada("TOTAL", 2)}});
    deposito.footer.AddLabel(QRectF(0, 0, 22, 6), "Sumas").Bold();
    Suma(deposito.footer, xs[1], 22, interior_.cantidad);
    Suma(deposito.footer, xs[7], 24, interior_.total);
    ReiniciarTrasPie(deposito.footer, [this] { interior_ = {}; });
    proveedor.footer.AddLabel(QRectF(xs[4], 0, 60, 6), "Total Proveedor").Bold();
    Suma(proveedor.footer, xs[7], 24, exterior_.total);
    ReiniciarTrasPie(proveedor.footer, [this] { exterior_ = {}; });
    report_.Summary().height = 8;
    report_.Summary().AddLabel(QRectF(xs[4], 1, 60, 6), "Importe Total").Bold();
    // The box starts 6 to the left of the TOTAL column to fit a larger figure, yet its right edge
    // still lines up: TOTAL is at 162 with width 24, ending at 186, and 156 plus 30 is 186 too.
    report_.Summary().AddExpression(QRectF(xs[7] - 6, 1, 30, 6), [this](const RowView&) {
      return common::FormatearNumero(informe_.total, 2);
    }).Bold().Align(kDerechaEntradas);
  } else {
    // Here a single group breaks by supplier, so `interior_` is the supplier's sum and
    // `exterior_`, though still added to, is not printed.
    platform::report::Group& grupo = report_.AddGroupByField("S_PROVEEDOR");
    grupo.header.AddDataText(QRectF(0, 0, 120, 6), "S_PROVEEDOR").Bold();
    const auto xs = Columnas(grupo.header.Child(), detalle,
                             {fecha,
                              {"COMBUSTIBLE", 50, TextoEntrada("S_COMBUSTIBLE"), false},
                              {"IMPORTE", 30, NumeroEntrada("IMPORTE_MONEDA", h ? 3 : 2)}});
    grupo.footer.AddLabel(QRectF(0, 0, 22, 6), "Sumas").Bold();
    Suma(grupo.footer, xs[2], 30, interior_.total);
    ReiniciarTrasPie(grupo.footer, [this] { interior_ = {}; });
    report_.Summary().height = 8;
    // Placed directly instead of through `Suma`, which fixes y at 0, to leave a gap of 1 above the
    // grand total. `xs[2]` is 72, the amount column.
    report_.Summary().AddExpression(QRectF(xs[2], 1, 30, 6), [this](const RowView&) {
      return common::FormatearNumero(informe_.total, 2);
    }).Bold().Align(kDerechaEntradas);
  }
}

namespace {

bool ImprimirEntradas(const calc::CalcContext& ctx, const TDisposicionEntradas& d, const QString& filtro,
                      const TMostrarInformeEntradas& mostrar) {
  // The report lives only until this function returns, and its header function refers to `ctx`, so
  // `mostrar` must be done with the report when it comes back.
  TInformeEntradasCombus informe(ctx, d, filtro, [&ctx] { return kit::CabeceraInforme(ctx, {}, true); });
  if (informe.Filas() == 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return false;
  }
  mostrar(informe.Informe());
  return true;
}

}  // namespace

bool ImprimirEntradasCombus(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& criterios,
                            TAgrupaEntradas agrupa, const TMostrarInformeEntradas& mostrar) {
  // The stock mode goes to both the layout and the filter, which must agree on it.
  const bool por_cantidad = ctx.Config().F_Cantidad;
  return ImprimirEntradas(ctx, DisposicionEntradas(agrupa, por_cantidad, false),
                          FiltroEntradas(criterios, por_cantidad), mostrar);
}

bool ImprimirHistoEntradasCombus(const calc::CalcContext& ctx, TAgrupaEntradas agrupa,
                                 const TMostrarInformeEntradas& mostrar, const TCriteriosEntradaCombus& criterios) {
  const bool por_cantidad = ctx.Config().F_Cantidad;
  // The true argument selects the archive layout, and with it the HistoEntraCombus table in the
  // report's constructor.
  return ImprimirEntradas(ctx, DisposicionEntradas(agrupa, por_cantidad, true), FiltroEntradas(criterios, por_cantidad),
                          mostrar);
}

}  // namespace fuel
