#include "app/controls/informe_controles.h"

#include <algorithm>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_controles.h"
#include "app/controls/notas_informe.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

void Vaciar(const calc::CalcContext& ctx) {
  TConsulta(ctx, TBase::Local, {"Delete from ListaHistoControles"}).Ejecutar();
  VaciarNotasAux(ctx);
}

// Appends the rows of a query to the staged table, with the vehicle's
// make, model and type names, and the notes of those that have them.
int Copiar(const calc::CalcContext& ctx, engine::TEngineQuery& filas, TTabla& lista, bool historico) {
  int n = 0;
  for (filas.First(); !filas.Eof(); filas.Next()) {
    if (calc::Texto(filas.FieldByName("HAY_NOTAS")) == "SI") {
      CopiarNotasControlAux(ctx, calc::Entero(filas.FieldByName("MATRICULA")),
                            calc::Entero(filas.FieldByName("TIPO_CONTROL")), historico);
    }
    TConsulta v(ctx, TBase::Principal, {"Select * Into Memory BdMatri from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(calc::Entero(filas.FieldByName("MATRICULA")));
    v.Abrir();
    lista->Append();
    calc::CopiarCamposIguales(filas, lista.t(), {"CODIGO"});
    if (!v.q().IsEmpty()) {
      lista.Campo("MARCA").Assign(v.Campo("S_MARCA"));
      lista.Campo("MODELO").Assign(v.Campo("S_MODELO"));
      lista.Campo("TIPO_VEHI").Assign(v.Campo("S_TIPOVEHI"));
    }
    lista->Post();
    ++n;
  }
  return n;
}


QString Fila(const TSumasControles& s) {
  return common::FormatearImporte(s.Importe) + "  " + common::FormatearImporte(s.Emisiones) + "  " +
         common::FormatearImporte(s.Base) + "  " + common::FormatearImporte(s.Impuestos) + "  " +
         common::FormatearImporte(s.Trafico) + "  " + common::FormatearImporte(s.Consorcio) + "  " +
         common::FormatearImporte(s.Total);
}

}  // namespace

void SumarControl(TSumasControles& s, const engine::TDataSet& f) {
  s.Importe += calc::Numero(f.FieldByName("IMPORTE"));
  s.Emisiones += calc::Numero(f.FieldByName("CONTROL_EMISIONES"));
  s.Base += calc::Numero(f.FieldByName("BASE_IMPONIBLE"));
  s.Impuestos += calc::Numero(f.FieldByName("IMPUESTOS"));
  s.Trafico += calc::Numero(f.FieldByName("TASA_TRAFICO"));
  s.Consorcio += calc::Numero(f.FieldByName("CONSORCIO"));
  s.Total += calc::Numero(f.FieldByName("TOTAL"));
}

int LlenarListaControles(const calc::CalcContext& ctx, const TCriteriosListaControles& c, int vehiculo,
                         const app::shell::TFiltroVehiculos& filtro) {
  Vaciar(ctx);
  int n = 0;
  if (c.VehiSele >= 0 && !(c.VehiSele == 0 && vehiculo <= 0)) {
    TConsulta vehiculos(ctx, TBase::Principal,
                        {"Select Codigo Into Memory BdMatri from Matriculas " +
                         calc::CondicionVehiculos(filtro, c.VehiSele == 0 ? vehiculo : 0)});
    engine::TEngineQuery& v = vehiculos.Abrir();
    TTabla lista(ctx, TBase::Local, "ListaHistoControles");
    for (v.First(); !v.Eof(); v.Next()) {
      std::string condicion = CondicionHistoControles(calc::Entero(v.FieldByName("CODIGO")), c.Tipo, c.Desde, c.Hasta);
      if (c.Listado == 0) condicion += " and Caducado = False";
      if (c.Listado == 1) condicion += " and Caducado = True";
      TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdDatControl from DatosControles" + condicion});
      n += Copiar(ctx, q.Abrir(), lista, false);
    }
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return n;
}

int LlenarListaHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde,
                              const QDate& hasta, int empresa) {
  Vaciar(ctx);
  // The archived vehicles: the one given, else those of the company, else all.
  std::vector<int> vehiculos{vehiculo};
  if (vehiculo <= 0 && empresa > 0) {
    vehiculos.clear();
    TConsulta v(ctx, TBase::Principal, {"Select Cod_Matri Into Memory BdMatri from HistoMatriculas", "Where Empresa = :e"});
    v.Param("e").SetAsInteger(empresa);
    for (engine::TEngineQuery& r = v.Abrir(); !r.Eof(); r.Next()) {
      const int codigo = calc::Entero(r.FieldByName("COD_MATRI"));
      if (codigo > 0 && std::find(vehiculos.begin(), vehiculos.end(), codigo) == vehiculos.end()) {
        vehiculos.push_back(codigo);
      }
    }
  }
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  int n = 0;
  for (const int v : vehiculos) {
    TConsulta q(ctx, TBase::Principal,
                {"Select * Into Memory DbHistoControl from HistoControles" + CondicionHistoControles(v, tipo, desde, hasta)});
    n += Copiar(ctx, q.Abrir(), lista, true);
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
  return n;
}

TTotalesControles TotalesListaControles(const calc::CalcContext& ctx) {
  TTotalesControles t;
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    SumarControl(t.Empresas[calc::Texto(lista.Campo("S_EMPRE_MATRI"))], lista.t());
    SumarControl(t.Vehiculos[calc::Texto(lista.Campo("S_MATRICULA"))], lista.t());
    SumarControl(t.Informe, lista.t());
  }
  return t;
}

platform::report::PreparedReport InformeControles(const calc::CalcContext& ctx, bool historico, int empresaHistorico) {
  using platform::report::RowView;
  const TTotalesControles totales = TotalesListaControles(ctx);
  const bool empresas = historico ? empresaHistorico > 0 : ctx.Config().Empre_Activa;
  TNotasInforme notas(ctx);
  TTabla lista(ctx, TBase::Local, "ListaHistoControles");
  lista->SetIndexName(empresas ? "Empre_Control" : "Matri_Control");
  platform::binding::TDataSetRows filas(lista.t());
  const QString titulo = historico ? QStringLiteral("CONTROLES (Histórico)") : QStringLiteral("CONTROLES");
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas);
  if (empresas) {
    platform::report::Group& empresa = r.AddGroupByField("S_EMPRE_MATRI");
    empresa.new_page_after_footer = true;  // each company on its own pages
    // The controls name the company alone; the history's print says "Empresa:".
    empresa.header.AddExpression({0, 0, 190, 6}, [historico](const RowView& v) {
      return (historico ? QStringLiteral("Empresa: ") : QString()) + v.Text("S_EMPRE_MATRI");
    }).Bold();
    empresa.footer.AddExpression({0, 0, 190, 6}, [totales](const RowView& v) {
      return "Totales Empresa: " + Fila(totales.Empresas.at(v.Text("S_EMPRE_MATRI")));
    }).Bold();
  }
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Código: " + v.Text("COD_UNIDAD") + "  Tipo " + v.Text("TIPO_VEHI") + "  Matrícula: " +
           v.Text("S_MATRICULA") + "  Marca: " + v.Text("MARCA") + "  Modelo: " + v.Text("MODELO");
  }).Bold();
  vehiculo.footer.AddExpression({0, 0, 190, 6}, [totales](const RowView& v) {
    return "Totales Vehículo: " + Fila(totales.Vehiculos.at(v.Text("S_MATRICULA")));
  }).Bold();
  // The page foot names the report in its own words.
  for (platform::report::Element& e : r.PageFooter().Elements()) {
    if (e.kind == platform::report::ElementKind::SystemData && e.system == platform::report::SystemField::ReportTitle) {
      e.kind = platform::report::ElementKind::Label;
      e.text = historico ? QStringLiteral("Controles (Histórico)") : QStringLiteral("Controles");
    }
  }
  r.Detail().height = 18;
  r.Detail().AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Control: " + v.Text("S_TIPO_CONTROL") + "  Empresa: " + v.Text("S_EMPRE_SERV") + "  Póliza Nº: " +
           v.Text("POLIZA_SEG") + "  Renovación: " + common::TextoFecha(v.Value("RENOVACION").toDate()) +
           "  Caducidad: " + common::TextoFecha(v.Value("CADUCIDAD").toDate()) + "  Días: " + v.Text("DIAS_FALTAN");
  });
  // The control's seven amounts, each after its caption.
  const auto importes = [](std::vector<std::pair<const char*, const char*>> cifras) {
    return [cifras](const RowView& v) {
      QStringList partes;
      for (const auto& [titulo, campo] : cifras) {
        partes << QString::fromUtf8(titulo) + " " + common::FormatearImporte(v.Value(campo).toDouble());
      }
      return partes.join(QStringLiteral("  "));
    };
  };
  r.Detail().AddExpression({0, 6, 190, 6}, importes({{"Importe:", "IMPORTE"},
                                                     {"Emisiones:", "CONTROL_EMISIONES"},
                                                     {"Base Imponible:", "BASE_IMPONIBLE"},
                                                     {"Impuestos:", "IMPUESTOS"}}));
  r.Detail().AddExpression({0, 12, 190, 6},
                           importes({{"Trafico:", "TASA_TRAFICO"}, {"Consorcio:", "CONSORCIO"}, {"Total:", "TOTAL"}}));
  platform::report::Band& obs = r.Detail().Child();
  obs.AddDataText({10, 0, 180, 6}, "OBSERVACIONES").word_wrap = true;
  obs.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("OBSERVACIONES").isEmpty(); };
  notas.Anadir(r);
  r.Summary().AddExpression({0, 0, 190, 6}, [totales](const RowView&) { return "Importe Total: " + Fila(totales.Informe); })
      .Bold();
  return r.Prepare();
}

}  // namespace controles
