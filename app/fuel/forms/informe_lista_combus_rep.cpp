/*
 * Builds and shows the vehicle fuel reports from a layout table instead of one routine per report.
 * DisposicionLista turns the report kind into groups, outermost first, and columns, and the
 * TInformeListaCombusRep constructor turns these into bands. While the report runs, the detail
 * band adds each line to the sums of every group level, and a group's footer reads its own level
 * before clearing it. ImprimirListaCombus ties this together: it has to fill ListaCombus first,
 * because the constructor's query reads that table.
 */
#include "app/fuel/forms/informe_lista_combus_rep.h"

#include <cmath>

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
using platform::report::TextFunction;

namespace {

const Qt::Alignment kDerechaLista = Qt::AlignRight | Qt::AlignVCenter;

// The tag that ties a column to its footer figure: a footer lists the tags it wants and each value
// prints under the column with the same tag. The three Consumo tags have no sum of their own and
// are worked out in ValorCifra.
enum class TCifra { Ninguna, Recorrido, Horas, Cantidad, Precio, Importe, TipoDesc, Descuento, Total, ConsumoKm,
                    ConsumoHora, ConsumoMixto };

// One column, used three times by the constructor: for the title row, for the line's text and,
// through `cifra`, for the place of the footer figures. The widths are also what sets the x
// positions, so widening a column moves those after it.
struct TColumnaLista {
  const char* titulo;
  double ancho;
  TextFunction texto;
  // Ninguna means that no footer prints anything under the column.
  TCifra cifra = TCifra::Ninguna;
  Qt::Alignment alineacion = kDerechaLista;
};

// Cifras prints a title and figures under their columns, UnaEtiqueta a single text built from the
// sums, and Ninguno builds no footer.
enum class TPieLista { Cifras, UnaEtiqueta, Ninguno };

// One group level. `pie` decides which of the later members count: `titulo_pie` and `cifras` are
// read for Cifras, `etiqueta` for UnaEtiqueta, and `con_pie` for both.
struct TGrupoLista {
  const char* clave;
  std::vector<std::pair<const char*, const char*>> cabecera;  // label (nullptr: none), field
  bool repetir = false;
  bool nueva_pagina = false;  // the next group on a new page
  std::function<bool(const RowView&)> con_cabecera;  // unset: always
  TPieLista pie = TPieLista::Cifras;
  // Has to be set when `pie` is Cifras, as the constructor hands it straight to the footer as an
  // expression.
  std::function<QString(const RowView&)> titulo_pie;
  std::vector<TCifra> cifras;
  std::function<QString(const RowView&, const TSumasListaCombus&)> etiqueta;  // UnaEtiqueta
  std::function<bool(const RowView&, const TSumasListaCombus&)> con_pie;      // unset: always
};

// The groups run from the outermost to the innermost; the constructor hangs the column titles on
// the last one and keeps one set of sums for each.
struct TDisposicionLista {
  QString titulo;
  std::vector<TGrupoLista> grupos;
  std::vector<TColumnaLista> columnas;
  bool notas = true;
};

// Zero and negative values both give an empty text, so a footer sum of -5 does not show. The
// one-line footers call FormatearNumero directly and do show negative totals.
QString Cifra(double v) { return v > 0 ? common::FormatearNumero(v, 2) : QString(); }

// Consumption is worked out from the group's sums, not averaged over its lines: a quantity of 40
// over a distance of 500 gives 40 * 100 / 500 = 8. With no distance or hours the result is 0,
// which avoids the division and which Cifra prints as empty.
double ValorCifra(TCifra c, const TSumasListaCombus& s) {
  switch (c) {
    case TCifra::Recorrido: return s.recorrido;
    case TCifra::Horas: return s.horas;
    case TCifra::Cantidad: return s.cantidad;
    case TCifra::Precio: return s.precio;
    case TCifra::Importe: return s.importe;
    case TCifra::TipoDesc: return s.tipo_descuento;
    case TCifra::Descuento: return s.descuento;
    case TCifra::Total: return s.total;
    case TCifra::ConsumoKm: return s.recorrido > 0 ? s.cantidad * 100 / s.recorrido : 0;
    case TCifra::ConsumoHora: return s.horas > 0 ? s.cantidad / s.horas : 0;
    // Adds the two rates, leaving out one whose divisor is not above zero. Quantity 40, distance
    // 500 and 10 hours give 4 + 8 = 12; without the hours it is 8.
    case TCifra::ConsumoMixto: {
      double r = 0;
      if (s.cantidad > 0 && s.horas > 0) r += s.cantidad / s.horas;
      if (s.cantidad > 0 && s.recorrido > 0) r += s.cantidad * 100 / s.recorrido;
      return r;
    }
    case TCifra::Ninguna: break;
  }
  return 0;
}

// A field with its display decimals; empty when the field is.
TextFunction NumLista(const char* campo, int decimales) {
  // The pointer is captured, not the text, so `campo` has to outlive the report; the callers pass
  // string literals. A stored zero is still formatted here, unlike in Cifra.
  return [campo, decimales](const RowView& f) {
    const QVariant v = f.Value(campo);
    if (!v.isValid() || v.isNull()) return QString();
    return common::FormatearNumero(v.toDouble(), decimales);
  };
}

TextFunction TxtLista(const char* campo) {
  return [campo](const RowView& f) { return f.Text(campo); };
}

// The tank-or-pump text: the pump when there is one, else the tank.
QString DepositoOSurtidor(const RowView& f) {
  const QString surtidor = f.Text("SURTIDOR");
  return surtidor.isEmpty() ? f.Text("DEPOSITO") : surtidor;
}

// The consumption of a line: per 100 km, per hour, or both added.
QString ConsumoLinea(const RowView& f) {
  // Takes the two rates stored in the line, while the footer under the same column recomputes them
  // from sums through ConsumoMixto. Stored rates of 8 and 4 print as 12; a rate not above zero is
  // ignored.
  const double km = f.Value("CONSUMOMEDIO").toDouble(), h = f.Value("CONSU_MEDIO_H").toDouble();
  double r = 0;
  if (km > 0) r += km;
  if (h > 0) r += h;
  return r > 0 ? common::FormatearNumero(r, 2) : QString();
}

const std::vector<std::pair<const char*, const char*>> kVehiculoConEtiquetas = {
    {"Código:", "COD_UNIDAD"}, {"Matrícula:", "S_MATRICULA"}, {"Marca:", "MARCA"}, {"Modelo:", "MODELO"},
    {"Tipo:", "TIPO_VEHI"}};
// S_MATRICULA has to stay first: the ReposPor layout puts its "Matrícula:" label on element 0 of a
// copy of this list.
const std::vector<std::pair<const char*, const char*>> kVehiculoSinEtiquetas = {
    {nullptr, "S_MATRICULA"}, {nullptr, "COD_UNIDAD"}, {nullptr, "TIPO_VEHI"}, {nullptr, "MARCA"}, {nullptr, "MODELO"}};
// The order here does not affect the print, since each figure is placed by its column. Precio and
// TipoDesc are left out, so those two columns stay blank in the footers of the general listings.
const std::vector<TCifra> kCifrasGenerales = {TCifra::Recorrido, TCifra::Horas,    TCifra::Cantidad,
                                              TCifra::Importe,   TCifra::Descuento, TCifra::Total,
                                              TCifra::ConsumoKm, TCifra::ConsumoHora};

// Fills what the groups have in common and leaves the rest at its defaults: header always shown
// and not repeated, figures footer, no page break. A caller that passes an empty `titulo_pie` must
// then change `pie` to something other than Cifras.
TGrupoLista Grupo(const char* clave, std::vector<std::pair<const char*, const char*>> cabecera,
                  std::function<QString(const RowView&)> titulo_pie, std::vector<TCifra> cifras) {
  TGrupoLista g;
  g.clave = clave;
  g.cabecera = std::move(cabecera);
  g.titulo_pie = std::move(titulo_pie);
  g.cifras = std::move(cifras);
  return g;
}

// Converts the UTF-8 literal once and keeps the QString inside the returned function, so accents
// survive and nothing is converted again per footer.
std::function<QString(const RowView&)> Fijo(const char* texto) {
  const QString t = QString::fromUtf8(texto);
  return [t](const RowView&) { return t; };
}

bool ConEmpresa(const RowView& f) { return !f.Text("EMPRESA").isEmpty(); }

// Describes the chosen report without touching any data. The group order here and the row order
// that OrdenListaCombus gives for the same report belong together, so change them as a pair.
TDisposicionLista DisposicionLista(TInformeListaCombus informe, const app::shell::TConfig& config) {
  TDisposicionLista d;
  // The widths add up to 276. KILOMETROS, PRECIO and % DCTO. carry no TCifra, so they print per
  // line but get no footer figure.
  const std::vector<TColumnaLista> generales = {
      {"FECHA", 22, FechaInformeCombus("FECHA"), TCifra::Ninguna, Qt::AlignLeft | Qt::AlignVCenter},
      {"KILOMETROS", 23, NumLista("KM_ACTUAL", 0)},
      {"RECORRIDO", 23, NumLista("RECORRIDO", 2), TCifra::Recorrido},
      {"HORAS TRAB.", 23, NumLista("HORAS_TRABAJO", 2), TCifra::Horas},
      {"REPOSTADO", 23, NumLista("CANTIDAD", 2), TCifra::Cantidad},
      {"PRECIO", 23, NumLista("PRECIO", 3)},
      {"IMPORTE", 23, NumLista("IMPORTE", 2), TCifra::Importe},
      {"% DCTO.", 20, NumLista("TIPO_DESCUENTO", 2)},
      {"DESCUENTO", 23, NumLista("DESCUENTO", 2), TCifra::Descuento},
      {"TOTAL", 23, NumLista("TOTAL", 2), TCifra::Total},
      {"CONSU.x100 KM", 25, NumLista("CONSUMOMEDIO", 2), TCifra::ConsumoKm},
      {"CONS. x HORA", 25, NumLista("CONSU_MEDIO_H", 2), TCifra::ConsumoHora}};
  TGrupoLista empresa_general = Grupo("EMPRESA", {{"Empresa:", "EMPRESA"}}, Fijo("TOTAL EMPRESA"), kCifrasGenerales);
  empresa_general.con_cabecera = ConEmpresa;
  // The payment and refueller lists' columns: the date, the tank or pump,
  // the own-tank mark on the refueller list, the figures, then `ultima`.
  const auto columnas_pagos = [](bool propio, TColumnaLista ultima) {
    std::vector<TColumnaLista> c = {
        {"FECHA", 22, FechaInformeCombus("FECHA"), TCifra::Ninguna, Qt::AlignLeft | Qt::AlignVCenter},
        {"DEPOSITO", 30, DepositoOSurtidor, TCifra::Ninguna, Qt::AlignLeft | Qt::AlignVCenter}};
    // The extra column moves the later ones 10 to the right; the footer figures follow because
    // their places are computed from this same list.
    if (propio) c.push_back({"C.P.", 10, TxtLista("C_PROPIO"), TCifra::Ninguna, Qt::AlignCenter});
    c.insert(c.end(), {{"RECORRIDO", 22, NumLista("RECORRIDO", 2), TCifra::Recorrido},
                       {"HORAS TRABAJO", 26, NumLista("HORAS_TRABAJO", 2), TCifra::Horas},
                       {"CANTIDAD", 22, NumLista("CANTIDAD", 2), TCifra::Cantidad},
                       {"PRECIO", 20, NumLista("PRECIO", 3)},
                       {"IMPORTE", 22, NumLista("IMPORTE", 2), TCifra::Importe},
                       {"% DESCUENTO", 24, NumLista("TIPO_DESCUENTO", 2)},
                       {"DESCUENTO", 22, NumLista("DESCUENTO", 2), TCifra::Descuento},
                       {"TOTAL", 22, NumLista("TOTAL", 2), TCifra::Total}});
    c.push_back(std::move(ultima));
    return c;
  };
  // The company band of the tanks, pumps and payment lists: its header
  // when companies are in use, one "Total Empresa" line when not 0.
  const auto empresa_con_total = [&config] {
    TGrupoLista empresa = Grupo("EMPRESA", {{"Empresa:", "EMPRESA"}}, {}, {});
    // The flag is copied because the header function runs when the report is produced, after this
    // call has returned, and so should not hold on to `config`.
    const bool con_empresa = config.Empre_Activa;
    empresa.con_cabecera = [con_empresa](const RowView&) { return con_empresa; };
    empresa.pie = TPieLista::UnaEtiqueta;
    empresa.etiqueta = [](const RowView&, const TSumasListaCombus& s) {
      return "Total Empresa:  " + common::FormatearNumero(s.total, 2);
    };
    // Compares with zero rather than asking for a positive value, so a negative company total is
    // printed. The footer depends on the sum alone and the header on the configuration alone.
    empresa.con_pie = [](const RowView&, const TSumasListaCombus& s) { return s.total != 0; };
    return empresa;
  };
  switch (informe) {
    case TInformeListaCombus::ListaCombus: {
      d.titulo = "Listado de Combustible";
      // The sole layout that turns the notes band off.
      d.notas = false;
      TGrupoLista combustible = Grupo(
          "COMBUSTIBLE", {{"Combustible:", "COMBUSTIBLE"}},
          [](const RowView& f) { return "TOTALES " + f.Text("COMBUSTIBLE"); }, kCifrasGenerales);
      combustible.repetir = true;
      TGrupoLista vehiculo = Grupo("S_MATRICULA", kVehiculoConEtiquetas, Fijo("TOTAL VEHICULO:"), kCifrasGenerales);
      vehiculo.repetir = true;
      empresa_general.nueva_pagina = true;
      d.grupos = {empresa_general, combustible, vehiculo};
      d.columnas = generales;
      return d;
    }
    case TInformeListaCombus::ImpriCombus: {
      d.titulo = "Listado de Combustible";
      TGrupoLista vehiculo = Grupo("S_MATRICULA", kVehiculoConEtiquetas, Fijo("TOTAL COMBUSTIBLE:"), kCifrasGenerales);
      TGrupoLista combustible =
          Grupo("COMBUSTIBLE", {{"Combustible:", "COMBUSTIBLE"}}, Fijo("TOTAL VEHICULO:"), kCifrasGenerales);
      empresa_general.repetir = vehiculo.repetir = combustible.repetir = true;
      d.grupos = {empresa_general, vehiculo, combustible};
      d.columnas = generales;
      return d;
    }
    case TInformeListaCombus::Depositos:
    case TInformeListaCombus::Surtidores: {
      // Both reports share columns and inner groups; they differ in the title and in whether the
      // second level is the tank or the pump.
      const bool depositos = informe == TInformeListaCombus::Depositos;
      d.titulo = depositos ? "Informe de Depósitos" : "Informe de Surtidores";
      TGrupoLista empresa = empresa_con_total();
      TGrupoLista lugar = depositos ? Grupo("DEPOSITO", {{"Depósito:", "DEPOSITO"}}, Fijo("Total Depósito"),
                                            {TCifra::Cantidad, TCifra::Importe, TCifra::Descuento, TCifra::Total})
                                    : Grupo("SURTIDOR", {{"Surtidor:", "SURTIDOR"}}, Fijo("Total Surtidor"),
                                            {TCifra::Cantidad, TCifra::Importe, TCifra::Descuento, TCifra::Total});
      d.grupos = {empresa, lugar,
                  Grupo("COMBUSTIBLE", {{"Combustible:", "COMBUSTIBLE"}}, Fijo("Total Combustible"),
                        {TCifra::Cantidad, TCifra::Precio, TCifra::Importe, TCifra::Descuento, TCifra::Total}),
                  Grupo("S_MATRICULA", kVehiculoSinEtiquetas, Fijo("Total Vehículo"),
                        {TCifra::Cantidad, TCifra::Precio, TCifra::Importe, TCifra::TipoDesc, TCifra::Descuento,
                         TCifra::Total})};
      d.columnas = {{"FECHA", 25, FechaInformeCombus("FECHA"), TCifra::Ninguna, Qt::AlignLeft | Qt::AlignVCenter},
                    {"CANTIDAD", 28, NumLista("CANTIDAD", 2), TCifra::Cantidad},
                    {"PRECIO", 28, NumLista("PRECIO", 3), TCifra::Precio},
                    {"IMPORTE", 28, NumLista("IMPORTE", 2), TCifra::Importe},
                    {"% DESCUENTO", 28, NumLista("TIPO_DESCUENTO", 2), TCifra::TipoDesc},
                    {"DESCUENTO", 28, NumLista("DESCUENTO", 2), TCifra::Descuento},
                    {"TOTAL", 28, NumLista("TOTAL", 2), TCifra::Total},
                    {"REPOSTADO POR", 70, TxtLista("REPOS_POR"), TCifra::Ninguna, Qt::AlignLeft | Qt::AlignVCenter}};
      return d;
    }
    case TInformeListaCombus::FormaPago: {
      d.titulo = "Pagos de Combustible";
      TGrupoLista empresa = empresa_con_total();
      TGrupoLista pago = Grupo("FORMAPAGO", {{"Forma de pago:", "FORMAPAGO"}}, {}, {});
      // Needed because the group was built without a footer title; the text comes from `etiqueta`
      // below instead.
      pago.pie = TPieLista::UnaEtiqueta;
      pago.etiqueta = [](const RowView& f, const TSumasListaCombus& s) {
        return "Total " + f.Text("FORMAPAGO") + ":  " + common::FormatearNumero(s.total, 2);
      };
      TGrupoLista combustible = Grupo("COMBUSTIBLE", {{"Combustible:", "COMBUSTIBLE"}}, Fijo("Total Combustible"),
                                      {TCifra::Cantidad, TCifra::Importe, TCifra::Descuento, TCifra::Total});
      TGrupoLista vehiculo = Grupo("S_MATRICULA", kVehiculoSinEtiquetas, Fijo("Total Vehículo"),
                                   {TCifra::Recorrido, TCifra::Horas, TCifra::Cantidad, TCifra::Importe,
                                    TCifra::Descuento, TCifra::Total});
      pago.repetir = combustible.repetir = vehiculo.repetir = true;
      empresa.nueva_pagina = true;
      d.grupos = {empresa, pago, combustible, vehiculo};
      d.columnas = columnas_pagos(false, {"REPOSTADO POR", 45, TxtLista("REPOS_POR"), TCifra::Ninguna,
                                          Qt::AlignLeft | Qt::AlignVCenter});
      return d;
    }
    case TInformeListaCombus::ReposPor: {
      d.titulo = "Listado de Repostajes";
      // This list looks at Empre_Equi_Activa, whereas the tank, pump and payment lists look at
      // Empre_Activa. Here the flag rules both the header and the footer of the company.
      const bool con_empresa = config.Empre_Equi_Activa;
      TGrupoLista empresa = Grupo("EMPRESA", {{"Empresa:", "EMPRESA"}}, Fijo("Total Empresa"), {TCifra::Total});
      empresa.con_cabecera = [con_empresa](const RowView&) { return con_empresa; };
      empresa.con_pie = [con_empresa](const RowView&, const TSumasListaCombus&) { return con_empresa; };
      TGrupoLista conductor = Grupo("REPOS_POR", {{"Repostado Por...:", "REPOS_POR"}}, {}, {});
      // The person's name heads the group but no total closes it. The sums of this level still
      // grow with each line and are never printed.
      conductor.pie = TPieLista::Ninguno;
      empresa.nueva_pagina = true;
      // Works on a copy, so the label added to the first field does not reach the other reports
      // that share the list.
      std::vector<std::pair<const char*, const char*>> vehi = kVehiculoSinEtiquetas;
      vehi[0].first = "Matrícula:";
      d.grupos = {empresa, conductor,
                  Grupo("COMBUSTIBLE", {{"Combustible:", "COMBUSTIBLE"}}, Fijo("Total Combustible"),
                        {TCifra::Cantidad, TCifra::Importe, TCifra::Descuento, TCifra::Total}),
                  Grupo("S_MATRICULA", vehi, Fijo("Total Vehículo"),
                        {TCifra::Recorrido, TCifra::Horas, TCifra::Cantidad, TCifra::Importe, TCifra::Descuento,
                         TCifra::Total, TCifra::ConsumoMixto})};
      d.columnas = columnas_pagos(true, {"CONSUMO MEDIO", 30, ConsumoLinea, TCifra::ConsumoMixto});
      return d;
    }
  }
  return d;
}

}  // namespace

// Runs in a fixed order: query opened, sums sized, column places computed, then the bands built.
// The band functions keep `this` and references into `sumas_`, so the object must stay where it is
// for as long as its report is in use.
TInformeListaCombusRep::TInformeListaCombusRep(const calc::CalcContext& ctx, TInformeListaCombus informe,
                                               std::function<platform::report::StandardPageData()> cabecera) {
  const TDisposicionLista d = DisposicionLista(informe, ctx.Config());
  auto consulta = std::make_unique<calc::TConsulta>(
      ctx, calc::TBase::Local,
      std::initializer_list<std::string_view>{"Select * Into Memory BdListaCombusRep from ListaCombus"});
  consulta->Linea(OrdenListaCombus(informe));
  report_.page.orientation = QPageLayout::Landscape;
  Abrir(std::move(consulta), d.titulo, std::move(cabecera));
  // Has to come before the loop over the groups, which takes references to the elements. Resizing
  // `sumas_` later would leave those references dangling, which is why the code below clears
  // elements in place.
  sumas_.assign(d.grupos.size(), {});
  // Clears what an earlier run left over, including the levels without a footer, which nothing
  // else resets.
  report_.before_print = [this](platform::report::Report&) {
    for (TSumasListaCombus& s : sumas_) s = {};
  };
  // Where each figure prints: under the column that carries it.
  std::vector<std::pair<TCifra, QRectF>> posiciones;
  double x = 0;
  for (const TColumnaLista& c : d.columnas) {
    // x adds up the widths of the columns before this one, with or without a figure. In the
    // payment list RECORRIDO follows widths 22 and 30, so its figure starts at 52, and HORAS
    // TRABAJO at 74.
    if (c.cifra != TCifra::Ninguna) posiciones.push_back({c.cifra, QRectF(x, 0, c.ancho, 6)});
    x += c.ancho;
  }
  // Returns a null rectangle when no column carries the figure; the footer loop then skips it
  // instead of printing it at the left edge.
  const auto rect_de = [&posiciones](TCifra cifra) {
    for (const auto& [c, r] : posiciones)
      if (c == cifra) return r;
    return QRectF();
  };
  for (std::size_t i = 0; i < d.grupos.size(); ++i) {
    const TGrupoLista& g = d.grupos[i];
    platform::report::Group& grupo = report_.AddGroupByField(g.clave);
    grupo.repeat_header = g.repetir;
    grupo.new_page_after_footer = g.nueva_pagina;
    double xc = 0;
    for (const auto& [etiqueta, campo] : g.cabecera) {
      double ancho_valor = 40;
      if (etiqueta != nullptr) {
        const QString e = QString::fromUtf8(etiqueta);
        // Estimates the label's width from its length, counted after the UTF-8 conversion so that
        // an accented letter counts once. "Empresa:" has 8 characters, giving 2.4 * 8 + 3 = 22.2,
        // and its value starts there.
        const double ancho = 2.4 * static_cast<double>(e.size()) + 3;
        grupo.header.AddLabel(QRectF(xc, 0, ancho, 6), e).Bold();
        xc += ancho;
      }
      grupo.header.AddDataText(QRectF(xc, 0, ancho_valor, 6), campo);
      xc += ancho_valor + 2;
    }
    if (g.con_cabecera) {
      auto con = g.con_cabecera;
      // Returning false leaves the header band out for that group.
      grupo.header.before_print = [con](Band&, const RowView& f) { return con(f); };
    }
    // The titles go under the innermost group's header alone, next to the lines they describe, and
    // use the same running widths as the detail band.
    if (i + 1 == d.grupos.size()) {
      Band& titulos = grupo.header.Child();
      double xt = 0;
      for (const TColumnaLista& c : d.columnas) {
        titulos.AddLabel(QRectF(xt, 0, c.ancho, 6), c.titulo).Bold().Align(c.alineacion);
        xt += c.ancho;
      }
    }
    // Skips the reset functions too, which is harmless for a level whose sums are not printed.
    if (g.pie == TPieLista::Ninguno) continue;
    TSumasListaCombus& sumas = sumas_[i];
    if (g.pie == TPieLista::UnaEtiqueta) {
      // Copied because `g` belongs to the local layout, which is gone once the constructor ends,
      // while the footer function runs later. `titulo` and `con_pie` are copied for the same
      // reason.
      auto etiqueta = g.etiqueta;
      grupo.footer.AddExpression(QRectF(0, 0, 150, 6), [etiqueta, &sumas](const RowView& f) {
        return etiqueta(f, sumas);
      }).Bold();
    } else {
      auto titulo = g.titulo_pie;
      // The title gets the space to the left of the first figure, but at least 40: 45 in the
      // general listings, 52 in the payment list and 62 in the refueller list. The 60 applies when
      // no column carries a figure.
      const double ancho_titulo = posiciones.empty() ? 60 : std::max(40.0, posiciones.front().second.x());
      grupo.footer.AddExpression(QRectF(0, 0, ancho_titulo, 6), titulo).Bold();
      for (TCifra cifra : g.cifras) {
        const QRectF r = rect_de(cifra);
        if (r.isNull()) continue;
        // `sumas` is held by reference so that the value is read when the footer prints; a copy
        // would keep the zeros of construction time.
        grupo.footer.AddExpression(r, [cifra, &sumas](const RowView&) { return Cifra(ValorCifra(cifra, sumas)); })
            .Bold()
            .Align(kDerechaLista);
      }
    }
    // The sums start again once the footer printed, or when it is left out.
    auto con_pie = g.con_pie;
    grupo.footer.before_print = [con_pie, &sumas](Band&, const RowView& f) {
      if (!con_pie || con_pie(f, sumas)) return true;
      sumas = {};
      return false;
    };
    // A band that never prints: it serves as a step after the footer, since clearing in the
    // footer's own before_print would blank its figures. Just this level is cleared. After two
    // lines of 30 and 20 the vehicle footer shows 50 and goes back to 0, while the fuel level
    // still holds 50.
    Band& despues = grupo.footer.Child();
    despues.AddLabel(QRectF(0, 0, 1, 1), QString());
    despues.before_print = [&sumas](Band&, const RowView&) {
      sumas = {};
      return false;
    };
  }
  Band& detalle = report_.Detail();
  detalle.height = 5;
  double xd = 0;
  for (const TColumnaLista& c : d.columnas) {
    detalle.AddExpression(QRectF(xd, 0, c.ancho, 5), c.texto).Align(c.alineacion);
    xd += c.ancho;
  }
  // Each line is added to every level directly, so an outer total does not depend on inner footers
  // having printed. It relies on running once per line, before the footers that close the line's
  // groups. Empty fields count as 0.
  detalle.before_print = [this](Band&, const RowView& f) {
    TSumasListaCombus linea;
    // The distance loses its decimals before it is added, though the line prints two of them:
    // 120.7 and 80.6 add up to 200, not 201.3. The consumption figures in the footers use this
    // truncated sum.
    linea.recorrido = std::trunc(f.Value("RECORRIDO").toDouble());
    linea.horas = f.Value("HORAS_TRABAJO").toDouble();
    linea.cantidad = f.Value("CANTIDAD").toDouble();
    linea.precio = f.Value("PRECIO").toDouble();
    linea.importe = f.Value("IMPORTE").toDouble();
    linea.tipo_descuento = f.Value("TIPO_DESCUENTO").toDouble();
    linea.descuento = f.Value("DESCUENTO").toDouble();
    linea.total = f.Value("TOTAL").toDouble();
    for (TSumasListaCombus& s : sumas_) {
      s.recorrido += linea.recorrido;
      s.horas += linea.horas;
      s.cantidad += linea.cantidad;
      s.precio += linea.precio;
      s.importe += linea.importe;
      s.tipo_descuento += linea.tipo_descuento;
      s.descuento += linea.descuento;
      s.total += linea.total;
    }
    return true;
  };
  if (d.notas) {
    Band& notas = detalle.Child();
    notas.AddExpression(QRectF(0, 0, 270, 5), [](const RowView& f) { return "Notas: " + f.Text("NOTAS"); }).Stretch();
    // A note made of blanks alone counts as empty, so no bare "Notas: " line appears.
    notas.before_print = [](Band&, const RowView& f) { return !f.Text("NOTAS").trimmed().isEmpty(); };
  }
}

// Lets the criteria choose the report through ElegirInformeListaCombus and leaves the rest to the
// overload below.
bool ImprimirListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, int vehiculo,
                         const app::shell::TFiltroVehiculos& vehiculos,
                         const std::function<void(platform::report::Report&)>& mostrar, bool historico) {
  return ImprimirListaCombus(ctx, c, ElegirInformeListaCombus(c), vehiculo, vehiculos, mostrar, historico);
}

bool ImprimirListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, TInformeListaCombus informe,
                         int vehiculo, const app::shell::TFiltroVehiculos& vehiculos,
                         const std::function<void(platform::report::Report&)>& mostrar, bool historico) {
  app::lists::TProgreso progreso;
  // Must run before the report object is created, since it fills the table that the object's query
  // reads. A result of 0 ends here with the message, and `mostrar` is not called.
  if (PrepararListaCombus(ctx, c, vehiculo, vehiculos, progreso, historico) == 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return false;
  }
  // The report lives on this stack frame and its header function refers to `ctx`, so `mostrar` has
  // to finish with it before returning and must not keep the reference. The true that follows says
  // that there were lines, not what the user did with the report.
  TInformeListaCombusRep rep(ctx, informe, [&ctx] { return kit::CabeceraInforme(ctx, {}, true); });
  mostrar(rep.Informe());
  return true;
}

}  // namespace fuel
