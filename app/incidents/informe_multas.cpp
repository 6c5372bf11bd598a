#include "app/incidents/informe_multas.h"

#include <map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/incidents/editor_multas.h"
#include "app/incidents/historico_incidencias.h"
#include "app/kit/criterios_historico.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/report/report.h"

namespace incidencias {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

int LlenarListaMultas(const calc::CalcContext& ctx, const TCriteriosInformeMultas& c, int vehiculo) {
  calc::TTabla lista(ctx, TBase::Local, "ListaMultas");
  lista->EmptyTable();
  const QString vehiculos = kit::CondicionMatriculas(kit::CriteriosInforme(ctx, c.SoloUno, vehiculo));
  TConsulta q1(ctx, TBase::Principal,
               {"Select Codigo Into Memory BdTablaMultas", "from Matriculas " + vehiculos.toStdString()});
  TCriteriosHisto criterios;
  criterios.Desde = c.Desde;
  criterios.Hasta = c.Hasta;
  criterios.Otros[kConductor] = c.Conductor;
  int filas = 0;
  for (q1.Abrir(); !q1.q().Eof(); q1.q().Next()) {
    const int codigo = calc::Entero(q1.Campo("CODIGO"));
    // A vehicle without its code would take every vehicle's fines.
    if (codigo <= 0) continue;
    TConsulta q2(ctx, TBase::Principal,
                 {"Select * Into Memory DbTablaMultas", "from Multas" + CondicionMultas(codigo, criterios)});
    for (q2.Abrir(); !q2.q().Eof(); q2.q().Next()) {
      lista->Append();
      calc::CopiarCamposIguales(q2.q(), lista.t(), {"CODIGO"});
      lista.Campo("COD_MULTA").SetAsInteger(calc::Entero(q2.Campo("CODIGO")));
      lista->Post();
      ++filas;
    }
  }
  return filas;
}

platform::report::PreparedReport InformeMultas(const calc::CalcContext& ctx) {
  const QStringList campos = {"COD_MULTA", "S_MATRICULA", "S_MARCA", "S_MODELO", "S_TIPOVEHI", "FECHA", "EXPEDIENTE",
                              "S_NIF",     "TITULAR",     "S_CONDUCTOR", "IMPORTE", "INFRACCION", "NOTAS"};
  platform::report::MemoryRows multas(campos);
  std::map<int, std::vector<QString>> documentos;
  {
    TConsulta q(ctx, TBase::Local,
                {"Select * Into Memory DbListaMultasInf from ListaMultas", "Order By S_Matricula, Fecha, Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const int multa = calc::Entero(q.Campo("COD_MULTA"));
      const QDate fecha = calc::Fecha(q.Campo("FECHA"));
      multas.AddRow({multa, calc::Texto(q.Campo("S_MATRICULA")), calc::Texto(q.Campo("S_MARCA")),
                     calc::Texto(q.Campo("S_MODELO")), calc::Texto(q.Campo("S_TIPOVEHI")),
                     fecha.isValid() ? common::TextoFecha(fecha) : QString(), calc::Texto(q.Campo("EXPEDIENTE")),
                     calc::Texto(q.Campo("S_NIF")), calc::Texto(q.Campo("TITULAR")),
                     calc::Texto(q.Campo("S_CONDUCTOR")), common::FormatearImporte(calc::Numero(q.Campo("IMPORTE"))),
                     calc::Texto(q.Campo("INFRACCION")), calc::Texto(q.Campo("NOTAS"))});
      for (const TDocumentoVinculado& d : DocumentosMulta(ctx, multa)) documentos[multa].push_back(d.Documento);
    }
  }
  platform::report::MemoryRows docs(QStringList{"DOCUMENTO"});
  platform::report::Report r;
  r.SetSource(&multas);
  const QString titulo = QStringLiteral("Listado de Multas");
  const app::shell::TConfig& config = ctx.Config();
  catalogos::CabeceraCatalogo(r, config, titulo, catalogos::LogoInstalacion(ctx));
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 1, 190, 6}, [](const RowView& f) {
    return QStringLiteral("Vehículo: ") + f.Text("S_MATRICULA") + "  " + f.Text("S_MARCA") + " " + f.Text("S_MODELO") +
           "  " + f.Text("S_TIPOVEHI");
  }).Bold();
  vehiculo.header.AddLine({0, 7.5, 190, 7.5});
  vehiculo.header.height = 9;
  platform::report::Band& d = r.Detail();
  const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha:", "FECHA", 25},
                                           {60, 0, "Expediente:", "EXPEDIENTE", 35},
                                           {130, 0, "Importe:", "IMPORTE", 30},
                                           {0, 5, "Nif/Cif:", "S_NIF", 30},
                                           {60, 5, "Conductor:", "S_CONDUCTOR", 70},
                                           {0, 10, "Titular:", "TITULAR", 110}};
  catalogos::AnadirDatos(d, datos, 22, 22);
  d.height = 16;
  catalogos::AnadirNotas(d, QStringLiteral("Infracción"), "INFRACCION", 0, 28);
  catalogos::AnadirNotas(d, QStringLiteral("Notas"), "NOTAS", 0, 28);
  platform::report::SubDetail& sub = r.AddSubDetail("DocVinc", &docs, [&docs, &documentos](const RowView& f) {
    docs.Clear();
    for (const QString& doc : documentos[f.Value("COD_MULTA").toInt()]) docs.AddRow({doc});
  });
  sub.header.AddLabel({0, 0, 80, 5}, QStringLiteral("Documentos Vinculados")).Bold();
  sub.header.height = 6;
  sub.detail.AddExpression({10, 0, 180, 5}, [](const RowView& f) { return f.Text("DOCUMENTO"); });
  sub.detail.height = 5;
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarInformeMultas(const calc::CalcContext& ctx,
                                                                     const TCriteriosInformeMultas& c, int vehiculo) {
  if (LlenarListaMultas(ctx, c, vehiculo) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  return InformeMultas(ctx);
}

}  // namespace incidencias
