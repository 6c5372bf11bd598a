#include "app/controls/informe_lecturas.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_lecturas.h"
#include "app/kit/cabecera_informe.h"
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

double RemolquesDe(const calc::CalcContext& ctx, int lectura) {
  TConsulta q(ctx, TBase::Principal, {"Select Recorrido Into Memory DbRemol from KmRemolques", "Where Cod_Km = :c"});
  q.Param("c").SetAsInteger(lectura);
  double total = 0;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) total += calc::Numero(r.FieldByName("RECORRIDO"));
  return total;
}

}  // namespace

int LlenarListaLecturas(const calc::CalcContext& ctx, const TCriteriosListaLecturas& c, int vehiculo,
                        const app::shell::TFiltroVehiculos& filtro) {
  if (c.Listado < 0) {
    common::MostrarMensaje("Atención", "Debe seleccionar Kilómetros u Horas", common::TipoMensaje::Error);
    return 0;
  }
  const bool horas = c.Listado == 1;
  const char* lista_nombre = horas ? "ListaHorasTrab" : "ListaKilometros";
  TConsulta(ctx, TBase::Local, {std::string("Delete from ") + lista_nombre}).Ejecutar();
  int n = 0;
  if (c.VehiSele >= 0 && !(c.VehiSele == 0 && vehiculo <= 0)) {
    std::string condicion = calc::CondicionVehiculos(filtro, c.VehiSele == 0 ? vehiculo : 0);
    condicion += (condicion.empty() ? " Where " : " and ") + std::string(horas ? "Total_Horas > 0" : "Kilometros > 0");
    TConsulta vehiculos(ctx, TBase::Principal, {"Select * Into Memory BdTabla from Matriculas " + condicion});
    engine::TEngineQuery& v = vehiculos.Abrir();
    TTabla lista(ctx, TBase::Local, lista_nombre);
    for (v.First(); !v.Eof(); v.Next()) {
      TConsulta q(ctx, TBase::Principal,
                  {std::string("Select * Into Memory DbTabla from ") + (horas ? "HorasTrab" : "Kilometros") +
                   CondicionLecturas(calc::Entero(v.FieldByName("CODIGO")), c.Desde, c.Hasta) +
                   " Order By Fecha, Codigo"});
      for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
        lista->Append();
        calc::CopiarCamposIguales(r, lista.t(), {"CODIGO", "fPrueba", "MOTIVO"});
        lista.Campo("EMPRESA").Assign(v.FieldByName("S_EMPRESA"));
        lista.Campo("COD_UNIDAD").Assign(v.FieldByName("COD_UNIDAD"));
        lista.Campo("MARCA").Assign(v.FieldByName("S_MARCA"));
        lista.Campo("MODELO").Assign(v.FieldByName("S_MODELO"));
        lista.Campo("TIPO_VEHI").Assign(v.FieldByName("S_TIPOVEHI"));
        if (horas) {
          lista.Campo("HORAS_VEHI").Assign(v.FieldByName("TOTAL_HORAS"));
        } else {
          lista.Campo("RECORRIDO_VEHI").Assign(r.FieldByName("RECORRIDO"));
          lista.Campo("COD_KM").Assign(r.FieldByName("CODIGO"));
        }
        lista->Post();
        ++n;
      }
    }
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Error);
  return n;
}

std::map<QString, TRecorridos> RecorridosListaKm(const calc::CalcContext& ctx) {
  std::map<QString, TRecorridos> r;
  TTabla lista(ctx, TBase::Local, "ListaKilometros");
  for (lista->First(); !lista->Eof(); lista->Next()) {
    TRecorridos& t = r[calc::Texto(lista.Campo("S_MATRICULA"))];
    t.Vehiculo += calc::Numero(lista.Campo("RECORRIDO_VEHI"));
    t.Remolque += RemolquesDe(ctx, calc::Entero(lista.Campo("COD_KM")));
  }
  return r;
}

platform::report::PreparedReport InformeLecturas(const calc::CalcContext& ctx, bool horas) {
  using platform::report::RowView;
  std::map<QString, double> por_vehiculo;
  const std::map<QString, TRecorridos> recorridos = horas ? std::map<QString, TRecorridos>{} : RecorridosListaKm(ctx);
  TTabla lista(ctx, TBase::Local, horas ? "ListaHorasTrab" : "ListaKilometros");
  if (horas) {
    for (lista->First(); !lista->Eof(); lista->Next()) {
      por_vehiculo[calc::Texto(lista.Campo("S_MATRICULA"))] += calc::Numero(lista.Campo("HORAS_TRABAJO"));
    }
  }
  lista->SetIndexName("Orden_Empre");
  platform::binding::TDataSetRows filas(lista.t());
  const QString titulo = horas ? QStringLiteral("Horas de Trabajo") : QStringLiteral("Actualización de Kilómetros");
  platform::report::Report r;
  r.title = titulo;
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 90, 7}, titulo).Bold();
  if (horas || ctx.Config().Empre_Activa) {
    r.AddGroupByField("EMPRESA").header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
      return "Empresa: " + v.Text("EMPRESA");
    }).Bold();
  }
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.height = 12;
  vehiculo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Código " + v.Text("COD_UNIDAD") + "  Matrícula " + v.Text("S_MATRICULA") + "  Marca " + v.Text("MARCA") +
           "  Modelo " + v.Text("MODELO") + "  Tipo Vehi.: " + v.Text("TIPO_VEHI");
  }).Bold();
  const QStringList cabeceras = horas ? QStringList{"FECHA", "HORAS ANTERIOR", "HORAS ACTUAL", "HORAS TRABAJO"}
                                      : QStringList{"FECHA", "KM. ANTERIOR", "KM. ACTUAL", "RECORRIDO"};
  const char* campos_km[] = {"FECHA", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO_VEHI"};
  const char* campos_horas[] = {"FECHA", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO"};
  for (int i = 0; i < 4; ++i) {
    vehiculo.header.AddLabel({i * 45.0, 6, 45, 6}, cabeceras[i]).Bold();
    r.Detail().AddDataText({i * 45.0, 0, 45, 5}, horas ? campos_horas[i] : campos_km[i]);
  }
  platform::report::Band& notas = r.Detail().Child();
  notas.AddExpression({10, 0, 180, 5}, [](const RowView& v) { return "Notas " + v.Text("NOTAS"); });
  notas.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").isEmpty(); };
  if (horas) {
    vehiculo.footer.AddExpression({0, 0, 190, 6}, [por_vehiculo](const RowView& v) {
      return "Total Horas Vehículo " + common::FormatearNumero(por_vehiculo.at(v.Text("S_MATRICULA")), 2);
    }).Bold();
  } else {
    vehiculo.footer.AddExpression({0, 0, 95, 6}, [recorridos](const RowView& v) {
      return "Total Recorrido Vehículo: " + common::FormatearNumero(recorridos.at(v.Text("S_MATRICULA")).Vehiculo, 0);
    }).Bold();
    vehiculo.footer.AddExpression({95, 0, 95, 6}, [recorridos](const RowView& v) {
      return "Total Recorrido Remolque: " + common::FormatearNumero(recorridos.at(v.Text("S_MATRICULA")).Remolque, 0);
    }).Bold();
  }
  return r.Prepare();
}

}  // namespace controles
