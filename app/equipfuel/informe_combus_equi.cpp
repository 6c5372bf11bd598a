/*
 * Produces the machines' fuel consumption report from LisCombusEqui, a work table in the local
 * database. The table is emptied and refilled for the criteria, and an empty result ends with a
 * message and no report. Otherwise the kind is settled: the fuel report is built here, the other
 * kinds by InformeGruposCombusEqui. The fuel report walks the rows once to add up each group, then
 * lays out bands whose footers look those sums up by the same keys.
 */
#include "app/equipfuel/informe_combus_equi.h"

#include <map>

#include "app/calc/calc_datos.h"
#include "app/equipfuel/informe_grupos_combus_equi.h"
#include "app/kit/cabecera_informe.h"
#include "app/lists/preparar_listas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/standard_page.h"

namespace equipfuel {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

namespace {

// What a group of the report adds up.
struct TSumasCombusEqui {
  // The zeros let a map entry just created by operator[] be added to at once.
  double horas = 0, cantidad = 0, importe = 0, descuento = 0, total = 0;
};

QString CifraCombusEqui(double v) { return common::FormatearNumero(v, 2); }

// A missing or null field prints blank, not as zero.
QString NumeroInformeEqui(const RowView& v, const char* campo, int decimales) {
  const QVariant x = v.Value(campo);
  if (!x.isValid() || x.isNull()) return {};
  return common::FormatearNumero(x.toDouble(), decimales);
}

}  // namespace

int LlenarListaCombusEqui(const calc::CalcContext& ctx, const TCriteriosInformeCombusEqui& c) {
  // Emptied first, so rows of an earlier run cannot mix into this report.
  TConsulta(ctx, TBase::Local, {"Delete from LisCombusEqui"}).Ejecutar();
  // The chosen machine, or every machine whatever the register's filter
  // shows (a machine out of service keeps its refuellings in the report).
  app::lists::TCriteriosRepostajesEqui e;
  e.SoloUno = c.equipo > 0;
  e.Equipo = c.equipo;
  e.Combustible = c.criterios.Combustible;
  e.Deposito = c.criterios.Deposito;
  e.Surtidor = c.criterios.Surtidor;
  e.FormaPago = c.criterios.FormaPago;
  e.RepostadoPor = c.criterios.RepostadoPor;
  e.Desde = c.criterios.Desde;
  e.Hasta = c.criterios.Hasta;
  // The marked kind's own column, when its criterion is not set.
  const int exigido[] = {e.Combustible, e.Deposito, e.Surtidor, e.RepostadoPor, e.FormaPago};
  // Same order as exigido, which c.tipo indexes: Repostado_Por is 3 and Forma_Pago 4, the reverse
  // of the criteria copied above.
  const char* columnas_exigidas[] = {"Combustible", "Deposito", "Surtidor", "Repostado_Por", "Forma_Pago"};
  // With tipo 1 and Deposito 0, Exige becomes "Deposito"; with Deposito 7 the criterion already
  // narrows the list and Exige stays unset. The range check keeps any other tipo from reading
  // outside the two arrays.
  if (c.tipo >= 0 && c.tipo <= 4 && exigido[c.tipo] <= 0) e.Exige = QString::fromUtf8(columnas_exigidas[c.tipo]);
  app::lists::TProgreso progreso;
  return app::lists::PrepararListaRepostajesEqui({ctx.sesion, ctx.base}, {ctx.sesion_local, ctx.base_local}, e,
                                                 progreso);
}

platform::report::PreparedReport InformeCombusEqui(const calc::CalcContext& ctx) {
  // The company heads its rows either way; its totals print only with the
  // company option.
  const bool con_empresa = ctx.Config().Empre_Equi_Activa;
  // The rows in the report's groups, outer first, then by date.
  TConsulta q(ctx, TBase::Local,
              {"Select * Into Memory DbLisCombusEqui from LisCombusEqui",
               "Order By Empresa, Combustible, Matri_Equi, Fecha, Codigo"});
  // The sort has to follow the nesting of the groups added below. The sums are worked out
  // beforehand, so a group split by unsorted rows would print its whole total under each piece.
  q.Abrir();
  std::map<QString, TSumasCombusEqui> por_equipo, por_combustible, por_empresa;
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    TSumasCombusEqui l;
    l.horas = calc::Numero(q.Campo("HORAS_TRABAJO"));
    l.cantidad = calc::Numero(q.Campo("CANTIDAD"));
    l.importe = calc::Numero(q.Campo("IMPORTE"));
    l.descuento = calc::Numero(q.Campo("DESCUENTO"));
    l.total = calc::Numero(q.Campo("TOTAL"));
    const QString empresa = calc::Texto(q.Campo("EMPRESA"));
    // Each key carries its outer levels, so a machine with 30 litres of one fuel and 20 of another
    // keeps two sums, not one of 50. The line break keeps neighbouring texts apart: "AB" with "C"
    // differs from "A" with "BC".
    const QString combustible = empresa + '\n' + calc::Texto(q.Campo("COMBUSTIBLE"));
    const QString equipo = combustible + '\n' + calc::Texto(q.Campo("MATRI_EQUI"));
    // Each row is added to its three levels in one go, so no level is derived from another.
    for (TSumasCombusEqui* s : {&por_equipo[equipo], &por_combustible[combustible], &por_empresa[empresa]}) {
      s->horas += l.horas;
      s->cantidad += l.cantidad;
      s->importe += l.importe;
      s->descuento += l.descuento;
      s->total += l.total;
    }
  }
  // Rebuilds the first pass's key from a report row: nivel 0 is the company, 1 adds the fuel, 2
  // the machine. The text has to match exactly, because the footers read the maps with at(), which
  // throws on an unknown key.
  const auto clave = [](const RowView& v, int nivel) {
    QString k = v.Text("EMPRESA");
    if (nivel >= 1) k += '\n' + v.Text("COMBUSTIBLE");
    if (nivel >= 2) k += '\n' + v.Text("MATRI_EQUI");
    return k;
  };

  platform::binding::TDataSetRows filas(q.q());
  platform::report::Report r;
  r.title = QStringLiteral("Consumo de Combustible de Equipos");
  r.page.orientation = QPageLayout::Landscape;
  // The report is given only the address of filas, which in turn reads q, so both have to stay
  // alive until Prepare().
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({90, 14, 150, 7}, r.title).Bold();

  // The columns: title, x, width, text.
  struct TColumnaInformeEqui {
    const char* titulo;
    double x, ancho;
    std::function<QString(const RowView&)> texto;
  };
  // One table places the headings, the detail cells and, through x_de, the footer sums, so a
  // column moved here moves in all of them. Each x is the previous x plus its width, as IMPORTE at
  // 118 is 100 + 18, but for a gap of 2 before REPOSTADO POR, which ends at 212 + 65 = 277, the
  // width of the machine header. The DEPOSITO column shows the SURTIDOR text when the row has no
  // deposit.
  const std::vector<TColumnaInformeEqui> columnas = {
      {"FECHA", 0, 20, [](const RowView& v) { return common::TextoFecha(v.Value("FECHA").toDate()); }},
      {"DEPOSITO", 20, 32,
       [](const RowView& v) { return v.Text("DEPOSITO").isEmpty() ? v.Text("SURTIDOR") : v.Text("DEPOSITO"); }},
      {"C/P", 52, 8, [](const RowView& v) { return v.Text("C_PROPIO"); }},
      {"HORAS", 60, 20, [](const RowView& v) { return NumeroInformeEqui(v, "HORAS_TRABAJO", 2); }},
      {"CANTIDAD", 80, 20, [](const RowView& v) { return NumeroInformeEqui(v, "CANTIDAD", 2); }},
      {"PRECIO", 100, 18, [](const RowView& v) { return NumeroInformeEqui(v, "PRECIO", 3); }},
      {"IMPORTE", 118, 20, [](const RowView& v) { return NumeroInformeEqui(v, "IMPORTE", 2); }},
      {"%DESC.", 138, 14, [](const RowView& v) { return NumeroInformeEqui(v, "TIPO_DESCUENTO", 2); }},
      {"DESCUENTO", 152, 20, [](const RowView& v) { return NumeroInformeEqui(v, "DESCUENTO", 2); }},
      {"TOTAL", 172, 20, [](const RowView& v) { return NumeroInformeEqui(v, "TOTAL", 2); }},
      {"CONS. x H.", 192, 18, [](const RowView& v) { return NumeroInformeEqui(v, "CONSU_MEDIO_H", 2); }},
      {"REPOSTADO POR", 212, 65, [](const RowView& v) { return v.Text("REPOS_POR"); }}};
  // Finds a column by its title so that a sum lines up under it. An unknown title raises no error
  // but gives position 0 and width 0, so the titles asked for have to match the table's.
  const auto x_de = [&](const char* titulo) {
    for (const auto& c : columnas)
      if (QString::fromUtf8(c.titulo) == QString::fromUtf8(titulo)) return std::pair{c.x, c.ancho};
    return std::pair{0.0, 0.0};
  };

  platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
  empresa.header.AddExpression({0, 0, 200, 6}, [](const RowView& v) { return "Empresa: " + v.Text("EMPRESA"); })
      .Bold();
  empresa.header.height = 7;
  if (con_empresa) {
    empresa.footer.AddLabel({100, 0, 50, 6}, "Totales Empresa").Bold();
    const auto [xt, at] = x_de("TOTAL");
    // The map is captured by value, so the footer does not depend on this function's locals.
    empresa.footer.AddExpression({xt, 0, at, 6}, [por_empresa, clave](const RowView& v) {
      return CifraCombusEqui(por_empresa.at(clave(v, 0)).total);
    }).Bold();
    empresa.footer.height = 8;
  }
  platform::report::Group& combustible = r.AddGroupByField("COMBUSTIBLE");
  combustible.repeat_header = true;
  combustible.header.AddExpression({0, 0, 200, 6}, [](const RowView& v) { return "Combustible " + v.Text("COMBUSTIBLE"); })
      .Bold();
  combustible.header.height = 7;
  combustible.footer.AddLabel({20, 0, 40, 6}, "Totales Combustible").Bold();
  // Pairs a column title with the member summed under it, so one loop makes all the footer cells.
  // Hours are not among them; they are totalled per machine below.
  const std::pair<const char*, double TSumasCombusEqui::*> cifras_combustible[] = {
      {"CANTIDAD", &TSumasCombusEqui::cantidad},
      {"IMPORTE", &TSumasCombusEqui::importe},
      {"DESCUENTO", &TSumasCombusEqui::descuento},
      {"TOTAL", &TSumasCombusEqui::total}};
  for (const auto& [titulo, campo] : cifras_combustible) {
    const auto [x, ancho] = x_de(titulo);
    // The capture campo = campo makes a plain copy, since a C++17 lambda cannot capture a
    // structured binding by its name alone.
    combustible.footer
        .AddExpression({x, 0, ancho, 6},
                       [por_combustible, clave, campo = campo](const RowView& v) {
                         return CifraCombusEqui(por_combustible.at(clave(v, 1)).*campo);
                       })
        .Bold();
  }
  combustible.footer.height = 8;

  platform::report::Group& equipo = r.AddGroupByField("MATRI_EQUI");
  equipo.header.AddExpression({0, 0, 277, 6}, [](const RowView& v) {
    return "Matrícula " + v.Text("MATRI_EQUI") + "   Equipo " + v.Text("S_EQUIPO") + "   Código " + v.Text("COD_EQUI");
  }).Bold();
  // The column titles belong to the machine header, so they come again with each machine. They
  // start at 7 and are 5 high, ending at 12 within the header's 13.
  for (const auto& c : columnas) equipo.header.AddLabel({c.x, 7, c.ancho, 5}, QString::fromUtf8(c.titulo)).Bold();
  equipo.header.height = 13;
  equipo.footer.AddLabel({20, 0, 40, 6}, "Totales Equipo").Bold();
  const std::pair<const char*, double TSumasCombusEqui::*> cifras_equipo[] = {
      {"HORAS", &TSumasCombusEqui::horas},
      {"CANTIDAD", &TSumasCombusEqui::cantidad},
      {"IMPORTE", &TSumasCombusEqui::importe},
      {"DESCUENTO", &TSumasCombusEqui::descuento},
      {"TOTAL", &TSumasCombusEqui::total}};
  for (const auto& [titulo, campo] : cifras_equipo) {
    const auto [x, ancho] = x_de(titulo);
    equipo.footer
        .AddExpression({x, 0, ancho, 6},
                       [por_equipo, clave, campo = campo](const RowView& v) {
                         return CifraCombusEqui(por_equipo.at(clave(v, 2)).*campo);
                       })
        .Bold();
  }
  {  // Litres per hour of the machine's lines together.
    const auto [x, ancho] = x_de("CONS. x H.");
    equipo.footer
        .AddExpression({x, 0, ancho, 6},
                       [por_equipo, clave](const RowView& v) {
                         const TSumasCombusEqui& s = por_equipo.at(clave(v, 2));
                         // Divides the sums and does not average the lines' own rates: 100 litres
                         // in 10 hours and 60 in 30 give 160 / 40 = 4, where the rates 10 and 2
                         // would average 6. Without hours the cell stays blank, which also avoids
                         // dividing by zero.
                         return s.horas > 0 ? CifraCombusEqui(s.cantidad / s.horas) : QString();
                       })
        .Bold();
  }
  equipo.footer.height = 8;

  platform::report::Band& d = r.Detail();
  for (const auto& c : columnas) d.AddExpression({c.x, 0, c.ancho, 5}, c.texto);
  // The notes take a second line, from 5 to 10, under the figures; the detail height of 10 makes
  // room for it.
  d.AddExpression({20, 5, 257, 5}, [](const RowView& v) {
    return v.Text("NOTAS").isEmpty() ? QString() : "Notas: " + v.Text("NOTAS");
  });
  d.height = 10;
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarInformeCombusEqui(const calc::CalcContext& ctx,
                                                                         const TCriteriosInformeCombusEqui& c) {
  // The filling has to come first, since InformeCombusEqui only reads the table. The empty
  // optional tells the caller there is nothing to show, the user having been told already.
  if (LlenarListaCombusEqui(ctx, c) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  // The kind comes from the marked tipo together with four of the criteria, so the branch below
  // tests this result and not c.tipo.
  const TTipoInformeCombusEqui tipo = TipoInformeCombusEqui(c.tipo, c.criterios.Deposito, c.criterios.Surtidor,
                                                            c.criterios.FormaPago, c.criterios.RepostadoPor);
  if (tipo == TTipoInformeCombusEqui::Combustible) return InformeCombusEqui(ctx);
  return InformeGruposCombusEqui(ctx, tipo);
}

}  // namespace equipfuel
