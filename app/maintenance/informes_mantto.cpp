#include "app/maintenance/informes_mantto.h"

#include "app/catalogues/informe_catalogo.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"

namespace mantto {

using platform::report::Band;
using platform::report::RowView;

TOpcionesInformeMantto OpcionesInformeMantto(const TCriteriosListaMantto& c, bool listaTareas) {
  TOpcionesInformeMantto o;
  o.Titulo = (QStringLiteral("Tareas de Mantenimiento") + c.TituloOrden).left(83);
  o.TituloNotas = listaTareas ? QStringLiteral("Observaciones") : QStringLiteral("Notas");
  o.CabeceraEmpresa = listaTareas || !c.SoloUno;
  o.PieEmpresa = !c.SoloUno;
  o.ManoObra = c.ManoObra;
  o.Materiales = c.Materiales;
  return o;
}

namespace {

double Num(const RowView& v, const char* campo) { return v.Value(QString::fromLatin1(campo)).toDouble(); }

// The vehicle's heading: plate, make and model, its code and type.
void CabeceraVehiculo(Band& b) {
  b.AddExpression({0, 1, 120, 6}, [](const RowView& v) {
     return v.Text("S_MATRICULA") + ", " + v.Text("MARCA") + "  " + v.Text("MODELO");
   }).Bold();
  b.AddLabel({125, 1, 15, 6}, QStringLiteral("Código")).Bold();
  b.AddDataText({140, 1, 30, 6}, "COD_UNIDAD");
  b.AddLabel({175, 1, 28, 6}, QStringLiteral("Tipo vehículo")).Bold();
  b.AddDataText({203, 1, 70, 6}, "TIPO_VEHI");
  b.AddLine({0, 7.5, 277, 7.5});
  b.height = 9;
}

// The record's band (date, kilometres, hours, workshop, invoice) and its
// notes.
void BandaMantto(Band& d, const QString& tituloNotas) {
  const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha", "FECHA", 25},
                                           {140, 0, "Taller", "TALLER", 60},
                                           {220, 0, "Factura", "FACTURA", 35}};
  catalogos::AnadirDatos(d, datos, 20, 25);
  // Kilometres "#,###,###" and hours "#,###,##0.00", blank when none.
  d.AddLabel({45, 0, 20, 5}, QStringLiteral("Kilómetros")).Bold();
  d.AddExpression({68, 0, 25, 5}, [](const RowView& v) {
    return Num(v, "KILOMETROS") >= 1 ? common::FormatearNumero(Num(v, "KILOMETROS"), 0) : QString();
  });
  d.AddLabel({100, 0, 20, 5}, QStringLiteral("Horas")).Bold();
  d.AddExpression({120, 0, 18, 5}, [](const RowView& v) {
    return v.Value(QStringLiteral("HORAS")).isValid() ? common::FormatearImporte(Num(v, "HORAS")) : QString();
  });
  d.height = 6;
  catalogos::AnadirNotas(d, tituloNotas, "OBSERVACIONES", 0, 30);
}

TPieInformeMantto::TNivel Nivel(kit::TPieInforme::TNivel n) {
  switch (n) {
    case kit::TPieInforme::TNivel::Grupo:
      return TPieInformeMantto::TNivel::Vehiculo;
    case kit::TPieInforme::TNivel::Empresa:
      return TPieInformeMantto::TNivel::Empresa;
    case kit::TPieInforme::TNivel::Informe:
      break;
  }
  return TPieInformeMantto::TNivel::Informe;
}

}  // namespace

TInformeMantto InformeMantto(const calc::CalcContext& ctx, const TOpcionesInformeMantto& opciones,
                             const QString& indice) {
  kit::TOpcionesInformeLineas o;
  o.Titulo = opciones.Titulo;
  o.Lista = "ListaMantto";
  o.CampoClave = QStringLiteral("COD_MANTTO");
  o.CampoPropietario = QStringLiteral("MATRICULA");
  o.CampoPropietarioLinea = QStringLiteral("Matricula");
  o.CampoEmpresa = QStringLiteral("EMPRESA");
  o.CampoGrupo = opciones.CampoVehiculo;
  o.CabeceraEmpresa = opciones.CabeceraEmpresa;
  o.PieEmpresa = opciones.PieEmpresa;
  o.ManoObra = opciones.ManoObra;
  o.Materiales = opciones.Materiales;
  o.TablaManoObra = opciones.TablaManoObra;
  o.TablaMateriales = opciones.TablaMateriales;
  o.TablaTrabajoExterno = opciones.TablaTrabajoExterno;
  o.Tareas = {{QStringLiteral("Tareas"), "ListaTarMttoReali", QStringLiteral(" TAREAS REALIZADAS"),
               QStringLiteral("S_TAREA")},
              {QStringLiteral("OtrasTareas"), "ListaOTMttoReali", QStringLiteral(" OTRAS TAREAS REALIZADAS"),
               QStringLiteral("S_TAREA")}};
  o.PieGrupo = {QStringLiteral("Totales vehículo"), QStringLiteral("Total Vehículo:"),
                QStringLiteral("Trab.Ext. Total M O")};
  o.PieEmpresaTextos = {QStringLiteral("Totales Empresa"), QStringLiteral("Total Empresa:")};
  o.PieInforme = {QStringLiteral("Totales"), QStringLiteral("Total:")};
  const QImage logo = catalogos::LogoInstalacion(ctx);
  const app::shell::TConfig& config = ctx.Config();
  o.Cabecera = [&config, &logo, titulo = opciones.Titulo](platform::report::Report& r) {
    catalogos::CabeceraCatalogo(r, config, titulo, logo);
    r.PageHeader().AddLabel({177, 0, 100, 6}, config.Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  o.CabeceraGrupo = CabeceraVehiculo;
  o.Documento = [tituloNotas = opciones.TituloNotas](Band& d) { BandaMantto(d, tituloNotas); };

  kit::TInformeLineas hecho = kit::InformeLineas(ctx, o, indice);
  TInformeMantto informe;
  informe.Paginas = std::move(hecho.Paginas);
  for (kit::TPieInforme& p : hecho.Pies) informe.Pies.push_back({Nivel(p.Nivel), std::move(p.Clave), p.Totales});
  return informe;
}

}  // namespace mantto
