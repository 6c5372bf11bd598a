/*
 * Measures how long whole-fleet reports, exports and windows take, one run at a time, and notes
 * time, traffic, peak memory, output and CPU time of each in medidas.txt. The list of runs is
 * built first, as closures over one TCensoFlota, and a single loop then prepares, measures and
 * notes each one. The runs share the program's data context, a temporary folder for the PDFs and
 * workbooks, and the vehicle the dialogs start on. List order matters: the print of the pending
 * tasks needs the window that the run before it opened, and CENSO_FLOTA_TRAS goes on by position.
 * A run that throws is noted in flota-fallos.txt and the next one still goes ahead.
 */
#include "app/programa/censo_flota.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>
#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/breakdowns/exportar_averias.h"
#include "app/breakdowns/informe_averias.h"
#include "app/breakdowns/lista_averias.h"
#include "app/calc/avisos_mantto_flota.h"
#include "app/calc/calc_datos.h"
#include "app/controls/exportar_controles.h"
#include "app/controls/informe_controles.h"
#include "app/controls/informe_controles_equi.h"
#include "app/equipfuel/informe_combus_equi.h"
#include "app/equipment/exportar_averias_equi.h"
#include "app/equipment/exportar_histo_mantto_equi.h"
#include "app/equipment/informe_equipos.h"
#include "app/equipment/informe_histo_mantto_equi.h"
#include "app/equipment/informe_mantto_equi.h"
#include "app/equipment/informe_pendientes_equipo.h"
#include "app/equipment/pendientes_equipo.h"
#include "app/fuel/exportar_combus.h"
#include "app/fuel/forms/informe_lista_combus_rep.h"
#include "app/incidents/exportar_accidentes.h"
#include "app/incidents/informe_accidentes.h"
#include "app/incidents/informe_multas.h"
#include "app/kit/informe_lineas.h"
#include "app/lists/entorno_programa.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/exportar_mantto.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/historico_mantto.h"
#include "app/maintenance/informes_mantto.h"
#include "app/maintenance/mantto_pendiente.h"
#include "app/maintenance/pendiente_informes.h"
#include "app/maintenance/prox_mantto_vista.h"
#include "app/shell/anotar_peticiones.h"
#include "app/shell/programa.h"
#include "app/tyres/exportar_ruedas.h"
#include "app/tyres/informes_ruedas.h"
#include "app/vehreports/dialogo_listados.h"
#include "app/vehreports/informe_gastos.h"
#include "app/vehreports/listados_matri.h"
#include "app/vehreports/pantalla_gasto_km.h"
#include "app/vehreports/simulacion.h"
#include "common/mensajes.h"
#include "platform/report/report.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace app::shell::programa {

namespace {

// One whole-fleet run: what it produced (pages or rows). `preparar`, when
// set, runs before it unmeasured (say, the rows a run prints that the
// workstation keeps for itself).
struct TCorridaFlota {
  // Names the run in the output files and is what the environment variables are matched against:
  // CENSO_FLOTA_TRAS needs the whole name in the same case, CENSO_FLOTA_SOLO a part of it in
  // either case. It goes into tab-separated lines, so it must hold no tab or line break.
  QString nombre;
  // Returns the pages, rows or listed items produced, 0 when there was nothing to print. It may
  // throw: the loop catches it and notes -1 as the amount.
  std::function<long long()> ejecutar;
  // If it throws a std::exception, that is noted as "(preparing)" and the run is measured all the
  // same, on whatever data is there.
  std::function<void()> preparar = {};
};

// The process's peak resident memory since the last reset, in MB.
long long PicoMemoriaFlotaMb() {
  // 0 is returned both when the file cannot be opened and when it has no VmHWM line, so 0 in the
  // column means unknown.
  QFile estado(QStringLiteral("/proc/self/status"));
  if (!estado.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
  for (const QByteArray& linea : estado.readAll().split('\n')) {
    // The kernel gives the figure in kB: "VmHWM:   204800 kB" loses its 6-character label, is
    // simplified to "204800 kB", and its first word divided by 1024 gives 200. The division drops
    // any part of a MB.
    if (linea.startsWith("VmHWM:")) return linea.mid(6).simplified().split(' ').value(0).toLongLong() / 1024;
  }
  return 0;
}

// The CPU time the process has used (user and system), in ms: on a busy
// machine a run's own work, where its wall time also holds the waits for
// the cores.
long long TiempoCpuMs() {
  rusage uso{};
  if (getrusage(RUSAGE_SELF, &uso) != 0) return 0;
  // Seconds and microseconds are joined into whole ms: 3 s and 250000 us give 3 * 1000 + 250 =
  // 3250. The threads of the process are counted together, so a run that uses several cores can
  // show more CPU time than wall time.
  const auto ms = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  return ms(uso.ru_utime) + ms(uso.ru_stime);
}

// Starts the peak over (Linux: "5" to clear_refs), so that each run notes
// its own peak rather than the largest so far.
void ReiniciarPicoMemoria() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  // The peak restarts from what is resident now, not from zero, so memory kept by earlier runs
  // still counts in the next figure. Where the file cannot be opened nothing is reset, and the
  // peak noted is the largest so far.
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// The code of the first record the query returns, in no set order, or 0 when the fleet has no
// vehicles. The dialogs and reports need some vehicle to start on even when they are then told to
// take them all.
int PrimerVehiculo(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbPrimeroCenso from Matriculas"});
  q.Abrir();
  return q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("CODIGO"));
}

// Holds what the runs share. Their closures keep `this`, so the object must outlive the list
// Corridas returns, as it does inside Ejecutar.
class TCensoFlota {
 public:
  // An empty `trafico` is accepted: the traffic columns are then 0. The temporary folder is made
  // here too, but whether that worked is checked in Ejecutar.
  TCensoFlota(app::shell::TPrograma& programa, const QString& carpeta, std::function<engine::TRemoteTraffic()> trafico)
      : ctx_(app::lists::ContextoPrograma(programa)), carpeta_(carpeta), trafico_(std::move(trafico)) {}

  // Returns false before any run when the folders or files cannot be made, and at the end when
  // writing medidas.txt failed. Runs that fail do not make it false.
  bool Ejecutar() {
    // Going on after a stopped run (CENSO_FLOTA_TRAS), the failures and
    // requests of the runs before it stay.
    const QIODevice::OpenMode nuevos =
        qEnvironmentVariableIsEmpty("CENSO_FLOTA_TRAS") ? QIODevice::WriteOnly : QIODevice::Append;
    // Opened to append in both modes, unlike the other two files: a fresh census adds its lines
    // after those already there, while failures and requests start over unless CENSO_FLOTA_TRAS is
    // set.
    QFile medidas(QDir(carpeta_).filePath(QStringLiteral("medidas.txt")));
    QFile fallos(QDir(carpeta_).filePath(QStringLiteral("flota-fallos.txt")));
    QFile peticiones(QDir(carpeta_).filePath(QStringLiteral("flota-peticiones.txt")));
    // mkpath has to come first, since opening a file does not create its folder; the || chain
    // keeps that order and stops at the first failure.
    if (!QDir().mkpath(carpeta_) || !temporal_.isValid() || !medidas.open(QIODevice::Append | QIODevice::Text) ||
        !fallos.open(nuevos | QIODevice::Text) || !peticiones.open(nuevos | QIODevice::Text))
      return false;
    QTextStream m(&medidas);
    QTextStream f(&fallos);
    QTextStream p(&peticiones);
    // Used twice for each run: the call before it sets the start and its text is dropped, the call
    // after it gives the line for flota-peticiones.txt.
    app::shell::TAnotacionPeticiones anotacion;
    // Every message a run shows gets its last button (No, Cancelar, Aceptar).
    common::TRespuestasSimuladas respuestas(
        [](const common::TDialogoMostrado& d) { return static_cast<int>(d.botones.size()) - 1; });
    const QStringList solo = RunsChosen();
    // CENSO_FLOTA_TRAS=NAME: the runs up to NAME's are left out (the script
    // goes on so after it stopped a run that went over its limits).
    QString tras = qEnvironmentVariable("CENSO_FLOTA_TRAS");
    const QString en_curso = QDir(carpeta_).filePath(QStringLiteral("flota-en-curso.txt"));
    // The whole list is built once, before the first measurement, and lives until the loop ends;
    // so does anything its closures hold, such as the pending tasks window.
    for (const TCorridaFlota& corrida : Corridas()) {
      // With runs A, B, C and the variable set to B, A is skipped, B clears `tras` and is skipped
      // too, and C is measured. A name that matches no run leaves them all out. This comes before
      // the CENSO_FLOTA_SOLO test, so the named run is found even if that filter would drop it.
      if (!tras.isEmpty()) {
        if (corrida.nombre == tras) tras.clear();
        continue;
      }
      // One matching part is enough, and an empty list keeps each run. A skipped run is not
      // prepared either, so a later run cannot count on what it would have left behind.
      if (!solo.isEmpty() && std::none_of(solo.begin(), solo.end(), [&corrida](const QString& parte) {
            return corrida.nombre.contains(parte, Qt::CaseInsensitive);
          }))
        continue;
      // Stays -1 when the run throws, which tells a failed run from one that had nothing to
      // produce (0).
      long long producido = -1;
      try {
        // Done before the marker is written and the counters are read, so neither the watcher's
        // limits nor the figures cover the preparation.
        if (corrida.preparar) corrida.preparar();
      } catch (const std::exception& e) {
        f << corrida.nombre << "\t(preparing) " << e.what() << '\n';
      }
      {
        // The run being measured, for a watcher that holds it to a time or
        // memory limit.
        QFile marca(en_curso);
        // The inner block closes the file before the run starts; otherwise the name could still
        // sit in the buffer while a watcher looks for it.
        if (marca.open(QIODevice::WriteOnly | QIODevice::Truncate)) marca.write(corrida.nombre.toUtf8() + '\n');
      }
      // After the preparation, whose own peak would otherwise be taken for the run's.
      ReiniciarPicoMemoria();
      // The session's counters only add up, so each run is the difference of two readings: 1200
      // requests before and 1350 after give 150.
      const engine::TRemoteTraffic antes = trafico_ ? trafico_() : engine::TRemoteTraffic{};
      anotacion.Anotar(antes, QString());
      const long long cpu = TiempoCpuMs();
      QElapsedTimer reloj;
      // Started last, so that reading the traffic and the CPU time stays out of the wall time.
      reloj.start();
      try {
        producido = corrida.ejecutar();
      } catch (const std::exception& e) {
        // The failure goes to flota-fallos.txt, but the run still gets its line in medidas.txt
        // with the cost up to the exception.
        f << corrida.nombre << '\t' << e.what() << '\n';
      } catch (...) {
        f << corrida.nombre << "\t(unknown error)\n";
      }
      // Read before anything else, so that the readings and the writing below do not add to the
      // run's time.
      const qint64 ms = reloj.elapsed();
      const engine::TRemoteTraffic despues = trafico_ ? trafico_() : engine::TRemoteTraffic{};
      // The columns follow medidas.txt of the window census (name, ms, requests, bytes sent, bytes
      // received, peak MB, amount) with the CPU ms added as an eighth at the end. The "flota:"
      // prefix keeps these lines apart from the windows'.
      m << "flota:" << corrida.nombre << '\t' << ms << '\t' << (despues.Requests - antes.Requests) << '\t'
        << (despues.BytesSent - antes.BytesSent) << '\t' << (despues.BytesReceived - antes.BytesReceived) << '\t'
        << PicoMemoriaFlotaMb() << '\t' << producido << '\t' << (TiempoCpuMs() - cpu) << '\n';
      p << anotacion.Anotar(despues, corrida.nombre) << '\n';
      // Flushed after each run, so that a process stopped in a later one leaves the finished lines
      // on disk.
      m.flush();
      p.flush();
      f.flush();
      // Removed once the figures are written: a marker still there after the process ended names
      // the run it was stopped in, the name CENSO_FLOTA_TRAS takes to go on after it.
      QFile::remove(en_curso);
    }
    return medidas.error() == QFile::NoError;
  }

 private:
  // CENSO_FLOTA_SOLO="part1;part2" keeps the runs whose name holds one of
  // the parts (case aside): a single run measured without the others.
  static QStringList RunsChosen() {
    // "Gasto;ruedas" gives two parts. Unset, empty or just ";" gives none, which the loop takes as
    // no filter; without SkipEmptyParts an empty part would match every name.
    return qEnvironmentVariable("CENSO_FLOTA_SOLO").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }

  // The folder is deleted together with this object, so nothing written through this path outlasts
  // the census. A name used twice means the same file.
  QString Archivo(const QString& nombre) const { return temporal_.filePath(nombre); }

  // A report's pages, written to PDF as "Imprimir" > save would.
  long long Paginas(const platform::report::PreparedReport& informe, const QString& nombre) const {
    // The PDF is written inside the measured run, so its cost counts. A failed write is thrown, to
    // reach flota-fallos.txt with the report's own message.
    QString error;
    if (!informe.ExportPdf(Archivo(nombre + QStringLiteral(".pdf")), &error)) throw std::runtime_error(error.toStdString());
    return informe.PageCount();
  }

  // The vehicle report dialog's kind `tipo` over every vehicle.
  long long Listado(int tipo) {
    // Set by whichever callback the dialog calls while Aceptar runs; if it calls none of them, the
    // listing counts 0 pages. It is declared before the dialog because the callbacks hold a
    // reference to it.
    std::optional<long long> paginas;
    vehreports::TDialogoListados::TEnlaces enlaces;
    enlaces.Mostrar = [&](const platform::report::PreparedReport& informe, const QString&) {
      paginas = Paginas(informe, QStringLiteral("listado-%1").arg(tipo));
    };
    // This listing is handed over to be printed elsewhere, so no pages are made here and its line
    // shows 0 as the amount.
    enlaces.ImprimirDotacion = [&](const std::string&) { paginas = 0; };
    // The expenses report is generated by the callback itself. It tells the dialog whether there
    // was one, and `paginas` stays unset when there was not.
    enlaces.Gastos = [&](const vehreports::TCriteriosInformes& c) {
      const auto informe = vehreports::ListarGastos(ctx_, c);
      if (informe) paginas = Paginas(*informe, QStringLiteral("gastos"));
      return informe.has_value();
    };
    vehreports::TDialogoListados dialogo(ctx_, std::move(enlaces));
    // The dialog is shown first, on the starting vehicle, and the choices are made after it, in
    // the order a user would make them; choice 1 is every vehicle.
    dialogo.Mostrar(vehiculo_, std::string());
    dialogo.ElegirTipo(tipo);
    dialogo.ElegirVehiculos(1);
    // This kind also asks for a range of years. 0 to 99 is wide enough to hold a fleet's vehicles,
    // so that the listing is as long as the others.
    if (tipo == vehreports::kAniosUso) {
      dialogo.CambiarAnios(true, QStringLiteral("0"));
      dialogo.CambiarAnios(false, QStringLiteral("99"));
    }
    dialogo.Aceptar();
    return paginas.value_or(0);
  }

  // An export to a file of the temporary folder: the rows written.
  long long Exportado(const QString& nombre, kit::TResultadoExcel resultado) const {
    // A result other than Escrito means there is no workbook to open, so it counts as no rows.
    if (resultado != kit::TResultadoExcel::Escrito) return 0;
    // The workbook is read back to count its rows less the heading: 501 rows give 500, and an
    // empty sheet gives 0 rather than -1. The call is part of the run, so reading a large file
    // adds to its time and peak.
    return std::max(0, platform::spreadsheet::ReadWorkbook(Archivo(nombre)).ActiveSheet().RowCount() - 1);
  }

  // Builds the list in the order it is measured. Nothing is run here except the query for the
  // starting vehicle; the closures do their work when the loop calls them.
  std::vector<TCorridaFlota> Corridas() {
    // Set before the loop starts, because the closures read the member when they run rather than
    // keep a copy.
    vehiculo_ = PrimerVehiculo(ctx_);
    // A copy taken while the list is built, for the fuel listing and the exports below; other runs
    // read the filter from the context when they run.
    const app::shell::TFiltroVehiculos filtro = ctx_.estado->FiltroVehiculos;
    std::vector<TCorridaFlota> r;
    const QStringList& tipos = vehreports::TiposListado();
    // The position in the list is the kind passed to the dialog, so the order of TiposListado must
    // agree with constants such as kConduceMateriales.
    for (int tipo = 0; tipo < tipos.size(); ++tipo) {
      if (tipo == vehreports::kConduceMateriales) continue;  // a dialog of one vehicle
      r.push_back({QStringLiteral("Listados: %1").arg(tipos[tipo]), [this, tipo] { return Listado(tipo); }});
    }
    // The screen is opened as a user would open it before printing them all, so loading it counts
    // in the run.
    r.push_back({QStringLiteral("Gasto Km/Horas: Todos los Vehículos"), [this] {
                   vehreports::TPantallaGastoKm pantalla(ctx_, {vehiculo_, std::string()});
                   pantalla.Mostrar();
                   const auto informe = pantalla.ImprimirTodos();
                   return informe ? Paginas(*informe, QStringLiteral("gastokm")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Combustible: Imprimir Todos los Vehículos"), [this, filtro] {
                   fuel::TCriteriosListaCombus c;
                   // ConEquipos brings the machines in as well as the vehicles.
                   c.VehiSele = 1;
                   c.ConEquipos = true;
                   long long paginas = 0;
                   // The report is handed over inside the callback, so it is prepared and written
                   // there. If the callback is not called, the page count stays 0.
                   fuel::ImprimirListaCombus(ctx_, c, vehiculo_, filtro, [&](platform::report::Report& informe) {
                     paginas = Paginas(informe.Prepare(), QStringLiteral("combustible"));
                   });
                   return paginas;
                 }});
    // Each module's export of every vehicle ("Todos los Vehículos"), live
    // records, into a file of the temporary folder.
    const auto exportacion = [&](const QString& titulo, const QString& archivo, auto criterios, auto exportar) {
      // Changes this call's own copy of the criteria. Each criteria type passed here must
      // therefore have a VehiSele field, with 1 for every vehicle.
      criterios.VehiSele = 1;
      // File name, criteria and export function are kept by value, since the run is called long
      // after this helper has returned. The small inner callback gives the export its destination
      // in the temporary folder.
      r.push_back({titulo, [this, filtro, archivo, criterios, exportar] {
                     return Exportado(archivo, exportar(ctx_, criterios, vehiculo_, false, filtro,
                                                        [this, archivo] { return Archivo(archivo); }, nullptr,
                                                        nullptr, nullptr));
                   }});
    };
    exportacion(QStringLiteral("Combustible: Pasar Datos a Excel"), QStringLiteral("combustible.xlsx"),
                fuel::TCriteriosExcelCombus{}, &fuel::ExportarCombusExcel);
    mantto::TCriteriosExcelMantto mantenimiento;
    // The maintenance export takes the history along with the live records, which makes it the
    // larger case.
    mantenimiento.ConHistorico = true;
    exportacion(QStringLiteral("Mantenimiento: Pasar Datos a Excel"), QStringLiteral("mantenimiento.xlsx"),
                mantenimiento, &mantto::ExportarManttoExcel);
    exportacion(QStringLiteral("Averías: Pasar Datos a Excel"), QStringLiteral("averias.xlsx"),
                averias::TCriteriosExcelAverias{}, &averias::ExportarAveriasExcel);
    exportacion(QStringLiteral("Accidentes: Pasar Datos a Excel"), QStringLiteral("accidentes.xlsx"),
                incidencias::TCriteriosExcelAccidentes{}, &incidencias::ExportarAccidentesExcel);
    r.push_back({QStringLiteral("Próximo Mantenimiento: Todos los Vehículos"), [this] {
                   const auto informe = mantto::ImprimirProxMantto(ctx_, false, vehiculo_, true, QString());
                   return informe ? Paginas(*informe, QStringLiteral("proxmantto")) : 0LL;
                 }});
    exportacion(QStringLiteral("Ruedas: Pasar Datos a Excel"), QStringLiteral("ruedas.xlsx"),
                ruedas::TCriteriosExcelRuedas{}, &ruedas::ExportarRuedasExcel);
    exportacion(QStringLiteral("Controles: Pasar Datos a Excel"), QStringLiteral("controles.xlsx"),
                controles::TCriteriosExcelControles{}, &controles::ExportarControlesExcel);
    // Each of these adds to the end of the list. The vehicle listings come last because the
    // slowest runs are among them.
    AnadirEquipos(r);
    AnadirSimulacionYPendientes(r);
    AnadirManttoEquipos(r);
    AnadirInformesVehiculos(r);
    return r;
  }

  // The cost simulation (a simulation of every vehicle the editor offers,
  // staged unmeasured into the workstation's Simulacion, then the editor's
  // vehicle picker and the print of them all) and the pending maintenance
  // windows of vehicles and machines with their prints of every one listed.
  void AnadirSimulacionYPendientes(std::vector<TCorridaFlota>& r) {
    // Measures opening the editor, which loads the vehicles it offers; no simulation is saved, and
    // the amount is the number of vehicles offered.
    r.push_back({QStringLiteral("Simulación: Añadir"), [this] {
                   calc::TTabla simulaciones(ctx_, calc::TBase::Local, "Simulacion");
                   vehreports::TEditorSimulacion editor(ctx_, simulaciones.t(), vehreports::TModoSimulacion::Anadir);
                   editor.Mostrar();
                   return static_cast<long long>(editor.Vehiculos().size());
                 }});
    r.push_back({QStringLiteral("Simulación: Imprimir Todos los Vehículos"),
                 [this] {
                   // Prints what SimularCadaVehiculo, this run's preparation, has just put in the
                   // table. The table object must live as long as the list window that works on
                   // it.
                   calc::TTabla simulaciones(ctx_, calc::TBase::Local, "Simulacion");
                   vehreports::TListaSimulacion lista(ctx_, simulaciones.t());
                   lista.Mostrar();
                   const auto informe = lista.Imprimir(false);
                   return informe ? Paginas(*informe, QStringLiteral("simulacion")) : 0LL;
                 },
                 [this] { SimularCadaVehiculo(); }});
    // The daily update's notice rebuild of every vehicle, which also lists
    // the fleet's due vehicles in the pending window that follows.
    r.push_back({QStringLiteral("Avisos de Mantenimiento: Todos los Vehículos"), [this] {
                   // The rebuild is the work being measured. The count that follows gives the
                   // amount, one for each row then in QMantto, and adds one small query to the
                   // figures.
                   calc::RehacerAvisosVehiculos(ctx_, std::string());
                   calc::TConsulta q(ctx_, calc::TBase::Principal,
                                     {"Select Count(*) as N Into Memory DbAvisosCenso from QMantto"});
                   q.Abrir();
                   return static_cast<long long>(calc::Entero(q.Campo("N")));
                 }});
    // Two runs share this window: the first opens it and the second prints it. It is an optional
    // because the window must be built when its run starts, not with the list, and a shared_ptr
    // because the closures are copied into the list and must still point to the same one.
    auto pendiente = std::make_shared<std::optional<mantto::TManttoPendiente>>();
    r.push_back({QStringLiteral("Tareas Pendientes: Ventana"),
                 [this, pendiente] {
                   // The window stays alive after this run until the whole list is destroyed, so
                   // its memory is also part of the peaks noted for later runs.
                   pendiente->emplace(ctx_, ctx_.estado->RutaConfigIni());
                   (*pendiente)->Mostrar();
                   return static_cast<long long>((*pendiente)->Vehiculos().size());
                 },
                 [this] { AvisarCadaVehiculo(); }});
    r.push_back({QStringLiteral("Tareas Pendientes: Imprimir Todos los Vehículos"), [this, pendiente] {
                   // Empty when the window's run was skipped by a filter or threw before building
                   // it: the print then counts 0 pages. To measure the print, the window's run has
                   // to be chosen too.
                   if (!*pendiente) return 0LL;
                   return Paginas(mantto::InformeTareasPendientes(ctx_, **pendiente, false),
                                  QStringLiteral("pendientes"));
                 }});
    r.push_back({QStringLiteral("Tareas Pendientes de Equipos: Ventana"), [this] {
                   const auto equipos = equipos::EquiposPendientes(ctx_, ctx_.estado->FiltroEquipos);
                   // As when the window opens: the list of machines, then the tasks of the first
                   // one. The tasks are read for their cost alone; the amount is the number of
                   // machines.
                   if (!equipos.empty()) equipos::TareasPendientes(ctx_, equipos.front().Equipo);
                   return static_cast<long long>(equipos.size());
                 }});
    r.push_back({QStringLiteral("Tareas Pendientes de Equipos: Imprimir"), [this] {
                   const auto informe = equipos::InformeTareasPendientesEqui(ctx_, ctx_.estado->FiltroEquipos);
                   return informe ? Paginas(*informe, QStringLiteral("pendientesequi")) : 0LL;
                 }});
  }

  // The generated fleet has few vehicles due on its day, a fleet in use
  // many: every vehicle is listed as due with its next maintenance's task
  // pending (the notice rows replaced in one transaction), so the pending
  // window and its print work on the whole fleet.
  void AvisarCadaVehiculo() {
    // Changes the main database's notice rows, so the runs after this one see the whole fleet as
    // due.
    calc::TUnidadTrabajo uow(ctx_);
    // The old rows go first, or the vehicles already due would be listed twice. A fleet of 300
    // vehicles then has 300 rows in QMantto, one for each row of Matriculas, and as many in
    // QManttoPdte as ProxMantto has.
    for (const char* sql :
         {"Delete from QManttoPdte", "Delete from QMantto",
          "Insert Into QMantto (Cod_Matri, S_Matricula, Cod_Unidad, Empresa, S_Empresa, Marca, S_Marca, Modelo, "
          "S_Modelo, Tipo_Vehi, S_Tipo_Vehi, Estado_Vehi) Select Codigo, Matricula, Cod_Unidad, Empresa, "
          "S_Empresa, Marca, S_Marca, Modelo, S_Modelo, Tipo_Vehi, S_TipoVehi, Estado_Vehi from Matriculas",
          "Insert Into QManttoPdte (Matricula, Tarea, S_Tarea, Estado) Select Matricula, Cod_Tarea, Tarea, "
          "'Vencido' from ProxMantto"}) {
      calc::TConsulta(ctx_, calc::TBase::Principal, {sql}).Ejecutar();
    }
    // Reached only when the four statements have run; an exception in one of them leaves the
    // function before the confirmation.
    uow.Confirmar();
  }

  // Simulacion emptied, then one simulation of every vehicle the editor
  // offers, in one local transaction.
  void SimularCadaVehiculo() {
    calc::TTabla simulaciones(ctx_, calc::TBase::Local, "Simulacion");
    // Without this, each census would add another simulation of the same vehicles and the printed
    // pages would grow from one to the next.
    simulaciones->EmptyTable();
    calc::TUnidadTrabajo uow(ctx_, calc::TBase::Local);
    for (const vehreports::TVehiculoSimulacion& v : vehreports::VehiculosSimulacion(ctx_)) {
      // The same fixed rates serve each vehicle, so the differences between records come from
      // their price and useful life, and two censuses of one fleet print the same.
      const vehreports::TCostesSimulacion c =
          vehreports::CalcularCostesSimulacion(v.precio_compra, v.vida_util, 1.42, 0.31, 18.5);
      engine::TEngineTable& t = simulaciones.t();
      t.Append();
      t.FieldByName("MATRICULA").SetAsInteger(v.codigo);
      t.FieldByName("S_MATRICULA").SetAsString(calc::Ansi(v.matricula));
      // This and the next two fields repeat the rates passed to the calculation above; change them
      // together, or the record would show costs that do not follow from its own inputs.
      t.FieldByName("COSTE_MANO_OBRA").SetAsFloat(18.5);
      t.FieldByName("PRECIO_COMBUS").SetAsFloat(1.42);
      t.FieldByName("CONSUMO_HOR_KM").SetAsFloat(0.31);
      t.FieldByName("COSTE_DEPRECIACION").SetAsFloat(c.depreciacion);
      t.FieldByName("COSTE_MANTENIMIENTO").SetAsFloat(c.mantenimiento);
      t.FieldByName("COSTE_CONSUMO").SetAsFloat(c.consumo);
      t.FieldByName("COSTE_HOR_KM").SetAsFloat(c.hor_km);
      t.Post();
    }
    uow.Confirmar();
  }

  // The machines' maintenance report dialog with "Todos los Equipos": the
  // records, the task report of each kind and the next maintenance; then
  // the maintenance history's print of every archived machine.
  void AnadirManttoEquipos(std::vector<TCorridaFlota>& r) {
    // Takes the dialog's rules through a user's steps: shown, then every machine (1), the task
    // kind and the next maintenance option. The runs below copy this closure, since it ends with
    // this function.
    const auto dialogo = [this](int tipo, bool prox, const QString& archivo) {
      equipos::TFiltroListaManttoEqui reglas(ctx_);
      reglas.Mostrar();
      reglas.ElegirEquipos(1);
      reglas.ElegirTipoTarea(tipo);
      reglas.ElegirProxMantto(prox);
      // Any other result means the rules gave no report, so there is nothing to read from Informe.
      if (reglas.Aceptar(0) != equipos::TFiltroListaManttoEqui::TResultado::Informe) return 0LL;
      return Paginas(reglas.Informe(), archivo);
    };
    // The four runs differ in two arguments: -1 asks for no task report, 0 for the maintenance
    // tasks and 1 for the other tasks, while `true` asks for the next maintenance.
    r.push_back({QStringLiteral("Mantenimiento de Equipos: Imprimir Todos los Equipos"),
                 [dialogo] { return dialogo(-1, false, QStringLiteral("manttoequi")); }});
    r.push_back({QStringLiteral("Mantenimiento de Equipos: Tareas de Mantenimiento, Todos los Equipos"),
                 [dialogo] { return dialogo(0, false, QStringLiteral("tareasmanttoequi")); }});
    r.push_back({QStringLiteral("Mantenimiento de Equipos: Otras Tareas, Todos los Equipos"),
                 [dialogo] { return dialogo(1, false, QStringLiteral("otrastareasequi")); }});
    r.push_back({QStringLiteral("Mantenimiento de Equipos: Prox. Mantto, Todos los Equipos"),
                 [dialogo] { return dialogo(-1, true, QStringLiteral("proxmanttoequi")); }});
    r.push_back({QStringLiteral("Histórico Mantenimiento de Equipos: Imprimir Todos los Equipos"), [this] {
                   // The history runs pass 0 where the live ones pass the starting vehicle or
                   // machine.
                   const auto informe = equipos::InformeHistoManttoEqui(ctx_, 0, false, mantto::TFiltroMantto{});
                   return informe ? Paginas(informe->Paginas, QStringLiteral("histomanttoequi")) : 0LL;
                 }});
  }

  // The other modules' listings of every vehicle ("Todos los Vehículos",
  // live records): accidents, fines, tyres, controls, then maintenance and
  // breakdowns, last: their line sections are read a document at a time,
  // which takes long on a large fleet.
  void AnadirInformesVehiculos(std::vector<TCorridaFlota>& r) {
    r.push_back({QStringLiteral("Accidentes: Imprimir Todos los Vehículos"), [this] {
                   const auto informe = incidencias::GenerarInformeAccidentes(
                       ctx_, incidencias::TCriteriosInformeAccidentes{}, vehiculo_, QStringLiteral("Orden_Fecha"));
                   return informe ? Paginas(informe->Paginas, QStringLiteral("accidentes")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Multas: Imprimir Todos los Vehículos"), [this] {
                   const auto informe =
                       incidencias::GenerarInformeMultas(ctx_, incidencias::TCriteriosInformeMultas{}, vehiculo_);
                   return informe ? Paginas(*informe, QStringLiteral("multas")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Ruedas: Imprimir Todos los Vehículos"), [this] {
                   const auto informe =
                       ruedas::GenerarInformeRuedas(ctx_, ruedas::TCriteriosInformeRuedas{}, vehiculo_);
                   return informe ? Paginas(informe->Paginas, QStringLiteral("ruedas")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Controles: Imprimir Todos los Vehículos"), [this] {
                   controles::TCriteriosListaControles c;
                   c.VehiSele = 1;
                   // Filling and printing are two steps: this call puts the chosen records in a
                   // list and returns how many, and InformeControles, which is given no criteria,
                   // prints that list. With none there is no report to make.
                   if (controles::LlenarListaControles(ctx_, c, vehiculo_, ctx_.estado->FiltroVehiculos) == 0)
                     return 0LL;
                   return Paginas(controles::InformeControles(ctx_, false), QStringLiteral("controles"));
                 }});
    // Placed before the two slow listings below, so that a census stopped in one of those already
    // has the history figures.
    AnadirHistoricosVehiculos(r);
    r.push_back({QStringLiteral("Mantenimiento: Imprimir Todos los Vehículos"), [this] {
                   mantto::TFiltroListaMantto reglas(ctx_);
                   reglas.Mostrar();
                   reglas.ElegirVehiculos(1);
                   reglas.ElegirOrden(0);
                   // The choices must be made before Aceptar, which turns them into the criteria
                   // and task list read below. Those are references into `reglas`, so it has to
                   // live until the report is made.
                   if (reglas.Aceptar(vehiculo_) != mantto::TFiltroListaMantto::TResultado::Informe) return 0LL;
                   const mantto::TCriteriosListaMantto& c = reglas.Criterios();
                   return Paginas(mantto::InformeMantto(ctx_, mantto::OpcionesInformeMantto(c, reglas.ListaTareas()),
                                                        c.Indice)
                                      .Paginas,
                                  QStringLiteral("mantenimiento"));
                 }});
    r.push_back({QStringLiteral("Averías: Imprimir Todos los Vehículos"), [this] {
                   averias::TFiltroListaAverias reglas(ctx_);
                   reglas.Mostrar();
                   reglas.ElegirVehiculos(1);
                   reglas.ElegirOrden(0);
                   app::lists::TProgreso progreso;
                   // Accepting gathers the records and reports its progress as it goes, so this
                   // call is part of the cost measured, not just the report after it.
                   if (reglas.Aceptar(vehiculo_, progreso) != averias::TFiltroListaAverias::TResultado::Informe)
                     return 0LL;
                   // The chosen order decides both the layout and the title of the report, so both
                   // are taken from the same entry.
                   const averias::TOrdenListaAverias& orden = averias::OrdenListaAverias(reglas.Orden());
                   return Paginas(
                       averias::InformeAverias(ctx_, orden.forma, QString::fromUtf8(orden.titulo)).Paginas,
                       QStringLiteral("averias"));
                 }});
  }

  // The same modules' history prints of every archived vehicle, and the
  // controls history's export.
  void AnadirHistoricosVehiculos(std::vector<TCorridaFlota>& r) {
    r.push_back({QStringLiteral("Histórico de Accidentes: Imprimir Todos los Vehículos"), [this] {
                   const auto informe = incidencias::GenerarInformeHistoAccidentes(
                       ctx_, incidencias::TCriteriosInformeAccidentes{}, 0, QStringLiteral("Orden_Fecha"));
                   return informe ? Paginas(informe->Paginas, QStringLiteral("histoaccidentes")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Histórico de Multas: Imprimir Todos los Vehículos"), [this] {
                   incidencias::TCriteriosInformeMultas c;
                   // The generator is the one used for the live fines; this flag is what turns it
                   // to the history.
                   c.Historico = true;
                   const auto informe = incidencias::GenerarInformeMultas(ctx_, c, 0);
                   return informe ? Paginas(*informe, QStringLiteral("histomultas")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Histórico de Neumáticos: Imprimir Todos los Vehículos"), [this] {
                   const auto informe =
                       ruedas::GenerarInformeHistoRuedas(ctx_, ruedas::TCriteriosInformeHistoRuedas{}, 0);
                   return informe ? Paginas(informe->Paginas, QStringLiteral("historuedas")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Histórico de Controles: Imprimir Todos los Vehículos"), [this] {
                   // Fills the history's own list, and the `true` given to InformeControles below
                   // selects it; the two must go together, as the live run pairs its filling with
                   // `false`.
                   if (controles::LlenarListaHistoControles(ctx_, 0, 0, {}, {}) == 0) return 0LL;
                   return Paginas(controles::InformeControles(ctx_, true), QStringLiteral("histocontroles"));
                 }});
    r.push_back({QStringLiteral("Histórico de Controles: Pasar Datos a Excel"), [this] {
                   controles::TCriteriosExcelControles c;
                   c.VehiSele = 1;
                   const QString archivo = QStringLiteral("histocontroles.xlsx");
                   // The same export as the live controls, with `true` for the history and an
                   // empty vehicle filter in place of the program's, so that the filter set for
                   // the live vehicles does not narrow it.
                   return Exportado(archivo, controles::ExportarControlesExcel(
                                                 ctx_, c, 0, true, app::shell::TFiltroVehiculos{},
                                                 [this, archivo] { return Archivo(archivo); }, nullptr, nullptr,
                                                 nullptr));
                 }});
  }

  // The machine side's "Todos los Equipos" runs: the controls print, the
  // breakdown exports (live with history, history alone) and the history
  // maintenance export.
  void AnadirEquipos(std::vector<TCorridaFlota>& r) {
    r.push_back({QStringLiteral("Equipos: Imprimir Todos los Equipos"), [this] {
                   // The criteria start from the machine filter in force when the run is called,
                   // as the print dialog would open with.
                   const auto informe = equipos::GenerarListaEquipos(
                       ctx_, equipos::CriteriosInicialesListaEquipos(ctx_.estado->FiltroEquipos),
                       equipos::TTipoListaEquipos::Todos, 0, QString());
                   return informe ? Paginas(*informe, QStringLiteral("equipos")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Combustible de Equipos: Imprimir Todos los Equipos"), [this] {
                   const auto informe =
                       equipfuel::GenerarInformeCombusEqui(ctx_, equipfuel::TCriteriosInformeCombusEqui{});
                   return informe ? Paginas(*informe, QStringLiteral("combustibleequi")) : 0LL;
                 }});
    r.push_back({QStringLiteral("Controles de Equipos: Imprimir Todos los Equipos"), [this] {
                   // Fills the list that InformeControlesEqui prints from the context alone, so
                   // the two calls must stay in this order and on the same context.
                   if (controles::LlenarControlesEquiImprimir(ctx_, false, 0, std::string(), 0, {}, {}) == 0) return 0LL;
                   return Paginas(controles::InformeControlesEqui(ctx_), QStringLiteral("controlesequi"));
                 }});
    r.push_back({QStringLiteral("Averías de Equipos: Pasar Datos a Excel"), [this] {
                   equipos::TCriteriosAveriasEqui c;
                   const QString archivo = QStringLiteral("averiasequi.xlsx");
                   // The argument is evaluated first, so the export has finished writing the file
                   // before Exportado opens it to count the rows. The `true` adds the history to
                   // the live breakdowns.
                   return Exportado(archivo, equipos::ExportarAveriasEquiExcel(
                                                 ctx_, c, true, [this, archivo] { return Archivo(archivo); }, nullptr,
                                                 nullptr, nullptr));
                 }});
    r.push_back({QStringLiteral("Histórico Averías de Equipos: Pasar Datos a Excel"), [this] {
                   equipos::TCriteriosAveriasEqui c;
                   const QString archivo = QStringLiteral("histoaveriasequi.xlsx");
                   return Exportado(archivo, equipos::ExportarHistoAverEquiExcel(
                                                 ctx_, c, [this, archivo] { return Archivo(archivo); }, nullptr,
                                                 nullptr, nullptr));
                 }});
    r.push_back({QStringLiteral("Histórico Mantenimiento de Equipos: Pasar Datos a Excel"), [this] {
                   kit::TCriteriosHisto c;
                   // 1 selects every machine, as VehiSele does for the vehicles; the machines
                   // themselves come from the filter passed in the call below.
                   c.Seleccion = 1;
                   const QString archivo = QStringLiteral("histomanttoequi.xlsx");
                   return Exportado(archivo, equipos::ExportarHistoManttoEquiExcel(
                                                 ctx_, c, 0, mantto::EquiposDelFiltro(ctx_, true),
                                                 [this, archivo] { return Archivo(archivo); }, nullptr, nullptr,
                                                 nullptr));
                 }});
  }

  calc::CalcContext ctx_;
  QString carpeta_;
  // May be empty; Ejecutar tests it before each reading and uses zeros instead.
  std::function<engine::TRemoteTraffic()> trafico_;
  // Takes the PDFs and workbooks of all the runs, which stay on its disk until the census ends: a
  // large fleet needs the room for them together.
  QTemporaryDir temporal_;
  // 0 until Corridas sets it, and still 0 afterwards when the fleet has no vehicles.
  int vehiculo_ = 0;
};

}  // namespace

// The object lives just for this call, so the temporary folder is already gone when the result is
// returned, and only the files in `carpeta` remain.
bool EjecutarCensoFlota(app::shell::TPrograma& programa, const QString& carpeta,
                        std::function<engine::TRemoteTraffic()> trafico) {
  TCensoFlota censo(programa, carpeta, std::move(trafico));
  return censo.Ejecutar();
}

}  // namespace app::shell::programa
