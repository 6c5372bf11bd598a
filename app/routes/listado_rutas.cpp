#include "app/routes/listado_rutas.h"

#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace routes {
namespace {

using platform::report::RowView;

void VaciarListaRutas(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Local, {"Delete from ListaRutas"});
  q.Ejecutar();
}

// The expense lines of each gathered sheet, by its key, in date order.
struct TLineaGastoListado {
  QDate fecha;
  QString gasto;
  double cantidad = 0, precio = 0, total = 0;
};

std::map<int, std::vector<TLineaGastoListado>> GastosListado(const calc::CalcContext& ctx, bool historico) {
  std::map<int, std::vector<TLineaGastoListado>> gastos;
  calc::TConsulta claves(ctx, calc::TBase::Local, {"Select Cod_Ruta Into Memory DbClavesLista from ListaRutas"});
  for (claves.Abrir(); !claves.q().Eof(); claves.q().Next()) {
    const int ruta = calc::Entero(claves.Campo("COD_RUTA"));
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Select * Into Memory DbGastosLista from ") +
                           (historico ? "HistoGastosRuta" : "GastosRuta"),
                       "Where Cod_Ruta = :c", "Order By Fecha, Codigo"});
    q.Param("c").SetAsInteger(ruta);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      gastos[ruta].push_back({calc::Fecha(q.Campo("FECHA")), calc::Texto(q.Campo("S_GASTO")),
                              calc::Numero(q.Campo("CANTIDAD")), calc::Numero(q.Campo("PRECIO")),
                              calc::Numero(q.Campo("TOTAL"))});
    }
  }
  return gastos;
}

}  // namespace

int LlenarListaRutas(const calc::CalcContext& ctx, const TCriteriosListaRutas& c) {
  VaciarListaRutas(ctx);
  app::lists::TTextoFiltro filtro(app::lists::TTextoFiltro::TUnion::Where);
  filtro.Clave("Matricula = ", c.vehiculo).Desde("Fecha_Sale", c.desde).Hasta("Fecha_Sale", c.hasta);
  calc::TConsulta hojas(ctx, calc::TBase::Principal,
                        {std::string("Select * Into Memory DbHojasLista from ") + (c.historico ? "HistoRutas" : "HojasRuta") +
                         " " + filtro.Resultado().toStdString()});
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaRutas");
  int n = 0;
  for (hojas.Abrir(); !hojas.q().Eof(); hojas.q().Next()) {
    lista->Append();
    calc::CopiarCamposIguales(hojas.q(), lista.t(), {"CODIGO"});
    lista.Campo("COD_RUTA").SetAsInteger(calc::Entero(hojas.Campo(c.historico ? "COD_RUTA" : "CODIGO")));
    // The vehicle's company as the vehicle has it now.
    calc::TConsulta v(ctx, calc::TBase::Principal,
                      {std::string("Select S_Empresa Into Memory DbEmpresaLista from ") +
                           (c.historico ? "HistoMatriculas Where Cod_Matri = :v" : "Matriculas Where Codigo = :v")});
    v.Param("v").SetAsInteger(calc::Entero(hojas.Campo("MATRICULA")));
    v.Abrir();
    if (!v.q().IsEmpty()) lista.Campo("S_EMPRESA").Assign(v.Campo("S_EMPRESA"));
    lista->Post();
    ++n;
  }
  return n;
}

std::optional<platform::report::PreparedReport> GenerarListadoRutas(const calc::CalcContext& ctx,
                                                                     const TCriteriosListaRutas& c) {
  if (LlenarListaRutas(ctx, c) < 1) {
    VaciarListaRutas(ctx);
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para imprimir"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  const auto gastos = GastosListado(ctx, c.historico);
  platform::report::MemoryRows hojas(QStringList{"COD_RUTA", "S_EMPRESA", "S_MATRICULA", "VEHICULO", "FECHA_SALE",
                                                 "S_EXPEDIENTE", "S_CONDUCTOR", "S_SERVICIO", "RECORRIDO", "INGRESOS",
                                                 "GASTOS"});
  {
    calc::TConsulta q(ctx, calc::TBase::Local,
                      {"Select * Into Memory DbListaRutas from ListaRutas", "Order By S_Empresa, S_Matricula, Fecha_Sale"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const auto t = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
      hojas.AddRow({calc::Entero(q.Campo("COD_RUTA")), t("S_EMPRESA"), t("S_MATRICULA"),
                    t("S_MATRICULA") + "  " + t("S_MARCA") + " " + t("S_MODELO") + "  " + t("S_TIPO_VEHI"),
                    common::TextoFecha(calc::Fecha(q.Campo("FECHA_SALE"))), t("S_EXPEDIENTE"), t("S_CONDUCTOR"),
                    t("S_SERVICIO"), common::FormatearNumero(calc::Numero(q.Campo("RECORRIDO")), 0),
                    common::FormatearNumero(calc::Numero(q.Campo("INGRESOS")), 2),
                    common::FormatearNumero(calc::Numero(q.Campo("GASTOS")), 2)});
    }
  }
  VaciarListaRutas(ctx);
  platform::report::MemoryRows lineas(QStringList{"FECHA", "GASTO", "CANTIDAD", "PRECIO", "TOTAL"});
  double total_gastos = 0;
  platform::report::Report r;
  const QString titulo = QStringLiteral("Listado de Rutas ordenado por Matrícula");
  catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, catalogos::LogoInstalacion(ctx));
  platform::report::Group& empresa = r.AddGroupByField("S_EMPRESA");
  empresa.header.AddExpression({0, 1, 190, 6}, [](const RowView& f) { return "Empresa: " + f.Text("S_EMPRESA"); })
      .Bold();
  empresa.header.height = 8;
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 1, 190, 6}, [](const RowView& f) { return "Vehículo: " + f.Text("VEHICULO"); })
      .Bold();
  vehiculo.header.AddLine({0, 7.5, 190, 7.5});
  vehiculo.header.height = 9;
  platform::report::Band& d = r.Detail();
  d.height = 11;
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  d.AddExpression({0, 0, 45, 5}, [](const RowView& f) { return "Salida: " + f.Text("FECHA_SALE"); });
  d.AddExpression({45, 0, 45, 5}, [](const RowView& f) { return "Expediente: " + f.Text("S_EXPEDIENTE"); });
  d.AddExpression({90, 0, 100, 5}, [](const RowView& f) { return "Conductor: " + f.Text("S_CONDUCTOR"); });
  d.AddExpression({0, 5, 70, 5}, [](const RowView& f) { return "Servicio: " + f.Text("S_SERVICIO"); });
  d.AddExpression({70, 5, 40, 5}, [](const RowView& f) { return "Recorrido: " + f.Text("RECORRIDO"); });
  d.AddExpression({110, 5, 40, 5}, [](const RowView& f) { return "Ingresos: " + f.Text("INGRESOS"); });
  d.AddExpression({150, 5, 40, 5}, [](const RowView& f) { return "Gastos: " + f.Text("GASTOS"); });
  platform::report::SubDetail& sub =
      r.AddSubDetail("GastosRuta", &lineas, [&lineas, &gastos, &total_gastos](const RowView& f) {
        lineas.Clear();
        total_gastos = 0;
        const auto it = gastos.find(f.Value("COD_RUTA").toInt());
        if (it == gastos.end()) return;
        for (const TLineaGastoListado& l : it->second) {
          total_gastos += l.total;
          lineas.AddRow({common::TextoFecha(l.fecha), l.gasto, common::FormatearNumero(l.cantidad, 2),
                         common::FormatearNumero(l.precio, 2), common::FormatearNumero(l.total, 2)});
        }
      });
  sub.header.height = 6;
  sub.header.AddLabel({10, 0, 25, 5}, "Fecha").Bold();
  sub.header.AddLabel({35, 0, 70, 5}, "Tipo de Gasto").Bold();
  sub.header.AddLabel({105, 0, 25, 5}, "Cantidad").Bold().Align(derecha);
  sub.header.AddLabel({130, 0, 30, 5}, "Precio").Bold().Align(derecha);
  sub.header.AddLabel({160, 0, 30, 5}, "Total").Bold().Align(derecha);
  sub.detail.height = 5;
  sub.detail.AddExpression({10, 0, 25, 5}, [](const RowView& f) { return f.Text("FECHA"); });
  sub.detail.AddExpression({35, 0, 70, 5}, [](const RowView& f) { return f.Text("GASTO"); });
  sub.detail.AddExpression({105, 0, 25, 5}, [](const RowView& f) { return f.Text("CANTIDAD"); }).Align(derecha);
  sub.detail.AddExpression({130, 0, 30, 5}, [](const RowView& f) { return f.Text("PRECIO"); }).Align(derecha);
  sub.detail.AddExpression({160, 0, 30, 5}, [](const RowView& f) { return f.Text("TOTAL"); }).Align(derecha);
  sub.footer.height = 7;
  sub.footer
      .AddExpression({100, 1, 90, 5},
                     [&total_gastos](const RowView&) {
                       return "Totales Gastos Ruta " + common::FormatearNumero(total_gastos, 2);
                     })
      .Bold()
      .Align(derecha);
  r.SetSource(&hojas);
  return r.Prepare();
}

}  // namespace routes
