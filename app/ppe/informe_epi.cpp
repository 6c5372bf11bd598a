/*
 * Stages equipment lines in local tables and builds the printed reports from them. The Llenar
 * functions empty their table, select lines from the main database by person and criteria, and
 * copy them over; the matching Informe functions then read only what was staged, so staging has to
 * come first. ListaDatosEpi feeds the lists and AuxEpi the receipt. The expired list is the
 * exception: it is not staged, and its count and its report run the same query on the main
 * database.
 */
#include "app/ppe/informe_epi.h"

#include <map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/lista_personal.h"
#include "app/kit/cabecera_informe.h"
#include "app/ppe/condicion_epi.h"
#include "app/ppe/pagina_epi.h"
#include "common/controles_fecha.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace ppe {
namespace {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;
using platform::report::RowView;

// Builds the condition that picks one person's lines. Callers append the result directly to the
// table name, so it has to bring its own Where; the person term is added unconditionally, so it is
// never empty. Criteria of 0 and invalid dates add no term, which leaves that side open, and both
// date limits are inclusive.
std::string CondicionFilasEpi(int persona, const TCriteriosListaEpi& c) {
  std::string condicion;
  AnadirTerminoEpi(condicion, "Personal = " + std::to_string(persona));
  std::vector<std::string> equipos;
  if (c.equipo > 0) equipos.push_back("(Cod_Equipo = " + std::to_string(c.equipo) + " and Descont_Alma = False)");
  if (c.articulo > 0) equipos.push_back("(Cod_Equipo = " + std::to_string(c.articulo) + " and Descont_Alma = True)");
  if (equipos.size() == 1) AnadirTerminoEpi(condicion, equipos[0]);
  // The outer brackets are needed because "and" binds tighter than "or": without them the second
  // half would match other persons' lines. With equipo 5 and articulo 7 the term is ((Cod_Equipo =
  // 5 and Descont_Alma = False) or (Cod_Equipo = 7 and Descont_Alma = True)).
  if (equipos.size() == 2) AnadirTerminoEpi(condicion, "(" + equipos[0] + " or " + equipos[1] + ")");
  if (c.entrega_desde.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega >= " + FechaSqlEpi(c.entrega_desde));
  if (c.entrega_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega <= " + FechaSqlEpi(c.entrega_hasta));
  if (c.caduca_desde.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca >= " + FechaSqlEpi(c.caduca_desde));
  if (c.caduca_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca <= " + FechaSqlEpi(c.caduca_hasta));
  return condicion;
}

// The query must return its code under the name CODIGO. The codes are gathered in full first, so
// this query is finished before the caller opens one per person.
std::vector<int> CodigosEpi(const calc::CalcContext& ctx, const std::string& sql) {
  std::vector<int> codigos;
  TConsulta q(ctx, TBase::Principal, {sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo("CODIGO")));
  return codigos;
}

QString Importe(const RowView& v, const char* campo) { return common::FormatearImporte(v.Value(campo).toDouble()); }

struct TSumasEpi {
  double importe = 0, descuento = 0, impuestos = 0, total = 0;
};

}  // namespace

// Takes the first document that is not blank, in the order NIF, passport, residence permit. A
// value made only of spaces counts as blank: with a NIF of "  " and a passport "X1" the result is
// "X1". The permit is the last resort, so the result is empty when all three are blank.
QString IdentidadEpi(const QString& nif, const QString& pasaporte, const QString& residencia) {
  if (!nif.trimmed().isEmpty()) return nif;
  if (!pasaporte.trimmed().isEmpty()) return pasaporte;
  return residencia.trimmed();
}

int FilasActaEntregaEpi(const calc::CalcContext& ctx) {
  // Same condition as InformeActaEntregaEpi, so the count matches the rows the receipt prints.
  TConsulta q(ctx, TBase::Local, {"Select Codigo Into Memory DbActa from AuxEpi", "Where Acta_Entrega = True"});
  q.Abrir();
  return q.q().RecordCount();
}

void VaciarActaEntregaEpi(const calc::CalcContext& ctx) {
  TTabla acta(ctx, TBase::Local, "AuxEpi");
  // Empties the whole table, including rows without the ACTA_ENTREGA mark.
  acta->EmptyTable();
}

platform::report::PreparedReport InformeActaEntregaEpi(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Local,
              {"Select * Into Memory DbActaEpi from AuxEpi", "Where Acta_Entrega = True", "Order By Codigo"});
  q.Abrir();
  // The report keeps a pointer to this adapter, which in turn reads q. Both are locals, so Prepare
  // has to run before the function returns.
  platform::binding::TDataSetRows filas(q.q());
  platform::report::Report r;
  r.title = QStringLiteral("Acta de entrega");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  // The header shows the first staged row.
  struct TCabecera {
    QString empresa, nombre, identidad, puesto, fecha;
  } cab;
  // With nothing staged, cab keeps its empty strings and the receipt prints with a blank header.
  if (!q.q().IsEmpty()) {
    q.q().First();
    cab = {calc::Texto(q.Campo("S_EMPRESA")), calc::Texto(q.Campo("S_PERSONAL")),
           IdentidadEpi(calc::Texto(q.Campo("NIF")), calc::Texto(q.Campo("PASAPORTE")),
                        calc::Texto(q.Campo("PER_RESIDENCIA"))),
           calc::Texto(q.Campo("S_CARGO")), common::TextoFecha(calc::Fecha(q.Campo("FECHAENTREGA")))};
  }
  QString acta_texto;
  {
    TConsulta config(ctx, TBase::Principal, {"Select Acta_Epi Into Memory DbActaTexto from Config"});
    config.Abrir();
    // Without a Config row the text stays empty and the receipt prints without it.
    if (!config.q().IsEmpty()) acta_texto = calc::Texto(config.Campo("ACTA_EPI"));
  }
  platform::report::Band& h = r.PageHeader();
  h.height = 80;
  h.AddLabel({0, 0, 90, 6}, "Servicio de Prevención Ajeno").Bold();
  h.AddLabel({150, 0, 40, 6}, "Página: 1/1");
  h.AddLabel({0, 7, 190, 6}, "Actas de acuse de recibo de E.P.I.'s").Bold();
  h.AddLabel({0, 13, 190, 6}, "EQUIPOS DE PROTECCION INDIVIDUAL").Bold();
  const std::pair<const char*, QString> datos[] = {{"EMPRESA:", cab.empresa}, {"NOMBRE:", cab.nombre},
                                                   {"D.N.I.:", cab.identidad}, {"PUESTO:", cab.puesto},
                                                   {"FECHA:", cab.fecha}};
  // The five rows start at 21 and advance 6 each, so y ends at 51: the signature goes at 51 and
  // the text at 59, 20 high, ending at 79 within the band's 80. Another row needs a taller band.
  double y = 21;
  for (const auto& [etiqueta, valor] : datos) {
    h.AddLabel({0, y, 25, 6}, etiqueta).Bold();
    h.AddLabel({25, y, 120, 6}, valor);
    y += 6;
  }
  h.AddLabel({0, y, 25, 6}, "FIRMA:").Bold();
  h.AddLabel({0, y + 8, 190, 20}, acta_texto).Stretch();
  platform::report::Band& titulos = r.ColumnHeader();
  titulos.AddLabel({0, 0, 100, 6}, "EPI's ENTREGADOS:").Bold();
  r.Detail().AddDataText({0, 0, 140, 5}, "S_EQUIPO");
  r.Detail().AddExpression({140, 0, 30, 5}, [](const RowView& v) {
    return common::FormatearNumero(v.Value("CANTIDAD").toDouble(), 2);
  });
  return r.Prepare();
}

// Works in two steps: it first finds the persons, then copies each one's lines that meet the
// criteria. The table is emptied before anything else, so a run that finds nobody leaves it empty
// and returns 0.
int LlenarListaDatosEpi(const calc::CalcContext& ctx, const QString& ini, TTipoListadoEpi tipo, int actual,
                        const TCriteriosListaEpi& c, bool historico) {
  TTabla lista(ctx, TBase::Local, "ListaDatosEpi");
  lista->EmptyTable();
  // The history's persons are their copies, keyed by COD_CONDUCTOR.
  const std::string clave = historico ? "Cod_Conductor" : "Codigo";
  // The alias lets CodigosEpi read either table, but the conditions below use the real column
  // name, because a Where clause cannot rely on an alias from its own Select.
  std::string personas = "Select " + clave + " as Codigo Into Memory BdCondu From " +
                         (historico ? "HistoConductores" : "Conductores");
  std::string condicion;
  // Here c.persona is ignored and the current person decides; the item and date criteria still
  // apply to the lines.
  if (tipo == TTipoListadoEpi::Seleccionado) {
    AnadirTerminoEpi(condicion, clave + " = " + std::to_string(actual));
  } else if (c.persona > 0) {
    // A chosen person takes the place of the saved personnel filter, which is not read at all, so
    // someone outside that filter can still be listed.
    AnadirTerminoEpi(condicion, clave + " = " + std::to_string(c.persona));
  } else {
    // Only company and position are used from the saved filter. With both at 0 there is no
    // condition and every person is taken.
    const app::shell::TCriteriosPersonal p = catalogos::LeerCriteriosPersonal(ini);
    if (p.Empresa > 0) AnadirTerminoEpi(condicion, "Empresa = " + std::to_string(p.Empresa));
    if (p.Cargo > 0) AnadirTerminoEpi(condicion, "Cargo = " + std::to_string(p.Cargo));
  }
  personas += condicion;
  int filas = 0;
  const std::string origen = historico ? "HistoDatosEpi" : "DatosEpi";
  for (int persona : CodigosEpi(ctx, personas)) {
    TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdDatEpi From " + origen + CondicionFilasEpi(persona, c)});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      lista->Append();
      // CODIGO is left out so that the staged row does not take over the key of the source line.
      calc::CopiarCamposIguales(q.q(), lista.t(), {"CODIGO"});
      lista->Post();
      ++filas;
    }
  }
  return filas;
}

int LlenarActaEpi(const calc::CalcContext& ctx, const TCriteriosListaEpi& c) {
  // Emptied before the person is checked, so a call without a person leaves no earlier receipt
  // behind to be printed.
  VaciarActaEntregaEpi(ctx);
  if (c.persona <= 0) return 0;
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory BdTabla From DatosEpi " + CondicionFilasEpi(c.persona, c), "ORDER BY S_Equipo"});
  TTabla acta(ctx, TBase::Local, "AuxEpi");
  int filas = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    acta->Append();
    calc::CopiarCamposIguales(q.q(), acta.t(), {"CODIGO"});
    // Set after the copy, so a value copied from the line cannot replace it. Both receipt queries
    // look only for rows with this mark.
    acta.Campo("ACTA_ENTREGA").SetAsBoolean(true);
    acta->Post();
    ++filas;
  }
  return filas;
}

namespace {

// The notice rows of the persons of the personnel filter, by person.
std::string ConsultaCaducaEpi(const calc::CalcContext& ctx, const QString& ini) {
  std::string codigos;
  for (const TPersonaLista& p : PersonasFiltradas(ctx, ini)) {
    codigos += (codigos.empty() ? "" : ", ") + std::to_string(p.codigo);
  }
  // An empty list would give "in ()", which is not valid SQL; code 0 stands for no person, so the
  // query runs and finds no rows. With persons 3 and 8 the list is "3, 8".
  if (codigos.empty()) codigos = "0";
  // The code follows the name in the order so that two persons with the same name stay apart; the
  // report groups by COD_PERSONAL and needs each person's rows together.
  return "Select * Into Memory DbListaCaducaEpi from CaducaEpi Where Cod_Personal in (" + codigos +
         ") Order By Personal, Cod_Personal, Caduca";
}

}  // namespace

int FilasCaducaEpi(const calc::CalcContext& ctx, const QString& ini) {
  // Counts through the query that InformeCaducaEpi prints from; a different condition here would
  // make the count disagree with the report.
  TConsulta q(ctx, TBase::Principal, {ConsultaCaducaEpi(ctx, ini)});
  q.Abrir();
  return q.q().RecordCount();
}

platform::report::PreparedReport InformeCaducaEpi(const calc::CalcContext& ctx, const QString& ini) {
  TConsulta q(ctx, TBase::Principal, {ConsultaCaducaEpi(ctx, ini)});
  q.Abrir();
  platform::binding::TDataSetRows filas(q.q());
  platform::report::Report r;
  r.title = QStringLiteral("E.P.I. Caducados");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 120, 7}, r.title).Bold();
  platform::report::Group& persona = r.AddGroupByField("COD_PERSONAL");
  // Holds the name line and, from 7 to 12, the column titles. Those share x and w with the detail
  // cells, so a title and its data move together.
  persona.header.height = 13;
  persona.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Nombre: " + v.Text("PERSONAL") + "   Cargo: " + v.Text("S_CARGO");
  }).Bold();
  const char* const titulos[] = {"EQUIPO", "CADUCIDAD", "DÍAS"};
  const char* const campos[] = {"EQUIPO", "CADUCA", "DIASFALTAN"};
  const double x[] = {0, 100, 140};
  const double w[] = {100, 40, 50};
  for (int i = 0; i < 3; ++i) {
    persona.header.AddLabel({x[i], 7, w[i], 5}, QString::fromUtf8(titulos[i])).Bold();
    r.Detail().AddDataText({x[i], 0, w[i], 5}, campos[i]);
  }
  return r.Prepare();
}

TOrdenListaEpi OrdenPorDefectoEpi(const TCriteriosListaEpi& c) {
  // The person is tested first: with persona 4 and equipo 7 the list goes by person. Dates alone
  // choose no order.
  if (c.persona > 0) return TOrdenListaEpi::Personal;
  if (c.equipo > 0 || c.articulo > 0) return TOrdenListaEpi::Equipo;
  return TOrdenListaEpi::Ninguno;
}

// One layout serves every order: items are grouped by equipment and the others by person, with a
// date group around the persons for delivery and expiry. Ninguno falls through to the layout by
// person.
platform::report::PreparedReport InformeListaDatosEpi(const calc::CalcContext& ctx, TOrdenListaEpi orden) {
  const bool por_equipo = orden == TOrdenListaEpi::Equipo;
  // The order must begin with the fields the report groups by, from the outermost inwards, or the
  // groups would break apart. Codigo comes last to settle ties.
  const char* indice = orden == TOrdenListaEpi::Equipo    ? "S_Equipo, S_Personal"
                       : orden == TOrdenListaEpi::Entrega ? "FechaEntrega, S_Personal"
                       : orden == TOrdenListaEpi::Caduca  ? "FechaCaduca, S_Personal"
                                                          : "S_Personal";
  TConsulta q(ctx, TBase::Local, {"Select * Into Memory DbListaEpi from ListaDatosEpi", std::string("Order By ") + indice + ", Codigo"});
  q.Abrir();
  // The sums of each innermost group and of the report.
  const char* grupo = por_equipo ? "S_EQUIPO" : "S_PERSONAL";
  std::map<QString, TSumasEpi> sumas;
  TSumasEpi total;
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    const TSumasEpi fila{calc::Numero(q.Campo("IMPORTE")), calc::Numero(q.Campo("DESCUENTO")),
                         calc::Numero(q.Campo("IMPUESTOS")), calc::Numero(q.Campo("TOTAL"))};
    // Each row is added twice in one pass: to the entry for its group text, which operator[]
    // creates at zero the first time, and to the report total. Rows of 10 and 5 for the same item
    // leave 15 in its entry.
    for (TSumasEpi* s : {&sumas[calc::Texto(q.Campo(grupo))], &total}) {
      s->importe += fila.importe;
      s->descuento += fila.descuento;
      s->impuestos += fila.impuestos;
      s->total += fila.total;
    }
  }
  platform::binding::TDataSetRows filas(q.q());
  const QString titulo = orden == TOrdenListaEpi::Caduca ? QStringLiteral("Informe Equipos EPI Caducados")
                                                         : QStringLiteral("Informe Asignación Equipos EPI");
  platform::report::Report r;
  r.title = titulo;
  r.page.orientation = QPageLayout::Landscape;
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 160, 7}, titulo).Bold();
  if (orden == TOrdenListaEpi::Entrega || orden == TOrdenListaEpi::Caduca) {
    const char* campo = orden == TOrdenListaEpi::Entrega ? "FECHAENTREGA" : "FECHACADUCA";
    const QString etiqueta =
        orden == TOrdenListaEpi::Entrega ? QStringLiteral("Fecha de Entrega: ") : QStringLiteral("Fecha de Caducidad: ");
    // Added before the inner group, which makes the date the outer level, as in the sort order.
    platform::report::Group& fecha = r.AddGroupByField(campo);
    fecha.repeat_header = true;
    fecha.header.AddExpression({0, 0, 120, 6}, [campo, etiqueta](const RowView& v) { return etiqueta + v.Text(campo); })
        .Bold();
  }
  platform::report::Group& interno = r.AddGroupByField(grupo);
  interno.repeat_header = true;
  interno.header.height = 14;
  if (por_equipo) {
    interno.header.AddExpression({0, 0, 270, 6}, [](const RowView& v) {
      return "Equipo: " + v.Text("S_EQUIPO") + "   Tipo: " + v.Text("TIPO") + "   Ref.: " + v.Text("REFERENCIA") +
             "   Medida: " + v.Text("MEDIDA") + "   Proveedor: " + v.Text("S_PROVEEDOR");
    }).Bold();
  } else {
    interno.header.AddExpression({0, 0, 270, 6}, [](const RowView& v) {
      return "Nombre: " + v.Text("S_PERSONAL") + "   Cargo: " + v.Text("S_CARGO") + "   Empresa: " + v.Text("S_EMPRESA");
    }).Bold();
  }
  // Column titles and the detail: (title, field) per column.
  std::vector<std::pair<const char*, const char*>> columnas;
  if (por_equipo) {
    columnas = {{"PERSONAL", "S_PERSONAL"}, {"CARGO", "S_CARGO"},       {"EMPRESA", "S_EMPRESA"},
                {"ENTREGADO", "FECHAENTREGA"}, {"CADUCA", "FECHACADUCA"}, {"CANT.", "CANTIDAD"},
                {"PRECIO", "PRECIO"},       {"IMPORTE", "IMPORTE"},     {"IMPUESTOS", "IMPUESTOS"},
                {"TOTAL", "TOTAL"}};
  } else {
    const bool entrega = orden == TOrdenListaEpi::Entrega;
    const bool caduca = orden == TOrdenListaEpi::Caduca;
    columnas = {{"EQUIPO", "S_EQUIPO"}, {"MODELO", "TIPO"}, {"REFERENCIA", "REFERENCIA"}, {"TALLA", "MEDIDA"}};
    // The date that heads the outer group is not repeated as a column: the expiry list drops
    // FECHACADUCA and the delivery list FECHAENTREGA, while the list by person shows both.
    if (!caduca) columnas.push_back({entrega ? "CADUCIDAD" : "CADUCA", "FECHACADUCA"});
    if (!entrega) columnas.push_back({"ENTREGADO", "FECHAENTREGA"});
    for (auto c : std::initializer_list<std::pair<const char*, const char*>>{
             {"CANT.", "CANTIDAD"}, {"PRECIO", "PRECIO"}, {"IMPORTE", "IMPORTE"}, {"DESCTO", "DESCUENTO"},
             {"IMPUESTOS", "IMPUESTOS"}, {"TOTAL", "TOTAL"}}) {
      columnas.push_back(c);
    }
  }
  // The width is shared equally, so adding a column narrows the rest: 10 columns by item give 27.7
  // each, 11 in the date lists about 25.2 and 12 by person about 23.1.
  const double ancho = 277.0 / static_cast<double>(columnas.size());
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const QRectF celda(i * ancho, 0, ancho, 5);
    interno.header.AddLabel(celda.translated(0, 7), columnas[i].first).Bold();
    const QString campo = columnas[i].second;
    // CANTIDAD is included, so quantities are printed in the same format as the amounts.
    const bool dinero = campo == "PRECIO" || campo == "IMPORTE" || campo == "DESCUENTO" || campo == "IMPUESTOS" ||
                        campo == "TOTAL" || campo == "CANTIDAD";
    if (dinero) {
      // The temporary from toLatin1 lives until the call to Importe ends, so the pointer is valid
      // there; it must not be stored for later.
      r.Detail().AddExpression(celda, [campo](const RowView& v) { return Importe(v, campo.toLatin1().constData()); });
    } else {
      r.Detail().AddDataText(celda, campo);
    }
  }
  platform::report::Band& notas = r.Detail().Child();
  notas.AddExpression({10, 0, 260, 5}, [por_equipo](const RowView& v) {
    return (por_equipo ? QString() : QStringLiteral("Notas: ")) + v.Text("NOTAS");
  });
  // Blank notes answer false, so lines without notes take no extra row under the detail.
  notas.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").trimmed().isEmpty(); };
  const QString campo_grupo = grupo;
  // The lambda keeps its own copy of the sums. at() throws on an unknown key, so the group text
  // has to read the same here as it did when the sums were built.
  interno.footer.AddExpression({0, 0, 277, 6}, [sumas, campo_grupo, por_equipo](const RowView& v) {
    const TSumasEpi& s = sumas.at(v.Text(campo_grupo));
    QString texto = "Total: " + v.Text(campo_grupo) + "   Importe: " + common::FormatearImporte(s.importe);
    // The layout by item has no discount column, so its totals leave the discount out too.
    if (!por_equipo) texto += "   Descto: " + common::FormatearImporte(s.descuento);
    return texto + "   Impuestos: " + common::FormatearImporte(s.impuestos) +
           "   Total: " + common::FormatearImporte(s.total);
  }).Bold();
  // A footer is printed only for a positive amount; a group of lines without a price gets none.
  interno.footer.before_print = [sumas, campo_grupo](platform::report::Band&, const RowView& v) {
    const auto it = sumas.find(v.Text(campo_grupo));
    return it != sumas.end() && it->second.importe > 0;
  };
  // Same rule as the footers: without a positive amount the report ends with no total line.
  if (total.importe > 0) {
    r.Summary().AddLabel({0, 0, 277, 6},
                         "Total   Importe: " + common::FormatearImporte(total.importe) + (por_equipo ? QString() :
                         "   Descto: " + common::FormatearImporte(total.descuento)) + "   Impuestos: " +
                             common::FormatearImporte(total.impuestos) + "   Total: " +
                             common::FormatearImporte(total.total)).Bold();
  }
  return r.Prepare();
}

}  // namespace ppe
