/*
 * Builds two printed reports of pending maintenance as prepared pages. Each copies its vehicle
 * rows into memory, reads the tasks it needs in one query, and has a sub-detail refill one shared
 * task buffer from the vehicle row it is given. The list makes one report per company and joins
 * their pages; the work order is a single report over the local ListaMantto table, which must be
 * staged beforehand. Row sources and the task buffer are passed by address, so they have to
 * outlive Prepare.
 */
#include "app/maintenance/pendiente_informes.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/filas_copiadas.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "common/controles_fecha.h"
#include "engine/files/text/codepage.h"
#include "platform/report/report.h"

namespace mantto {

namespace {

namespace rep = platform::report;

// The pending tasks of the printed vehicles (one vehicle's, or every
// vehicle's) read in one query, in the order a vehicle's own tasks print
// (by name, then as written), kept by vehicle: a report of many vehicles
// costs one request, not one per vehicle.
class TTareasPdtesLeidas {
 public:
  // A code of zero or less drops the Where condition, so the tasks of every vehicle are read.
  // grupos_ is built from the opened q_, so q_ must stay declared before it: members are
  // initialised in declaration order.
  TTareasPdtesLeidas(const calc::CalcContext& ctx, int vehiculo)
      : q_(ctx, calc::TBase::Principal,
           {"Select Matricula, S_Tarea, Estado, Codigo Into Memory DbPdte from QManttoPdte",
            vehiculo > 0 ? "Where Matricula = " + std::to_string(vehiculo) : std::string(),
            "Order By S_Tarea, Codigo"}),
        grupos_(q_.Abrir(), "MATRICULA") {}

  // Clears first because one buffer serves each vehicle in turn; otherwise the previous vehicle's
  // tasks would print again.
  void Llenar(int vehiculo, rep::MemoryRows& tareas) const {
    tareas.Clear();
    for (const kit::TFilaCopiada& t : grupos_.De(vehiculo)) tareas.AddRow({Texto(t, "S_TAREA"), Texto(t, "ESTADO")});
  }

 private:
  // A null or otherwise non-string field becomes an empty text; strings are converted from the
  // ANSI code page.
  static QString Texto(const kit::TFilaCopiada& fila, std::string_view campo) {
    const engine::TValue& v = fila.Valor(campo);
    return v.GetKind() == engine::TValue::Kind::String ? QString::fromStdString(engine::AnsiToUtf8(v.String()))
                                                       : QString();
  }

  calc::TConsulta q_;
  kit::TFilasPorClave grupos_;
};

// "Tareas pendientes" and one line per task under each printed vehicle.
void AnadirTareas(const TTareasPdtesLeidas& leidas, rep::Report& r, rep::MemoryRows& tareas, bool conEstado) {
  // Both captures are references, so leidas and tareas must live until Prepare has returned.
  // COD_MATRI joins the tasks to their vehicle, which is why both reports carry that column
  // without printing it.
  rep::SubDetail& sub = r.AddSubDetail("Tareas", &tareas, [&leidas, &tareas](const rep::RowView& vehiculo) {
    leidas.Llenar(vehiculo.Value("COD_MATRI").toInt(), tareas);
  });
  sub.header.AddLabel({10, 0, 60, 6}, QStringLiteral("Tareas pendientes")).Bold();
  sub.detail.height = 5;
  sub.detail.AddDataText({15, 0, 100, 5}, "S_TAREA");
  if (conEstado) sub.detail.AddDataText({115, 0, 75, 5}, "ESTADO");
}

// Pages of one report after another, numbered on.
void Unir(rep::PreparedReport& informe, rep::PreparedReport parte) {
  if (informe.pages.empty()) {
    informe = std::move(parte);
    return;
  }
  for (rep::PreparedPage& pagina : parte.pages) {
    for (rep::DrawItem& item : pagina.items) {
      // The page is not appended yet, so its number is the current count plus one: after three
      // joined pages, the next part starts at 4.
      if (item.type == rep::DrawItem::Type::PageNumber) item.page_number = informe.PageCount() + 1;
    }
    informe.pages.push_back(std::move(pagina));
  }
}

}  // namespace

rep::PreparedReport InformeTareasPendientes(const calc::CalcContext& ctx, const TManttoPendiente& pendiente,
                                            bool soloUno) {
  const QString titulo = QStringLiteral("Tareas de mantenimiento pendientes");
  const QStringList campos = {"S_EMPRESA", "COD_UNIDAD", "S_MATRICULA", "S_TIPO_VEHI", "S_MARCA", "S_MODELO",
                              "COD_MATRI"};
  // The vehicles by company, in the window's order within each.
  std::vector<QString> empresas;
  std::map<QString, rep::MemoryRows> porEmpresa;
  for (const TVehiculoPendiente& v : pendiente.Vehiculos()) {
    // Codigo is matched against the window's selection, whereas Vehiculo, added last to the row,
    // is the key used to find the tasks.
    if (soloUno && v.Codigo != pendiente.Seleccionado()) continue;
    // The rows of a company are created at its first vehicle, and empresas remembers that order,
    // since the map alone would sort by name: vehicles of B, A, B give report B with two vehicles,
    // then report A.
    auto [it, nueva] = porEmpresa.try_emplace(v.Empresa, campos);
    if (nueva) empresas.push_back(v.Empresa);
    it->second.AddRow({v.Empresa, v.CodUnidad, v.Matricula, v.TipoVehi, v.Marca, v.Modelo, v.Vehiculo});
  }
  const QImage logo = catalogos::LogoInstalacion(ctx);
  rep::PreparedReport informe;
  if (empresas.empty()) return informe;
  int unico = 0;
  if (soloUno) {
    for (const TVehiculoPendiente& v : pendiente.Vehiculos()) {
      if (v.Codigo == pendiente.Seleccionado()) unico = v.Vehiculo;
    }
  }
  // Zero asks for the tasks of all vehicles; Llenar still picks by vehicle, so the wider read
  // prints nothing extra.
  const TTareasPdtesLeidas leidas(ctx, soloUno ? std::max(unico, 0) : 0);
  for (const QString& empresa : empresas) {
    rep::MemoryRows tareas({"S_TAREA", "ESTADO"});
    rep::Report r;
    r.title = titulo;
    r.SetSource(&porEmpresa.at(empresa));
    r.SetPrintTime(ctx.estado->Reloj.Ahora());
    catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, logo);
    r.PageHeader().AddSystemData({150, 12, 40, 6}, rep::SystemField::Date);
    rep::Group& grupo = r.AddGroupByField("S_EMPRESA");
    grupo.header.AddDataText({0, 0, 150, 6}, "S_EMPRESA").Bold();
    rep::Band& d = r.Detail();
    d.AddDataText({0, 0, 25, 6}, "COD_UNIDAD");
    d.AddDataText({25, 0, 30, 6}, "S_MATRICULA").Bold();
    d.AddDataText({55, 0, 45, 6}, "S_TIPO_VEHI");
    d.AddDataText({100, 0, 45, 6}, "S_MARCA");
    d.AddDataText({145, 0, 45, 6}, "S_MODELO");
    AnadirTareas(leidas, r, tareas, true);
    Unir(informe, r.Prepare());
  }
  return informe;
}

// Prints one detail row per ListaMantto record. The company comes from the window's selected
// vehicle and is repeated in each row, while the order number in the heading is that of the last
// record read.
rep::PreparedReport InformeParteTaller(const calc::CalcContext& ctx, const TManttoPendiente& pendiente) {
  const QString titulo = QStringLiteral("Parte de trabajo");
  rep::MemoryRows filas({"NUM_PEDIDO", "S_MATRICULA", "KILOMETROS", "HORAS", "MARCA_MODELO", "S_EMPRESA",
                         "COD_MATRI"});
  QString empresa, pedido;
  int unico = 0, vehiculos = 0;  // the staged vehicle when there is only one
  for (const TVehiculoPendiente& v : pendiente.Vehiculos()) {
    if (v.Codigo == pendiente.Seleccionado()) empresa = v.Empresa;
  }
  {
    calc::TTabla lista(ctx, calc::TBase::Local, "ListaMantto");
    for (lista->First(); !lista->Eof(); lista->Next()) {
      const int vehiculo = calc::Entero(lista.Campo("MATRICULA"));
      pedido = calc::Texto(lista.Campo("NUM_PEDIDO"));
      int km = 0;
      double horas = 0;
      // The counters are assigned only after LeerVehiculo has returned, so a runtime_error leaves
      // both at 0 and the row is still added.
      try {
        const TVehiculoMantto datos = LeerVehiculo(ctx, vehiculo);
        km = datos.Kilometros;
        horas = datos.TotalHoras;
      } catch (const std::runtime_error&) {
        // A notice row whose vehicle is gone: no counters.
      }
      filas.AddRow({calc::Texto(lista.Campo("NUM_PEDIDO")), calc::Texto(lista.Campo("S_MATRICULA")),
                    common::FormatearNumero(km, 0), common::FormatearImporte(horas),
                    calc::Texto(lista.Campo("MARCA")) + " - " + calc::Texto(lista.Campo("MODELO")), empresa, vehiculo});
      // Holds a code only while a single record has been seen: records 7 and 9 take it to 7, then
      // to 0, which makes the query below read all vehicles.
      unico = vehiculos == 0 ? vehiculo : 0;
      ++vehiculos;
    }
  }
  const TTareasPdtesLeidas leidas(ctx, unico);
  rep::MemoryRows tareas({"S_TAREA", "ESTADO"});
  rep::Report r;
  r.title = titulo;
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, catalogos::LogoInstalacion(ctx));
  rep::Band& cabecera = r.PageHeader();
  // Extends the header laid out by CabeceraCatalogo, so the height must be read after that call:
  // if it is 20, the order number goes at 20, the company at 27 and the band ends at 34.
  const double y = cabecera.height;
  cabecera.height = y + 14;
  cabecera.AddSystemData({150, y - 6, 40, 6}, rep::SystemField::Date);
  cabecera.AddLabel({0, y, 45, 6}, QStringLiteral("HOJA DE TRABAJO Nº:")).Bold();
  cabecera.AddLabel({45, y, 40, 6}, pedido);
  cabecera.AddLabel({100, y, 20, 6}, QStringLiteral("FECHA:")).Bold();
  cabecera.AddLabel({0, y + 7, 20, 6}, QStringLiteral("Empresa:")).Bold();
  cabecera.AddLabel({20, y + 7, 100, 6}, empresa);
  rep::Band& d = r.Detail();
  d.height = 14;
  const catalogos::TDatoInforme datos[] = {{0, 0, "MATRICULA:", "S_MATRICULA"},
                                           {60, 0, "KILOMETROS:", "KILOMETROS"},
                                           {125, 0, "HORAS:", "HORAS"},
                                           {0, 7, "MARCA Y MODELO:", "MARCA_MODELO", 120}};
  catalogos::AnadirDatos(d, datos, 35, 30);
  AnadirTareas(leidas, r, tareas, false);
  // The boxes filled by hand.
  rep::Band& resumen = r.Summary();
  resumen.height = 110;
  resumen.AddLabel({0, 2, 80, 6}, QStringLiteral("HORAS DE TRABAJO")).Bold();
  const char* horas[] = {"FECHA", "MEC", "H. INICIO", "H. FIN", "TOTAL"};
  for (int juego = 0; juego < 2; ++juego) {
    for (int i = 0; i < 5; ++i) {
      resumen.AddLabel({juego * 95.0 + i * 19.0, 9, 19, 6}, QString::fromUtf8(horas[i])).Bold();
    }
  }
  // Seven lines bound six rows of 6, from 15 down to 51, clear of the next heading at 55. The
  // materials grid repeats this from 68 to 104, within the band's height of 110.
  for (int fila = 0; fila <= 6; ++fila) resumen.AddLine({0, 15 + fila * 6.0, 190, 15 + fila * 6.0});
  resumen.AddLabel({0, 55, 80, 6}, QStringLiteral("MATERIALES")).Bold();
  const char* materiales[] = {"CANTIDAD", "REFERENCIA", "PIEZA", "PROV", "ALBARAN", "PVP"};
  const double x[] = {0, 25, 60, 130, 150, 170};
  for (int i = 0; i < 6; ++i) resumen.AddLabel({x[i], 62, 25, 6}, QString::fromUtf8(materiales[i])).Bold();
  for (int fila = 0; fila <= 6; ++fila) resumen.AddLine({0, 68 + fila * 6.0, 190, 68 + fila * 6.0});
  return r.Prepare();
}

}  // namespace mantto
