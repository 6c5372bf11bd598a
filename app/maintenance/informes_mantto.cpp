/*
 * Turns the choices for a maintenance report into the options of the kit's line report and draws
 * the headings and record bands special to vehicles and machines. A caller fills
 * TOpcionesInformeMantto, from the filter criteria or from a record kind, and passes it to
 * InformeMantto. That maps the fields, table names and footer texts, attaches the band functions
 * and runs kit::InformeLineas, which prints the pages and returns the footers. These are then
 * translated to this report's own levels.
 */
#include "app/maintenance/informes_mantto.h"

#include "app/catalogues/informe_catalogo.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"

namespace mantto {

using platform::report::Band;
using platform::report::RowView;

// A single vehicle drops the company footer, but the task report still prints the company heading:
// SoloUno with listaTareas gives CabeceraEmpresa true and PieEmpresa false. Tipo stays null, which
// InformeMantto takes as the vehicle kind.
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

// A field without a value reads as 0 here, so callers that must tell a missing value from a stored
// 0 test isValid first.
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
  // Anything under 1 prints blank, since the text has no decimals: 0.4 gives nothing, 1250 is
  // printed.
  d.AddExpression({68, 0, 25, 5}, [](const RowView& v) {
    return Num(v, "KILOMETROS") >= 1 ? common::FormatearNumero(Num(v, "KILOMETROS"), 0) : QString();
  });
  d.AddLabel({100, 0, 20, 5}, QStringLiteral("Horas")).Bold();
  // Unlike the kilometres, only a missing value is blank; stored hours of 0 are printed.
  d.AddExpression({120, 0, 18, 5}, [](const RowView& v) {
    return v.Value(QStringLiteral("HORAS")).isValid() ? common::FormatearImporte(Num(v, "HORAS")) : QString();
  });
  d.height = 6;
  catalogos::AnadirNotas(d, tituloNotas, "OBSERVACIONES", 0, 30);
}

// The machine's heading: plate, make and model, its code and type.
void CabeceraEquipo(Band& b, const QString& campoCodigo) {
  b.AddExpression({0, 1, 120, 6}, [](const RowView& v) {
     return v.Text("MATRI_EQUI") + ", " + v.Text("MARCA_EQUI") + "  " + v.Text("MODELO_EQUI");
   }).Bold();
  b.AddLabel({125, 1, 15, 6}, QStringLiteral("Código")).Bold();
  b.AddDataText({140, 1, 30, 6}, campoCodigo);
  b.AddLabel({175, 1, 28, 6}, QStringLiteral("Tipo equipo")).Bold();
  b.AddDataText({203, 1, 70, 6}, "S_EQUIPO");
  b.AddLine({0, 7.5, 277, 7.5});
  b.height = 9;
}

// A machine's record: date, hours (and the machine's working hours),
// workshop, invoice, the staged task names when the report prints them in
// the band, and its notes.
void BandaManttoEqui(Band& d, bool horasEquipo, bool tareasEnBanda) {
  const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha", "FECHA", 25},
                                           {140, 0, "Taller", "S_TALLER", 60},
                                           {220, 0, "Factura", "FACTURA", 35}};
  catalogos::AnadirDatos(d, datos, 20, 25);
  // Draws a caption at x and its value 15 further on, 22 wide: 48 gives a value from 63 to 85, and
  // 90 one from 105 to 127, clear of the workshop at 140. The inner function runs at printing time
  // and keeps only the pointer `campo`, so pass it string literals.
  auto horas = [&d](double x, const char* campo) {
    d.AddLabel({x, 0, 15, 5}, QStringLiteral("Horas")).Bold();
    d.AddExpression({x + 15, 0, 22, 5}, [campo](const RowView& v) {
       return v.Value(QString::fromLatin1(campo)).isValid() ? common::FormatearImporte(Num(v, campo)) : QString();
     }).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  horas(48, "HORAS");
  if (horasEquipo) horas(90, "HORAS_TRABAJO");
  d.height = 6;
  // The tasks take a second row at 6, hence the height of 12; both fields stretch because the
  // staged text may not fit on one line.
  if (tareasEnBanda) {
    d.AddLabel({0, 6, 20, 5}, QStringLiteral("Tareas")).Bold();
    d.AddDataText({20, 6, 115, 5}, "TAREAS").Stretch();
    d.AddLabel({140, 6, 25, 5}, QStringLiteral("Otras Tareas")).Bold();
    d.AddDataText({165, 6, 110, 5}, "OTRAS_TAREAS").Stretch();
    d.height = 12;
  }
  catalogos::AnadirNotas(d, QStringLiteral("Observaciones"), "NOTAS", 0, 30);
}

// The kit's group level becomes Vehiculo for machines too, whose group is the plate. Documento
// shares the report's level only to keep the switch complete.
TPieInformeMantto::TNivel Nivel(kit::TPieInforme::TNivel n) {
  switch (n) {
    case kit::TPieInforme::TNivel::Grupo:
      return TPieInformeMantto::TNivel::Vehiculo;
    case kit::TPieInforme::TNivel::Empresa:
      return TPieInformeMantto::TNivel::Empresa;
    case kit::TPieInforme::TNivel::Documento:  // these reports print no document footer
    case kit::TPieInforme::TNivel::Informe:
      break;
  }
  return TPieInformeMantto::TNivel::Informe;
}

}  // namespace

// Picks the staged list and the line tables from one side, live or history, so that rows and lines
// match. The options keep a pointer to `tipo`, which must outlive them. Naming the task tables,
// done only for the machines' history, is what makes InformeMantto print headed task lists instead
// of text in the band.
TOpcionesInformeMantto OpcionesInformeTipo(const TTipoMantto& tipo, bool historico) {
  TOpcionesInformeMantto o;
  o.Tipo = &tipo;
  o.Lista = historico ? tipo.ListaHistoInforme : tipo.ListaInforme;
  o.CampoVehiculo = QString::fromLatin1(tipo.GrupoInforme);
  auto tabla = [historico](const TTablasLineas& t) { return std::string(historico ? t.historico : t.vivo); };
  o.TablaManoObra = tabla(tipo.ManoObra);
  o.TablaMateriales = tabla(tipo.Materiales);
  o.TablaTrabajoExterno = tabla(tipo.TrabajoExterno);
  if (tipo.Equipo && historico) {
    // The history rows: the company as S_EMPRESA, the machine's own code,
    // no working hours; the tasks read from the history.
    o.CampoEmpresa = QStringLiteral("S_EMPRESA");
    o.CampoCodigo = QStringLiteral("COD_UNIDAD");
    o.HorasEquipo = false;
    o.TablaTareas = tipo.TareasHisto;
    o.TablaOtrasTareas = tipo.OtrasTareasHisto;
  }
  return o;
}

TInformeMantto InformeMantto(const calc::CalcContext& ctx, const TOpcionesInformeMantto& opciones,
                             const QString& indice) {
  kit::TOpcionesInformeLineas o;
  o.Titulo = opciones.Titulo;
  const TTipoMantto& tipo = opciones.Tipo != nullptr ? *opciones.Tipo : TipoManttoVehiculo();
  o.Lista = opciones.Lista;
  o.CampoClave = QStringLiteral("COD_MANTTO");
  // The owner's key has one name in the staged list and another in the line tables. It goes with
  // COD_MANTTO to find a record's lines, so both names must come from the same kind.
  o.CampoPropietario = QString::fromLatin1(tipo.ClaveInforme);
  o.CampoPropietarioLinea = QString::fromLatin1(tipo.Clave);
  o.CampoEmpresa = opciones.CampoEmpresa;
  o.CampoGrupo = opciones.CampoVehiculo;
  o.CabeceraEmpresa = opciones.CabeceraEmpresa;
  o.PieEmpresa = opciones.PieEmpresa;
  o.ManoObra = opciones.ManoObra;
  o.Materiales = opciones.Materiales;
  o.TablaManoObra = opciones.TablaManoObra;
  o.TablaMateriales = opciones.TablaMateriales;
  o.TablaTrabajoExterno = opciones.TablaTrabajoExterno;
  // Machines without task tables print their staged text in the band and leave o.Tareas empty, so
  // the tasks are not printed twice. Vehicles take their lists from the two staged tables whatever
  // the options say; machines with task tables read theirs from the main database.
  const bool tareasEnBanda = tipo.Equipo && opciones.TablaTareas.empty();
  if (!tipo.Equipo) {
    o.Tareas = {{QStringLiteral("Tareas"), "ListaTarMttoReali", QStringLiteral(" TAREAS REALIZADAS"),
                 QStringLiteral("S_TAREA")},
                {QStringLiteral("OtrasTareas"), "ListaOTMttoReali", QStringLiteral(" OTRAS TAREAS REALIZADAS"),
                 QStringLiteral("S_TAREA")}};
  } else if (!tareasEnBanda) {
    o.Tareas = {{QStringLiteral("Tareas"), opciones.TablaTareas, QStringLiteral(" TAREAS REALIZADAS"),
                 QStringLiteral("S_TAREA"), calc::TBase::Principal},
                {QStringLiteral("OtrasTareas"), opciones.TablaOtrasTareas,
                 QStringLiteral(" OTRAS TAREAS REALIZADAS"), QStringLiteral("S_TAREA"), calc::TBase::Principal}};
  }
  o.PieGrupo = {QString::fromUtf8(tipo.TituloPieGrupo), QString::fromUtf8(tipo.TotalPieGrupo),
                tipo.Equipo ? QStringLiteral("Trab.Ext. Total MO") : QStringLiteral("Trab.Ext. Total M O")};
  o.PieEmpresaTextos = {QStringLiteral("Totales Empresa"), QStringLiteral("Total Empresa:")};
  o.PieInforme = {QStringLiteral("Totales"), QStringLiteral("Total:")};
  // The page heading captures the logo and the configuration by reference, so `logo` has to stay
  // alive until InformeLineas has returned.
  const QImage logo = catalogos::LogoInstalacion(ctx);
  const app::shell::TConfig& config = ctx.Config();
  o.Cabecera = [&config, &logo, titulo = opciones.Titulo](platform::report::Report& r) {
    catalogos::CabeceraCatalogo(r, config, titulo, logo);
    r.PageHeader().AddLabel({177, 0, 100, 6}, config.Usuario).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  if (tipo.Equipo) {
    o.CabeceraGrupo = [campo = opciones.CampoCodigo](Band& b) { CabeceraEquipo(b, campo); };
    o.Documento = [horas = opciones.HorasEquipo, tareasEnBanda](Band& d) { BandaManttoEqui(d, horas, tareasEnBanda); };
  } else {
    o.CabeceraGrupo = CabeceraVehiculo;
    o.Documento = [tituloNotas = opciones.TituloNotas](Band& d) { BandaMantto(d, tituloNotas); };
  }

  kit::TInformeLineas hecho = kit::InformeLineas(ctx, o, indice);
  TInformeMantto informe;
  informe.Paginas = std::move(hecho.Paginas);
  // Footers keep the order in which the kit returned them; the key is moved out of `hecho`, which
  // is not used afterwards.
  for (kit::TPieInforme& p : hecho.Pies) informe.Pies.push_back({Nivel(p.Nivel), std::move(p.Clave), p.Totales});
  return informe;
}

}  // namespace mantto
