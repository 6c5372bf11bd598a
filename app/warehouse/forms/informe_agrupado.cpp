/*
 * Lays out grouped amount reports on a landscape page from a small description of their groups and
 * columns. The Disposicion functions choose that description by form name; the TInformeAgrupado
 * constructor turns it into bands and callbacks. While the report runs, each detail row is added
 * to the sums of all footer levels and to the total, and a hidden band after each group footer
 * clears that level. Those callbacks point into the object, so it must stay in place and outlive
 * the run.
 */
#include "app/warehouse/forms/informe_agrupado.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/warehouse/forms/informe_importes.h"

namespace warehouse {
namespace {

using platform::report::Band;
using platform::report::RowView;

using TGrupo = TDisposicionInforme::TGrupo;
using TColumna = TDisposicionInforme::TColumna;

// Fields, titles and widths are three parallel arrays read with the same index: a change in one
// needs the same change in the others. The first two columns have no sum; the other five do, in
// the order Sumas prints them.
constexpr const char* kImportes[] = {"CANTIDAD", "PRECIO", "IMPORTE", "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS",
                                     "TOTAL"};
constexpr const char* kTitulosImportes[] = {"CANTIDAD", "PRECIO",    "IMPORTE", "DESCUNETO",
                                            "B.IMPONIBLE", "IMPUESTOS", "TOTAL"};
// The amount columns, each at least as wide as its bold title.
constexpr double kAnchosImportes[] = {20, 18, 20, 23, 24.5, 22, 20};  // mm
// The names' minimum width too, and the width of a date column whose title is not exactly "FECHA".
constexpr double kAncho = 25;         // mm a caption or a code column, the second line's unit
constexpr double kAnchoFecha = 22;    // mm
constexpr double kAnchoPagina = 277;  // mm of a landscape A4 inside its margins

// The name columns: the article and the supplier.
bool EsColumnaNombre(const TColumna& c) {
  // The string_view makes this a comparison of text; == on the raw pointers would compare
  // addresses. Columns are recognised by title, so renaming one changes its width and whether it
  // shrinks.
  const std::string_view t = c.titulo;
  return t == "ARTICULO" || t == "PROVEEDOR";
}

// The descriptive columns' widths: dates and codes their own, the names
// (article, supplier) sharing what the amounts leave.
std::vector<double> AnchosDescriptivas(const std::vector<TColumna>& columnas) {
  // The seven amount widths add up to 147.5 mm, which leaves 129.5 mm of the 277 for the
  // descriptive columns.
  double importes = 0;
  for (double a : kAnchosImportes) importes += a;
  const auto es_nombre = EsColumnaNombre;
  double fijas = 0;
  int nombres = 0;
  for (const TColumna& c : columnas) {
    if (es_nombre(c)) ++nombres;
    else fijas += std::string_view(c.titulo) == "FECHA" ? kAnchoFecha : kAncho;
  }
  // With FECHA, REFERENCIA and PROVEEDOR the fixed part is 22 + 25 = 47, so the one name gets 277
  // - 147.5 - 47 = 82.5 mm; two names beside the same fixed part get 41.25 each. Without names the
  // division is skipped, as it would be by zero.
  const double nombre = nombres == 0 ? kAncho : std::max(kAncho, (kAnchoPagina - importes - fijas) / nombres);
  std::vector<double> anchos;
  for (const TColumna& c : columnas)
    anchos.push_back(es_nombre(c) ? nombre : std::string_view(c.titulo) == "FECHA" ? kAnchoFecha : kAncho);
  return anchos;
}

// The five sums (amount, discount, base, taxes, total) right-aligned under
// the amount columns that start at x.
void Sumas(Band& banda, double x, const TSumasImportes& s) {
  std::array<double, 5> izquierda{};
  constexpr double kAnchoSuma = 20;  // the narrowest of those columns
  for (std::size_t i = 0; i < std::size(kAnchosImportes); ++i) {
    x += kAnchosImportes[i];
    // Each sum ends at its column's right edge. With x = 129.5 the IMPORTE column ends at 187.5,
    // so its sum starts at 167.5; the TOTAL column ends at 277 and its sum starts at 257.
    if (i >= 2) izquierda[i - 2] = x - kAnchoSuma;
  }
  ImprimirSumas(banda, izquierda, kAnchoSuma, s);
}

}  // namespace

// An unrecognised form name falls through to the last layout, by vehicle, family and article. The
// groups expect rows sorted by the same fields, outer first, which holds when form and index come
// from the same choice.
TDisposicionInforme DisposicionSalidas(const QString& formulario) {
  const char* kNotas = "OBSERVACIONES";
  const std::vector<TColumna> fecha_ref_prov = {
      {"FECHA", "FECHA"}, {"REFERENCIA", "REFERENCIA"}, {"PROVEEDOR", "S_PROVEEDOR"}};
  std::vector<TColumna> con_matricula = {{"MATRICULA", "S_MATRI_VEHI"}};
  con_matricula.insert(con_matricula.end(), fecha_ref_prov.begin(), fecha_ref_prov.end());
  if (formulario == "TFormListaSalidaRepMatriEqui") {
    return {{{"S_MATRI_EQUI", "Matrícula:", "Total Matrícula:"}, {"ARTICULO", "Artículo:", "Total Artículo"}},
            fecha_ref_prov,
            kNotas};
  }
  if (formulario == "TFormListaSalidaRepFamilia") {
    // The null footer gives the article a header but no sums of its own; its rows still count in
    // the family's.
    return {{{"S_GRUPO_REPU", "Familia:", "Total Artículo"}, {"ARTICULO", "Artículo:", nullptr}}, con_matricula, kNotas};
  }
  if (formulario == "TFormListaSalidaRepArti") {
    return {{{"ARTICULO", "Artículo:", "Total Artículo"}}, con_matricula, kNotas};
  }
  if (formulario == "TFormListaSalidaRepProv") {
    // The column with a null field prints the row's plate. None of the three is a name column, so
    // they take 25 + 22 + 25 = 72 mm and the amounts end at 219.5, short of the page's edge.
    return {{{"S_PROVEEDOR", "Proveedor:", "Total Proveedor:"}, {"ARTICULO", "Artículo:", "Total Artículo:"}},
            {{"MATICULA", nullptr}, {"FECHA", "FECHA"}, {"REFERENCIA", "REFERENCIA"}},
            kNotas};
  }
  return {{{"S_MATRI_VEHI", "Matrícula:", "Total Matrícula"},
           {"S_GRUPO_REPU", "Familia:", "Total Artículo"},
           {"ARTICULO", "Artículo:", nullptr}},
          fecha_ref_prov,
          kNotas};
}

// Columns and groups are defined once and combined per form; a field that heads a group is not
// repeated as a column. An unrecognised form name gets the grouping by family.
TDisposicionInforme DisposicionEntradas(const QString& formulario) {
  const char* kNotas = "NOTAS";
  const TColumna albaran{"ALBARAN", "ALBARAN"}, fecha{"FECHA", "FECHA"}, referencia{"REFERENCIA", "REFERENCIA"},
      articulo{"ARTICULO", "ARTICULO"}, proveedor{"PROVEEDOR", "S_PROVEEDOR"};
  const TGrupo g_familia{"S_FAMILIA", "Familia:", "Total Familia"}, g_articulo{"ARTICULO", "Artículo:", "Total Artículo"},
      g_proveedor{"S_PROVEEDOR", "Proveedor:", "Total Proveedor"};
  if (formulario == "TFormListaEntradaRepArti") {
    return {{g_familia, g_articulo}, {albaran, fecha, referencia, proveedor}, kNotas};
  }
  if (formulario == "TFormListaEntradaRepProv") {
    return {{g_proveedor, {"ALBARAN", "Albarán:", "Total Albarán"}}, {fecha, referencia, articulo}, kNotas};
  }
  if (formulario == "TFormListaEntradaRepAlba") {
    return {{{"ALBARAN", "Albarán:", "Total albarán"}}, {fecha, referencia, articulo, proveedor}, kNotas};
  }
  if (formulario == "TFormListaEntraRepArtiTod") return {{g_articulo}, {albaran, fecha, referencia, proveedor}, kNotas};
  if (formulario == "TFormListaEntraRepProvTod") return {{g_proveedor}, {albaran, fecha, referencia, articulo}, kNotas};
  if (formulario == "TFormListaEntraRepRefTod") {
    return {{{"REFERENCIA", "Referencia:", "Total Referencia"}}, {albaran, fecha, articulo, proveedor}, kNotas};
  }
  return {{g_familia}, {albaran, fecha, articulo, proveedor}, kNotas};
}

// `fecha` is a title over the fixed field FECHA_DEV, while `proveedor` is a field under a fixed
// title. Both pointers are stored without copying the text, so they must outlive the layout;
// literals do.
TDisposicionInforme DisposicionDevoluciones(const char* fecha, const char* proveedor) {
  return {{{"ALBARAN", "Albarán:", "Totales Albarán:"}},
          {{fecha, "FECHA_DEV"}, {"REFERENCIA", "REFERENCIA"}, {"ARTICULO", "ARTICULO"}, {"PROVEEDOR", proveedor}},
          "NOTAS",
          "Total Devoluciones:",
          {{"Estado:", "ESTADO"}, {"Doc. Abono:", "DOC_ABONO"}, {"Fecha Abono:", "FECHA_ABONO"}}};
}

TInformeAgrupado::TInformeAgrupado(const QString& titulo, const TDisposicionInforme& d,
                                   platform::report::RowSource& filas,
                                   std::function<platform::report::StandardPageData()> cabecera) {
  report_.title = titulo;
  report_.page.orientation = QPageLayout::Landscape;
  // The report gets a pointer to the caller's rows, so `filas` must live as long as the report is
  // run.
  report_.SetSource(&filas);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  std::size_t pies = 0;
  for (const TGrupo& g : d.grupos) pies += g.pie != nullptr ? 1 : 0;
  // Sized once, before references to its elements are taken below: a later resize could move them
  // and leave the callbacks dangling.
  grupos_.resize(pies);
  report_.before_print = [this](platform::report::Report&) {
    // Clears every level and the total before printing, so a second run does not add to the first
    // one's sums.
    for (TSumasImportes& s : grupos_) s = {};
    total_ = {};
  };
  const std::vector<double> anchos = AnchosDescriptivas(d.descriptivas);
  // The descriptive columns' total width is where the amounts start, in the detail as in the
  // footers and the summary.
  double x_importes = 0;
  for (double a : anchos) x_importes += a;
  std::size_t nivel = 0;
  for (std::size_t i = 0; i < d.grupos.size(); ++i) {
    const TGrupo& g = d.grupos[i];
    platform::report::Group& grupo = report_.AddGroupByField(g.campo);
    grupo.header.AddLabel(QRectF(0, 0, 30, 6), QString::fromUtf8(g.cabecera)).Bold();
    grupo.header.AddDataText(QRectF(30, 0, 120, 6), g.campo).Bold();
    // Only the innermost group carries the column titles, in a band below its header, so they
    // stand directly above the detail lines.
    if (i + 1 == d.grupos.size()) {
      Band& titulos = grupo.header.Child();
      double x = 0;
      for (std::size_t k = 0; k < d.descriptivas.size(); ++k) {
        titulos.AddLabel(QRectF(x, 0, anchos[k], 6), QString::fromUtf8(d.descriptivas[k].titulo)).Bold();
        x += anchos[k];
      }
      for (std::size_t k = 0; k < std::size(kTitulosImportes); ++k) {
        titulos.AddLabel(QRectF(x, 0, kAnchosImportes[k], 6), kTitulosImportes[k])
            .Bold()
            .Align(Qt::AlignRight | Qt::AlignVCenter);
        x += kAnchosImportes[k];
      }
    }
    // A group without footer takes no element of grupos_, so `nivel` can lag behind `i`: three
    // groups with two footers use elements 0 and 1.
    if (g.pie == nullptr) continue;
    TSumasImportes& sumas = grupos_[nivel++];
    grupo.footer.AddLabel(QRectF(0, 0, x_importes, 6), QString::fromUtf8(g.pie)).Bold();
    Sumas(grupo.footer, x_importes, sumas);
    grupo.footer.Child().AddLabel(QRectF(0, 0, 1, 1), QString());
    // Runs after the footer has printed its sums and clears them for the next group; returning
    // false keeps the band itself off the page. Clearing any earlier would print zeros.
    grupo.footer.Child().before_print = [&sumas](Band&, const RowView&) {
      sumas = {};
      return false;
    };
  }
  Band& detalle = report_.Detail();
  double x = 0;
  for (std::size_t k = 0; k < d.descriptivas.size(); ++k) {
    const TColumna& c = d.descriptivas[k];
    if (c.campo != nullptr) {
      // A name longer than its share of the page prints smaller rather than
      // running into the next column.
      platform::report::Element& texto = detalle.AddDataText(QRectF(x, 0, anchos[k], 6), c.campo);
      if (EsColumnaNombre(c)) texto.ShrinkToFit(5);
    } else {
      // The plate column: the vehicle's, or the equipment's when the vehicle's is empty.
      detalle.AddExpression(QRectF(x, 0, anchos[k], 6), [](const RowView& f) {
        const QString vehiculo = f.Text("S_MATRI_VEHI");
        return vehiculo.isEmpty() ? f.Text("S_MATRI_EQUI") : vehiculo;
      });
    }
    x += anchos[k];
  }
  for (std::size_t k = 0; k < std::size(kImportes); ++k) {
    detalle.AddExpression(QRectF(x, 0, kAnchosImportes[k], 6), [campo = kImportes[k]](const RowView& f) {
             return TextoImporte(ValorMoneda(f, campo));
           }).Align(Qt::AlignRight | Qt::AlignVCenter);
    x += kAnchosImportes[k];
  }
  // The second line: each caption with its field beside it.
  double x2 = 0;
  // The second line starts at 6 mm, so the band doubles to 12. Each caption and field take 25 + 50
  // = 75 mm: three pairs reach 225, a fourth would end at 300, beyond the 277 of the page.
  if (!d.segunda_linea.empty()) detalle.height = 12;
  for (const TColumna& c : d.segunda_linea) {
    detalle.AddLabel(QRectF(x2, 6, kAncho, 6), QString::fromUtf8(c.titulo)).Bold();
    detalle.AddDataText(QRectF(x2 + kAncho, 6, 2 * kAncho, 6), c.campo);
    x2 += 3 * kAncho;
  }
  detalle.before_print = [this](Band&, const RowView& f) {
    // The row's amounts are read once and added to all footer levels, so an outer sum does not
    // depend on the inner ones, which are cleared more often.
    const TSumasImportes linea = SumasDeFila(f);
    for (TSumasImportes* s = grupos_.data(); s != grupos_.data() + grupos_.size(); ++s) s->Anadir(linea);
    total_.Anadir(linea);
    return true;
  };
  Band& notas = detalle.Child();
  // The lambdas copy this pointer instead of referring to `d`, which may be a temporary that is
  // gone when the report runs.
  const char* campo_notas = d.campo_notas;
  notas.AddExpression(QRectF(0, 0, 250, 6), [campo_notas](const RowView& f) { return "Notas: " + f.Text(campo_notas); })
      .Stretch();
  // Returning false drops the whole notes band for rows without notes, so they leave no blank
  // line.
  notas.before_print = [campo_notas](Band&, const RowView& f) { return !f.Text(campo_notas).isEmpty(); };
  report_.Summary().AddLabel(QRectF(0, 0, x_importes, 6), QString::fromUtf8(d.resumen)).Bold();
  Sumas(report_.Summary(), x_importes, total_);
}

}  // namespace warehouse
