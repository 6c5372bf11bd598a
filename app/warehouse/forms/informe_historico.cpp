/*
 * Prints the issues or entries history as a landscape report of three lines a row. The order name
 * picks the Order By and, for issues, a group. The query is copied to a memory table, and an empty
 * result ends with a message and no report. Otherwise the bands are laid out first, and their
 * callbacks run later, while the report prints: each detail row adds to the group and report sums,
 * and the footers read them. The sums, rates, row source and query are locals of the one public
 * function, so the report is usable only until that function returns.
 */
#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/informe_historico.h"

#include <array>

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/informe_importes.h"
#include "app/warehouse/informe_stock.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"

namespace warehouse {
namespace {

using platform::report::Band;
using platform::report::RowView;

constexpr double kAnchoHisto = 40;  // mm a column: six fit a landscape A4

// A group of the issues report: the index, its field and the footer caption.
struct TGrupoHistorico {
  // Compared with the order name the screen passes in.
  const char* indice;
  // Dataset field whose change of value starts a new group; the group header prints it too.
  const char* campo;
  // Order By list. It has to begin with campo, or the rows of one group would not be adjacent and
  // the group would be split into several.
  const char* orden;
  // Holds accented UTF-8 text, hence the fromUtf8 where the footer label is made.
  const char* pie;
};
// In each entry the first sort field is the group field: Orden_Matri_Vehi groups on S_MATRI_VEHI
// and sorts by S_Matri_Vehi, then by date and article inside the group.
constexpr TGrupoHistorico kGruposSalidas[] = {
    {"Orden_Fecha", "FECHA", "Fecha, Articulo", "Totales Fecha:"},
    {"Orden_Matri_Vehi", "S_MATRI_VEHI", "S_Matri_Vehi, Fecha, Articulo", "Totales Vehículo:"},
    {"Orden_Matri_Equi", "S_MATRI_EQUI", "S_Matri_Equi, Fecha, Articulo", "Totales Equipo:"},
    {"Orden_Grupo", "S_GRUPO_REPU", "S_Grupo_Repu", "Totales Familia:"},
    {"Orden_Referencia", "REFERENCIA", "Referencia, Fecha", "Totales Referencia:"},
    {"Orden_Articulo", "ARTICULO", "Articulo, Fecha", "Totales Artículo:"},
    {"Orden_Marca", "MARCA_ARTI", "Marca_Arti", "Totales Marca:"},
    {"Orden_Modelo", "MODELO_ARTI", "Modelo_Arti", "Totales Modelo:"},
    {"Orden_Tipo", "TIPO", "Tipo", "Totales Tipo:"},
    {"Orden_Medida", "MEDIDA", "Medida", "Totales Medida:"},
    {"Orden_Proveedor", "S_PROVEEDOR", "S_Proveedor, Articulo, Fecha", "Totales Proveedor:"}};

// The entries history's orders (no groups).
constexpr std::pair<const char*, const char*> kOrdenesEntradas[] = {
    {"Orden_Fecha", "Fecha"},          {"Orden_Ref", "Referencia"},     {"Orden_Articulo", "Articulo"},
    {"Orden_Marca", "S_Marca_Arti"},   {"Orden_Modelo", "S_Modelo_Arti"}, {"Orden_Tipo", "Tipo"},
    {"Orden_Medida", "Medida"},        {"Orden_Proveedor", "S_Proveedor"}};

// A cell of the three lines: a field, or a rate from its code.
struct TCelda {
  // A null field leaves the cell blank; the third line of the third column is such a cell.
  const char* campo;
  // Texto prints the field as it is and Importe as currency. The two Tasa kinds read a code from
  // the field and print the percentage that TTasas gives for it.
  enum { Texto, Importe, TasaDescuento, TasaImpuesto } clase;
};

// The five captions on `titulos`, the sums on its child band; that child.
Band& SumasHisto(Band& titulos, const TSumasImportes& s) {
  const std::array<double, 5> x = {0, kAnchoHisto, 2 * kAnchoHisto, 3 * kAnchoHisto, 4 * kAnchoHisto};
  static const char* const kTitulos[] = {"Importe:", "Descuento:", "Base Imponible:", "Impuestos:", "Total:"};
  for (std::size_t i = 0; i < 5; ++i) titulos.AddLabel(QRectF(x[i], 0, kAnchoHisto, 6), kTitulos[i]).Bold();
  Band& cifras = titulos.Child();
  ImprimirSumas(cifras, x, kAnchoHisto, s);
  return cifras;
}

}  // namespace

bool ImprimirHistorico(const calc::CalcContext& ctx, const char* historia, const std::string& condicion,
                       const QString& indice, const TMostrarInforme& mostrar) {
  // Any other name takes the entries path, with its own orders, title, fields and no groups.
  const bool salidas = std::string(historia) == "HistoSaleRep";
  const TGrupoHistorico* grupo = nullptr;
  std::string orden;
  if (salidas) {
    for (const TGrupoHistorico& g : kGruposSalidas) {
      if (indice == g.indice) grupo = &g;
    }
    // An order name not found in the table leaves grupo null and orden empty: the report then has
    // neither groups nor an Order By.
    if (grupo != nullptr) orden = grupo->orden;
  } else {
    for (const auto& [nombre, campos] : kOrdenesEntradas) {
      if (indice == nombre) orden = campos;
    }
  }
  // The condition is joined straight onto the table name, so it must bring its own leading space,
  // as in " Where ...".
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbHistorico", std::string("from ") + historia + condicion});
  if (!orden.empty()) q.Linea("Order By " + orden);
  // r is a reference obtained from q and filas reads through it, so q has to stay alive until the
  // report has been shown.
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return false;
  }
  r.First();
  platform::binding::TDataSetRows filas(r);
  const calc::TTasas tasas(ctx);
  platform::report::Report report;
  report.title = salidas ? "Histórico Salida de Repuestos del Almacén" : "Entrada de Repuestos al Almacén";
  report.page.orientation = QPageLayout::Landscape;
  report.SetSource(&filas);
  platform::report::AddStandardPage(report, [&ctx] { return CabeceraInforme(ctx); }, {22, 7, QStringLiteral("Pág. %1")});
  TSumasImportes total, del_grupo;
  // Clears both sums at the start of a printing, so that printing the same report again does not
  // add to the previous run's totals.
  report.before_print = [&](platform::report::Report&) { total = del_grupo = {}; };
  using C = TCelda;
  // Indexed by column, then by line: columnas[3] stacks CANTIDAD, PRECIO and IMPORTE at x = 120
  // mm. The two variants differ only in the brand and model fields, which carry the S_ prefix in
  // the entries history.
  const std::array<std::array<TCelda, 3>, 6> columnas =
      salidas ? std::array<std::array<TCelda, 3>, 6>{{{{{"FECHA", C::Texto}, {"REFERENCIA", C::Texto}, {"ARTICULO", C::Texto}}},
                                                      {{{"MARCA_ARTI", C::Texto}, {"MODELO_ARTI", C::Texto}, {"S_PROVEEDOR", C::Texto}}},
                                                      {{{"TIPO", C::Texto}, {"MEDIDA", C::Texto}, {nullptr, C::Texto}}},
                                                      {{{"CANTIDAD", C::Importe}, {"PRECIO", C::Importe}, {"IMPORTE", C::Importe}}},
                                                      {{{"TIPO_DESCUENTO", C::TasaDescuento}, {"DESCUENTO", C::Importe}, {"BASE_IMPONIBLE", C::Importe}}},
                                                      {{{"TIPO_IMPUESTO", C::TasaImpuesto}, {"IMPUESTOS", C::Importe}, {"TOTAL", C::Importe}}}}}
              : std::array<std::array<TCelda, 3>, 6>{{{{{"FECHA", C::Texto}, {"REFERENCIA", C::Texto}, {"ARTICULO", C::Texto}}},
                                                      {{{"S_MARCA_ARTI", C::Texto}, {"S_MODELO_ARTI", C::Texto}, {"S_PROVEEDOR", C::Texto}}},
                                                      {{{"TIPO", C::Texto}, {"MEDIDA", C::Texto}, {nullptr, C::Texto}}},
                                                      {{{"CANTIDAD", C::Importe}, {"PRECIO", C::Importe}, {"IMPORTE", C::Importe}}},
                                                      {{{"TIPO_DESCUENTO", C::TasaDescuento}, {"DESCUENTO", C::Importe}, {"BASE_IMPONIBLE", C::Importe}}},
                                                      {{{"TIPO_IMPUESTO", C::TasaImpuesto}, {"IMPUESTOS", C::Importe}, {"TOTAL", C::Importe}}}}};
  if (grupo != nullptr) {
    platform::report::Group& g = report.AddGroupByField(grupo->campo);
    g.header.AddDataText(QRectF(0, 0, 120, 6), grupo->campo).Bold();
    g.footer.AddLabel(QRectF(0, 0, 60, 6), QString::fromUtf8(grupo->pie)).Bold();
    // The footer is a chain of child bands: group caption, sum captions, figures and then this
    // one. It must come after the figures, because it clears what they print.
    Band& reinicio = SumasHisto(g.footer.Child(), del_grupo).Child();
    reinicio.AddLabel(QRectF(0, 0, 1, 1), QString());
    // Used for its side effect only: it zeroes the group's sums for the next group, and returning
    // false keeps the band itself off the paper.
    reinicio.before_print = [&del_grupo](Band&, const RowView&) {
      del_grupo = {};
      return false;
    };
  }
  Band& detalle = report.Detail();
  // Three lines of 6 mm.
  detalle.height = 18;
  for (std::size_t c = 0; c < columnas.size(); ++c) {
    for (std::size_t l = 0; l < 3; ++l) {
      const TCelda celda = columnas[c][l];
      if (celda.campo == nullptr) continue;
      // Column c gives x and line l gives y: DESCUENTO, at c = 4 and l = 1, lands at x = 160, y =
      // 6.
      const QRectF rect(static_cast<double>(c) * kAnchoHisto, static_cast<double>(l) * 6, kAnchoHisto, 6);
      if (celda.clase == C::Texto) {
        detalle.AddDataText(rect, celda.campo);
        continue;
      }
      // celda is captured by value because the loop variable is gone when the report prints; tasas
      // is captured by reference and lives until the function returns.
      detalle.AddExpression(rect, [celda, &tasas](const RowView& f) {
               if (celda.clase == C::Importe) return TextoImporte(ValorMoneda(f, celda.campo));
               // A code that is empty or not a number becomes 0 and is looked up as such.
               const int codigo = f.Text(celda.campo).toInt();
               return TextoImporte(celda.clase == C::TasaDescuento ? tasas.Descuento(codigo) : tasas.Impuesto(codigo));
             }).Align(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // The sums grow as the detail rows print, so a footer sees exactly the rows printed before it
  // since the last reset.
  detalle.before_print = [&](Band&, const RowView& f) {
    const TSumasImportes linea = SumasDeFila(f);
    total.Anadir(linea);
    del_grupo.Anadir(linea);
    return true;
  };
  const char* campo_notas = salidas ? "OBSERVACIONES" : "NOTAS";
  Band& notas = detalle.Child();
  notas.AddExpression(QRectF(0, 0, 240, 6), [campo_notas](const RowView& f) { return "Notas: " + f.Text(campo_notas); })
      .Stretch();
  // Rows without notes skip the whole band and take up no extra line.
  notas.before_print = [campo_notas](Band&, const RowView& f) { return !f.Text(campo_notas).isEmpty(); };
  report.Summary().AddLabel(QRectF(0, 0, 60, 6), "Totales").Bold();
  SumasHisto(report.Summary().Child(), total);
  // mostrar must be finished with the report when it returns: the report is a local, and its
  // callbacks refer to other locals of this function.
  mostrar(report);
  return true;
}

}  // namespace warehouse
