/*
 * Stages the controls of machines in a local table, current ones or archived ones, and prints them
 * in landscape by machine and control, with companies on top when that option is on. Both fillings
 * write through the same helper, so a single report can print either kind, with a flag for the
 * differences in columns and captions. The report first sums the staged rows and then prints them,
 * looking up each footer's figures by the group's text. A filling must therefore run first, and
 * the rows must stay unchanged until the report is prepared.
 */
#include "app/controls/informe_controles_equi.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_controles_equi.h"
#include "app/controls/notas_informe_equi.h"
#include "app/kit/filas_por_vehiculo.h"
#include "app/kit/informe_estandar.h"
#include "app/shell/filtros_guardados.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// The sums in the report's column order (the history prints no
// consortium).
QString FilaSumasEqui(const TSumasControlesEqui& s, bool consorcio = true) {
  // With consorcio false the sixth figure is left out and six remain, which keeps the total lines
  // in step with the history's captions.
  return common::FormatearNumero(s.Importe, 2) + "  " + common::FormatearNumero(s.Emisiones, 2) + "  " +
         common::FormatearNumero(s.Base, 2) + "  " + common::FormatearNumero(s.Impuestos, 2) + "  " +
         common::FormatearNumero(s.Trafico, 2) + "  " +
         (consorcio ? common::FormatearNumero(s.Consorcio, 2) + "  " : QString()) + common::FormatearNumero(s.Total, 2);
}

// The same control can occur on several machines, so its total needs both texts: machine "M1" and
// control "X" give "M1|X". Storing and looking up both go through here, which keeps the keys
// equal.
QString ClaveControlEqui(const QString& matricula, const QString& control) { return matricula + "|" + control; }

// Stages the control (or archived period) `c` in AuxDatConEqui, under the
// machine's company, which the control keeps as EMPRE_EQUI.
void EscribirControlEqui(TTabla& lista, const engine::TDataSet& c) {
  lista->Append();
  // The copy comes first so that the company assigned after it is the one that stays, even if the
  // source has fields of the same name.
  calc::CopiarCamposIguales(c, lista.t(), {"CODIGO"});
  lista.Campo("EMPRESA").Assign(c.FieldByName("EMPRE_EQUI"));
  lista.Campo("S_EMPRESA").Assign(c.FieldByName("S_EMPRE_EQUI"));
  lista->Post();
}

}  // namespace

// Turns the saved machine filter into condition text for the query on the machine register.
std::string CondicionMaquinasRegistro(const QString& config_ini) {
  return calc::CondicionEquiposAlta(app::shell::LeerFiltroEquipos(config_ini));
}

// Both fillings start with this. The report only reads the table, so its rows remain until the
// next emptying.
void VaciarControlesEquiImprimir(const calc::CalcContext& ctx) {
  TConsulta(ctx, TBase::Local, {"Delete from AuxDatConEqui"}).Ejecutar();
}

int LlenarControlesEquiImprimir(const calc::CalcContext& ctx, bool uno, int equipo,
                                const std::string& condicion_equipos, int tipo, const QDate& desde,
                                const QDate& hasta) {
  VaciarControlesEquiImprimir(ctx);
  int n = 0;
  // One machine asked for but none given: no query is run and the call ends in the usual message.
  if (!uno || equipo > 0) {
    std::string condicion = condicion_equipos;
    if (uno) {
      // The 7 is the length of " Where ", cut off so the filter can follow the machine's code:
      // machine 12 with " Where A = 1" gives " Where Codigo = 12 and A = 1". The filter text must
      // be empty or begin with those characters. A single machine still has to pass the filter.
      condicion = " Where Codigo = " + std::to_string(equipo) +
                  (condicion_equipos.empty() ? std::string() : " and " + condicion_equipos.substr(7));
    }
    // The machines and their controls in one query each, whatever the
    // number of machines; each machine's controls staged as its table holds
    // them, the machines in the register's order.
    TConsulta maquinas(ctx, TBase::Principal, {"Select Codigo Into Memory DbEqui from Equipos1" + condicion});
    kit::TFilasPorVehiculo elegidas;
    for (engine::TEngineQuery& m = maquinas.Abrir(); !m.Eof(); m.Next()) {
      // Codigo is the only column selected, hence field 0.
      elegidas.Elegir(calc::Entero(m.Fields(0)));
    }
    // With no machine chosen the controls are not read at all.
    if (!elegidas.Vacio()) {
      // The condition takes one machine code at most, so with several machines it is Anotar below
      // that sorts the rows by machine.
      TConsulta q(ctx, TBase::Principal,
                  {"Select * Into Memory DbControles from DatosControlesEqui" +
                   CondicionHistoControlesEqui(elegidas.Unico(), tipo, desde, hasta)});
      engine::TEngineQuery& c = q.Abrir();
      for (c.First(); !c.Eof(); c.Next()) elegidas.Anotar(calc::Entero(c.FieldByName("COD_EQUIPO")), c);
      TTabla lista(ctx, TBase::Local, "AuxDatConEqui");
      // Second pass over the same result: the cursor c is placed on each noted row before the
      // function runs, so the helper reads the right record.
      elegidas.Recorrer(c, [&] {
        EscribirControlEqui(lista, c);
        ++n;
      });
    }
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
  return n;
}

// Shortcut for a listing by type alone; the filter's other criteria keep their defaults.
int LlenarHistoControlesEquiImprimir(const calc::CalcContext& ctx, int equipo, int tipo) {
  TFiltroHistoControlesEqui filtro;
  filtro.Tipo = tipo;
  return LlenarHistoControlesEquiImprimir(ctx, equipo, filtro);
}

int LlenarHistoControlesEquiImprimir(const calc::CalcContext& ctx, int equipo, const TFiltroHistoControlesEqui& filtro) {
  VaciarControlesEquiImprimir(ctx);
  // The report's dates bound the expiry, not the renewal as the list does.
  TFiltroHistoControlesEqui sin_fechas = filtro;
  // Cleared in a copy, so that the shared condition adds no bounds on the renewal date. The dates
  // are taken from the original filter below and applied to Caducidad.
  sin_fechas.Desde = sin_fechas.Hasta = QDate();
  std::string donde = CondicionFiltroHistoControlesEqui(equipo, sin_fechas);
  const auto anadir = [&donde](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  // Each bound is optional and includes its own day; with only Desde set, the list is open towards
  // the future.
  if (filtro.Desde.isValid()) anadir("Caducidad >= '" + common::FechaSql(filtro.Desde).toStdString() + "'");
  if (filtro.Hasta.isValid()) anadir("Caducidad <= '" + common::FechaSql(filtro.Hasta).toStdString() + "'");
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbHistoConEqui from HistoControlesEqui" + donde});
  engine::TEngineQuery& c = q.Abrir();
  TTabla lista(ctx, TBase::Local, "AuxDatConEqui");
  int n = 0;
  // Rows are staged as the query returns them, with no sorting by machine, since the report reads
  // the table through an index.
  for (c.First(); !c.Eof(); c.Next()) {
    EscribirControlEqui(lista, c);
    ++n;
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return n;
}

// Each row counts four times: for its company, its machine, that machine's control and the whole
// report. The keys are the printed texts, which the footers use to find their figures.
TTotalesControlesEqui TotalesControlesEquiImprimir(const calc::CalcContext& ctx) {
  TTotalesControlesEqui t;
  TTabla lista(ctx, TBase::Local, "AuxDatConEqui");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const QString matricula = calc::Texto(lista.Campo("MATRI_EQUI"));
    SumarControl(t.Empresas[calc::Texto(lista.Campo("S_EMPRESA"))], lista.t());
    SumarControl(t.Equipos[matricula], lista.t());
    SumarControl(t.Controles[ClaveControlEqui(matricula, calc::Texto(lista.Campo("S_CONTROL")))], lista.t());
    SumarControl(t.Informe, lista.t());
  }
  return t;
}

// The history flag drops the consortium, changes the captions and hides machine totals that come
// to nothing.
platform::report::PreparedReport InformeHistoControlesEqui(const calc::CalcContext& ctx) {
  return InformeControlesEqui(ctx, QStringLiteral("Controles de Equipos (Histórico)"), true);
}

platform::report::PreparedReport InformeControlesEqui(const calc::CalcContext& ctx, const QString& titulo,
                                                      bool historico) {
  using platform::report::RowView;
  // Summed before the print opens the table; the footers capture the result by value.
  const TTotalesControlesEqui totales = TotalesControlesEquiImprimir(ctx);
  const bool empresas = ctx.Config().Empre_Equi_Activa;
  TTabla lista(ctx, TBase::Local, "AuxDatConEqui");
  // The index has to match the groups below, with the company first when that option is on, or the
  // headers would repeat.
  lista->SetIndexName(empresas ? "Orden_Empre" : "Orden_Matri");
  platform::binding::TDataSetRows filas(lista.t());
  platform::report::Report r;
  // Set before PrepararInforme lays out the standard page. The bands below are 270 wide to fit it.
  r.page.orientation = QPageLayout::Landscape;
  kit::PrepararInforme(r, ctx, titulo, &filas, QRectF{100, 14, 90, 7});
  // With the company option the controls' page names its machines' company.
  if (empresas && !historico) {
    r.PageHeader().AddExpression({0, 7, 150, 6}, [](const RowView& v) { return v.Text("S_EMPRESA"); });
  }
  if (empresas) {
    platform::report::Group& empresa = r.AddGroupByField("S_EMPRESA");
    empresa.new_page_after_footer = true;  // each company on its own pages
    // The controls name the company alone; the history's print says "Empresa:".
    empresa.header.AddExpression({0, 0, 270, 6}, [historico](const RowView& v) {
      return (historico ? QStringLiteral("Empresa: ") : QString()) + v.Text("S_EMPRESA");
    }).Bold();
    empresa.footer.AddExpression({0, 0, 270, 6}, [totales, historico](const RowView& v) {
      // at() throws on an unknown text, so the company must read here exactly as it did when the
      // totals were made.
      return "Totales Empresa: " + FilaSumasEqui(totales.Empresas.at(v.Text("S_EMPRESA")), !historico);
    }).Bold();
  }
  platform::report::Group& equipo = r.AddGroupByField("MATRI_EQUI");
  equipo.header.AddExpression({0, 0, 270, 6}, [](const RowView& v) {
    return "Equipo: " + v.Text("S_EQUIPO") + "  Código: " + v.Text("COD_UNIDAD") + "  Matrícula: " + v.Text("MATRI_EQUI");
  }).Bold();
  equipo.footer.AddExpression({0, 0, 270, 6}, [totales, historico](const RowView& v) {
    return "Totales Equipo: " + FilaSumasEqui(totales.Equipos.at(v.Text("MATRI_EQUI")), !historico);
  }).Bold();
  // The history leaves out the machine's totals when they come to nothing.
  if (historico) {
    equipo.footer.before_print = [totales](platform::report::Band&, const RowView& v) {
      // Only Total decides: a machine with an Importe of 10 and a Total of 0 prints no totals
      // line.
      return totales.Equipos.at(v.Text("MATRI_EQUI")).Total > 0;
    };
  }
  platform::report::Group& control = r.AddGroupByField("S_CONTROL");
  control.header.AddExpression({0, 0, 270, 6}, [historico](const RowView& v) {
    return historico ? "Control: " + v.Text("S_CONTROL") : v.Text("S_CONTROL") + "  Póliza: " + v.Text("POLIZA_SEG");
  }).Bold();
  // The captions follow the order of the figures in the detail, and the history's text has no
  // CONSORCIO. A column added or removed has to change here, in the detail and in the sums.
  control.header.AddLabel({0, 6, 270, 6},
                          historico ? "EMPRESA QUE PRESTA EL SEVICIO  RENOVACION  CADUCIDAD  IMPORTE  TASA EMISIONES  "
                                      "BASE IMPONIBLE  % APLICADO  IMPUESTOS  TASA TRAFICO  TOTAL"
                                    : "EMPRESA QUE PRESTA EL SEVICIO  RENOVACION  CADUCIDAD  IMPORTE  TASA EMISIONES  "
                                      "BASE IMPONIBLE  % APLICADO  IMPUESTOS  T. TRAFICO  CONSORCIO  TOTAL");
  // Two lines of 6: the control's name and the captions.
  control.header.height = 12;
  control.footer.AddExpression({0, 0, 270, 6}, [totales, historico](const RowView& v) {
    return "Totales Controles: " +
           FilaSumasEqui(totales.Controles.at(ClaveControlEqui(v.Text("MATRI_EQUI"), v.Text("S_CONTROL"))), !historico);
  });
  r.Detail().AddExpression({0, 0, 270, 6}, [historico](const RowView& v) {
    const auto num = [&v](const char* campo) { return common::FormatearNumero(v.Value(campo).toDouble(), 2); };
    return v.Text("S_EMPRE_SERV") + "  " + common::TextoFecha(v.Value("RENOVACION").toDate()) + "  " +
           common::TextoFecha(v.Value("CADUCIDAD").toDate()) + "  " + num("IMPORTE") + "  " + num("CONTROL_EMISIONES") +
           "  " + num("BASE_IMPONIBLE") + "  " + num("TipoImpuesto") + "  " + num("IMPUESTOS") + "  " +
           num("TASA_TRAFICO") + "  " + (historico ? QString() : num("CONSORCIO") + "  ") + num("TOTAL");
  });
  platform::report::Band& obs = r.Detail().Child();
  obs.AddLabel({0, 0, 30, 6}, "Observaciones");
  obs.AddDataText({30, 0, 240, 6}, "OBSERVACIONES").word_wrap = true;
  // A control without remarks prints neither the caption nor an empty line.
  obs.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("OBSERVACIONES").isEmpty(); };
  // Needed until Prepare() has run, so it is kept as a local variable and not as a temporary. The
  // flag tells it which kind of control is being printed.
  TNotasInformeEqui notas(ctx, historico);
  notas.Anadir(r);
  r.Summary().AddExpression({0, 0, 270, 6}, [totales, historico](const RowView&) {
    return "Importe Total: " + FilaSumasEqui(totales.Informe, !historico);
  }).Bold();
  return r.Prepare();
}

}  // namespace controles
